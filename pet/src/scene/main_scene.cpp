/*
 * Builds the main scene's objects in code and gathers them in one MainSceneObjects: camera, rooms,
 * camera framings, light, sound and the pet with its anchors. The rooms come first after the
 * camera, because the framings and the pet's place are both read from markers inside the first
 * room. Anchors hang on the pet's bones and carry the target objects for hair, hat, nose and the
 * like. AddMainScene registers a function that builds these objects for a scene and passes them to
 * the wiring callback.
 */
#include "pet/scene/main_scene.h"

#include <string_view>

#include "engine/assets/addressables.h"
#include "engine/log.h"
#include "pet/appearance/default_look.h"
#include "pet/scene/pet_content_cache.h"

namespace Game::Mooble::Scene {

namespace {

using Engine::GameObject;
using Engine::Ref;
using Engine::Transform;
using Engine::Vector3;

constexpr char kPetModel[] = "Pet/Model";

// Depth first, the first object of that name; absent when there is none.
Ref<Transform> FindNamed(Transform& root, std::string_view name) {
    // The root itself isn't tested. A child's whole subtree is searched before its next sibling,
    // so with children A and X, where A also holds an X, the one inside A is returned.
    for (int i = 0; i < root.ChildCount(); ++i) {
        Transform& child = root.GetChild(i);
        if (child.GameObject().Name() == name) return Ref<Transform>(child);
        if (auto found = FindNamed(child, name); found.IsAssigned()) return found;
    }
    return {};
}

Ref<Engine::Camera> AddCamera() {
    auto object = GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    auto camera = object->AddComponent<Engine::Camera>();
    camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(kMainSceneBackground);
    return camera;
}

void AddRooms(const Engine::AssetCatalog& catalog, MainSceneObjects& main) {
    auto environments = GameObject::Create("Environments");
    for (const char* environment : kEnvironments) {
        auto room = PetContentCache::Model(catalog, std::string("Rooms/") + environment)->Build();
        room->SetName(environment);
        room->Transform().SetParent(&environments->Transform(), false);
        // The list is empty on the first pass alone, so the first room is active and the others
        // are hidden. The test has to stay ahead of the push_back below.
        room->SetActive(main.environments.empty());
        main.environments.push_back({environment, room});
    }
}

// The camera looks down its +z, the room's framings down their -z: each key point is turned
// half round so that the camera takes its rotation as it is.
void AddCameraKeypoints(const Engine::AssetCatalog& catalog, MainSceneObjects& main) {
    // The extras come from the model of kEnvironments[0], and the markers from
    // environments.front(). AddRooms pushes the rooms in the order of kEnvironments, so both are
    // the same room and the node names match.
    const auto& extras = PetContentCache::ModelNodeExtras(catalog, std::string("Rooms/") + kEnvironments[0]);
    auto keypoints = GameObject::Create("CameraKeypoints");
    auto& room = main.environments.front().room->Transform();
    for (const char* framing : kCameraFramings) {
        const std::string name = std::string("CameraKeypoint/") + framing;
        auto marker = FindNamed(room, name);
        // A framing without a marker is left out, so cameraKeypoints can be shorter than
        // kCameraFramings and an index into one doesn't fit the other. Look entries up by name
        // with FindKeypoint.
        if (!marker.IsAssigned()) continue;
        auto point = GameObject::Create(name, keypoints->Transform());
        // The half turn stands on the right, so it's applied about the marker's own y axis: up
        // stays as it was and forward is reversed. For an unrotated marker the point's +z becomes
        // (0, 0, -1), the way the framing looks.
        point->Transform().SetPositionAndRotation(marker->Position(),
                                                  marker->Rotation() * Engine::Quaternion::Euler(0, 180, 0));
        CameraKeypointObject keypoint{framing, Ref<Transform>(point->Transform())};
        // Both values are optional and independent of each other: one that the model doesn't give
        // keeps what CameraKeypointObject starts with.
        if (auto found = extras.find(name); found != extras.end()) {
            if (auto fov = found->second.find("fov"); fov != found->second.end()) keypoint.fov = fov->second;
            if (auto d = found->second.find("duration"); d != found->second.end())
                keypoint.duration = d->second;
        }
        main.cameraKeypoints.push_back(keypoint);
    }
    // The camera opens on the first framing. If that one has no marker, the camera keeps the pose
    // and field of view it was created with.
    if (const auto* start = main.FindKeypoint(kCameraFramings[0])) {
        main.camera->Transform().SetPositionAndRotation(start->point->Position(), start->point->Rotation());
        main.camera->SetFieldOfView(start->fov);
    }
}

// Dressed in the default look's materials until a look is applied.
void DressBuiltInParts(const Engine::AssetCatalog& catalog, MainSceneObjects& main) {
    const auto look = Customization::DefaultLook(PetContentCache::Items(catalog));
    const std::pair<std::shared_ptr<const Customization::MaterialCustomizationItemConfig>,
                    std::vector<Ref<Engine::Renderer>>*>
        parts[] = {{look.body, &main.bodyRenderers},
                   {look.eyes, &main.eyesRenderers},
                   {look.eyeLine, &main.eyeLineRenderers},
                   {look.lips, &main.lipsRenderers}};
    // A part with no item, no asset reference or no catalog entry is skipped by itself and keeps
    // the material from the model. The lists are reached through pointers to main's own vectors,
    // so they must have been filled by FindRenderers; an empty one does nothing.
    for (const auto& [item, renderers] : parts) {
        if (!item || !item->AssetReference()) continue;
        const auto* entry = catalog.Find(item->AssetReference()->AssetGUID());
        if (!entry) continue;
        const auto material = PetContentCache::Material(catalog, entry->address);
        for (const auto& renderer : *renderers) renderer->SetSharedMaterial(material);
    }
}

void FindRenderers(MainSceneObjects& main) {
    // Both eye rows point to the same list, so eyesRenderers holds the left eye and then the right
    // when the model has both. Names that aren't found, or that have no renderer, add nothing.
    const std::pair<const char*, std::vector<Ref<Engine::Renderer>>*> parts[] = {
        {"BodyMesh", &main.bodyRenderers},
        {"EyeLeft", &main.eyesRenderers},
        {"EyeRight", &main.eyesRenderers},
        {"EyeLine", &main.eyeLineRenderers},
        {"Mouth", &main.lipsRenderers}};
    for (const auto& [name, list] : parts)
        if (auto object = FindNamed(main.pet->Transform(), name); object.IsAssigned())
            if (auto renderer = object->GetComponent<Engine::Renderer>(); renderer.IsAssigned())
                list->push_back(renderer);
}

// Head items stand upright on the top of the head; face items face out of the body, leaning
// towards the front as they are modelled.
void AddAnchors(const Engine::AssetCatalog& catalog, MainSceneObjects& main) {
    auto& pet = main.pet->Transform();
    auto spine = FindNamed(pet, "Spine"), top = FindNamed(pet, "Top"), root = FindNamed(pet, "Root");
    for (const auto& point : PetContentCache::KeyPoints(catalog)) {
        const bool head = point.name == "TopHead", bottom = point.name == "Bottom";
        auto anchor = GameObject::Create(point.name + "Anchor", pet);
        anchor->Transform().SetLocalPosition(point.position);
        // The added 1.5 pulls the direction forwards. A normal of (1, 0, 0) gives (1, 0, 1.5),
        // about 34 degrees from forward instead of 90. With a unit normal the sum is at least 0.5
        // long, even for one pointing straight back, so it can be normalized. TopHead and Bottom
        // are left unturned.
        if (!head && !bottom)
            anchor->Transform().SetLocalRotation(Engine::Quaternion::FromToRotation(
                Vector3::Forward(), Vector3::Normalize(point.normal + Vector3::Forward() * 1.5f)));
        // Following the bones, they breathe and sway with the body.
        const auto& bone = head ? top : bottom ? root : spine;
        // The key point's position is set while the pet is still the parent, since it's given in
        // the pet's space; set after this step, it would be read in the bone's space. If the bone
        // is missing, the anchor stays directly under the pet.
        if (bone.IsAssigned()) anchor->Transform().SetParent(bone, true);
        main.keyPointAnchors[point.name] = Ref<Transform>(anchor->Transform());
    }
    // Uses find and not the index operator, which would add an empty entry for an unknown name to
    // a map that FollowTheSurface later walks through.
    auto at = [&](const char* name) {
        auto found = main.keyPointAnchors.find(name);
        return found == main.keyPointAnchors.end() ? Ref<Transform>() : found->second;
    };
    // Each part's own object under its anchor, so that a part can be moved or scaled alone.
    auto target = [&](const char* name, const char* keyPoint) {
        auto anchor = at(keyPoint);
        if (!anchor.IsAssigned()) return Ref<Transform>();
        return Ref<Transform>(GameObject::Create(name, *anchor)->Transform());
    };
    // A key point that isn't in the content leaves its target unassigned. Targets may share a key
    // point: hair, hat and the top-head effect are three separate objects under the one TopHead
    // anchor.
    main.leftBrowTarget = target("LeftBrowTarget", "BrowLeft");
    main.rightBrowTarget = target("RightBrowTarget", "BrowRight");
    main.topJawTarget = target("TopJawTarget", "TopJaw");
    main.bottomJawTarget = target("BottomJawTarget", "BottomJaw");
    main.hairTarget = target("HairTarget", "TopHead");
    main.hatTarget = target("HatTarget", "TopHead");
    main.noseTarget = target("NoseTarget", "Nose");
    main.mustacheTarget = target("MustacheTarget", "Mustache");
    main.beardTarget = target("BeardTarget", "Beard");
    main.accessoryTarget = target("AccessoryTarget", "Accessory");
    main.chinTarget = target("ChinTarget", "Chin");
    main.leftEyeEffect = target("LeftEyeEffect", "EyeLeft");
    main.rightEyeEffect = target("RightEyeEffect", "EyeRight");
    main.lipsEffect = target("LipsEffect", "Mouth");
    main.topHeadEffect = target("TopHeadEffect", "TopHead");
    main.bottomEffect = target("BottomEffect", "Bottom");
}

void AddPet(const Engine::AssetCatalog& catalog, MainSceneObjects& main) {
    main.pet = PetContentCache::Model(catalog, kPetModel)->Build();
    main.pet->SetName("Pet");
    if (auto spot = FindNamed(main.environments.front().room->Transform(), "PetSpot"); spot.IsAssigned())
        main.pet->Transform().SetPositionAndRotation(spot->Position(), spot->Rotation());
    // This has to run before DressBuiltInParts, which sets materials on the renderers collected
    // here.
    FindRenderers(main);
    AddAnchors(catalog, main);
    DressBuiltInParts(catalog, main);
    // Both animators sit on the same object, so a lookup by component type can't tell them apart.
    // Take them from these two fields.
    main.faceAnimator = main.pet->AddComponent<Engine::Animator>();
    main.faceAnimator->SetRuntimeAnimatorController(
        PetContentCache::Controller(catalog, "Pet/Animator/Face"));
    main.bodyAnimator = main.pet->AddComponent<Engine::Animator>();
    main.bodyAnimator->SetRuntimeAnimatorController(
        PetContentCache::Controller(catalog, "Pet/Animator/Body"));
}

void AddLightAndSound(MainSceneObjects& main) {
    main.light = GameObject::Create("Directional Light")->AddComponent<Engine::Light>();
    // From above, a little to the side and in front of the pet.
    main.light->Transform().SetForward({0.4f, -0.8f, -0.6f});
    main.audioContainer = GameObject::Create("AudioContainer");
    main.ambientAudioSource = GameObject::Create("AmbientAudioSource", main.audioContainer->Transform())
                                  ->AddComponent<Engine::AudioSource>();
    main.ambientAudioSource->SetPlayOnAwake(false);
}

}  // namespace

const CameraKeypointObject* MainSceneObjects::FindKeypoint(std::string_view framing) const {
    // The result points into cameraKeypoints, so it's valid until that vector changes or its owner
    // goes away. An unknown framing gives null.
    for (const auto& keypoint : cameraKeypoints)
        if (keypoint.framing == framing) return &keypoint;
    return nullptr;
}

Engine::Ref<Engine::GameObject> MainSceneObjects::FindEnvironment(std::string_view environment) const {
    for (const auto& entry : environments)
        if (entry.environment == environment) return entry.room;
    return {};
}

MainSceneObjects BuildMainScene(const Engine::AssetCatalog* catalog) {
    MainSceneObjects main;
    main.camera = AddCamera();
    // Without a catalog or the pet's model the result holds nothing but the camera. Callers test
    // main.pet before they use the other objects, which are made together with it.
    if (!catalog || !catalog->Find(kPetModel)) return main;
    AddRooms(*catalog, main);
    AddCameraKeypoints(*catalog, main);
    AddLightAndSound(main);
    AddPet(*catalog, main);
    main.userTarget = Ref<Transform>(GameObject::Create("UserTarget")->Transform());
    // Has to follow AddCameraKeypoints, which moves the camera to its first framing. The position
    // is copied once here.
    main.userTarget->SetPosition(main.camera->Transform().Position());
    return main;
}

void AddMainScene(Engine::SceneCatalog& scenes, MainSceneWiring wire) {
    // The catalog is fetched when this function runs and not at registration, so Addressables may
    // be set up after AddMainScene. The built objects struct is local to the call: a callback that
    // needs its references later must copy them.
    scenes.Add(kMainSceneName, [wire = std::move(wire)](Engine::Scene& scene) {
        const auto* assets = Engine::Addressables::Current();
        const auto main = BuildMainScene(assets ? &assets->Catalog() : nullptr);
        if (wire) wire(scene, main);
    });
}

}  // namespace Game::Mooble::Scene
