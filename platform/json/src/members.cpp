/*
 * Looks up object members with tolerance for ASCII case, and names a value's kind for messages.
 * The mutable lookup forwards to the const one.
 */
#include "json/value.h"

namespace Json {

namespace {
// Folds just A to Z and compares other bytes as they are, so the result does not depend on the
// locale.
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
    // Remembers the first member that matches apart from case, but keeps scanning, as an exact
    // match further on wins. With "NAME" before "name", a search for "name" returns the second.
    const Value* folded = nullptr;
    for (const auto& [memberName, member] : object.get_ref<const Value::object_t&>()) {
        if (memberName == name) return &member;
        if (!folded && EqualsIgnoreAsciiCase(memberName, name)) folded = &member;
    }
    return folded;
}

Value* FindMemberIgnoreCase(Value& object, std::string_view name) {
    // Casting const away is valid because the object was passed in as mutable.
    return const_cast<Value*>(FindMemberIgnoreCase(static_cast<const Value&>(object), name));
}

const char* KindName(const Value& value) {
    switch (value.type()) {
        case Value::value_t::null:
        case Value::value_t::discarded:
            return "null";
        case Value::value_t::boolean:
            return "boolean";
        case Value::value_t::number_integer:
        case Value::value_t::number_unsigned:
        case Value::value_t::number_float:
            return "number";
        case Value::value_t::string:
            return "string";
        case Value::value_t::array:
            return "array";
        case Value::value_t::object:
            return "object";
        case Value::value_t::binary:
            return "binary";
    }
    return "unknown";
}

}  // namespace Json
