#pragma once
// What the registry knows of each saved type, and the type-erased reading and writing of
// registered classes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "json/detail/contexts.h"

namespace Json::Detail {

struct MemberInfo {
    std::string Name;
    std::function<void(const void* object, WriteContext&, Value& out)> Write;
    std::function<void(void* object, const Value& in, ReadContext&)> Read;  // empty: written only
};

struct BaseLink {
    std::type_index Type;
    void* (*Upcast)(void*);
    const void* (*UpcastConst)(const void*);
};

struct ClassInfo {
    explicit ClassInfo(std::type_index type) : Type(type) {}
    std::type_index Type;
    std::string Name;
    bool WritesTypeName = true;
    std::vector<BaseLink> Bases;
    std::vector<MemberInfo> Members;
    std::shared_ptr<void> (*Create)() = nullptr;  // null for abstract types
};

struct EnumInfo {
    explicit EnumInfo(std::type_index type) : Type(type) {}
    std::type_index Type;
    std::string Name;
    std::vector<std::pair<std::string, std::int64_t>> Values;
};

const ClassInfo* FindClass(std::type_index type);
const ClassInfo* FindClass(std::string_view name);
const EnumInfo* FindEnum(std::type_index type);
const EnumInfo* FindEnum(std::string_view name);
// Throws SerializationException naming the C++ type when it is not registered.
const ClassInfo& RequireClass(const std::type_info& type);
const EnumInfo& RequireEnum(const std::type_info& type);

// Registration: a new entry, or the existing one of the same type and name emptied so that a
// registration can run again. Throws System::ArgumentException when the name belongs to
// another type or the type has another name.
ClassInfo& DefineClass(const std::type_info& type, std::string name);
EnumInfo& DefineEnum(const std::type_info& type, std::string name);
void CheckMemberName(const ClassInfo& info, const std::string& name);

// An object of the class: "$type" (unless the class omits it), then the members of its bases,
// then its own.
void WriteObject(const ClassInfo& info, const void* object, WriteContext& context, Value& out);
// An object whose "$type", when present, names exactly this class.
void ReadExact(const ClassInfo& info, const Value& in, ReadContext& context, void* object);

// An object of the class that its "$type" names, which must be `target` or derive from it
// (without "$type": `target` itself). Returns the owner and the address of its `target` part.
struct Created {
    std::shared_ptr<void> Owner;
    void* Target;
};
Created ReadPolymorphic(const Value& in, ReadContext& context, const std::type_info& target);

// A "$type" member of a collection object, when present, must be `expected`.
void CheckDeclaredType(const Value& object, std::string_view expected, ReadContext& context);

// Enumeration members by name, and back.
std::int64_t EnumValueByName(const std::type_info& type, std::string_view name, ReadContext& context);
const std::string* EnumName(const std::type_info& type, std::int64_t value);

}  // namespace Json::Detail
