#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "json/value.h"

namespace Json {

namespace {

using Members = Value::object_t;
using MemberVector = Members::Container;

// Builds the document from the parser's events. Members are appended without a lookup and
// duplicates are resolved once per object, so wide objects parse in linear time.
class DocumentBuilder {
public:
    explicit DocumentBuilder(std::size_t maxDepth) : _maxDepth(maxDepth) {}

    bool null() { return Insert(Value(nullptr)) != nullptr; }
    bool boolean(bool v) { return Insert(Value(v)) != nullptr; }
    bool number_integer(Value::number_integer_t v) { return Insert(Value(v)) != nullptr; }
    bool number_unsigned(Value::number_unsigned_t v) { return Insert(Value(v)) != nullptr; }
    bool number_float(Value::number_float_t v, const std::string&) { return Insert(Value(v)) != nullptr; }
    bool string(std::string& v) { return Insert(Value(std::move(v))) != nullptr; }
    bool binary(Value::binary_t&) {
        _error = "binary values are not JSON";
        return false;
    }
    bool start_object(std::size_t) { return Open(Value::value_t::object); }
    bool key(std::string& name) {
        _key = std::move(name);
        return true;
    }
    bool end_object() {
        RemoveDuplicates(*_open.back());
        _open.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return Open(Value::value_t::array); }
    bool end_array() {
        _open.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const Value::exception& e) {
        std::string message = e.what();
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        if (auto end = message.find("] "); !message.empty() && message[0] == '[' && end != std::string::npos)
            message.erase(0, end + 2);
        _error = std::move(message);
        return false;
    }

    bool DepthExceeded() const { return _depthExceeded; }
    const std::string& Error() const { return _error; }
    Value TakeRoot() { return std::move(_root); }

private:
    bool Open(Value::value_t kind) {
        if (_open.size() >= _maxDepth) {
            _depthExceeded = true;
            return false;
        }
        _open.push_back(Insert(Value(kind)));
        return true;
    }

    // Pointers on _open stay valid: a container only grows while it is the innermost one.
    Value* Insert(Value&& value) {
        if (_open.empty()) {
            _root = std::move(value);
            return &_root;
        }
        Value& parent = *_open.back();
        if (parent.is_array()) {
            auto& elements = parent.get_ref<Value::array_t&>();
            elements.push_back(std::move(value));
            return &elements.back();
        }
        auto& members = static_cast<MemberVector&>(parent.get_ref<Members&>());
        members.emplace_back(std::move(_key), std::move(value));
        return &members.back().second;
    }

    static bool HasDuplicates(const MemberVector& members) {
        if (members.size() <= 8) {
            for (std::size_t i = 0; i < members.size(); ++i)
                for (std::size_t j = i + 1; j < members.size(); ++j)
                    if (members[i].first == members[j].first) return true;
            return false;
        }
        std::unordered_set<std::string_view> seen;
        seen.reserve(members.size());
        for (const auto& member : members)
            if (!seen.insert(member.first).second) return true;
        return false;
    }

    // A repeated member keeps its first place and takes the last value.
    static void RemoveDuplicates(Value& object) {
        auto& members = static_cast<MemberVector&>(object.get_ref<Members&>());
        if (members.size() < 2 || !HasDuplicates(members)) return;
        Members kept;
        auto& keptVector = static_cast<MemberVector&>(kept);
        std::unordered_map<std::string_view, std::size_t> place;
        for (auto& [name, value] : members) {
            auto [it, inserted] = place.try_emplace(name, keptVector.size());
            if (inserted)
                keptVector.emplace_back(name, std::move(value));
            else
                keptVector[it->second].second = std::move(value);
        }
        place.clear();
        object.get_ref<Members&>() = std::move(kept);
    }

    std::size_t _maxDepth;
    Value _root;
    std::vector<Value*> _open;
    std::string _key;
    std::string _error;
    bool _depthExceeded = false;
};

}  // namespace

Value Parse(std::string_view text, const Limits& limits) {
    if (text.size() > limits.MaxTextSize)
        throw LimitException("JSON text of " + std::to_string(text.size()) + " bytes exceeds the limit of " +
                             std::to_string(limits.MaxTextSize) + " bytes");
    DocumentBuilder builder(limits.MaxDepth);
    const bool ok = Value::sax_parse(text.data(), text.data() + text.size(), &builder);
    if (builder.DepthExceeded())
        throw LimitException("JSON text nests deeper than " + std::to_string(limits.MaxDepth) + " levels");
    if (!ok) throw ParseException("Invalid JSON: " + builder.Error());
    return builder.TakeRoot();
}

namespace {
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}
}  // namespace

const Value* FindMemberIgnoreCase(const Value& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    const Value* folded = nullptr;
    for (const auto& [memberName, member] : object.get_ref<const Members&>()) {
        if (memberName == name) return &member;
        if (!folded && EqualsIgnoreAsciiCase(memberName, name)) folded = &member;
    }
    return folded;
}

Value* FindMemberIgnoreCase(Value& object, std::string_view name) {
    return const_cast<Value*>(FindMemberIgnoreCase(static_cast<const Value&>(object), name));
}

const char* KindName(const Value& value) {
    switch (value.type()) {
        case Value::value_t::null:
        case Value::value_t::discarded: return "null";
        case Value::value_t::boolean: return "boolean";
        case Value::value_t::number_integer:
        case Value::value_t::number_unsigned:
        case Value::value_t::number_float: return "number";
        case Value::value_t::string: return "string";
        case Value::value_t::array: return "array";
        case Value::value_t::object: return "object";
        case Value::value_t::binary: return "binary";
    }
    return "unknown";
}

}  // namespace Json
