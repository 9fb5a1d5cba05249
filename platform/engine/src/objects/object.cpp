/*
 * Gives engine objects their identity and the errors raised when a dead or unset one is used.
 * Construction draws an instance number, and ThrowIfDestroyed turns the destroyed flag into an
 * exception naming the object's dynamic type. ObjectLifetime fires the destruction callbacks and
 * keeps their exceptions from spreading.
 */
#include "engine/objects/object.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>

#include "access.h"
#include "engine/log.h"

namespace Engine {

namespace {
// Relaxed order is enough because fetch_add alone makes the numbers unique across threads.
std::int64_t NextInstanceId() {
    static std::atomic<std::int64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

MissingReferenceException MissingReferenceException::For(const std::string& typeName) {
    return MissingReferenceException("The object of type '" + typeName +
                                     "' has been destroyed but you are still trying to access it.");
}

UnassignedReferenceException UnassignedReferenceException::For(const std::string& typeName) {
    return UnassignedReferenceException("The reference of type '" + typeName + "' has not been assigned.");
}

Object::Object() : _instanceId(NextInstanceId()) {}
// A copy draws its own id and takes nothing from the source, and its fresh enable_shared_from_this
// base is not tied to the source's owner.
Object::Object(const Object&) : std::enable_shared_from_this<Object>(), _instanceId(NextInstanceId()) {}
Object::~Object() = default;

std::string Object::TypeName() const {
    return ShortTypeName(typeid(*this));
}

void Object::ThrowIfDestroyed() const {
    if (_destroyed) throw MissingReferenceException::For(TypeName());
}

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates its result with malloc, hence free; after a failure the pointer is
    // null, which free accepts.
    std::free(demangled);
    // Drop the namespaces of the outermost name ("Engine::Transform" -> "Transform"), leaving
    // template arguments as they are.
    std::size_t end = name.find('<');
    // Searching backwards from the first '<' turns "A::List<B::C>" into "List<B::C>" instead of
    // "C>".
    std::size_t cut = name.rfind("::", end == std::string::npos ? std::string::npos : end);
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

void ObjectLifetime::NotifyDestroyed(Object& o) {
    try {
        o._whenDestroyed.Invoke();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
    o._whenDestroyed.Clear();
}

}  // namespace Engine
