#pragma once
// How a class tells the container what it needs, without reflection.
//
// Constructor injection: the class lists its parameters in order; the container calls the
// constructor with one std::shared_ptr<T> per entry (Di::Container itself is passed as
// std::shared_ptr<Di::Container>, the container that builds the object):
//
//     class BootstrapService : public IBootstrapService, public Di::IInitializable {
//     public:
//         using Inject = Di::Args<ITokensService, Di::Id<StackNavigator, "RootScreensNavigator">,
//                                 Di::Optional<IDebugHook>>;
//         BootstrapService(std::shared_ptr<ITokensService>, std::shared_ptr<StackNavigator>,
//                          std::shared_ptr<IDebugHook> /* null when not bound */);
//     };
//
// Field injection (screens, components, anything the container does not construct itself): a
// member `void Inject(Di::Container&)` is called after construction, or on an existing object by
// `container.InjectInto(obj)`; it reads what it needs with Resolve / ResolveId / TryResolve /
// ValueOr. A class has one or the other: both are spelled `Inject`.
//
// Interfaces for BindInterfacesTo<T>() are declared by the class:
//     using Interfaces = Di::Interfaces<IFoo, IBar>;
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "di/type_key.h"

namespace Di {

class Container;

template <std::size_t N>
struct FixedString {
    char value[N]{};
    constexpr FixedString(const char (&text)[N]) { std::copy_n(text, N, value); }
    constexpr std::string_view View() const { return {value, N - 1}; }
};

// The constructor parameters of a class, in order.
template <class... Specs>
struct Args {};

// A parameter bound under a string id.
template <class T, FixedString Name>
struct Id {};

// A parameter that is null when nothing is bound (Optional<T> or Optional<Id<T, "name">>).
template <class Spec>
struct Optional {};

// The interfaces BindInterfacesTo<T>() binds for T.
template <class... Is>
struct Interfaces {};

// One extra argument for Instantiate, matched to a constructor parameter by type. A shared_ptr
// matches parameters of its element type; any other value is copied into a new shared_ptr of its
// own type. ExtraArg::As<IFoo>(foo) matches parameters of type IFoo.
class ExtraArg {
  public:
    template <class T>
    ExtraArg(std::shared_ptr<T> value) : _type(TypeKey::Of<T>()), _value(std::move(value)) {}

    template <class T>
    requires(!std::is_same_v<std::decay_t<T>, ExtraArg> && !std::is_pointer_v<std::decay_t<T>>)
        ExtraArg(T&& value)
        : _type(TypeKey::Of<std::decay_t<T>>()),
          _value(std::make_shared<std::decay_t<T>>(std::forward<T>(value))) {}

    template <class As, class T>
    requires std::is_convertible_v<T*, As*>
    static ExtraArg Of(std::shared_ptr<T> value) { return ExtraArg(std::shared_ptr<As>(std::move(value))); }

    const TypeKey& Type() const noexcept { return _type; }
    const std::shared_ptr<void>& Value() const noexcept { return _value; }

  private:
    TypeKey _type;
    std::shared_ptr<void> _value;
};

namespace Detail {

template <class Spec>
struct ArgSpec {
    using Type = Spec;
    static constexpr bool optional = false;
    static constexpr std::string_view id{};
};

template <class T, FixedString Name>
struct ArgSpec<Id<T, Name>> {
    using Type = T;
    static constexpr bool optional = false;
    static constexpr std::string_view id = Name.View();
};

template <class Spec>
struct ArgSpec<Optional<Spec>> : ArgSpec<Spec> {
    static constexpr bool optional = true;
};

template <class T>
struct IsArgs : std::false_type {};
template <class... Specs>
struct IsArgs<Args<Specs...>> : std::true_type {};

template <class T>
concept HasInjectArgs = requires {
    typename T::Inject;
}
&&IsArgs<typename T::Inject>::value;

template <class T>
concept HasInjectHook = requires(T& object, Container& container) {
    object.Inject(container);
};

template <class T>
concept HasInterfaces = requires {
    typename T::Interfaces;
};

template <class T, class A>
struct ConstructibleFrom;
template <class T, class... Specs>
struct ConstructibleFrom<T, Args<Specs...>>
    : std::is_constructible<T, std::shared_ptr<typename ArgSpec<Specs>::Type>...> {};

// Whether the container can build T by itself.
template <class T>
constexpr bool CanConstruct() {
    if constexpr (std::is_abstract_v<T> || !std::is_object_v<T>) {
        return false;
    } else if constexpr (HasInjectArgs<T>) {
        return ConstructibleFrom<T, typename T::Inject>::value;
    } else {
        return std::is_default_constructible_v<T>;
    }
}

}  // namespace Detail

}  // namespace Di
