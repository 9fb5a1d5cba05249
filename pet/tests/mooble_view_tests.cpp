/*
 * These tests drive the pet's view from outside and check what it does to visualizers, materials
 * and strokes. Looks arrive through a customization service whose subjects the tests fire by hand,
 * and painting is started and ended through the real paint service. Scripted touches pass through
 * the input services as frames run, and end up as segment points on the stroke texture's material.
 * SetUp must compose the container before a view is built, and a view is ready only after its
 * first frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "async/completion_source.h"
#include "customization/i_customization_service.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/objects/destroy.h"
#include "engine/rendering/display_size.h"
#include "engine/rendering/mesh.h"
#include "foundation/services/input/input_service.h"
#include "material_visualizers_support.h"
#include "paint_test_support.h"
#include "pet/paint/mesh_paint_material_utils.h"
#include "pet/paint/paint_service_installer.h"
#include "pet/view/customization/visualizers/lips_visualizer.h"
#include "pet/view/mooble_view.h"
#include "pet/view/mooble_view_installer.h"
#include "render_scene_support.h"
#include "rx/subject.h"

using namespace Game::Customization;
using namespace Game::Mooble::View;
using Engine::Color;
using Engine::Ref;
using Engine::Vector3;
using Game::Services::Paint::IPaintService;
namespace Utils = Game::Paint::MeshPaintMaterialUtils;

namespace {

// The committed look differs from the current one, as while the child edits.
class Customization final : public Game::Services::Customization::ICustomizationService {
  public:
    Async::Task<> Bootstrap() override { return Async::CompletedTask(); }
    CustomizationProfile CurrentProfile() const override { return current; }
    CustomizationProfile PreviousProfile() const override { return previous; }
    Rx::IObservable<CustomizationProfile>& CurrentProfileChanged() override { return changed; }
    Rx::IObservable<Game::Services::Customization::ProfileSwitchedMessage>& ProfileSwitched() override {
        return switched;
    }

    // Profiles are handed out by value, so a test that edits these fields is noticed only at the
    // next call. Editing them announces nothing; for that a test fires one of the subjects.
    CustomizationProfile current = VisualizersTest::Look(), previous = VisualizersTest::Look();
    Rx::Subject<CustomizationProfile> changed;
    Rx::Subject<Game::Services::Customization::ProfileSwitchedMessage> switched;
};

// A part that is not a material: it counts what the view asks of it; UpdateView waits for `gate`
// when one is set.
class PartVisualizer final : public AssetReferenceCustomizationVisualizer {
  public:
    Async::Task<> UpdateView(bool) override {
        // Counted before the wait, so the number tells how many updates were begun, not how many
        // finished.
        ++updates;
        if (gate) co_await gate->Task();
    }
    void Show() override { hidden = false; }
    void Hide() override { hidden = true; }

    int updates = 0;
    bool hidden = false;
    // Must be set before the view is built if the very first update is to wait, because the view
    // applies the current look as it starts.
    std::shared_ptr<Async::CompletionSource<>> gate;
};

class MoobleViewTest : public VisualizersTest::Stage {
  protected:
    // Screen pixels: the body (1.8 of the camera's 2 units) covers most of the view.
    static constexpr int kSize = 320;
    static constexpr float kBodySize = 1.8f;

    void SetUp() override {
        Stage::SetUp();
        // The square size lets UvAt use the same half-width for both axes.
        Engine::DisplaySize::Set(kSize, kSize);
        scene
            .AddBindings([this](Di::Container& c) {
                // Bound as an existing instance, so the object the tests edit and fire is the one
                // the container hands out.
                c.Bind<Game::Services::Customization::ICustomizationService>().FromInstance(customization);
                // NonLazy creates the input services when the container is composed, without
                // waiting for something to resolve them.
                c.BindInterfacesTo<Services::Input::TouchInputEventsProvider>().AsSingle().NonLazy();
                c.BindInterfacesTo<Services::Input::InputService>().AsSingle().NonLazy();
            })
            .AddInstaller<Game::Services::Paint::PaintServiceInstaller>()
            .Compose();
        paint = scene.Container().Resolve<IPaintService>();

        lipsMaterial = PaintTest::PaintedPart({0.9f, 0.6f, 0.6f, 1}, mask);
        // The item's name is also the key under which the tests store a committed colour in the
        // previous profile.
        lipsItem = std::make_shared<VisualizersTest::Item<LipsConfig>>(
            "Lips_Paint", AddMaterial("Lips/Paint", lipsMaterial), true);
        hatItem = std::make_shared<VisualizersTest::Item<HatConfig>>("Hat_Cap", AddObject("Hats/Cap"));
        // Both looks wear the same lips, so a test makes them differ only by giving the committed
        // look a colour.
        customization->current.lips = lipsItem;
        customization->previous.lips = lipsItem;

        PaintTest::MainCamera();
        // The mouth takes the lips and the strokes; the guide goes on the body.
        mouth = PaintTest::Body("Mouth", Engine::Mesh::Quad(), PaintTest::PaintedPart(Color::White()), {},
                                kBodySize, true);
        bodyRenderer = Engine::GameObject::Create("Body")->AddComponent<Engine::MeshRenderer>();
        bodyRenderer->SetSharedMaterial(RenderTest::ColorMaterial(Color::Blue()));
        lips = Add<LipsVisualizer>("lips");
        lips->SetCustomizationType(CustomizationType::Lips);
        // The visualizer writes to the renderer of the same object that holds the paint item, so
        // the lips material and the strokes meet on the mouth.
        lips->SetRenderers({mouth->GetComponent<Engine::Renderer>()});
        hat = Engine::GameObject::Create("hat")->AddComponent<PartVisualizer>();
        hat->SetCustomizationType(CustomizationType::Hat);
    }

    // The display size is set globally, so it must be put back or it would carry over into later
    // tests.
    void TearDown() override { Engine::DisplaySize::Reset(); }

    // The pet's view as the scene builds it: injected before it wakes, started at the next frame.
    Ref<MoobleView> View(std::vector<Ref<AssetReferenceCustomizationVisualizer>> visualizers) {
        auto pet = Engine::GameObject::Create("Pet");
        pet->SetActive(false);
        auto view = pet->AddComponent<MoobleView>();
        view->Inject(scene.Container());
        view->SetRenderer(bodyRenderer);
        view->SetPreviewMaterial(PaintTest::PaintedPart(Color::White()));
        view->SetMeshPaintItem(mouth->GetComponent<Game::Paint::MeshPaintItem>());
        view->SetMeshPainter(pet->AddComponent<Game::Paint::MeshPainter>());
        view->SetVisualizers(std::move(visualizers));
        pet->SetActive(true);
        loop.RunFrame();
        return view;
    }

    // Starts painting the lips as the drawing screen does, and waits until the finger paints.
    Ref<MoobleView> PaintingLips() {
        auto view = View({hat, lips});
        // The lips material is loaded asynchronously. Starting earlier would leave nothing in
        // `before` to compare with or recolour.
        loop.RunUntil([&] { return lips->CurrentMaterial() != nullptr; });
        before = lips->CurrentMaterial();
        // With false as the last field the view goes on to paint; a test that passes true sees the
        // part coloured but never painted. Painting does not begin within this call, hence the
        // wait after it.
        paint->InitializePainting({lipsItem, paintColor, CustomizationType::Lips, false});
        loop.RunUntil([&] { return view->IsPainting(); });
        return view;
    }

    // The texture coordinate on the body under a screen pixel.
    static Engine::Vector2 UvAt(Engine::Vector2 pixel) {
        // Pixels are mapped to -1..1 around the screen centre, divided by the body's width and
        // shifted so that the centre is 0.5. Pixel 100 gives -60 / 160 / 1.8 + 0.5, about 0.292,
        // and pixel 220 gives about 0.708.
        auto at = [](float p) { return (p - kSize / 2.0f) / (kSize / 2.0f) / kBodySize + 0.5f; };
        return {at(pixel.x), at(pixel.y)};
    }
    Engine::Material& Draw() const {
        return *mouth->GetComponent<Game::Paint::MeshPaintItem>()->DrawRenderTexture()->Material();
    }
    // The material holds one segment at a time, so this sees only the last one drawn. Equal ends
    // mean a single dot.
    void ExpectSegment(Engine::Vector2 from, Engine::Vector2 to) const {
        const auto p1 = Draw().GetVector(Utils::P1), p2 = Draw().GetVector(Utils::P2);
        EXPECT_NEAR(p1.x, from.x, 1e-3f);
        EXPECT_NEAR(p1.y, from.y, 1e-3f);
        EXPECT_NEAR(p2.x, to.x, 1e-3f);
        EXPECT_NEAR(p2.y, to.y, 1e-3f);
    }

    std::shared_ptr<Customization> customization = std::make_shared<Customization>();
    std::shared_ptr<Engine::Input::ScriptedInput> script = std::make_shared<Engine::Input::ScriptedInput>();
    // Built from the loop and the script, so the script has to be declared before it.
    Engine::Input::InputSystem input{loop.Loop(), script};
    Di::Context scene{"Main", project.ContainerPtr()};
    std::shared_ptr<IPaintService> paint;
    std::shared_ptr<Engine::Texture2D> mask = PaintTest::Plain(Color::White());
    // `before` stays null until PaintingLips fills it with the material shown just before painting
    // began.
    std::shared_ptr<Engine::Material> lipsMaterial, before;
    std::shared_ptr<const LipsConfig> lipsItem;
    std::shared_ptr<const HatConfig> hatItem;
    Ref<Engine::GameObject> mouth;
    Ref<Engine::Renderer> bodyRenderer;
    Ref<LipsVisualizer> lips;
    Ref<PartVisualizer> hat;
    const Color paintColor{0.95f, 0.25f, 0.45f, 1}, committedColor{0.2f, 0.5f, 0.9f, 1};
};

}  // namespace

TEST_F(MoobleViewTest, EveryLookAnnouncedGoesToEveryVisualiserBeforeAnyIsAwaited) {
    // This view lives on beside the next one, but without visualizers it adds nothing to the
    // counts below.
    auto empty = View({});
    EXPECT_TRUE(empty->ApplyCustomizationProfile(VisualizersTest::Look()).IsCompleted()) << "no visualisers";

    auto other = Engine::GameObject::Create("other")->AddComponent<PartVisualizer>();
    other->SetCustomizationType(CustomizationType::Hair);
    hat->gate = std::make_shared<Async::CompletionSource<>>();
    // The blocked hat comes first in the list. A view that awaited each part in turn would leave
    // the other at 0 updates.
    auto view = View({hat, other});
    EXPECT_EQ(hat->updates, 1) << "the current look at start";
    EXPECT_EQ(other->updates, 1) << "while the hat still waits";

    auto look = VisualizersTest::Look();
    look.hat = hatItem;
    // The hat's first update is still waiting here, so this also shows that a new look does not
    // queue behind an unfinished one.
    customization->changed.OnNext(look);
    EXPECT_EQ(other->updates, 2);
    EXPECT_EQ(other->Profile().hat, hatItem);
    EXPECT_EQ(view->CurrentProfile().hat, hatItem);

    // This look carries no hat, so a null hat afterwards shows that the look was replaced as a
    // whole and not merged with the last.
    auto switchedIn = VisualizersTest::Look();
    customization->switched.OnNext({switchedIn});
    EXPECT_EQ(other->updates, 3);
    EXPECT_EQ(view->CurrentProfile().hat, nullptr);
    // Lets the hat's waiting updates finish before the test ends.
    hat->gate->SetResult();

    Ref<AssetReferenceCustomizationVisualizer> found;
    EXPECT_TRUE(view->TryGetVisualizerByType(CustomizationType::Hair, found));
    EXPECT_EQ(found, other);
    EXPECT_FALSE(view->TryGetVisualizerByType(CustomizationType::Beard, found));
}

TEST_F(MoobleViewTest, PaintingTheLipsPutsTheGuideFirstAndPaintsWhereTheBrushIsOffset) {
    // This colour is what makes an undo available; without one in the committed look HasUndoAction
    // is false.
    customization->previous.SetColor("Lips_Paint", committedColor);
    // A copy, because the view changes the renderer's list when it puts the guide in.
    const auto materials = bodyRenderer->SharedMaterials();
    auto view = PaintingLips();

    const auto& shown = bodyRenderer->SharedMaterials();
    // Stops the test here if the guide is absent, since the lines below index both entries.
    ASSERT_EQ(shown.size(), 2u);
    const auto& guide = shown[0];
    EXPECT_EQ(guide->Color(), Color(0, 0, 0, 0.15f));
    EXPECT_EQ(guide->GetInt(Utils::Fill), 1);
    EXPECT_EQ(guide->GetTexture("_MaskTex"), mask);
    EXPECT_EQ(shown[1], materials[0]);
    EXPECT_NE(lips->CurrentMaterial(), before) << "the item applied afresh";
    // Fill is 0 while the lips are being painted; after the painting ends, and in a mere preview,
    // it is 1.
    EXPECT_EQ(lips->CurrentMaterial()->GetInt(Utils::Fill), 0);
    EXPECT_EQ(Utils::GetMainColor(*lips->CurrentMaterial()), paintColor);
    EXPECT_EQ(Utils::GetMainColor(Draw()), paintColor);
    EXPECT_TRUE(view->HasUndoAction());
    EXPECT_TRUE(hat->hidden);

    // The offset is subtracted from x but added to y: a press at (100, 200) with offset (10, 20)
    // paints at (90, 220), which is about (0.257, 0.708) on the texture.
    paint->SetBrushOffset({10, 20});
    script->Press(0, {100, 200}).NextFrame();
    loop.RunFrames(2);
    ExpectSegment(UvAt({90, 220}), UvAt({90, 220}));
}

TEST_F(MoobleViewTest, EndingThePaintingKeepsOrUndoesItAndTakesTheGuideAway) {
    struct Case {
        bool apply;
        Color shownBefore;  // the colour of the material shown before the painting, afterwards
    };
    // Both cases run in one fixture, so each has to lift the finger and destroy its view before
    // the next begins.
    for (const Case c : {Case{true, Color::White()}, Case{false, committedColor}}) {
        SCOPED_TRACE(c.apply ? "apply" : "cancel");
        customization->previous.SetColor("Lips_Paint", committedColor);
        auto view = PaintingLips();
        // The guide goes in front, so the last material is the body's own.
        const auto skin = bodyRenderer->SharedMaterials().back();
        // White differs from the committed colour, which makes the two outcomes distinct: applying
        // leaves this material white, cancelling gives it the committed colour.
        Utils::SetMainColor(*before, Color::White());
        // Held as a snapshot of the body's materials would hold it.
        const auto guide = bodyRenderer->SharedMaterials().front();

        // No frame is run before the checks that follow, so the ending has to take effect within
        // this call.
        paint->ResetContext(c.apply);
        EXPECT_FALSE(view->IsPainting());
        EXPECT_FALSE(hat->hidden);
        EXPECT_EQ(Utils::GetMainColor(*before), c.shownBefore);
        EXPECT_EQ(lips->CurrentMaterial()->GetInt(Utils::Fill), 1);
        EXPECT_EQ(bodyRenderer->SharedMaterials(), std::vector{skin});
        EXPECT_TRUE(guide->IsDestroyed()) << "the guide is the view's own";

        script->Press(0, {100, 200}).NextFrame();
        loop.RunFrames(2);
        // A negative point is the state of a stroke material with no segment. Nothing was pressed
        // during the painting, so any other value would come from the press just made.
        EXPECT_EQ(Draw().GetVector(Utils::P1), Engine::Vector4(-1, -1, -1, 0)) << "no painting after the end";
        // Without the release the finger would still be down when the next case starts painting.
        script->Release(0, {100, 200}).NextFrame();
        loop.RunFrame();
        // Otherwise this view would also react when the next case starts its painting.
        Engine::DestroyImmediate(view->GameObject());
    }
}

TEST_F(MoobleViewTest, ALiftedFingerEndsTheStroke) {
    auto view = PaintingLips();
    // Four scripted frames match the four run below: press, hold, move and lift.
    script->Press(0, {100, 100})
        .NextFrame()
        .Move(0, {100, 100})
        .NextFrame()
        .Move(0, {140, 120})
        .NextFrame()
        .Release(0, {140, 120})
        .NextFrame();
    loop.RunFrames(4);
    // Read after the release, so this also shows that the lift adds no segment of its own.
    ExpectSegment(UvAt({100, 100}), UvAt({140, 120}));

    script->Press(0, {220, 240}).NextFrame();
    loop.RunFrames(2);
    // Had the stroke continued, the first end would be the old position (140, 120) instead of the
    // new press.
    ExpectSegment(UvAt({220, 240}), UvAt({220, 240}));
}

TEST_F(MoobleViewTest, PartsThatAreNoMaterialOrOnlyPreviewedAreNotPainted) {
    const auto materials = bodyRenderer->SharedMaterials();
    auto view = View({hat, lips});
    loop.RunUntil([&] { return lips->CurrentMaterial() != nullptr; });

    paint->InitializePainting({hatItem, paintColor, CustomizationType::Hat, false});
    // Nothing is expected to happen, so there is no condition to wait for; the view just gets two
    // frames in which it could wrongly begin.
    loop.RunFrames(2);
    EXPECT_FALSE(view->IsPainting());
    EXPECT_FALSE(hat->hidden);
    EXPECT_EQ(bodyRenderer->SharedMaterials(), materials) << "no guide";

    paint->InitializePainting({lipsItem, paintColor, CustomizationType::Lips, true});
    // The preview is applied over later frames, and a filled material is the sign that it has
    // arrived.
    loop.RunUntil([&] { return lips->CurrentMaterial()->GetInt(Utils::Fill) == 1; });
    EXPECT_FALSE(view->IsPainting());
    EXPECT_FALSE(view->HasUndoAction()) << "no committed colour";
    EXPECT_EQ(bodyRenderer->SharedMaterials(), materials);

    const auto shown = bodyRenderer->SharedMaterials();
    // No guide is on the body at this point, so hiding it must leave the material list as it is.
    view->HidePaintArea();
    EXPECT_EQ(bodyRenderer->SharedMaterials(), shown);
}

TEST_F(MoobleViewTest, EffectAnchorsAreFoundByType) {
    auto view = View({});
    auto top = Engine::GameObject::Create("top")->AddComponent<VfxKeypoint>();
    top->SetType(VfxKeyPointType::TopHead);
    view->SetVfxKeyPoints({top});
    EXPECT_EQ(view->GetVfxKeyPoint(VfxKeyPointType::TopHead), top);
    EXPECT_EQ(view->GetVfxKeyPoint(VfxKeyPointType::Bottom), nullptr);

    // The installer is given a view that already exists, so resolving from the child container
    // must return that same object and not create another.
    Di::Context child{"Child", scene.ContainerPtr()};
    auto installer = std::make_shared<MoobleViewInstaller>();
    installer->SetMoobleViewInstance(view);
    child.AddInstaller(installer).Compose();
    EXPECT_EQ(child.Container().Resolve<MoobleView>().get(), view.Get());
}
