/*
 * Stores named values in four maps, one per type, and converts them to and from a flat JSON
 * object. A setter touches only its own type's map, so one name can hold an int and a string at
 * once. ToRecord merges the maps into one object, and FromRecord picks the map from the JSON type
 * of each value.
 */
#include "ads_analytics/quillo/serializable_data_set.h"

#include <limits>
#include <utility>

#include "engine/exceptions.h"

namespace QuilloSdk::Core {

namespace {

// Throws when the name is absent from this map, even if another type's map has it. The reference
// returned is valid only while the entry stays in the map.
template <class Map>
const typename Map::mapped_type& Find(const Map& map, const std::string& name) {
    auto it = map.find(name);
    if (it == map.end()) throw System::KeyNotFoundException("The given key '" + name + "' was not present");
    return it->second;
}

}  // namespace

SerializableDataSet& SerializableDataSet::SetBool(const std::string& name, bool value) {
    _boolProps[name] = value;
    return *this;
}
SerializableDataSet& SerializableDataSet::SetInt(const std::string& name, int value) {
    _intProps[name] = value;
    return *this;
}
SerializableDataSet& SerializableDataSet::SetFloat(const std::string& name, float value) {
    _floatProps[name] = value;
    return *this;
}
SerializableDataSet& SerializableDataSet::SetString(const std::string& name, std::string value) {
    _stringProps[name] = std::move(value);
    return *this;
}

bool SerializableDataSet::GetBool(const std::string& name) const {
    return Find(_boolProps, name);
}
int SerializableDataSet::GetInt(const std::string& name) const {
    return Find(_intProps, name);
}
float SerializableDataSet::GetFloat(const std::string& name) const {
    return Find(_floatProps, name);
}
const std::string& SerializableDataSet::GetString(const std::string& name) const {
    return Find(_stringProps, name);
}

// The maps share one set of names, and later ones overwrite earlier ones: a name set as both int 3
// and string "x" is recorded as "x".
Json::Value SerializableDataSet::ToRecord() const {
    Json::Value record = Json::Value::object();
    for (const auto& [name, value] : _intProps) record[name] = value;
    for (const auto& [name, value] : _floatProps) record[name] = static_cast<double>(value);
    for (const auto& [name, value] : _boolProps) record[name] = value;
    for (const auto& [name, value] : _stringProps) record[name] = value;
    return record;
}

// Anything but an object gives an empty set, and members that are null, arrays or objects are
// skipped.
SerializableDataSet SerializableDataSet::FromRecord(const Json::Value& record) {
    SerializableDataSet set;
    if (!record.is_object()) return set;
    for (const auto& [name, value] : record.items()) {
        if (value.is_boolean()) {
            set._boolProps[name] = value.get<bool>();
        } else if (value.is_number_integer() && value.get<long long>() >= std::numeric_limits<int>::min() &&
                   value.get<long long>() <= std::numeric_limits<int>::max() && !value.is_number_unsigned()) {
            set._intProps[name] = value.get<int>();
        } else if (value.is_number_unsigned() &&
                   value.get<unsigned long long>() <= std::numeric_limits<int>::max()) {
            set._intProps[name] = static_cast<int>(value.get<unsigned long long>());
        } else if (value.is_number()) {
            set._floatProps[name] = value.get<float>();
        } else if (value.is_string()) {
            set._stringProps[name] = value.get<std::string>();
        }
    }
    return set;
}

}  // namespace QuilloSdk::Core
