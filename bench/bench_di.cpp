// Container speed: resolving a created single, resolving by id among many bindings of one type,
// composing an app-sized container, firing a signal to ten subscribers.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "di/container.h"
#include "di/signal_bus.h"

namespace {

struct IService {
    virtual ~IService() = default;
    virtual int Value() const = 0;
};
// Stateless on purpose of measurement: no benchmark calls Value, so the resolve itself is what
// gets timed.
struct Service : IService {
    int Value() const override { return 1; }
};

void ResolveCreatedSingle(benchmark::State& state) {
    auto root = Di::Container::Create();
    root->Bind<IService>().To<Service>().AsSingle();
    // These twenty are bound under Service, not IService, so they enlarge the container without
    // competing for the contract resolved below.
    for (int i = 0; i < 20; ++i) root->Bind<Service>().WithId(std::to_string(i)).AsSingle();
    // The first resolve builds the single. Doing it before the loop keeps construction out of the
    // timing.
    root->Resolve<IService>();
    for (auto _ : state) {
        auto service = root->Resolve<IService>();
        benchmark::DoNotOptimize(service);
    }
    root->Dispose();
}
BENCHMARK(ResolveCreatedSingle);

// The same from a screen container two levels below the binding.
void ResolveCreatedSingleFromGrandchild(benchmark::State& state) {
    auto root = Di::Container::Create();
    root->Bind<IService>().To<Service>().AsSingle();
    auto scene = root->CreateSubContainer();
    // Gives the middle container a binding of its own. It is made under Service alone, so a
    // request for IService still has to go up to the root.
    scene->Bind<Service>().AsSingle();
    auto screen = scene->CreateSubContainer();
    screen->Resolve<IService>();
    for (auto _ : state) {
        auto service = screen->Resolve<IService>();
        benchmark::DoNotOptimize(service);
    }
    root->Dispose();
}
BENCHMARK(ResolveCreatedSingleFromGrandchild);

// Resolving by id among `count` bindings of one type, each id of the kind the app uses: the time
// stays flat as the bindings grow.
void ResolveByIdAmongBindingsOfOneType(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    auto root = Di::Container::Create();
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) {
        ids.push_back("ItemsConfiguration/Item_" + std::to_string(i));
        root->Bind<IService>().WithId(ids.back()).To<Service>().AsSingle();
    }
    // Builds every single up front, so the loop times only the lookup by id.
    for (const auto& id : ids) root->ResolveId<IService>(id);
    std::size_t next = 0;
    for (auto _ : state) {
        auto service = root->ResolveId<IService>(ids[next]);
        benchmark::DoNotOptimize(service);
        // A stride of 7 shares no factor with the counts used, so every id comes up before one
        // repeats: with 10 ids the order is 0, 7, 4, 1, 8, 5, 2, 9, 6, 3. A count divisible by 7
        // would visit only a seventh of them.
        next = (next + 7) % ids.size();
    }
    root->Dispose();
}
BENCHMARK(ResolveByIdAmongBindingsOfOneType)->Arg(1)->Arg(4)->Arg(10)->Arg(100)->Arg(1000);

// ---- composition: 40 installers, 3 bindings each, every service built at start, each taking
// the previous installer's service and the signal bus.

template <int N>
struct IAppService {
    virtual ~IAppService() = default;
};

template <int N>
struct AppSignal {
    int value = N;
};

template <int N>
struct AppService : IAppService<N>, Di::IInitializable {
    using Interfaces = Di::Interfaces<IAppService<N>>;
    using Inject = Di::Args<Di::SignalBus, Di::Optional<IAppService<N - 3>>>;
    // The parameters follow the order of the types in Inject. N - 3 is the same slot of the
    // previous installer, so service 7 takes service 4. Services 0 to 2 ask for negative numbers
    // that nobody binds, which is why that dependency is Optional.
    AppService(std::shared_ptr<Di::SignalBus> bus, std::shared_ptr<IAppService<N - 3>> previous)
        : _signalBus(std::move(bus)), _previous(std::move(previous)) {}
    void Initialize() override { ++initialized; }
    std::shared_ptr<Di::SignalBus> _signalBus;
    std::shared_ptr<IAppService<N - 3>> _previous;
    int initialized = 0;
};

template <int I>
class AppInstaller : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesAndSelfTo<AppService<3 * I>>().AsSingle();
        container.Bind<IAppService<3 * I + 1>>().template To<AppService<3 * I + 1>>().AsSingle();
        container.BindInterfacesTo<AppService<3 * I + 2>>().AsSingle().NonLazy();
        container.DeclareSignal<AppSignal<I>>().OptionalSubscriber();
    }
};

template <int... I>
void InstallAll(Di::Container& container, std::integer_sequence<int, I...>) {
    (container.Install<AppInstaller<I>>(), ...);
}

void Compose40Installers120Bindings(benchmark::State& state) {
    for (auto _ : state) {
        // Creation and disposal are inside the timed loop, so an iteration covers the container's
        // whole life.
        auto root = Di::Container::Create();
        root->Install<Di::SignalBusInstaller>();
        InstallAll(*root, std::make_integer_sequence<int, 40>{});
        root->Initialize();
        benchmark::DoNotOptimize(root);
        root->Dispose();
    }
}
BENCHMARK(Compose40Installers120Bindings)->Unit(benchmark::kMicrosecond);

struct Progress {
    float progress = 0;
};

struct Subscriber {
    float sum = 0;
    void OnProgress(const Progress& signal) { sum += signal.progress; }
};

void FireToTenSubscribers(benchmark::State& state) {
    auto bus = std::make_shared<Di::SignalBus>();
    bus->DeclareSignal<Progress>();
    Subscriber subscribers[10];
    // The bus is given the address of each array element, so the array has to stay in place until
    // the last Fire.
    for (auto& s : subscribers) bus->Subscribe<Progress>(&s, &Subscriber::OnProgress);
    for (auto _ : state) bus->Fire(Progress{0.5f});
    // Reading one sum after the loop keeps the handlers' additions observable.
    benchmark::DoNotOptimize(subscribers[9].sum);
}
BENCHMARK(FireToTenSubscribers);

}  // namespace

BENCHMARK_MAIN();
