#pragma once
// Identity of a type for the container's maps: a per-type address (cheap to hash) plus the
// type_info for messages.
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Di {

namespace Detail {
template <class T>
struct TypeTag {
    static inline const char value = 0;
};
}  // namespace Detail

struct TypeKey {
    const void* tag = nullptr;
    const std::type_info* info = nullptr;

    template <class T>
    static TypeKey Of() noexcept {
        using U = std::remove_cv_t<T>;
        return {&Detail::TypeTag<U>::value, &typeid(U)};
    }

    friend bool operator==(const TypeKey& a, const TypeKey& b) noexcept { return a.tag == b.tag; }
};

struct TypeKeyHash {
    std::size_t operator()(const TypeKey& key) const noexcept { return std::hash<const void*>{}(key.tag); }
};

// Readable (demangled) name of a type, with its namespaces.
std::string TypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

}  // namespace Di
