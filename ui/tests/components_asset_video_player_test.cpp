// Video clips by asset reference: loaded through the component's own cache, shown, retried.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "di/di.h"
#include "engine/assets/addressables.h"
#include "engine/assets/scripted_asset_source.h"
#include "engine/log.h"
#include "engine/objects/destroy.h"
#include "engine/testing/temp_dir.h"
#include "engine/testing/virtual_loop.h"
#include "foundation/services/assets/assets_service.h"
#include "foundation/services/assets/assets_service_installer.h"
#include "media/testing/mp4_writer.h"
#include "testing_peers/run_until_settled.h"
#include "ui/components/asset_video_player.h"

namespace {

using Engine::AssetReferenceVideoClip;
using UI::Components::AssetVideoPlayer;

// Gives 32 lower-case hex digits padded with zeros, so Guid(1) is 31 zeros and a 1. The buffer has
// one more character for the terminator.
std::string Guid(int n) {
    char text[33];
    std::snprintf(text, sizeof text, "%032x", n);
    return text;
}

const Engine::Color32 kOrange{250, 150, 40, 255};
const Engine::Color32 kPurple{150, 60, 200, 255};

class AssetVideoPlayerTest : public ::testing::Test {
  protected:
    // The clips are registered before the project is composed. The body can use the catalog and
    // the source because members are initialised before it runs.
    AssetVideoPlayerTest() {
        loop.RunFrame();
        AddClip("Videos/Orange", 1, kOrange);
        AddClip("Videos/Purple", 2, kPurple);
        project.AddInstaller<Services::Assets::AssetsServiceInstaller>().Compose();
    }

    void AddClip(const std::string& address, int n, Engine::Color32 colour) {
        auto file = folder / (std::to_string(n) + ".mp4");
        // Both frames have the same colour, so it does not matter which of them is on the texture
        // when a pixel is read.
        MediaTesting::WriteMp4(file, {.frames = {colour, colour}, .toneHertz = 0});
        // A reference holds just the guid. The catalog entry ties that guid to an address and the
        // source ties the address to a clip, so both calls must use the same address.
        catalog->Add({address, Guid(n), Engine::AssetKind::VideoClip, file.filename().string(), {}});
        source->Provide(address, std::make_shared<Engine::VideoClip>(Engine::VideoClip{address, file}));
    }

    // A player with a loading indicator and a failure view, injected from the project.
    Engine::Ref<AssetVideoPlayer> Make(std::shared_ptr<AssetReferenceVideoClip> initial = nullptr) {
        auto root = Engine::GameObject::Create("Video");
        // The root stays inactive until the component has been injected. Activated earlier, it
        // would be enabled without its dependencies and could not load the initial clip.
        root->SetActive(false);
        loader = Engine::GameObject::Create("Loader", root->Transform());
        loader->SetActive(false);
        failure = Engine::GameObject::Create("Failure", root->Transform());
        failure->SetActive(false);
        auto player = root->AddComponent<Media::VideoPlayer>();
        player->isLooping = true;
        // With the default null reference no clip is chosen here, and the test picks the first one
        // through Load. The loader and failure fields refer to the views of the latest player
        // made.
        auto component = root->AddComponent<AssetVideoPlayer>(player, loader, std::move(initial), failure);
        component->Inject(project.Container());
        root->SetActive(true);
        return component;
    }

    // A faulted task counts as completed too, so this returns after a failed load and the caller
    // has to look at the status.
    void Await(const Async::Task<>& task) {
        loop.RunUntil([&] { return task.IsCompleted(); }, 20'000);
    }

    // The decoder answers in real time however fast frames go; the bound is real time only.
    void FramesUntil(const std::function<bool()>& condition) {
        Engine::Testing::RunUntilSettled(loop, condition);
    }

    Engine::LogCapture log;
    // Declared before the loop and the asset objects, so it is destroyed after them.
    StorageTesting::TempDir folder;
    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry registry{&loop.Loop()};
    std::shared_ptr<Engine::AssetCatalog> catalog = std::make_shared<Engine::AssetCatalog>();
    std::shared_ptr<Engine::ScriptedAssetSource> source = std::make_shared<Engine::ScriptedAssetSource>();
    // Built from catalog and source, which must therefore be declared above it.
    std::shared_ptr<Engine::Addressables> assets = std::make_shared<Engine::Addressables>(catalog, source);
    Di::Context project{"Project"};
    Engine::Ref<Engine::GameObject> loader;
    Engine::Ref<Engine::GameObject> failure;
    // The number must match the one given to AddClip for the same colour, or the reference finds
    // another clip or none.
    std::shared_ptr<AssetReferenceVideoClip> orange = std::make_shared<AssetReferenceVideoClip>(Guid(1));
    std::shared_ptr<AssetReferenceVideoClip> purple = std::make_shared<AssetReferenceVideoClip>(Guid(2));
};

TEST_F(AssetVideoPlayerTest, TheInitialClipLoadsWithTheIndicatorAndPlaysIntoTheTexture) {
    auto component = Make(orange);
    // No frame has run since activation, so the indicator must appear as part of enabling.
    EXPECT_TRUE(loader->ActiveSelf());
    FramesUntil([&] { return component->Player()->Texture() != nullptr; });
    EXPECT_FALSE(loader->ActiveSelf());
    EXPECT_EQ(component->Player()->Clip()->name, "Videos/Orange");
    Engine::Color32 centre = component->Player()->Texture()->Pixels().Get(32, 24);
    // Video encoding shifts colours slightly, hence the tolerance. It still tells the clips apart:
    // red is 250 in orange and 150 in purple.
    EXPECT_NEAR(centre.r, kOrange.r, 12);
    EXPECT_NEAR(centre.g, kOrange.g, 12);
    EXPECT_NEAR(centre.b, kOrange.b, 12);
}

TEST_F(AssetVideoPlayerTest, SwitchingBackReusesTheCachedClipAndDestroyingReleasesThem) {
    auto component = Make();
    Await(component->Load(orange));
    Await(component->Load(purple));
    // Not awaited on purpose: a cached clip has to be in place when the call returns. The load
    // count of 1 below confirms that the source was not asked a second time.
    auto again = component->Load(orange);
    EXPECT_TRUE(again.IsCompleted()) << "from the cache, without waiting";
    EXPECT_FALSE(loader->ActiveSelf());
    EXPECT_EQ(component->Player()->Clip()->name, "Videos/Orange");
    EXPECT_EQ(source->LoadCount("Videos/Orange"), 1);

    auto same = component->Load(orange);
    EXPECT_TRUE(same.IsCompleted());

    // One frame runs before the check. Both clips must then be released, the one on show and the
    // one that was merely cached.
    Engine::Destroy(component->GameObject());
    loop.RunFrame();
    EXPECT_FALSE(assets->IsLoaded("Videos/Orange"));
    EXPECT_FALSE(assets->IsLoaded("Videos/Purple"));
}

TEST_F(AssetVideoPlayerTest, AFailedLoadIsShownAndTheSameReferenceCanBeLoadedAgain) {
    auto component = Make();
    // The service tries a load several times, so the failures must cover all its attempts: with
    // fewer, a later attempt would succeed, and with more, the retry below would fail as well.
    source->FailNext("Videos/Orange", Services::Assets::AssetsService::MaxLoadAttempts, "card pulled out");
    auto failed = component->Load(orange);
    Await(failed);
    EXPECT_EQ(failed.Status(), Async::TaskStatus::Faulted);
    EXPECT_FALSE(loader->ActiveSelf());
    EXPECT_TRUE(failure->ActiveSelf());

    // Uses the same reference again, so a failed load must not be remembered as the result, and
    // success must take the failure view away.
    auto retry = component->Load(orange);
    Await(retry);
    EXPECT_EQ(retry.Status(), Async::TaskStatus::Succeeded);
    EXPECT_FALSE(failure->ActiveSelf());
    ASSERT_TRUE(component->Player()->Clip());
    EXPECT_EQ(component->Player()->Clip()->name, "Videos/Orange");
}

}  // namespace
