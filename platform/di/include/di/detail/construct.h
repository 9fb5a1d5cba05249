#pragma once
// Constructor injection: resolving an Inject list into constructor arguments. Included at the
// end of container.h.
#include <cstddef>
#include <memory>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Di {
namespace Detail {

// Marks a type as being built while it lives: the chain of types in error messages, and the
// circle check (a statement that is entered again while it is being built).
class BuildScope {
  public:
    BuildScope(const std::type_info& type, const void* statement);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

// " while building A -> B", or empty when nothing is being built.
std::string BuildChain();

template <class... Specs>
std::vector<TypeKey> ParameterKeys(Args<Specs...>) {
    return {TypeKey::Of<typename ArgSpec<Specs>::Type>()...};
}

template <class Spec>
std::shared_ptr<typename ArgSpec<Spec>::Type> ResolveArg(Container& container, const Extras* extras,
                                                         std::size_t index) {
    using A = ArgSpec<Spec>;
    using T = typename A::Type;
    if (extras && extras->forParameter[index] >= 0)
        return std::static_pointer_cast<T>(
            extras->args[static_cast<std::size_t>(extras->forParameter[index])].Value());
    if constexpr (std::is_same_v<T, Container>) {
        return container.shared_from_this();
    } else if constexpr (A::optional) {
        return container.template TryResolveId<T>(A::id);
    } else {
        return container.template ResolveId<T>(A::id);
    }
}

template <class T, class... Specs, std::size_t... I>
std::shared_ptr<T> ConstructIndexed([[maybe_unused]] Container& container,
                                    [[maybe_unused]] const Extras* extras, std::index_sequence<I...>) {
    // Braced initialisation resolves the parameters left to right, so creation order is the
    // declared order.
    std::tuple<std::shared_ptr<typename ArgSpec<Specs>::Type>...> args{
        ResolveArg<Specs>(container, extras, I)...};
    return std::apply([](auto&... arg) { return std::make_shared<T>(std::move(arg)...); }, args);
}

template <class T, class... Specs>
std::shared_ptr<T> ConstructWith(Container& container, const Extras* extras, Args<Specs...>) {
    return ConstructIndexed<T, Specs...>(container, extras, std::index_sequence_for<Specs...>{});
}

template <class T>
std::shared_ptr<T> Construct(Container& container, const Extras* extras) {
    static_assert(CanConstruct<T>(),
                  "the container cannot construct this type (abstract, no default constructor, or its Inject "
                  "list does not match a constructor)");
    std::shared_ptr<T> object;
    if constexpr (HasInjectArgs<T>) {
        object = ConstructWith<T>(container, extras, typename T::Inject{});
    } else {
        object = std::make_shared<T>();
    }
    if constexpr (HasInjectHook<T>) object->Inject(container);
    return object;
}

}  // namespace Detail

template <class T>
std::shared_ptr<T> Container::Instantiate(std::vector<ExtraArg> extra) {
    static_assert(
        Detail::CanConstruct<T>(),
        "Instantiate<T>: the container cannot construct T (abstract, no default constructor, or its "
        "Inject list does not match a constructor)");
    CheckUsable();
    std::vector<TypeKey> parameters;
    if constexpr (Detail::HasInjectArgs<T>) parameters = Detail::ParameterKeys(typename T::Inject{});
    Detail::Extras extras = MatchExtras(typeid(T), std::move(extra), parameters);
    Detail::BuildScope scope(typeid(T), nullptr);
    return Detail::Construct<T>(*this, extras.args.empty() ? nullptr : &extras);
}

}  // namespace Di
