#pragma once
// The fluent part of Container::Bind. Each call changes the statement the container already
// holds, so a statement needs no closing call:
//
//     container.Bind<IFoo>().To<Foo>().AsSingle();
//     container.BindInterfacesAndSelfTo<Foo>().AsSingle().NonLazy();
//     container.Bind<StackNavigator>().WithId("RootScreensNavigator").FromInstance(navigator);
//     container.Bind<bool>().WithId("PermissionRequestModal/IS_FORCE_REQUEST").FromValue(true);
//     container.Bind<IClock>().FromMethod([] { return std::make_shared<RealClock>(); }).AsSingle();
//
// Scope: transient (a new object per resolve) unless AsSingle(); FromInstance/FromValue bind
// the given object. Creation is lazy (first resolve) unless NonLazy(); see container.h for the
// objects that are created at initialisation anyway.
#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "di/detail/binding_record.h"
#include "di/exceptions.h"
#include "di/injection.h"

namespace Di {

class Container;

namespace Detail {
struct Extras;
// Builds T with its injection; defined in detail/construct.h.
template <class T>
std::shared_ptr<T> Construct(Container& container, const Extras* extras);

template <class F>
struct MethodResult {
    using Type = void;
};
template <class F>
requires std::invocable<F&, Container&>
struct MethodResult<F> {
    using Type = std::invoke_result_t<F&, Container&>;
};
template <class F>
requires(!std::invocable<F&, Container&> && std::invocable<F&>) struct MethodResult<F> {
    using Type = std::invoke_result_t<F&>;
};

template <class P>
struct SharedElement {};
template <class U>
struct SharedElement<std::shared_ptr<U>> {
    using Type = U;
};
}  // namespace Detail

template <class Concrete, class... Contracts>
class BindingBuilder {
    static_assert(sizeof...(Contracts) > 0, "a binding needs at least one contract type");
    using FirstContract = std::tuple_element_t<0, std::tuple<Contracts...>>;

  public:
    BindingBuilder(Container& container, Detail::Statement& statement)
        : _container(&container), _statement(&statement) {}

    // Creates U with its injection.
    template <class U>
    BindingBuilder<U, Contracts...> To() {
        static_assert((std::is_convertible_v<U*, Contracts*> && ...),
                      "To<U>: U must derive from every bound type");
        static_assert(Detail::CanConstruct<U>(),
                      "To<U>: the container cannot construct U (abstract, no default constructor, or its "
                      "Inject list does not match a constructor)");
        BindingBuilder<U, Contracts...> next(*_container, *_statement);
        next.template SetNew<U>();
        return next;
    }

    BindingBuilder& FromNew() {
        static_assert(Detail::CanConstruct<Concrete>(), "FromNew: the container cannot construct this type");
        SetNew<Concrete>();
        return *this;
    }

    // Binds this object (null included: resolving then gives null). The container does not own
    // it: it is initialised and ticked like other objects but never disposed.
    template <class U>
    BindingBuilder<U, Contracts...> FromInstance(std::shared_ptr<U> instance) {
        static_assert((std::is_convertible_v<U*, Contracts*> && ...),
                      "FromInstance: the instance must derive from every bound type");
        BindingBuilder<U, Contracts...> next(*_container, *_statement);
        next.SetInstance(std::move(instance));
        return next;
    }

    auto FromInstance(std::nullptr_t) {
        using U = std::conditional_t<std::is_void_v<Concrete>, FirstContract, Concrete>;
        return FromInstance(std::shared_ptr<U>());
    }

    template <class V = Concrete>
    requires(!std::is_void_v<V>) BindingBuilder<V, Contracts...> FromValue(std::type_identity_t<V> value) {
        return FromInstance(std::make_shared<V>(std::move(value)));
    }

    // `method` is called with the owning container, or without arguments, and returns a
    // std::shared_ptr to something that derives from every bound type.
    template <class F>
    auto FromMethod(F method) {
        using Result = typename Detail::MethodResult<F>::Type;
        static_assert(!std::is_void_v<Result>, "FromMethod: the method must return a std::shared_ptr");
        using U = typename Detail::SharedElement<std::decay_t<Result>>::Type;
        static_assert((std::is_convertible_v<U*, Contracts*> && ...),
                      "FromMethod: the result must derive from every bound type");
        BindingBuilder<U, Contracts...> next(*_container, *_statement);
        auto create = [method = std::move(method)](Container& owner) mutable -> std::shared_ptr<void> {
            if constexpr (std::invocable<F&, Container&>) {
                return std::shared_ptr<U>(method(owner));
            } else {
                return std::shared_ptr<U>(method());
            }
        };
        next.template SetCreator<U>(std::move(create));
        return next;
    }

    // TFactory is built by the container each time and its Create() gives the object.
    template <class TFactory>
    auto FromFactory() {
        return FromMethod(
            [](Container& owner) { return Detail::Construct<TFactory>(owner, nullptr)->Create(); });
    }

    BindingBuilder& AsSingle() {
        if (_statement->scope == Detail::Scope::Transient) _statement->scope = Detail::Scope::Single;
        return *this;
    }

    BindingBuilder& AsTransient() {
        if (_statement->scope == Detail::Scope::Instance)
            throw DiException("An instance binding of '" + TypeName<FirstContract>() +
                              "' cannot be transient");
        _statement->scope = Detail::Scope::Transient;
        return *this;
    }

    BindingBuilder& NonLazy() {
        _statement->nonLazy = true;
        return *this;
    }

    BindingBuilder& Lazy() {
        _statement->nonLazy = false;
        return *this;
    }

    BindingBuilder& WithId(std::string id) {
        Detail::SetStatementId(*_container, *_statement, std::move(id));
        return *this;
    }

    // The builder's own steps; public so that builders of other concrete types can call them.
    template <class U>
    void SetNew() {
        SetCreator<U>(
            [](Container& owner) -> std::shared_ptr<void> { return Detail::Construct<U>(owner, nullptr); });
    }

    template <class U, class Create>
    void SetCreator(Create&& create) {
        auto& s = *_statement;
        if (s.scope == Detail::Scope::Instance) s.scope = Detail::Scope::Transient;
        s.create = std::forward<Create>(create);
        s.created = false;
        s.instance.reset();
        SetType<U>();
    }

    template <class U>
    void SetInstance(std::shared_ptr<U> instance) {
        auto& s = *_statement;
        s.scope = Detail::Scope::Instance;
        s.create = nullptr;
        s.created = true;
        s.instance = std::move(instance);
        SetType<U>();
    }

  private:
    template <class U>
    void SetType() {
        auto& s = *_statement;
        s.concrete = &typeid(U);
        s.hooks = Detail::Hooks::Of<U>();
        std::size_t i = 0;
        ((s.bindings[i++]->cast = &Detail::Cast<U, Contracts>), ...);
        s.ResetCaches();
    }

    Container* _container;
    Detail::Statement* _statement;
};

}  // namespace Di
