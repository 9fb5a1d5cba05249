// The registry's storage. Registration happens at start-up, before any reading or writing, so
// the tables are not locked.
#include <charconv>
#include <map>
#include <unordered_map>

#include "json/detail/type_info.h"

namespace Json::Detail {

namespace {
// Names is shared by classes and enumerations, so one name cannot stand for a class and an
// enumeration at once. It leads only to a type_index, which is then looked up in Classes or Enums.
// The std::less<> comparison lets a string_view be looked up without building a string.
struct Tables {
    std::unordered_map<std::type_index, std::unique_ptr<ClassInfo>> Classes;
    std::unordered_map<std::type_index, std::unique_ptr<EnumInfo>> Enums;
    std::map<std::string, std::type_index, std::less<>> Names;
};

// Built on the first call, so it is ready even when that call comes from the initialiser of a
// static object elsewhere.
Tables& Registry() {
    static Tables tables;
    return tables;
}

// Claiming a name again for the same type changes nothing, which lets Define run twice for one
// type; a claim by a second type throws.
void ClaimName(const std::type_info& type, const std::string& name) {
    if (name.empty()) throw System::ArgumentException("Type " + Demangle(type.name()) + " needs a type name");
    auto& names = Registry().Names;
    auto it = names.find(name);
    if (it == names.end()) {
        names.emplace(name, std::type_index(type));
    } else if (it->second != std::type_index(type)) {
        throw System::ArgumentException("Type name '" + name + "' is already registered for " +
                                        Demangle(it->second.name()));
    }
}

// Creates the entry for a type, or clears the one it has when the name is the same, so registering
// again starts from an empty Info. The slot is made before the name is claimed; if the claim
// throws, a null pointer stays in the table, and the Find functions return it as nullptr, just as
// for a type that was never defined.
template <class Info>
Info& Define(std::unordered_map<std::type_index, std::unique_ptr<Info>>& table, const std::type_info& type,
             std::string name) {
    auto& entry = table[std::type_index(type)];
    // Checked before ClaimName, or a type refused here would still have taken the second name.
    if (entry && entry->Name != name)
        throw System::ArgumentException(Demangle(type.name()) + " is already registered as '" + entry->Name +
                                        "'");
    ClaimName(type, name);
    // Emptied in place, so that references into an entry stay valid.
    if (entry)
        *entry = Info(std::type_index(type));
    else
        entry = std::make_unique<Info>(std::type_index(type));
    entry->Name = std::move(name);
    return *entry;
}
}  // namespace

const ClassInfo* FindClass(std::type_index type) {
    auto& classes = Registry().Classes;
    auto it = classes.find(type);
    return it == classes.end() ? nullptr : it->second.get();
}

// Goes from name to type to entry. The name of an enumeration is found in Names but its type is
// not in Classes, so the result is nullptr, as for an unknown name.
const ClassInfo* FindClass(std::string_view name) {
    auto& names = Registry().Names;
    auto it = names.find(name);
    return it == names.end() ? nullptr : FindClass(it->second);
}

const EnumInfo* FindEnum(std::type_index type) {
    auto& enums = Registry().Enums;
    auto it = enums.find(type);
    return it == enums.end() ? nullptr : it->second.get();
}

// The mirror of FindClass by name: a class name ends in nullptr here.
const EnumInfo* FindEnum(std::string_view name) {
    auto& names = Registry().Names;
    auto it = names.find(name);
    return it == names.end() ? nullptr : FindEnum(it->second);
}

// For callers that cannot go on without the entry: the nullptr of FindClass becomes an exception
// that names the C++ type.
const ClassInfo& RequireClass(const std::type_info& type) {
    if (const ClassInfo* info = FindClass(std::type_index(type))) return *info;
    throw SerializationException("Type " + Demangle(type.name()) + " is not registered for saving");
}

const EnumInfo& RequireEnum(const std::type_info& type) {
    if (const EnumInfo* info = FindEnum(std::type_index(type))) return *info;
    throw SerializationException("Enumeration " + Demangle(type.name()) + " is not registered for saving");
}

ClassInfo& DefineClass(const std::type_info& type, std::string name) {
    // ClaimName would not catch this, as it accepts a name that the same type already holds.
    if (FindEnum(std::type_index(type)))
        throw System::ArgumentException(Demangle(type.name()) + " is an enumeration");
    return Define(Registry().Classes, type, std::move(name));
}

EnumInfo& DefineEnum(const std::type_info& type, std::string name) {
    return Define(Registry().Enums, type, std::move(name));
}

// Must run before the new member is added to info.Members, or the member would clash with itself.
// The comparison is exact, so names that differ only in case can stand side by side, and only this
// entry's own Members are searched.
void CheckMemberName(const ClassInfo& info, const std::string& name) {
    if (name.empty() || name[0] == '$')
        throw System::ArgumentException("Member name '" + name + "' of '" + info.Name + "' is not allowed");
    for (const MemberInfo& member : info.Members)
        if (member.Name == name)
            throw System::ArgumentException("Member '" + name + "' of '" + info.Name +
                                            "' is registered twice");
}

// Tries the registered names first and a decimal number second. If Medium is registered as 1,
// "Medium" gives 1, while "7" gives 7 even when no member has that value. The name must match in
// case, and text that is neither goes to context.Fail.
std::int64_t EnumValueByName(const std::type_info& type, std::string_view name, ReadContext& context) {
    const EnumInfo* info = FindEnum(std::type_index(type));
    if (!info)
        context.Fail("Enumeration " + Demangle(type.name()) + " is not registered, so '" + std::string(name) +
                     "' cannot be read");
    for (const auto& [memberName, value] : info->Values)
        if (memberName == name) return value;
    // A number in text, as dictionary keys of undefined members are written.
    std::int64_t value = 0;
    // The whole text has to be the number: "12x" stops early at the x, and a value too big for 64
    // bits sets error, so both are refused.
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    if (error == std::errc() && end == name.data() + name.size() && !name.empty()) return value;
    context.Fail("'" + std::string(name.substr(0, 64)) + "' is no member of '" + info->Name + "'");
}

// An unregistered enumeration throws, while a value without a name gives nullptr, so the caller
// can tell the two apart. If two members share a value, the one registered first wins. The pointer
// leads into the registry entry and is good until that enumeration is defined again.
const std::string* EnumName(const std::type_info& type, std::int64_t value) {
    const EnumInfo& info = RequireEnum(type);
    for (const auto& [name, memberValue] : info.Values)
        if (memberValue == value) return &name;
    return nullptr;
}

}  // namespace Json::Detail
