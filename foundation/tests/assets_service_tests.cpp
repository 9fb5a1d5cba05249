/*
 * Drives the assets service on a virtual clock, with a scripted source in place of real storage
 * and a catalog that gives each asset an address and a GUID. The fixture registers two materials
 * and a template, then composes a project context and takes the service from it. Tests start a
 * request, step frames until it settles, and compare three views of the outcome: holders counted
 * by the service, assets still loaded in the addressables, and loads seen by the source. Nothing
 * advances without frames, so waits and retries are exact and take no real time.
 */
#include <gmock/gmock.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "di/di.h"
#include "di/scene_loader.h"
#include "engine/assets/addressables.h"
#include "engine/assets/asset_reference.h"
#include "engine/assets/scripted_asset_source.h"
#include "engine/log.h"
#include "engine/objects/objects.h"
#include "engine/testing/virtual_loop.h"
#include "foundation/services/assets/assets_service.h"
#include "foundation/services/assets/assets_service_installer.h"
#include "foundation/services/assets/containers/persistent_asset_containers_provider.h"

namespace {

using namespace Services::Assets;
using Containers::AssetContainer;
using Containers::PersistentAssetContainersProvider;
using Engine::AssetReferenceGameObject;
using Engine::AssetReferenceMaterial;
using ::testing::ElementsAre;
using HatContainer = AssetContainer<AssetReferenceGameObject, Engine::Template>;
using MaterialContainer = AssetContainer<AssetReferenceMaterial, Engine::Material>;

std::shared_ptr<Engine::Material> Named(const std::string& name) {
    auto material = std::make_shared<Engine::Material>();
    material->SetName(name);
    return material;
}

// Pads the number to 32 hex digits, so Guid(3) is 31 zeros and a 3. The buffer has one more
// character for the terminator.
std::string Guid(int n) {
    char text[33];
    std::snprintf(text, sizeof text, "%032x", n);
    return text;
}

// A hat part that records the container it was injected from.
class HatView : public Engine::Behaviour, public Di::IInjectable {
  public:
    // Keeps the address only, without ownership; the tests compare it and do not follow it.
    void Inject(Di::Container& container) override { injectedFrom = &container; }
    Di::Container* injectedFrom = nullptr;
};

class AssetsServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        loop.RunFrame();
        catalog->Add({"Materials/Red", Guid(1), Engine::AssetKind::Material, "red.json", {}});
        catalog->Add({"Materials/Blue", Guid(2), Engine::AssetKind::Material, "blue.json", {}});
        // The builder makes a new object on each call, so every hat has a HatView of its own to
        // record its injection.
        catalog->AddTemplate("Items/Hat", Guid(3), [] {
            auto hat = Engine::GameObject::Create("Hat");
            hat->AddComponent<HatView>();
            return hat;
        });
        source->Provide("Materials/Red", Named("Red"));
        source->Provide("Materials/Blue", Named("Blue"));
        // The template reuses the builder registered just above. FindBuilder is dereferenced
        // unchecked, so the catalog entry has to exist first.
        source->Provide("Items/Hat",
                        std::make_shared<Engine::Template>("Items/Hat", *catalog->FindBuilder("Items/Hat")));
        project.AddInstaller<AssetsServiceInstaller>().Compose();
        service = project.Container().Resolve<AssetsService>();
    }

    // Completes the task by stepping the loop, since blocking on it would leave the clock
    // standing. GetResult throws what a faulted task failed with, so tests that expect a failure
    // inspect the task themselves.
    template <class T>
    T Await(Async::Task<T> task, int maxFrames = 600) {
        loop.RunUntil([&] { return task.IsCompleted(); }, maxFrames);
        return task.GetResult();
    }

    // Steps frames until the source has seen `loads` loads of the address; the clock time then.
    double UntilLoad(const std::string& address, int loads) {
        // The frame limit is far above that of Await because the waits between attempts double and
        // soon add up to many frames.
        loop.RunUntil([&] { return source->LoadCount(address) >= loads; }, 10'000);
        return loop.Clock().Now();
    }

    // Counts errors since the fixture was built, so a test that compares the total must account
    // for everything logged before.
    int ErrorCount() const { return static_cast<int>(log.Messages(Engine::LogType::Error).size()); }

    // Declaration order matters: the registry takes the loop, and the addressables take the
    // catalog and the source. Destruction runs in reverse, so the service pointer and the project
    // go before what they work on, and the log capture goes last.
    Engine::LogCapture log;
    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry registry{&loop.Loop()};
    std::shared_ptr<Engine::AssetCatalog> catalog = std::make_shared<Engine::AssetCatalog>();
    std::shared_ptr<Engine::ScriptedAssetSource> source = std::make_shared<Engine::ScriptedAssetSource>();
    std::shared_ptr<Engine::Addressables> assets = std::make_shared<Engine::Addressables>(catalog, source);
    Di::Context project{"Project"};
    std::shared_ptr<AssetsService> service;
    // References name assets by GUID while the source is scripted by address; the catalog entry
    // joins the two, here Guid(1) and "Materials/Red".
    std::shared_ptr<AssetReferenceMaterial> red = std::make_shared<AssetReferenceMaterial>(Guid(1));
    std::shared_ptr<AssetReferenceGameObject> hat = std::make_shared<AssetReferenceGameObject>(Guid(3));
};

TEST_F(AssetsServiceTest, ConcurrentRequestsShareOneLoadAndOneContainer) {
    IAssetsService& facade = *service;
    auto first = facade.GetContainer<AssetReferenceMaterial, Engine::Material>(red);
    // Asked before any frame has run, so this request meets the first one's load still in flight.
    // Both get the same container, yet each counts as a holder: one load, two holders.
    auto second = facade.GetContainer<AssetReferenceMaterial, Engine::Material>(red);
    EXPECT_TRUE(service->IsLoading(*red));
    auto a = Await(first), b = Await(second);
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->Asset()->Name(), "Red");
    EXPECT_EQ(a->Reference(), red);
    EXPECT_EQ(source->LoadCount("Materials/Red"), 1);
    EXPECT_EQ(service->HoldersOf(*red), 2);

    // Another reference object to the same asset gets a container of its own.
    auto sameAsset = std::make_shared<AssetReferenceMaterial>(Guid(1));
    auto other = Await(facade.GetContainer<AssetReferenceMaterial, Engine::Material>(sameAsset));
    EXPECT_NE(other, a);
    EXPECT_EQ(other->Asset(), a->Asset());

    // Asked with other type arguments, the cached container is not given out.
    auto asSprite = Await(facade.GetContainer<AssetReferenceMaterial, Engine::SpriteData>(red));
    // A mismatch of types gives null, not an exception, so a caller has to check the result.
    EXPECT_EQ(asSprite, nullptr);
}

TEST_F(AssetsServiceTest, ACancelledRequestGetsNothingAndHoldsNothing) {
    Async::CancellationTokenSource cancel;
    auto request = service->GetContainer<AssetReferenceMaterial, Engine::Material>(red, cancel.Token());
    cancel.Cancel();
    // The load is already under way and others might share it, so the request still completes with
    // the load, only with null as its result.
    EXPECT_FALSE(request.IsCompleted()) << "cancelling does not stop the wait";
    EXPECT_EQ(Await(request), nullptr);
    // HoldersOf tells two states apart: 0 is a cached container that nobody holds, nullopt is no
    // container at all.
    EXPECT_EQ(service->HoldersOf(*red), 0) << "the loaded asset stays cached";
    EXPECT_TRUE(assets->IsLoaded("Materials/Red"));
}

TEST_F(AssetsServiceTest, TheLastHolderReleasesTheAssetUnlessInstancesLive) {
    auto container = Await(service->GetContainer<AssetReferenceMaterial, Engine::Material>(red));
    // The only holder leaves and no instance lives, so the cache entry and the asset both go. The
    // next request therefore has to load a second time.
    service->ReleaseContainer(container);
    EXPECT_EQ(service->HoldersOf(*red), std::nullopt);
    EXPECT_FALSE(assets->IsLoaded("Materials/Red"));
    Await(service->GetContainer<AssetReferenceMaterial, Engine::Material>(red));
    EXPECT_EQ(source->LoadCount("Materials/Red"), 2) << "loaded again";

    auto hats = Await(service->GetContainer<AssetReferenceGameObject, Engine::Template>(hat));
    auto instance = Await(hats->CreateInstance({}));
    ASSERT_TRUE(instance);
    // RefsCount counts living instances and is separate from the holders. Either one can keep the
    // asset loaded.
    EXPECT_EQ(hats->RefsCount(), 1);
    service->ReleaseContainer(hats);
    EXPECT_EQ(service->HoldersOf(*hat), 0) << "an instance is alive: the container stays cached";
    EXPECT_TRUE(hat->IsDone());
    hats->ReleaseInstance(instance);
    loop.RunFrame();
    // The reference tests false once its object is destroyed, though the variable was never
    // cleared. A frame runs first so that the destruction has taken effect.
    EXPECT_FALSE(instance);
    EXPECT_TRUE(hat->IsDone()) << "releasing the instance alone does not release the asset";
}

TEST_F(AssetsServiceTest, ReleasingAnUnknownContainerLogsAndChangesNothing) {
    auto container = Await(service->GetContainer<AssetReferenceMaterial, Engine::Material>(red));
    service->ReleaseContainer(container);
    // The first release removed the entry, so this second one is the unknown container.
    // ElementsAre accepts exactly one error, which also shows that the first release logged none.
    service->ReleaseContainer(container);
    EXPECT_THAT(log.Messages(Engine::LogType::Error),
                ElementsAre("Cannot find container with provided ref [" + Guid(1) + "]"));
    EXPECT_EQ(service->HoldersOf(*red), std::nullopt);
}

TEST_F(AssetsServiceTest, FailedLoadsBackOffAndOneSuccessResetsTheSeries) {
    // Three failures and then a success make four loads, and each failure logs one error.
    source->FailNext("Materials/Red", 3, "disk on fire");
    auto request = service->GetContainer<AssetReferenceMaterial, Engine::Material>(red);
    std::vector<double> starts;
    // The loop stops in the frame in which the load is seen, so starts[0] to starts[3] hold the
    // clock times of the four attempts.
    for (int load = 1; load <= 4; ++load) starts.push_back(UntilLoad("Materials/Red", load));
    ASSERT_TRUE(Await(request));
    EXPECT_EQ(ErrorCount(), 3);
    EXPECT_THAT(log.Messages(Engine::LogType::Error)[0], ::testing::HasSubstr("disk on fire"));
    // Each attempt takes a frame to fail, then waits 2, 4 and 8 s.
    const double frame = Engine::Testing::VirtualLoop::kFrame;
    // 2 << i gives 2, 4 and 8 for i = 0, 1 and 2. Times are read at frame boundaries, hence the
    // tolerance of two frames.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(starts[i + 1] - starts[i], (2 << i) + frame, 2 * frame) << i;

    // If Red's three failures still counted, Blue's first wait would be longer than 2 s.
    source->FailNext("Materials/Blue", 1);
    auto blue = service->GetContainer<AssetReferenceMaterial, Engine::Material>(
        std::make_shared<AssetReferenceMaterial>(Guid(2)));
    double failed = UntilLoad("Materials/Blue", 1);
    EXPECT_NEAR(UntilLoad("Materials/Blue", 2) - failed, 2 + frame, 2 * frame)
        << "the series starts again at 2 s";
    EXPECT_TRUE(Await(blue));
}

TEST_F(AssetsServiceTest, ALoadThatKeepsFailingHandsTheFailureToItsWaiters) {
    // A count of -1 fails every load until the script is changed; 0 further down ends the
    // failures.
    source->FailNext("Materials/Red", -1, "gone for good");
    auto first = service->GetContainer<AssetReferenceMaterial, Engine::Material>(red);
    auto second = service->GetContainer<AssetReferenceMaterial, Engine::Material>(red);
    // Waits on the statuses because Await would throw at the first faulted task and skip the
    // checks.
    loop.RunUntil([&] { return first.IsCompleted() && second.IsCompleted(); }, 10'000);
    for (const auto* request : {&first, &second}) {
        ASSERT_EQ(request->Status(), Async::TaskStatus::Faulted);
        EXPECT_THROW(request->GetResult(), System::InvalidOperationException);
    }
    // Both waiters share one series of attempts, so the loads add up to the maximum once, not once
    // per request.
    EXPECT_EQ(source->LoadCount("Materials/Red"), AssetsService::MaxLoadAttempts);
    EXPECT_EQ(ErrorCount(), AssetsService::MaxLoadAttempts);
    EXPECT_FALSE(service->IsLoading(*red));
    EXPECT_EQ(service->HoldersOf(*red), std::nullopt);

    // Nothing is left behind: a later request starts a new series of attempts.
    source->FailNext("Materials/Red", 0);
    EXPECT_TRUE(Await(service->GetContainer<AssetReferenceMaterial, Engine::Material>(red)));
}

TEST_F(AssetsServiceTest, EachMaterialCopyIsItsOwnAndTheLastUnloadReleasesTheSource) {
    auto first = Await(service->LoadMaterial("Materials/Red"));
    // Address and GUID lead to the same source material, but each call hands out a new copy. A
    // property set on one must not show on the other.
    auto second = Await(service->LoadMaterial(Guid(1)));
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Name(), "Red");
    first->SetFloat("_Cutoff", 0.5f);
    EXPECT_FALSE(second->HasProperty("_Cutoff"));

    // It has the right name but is another object: copies are recognised by identity, not by name.
    service->UnloadMaterial(Named("Red"));  // not handed out: ignored
    // Two copies are out, so this unload leaves one and the source stays loaded; the next unload
    // takes away the last and releases it.
    service->UnloadMaterial(first);
    EXPECT_TRUE(assets->IsLoaded("Materials/Red"));
    service->UnloadMaterial(second);
    EXPECT_FALSE(assets->IsLoaded("Materials/Red"));

    auto missing = service->LoadMaterial("Materials/Green");
    // Faulted before any frame runs: a key that the catalog lacks fails at once and does not enter
    // the series of retries.
    EXPECT_EQ(missing.Status(), Async::TaskStatus::Faulted);
    EXPECT_THROW(missing.GetResult(), Engine::InvalidKeyException);
}

TEST_F(AssetsServiceTest, InstancesAreInjectedFromTheGivenContainerOrTheProject) {
    auto hats = Await(service->GetContainer<AssetReferenceGameObject, Engine::Template>(hat));
    auto head = Engine::GameObject::Create("Head");
    // A sub-container differs from the project's own, so the recorded pointer tells which of the
    // two did the injecting.
    auto scene = project.Container().CreateSubContainer();
    auto own = Await(
        hats->CreateInstanceForComponent<HatView>(Engine::Ref<Engine::Transform>(head->Transform()), scene));
    auto fromProject = Await(hats->CreateInstanceForComponent<HatView>({}));
    EXPECT_EQ(own->injectedFrom, scene.get());
    EXPECT_EQ(fromProject->injectedFrom, &project.Container());
    EXPECT_EQ(own->Transform().Parent().Get(), &head->Transform());
    EXPECT_EQ(hats->RefsCount(), 2);

    // Destroyed behind the container's back, without ReleaseInstance. The count must follow the
    // living objects, 2 to 1, or the asset could never be released.
    Engine::DestroyImmediate(fromProject->GameObject());
    EXPECT_EQ(hats->RefsCount(), 1) << "an instance destroyed elsewhere no longer counts";
    hats->ReleaseInstances(true);
    loop.RunFrame();
    EXPECT_FALSE(own);
    EXPECT_EQ(hats->RefsCount(), 0);
}

TEST_F(AssetsServiceTest, APersistentProviderHoldsOnePerReferenceUntilReleased) {
    auto provider =
        project.Container()
            .Instantiate<PersistentAssetContainersProvider<AssetReferenceMaterial, Engine::Material>>();
    // Two requests during the load and one after it still make a single hold on the service,
    // because the provider keeps its container and shares it out.
    auto a = provider->GetContainer(red);
    auto b = provider->GetContainer(red);
    EXPECT_EQ(Await(a), Await(b));
    EXPECT_EQ(Await(provider->GetContainer(red)), Await(a));
    EXPECT_EQ(service->HoldersOf(*red), 1);

    // The provider was the only holder, so dropping its single hold unloads the asset.
    provider->ReleaseContainers();
    EXPECT_FALSE(assets->IsLoaded("Materials/Red"));
    Await(provider->GetContainer(red));
    EXPECT_EQ(service->HoldersOf(*red), 1) << "asked the service again";
    EXPECT_EQ(source->LoadCount("Materials/Red"), 2);

    // Let go while a request still waits: the late container goes straight back.
    provider->ReleaseContainers();
    // The release above emptied the provider, so this request starts a new load. No frame runs
    // before the next release, which therefore comes while the container is still on its way.
    auto late = provider->GetContainer(red);
    provider->ReleaseContainers();
    // The waiter gets null, as the container was returned to the service and may already be
    // unloaded.
    EXPECT_EQ(Await(late), nullptr);
    EXPECT_EQ(service->HoldersOf(*red), std::nullopt);
    EXPECT_FALSE(assets->IsLoaded("Materials/Red"));
}

TEST_F(AssetsServiceTest, DisposeReleasesEverythingAndStopsRetries) {
    Await(service->GetContainer<AssetReferenceMaterial, Engine::Material>(red));
    Await(service->LoadMaterial("Materials/Blue"));
    // Two copies of Blue are out and neither is unloaded by hand; disposing has to give up both.
    Await(service->LoadMaterial("Materials/Blue"));
    source->FailNext("Items/Hat", -1);
    auto retrying = service->GetContainer<AssetReferenceGameObject, Engine::Template>(hat);
    UntilLoad("Items/Hat", 1);
    // An attempt takes a frame to fail, so after two frames the request is inside its 2 s wait
    // when the project is disposed.
    loop.RunFrames(2);

    project.Dispose();
    EXPECT_FALSE(assets->IsLoaded("Materials/Red"));
    EXPECT_FALSE(assets->IsLoaded("Materials/Blue"));
    loop.RunFrames(2);
    EXPECT_EQ(retrying.Status(), Async::TaskStatus::Canceled);
    // Ten seconds go well past the first 2 s wait, so a retry that survived would show as a second
    // load.
    loop.RunFor(10);
    EXPECT_EQ(source->LoadCount("Items/Hat"), 1) << "no retry after dispose";
}

}  // namespace
