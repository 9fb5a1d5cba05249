/*
 * Writes and reads registered classes by walking their base links and member tables. A derived
 * object is handled base by base, with its address adjusted for each base, before its own members.
 * ReadExact fills an object the caller supplies, whereas ReadPolymorphic lets "$type" choose the
 * class, checks that it fits the target and creates it. Both then share ReadMembers.
 */
#include "json/detail/type_info.h"
#include "snippet.h"

namespace Json::Detail {

namespace {

const ClassInfo& BaseInfo(const ClassInfo& info, const BaseLink& link) {
    if (const ClassInfo* base = FindClass(link.Type)) return *base;
    throw SerializationException("Base " + Demangle(link.Type.name()) + " of '" + info.Name +
                                 "' is not registered");
}

void WriteMembers(const ClassInfo& info, const void* object, WriteContext& context, Value& out) {
    // Bases come first, so their members precede the class's own in the output. The link converts
    // the address because a base part need not start where the whole object does.
    for (const BaseLink& link : info.Bases)
        WriteMembers(BaseInfo(info, link), link.UpcastConst(object), context, out);
    for (const MemberInfo& member : info.Members) member.Write(object, context, out[member.Name]);
}

void ReadMembers(const ClassInfo& info, void* object, const Value& in, ReadContext& context) {
    for (const BaseLink& link : info.Bases)
        ReadMembers(BaseInfo(info, link), link.Upcast(object), in, context);
    for (const MemberInfo& member : info.Members) {
        // A member without a reader is written but skipped on input.
        if (!member.Read) continue;
        // A member absent from the JSON keeps the value the object already has. The scope below
        // adds the name to the path while its value is read, so errors point at it.
        if (const Value* value = FindMemberIgnoreCase(in, member.Name)) {
            ReadContext::PathScope scope(context, member.Name);
            member.Read(object, *value, context);
        }
    }
}

// The address of the `target` part of an object of `info`, or null when `info` does not
// derive from `target`.
void* Upcast(const ClassInfo& info, void* object, std::type_index target) {
    // Follows the links depth first, converting the address at each step. The first path that
    // reaches the target wins.
    if (info.Type == target) return object;
    for (const BaseLink& link : info.Bases) {
        void* base = link.Upcast(object);
        if (link.Type == target) return base;
        if (const ClassInfo* baseInfo = FindClass(link.Type))
            if (void* found = Upcast(*baseInfo, base, target)) return found;
    }
    return nullptr;
}

// Answers the same question as Upcast from the types alone, so it can be asked before an object
// exists.
bool DerivesFrom(const ClassInfo& info, std::type_index target) {
    if (info.Type == target) return true;
    for (const BaseLink& link : info.Bases) {
        if (link.Type == target) return true;
        if (const ClassInfo* baseInfo = FindClass(link.Type); baseInfo && DerivesFrom(*baseInfo, target))
            return true;
    }
    return false;
}

const std::string* DeclaredTypeName(const Value& object, ReadContext& context) {
    auto& members = object.get_ref<const Value::object_t&>();
    // This lookup is exact, unlike that of ordinary members: "$Type" does not count as a type
    // name.
    auto it = members.find("$type");
    if (it == members.end()) return nullptr;
    if (!it->second.is_string()) {
        ReadContext::PathScope scope(context, "$type");
        context.Fail("\"$type\" must be a string, found a JSON " + std::string(KindName(it->second)));
    }
    return &it->second.get_ref<const std::string&>();
}

}  // namespace

void WriteObject(const ClassInfo& info, const void* object, WriteContext& context, Value& out) {
    WriteContext::DepthGuard depth(context);
    out = Value(Value::value_t::object);
    // Set before the members because the object keeps insertion order, which puts the name first.
    if (info.WritesTypeName) out["$type"] = info.Name;
    WriteMembers(info, object, context, out);
}

void CheckDeclaredType(const Value& object, std::string_view expected, ReadContext& context) {
    // A missing "$type" is accepted here, since the caller already knows the class.
    if (const std::string* declared = DeclaredTypeName(object, context); declared && *declared != expected)
        context.FailType(*declared, expected);
}

void ReadExact(const ClassInfo& info, const Value& in, ReadContext& context, void* object) {
    if (!in.is_object()) context.FailKind(info.Name, in);
    ReadContext::DepthGuard depth(context);
    CheckDeclaredType(in, info.Name, context);
    ReadMembers(info, object, in, context);
}

Created ReadPolymorphic(const Value& in, ReadContext& context, const std::type_info& target) {
    const std::type_index targetIndex(target);
    if (!in.is_object()) context.FailKind(DisplayName(target), in);
    ReadContext::DepthGuard depth(context);
    // The class comes from "$type" if present, otherwise from the target itself. The unregistered
    // target is a mistake in the program, not in the input, and so raises a different exception.
    const ClassInfo* info = nullptr;
    if (const std::string* declared = DeclaredTypeName(in, context)) {
        info = FindClass(*declared);
        if (!info)
            context.Fail("Unknown type '" + Snippet(*declared, 200) + "' where '" + DisplayName(target) +
                         "' is expected");
        // Checked before Create, so a class that does not fit is not instantiated.
        if (!DerivesFrom(*info, targetIndex))
            context.Fail("Type '" + info->Name + "' does not fit '" + DisplayName(target) + "'");
    } else {
        info = FindClass(targetIndex);
        if (!info)
            throw SerializationException("Type " + Demangle(target.name()) + " is not registered for saving");
    }
    if (!info->Create) context.Fail("Type '" + info->Name + "' is abstract and cannot be created");
    Created created{info->Create(), nullptr};
    ReadMembers(*info, created.Owner.get(), in, context);
    // Owner holds the complete object, and Target is the address of its target part, which can
    // differ from the owner's. It is not null here, as DerivesFrom has already found a path.
    created.Target = Upcast(*info, created.Owner.get(), targetIndex);
    return created;
}

}  // namespace Json::Detail
