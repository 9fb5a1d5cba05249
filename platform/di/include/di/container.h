#pragma once
// The dependency-injection container.
//
// Tree: the project container (Container::Create()), one sub-container per scene and per pushed
// screen (CreateSubContainer()). A key is (type, id); an empty id is the plain binding. Resolving
// takes the nearest container that binds the key. Within one container a key bound by more than
// one statement resolves only through ResolveAll (Resolve throws "multiple bindings"); ResolveAll
// returns every binding of the key in this container and then in its parents, in binding order.
//
// Statements (see binding_builder.h):
//   Bind<IFoo>().To<Foo>().AsSingle()          one Foo for IFoo
//   Bind<IFoo, IBar>().To<Foo>().AsSingle()    one Foo shared by IFoo and IBar
//   BindInterfacesTo<Foo>()                    the interfaces Foo lists in
//                                              `using Interfaces = Di::Interfaces<IFoo, IBar>;`
//   BindInterfacesAndSelfTo<Foo>()             the same plus Foo itself
//   Bind<Foo>() / BindInstance(foo)            Foo itself, built or given
// A single object belongs to its statement: two statements of the same class make two objects.
// Objects are built from the container that holds the binding, never from the one that asks.
//
// Lifecycle (hooks are found from the bound class, so listing them in Interfaces is not needed):
//   Initialize() runs once after composition: it creates the NonLazy objects and every single or
//   instance binding whose class has a hook (IInitializable, ITickable, ILateTickable,
//   IFixedTickable, System::IDisposable, ILateDisposable), in binding order; adds the tickables to
//   the nearest bound Di::TickManager; then calls IInitializable::Initialize in binding order.
//   Dispose() disposes the live sub-containers first, takes this container's tickables off their
//   tick manager, calls Dispose and then LateDispose on the objects it created, each in reverse
//   creation order (an exception is logged and the teardown goes on), and releases every object
//   and binding. A disposed container resolves nothing. Given instances are never disposed;
//   transient and Instantiate'd objects belong to the caller and get no hooks.
//
// Single-threaded: the main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "di/binding_builder.h"
#include "di/detail/binding_record.h"
#include "di/exceptions.h"
#include "di/injection.h"
#include "di/installer.h"
#include "di/signal_bus.h"
#include "di/type_key.h"

namespace Di {

class TickManager;

namespace Detail {
// Extra arguments of one Instantiate call, already matched to constructor parameters.
struct Extras {
    std::vector<ExtraArg> args;
    std::vector<int> forParameter;  // parameter index -> index in args, or -1
};
}  // namespace Detail

class Container final : public std::enable_shared_from_this<Container> {
    struct Passkey {};

  public:
    static std::shared_ptr<Container> Create();
    Container(Passkey, std::shared_ptr<Container> parent);
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    std::shared_ptr<Container> CreateSubContainer();
    Container* Parent() const noexcept { return _parent.get(); }

    // ---- bindings
    template <class... Contracts>
    auto Bind() {
        using Concrete = std::conditional_t<sizeof...(Contracts) == 1,
                                            std::tuple_element_t<0, std::tuple<Contracts..., void>>, void>;
        return MakeBuilder<Concrete, Contracts...>();
    }

    template <class T>
    auto BindInterfacesTo() {
        static_assert(Detail::HasInterfaces<T>,
                      "BindInterfacesTo<T>: T must declare `using Interfaces = Di::Interfaces<...>;`");
        return BindListed<T, false>(typename T::Interfaces{});
    }

    template <class T>
    auto BindInterfacesAndSelfTo() {
        if constexpr (Detail::HasInterfaces<T>) {
            return BindListed<T, true>(typename T::Interfaces{});
        } else {
            return BindListed<T, true>(Interfaces<>{});
        }
    }

    template <class T>
    auto BindInstance(std::shared_ptr<T> instance) {
        return Bind<T>().FromInstance(std::move(instance));
    }

    // Runs an installer's bindings on this container now.
    template <class TInstaller, class... A>
    void Install(A&&... args) {
        static_assert(std::is_base_of_v<Installer, TInstaller>,
                      "Install<T>: T must derive from Di::Installer");
        TInstaller installer(std::forward<A>(args)...);
        installer.InstallBindings(*this);
    }
    void Install(Installer& installer) { installer.InstallBindings(*this); }

    // Declares a signal on this container's signal bus (a sub-container gets its own bus,
    // chained to its parent's, the first time it declares one). See signal_bus.h.
    template <class TSignal>
    SignalDeclaration& DeclareSignal() {
        return LocalSignalBus().DeclareSignal<TSignal>();
    }

    // ---- resolving
    template <class T>
    std::shared_ptr<T> Resolve() {
        return std::static_pointer_cast<T>(ResolveKey(TypeKey::Of<T>(), {}, false));
    }
    template <class T>
    std::shared_ptr<T> ResolveId(std::string_view id) {
        return std::static_pointer_cast<T>(ResolveKey(TypeKey::Of<T>(), id, false));
    }
    // Null when nothing binds the key (an ambiguous key still throws).
    template <class T>
    std::shared_ptr<T> TryResolve() {
        return std::static_pointer_cast<T>(ResolveKey(TypeKey::Of<T>(), {}, true));
    }
    template <class T>
    std::shared_ptr<T> TryResolveId(std::string_view id) {
        return std::static_pointer_cast<T>(ResolveKey(TypeKey::Of<T>(), id, true));
    }
    template <class T>
    std::vector<std::shared_ptr<T>> ResolveAll(std::string_view id = {}) {
        std::vector<std::shared_ptr<T>> all;
        for (auto& object : ResolveAllKey(TypeKey::Of<T>(), id))
            all.push_back(std::static_pointer_cast<T>(std::move(object)));
        return all;
    }
    template <class T>
    bool HasBinding(std::string_view id = {}) const {
        return HasKey(TypeKey::Of<T>(), id, false);
    }
    // Bound in this container itself, not only in a parent.
    template <class T>
    bool HasLocalBinding(std::string_view id = {}) const {
        return HasKey(TypeKey::Of<T>(), id, true);
    }

    // Field-injection helpers: the bound value, or `fallback` when nothing (or null) is bound.
    template <class T>
    T ValueOr(T fallback) {
        auto value = TryResolve<T>();
        return value ? *value : std::move(fallback);
    }
    template <class T>
    T ValueOr(std::string_view id, T fallback) {
        auto value = TryResolveId<T>(id);
        return value ? *value : std::move(fallback);
    }

    // ---- building unbound objects
    // Builds T (not bound, not tracked: the caller owns it) from this container's bindings.
    // Extra arguments fill constructor parameters of their type first, each at most once, in
    // parameter order; an extra argument that fits no parameter is an error.
    template <class T, class... Extra>
    requires(!(std::is_same_v<std::decay_t<Extra>, std::vector<ExtraArg>> ||
               ...)) std::shared_ptr<T> Instantiate(Extra&&... extra) {
        return Instantiate<T>(std::vector<ExtraArg>{ExtraArg(std::forward<Extra>(extra))...});
    }
    template <class T>
    std::shared_ptr<T> Instantiate(std::vector<ExtraArg> extra);

    // Calls obj.Inject(*this).
    template <class T>
    void InjectInto(T& object) {
        static_assert(Detail::HasInjectHook<T>, "InjectInto: T needs a member `void Inject(Di::Container&)`");
        object.Inject(*this);
    }
    template <class T>
    void InjectInto(const std::shared_ptr<T>& object) {
        if (!object) throw System::ArgumentNullException("InjectInto: the object is null");
        InjectInto(*object);
    }

    // ---- lifecycle
    void Initialize();
    void Dispose();
    bool IsInitialized() const noexcept { return _initialized; }
    bool IsDisposed() const noexcept { return _disposed; }

  private:
    template <class Concrete, class... Contracts>
    BindingBuilder<Concrete, Contracts...> MakeBuilder() {
        if constexpr (!std::is_void_v<Concrete>) {
            static_assert(!Detail::HasInjectArgs<Concrete> || std::is_abstract_v<Concrete> ||
                              Detail::CanConstruct<Concrete>(),
                          "Bind: the Inject list of this type does not match one of its constructors");
        }
        auto& statement = AddStatement({TypeKey::Of<Contracts>()...});
        BindingBuilder<Concrete, Contracts...> builder(*this, statement);
        if constexpr (!std::is_void_v<Concrete>) {
            if constexpr (Detail::CanConstruct<Concrete>()) builder.template SetNew<Concrete>();
        }
        return builder;
    }

    template <class T, bool Self, class... Is>
    auto BindListed(Interfaces<Is...>) {
        static_assert((std::is_base_of_v<Is, T> && ...),
                      "Interfaces: T must derive from each listed interface");
        if constexpr (Self) {
            return MakeBuilder<T, Is..., T>();
        } else {
            static_assert(sizeof...(Is) > 0, "BindInterfacesTo<T>: T lists no interfaces");
            return MakeBuilder<T, Is...>();
        }
    }

    friend void Detail::SetStatementId(Container& container, Detail::Statement& statement, std::string id);

    Detail::Statement& AddStatement(std::initializer_list<TypeKey> contracts);
    void AddToKey(Detail::Binding& binding);
    void RemoveFromKey(Detail::Binding& binding);
    const std::vector<Detail::Binding*>* BindingsOf(TypeKey key, std::string_view id) const;
    std::shared_ptr<void> ResolveKey(TypeKey key, std::string_view id, bool optional);
    std::vector<std::shared_ptr<void>> ResolveAllKey(TypeKey key, std::string_view id);
    bool HasKey(TypeKey key, std::string_view id, bool localOnly) const;
    std::shared_ptr<void> Get(Detail::Binding& binding);
    std::shared_ptr<void> ObjectOf(Detail::Statement& statement);
    void AddToTickManager(Detail::Statement& statement);
    void CheckUsable() const;
    SignalBus& LocalSignalBus();
    static Detail::Extras MatchExtras(const std::type_info& type, std::vector<ExtraArg> extra,
                                      const std::vector<TypeKey>& parameters);

    struct Created {
        std::shared_ptr<void> object;
        Detail::Hooks hooks;
    };
    struct Ticked {
        std::weak_ptr<TickManager> manager;
        std::shared_ptr<ITickable> tickable;
        std::shared_ptr<ILateTickable> lateTickable;
        std::shared_ptr<IFixedTickable> fixedTickable;
    };

    std::shared_ptr<Container> _parent;
    std::vector<std::weak_ptr<Container>> _children;
    std::unordered_map<const void*, Detail::ContractBindings> _bindings;  // by contract type tag
    std::vector<std::unique_ptr<Detail::Statement>> _statements;
    std::vector<Created> _created;
    std::vector<Ticked> _ticked;
    bool _initialized = false;
    bool _disposing = false;
    bool _disposed = false;
};

}  // namespace Di

#include "di/detail/construct.h"
