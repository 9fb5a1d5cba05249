#pragma once
// The pet's "Main" scene, built from the generated content: the four rooms (the default one
// active), a directional light, the pet on the room's "PetSpot" with its face and body animators,
// the main camera on the room's default framing with one key point object per framing, an audio
// container for the ambience, and the anchors and renderers the pet's visualisers are given.
// Without the pet's content in the catalogue the scene is only a camera over the room's wall
// colour.
//
//     Game::Mooble::Scene::AddMainScene(catalog, [](Engine::Scene& scene, const MainSceneObjects& main) {
//         Di::SceneContext::Of(scene).AddInstaller<...>(main.pet);
//     });
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/assets/asset_catalog.h"
#include "engine/audio/audio_source.h"
#include "engine/objects/objects.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/light.h"
#include "engine/rendering/renderer.h"
#include "engine/scenes/scene_catalog.h"

namespace Game::Mooble::Scene {

inline constexpr char kMainSceneName[] = "Main";
// The room's warm wall colour, behind everything.
inline const Engine::Color kMainSceneBackground{1.000f, 0.953f, 0.894f, 1};
// In the order of the environments' enumeration; the first is the default.
inline constexpr const char* kEnvironments[] = {"Room", "MakeupRoom", "DressRoom", "FinalRoom"};
// In the order of the framings' enumeration; the first is the default.
inline constexpr const char* kCameraFramings[] = {"Default",  "Face",      "EyeLeft", "EyeRight",
                                                  "BrowLeft", "BrowRight", "Mouth",   "Assistant"};

struct EnvironmentObject {
    std::string environment;
    Engine::Ref<Engine::GameObject> room;
};

// Where the camera goes for a framing: the object's world position and rotation.
struct CameraKeypointObject {
    std::string framing;
    Engine::Ref<Engine::Transform> point;
    float fov = 60;
    float duration = 1;
};

struct MainSceneObjects {
    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<Engine::Light> light;
    std::vector<EnvironmentObject> environments;
    std::vector<CameraKeypointObject> cameraKeypoints;

    // The pet's root: the animators sit on it and their curves address its bones.
    Engine::Ref<Engine::GameObject> pet;
    Engine::Ref<Engine::Animator> faceAnimator;
    Engine::Ref<Engine::Animator> bodyAnimator;

    // What the pet looks at: at rest where the child is (the camera's default framing); a squish
    // draws it to the touched spot.
    Engine::Ref<Engine::Transform> userTarget;

    Engine::Ref<Engine::GameObject> audioContainer;
    Engine::Ref<Engine::AudioSource> ambientAudioSource;

    // Parents of the part objects, each at its key point in the frame the items are modelled in.
    Engine::Ref<Engine::Transform> leftBrowTarget, rightBrowTarget;
    Engine::Ref<Engine::Transform> topJawTarget, bottomJawTarget;
    Engine::Ref<Engine::Transform> hairTarget, hatTarget, noseTarget, mustacheTarget, beardTarget;
    Engine::Ref<Engine::Transform> accessoryTarget, chinTarget;
    // Parents of the effect objects of the eye line and the lips, and the pet's effect anchors.
    Engine::Ref<Engine::Transform> leftEyeEffect, rightEyeEffect, lipsEffect;
    Engine::Ref<Engine::Transform> topHeadEffect, bottomEffect;
    // One anchor per baked key point, by its name (TopHead, EyeLeft, BrowLeft, ..., Accessory),
    // for items modelled at another key point than their part's target.
    std::map<std::string, Engine::Ref<Engine::Transform>, std::less<>> keyPointAnchors;

    // The pet's built-in renderers the material visualisers dress.
    std::vector<Engine::Ref<Engine::Renderer>> bodyRenderers, eyesRenderers, eyeLineRenderers, lipsRenderers;

    const CameraKeypointObject* FindKeypoint(std::string_view framing) const;
    Engine::Ref<Engine::GameObject> FindEnvironment(std::string_view environment) const;
};

// Builds into the scene being created. `catalog` null, or one without the pet's model: the
// fallback (camera only, every other member absent).
MainSceneObjects BuildMainScene(const Engine::AssetCatalog* catalog);

// Puts the other components and installers on the built scene.
using MainSceneWiring = std::function<void(Engine::Scene&, const MainSceneObjects&)>;
// "Main", built from the current asset system's catalogue at each load.
void AddMainScene(Engine::SceneCatalog& scenes, MainSceneWiring wire = {});

}  // namespace Game::Mooble::Scene
