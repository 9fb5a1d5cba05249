/*
 * Builds the main scene from the generated pet content and checks what comes out: the rooms, the
 * camera framings, the pet with its parts, the anchors on its face and body, and the idle
 * animation. The tests share one catalogue but build a scene of their own, then read it through
 * the object references that the build returns. Two tests leave that path. One builds from a null
 * or empty catalogue, and the other registers the scene by name and lets the scene manager load it
 * over several frames.
 */
#include <gtest/gtest.h>

#include "engine/assets/addressables.h"
#include "engine/rendering/skinned_mesh_renderer.h"
#include "engine/scenes/scene_manager.h"
#include "main_scene_support.h"
#include "objects_test_support.h"
#include "pet/scene/main_scene.h"
#include "pet/scene/pet_content_cache.h"

namespace {

using namespace Game::Mooble::Scene;
using Engine::Vector3;

class MainSceneTest : public ObjectsTest::LoopTest {
  protected:
    // Building again in the next test generates nothing new, since the catalogue is made once per
    // process and only read here.
    MainSceneObjects Build() { return BuildMainScene(&MainSceneTesting::GeneratedCatalog()); }
};

// Compares by distance, so the 0.001 tolerance bounds the error of the three axes together, not of
// each one.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_LT(Vector3::Distance(actual, expected), 1e-3f)
        << what << ": " << actual.x << " " << actual.y << " " << actual.z;
}

TEST_F(MainSceneTest, BuildsTheRoomsWithTheDefaultOneActive) {
    const auto main = Build();
    // An assertion rather than an expectation, because the loop indexes kEnvironments with the
    // same i.
    ASSERT_EQ(main.environments.size(), 4u);
    for (std::size_t i = 0; i < main.environments.size(); ++i) {
        EXPECT_EQ(main.environments[i].environment, kEnvironments[i]);
        // Only the room at index 0 may be active; the other three exist but are switched off.
        EXPECT_EQ(main.environments[i].room->ActiveSelf(), i == 0) << kEnvironments[i];
        // Passing true counts renderers in inactive objects too. Without it the three rooms that
        // are switched off would seem to have nothing in them.
        EXPECT_GT(main.environments[i].room->GetComponentsInChildren<Engine::Renderer>(true).size(), 3u);
        const auto ambience = PetContentCache::AudioClip(MainSceneTesting::GeneratedCatalog(),
                                                         std::string("Sounds/Ambient/") + kEnvironments[i]);
        EXPECT_GT(ambience->Length(), 10) << kEnvironments[i];
    }
    EXPECT_TRUE(main.light.IsAssigned());
    EXPECT_TRUE(main.ambientAudioSource.IsAssigned());
    EXPECT_EQ(&main.ambientAudioSource->Transform().Parent()->GameObject(), main.audioContainer.Get());
}

TEST_F(MainSceneTest, TheCameraStartsOnTheDefaultFramingLookingAtThePet) {
    const auto main = Build();
    // The expected count comes from the framing table itself, so a new framing needs no change
    // here.
    ASSERT_EQ(main.cameraKeypoints.size(), std::size(kCameraFramings));
    const auto* start = main.FindKeypoint("Default");
    ASSERT_NE(start, nullptr);
    EXPECT_FLOAT_EQ(start->fov, 30);
    EXPECT_FLOAT_EQ(start->duration, 1);
    EXPECT_FLOAT_EQ(main.FindKeypoint("Assistant")->fov, 32);
    // The camera stands at z = 10.5 and looks along -z, towards the origin where the pet is
    // placed.
    ExpectNear(main.camera->Transform().Position(), {0, 1.35f, 10.5f}, "camera");
    ExpectNear(main.camera->Transform().Forward(), {0, 0, -1}, "camera's forward");
    EXPECT_FLOAT_EQ(main.camera->FieldOfView(), 30);
    EXPECT_EQ(main.camera->GameObject().Tag(), "MainCamera");
    // The pet's left eye is on the camera's right.
    ExpectNear(main.FindKeypoint("EyeLeft")->point->Position(), {-0.34f, 1.12f, 3}, "left eye framing");
}

TEST_F(MainSceneTest, ThePetStandsOnItsSpotWithItsPartsFound) {
    const auto main = Build();
    ASSERT_TRUE(main.pet.IsAssigned());
    ExpectNear(main.pet->Transform().Position(), {0, 0, 0}, "pet");
    EXPECT_EQ(main.bodyRenderers.size(), 1u);
    EXPECT_EQ(main.eyesRenderers.size(), 2u);
    EXPECT_EQ(main.eyeLineRenderers.size(), 1u);
    EXPECT_EQ(main.lipsRenderers.size(), 1u);
    // Dressed in the default look until one is applied: the pink body, the brown eyes' picture.
    const auto body = main.bodyRenderers[0]->SharedMaterial();
    EXPECT_EQ(body->Shader()->Name(), "Mooble/Jelly");
    EXPECT_GT(body->GetColor("_Color").r, body->GetColor("_Color").g);
    EXPECT_NE(main.eyesRenderers[0]->SharedMaterial()->GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(main.faceAnimator->GameObject().GetComponents<Engine::Animator>().size(), 2u);
}

TEST_F(MainSceneTest, AnchorsSitOnTheirKeyPoints) {
    const auto main = Build();
    const struct {
        const char* what;
        Engine::Ref<Engine::Transform> target;
        const char* keyPoint;
    } cases[] = {
        {"left brow", main.leftBrowTarget, "BrowLeft"},
        {"right brow", main.rightBrowTarget, "BrowRight"},
        {"top jaw", main.topJawTarget, "TopJaw"},
        {"bottom jaw", main.bottomJawTarget, "BottomJaw"},
        {"hair", main.hairTarget, "TopHead"},
        {"hat", main.hatTarget, "TopHead"},
        {"nose", main.noseTarget, "Nose"},
        {"moustache", main.mustacheTarget, "Mustache"},
        {"beard", main.beardTarget, "Beard"},
        {"accessory", main.accessoryTarget, "Accessory"},
        {"chin", main.chinTarget, "Chin"},
        {"left eye effect", main.leftEyeEffect, "EyeLeft"},
        {"right eye effect", main.rightEyeEffect, "EyeRight"},
        {"lips effect", main.lipsEffect, "Mouth"},
        {"top of the head", main.topHeadEffect, "TopHead"},
        {"bottom", main.bottomEffect, "Bottom"},
    };
    // The table below has 16 rows but names 14 distinct key points, because the hair, the hat and
    // the top-of-head effect share TopHead.
    EXPECT_EQ(main.keyPointAnchors.size(), 14u);
    for (const auto& c : cases) {
        ASSERT_TRUE(c.target.IsAssigned()) << c.what;
        // Each target is compared with its anchor's position rather than with fixed numbers, so
        // the pet's shape can change without touching the table. A key point that has no anchor
        // makes at() throw and fails the test.
        ExpectNear(c.target->Position(), main.keyPointAnchors.at(c.keyPoint)->Position(), c.what);
    }
    // Head items stand upright on the top; face items face the camera's side; left is the pet's left.
    EXPECT_NEAR(main.hatTarget->Position().y, 1.8f, 1e-3f);
    ExpectNear(main.hatTarget->Up(), {0, 1, 0}, "hat's up");
    // A forward z above 0.9 leaves some room for tilt while still requiring the nose to point
    // towards +z, where the camera stands.
    EXPECT_GT(main.noseTarget->Forward().z, 0.9f);
    EXPECT_LT(main.leftBrowTarget->Position().x, -0.3f);
    EXPECT_GT(main.rightBrowTarget->Position().x, 0.3f);
}

TEST_F(MainSceneTest, ThePetIdlesAndBlinks) {
    const auto main = Build();
    auto eye = main.eyesRenderers[0]->GameObject().GetComponent<Engine::SkinnedMeshRenderer>();
    ASSERT_TRUE(eye.IsAssigned());
    const int blink = eye->SharedMesh()->GetBlendShapeIndex("Blink");
    float closed = 0;
    for (int i = 0; i < 300; ++i) {
        Frame();
        // The highest weight over the 300 frames is kept, because a blink opens again and the last
        // frame alone would usually show an open eye.
        closed = std::max(closed, eye->GetBlendShapeWeight(blink));
        EXPECT_TRUE(main.bodyAnimator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    }
    EXPECT_GT(closed, 90);
}

TEST_F(MainSceneTest, WithoutThePetsContentOnlyTheCameraIsBuilt) {
    const Engine::AssetCatalog empty;
    // A null catalogue and one with no entries must give the same result: a camera with its
    // background, no pet and no rooms.
    for (const Engine::AssetCatalog* catalog : {static_cast<const Engine::AssetCatalog*>(nullptr), &empty}) {
        const auto main = BuildMainScene(catalog);
        ASSERT_TRUE(main.camera.IsAssigned());
        EXPECT_EQ(main.camera->BackgroundColor(), kMainSceneBackground);
        EXPECT_FALSE(main.pet.IsAssigned());
        EXPECT_TRUE(main.environments.empty());
    }
}

// Loaded by name, the scene is built from the current asset system's catalogue and handed to the
// wiring.
TEST_F(MainSceneTest, LoadingMainBuildsItFromTheCurrentCatalogueAndWiresIt) {
    Engine::SceneCatalog scenes;
    // This is never passed to the scene. The load finds it as the current asset system, so it has
    // to be created before the load and kept alive until the load is over.
    auto assets = std::make_shared<Engine::Addressables>(
        std::make_shared<Engine::AssetCatalog>(MainSceneTesting::GeneratedCatalog()),
        std::make_shared<Engine::FileAssetSource>());
    int wired = 0;
    AddMainScene(scenes, [&](Engine::Scene& scene, const MainSceneObjects& main) {
        ++wired;
        EXPECT_EQ(scene.Name(), kMainSceneName);
        EXPECT_TRUE(main.pet.IsAssigned());
    });
    auto load = Engine::SceneManager::LoadSceneAsync(kMainSceneName);
    // Gives the load at most five frames and stops early once it leaves Pending. The assertion
    // after the loop then fails both for a load that is still pending and for one that ended
    // badly.
    for (int i = 0; i < 5 && load.Status() == Async::TaskStatus::Pending; ++i) Frame();
    ASSERT_EQ(load.Status(), Async::TaskStatus::Succeeded);
    EXPECT_EQ(wired, 1);
    EXPECT_NE(Engine::SceneManager::GetSceneByName(kMainSceneName), nullptr);
}

}  // namespace
