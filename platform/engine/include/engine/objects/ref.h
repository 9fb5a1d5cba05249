#pragma once
// Engine::Ref<T>: a weak handle to a scene object. It reads as absent once the object is destroyed
// and throws MissingReferenceException when used then, UnassignedReferenceException when it was
// never set. While `ref->Member()` runs the object's memory is pinned.
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "engine/objects/object.h"

namespace Engine {

template <class T>
class Ref {
    static_assert(std::is_base_of_v<Object, T>, "Ref<T> holds engine objects");

  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // From a live object owned by a shared_ptr; an object outside one gives an empty handle.
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(U* object) {
        if (!object) return;
        _object = static_cast<const Object*>(object)->weak_from_this();
        if (!_object.expired()) _raw = object;
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(U& object) : Ref(&object) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const std::shared_ptr<U>& object) : Ref(object.get()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : _object(other._object), _raw(other._raw) {}

    // Alive: set, not destroyed and still in memory.
    bool IsAlive() const noexcept {
        auto locked = _object.lock();
        return locked && !locked->IsDestroyed();
    }
    explicit operator bool() const noexcept { return IsAlive(); }
    // Whether the handle was ever set (also true after the object was destroyed).
    bool IsAssigned() const noexcept { return _raw != nullptr; }

    // Throws when absent.
    T* Get() const { return Checked().get(); }
    T& operator*() const { return *Checked(); }

    class Pin {
      public:
        T* operator->() const noexcept { return _held.get(); }

      private:
        friend class Ref;
        explicit Pin(std::shared_ptr<T> held) : _held(std::move(held)) {}
        std::shared_ptr<T> _held;
    };
    Pin operator->() const { return Pin(Checked()); }

    // A strong reference (keeps memory valid, not the object alive in its scene); null when absent.
    std::shared_ptr<T> Lock() const {
        auto locked = _object.lock();
        if (!locked || locked->IsDestroyed()) return nullptr;
        return std::shared_ptr<T>(std::move(locked), _raw);
    }

    // The same object of type U, or an empty handle.
    template <class U>
    Ref<U> As() const {
        auto locked = Lock();
        return Ref<U>(dynamic_cast<U*>(locked.get()));
    }

    // The object this handle was made from, for identity only (never dereference it).
    const Object* Identity() const noexcept { return _raw; }

    void Reset() noexcept {
        _object.reset();
        _raw = nullptr;
    }

    // Absent handles are equal to each other and to nullptr (as destroyed objects read as none);
    // live ones are equal when they name the same object.
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) noexcept {
        const bool aliveA = a.IsAlive(), aliveB = b.IsAlive();
        if (!aliveA || !aliveB) return aliveA == aliveB;
        return a.Identity() == b.Identity();
    }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return !a.IsAlive(); }

  private:
    template <class U>
    friend class Ref;

    std::shared_ptr<T> Checked() const {
        if (!_raw) throw UnassignedReferenceException::For(ShortTypeName(typeid(T)));
        auto locked = _object.lock();
        if (!locked) throw MissingReferenceException::For(ShortTypeName(typeid(T)));
        if (locked->IsDestroyed()) throw MissingReferenceException::For(locked->TypeName());
        return std::shared_ptr<T>(std::move(locked), _raw);
    }

    std::weak_ptr<const Object> _object;
    T* _raw = nullptr;
};

// A strong reference to `object` for a member coroutine that must keep its memory valid while it
// runs: `auto self = Engine::StrongRef(this);`
template <class T>
std::shared_ptr<T> StrongRef(T* object) {
    static_assert(std::is_base_of_v<Object, T>, "StrongRef holds engine objects");
    auto owner = static_cast<const Object*>(object)->weak_from_this().lock();
    if (!owner) throw System::InvalidOperationException("The object is not owned by a shared_ptr");
    return std::shared_ptr<T>(std::move(owner), object);
}

}  // namespace Engine
