/*
 * Adds behaviour to the objects in MainSceneObjects and registers the scene's installers with its
 * dependency context. The helpers turn parts of that struct into what the installers take: the
 * pet's view and visualizers, camera key points, rooms, ambient clips and a source template.
 * WireMainScene registers the event system even without a pet, then stops if there is none;
 * otherwise it goes on to the view, reactions, camera, rooms and sound, and ends with squishing on
 * the same installer object. Framings and rooms become enum values by their index, so the constant
 * lists and the enums must keep the same order.
 */
#include "pet/scene/main_scene_wiring.h"

#include <memory>
#include <vector>

#include "di/scene_loader.h"
#include "engine/assets/addressables.h"
#include "pet/ambient/ambient_sound_controller_installer.h"
#include "pet/camera/main_scene_camera_by_keypoints_adjuster_installer.h"
#include "pet/environment/environment_switcher_installer.h"
#include "pet/environment/event_system_installer.h"
#include "pet/reactions/reactions_installer.h"
#include "pet/scene/main_scene_squishing.h"
#include "pet/scene/pet_content_cache.h"
#include "pet/view/customization/utils/customization_hiding_installer.h"
#include "pet/view/customization/visualizers/body_material_visualizer.h"
#include "pet/view/customization/visualizers/concrete/beard_visualiser.h"
#include "pet/view/customization/visualizers/concrete/brows_prefabs_visualizer.h"
#include "pet/view/customization/visualizers/concrete/hair_visualiser.h"
#include "pet/view/customization/visualizers/concrete/mustache_visualiser.h"
#include "pet/view/customization/visualizers/concrete/nose_prefab_visualizer.h"
#include "pet/view/customization/visualizers/concrete/teeth_prefabs_visualizer.h"
#include "pet/view/customization/visualizers/eye_line_visualizer.h"
#include "pet/view/customization/visualizers/eyes_visualizer.h"
#include "pet/view/customization/visualizers/hat_prefab_visualizer.h"
#include "pet/view/customization/visualizers/lips_visualizer.h"
#include "pet/view/mooble_view.h"
#include "pet/view/mooble_view_installer.h"

namespace Game::Mooble::Scene {

namespace {

using Customization::CustomizationType;
using Engine::Ref;
using Visualizer = View::MoobleView::Visualizer;
namespace Concrete = View::Customization::Visualizers::Concrete;

template <class T>
Ref<T> AddVisualizer(MainSceneObjects const& main, CustomizationType type,
                     std::vector<Ref<Visualizer>>& all) {
    // The customization type comes from the caller and isn't fixed by T, so a general class can
    // serve one type, as the prefab visualizer does for Accessory. The list and the returned
    // reference name the same component, so setters called after the push still reach the one in
    // the list.
    auto visualizer = main.pet->AddComponent<T>();
    visualizer->SetCustomizationType(type);
    all.push_back(visualizer);
    return visualizer;
}

std::vector<Ref<Visualizer>> AddVisualizers(const MainSceneObjects& main) {
    std::vector<Ref<Visualizer>> all;
    AddVisualizer<BodyMaterialVisualizer>(main, CustomizationType::Body, all)
        ->SetRenderers(main.bodyRenderers);
    AddVisualizer<EyesVisualizer>(main, CustomizationType::Eyes, all)->SetRenderers(main.eyesRenderers);
    auto eyeLine = AddVisualizer<EyeLineVisualizer>(main, CustomizationType::EyeLine, all);
    eyeLine->SetRenderers(main.eyeLineRenderers);
    eyeLine->SetEyeTransforms(main.leftEyeEffect, main.rightEyeEffect);
    auto lips = AddVisualizer<LipsVisualizer>(main, CustomizationType::Lips, all);
    lips->SetRenderers(main.lipsRenderers);
    lips->SetLipsTransform(main.lipsEffect);
    // The targets are handed over as they are, and one whose key point was missing is unassigned.
    // InsertFollower later puts another parent above these objects, which doesn't disturb the
    // references, since the objects stay the same.
    AddVisualizer<HatPrefabVisualizer>(main, CustomizationType::Hat, all)->SetTarget(main.hatTarget);
    AddVisualizer<PrefabAssetReferenceCustomizationVisualizer>(main, CustomizationType::Accessory, all)
        ->SetTarget(main.accessoryTarget);
    AddVisualizer<Concrete::BrowsPrefabsVisualizer>(main, CustomizationType::Brows, all)
        ->SetTargets(main.leftBrowTarget, main.rightBrowTarget);
    AddVisualizer<Concrete::TeethPrefabsVisualizer>(main, CustomizationType::Teeth, all)
        ->SetTargets(main.topJawTarget, main.bottomJawTarget);
    AddVisualizer<Concrete::NosePrefabVisualizer>(main, CustomizationType::Nose, all)
        ->SetTargetTransform(main.noseTarget);
    AddVisualizer<Concrete::HairVisualiser>(main, CustomizationType::Hair, all)
        ->SetTargetTransform(main.hairTarget);
    AddVisualizer<Concrete::MustacheVisualiser>(main, CustomizationType::Mustache, all)
        ->SetTargetTransform(main.mustacheTarget);
    AddVisualizer<Concrete::BeardVisualiser>(main, CustomizationType::Beard, all)
        ->SetTargetTransform(main.beardTarget);
    return all;
}

Ref<View::MoobleView> AddPetView(const MainSceneObjects& main) {
    auto view = main.pet->AddComponent<View::MoobleView>();
    view->SetVisualizers(AddVisualizers(main));
    // The list is empty when the model has no body mesh, and front() on an empty vector is
    // undefined, hence the test.
    if (!main.bodyRenderers.empty()) view->SetRenderer(main.bodyRenderers.front());
    std::vector<Ref<View::VfxKeypoint>> anchors;
    for (auto [type, point] : {std::pair{View::VfxKeyPointType::TopHead, main.topHeadEffect},
                               std::pair{View::VfxKeyPointType::Bottom, main.bottomEffect}}) {
        // The component is put on the effect object itself, so the point it's given is its own
        // transform. That object hangs under a key-point anchor and thereby moves with the pet.
        auto anchor = point->GameObject().AddComponent<View::VfxKeypoint>();
        anchor->SetType(type);
        anchor->SetPoint(point);
        anchors.push_back(anchor);
    }
    view->SetVfxKeyPoints(std::move(anchors));
    return view;
}

std::vector<Ref<CameraKeypoints::MainSceneCameraKeypoint>> AddCameraKeypoints(const MainSceneObjects& main) {
    std::vector<Ref<CameraKeypoints::MainSceneCameraKeypoint>> keypoints;
    // The enum value is the index in kCameraFramings and not the place in the result. If framing 1
    // has no key point, framing 2 still gets the value 2, although it's second in the list. Each
    // call adds new components to the points, so call this once per scene.
    for (std::size_t i = 0; i < std::size(kCameraFramings); ++i)
        if (const auto* keypoint = main.FindKeypoint(kCameraFramings[i]))
            keypoints.push_back(
                keypoint->point->GameObject().AddComponent<CameraKeypoints::MainSceneCameraKeypoint>(
                    static_cast<CameraKeypoints::MainSceneCameraKeypointType>(i), keypoint->fov,
                    keypoint->duration));
    return keypoints;
}

std::vector<Environment::EnvironmentEntry> Rooms(const MainSceneObjects& main) {
    std::vector<Environment::EnvironmentEntry> rooms;
    // The index serves as the enum value. That works because AddRooms pushes one entry for each
    // name in kEnvironments and skips none, so both lists run in step.
    for (std::size_t i = 0; i < main.environments.size(); ++i)
        rooms.push_back({static_cast<Environment::Environment>(i), main.environments[i].room});
    return rooms;
}

std::vector<Sounds::Ambient::AmbientAudio> AmbientClips() {
    std::vector<Sounds::Ambient::AmbientAudio> clips;
    const auto* assets = Engine::Addressables::Current();
    if (!assets) return clips;
    // The clip is looked up for the first environment alone. An empty list is a normal result: the
    // ambient installer is registered with it all the same.
    const std::string address = std::string("Sounds/Ambient/") + kEnvironments[0];
    if (assets->Catalog().Find(address))
        clips.push_back({PetContentCache::AudioClip(assets->Catalog(), address)});
    return clips;
}

Engine::Template AmbientSourceTemplate() {
    // The template holds a recipe and not an object: each run of the function makes a new object
    // with its own source. It captures nothing, so it can outlive this call. These sources are
    // separate from main.ambientAudioSource.
    return Engine::Template("AmbientAudioSource", [] {
        auto object = Engine::GameObject::Create("AmbientAudioSource");
        auto source = object->AddComponent<Engine::AudioSource>();
        source->SetPlayOnAwake(false);
        return object;
    });
}

// The installers are components of the scene's installer object, given to the scene's context.
template <class T, class... A>
void Install(Engine::Scene& scene, Engine::GameObject& holder, A&&... args) {
    // The arguments go to the installer's constructor, so it's complete before the context gets
    // it. An installer that takes its data through a setter needs the steps written out, as for
    // the view in WireMainScene.
    auto installer = holder.AddComponent<T>(std::forward<A>(args)...);
    Di::SceneContext::Of(scene).AddInstaller(Engine::StrongRef(installer.Get()));
}

}  // namespace

void WireMainScene(Engine::Scene& scene, const MainSceneObjects& main) {
    auto installers = Engine::GameObject::Create("SceneInstallers");
    Install<Environment::EventSystemInstaller>(scene, *installers);
    // Without a pet the struct holds just the camera, while the steps below reach through the pet
    // and the audio container.
    if (!main.pet.IsAssigned()) return;
    auto view = AddPetView(main);
    auto viewInstaller = installers->AddComponent<View::MoobleViewInstaller>();
    // The view is set before the installer is registered, so the context receives it ready for
    // use.
    viewInstaller->SetMoobleViewInstance(view);
    Di::SceneContext::Of(scene).AddInstaller(Engine::StrongRef(viewInstaller.Get()));
    Install<View::Customization::Utils::CustomizationHidingInstaller>(scene, *installers);
    // The face animator goes first and the body animator second. Both are of the same type, so the
    // compiler wouldn't notice a swap.
    Di::SceneContext::Of(scene).AddInstaller<View::Reactions::ReactionsInstaller>(main.faceAnimator,
                                                                                  main.bodyAnimator);
    Install<CameraKeypoints::MainSceneCameraByKeypointsAdjusterInstaller>(
        scene, *installers, CameraKeypoints::MainSceneCameraKeypointType::Default, AddCameraKeypoints(main),
        main.camera);
    Install<Environment::EnvironmentSwitcherInstaller>(scene, *installers, Rooms(main),
                                                       Environment::Environment::Room);
    Install<Sounds::Ambient::AmbientSoundControllerInstaller>(
        scene, *installers, Ref<Engine::Transform>(main.audioContainer->Transform()), AmbientSourceTemplate(),
        AmbientClips());
    // Comes after the view, so the visualizers already hold their targets. The scan for face
    // meshes sees the renderers present at this moment; an item put under a target later follows
    // the surface through the object that InsertFollower placed above it.
    WireSquishing(scene, main, *installers);
}

}  // namespace Game::Mooble::Scene
