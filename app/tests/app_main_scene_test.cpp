// The app's assets and the pet's scene it shows: one catalogue of the app's assets and the
// generated pet content, and the "Main" scene built from it once the start-up is through.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/composition/app_assets.h"
#include "app/interim/interim_customization_service.h"
#include "app_test_world.h"
#include "assistant/command/assistant_command_factory.h"
#include "assistant/command/dance_command.h"
#include "customization/i_customization_service.h"
#include "di/scene_loader.h"
#include "engine/animation/animator.h"
#include "engine/assets/asset_source.h"
#include "engine/audio/audio_source.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/renderer.h"
#include "engine/rendering/texture_2d.h"
#include "engine/scenes/scene_manager.h"
#include "foundation/services/assets/i_assets_service.h"
#include "main_scene_probes.h"
#include "pet/appearance/customization_item_configs.h"
#include "pet/scene/pet_content_cache.h"
#include "pet/squish/updateable_mesh.h"

namespace AppTest {
namespace {

// Checks the catalogue loading on its own, with files in a temporary folder, and then the composed
// app run up to its main state. The scene tests start the app, find objects in the "Main" scene by
// name, and act on them through the services or through scripted touches. What follows takes
// frames, so they wait with Settle on a condition before they assert. Values to compare with, such
// as a resting position, have to be read before the touch that changes them.
TEST(AppAssets, OneCatalogueHoldsTheAppsAssetsAndThePetsAndEachFileIsFound) {
    StorageTesting::TempDir folder;
    std::filesystem::create_directories(folder.Path() / "assets" / "texts");
    std::ofstream(folder.Path() / "assets" / "texts" / "hello.json") << "{}";
    // The file is named relative to the catalogue's own folder: texts/hello.json has to be found
    // as assets/texts/hello.json, while the pet's entries resolve against the folder of their own
    // catalogue.
    std::ofstream(folder.Path() / "assets" / "catalog.json")
        << R"({"version": 1, "assets": [{"address": "Texts/Hello", "guid": "0123456789abcdef0123456789abcdef",
              "kind": "TextAsset", "file": "texts/hello.json"}]})";
    const auto catalog =
        App::LoadAppCatalog(folder.Path() / "assets" / "catalog.json", App::DefaultPetCatalog());
    // Only Texts/Hello is in the catalogue written above, so the other four addresses show that
    // the pet's entries were merged in.
    for (const char* address : {"Texts/Hello", "Pet/Model", "Pet/Items", "Rooms/Room", "Pet/Animator/Face"}) {
        const auto* entry = catalog->Find(address);
        ASSERT_NE(entry, nullptr) << address;
        EXPECT_FALSE(Engine::FileAssetSource::ReadFile(catalog->PathOf(*entry)).empty()) << address;
    }
}

TEST(AppAssets, AMissingCatalogueIsOneWarningAndTheOtherStillLoads) {
    Engine::LogCapture log;
    StorageTesting::TempDir folder;
    const auto catalog = App::LoadAppCatalog(folder.Path() / "catalog.json", App::DefaultPetCatalog());
    EXPECT_NE(catalog->Find("Pet/Model"), nullptr);
    const auto petless = App::LoadAppCatalog({}, folder.Path() / "pet" / "catalog.json");
    EXPECT_TRUE(petless->Entries().empty());
    const auto warnings = log.Messages(Engine::LogType::Warning);
    // One warning comes from each call: the first lacks the app's file, the second the pet's. The
    // empty app path in the second call adds none. The assert also keeps the index below in range.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[1].find("the pet's scene shows no pet"), std::string::npos) << warnings[1];
}

class AppMainScene : public AppWorld {};

TEST_F(AppMainScene, TheMainStateShowsThePetInItsRoomInTheDefaultLook) {
    StartWithThePet();

    auto pet = MainSceneRoot("Pet");
    ASSERT_TRUE(pet.IsAssigned());
    EXPECT_EQ(pet->GetComponents<Engine::Animator>().size(), 2u);
    EXPECT_TRUE(MainSceneRoot("Environments").IsAssigned());
    EXPECT_EQ(Engine::Camera::Main()->Transform().Position().z, 10.5f) << "on the default framing";
    const auto look =
        app->Container().Resolve<Game::Services::Customization::ICustomizationService>()->CurrentProfile();
    ASSERT_NE(look.body, nullptr);
    EXPECT_EQ(look.body->Id(), "Body_BubbleGumPink");
    ASSERT_NE(look.eyes, nullptr);
    EXPECT_NE(look.Colors, nullptr);
    EXPECT_NE(look.Materials, nullptr);
}

TEST_F(AppMainScene, WithoutThePetsContentTheAppStillReachesTheMainStateWithAWarning) {
    auto platform = Platform();
    // Nothing exists under this folder, so the pet's catalogue cannot load. The wait is on the
    // main state alone, since waiting for a pet would never end.
    platform.petCatalog = folder.Path() / "no-content" / "catalog.json";
    Start(std::move(platform));
    Settle([&] { return app->IsMainStateApplied(); });
    EXPECT_FALSE(MainSceneRoot("Pet").IsAssigned());
    EXPECT_TRUE(Engine::Camera::Main().IsAssigned());
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "the pet's scene shows no pet"));
    EXPECT_EQ(app->Container()
                  .Resolve<Game::Services::Customization::ICustomizationService>()
                  ->CurrentProfile()
                  .body,
              nullptr);
}

}  // namespace
}  // namespace AppTest

namespace AppTest {
namespace {

// The eyes' material names its picture by key: the app's source gives it the texture.
TEST_F(AppMainScene, TheAssetsServiceLoadsThePetsMaterialsWithTheirTextures) {
    auto platform = Platform();
    platform.petCatalog = App::DefaultPetCatalog();
    Start(std::move(platform));
    auto assets = app->Container().Resolve<Services::Assets::IAssetsService>();
    auto load = assets->LoadMaterial("Pet/Eyes/Cocoa");
    // Waits for the load to end in either way, so that a failed load reaches the assert below
    // instead of using up the wait.
    Settle([&] { return load.Status() != Async::TaskStatus::Pending; });
    ASSERT_EQ(load.Status(), Async::TaskStatus::Succeeded);
    const auto texture =
        std::dynamic_pointer_cast<Engine::Texture2D>(load.GetResult()->GetTexture("_MainTex"));
    ASSERT_NE(texture, nullptr);
    EXPECT_GT(texture->Width(), 8) << "the picture, not the placeholder";
    // Gives back the material loaded above, once the last check on its texture is done.
    assets->UnloadMaterial(load.GetResult());
}

}  // namespace
}  // namespace AppTest

namespace AppTest {
namespace {

// A look announced by the customisation service reaches the pet: a hat on its head and the body
// in the look's colour.
TEST_F(AppMainScene, ALookAppliedThroughTheCustomisationServiceDressesThePet) {
    StartWithThePet();
    // The items are looked up by the catalogue of the current Addressables, so the app has to be
    // running before this line.
    const auto& items =
        Game::Mooble::Scene::PetContentCache::Items(Engine::Addressables::RequireCurrent().Catalog());
    // Works on a copy, so the service's current look stays as it was until SetCurrentProfile hands
    // over the new one.
    auto look = app->Container()
                    .Resolve<Game::Services::Customization::ICustomizationService>()
                    ->CurrentProfile()
                    .Copy();
    // Each item replaces what the look holds for its own customization type and the rest is kept.
    // An id that is not found changes nothing here and shows up as a failure further down.
    for (const auto& item : items)
        if (item->Id() == "Hat_Crown" || item->Id() == "Body_SkyBlue")
            look.Set(item->CustomizationType(), item);
    app->Container().Resolve<Game::Services::Customization::InterimCustomizationService>()->SetCurrentProfile(
        look);

    auto body = MainSceneRoot("Pet")->Transform().Find("BodyMesh");
    ASSERT_TRUE(body.IsAssigned());
    // The default body is pink, so blue leading red by more than 0.1 marks the new colour: with
    // red at 0.5, blue must pass 0.6. The material is fetched anew at each check, because dressing
    // the pet may swap it.
    Settle([&] {
        const auto color =
            body->GameObject().GetComponent<Engine::Renderer>()->SharedMaterial()->GetColor("_Color");
        return color.b > color.r + 0.1f;
    });
    auto anchor = MainSceneRoot("Pet")->GetComponentsInChildren<Engine::Transform>(true);
    bool hatWorn = false;
    // Exactly one child is expected, so an empty anchor fails and so would two hats worn at once.
    for (const auto& transform : anchor)
        if (transform->GameObject().Name() == "HatTarget") hatWorn = transform->ChildCount() == 1;
    EXPECT_TRUE(hatWorn);
}

}  // namespace
}  // namespace AppTest

namespace AppTest {
namespace {

// Whether a copy of the scene's slap source plays its clip.
bool SlapPlays() {
    auto container = MainSceneRoot("AudioContainer");
    if (!container.IsAssigned()) return false;
    auto slap = container->Transform().Find("SlapAudioSource");
    if (!slap.IsAssigned()) return false;
    const auto clip = slap->GameObject().GetComponent<Engine::AudioSource>()->Clip();
    // Looks for the sound by its clip across all the scene's roots, inactive objects included,
    // since the source that plays need not be the one under AudioContainer.
    for (const auto& root : Engine::SceneManager::GetSceneByName("Main")->GetRootGameObjects())
        for (const auto& source : root->GetComponentsInChildren<Engine::AudioSource>(true))
            if (source->Clip() == clip && source->IsPlaying()) return true;
    return false;
}

// A finger pressed on the pet's belly and dragged dents the body, and the parts on it follow; once
// it lets go the slap sounds, the body springs back and the simulation stops.
TEST_F(AppMainScene, DraggingOnThePetSquishesItAndItSpringsBack) {
    StartWithThePet();
    auto bodyObject = MainSceneRoot("Pet")->Transform().Find("BodyMesh");
    ASSERT_TRUE(bodyObject.IsAssigned());
    auto body = bodyObject->GameObject().GetComponent<Game::Squishing::UpdateableMesh>();
    ASSERT_TRUE(body.IsAssigned());
    auto camera = Engine::Camera::Main();
    ASSERT_TRUE(camera.IsAssigned());
    // A point 0.8 above the pet's origin and 0.8 along z, projected to the screen because the
    // scripted finger works in screen coordinates.
    const auto belly = camera->WorldToScreenPoint(MainSceneRoot("Pet")->Transform().Position() +
                                                  Engine::Vector3(0, 0.8f, 0.8f));
    const Engine::Vector2 press{belly.x, belly.y};
    // The press and the move fall in separate frames, so the finger is first seen down at the
    // belly and then 40 pixels to the side, which makes it a drag.
    script->Press(0, press).NextFrame().Move(0, press + Engine::Vector2(40, 0)).NextFrame();
    Settle([&] { return body->IsUpdating() && LargestDisplacement(*body) > 0.05f; });
    // The parts on the face follow the dented surface.
    float moved = 0;
    // Local positions are relative to the parent, so a movement of the whole pet does not count.
    // The largest one is kept: a dent in one place need not reach every anchor.
    for (const auto& transform : MainSceneRoot("Pet")->GetComponentsInChildren<Engine::Transform>(true))
        if (transform->GameObject().Name().ends_with("AnchorSquish"))
            moved = std::max(moved, transform->LocalPosition().Magnitude());
    EXPECT_GT(moved, 0.01f);
    // Checked while the finger is still down, so that the slap awaited below can only come from
    // the release.
    EXPECT_FALSE(SlapPlays());
    script->Release(0, press + Engine::Vector2(40, 0));
    // The slap is awaited before the body comes to rest. In the other order a clip that ended
    // sooner would be missed.
    Settle([&] { return SlapPlays(); });
    Settle([&] { return !body->IsUpdating(); });
    EXPECT_LT(LargestDisplacement(*body), 0.01f);
}

}  // namespace
}  // namespace AppTest

namespace AppTest {
namespace {

// The chat screen finds the commands' factory in the pet's scene, and the dance its ball's anchor.
TEST_F(AppMainScene, ThePetsSceneHoldsTheAssistantCommandsFactory) {
    StartWithThePet();
    auto* scene = Engine::SceneManager::GetSceneByName("Main");
    ASSERT_NE(scene, nullptr);
    auto* context = Di::SceneContext::Find(*scene);
    ASSERT_NE(context, nullptr);
    // Asks the scene's own container, and with TryResolve, so that a missing binding comes back as
    // null for the assert to report.
    auto factory =
        context->ContainerPtr()->TryResolve<Services::Assistant::Command::AssistantCommandFactory>();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->Create("None"), nullptr);
    EXPECT_TRUE(MainSceneRoot("DiscoBallAnchor").IsAssigned());
    EXPECT_NE(context->ContainerPtr()->TryResolveId<Engine::Light>(DanceCommand::MainSceneLightId), nullptr);
}

// Takes away the part of the offset that runs along the ray and measures what is left. With the
// origin at zero, direction (0, 0, -1) and point (3, 4, -10), the dot product is 10, (3, 4, 0)
// remains and the distance is 5. The direction must have unit length, and a point behind the
// origin is measured to the ray's extended line.
float DistanceToRay(const Engine::Ray& ray, Engine::Vector3 point) {
    const auto along = point - ray.origin;
    return (along - ray.direction * Engine::Vector3::Dot(along, ray.direction)).Magnitude();
}

// What the pet looks at rests where the child is; a finger on the belly draws it onto the touched
// vertex of the body, and it eases back once the finger is lifted.
TEST_F(AppMainScene, AFingerOnThePetDrawsTheUserTargetToTheTouchedSpotAndItEasesBack) {
    StartWithThePet();
    auto target = MainSceneRoot("UserTarget");
    ASSERT_TRUE(target.IsAssigned());
    auto camera = Engine::Camera::Main();
    const auto rest = target->Transform().Position();
    EXPECT_EQ(rest, camera->Transform().Position());
    auto bodyObject = MainSceneRoot("Pet")->Transform().Find("BodyMesh");
    auto body = bodyObject->GameObject().GetComponent<Game::Squishing::UpdateableMesh>();

    const auto belly = camera->WorldToScreenPoint(MainSceneRoot("Pet")->Transform().Position() +
                                                  Engine::Vector3(0, 0.8f, 0.8f));
    const Engine::Vector2 press{belly.x, belly.y};
    // The ray through the pressed pixel is kept from before the touch, to compare with where the
    // target ends up.
    const auto ray = camera->ScreenPointToRay({press.x, press.y, 0});
    script->Press(0, press).NextFrame();
    // The body's own vertex nearest to the target, in world space.
    auto nearestVertex = [&] {
        float nearest = 1e9f;
        // Uses the undented vertices, taken to world space to match the target's position. A body
        // with no vertices leaves 1e9, which can never satisfy the wait below.
        for (int i = 0; i < body->CurrentVertices().Length(); ++i)
            nearest = std::min(nearest, (bodyObject->TransformPoint(body->OriginalVertices()[i]) -
                                         target->Transform().Position())
                                            .Magnitude());
        return nearest;
    };
    // Both conditions are needed: more than 5 units from rest shows that the target has left the
    // camera, and a vertex within 0.001 shows that it has arrived and is not just passing through
    // space.
    Settle(
        [&] { return (target->Transform().Position() - rest).Magnitude() > 5 && nearestVertex() < 1e-3f; });
    // The tolerance is wider here because the target sits on a vertex, and the nearest vertex need
    // not lie exactly on the ray.
    EXPECT_LT(DistanceToRay(ray, target->Transform().Position()), 0.1f) << "under the finger";

    script->Release(0, press);
    Settle([&] { return (target->Transform().Position() - rest).Magnitude() < 1e-3f; });
}

}  // namespace
}  // namespace AppTest
