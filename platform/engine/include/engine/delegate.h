#pragma once
// A callable with identity, so that listener lists and signal subscriptions can remove a
// listener by the value that added it.
//
// - Made from an object and a member function: equal to any other delegate of the same object
//   and member function.
// - Made from a callable (a lambda): it gets a fresh identity; copies of it compare equal, a
//   second delegate made from the same lambda does not.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Engine {

template <class Sig>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
  public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // Object + member function; identity is (object, member function).
    template <class T, class M>
    requires std::is_member_function_pointer_v<M> Delegate(T* target, M method)
        : _target(target), _methodType(&typeid(M)) {
        static_assert(sizeof(M) <= sizeof(_methodBits), "member function pointer too large");
        std::memcpy(_methodBits, &method, sizeof(M));
        _call = [target, method](Args... args) -> R {
            return (target->*method)(std::forward<Args>(args)...);
        };
    }

    // Any other callable; identity is this construction.
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Delegate> && !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
             std::is_invocable_r_v<R, F&, Args...>) Delegate(F&& f)
        : _call(std::forward<F>(f)), _id(NextId()) {}

    R operator()(Args... args) const {
        if (!_call) throw std::bad_function_call();
        return _call(std::forward<Args>(args)...);
    }

    explicit operator bool() const noexcept { return static_cast<bool>(_call); }

    friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
        if (!a._call || !b._call) return !a._call && !b._call;
        if (a._id != 0 || b._id != 0) return a._id == b._id;
        return a._target == b._target && *a._methodType == *b._methodType &&
               std::memcmp(a._methodBits, b._methodBits, sizeof(a._methodBits)) == 0;
    }

    // The object of a member delegate, null for a callable.
    const void* Target() const noexcept { return _target; }

  private:
    static std::uint64_t NextId() {
        static std::atomic<std::uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }

    std::function<R(Args...)> _call;
    std::uint64_t _id = 0;
    const void* _target = nullptr;
    const std::type_info* _methodType = nullptr;
    alignas(void*) unsigned char _methodBits[2 * sizeof(void*)] = {};
};

template <class T, class R, class... A>
Delegate(T*, R (T::*)(A...)) -> Delegate<R(A...)>;

}  // namespace Engine
