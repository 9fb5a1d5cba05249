#pragma once
// A bag of named bool, int, float and string values that writes itself as one JSON record and
// reads one back.
#include <map>
#include <string>

#include "json/value.h"

namespace QuilloSdk::Core {

class SerializableDataSet {
  public:
    SerializableDataSet& SetBool(const std::string& name, bool value);
    SerializableDataSet& SetInt(const std::string& name, int value);
    SerializableDataSet& SetFloat(const std::string& name, float value);
    SerializableDataSet& SetString(const std::string& name, std::string value);

    // A name that is not in the map of that type throws System::KeyNotFoundException.
    bool GetBool(const std::string& name) const;
    int GetInt(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    const std::string& GetString(const std::string& name) const;

    // Every int, then every float, bool and string entry under its own name.
    Json::Value ToRecord() const;
    // Each member goes to the map of its value's type (integers that fit an int, other numbers
    // as floats); members of any other type are left out.
    static SerializableDataSet FromRecord(const Json::Value& record);

    friend bool operator==(const SerializableDataSet&, const SerializableDataSet&) = default;

  private:
    std::map<std::string, bool> _boolProps;
    std::map<std::string, int> _intProps;
    std::map<std::string, float> _floatProps;
    std::map<std::string, std::string> _stringProps;
};

}  // namespace QuilloSdk::Core
