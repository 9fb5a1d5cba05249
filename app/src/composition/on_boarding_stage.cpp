/*
 * Prepares the stage of the greeting onboarding and hands it to an OnBoardingAppearanceInstaller
 * in the scene's context. WireOnBoardingStage checks which assets the catalogue holds and leaves
 * out a whole group, the bubble or the effects, if one of its checked assets is missing. Objects
 * that need a place in the scene, such as the floor gum and the bubble's container, are built at
 * once. The bubble, effects and audio source are templates, whose callbacks do the building when
 * the template is used.
 */
#include "app/composition/on_boarding_stage.h"

#include <string>
#include <utility>

#include "app/composition/effect_pieces.h"
#include "app/composition/screen_point_follower.h"
#include "assistant_screen/greeting/on_boarding_appearance_installer.h"
#include "di/scene_loader.h"
#include "engine/animation/animator.h"
#include "engine/assets/addressables.h"
#include "engine/audio/audio_source.h"
#include "engine/objects/rect_transform.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/rendering/renderer.h"
#include "engine/ui/canvas.h"
#include "pet/scene/pet_content_cache.h"
#include "pet/squish/baked_connections_reader.h"
#include "pet/squish/bubble_gum_context.h"
#include "pet/squish/bubble_gum_instance.h"
#include "pet/squish/manual_squishing_installer.h"
#include "pet/squish/squishing_installer.h"
#include "pet/squish/updateable_mesh.h"
#include "ui/components/tutorial_templates.h"
#include "ui/main_scene/main_scene_ui.h"
#include "ui/shell/shell_templates.h"

namespace App {

namespace {

using Game::Mooble::Scene::PetContentCache;
using UI::Navigation::Scenes::Main::Screens::AssistantScreen::AppearanceAudio;
using UI::Navigation::Scenes::Main::Screens::AssistantScreen::AppearanceAudioType;
using UI::Navigation::Scenes::Main::Screens::AssistantScreen::OnBoardingAppearanceInstaller;

constexpr char kGumModel[] = "Gum/Model";
constexpr char kGumConnections[] = "Gum/BakedConnections";
constexpr char kGumAnimator[] = "Gum/Animator";
// A node inside the gum model, not a catalogue address; BubbleGumTemplate finds it by this name,
// so a renamed node in the model must be renamed here too.
constexpr char kGumMeshNode[] = "GumMesh";
// A press dents the bubble towards this plane, a little in front of its back.
constexpr float kGumSquishPlaneDistance = 0.15f;
// In the pet's own frame: on the floor, a little to its left and in front of it.
constexpr Engine::Vector3 kFloorGumPlace{0.35f, 0.005f, 0.85f};

// Null while there is no current Addressables. The catalogue belongs to that object, so the
// pointer is not to be kept beyond it.
const Engine::AssetCatalog* Catalog() {
    const auto* assets = Engine::Addressables::Current();
    return assets ? &assets->Catalog() : nullptr;
}

// A generated model in its jelly material (the model file carries its colour only).
Engine::Ref<Engine::GameObject> BuildDressed(const Engine::AssetCatalog& catalog,
                                             const std::string& address) {
    auto object = PetContentCache::Model(catalog, address)->Build();
    // The material is optional and found by name: Gum/Model is dressed in Gum/ModelMaterial.
    // Without an entry the model keeps the look it was built with.
    if (catalog.Find(address + "Material")) {
        auto material = PetContentCache::Material(catalog, address + "Material");
        // The true argument takes in inactive children as well.
        for (const auto& renderer : object->GetComponentsInChildren<Engine::MeshRenderer>(true))
            renderer->SetSharedMaterial(material);
    }
    return object;
}

// One missing address is enough for false, so a group is used complete or not at all.
bool Has(const Engine::AssetCatalog& catalog, std::initializer_list<const char*> addresses) {
    for (const char* address : addresses)
        if (!catalog.Find(address)) return false;
    return true;
}

// The bubble: the generated ball as a soft body of its own, squished by touch through its own
// container, its animator swelling it on the show's triggers.
Engine::Template BubbleGumTemplate() {
    return Engine::Template("Stage/BubbleGum", [] {
        // Looked up when the bubble is built, not when the template is made. The gum assets must
        // still be there then; WireOnBoardingStage sets this template only after checking for
        // them.
        const auto& catalog = *Catalog();
        auto root = BuildDressed(catalog, kGumModel);
        root->SetName("BubbleGum");
        auto& meshObject = root->Transform().Find(kGumMeshNode)->GameObject();
        auto mesh = meshObject.AddComponent<Game::Squishing::UpdateableMesh>();
        mesh->bakedConnections =
            Game::Squishing::BakedConnectionsReader::Load(catalog.PathOf(*catalog.Find(kGumConnections)));
        auto gum = root->AddComponent<Game::Squishing::BubbleGumInstance>();
        gum->updateableMesh = mesh;
        gum->SetMeshCollider(meshObject.AddComponent<Engine::MeshCollider>());
        gum->animator = root->AddComponent<Engine::Animator>();
        gum->animator->SetRuntimeAnimatorController(PetContentCache::Controller(catalog, kGumAnimator));
        auto squishing = root->AddComponent<Game::Squishing::SquishingInstaller>();
        squishing->SetBubbleGum(gum);
        auto touches = root->AddComponent<Game::Squishing::ManualSquishingInstaller>();
        touches->_planeDistance = kGumSquishPlaneDistance;
        auto context = root->AddComponent<Game::Squishing::BubbleGumContext>();
        context->SetBubbleGum(gum);
        // Both installers go into the bubble's own context, which keeps its bindings apart from
        // the scene's, where the appearance installer is added.
        context->AddInstaller(Engine::StrongRef(squishing.Get()));
        context->AddInstaller(Engine::StrongRef(touches.Get()));
        return root;
    });
}

// The settings of one effect. WireOnBoardingStage fills them by position, so reordering the fields
// changes the effects.
struct EffectLook {
    const char* piece;
    // Sets the burst size, the particle limit and the number of pieces together, so that each
    // particle has a piece to show it.
    int count;
    float pieceScale;
    EffectPieces::Motion motion;
    // The outward speed for Burst, but the radius of the circle for Orbit.
    float speed;
    // Also used as the system's duration, so a looping effect bursts again as its previous
    // particles run out.
    float lifetime;
    bool loop;
};

// A particle burst of `look.count` pieces of a generated model.
Engine::Template EffectTemplate(std::string name, EffectLook look) {
    // Captures name and look by value, because the callback runs after EffectTemplate has
    // returned.
    return Engine::Template("Stage/" + name, [name, look] {
        auto root = Engine::GameObject::Create(name);
        auto particles = root->AddComponent<Engine::ParticleSystem>();
        auto& main = particles->Main();
        main.duration = look.lifetime;
        main.loop = look.loop;
        main.startLifetime = Engine::ParticleSystemRange(look.lifetime);
        main.maxParticles = look.count;
        // Nothing is emitted continuously: the burst at time 0 releases all the particles
        // together.
        particles->Emission().rateOverTime = 0;
        particles->Emission().bursts = {{0, look.count}};
        for (int i = 0; i < look.count; ++i) {
            auto piece = BuildDressed(*Catalog(), look.piece);
            piece->Transform().SetParent(&root->Transform(), false);
            // EffectPieces later reads this as the piece's full size and shrinks it from there in
            // a burst.
            piece->Transform().SetLocalScale(Engine::Vector3::One() * look.pieceScale);
        }
        // Added after the pieces are parented, because its Awake collects the children that exist
        // at that moment.
        auto pieces = root->AddComponent<EffectPieces>();
        pieces->motion = look.motion;
        pieces->speed = look.speed;
        return root;
    });
}

Engine::Template AudioSourceTemplate() {
    return Engine::Template("Stage/AudioSource", [] {
        auto object = Engine::GameObject::Create("AudioSource");
        object->AddComponent<Engine::AudioSource>()->SetPlayOnAwake(false);
        return object;
    });
}

std::vector<AppearanceAudio> AppearanceClips(const Engine::AssetCatalog& catalog) {
    const std::pair<AppearanceAudioType, std::pair<const char*, float>> clips[] = {
        {AppearanceAudioType::Landing, {"Landing", 0.8f}},
        {AppearanceAudioType::Chewing, {"Chewing", 0.6f}},
        {AppearanceAudioType::InflateGum, {"InflateGum", 0.6f}},
        {AppearanceAudioType::BlowUpGum, {"BlowUpGum", 0.7f}},
        {AppearanceAudioType::BubblePop, {"BubblePop", 0.9f}},
        {AppearanceAudioType::Fall, {"Fall", 0.6f}},
        {AppearanceAudioType::Stunned, {"Stunned", 0.45f}}};
    std::vector<AppearanceAudio> list;
    for (const auto& [type, clip] : clips) {
        const std::string address = std::string("Sounds/Appearance/") + clip.first;
        // A sound missing from the catalogue is skipped, so the list can be shorter than the table
        // or empty. "Landing", for example, is looked up as Sounds/Appearance/Landing.
        if (catalog.Find(address))
            list.push_back({type, PetContentCache::AudioClip(catalog, address), clip.second});
    }
    return list;
}

// An overlay over the scene's screens, which takes no touches: the tap target follows the bubble
// on screen and the hand points at it.
Engine::Ref<Engine::GameObject> StageCanvas(const Engine::Ref<Engine::Transform>& bubbleContainer,
                                            Engine::Ref<Engine::RectTransform>& tapTarget) {
    auto canvasObject = Engine::GameObject::Create("OnBoardingAppearanceCanvas");
    canvasObject->AddComponent<Engine::RectTransform>();
    // The same order constant as the main scene's canvas, so the order of creation matters:
    // WireMainSceneWithCommands calls WireMainSceneScreens first.
    canvasObject->AddComponent<Engine::UI::Canvas>()->SetSortingOrder(
        UI::Navigation::Scenes::Main::kMainSceneCanvasSortingOrder);
    UI::Shell::Templates::ScaleWithScreen(*canvasObject);
    auto target = Engine::GameObject::CreateRect("BubbleTapTarget", canvasObject->Transform());
    tapTarget = target->GetComponent<Engine::RectTransform>();
    // With both anchors at the centre the size delta is the real size, 220 by 220, whatever the
    // canvas measures.
    tapTarget->SetAnchorMin({0.5f, 0.5f});
    tapTarget->SetAnchorMax({0.5f, 0.5f});
    tapTarget->SetSizeDelta({220, 220});
    target->AddComponent<ScreenPointFollower>()->target = bubbleContainer;
    return canvasObject;
}

}  // namespace

void WireOnBoardingStage(Engine::Scene& scene, const Game::Mooble::Scene::MainSceneObjects& main) {
    const auto* catalog = Catalog();
    // Without a catalogue or a pet nothing is created and no installer is added to the scene.
    if (!catalog || !main.pet.IsAssigned()) return;
    auto stage = Engine::GameObject::Create("OnBoardingAppearance");
    auto installer = stage->AddComponent<OnBoardingAppearanceInstaller>();
    installer->audioSourceTemplate = AudioSourceTemplate();
    if (main.audioContainer.IsAssigned())
        installer->audioContainer = Engine::Ref<Engine::Transform>(main.audioContainer->Transform());
    installer->appearanceAudio = AppearanceClips(*catalog);

    // The floor model is checked along with the bubble's assets, so there is never a bubble
    // without its gum on the floor.
    if (Has(*catalog, {kGumModel, kGumConnections, kGumAnimator, "Gum/FloorModel"})) {
        // At the lips, turned out of the face, so that the bubble grows forwards as it is blown.
        auto mouth = main.keyPointAnchors.find("Mouth");
        // If there is no assigned "Mouth" anchor, the bubble hangs on the pet's own transform.
        auto& holder = mouth != main.keyPointAnchors.end() && mouth->second.IsAssigned()
                           ? *mouth->second
                           : main.pet->Transform();
        auto container = Engine::GameObject::Create("BubbleContainer");
        // With false the container keeps its local values, so it sits at the holder and moves with
        // it.
        container->Transform().SetParent(&holder, false);
        installer->bubbleContainer = Engine::Ref<Engine::Transform>(container->Transform());
        installer->bubbleGumTemplate = BubbleGumTemplate();

        auto floorGum = BuildDressed(*catalog, "Gum/FloorModel");
        floorGum->SetName("BubbleGumOnFloor");
        const auto& pet = main.pet->Transform();
        // Turns the place from the pet's frame into a world position. The gum is not parented to
        // the pet, so it stays put if the pet moves afterwards.
        floorGum->Transform().SetPosition(pet.TransformPoint(kFloorGumPlace));
        floorGum->Transform().SetRotation(pet.Rotation());
        // Built in advance but hidden; the installer's reference is the handle for showing it.
        floorGum->SetActive(false);
        installer->bubbleGumOnFloor = floorGum;
    }
    if (Has(*catalog, {"Effects/Star", "Effects/Puff", "Effects/GumBit"})) {
        // Ten bits fly for 0.35 seconds at 2.2, which takes them about 0.77 units out before
        // gravity is counted.
        installer->bubbleVfx = EffectTemplate(
            "BubbleBurst", {"Effects/GumBit", 10, 1, EffectPieces::Motion::Burst, 2.2f, 0.35f, false});
        installer->fallBottomVfx = EffectTemplate(
            "FallPuff", {"Effects/Puff", 8, 1, EffectPieces::Motion::Burst, 1.4f, 0.35f, false});
        // Three stars circle at a radius of 0.32, and the loop renews them every 3 seconds.
        installer->stunnedHeadVfx = EffectTemplate(
            "StunnedStars", {"Effects/Star", 3, 1, EffectPieces::Motion::Orbit, 0.32f, 3, true});
    }
    // The tap target and pointer refer to the bubble, so without the gum assets no canvas is made.
    if (installer->bubbleContainer) {
        Engine::Ref<Engine::RectTransform> tapTarget;
        auto canvas = StageCanvas(installer->bubbleContainer, tapTarget);
        installer->bubbleTapTarget = tapTarget;
        installer->tutorialPointerTemplate = UI::Components::Templates::TutorialPointer();
        installer->uiContainer = Engine::Ref<Engine::Transform>(canvas->Transform());
    }
    // Added even when the bubble or the effects were left out, so the installer has to cope with
    // unset templates and references.
    Di::SceneContext::Of(scene).AddInstaller(Engine::StrongRef(installer.Get()));
}

}  // namespace App
