#pragma once
// Base of everything that lives in a scene: game objects and their components. Objects are owned
// by std::shared_ptr (a scene owns its roots, an object its children and components); code holds
// them through Engine::Ref. A destroyed object stays valid memory while strong references remain,
// but reads as absent and refuses use.
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/exceptions.h"
#include "engine/listener_list.h"

namespace Engine {

// Use of an object that has been destroyed.
class MissingReferenceException : public System::Exception {
  public:
    using System::Exception::Exception;
    // "The object of type '<type>' has been destroyed but you are still trying to access it."
    static MissingReferenceException For(const std::string& typeName);
};

// Use of a handle that was never set.
class UnassignedReferenceException : public System::Exception {
  public:
    using System::Exception::Exception;
    // "The reference of type '<type>' has not been assigned."
    static UnassignedReferenceException For(const std::string& typeName);
};

class Object : public std::enable_shared_from_this<Object> {
  public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    // True once the object has been destroyed (not merely scheduled for destruction).
    bool IsDestroyed() const noexcept { return _destroyed; }
    // Unique for the life of the process.
    std::int64_t InstanceId() const noexcept { return _instanceId; }
    virtual std::string Name() const = 0;
    // The class name of the object's dynamic type, without namespaces.
    std::string TypeName() const;

    // Called once when the object is destroyed: after the OnDisable and OnDestroy hooks of its
    // subtree, just before it reads as destroyed.
    ListenerList<void()>& WhenDestroyed() { return _whenDestroyed; }

    // Throws MissingReferenceException when destroyed.
    void ThrowIfDestroyed() const;

  protected:
    Object();
    // A copy is a new object with a new identity.
    Object(const Object&);

  private:
    friend class ObjectLifetime;
    bool _destroyed = false;
    bool _destroying = false;
    bool _destroyScheduled = false;
    std::int64_t _instanceId;
    ListenerList<void()> _whenDestroyed;
};

// The class name of `T` without namespaces, as used in messages.
std::string ShortTypeName(const std::type_info& type);

}  // namespace Engine
