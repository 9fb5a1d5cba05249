#pragma once
// The container's record of one binding statement and of each contract it binds. Internal.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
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
    std::size_t sequence = 0;  // its place in the owner's binding order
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

// Not noexcept on purpose: libstdc++ then keeps each entry's hash, so that walking a bucket never
// hashes the other ids in it.
struct IdHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
};

// The bindings of one contract type in one container, found by id; each list in binding order.
// The plain bindings (no id), by far the most looked up, need no string hashed.
struct ContractBindings {
    static constexpr std::size_t SmallCount = 4;
    std::vector<Binding*> plain;
    std::unordered_map<std::string, std::vector<Binding*>, IdHash, std::equal_to<>> byId;

    // Null when nothing binds the id.
    const std::vector<Binding*>* Find(std::string_view id) const {
        if (id.empty()) return plain.empty() ? nullptr : &plain;
        if (byId.size() <= SmallCount) {  // comparing a few ids is cheaper than hashing one
            for (const auto& [key, list] : byId)
                if (key == id) return &list;
            return nullptr;
        }
        auto entry = byId.find(id);
        return entry == byId.end() ? nullptr : &entry->second;
    }
    std::vector<Binding*>& ListOf(const std::string& id) { return id.empty() ? plain : byId[id]; }
    void Remove(Binding* binding, const std::string& id) {
        if (id.empty()) {
            std::erase(plain, binding);
            return;
        }
        auto entry = byId.find(id);
        if (entry == byId.end()) return;
        std::erase(entry->second, binding);
        if (entry->second.empty()) byId.erase(entry);
    }
};

// Sets a statement's id, so that its bindings are found under the new key. Defined with the
// container, which holds the keys.
void SetStatementId(Container& container, Statement& statement, std::string id);

}  // namespace Detail
}  // namespace Di
