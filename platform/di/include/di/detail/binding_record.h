#pragma once
// The container's record of one binding statement and of each contract it binds. Internal.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "di/lifecycle.h"
#include "di/type_key.h"

namespace Di {

class Container;

namespace Detail {

// Turns the type-erased concrete object into the pointer of one contract (the two differ under
// multiple inheritance).
using CastFn = std::shared_ptr<void> (*)(const std::shared_ptr<void>&);

template <class From, class To>
std::shared_ptr<void> Cast(const std::shared_ptr<void>& object) {
    return std::shared_ptr<To>(std::static_pointer_cast<From>(object));
}

// Which lifecycle hooks a concrete type implements, as casts from the erased object.
struct Hooks {
    IInitializable* (*initializable)(void*) = nullptr;
    ITickable* (*tickable)(void*) = nullptr;
    ILateTickable* (*lateTickable)(void*) = nullptr;
    IFixedTickable* (*fixedTickable)(void*) = nullptr;
    System::IDisposable* (*disposable)(void*) = nullptr;
    ILateDisposable* (*lateDisposable)(void*) = nullptr;

    bool Any() const {
        return initializable || tickable || lateTickable || fixedTickable || disposable || lateDisposable;
    }
    bool Ticks() const { return tickable || lateTickable || fixedTickable; }

    template <class U>
    static Hooks Of() {
        Hooks hooks;
        if constexpr (std::is_base_of_v<IInitializable, U>)
            hooks.initializable = [](void* p) -> IInitializable* { return static_cast<U*>(p); };
        if constexpr (std::is_base_of_v<ITickable, U>)
            hooks.tickable = [](void* p) -> ITickable* { return static_cast<U*>(p); };
        if constexpr (std::is_base_of_v<ILateTickable, U>)
            hooks.lateTickable = [](void* p) -> ILateTickable* { return static_cast<U*>(p); };
        if constexpr (std::is_base_of_v<IFixedTickable, U>)
            hooks.fixedTickable = [](void* p) -> IFixedTickable* { return static_cast<U*>(p); };
        if constexpr (std::is_base_of_v<System::IDisposable, U>)
            hooks.disposable = [](void* p) -> System::IDisposable* { return static_cast<U*>(p); };
        if constexpr (std::is_base_of_v<ILateDisposable, U>)
            hooks.lateDisposable = [](void* p) -> ILateDisposable* { return static_cast<U*>(p); };
        return hooks;
    }
};

enum class Scope { Transient, Single, Instance };

struct Statement;

// One contract key of a statement. `cached` holds the contract pointer once a single object
// exists, so resolving it again is a lookup and a copy.
struct Binding {
    TypeKey contract;
    Statement* statement = nullptr;
    CastFn cast = nullptr;
    bool ready = false;
    std::shared_ptr<void> cached;
};

// One Bind…() call: its contracts, id, how it creates, its scope and its object.
struct Statement {
    Container* owner = nullptr;
    std::string id;
    const std::type_info* concrete = nullptr;
    std::function<std::shared_ptr<void>(Container&)> create;
    Scope scope = Scope::Transient;
    bool nonLazy = false;
    bool created = false;
    std::shared_ptr<void> instance;
    Hooks hooks;
    std::vector<std::unique_ptr<Binding>> bindings;

    void ResetCaches() {
        for (auto& binding : bindings) {
            binding->ready = false;
            binding->cached.reset();
        }
    }
};

}  // namespace Detail
}  // namespace Di
