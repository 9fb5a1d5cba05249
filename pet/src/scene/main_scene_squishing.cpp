/*
 * Makes the pet's body squishable and keeps the things on it in step with its surface.
 * WireSquishing equips the BodyMesh object, attaches the followers and then registers the
 * installers that use them. Followers come by two routes: FollowTheSurface serves the parts under
 * the key-point anchors, and KeepTheFaceOnTheBody serves the pet's own meshes. Both put their key
 * points into one adjuster on the body. If the catalog, the pet, the baked connections or the body
 * is missing, nothing is changed.
 */
#include "pet/scene/main_scene_squishing.h"

#include "di/scene_loader.h"
#include "engine/assets/addressables.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/rendering/skinned_mesh_renderer.h"
#include "foundation/cameras/gameplay_camera_installer.h"
#include "pet/scene/pet_content_cache.h"
#include "pet/squish/baked_connections_reader.h"
#include "pet/squish/baked_key_points_reader.h"
#include "pet/squish/bubble_gum_instance.h"
#include "pet/squish/manual_squishing_installer.h"
#include "pet/squish/squishing_installer.h"
#include "pet/squish/squishing_sound.h"
#include "pet/squish/updateable_mesh.h"
#include "pet/squish/updateable_mesh_key_point.h"
#include "pet/squish/updateable_mesh_key_points_adjuster.h"
#include "pet/squish/updateable_mesh_surface_follower.h"
#include "pet/squish/user_target_installers.h"
#include "pet/view/bubble_gum_installer.h"

namespace Game::Mooble::Scene {

namespace {

constexpr char kBakedConnections[] = "Pet/BakedConnections";
constexpr char kSlap[] = "Sounds/Slap";
constexpr char kBakedKeyPoints[] = "Pet/BakedKeyPoints";

Engine::Ref<Squishing::UpdateableMeshKeyPointsAdjuster> KeyPointsAdjuster(Engine::GameObject& bodyObject,
                                                                          const std::filesystem::path& file) {
    // Both follower routes come through here. The second one finds the component made by the
    // first, so their key points end up in a single list and the baked file is loaded into it
    // once.
    if (auto adjuster = bodyObject.GetComponent<Squishing::UpdateableMeshKeyPointsAdjuster>();
        adjuster.IsAssigned())
        return adjuster;
    auto adjuster = bodyObject.AddComponent<Squishing::UpdateableMeshKeyPointsAdjuster>();
    adjuster->bakedKeyPoints = Squishing::BakedKeyPointsReader::Load(file);
    return adjuster;
}

// The squish alone moves and turns `container` from its present local pose, by the vertex's offset.
void FollowVertex(Squishing::UpdateableMeshKeyPointsAdjuster& adjuster, Engine::Transform& container,
                  int vertex) {
    auto keyPoint = container.GameObject().AddComponent<Squishing::UpdateableMeshKeyPoint>();
    keyPoint->_attachVertexIndex = vertex;
    keyPoint->_isOffsetsOnly = true;
    keyPoint->_container = Engine::Ref<Engine::Transform>(container);
    // The rest pose is read at this moment and the offsets are applied to it, so the container
    // must already have its final parent and local pose. Moving it afterwards would leave the
    // stored rest pose out of date.
    keyPoint->_restLocalPosition = container.LocalPosition();
    keyPoint->_restLocalRotation = container.LocalRotation();
    adjuster._keyPoints.push_back(keyPoint);
}

// An object between `holder` and its children that the squish alone moves.
void InsertFollower(Squishing::UpdateableMeshKeyPointsAdjuster& adjuster, Engine::Transform& holder,
                    int vertex) {
    // The children are listed before anything is moved. Re-parenting changes the holder's child
    // list during the walk, and the follower created below becomes a child of the holder too, so a
    // direct loop could skip parts or reach the follower itself.
    std::vector<Engine::Transform*> parts;
    for (int i = 0; i < holder.ChildCount(); ++i) parts.push_back(&holder.GetChild(i));
    auto follower = Engine::GameObject::Create(holder.GameObject().Name() + "Squish", holder);
    for (auto* part : parts) part->SetParent(&follower->Transform(), false);
    FollowVertex(adjuster, follower->Transform(), vertex);
}

// Between each key-point anchor and the part objects under it, an object that the squish moves:
// the anchors keep following the bones, the parts also follow the dented surface.
void FollowTheSurface(const MainSceneObjects& main, Engine::GameObject& bodyObject,
                      const std::filesystem::path& keyPointsFile) {
    auto adjuster = KeyPointsAdjuster(bodyObject, keyPointsFile);
    const auto vertices = Squishing::BakedKeyPointsReader::LoadKeyPointVertices(keyPointsFile);
    // The map's keys are the plain key-point names, such as BrowLeft, and not the names of the
    // anchor objects, such as BrowLeftAnchor. The file must use the same plain names. An anchor
    // with no vertex there gets no follower, and its parts move with the bone alone.
    for (const auto& [name, anchor] : main.keyPointAnchors)
        if (const auto vertex = vertices.find(name); vertex != vertices.end() && anchor.IsAssigned())
            InsertFollower(*adjuster, *anchor, vertex->second);
}

template <class T>
Engine::Ref<T> AddInstaller(Engine::Scene& scene, Engine::GameObject& holder) {
    // The installer is returned so that the caller can fill in its fields after it has been
    // registered. That order holds as long as the context doesn't run an installer inside
    // AddInstaller.
    auto installer = holder.AddComponent<T>();
    Di::SceneContext::Of(scene).AddInstaller(Engine::StrongRef(installer.Get()));
    return installer;
}

}  // namespace

void KeepTheFaceOnTheBody(Engine::Transform& pet, const Engine::Ref<Squishing::UpdateableMesh>& body,
                          const std::filesystem::path& keyPointsFile) {
    auto& bodyObject = body->GameObject();
    auto adjuster = KeyPointsAdjuster(bodyObject, keyPointsFile);
    const auto vertices = Squishing::BakedKeyPointsReader::LoadKeyPointVertices(keyPointsFile);
    for (const auto& part : pet.GameObject().GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true)) {
        auto& object = part->GameObject();
        // The body is among the pet's skinned meshes as well; it's passed over so that it doesn't
        // become a follower of itself.
        if (&object == &bodyObject) continue;
        // A part with bones is bent by them, so moving its transform by one vertex wouldn't fit it
        // to the surface. It gets a follower component that refers to the body and takes no place
        // in the adjuster's list.
        if (!part->Bones().empty()) {
            object.AddComponent<Squishing::UpdateableMeshSurfaceFollower>()->_body = body;
            continue;
        }
        // A rigid part at a key point (an eye) moves and turns with its vertex where it stands, so
        // that its animation's path to it stays.
        const auto vertex = vertices.find(object.Name());
        // The object's own name is the key here. EyeLeft, for example, can name both an anchor and
        // a mesh: the anchor's follower carries LeftEyeEffect, while this loop moves the mesh,
        // both by the same vertex. Rigid parts without an entry are left alone.
        if (vertex == vertices.end()) continue;
        FollowVertex(*adjuster, object.Transform(), vertex->second);
    }
}

void WireSquishing(Engine::Scene& scene, const MainSceneObjects& main, Engine::GameObject& installers) {
    const auto* assets = Engine::Addressables::Current();
    // An assigned pet also tells that BuildMainScene went past its early return, so the camera,
    // the audio container and the user target used below were made too.
    if (!assets || !main.pet.IsAssigned()) return;
    const auto* connections = assets->Catalog().Find(kBakedConnections);
    auto bodyTransform = main.pet->Transform().Find("BodyMesh");
    if (!connections || !bodyTransform.IsAssigned()) return;
    auto& bodyObject = bodyTransform->GameObject();

    // The mesh component comes first because the bubble gum and the surface followers below all
    // take a reference to it.
    auto body = bodyObject.AddComponent<Squishing::UpdateableMesh>();
    body->bakedConnections = Squishing::BakedConnectionsReader::Load(assets->Catalog().PathOf(*connections));
    auto bubbleGum = bodyObject.AddComponent<Squishing::BubbleGumInstance>();
    bubbleGum->updateableMesh = body;
    bubbleGum->animator = main.bodyAnimator;
    bubbleGum->SetMeshCollider(bodyObject.AddComponent<Engine::MeshCollider>());
    // Key points are optional. Without them the body is still wired for squishing, but no part is
    // made to follow the dents.
    if (const auto* keyPoints = assets->Catalog().Find(kBakedKeyPoints)) {
        FollowTheSurface(main, bodyObject, assets->Catalog().PathOf(*keyPoints));
        KeepTheFaceOnTheBody(main.pet->Transform(), body, assets->Catalog().PathOf(*keyPoints));
    }

    Di::SceneContext::Of(scene).AddInstaller<Cameras::GameplayCameraInstaller>(main.camera);
    AddInstaller<View::BubbleGumInstaller>(scene, installers)->SetBubbleGumInstance(bubbleGum);
    AddInstaller<Squishing::SquishingInstaller>(scene, installers)->SetBubbleGum(bubbleGum);
    AddInstaller<Squishing::ManualSquishingInstaller>(scene, installers)->_planeDistance =
        kSquishPlaneDistance;
    // The two installers go together: with no target object neither is registered.
    if (main.userTarget.IsAssigned()) {
        AddInstaller<Squishing::UserTargetInstaller>(scene, installers)->_targetTransform = main.userTarget;
        AddInstaller<Squishing::SquishingUserTargetInstaller>(scene, installers);
    }

    // Without the clip both the audio source and its installer are left out, so the installer
    // isn't registered with an empty source.
    if (assets->Catalog().Find(kSlap)) {
        auto slapObject = Engine::GameObject::Create("SlapAudioSource");
        slapObject->Transform().SetParent(main.audioContainer->Transform(), false);
        auto slap = slapObject->AddComponent<Engine::AudioSource>();
        slap->SetPlayOnAwake(false);
        slap->SetClip(PetContentCache::AudioClip(assets->Catalog(), kSlap));
        AddInstaller<Squishing::SquishingSoundInstaller>(scene, installers)->_slapAudioSource = slap;
    }
}

}  // namespace Game::Mooble::Scene
