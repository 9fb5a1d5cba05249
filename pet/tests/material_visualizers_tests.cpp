/*
 * Checks how the material visualisers put an item's material and effects on a pet's renderers, and
 * how they give the loaded assets back. Renderers are plain objects with named materials, so a
 * test reads the names to see what a pass changed and in which order. Loads go through a scripted
 * source that can hold or fail an address, which lets passes overlap, outlive their visualiser or
 * run out of attempts on demand. The holder counts show whether a replaced, overtaken or destroyed
 * pass still keeps an asset loaded.
 */
#include <gmock/gmock.h>

#include "engine/rendering/renderer.h"
#include "engine/rendering/texture_2d.h"
#include "material_visualizers_support.h"
#include "pet/view/customization/visualizers/body_material_visualizer.h"
#include "pet/view/customization/visualizers/eye_line_visualizer.h"
#include "pet/view/customization/visualizers/eyes_visualizer.h"
#include "pet/view/customization/visualizers/lips_visualizer.h"
#include "pet/view/customization/visualizers/vfx_material_visualizer.h"

namespace {

using namespace Game::Customization;
using Engine::Material;
using Engine::Ref;
using VisualizersTest::Item;
using VisualizersTest::Look;

// An empty slot appears as "-", so a null material in the list shows up in the comparison instead
// of crashing it.
std::vector<std::string> Names(const Engine::Renderer& renderer) {
    std::vector<std::string> names;
    for (const auto& material : renderer.SharedMaterials())
        names.push_back(material ? material->Name() : "-");
    return names;
}

// Made directly, without a catalogue entry, so it never takes part in loading or in the holder
// counts.
std::shared_ptr<Material> Plain(const std::string& name) {
    auto material = std::make_shared<Material>(Engine::Shader::Create("Test/Part"));
    material->SetName(name);
    return material;
}

class MaterialVisualizersTest : public VisualizersTest::Stage {
  protected:
    void SetUp() override {
        Stage::SetUp();
        red = AddMaterial("Lips/Red");
        blue = AddMaterial("Lips/Blue");
        redLips = std::make_shared<Item<LipsConfig>>("Lips_Red", red);
        blueLips = std::make_shared<Item<LipsConfig>>("Lips_Blue", blue);
    }

    // A renderer showing `materials`.
    Ref<Engine::Renderer> Renderer(const std::string& name, std::vector<std::string> materials) {
        auto renderer = Engine::GameObject::Create(name)->AddComponent<Engine::MeshRenderer>();
        std::vector<std::shared_ptr<Material>> list;
        // Each name gets a material object of its own. Two renderers given the same name still do
        // not share a material.
        for (const auto& material : materials) list.push_back(Plain(material));
        renderer->SetSharedMaterials(list);
        return renderer;
    }

    // The part and the renderers are set before any pass can start, since a pass reads the part to
    // find its item and writes to the renderers.
    template <class T>
    Ref<T> Visualizer(CustomizationType part, std::vector<Ref<Engine::Renderer>> renderers) {
        auto visualizer = Add<T>("visualizer");
        visualizer->SetCustomizationType(part);
        visualizer->SetRenderers(std::move(renderers));
        return visualizer;
    }

    std::shared_ptr<Engine::AssetReferenceMaterial> red, blue;
    std::shared_ptr<const LipsConfig> redLips, blueLips;
};

// Each renderer keeps its own materials, in order, behind the part's.
TEST_F(MaterialVisualizersTest, APassPutsTheItemFirstAndTheNextTakesItOff) {
    auto mouth = Renderer("mouth", {"Skin", "Gloss"});
    auto cheeks = Renderer("cheeks", {"Blush"});
    auto lips = Visualizer<LipsVisualizer>(CustomizationType::Lips, {mouth, cheeks});
    auto look = Look();
    look.lips = redLips;
    Await(lips->ApplyProfile(look, true));
    EXPECT_THAT(Names(*mouth), ::testing::ElementsAre("Lips/Red", "Skin", "Gloss"));
    EXPECT_THAT(Names(*cheeks), ::testing::ElementsAre("Lips/Red", "Blush"));
    // Keeping this pointer also keeps the first copy alive. The second copy therefore cannot be
    // placed at the same address, and the later inequality really proves that a new one was made.
    const auto firstCopy = lips->CurrentMaterial();
    EXPECT_NE(firstCopy, lips->AssetContainer()->Asset()) << "a copy, not the shared asset";

    // The same item again: not loaded again, but a new copy replaces the old one everywhere.
    Await(lips->ApplyProfile(look, true));
    // One load for two passes: the visualiser still holds the container from the first pass and
    // copies its asset again.
    EXPECT_EQ(source->LoadCount("Lips/Red"), 1);
    EXPECT_NE(lips->CurrentMaterial(), firstCopy);
    EXPECT_THAT(Names(*mouth), ::testing::ElementsAre("Lips/Red", "Skin", "Gloss"));

    look.lips = blueLips;
    Await(lips->ApplyProfile(look, true));
    EXPECT_THAT(Names(*mouth), ::testing::ElementsAre("Lips/Blue", "Skin", "Gloss"));
    EXPECT_THAT(Names(*cheeks), ::testing::ElementsAre("Lips/Blue", "Blush"));
    EXPECT_EQ(Holders(*red), 0) << "the replaced item's container is handed back";
    // Exactly one holder, although the material is on two renderers: the visualiser holds the
    // asset, not each renderer.
    EXPECT_EQ(Holders(*blue), 1);

    // A look without lips takes them off; the material stays loaded.
    look.lips = nullptr;
    Await(lips->ApplyProfile(look, true));
    EXPECT_THAT(Names(*mouth), ::testing::ElementsAre("Skin", "Gloss"));
    EXPECT_THAT(Names(*cheeks), ::testing::ElementsAre("Blush"));
    EXPECT_EQ(lips->CurrentMaterial(), nullptr);
    EXPECT_EQ(Holders(*blue), 1);
}

// Two passes before the first load ends: only the second changes the renderers, whichever load
// ends first, and nothing of the first stays held.
TEST_F(MaterialVisualizersTest, OnlyTheLatestOfOverlappingPassesApplies) {
    // Runs both orders in which the loads can end, because a pass that simply applied its result
    // on arrival would pass only when the second load ends last.
    for (const bool firstEndsFirst : {true, false}) {
        SCOPED_TRACE(firstEndsFirst ? "first load ends first" : "second load ends first");
        auto mouth = Renderer("mouth", {"Skin"});
        auto lips =
            Visualizer<MaterialAssetReferenceCustomizationVisualizer>(CustomizationType::Lips, {mouth});
        // Held loads stay pending until they are resumed, which puts both passes in flight at the
        // same time.
        source->Hold("Lips/Red");
        source->Hold("Lips/Blue");
        auto first = lips->ApplyConfig(redLips);
        auto second = lips->ApplyConfig(blueLips);
        // Lets both passes get as far as their held loads before either one is released.
        loop.RunFrames(2);
        // When the second load ends first, Lips/Blue goes on here and Lips/Red arrives afterwards.
        // The older pass must then drop its material instead of putting it over the newer one.
        source->Resume(firstEndsFirst ? "Lips/Red" : "Lips/Blue");
        loop.RunFrames(2);
        source->Resume(firstEndsFirst ? "Lips/Blue" : "Lips/Red");
        Await(first);
        Await(second);
        loop.RunFrames(2);
        EXPECT_THAT(Names(*mouth), ::testing::ElementsAre("Lips/Blue", "Skin"));
        EXPECT_EQ(Holders(*red), 0);
        EXPECT_EQ(Holders(*blue), 1);
        EXPECT_EQ(lips->CurrentConfig(), blueLips);
        // Also leaves both materials without holders, so the counts in the next round start from
        // zero.
        Engine::DestroyImmediate(lips->GameObject());
        EXPECT_EQ(Holders(*blue), 0) << "destroying the visualiser hands its material back";
    }
}

// A visualiser destroyed while its pass loads: the late load finds the pass over and keeps nothing.
TEST_F(MaterialVisualizersTest, ALoadThatOutlivesItsVisualizerKeepsNothing) {
    auto mouth = Renderer("mouth", {"Skin"});
    auto lips = Visualizer<LipsVisualizer>(CustomizationType::Lips, {mouth});
    source->Hold("Lips/Red");
    auto pass = lips->ApplyConfig(redLips);
    // The pass has to be waiting in its load before the visualiser is destroyed; otherwise the
    // late arrival would not be tested.
    loop.RunFrames(2);
    Engine::DestroyImmediate(lips->GameObject());
    source->Resume("Lips/Red");
    // Awaiting also checks that the pass ends normally, since a failure would be thrown here.
    Await(pass);
    loop.RunFrames(2);
    EXPECT_EQ(Holders(*red), 0);
    EXPECT_THAT(Names(*mouth), ::testing::ElementsAre("Skin"));
}

// What the look says for the item decides the material: its own palette material when that has a
// painted layer (which then shows the item's layer and mask), else a coloured copy of the item.
TEST_F(MaterialVisualizersTest, TheLooksMaterialOrColourChoosesWhatGoesOn) {
    auto layer = std::make_shared<Engine::Texture2D>(4, 4);
    auto mask = std::make_shared<Engine::Texture2D>(4, 4);
    auto drawableShader = Engine::Shader::Create(
        "Test/Painted", {{"_DrawTex", Engine::ShaderPropertyType::Texture, std::nullopt},
                         {"_MaskTex", Engine::ShaderPropertyType::Texture, std::nullopt},
                         {"_Color", Engine::ShaderPropertyType::Color, std::nullopt}});
    // No colour is set, so the shared asset keeps the default one. The last check of each case
    // relies on that to notice any colouring of the asset itself.
    auto drawable = std::make_shared<Material>(drawableShader);
    drawable->SetTexture("_DrawTex", layer);
    drawable->SetTexture("_MaskTex", mask);
    const auto painted = AddMaterial("Lips/Painted", drawable);
    // The last argument marks the item as drawable.
    const auto paintedLips = std::make_shared<Item<LipsConfig>>("Lips_Painted", painted, true);

    const Engine::Color pink(1, 0.4f, 0.7f, 1), green(0.2f, 0.8f, 0.3f, 1);
    // Has the shader with the painted layer but no textures yet, so a layer or mask found on it
    // later must have come from the item.
    auto palettePainted = std::make_shared<Material>(drawableShader);
    palettePainted->SetName("Palette/Stripes");
    auto palettePlain = Plain("Palette/Plain");
    palettePlain->SetColor(green);

    // One combination of what a look may say about the item, with the result expected from it.
    struct Case {
        const char* name;
        std::shared_ptr<Material> palette;
        std::optional<Engine::Color> colour;
        // Expected: the palette material itself, and the colour of what went on.
        bool paletteItself;
        Engine::Color shown;
    };
    // The palette material comes before the colour. In the second row pink is given too, but
    // green, the plain palette material's own colour, is expected. The colour in the first row is
    // never compared, because that case checks the textures instead.
    const std::vector<Case> cases = {
        {"painted palette material", palettePainted, pink, true, Engine::Color()},
        {"plain palette material", palettePlain, pink, false, green},
        {"colour only", nullptr, pink, false, pink},
        {"nothing", nullptr, std::nullopt, false, drawable->Color()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto mouth = Renderer("mouth", {"Skin"});
        auto lips = Visualizer<LipsVisualizer>(CustomizationType::Lips, {mouth});
        auto look = Look();
        look.lips = paintedLips;
        // Palette materials and colours are both stored under the item's id, so they must use the
        // name given to paintedLips.
        if (c.palette) (*look.Materials)["Lips_Painted"] = {"key", c.palette};
        if (c.colour) look.SetColor("Lips_Painted", *c.colour);
        Await(lips->ApplyProfile(look, true));
        const auto& shown = mouth->SharedMaterials().front();
        EXPECT_EQ(shown, lips->CurrentMaterial());
        if (c.paletteItself) {
            EXPECT_EQ(shown, c.palette);
            EXPECT_EQ(shown->GetTexture("_DrawTex"), layer);
            EXPECT_EQ(shown->GetTexture("_MaskTex"), mask);
        } else {
            // A plain palette material only lends its colour: what goes on is a copy of the item,
            // neither the palette material nor the loaded asset.
            EXPECT_NE(shown, c.palette);
            EXPECT_NE(shown, drawable) << "a copy";
            EXPECT_EQ(shown->Color(), c.shown);
        }
        EXPECT_EQ(drawable->Color(), Engine::Color()) << "the shared asset is never coloured";
        // Each case ends by destroying its visualiser, so the next one starts with a new renderer
        // and no earlier pass.
        Engine::DestroyImmediate(lips->GameObject());
    }
}

// The eyes replace every renderer's whole list with one copy they share.
TEST_F(MaterialVisualizersTest, EyesShareOneCopyOnEveryRenderer) {
    auto left = Renderer("left", {"Old", "Other"});
    auto right = Renderer("right", {"Old"});
    const auto look = AddMaterial("Eyes/Round");
    auto eyes = Visualizer<EyesVisualizer>(CustomizationType::Eyes, {left, right});
    Await(eyes->ApplyConfig(std::make_shared<Item<EyesConfig>>("Eyes_Round", look)));
    // The old list had two materials on the left and one on the right. A size of one shows that
    // nothing was kept behind the new material, unlike with the lips.
    ASSERT_EQ(left->SharedMaterials().size(), 1u);
    // The lists hold pointers, so equality means the same material object on both eyes, not just
    // two alike.
    EXPECT_EQ(left->SharedMaterials(), right->SharedMaterials());
    EXPECT_EQ(left->SharedMaterials()[0]->Name(), "Eyes/Round");
    EXPECT_NE(left->SharedMaterials()[0], eyes->AssetContainer()->Asset());
    // The eyes do not report their copy as the current material, so it can be read only from the
    // renderers.
    EXPECT_EQ(eyes->CurrentMaterial(), nullptr);
}

class BodyVisualizerTest : public MaterialVisualizersTest {
  protected:
    void SetUp() override {
        MaterialVisualizersTest::SetUp();
        // The base class has already added red and blue, so this is the third asset and its guid
        // ends in 3.
        mint = AddMaterial("Pet/Body/Mint");
        mintBody = std::make_shared<Item<BodyConfig>>("Body_Mint", mint);
    }

    std::shared_ptr<Engine::AssetReferenceMaterial> mint;
    std::shared_ptr<const BodyConfig> mintBody;
};

// Two pets wear the same body in different colours (a preview pet beside the one in the room):
// each shows its own colour, and the loaded material is not touched.
TEST_F(BodyVisualizerTest, EachPetColoursItsOwnCopy) {
    const Engine::Color yellow(1, 0.9f, 0.2f, 1), purple(0.5f, 0.2f, 0.8f, 1);
    auto roomPet = Renderer("room pet", {"Default"});
    auto previewPet = Renderer("preview pet", {"Default"});
    auto room = Visualizer<BodyMaterialVisualizer>(CustomizationType::Body, {roomPet});
    auto preview = Visualizer<BodyMaterialVisualizer>(CustomizationType::Body, {previewPet});
    auto roomLook = Look(), previewLook = Look();
    // Both looks point to the same item. Their colours stay apart because each look has its own
    // colour map, although both use the key Body_Mint.
    roomLook.body = previewLook.body = mintBody;
    roomLook.SetColor("Body_Mint", yellow);
    previewLook.SetColor("Body_Mint", purple);
    Await(room->ApplyProfile(roomLook, true));
    Await(preview->ApplyProfile(previewLook, true));
    EXPECT_EQ(roomPet->SharedMaterial()->Color(), yellow);
    EXPECT_EQ(previewPet->SharedMaterial()->Color(), purple);
    EXPECT_EQ(room->CurrentMaterial(), roomPet->SharedMaterial());
    const auto& loaded = room->AssetContainer()->Asset();
    EXPECT_EQ(loaded->Color(), Engine::Color());
    // Shows that the renderer wears a copy. Colouring the loaded material itself would change the
    // other pet as well.
    EXPECT_NE(roomPet->SharedMaterial(), loaded);

    // A new pass replaces the pet's copy; the old one goes.
    std::weak_ptr<Material> oldCopy = room->CurrentMaterial();
    roomLook.SetColor("Body_Mint", purple);
    Await(room->ApplyProfile(roomLook, true));
    EXPECT_EQ(roomPet->SharedMaterial()->Color(), purple);
    // The test watches the old copy through a weak pointer so as not to keep it alive. It expires
    // only when both the renderer and the visualiser have let go of it.
    EXPECT_TRUE(oldCopy.expired());
}

// A body pass overtaken by another while loading leaves the renderers to the newer one.
TEST_F(BodyVisualizerTest, AnOvertakenBodyPassChangesNothing) {
    const auto rose = AddMaterial("Pet/Body/Rose");
    auto pet = Renderer("pet", {"Default"});
    auto body = Visualizer<BodyMaterialVisualizer>(CustomizationType::Body, {pet});
    // Only the first body is held. The second loads freely and is on the pet before the first one
    // arrives.
    source->Hold("Pet/Body/Mint");
    auto first = body->ApplyConfig(mintBody);
    loop.RunFrames(2);
    auto second = body->ApplyConfig(std::make_shared<Item<BodyConfig>>("Body_Rose", rose));
    Await(second);
    source->Resume("Pet/Body/Mint");
    // An overtaken pass still completes without an error; only its result is dropped.
    Await(first);
    loop.RunFrames(2);
    EXPECT_EQ(pet->SharedMaterial()->Name(), "Pet/Body/Rose");
    // The late material was loaded but must not stay held, while the one being worn keeps its
    // single holder.
    EXPECT_EQ(Holders(*mint), 0);
    EXPECT_EQ(Holders(*rose), 1);
}

class EffectsTest : public MaterialVisualizersTest {
  protected:
    void SetUp() override {
        MaterialVisualizersTest::SetUp();
        sparkle = AddObject("Vfx/Sparkle");
        shine = AddObject("Vfx/Shine");
        // Plain objects serve as the places where effects appear, so an effect can be found by
        // counting a point's children.
        for (auto* point : {&leftEye, &rightEye, &mouth})
            *point = Ref<Engine::Transform>(Engine::GameObject::Create("point")->Transform());
        // The eye line borrows the red lips' material. Assets are found by reference, so the name
        // makes no difference to the pass.
        wink = std::make_shared<Item<EyeLineConfig>>("EyeLine_Wink", red);
    }

    std::shared_ptr<Engine::AssetReferenceGameObject> sparkle, shine;
    Ref<Engine::Transform> leftEye, rightEye, mouth;
    std::shared_ptr<const EyeLineConfig> wink;
};

// Only the effects whose references are set and valid appear, each at its point.
TEST_F(EffectsTest, EyeLineEffectsAppearWhereTheirReferencesAreUsable) {
    // With no renderers the material has nowhere to go, and the test sees only the effects.
    auto eyeLine = Visualizer<EyeLineVisualizer>(CustomizationType::EyeLine, {});
    eyeLine->SetEyeTransforms(leftEye, rightEye);
    auto look = Look();
    look.eyeLine = wink;
    // A reference that is set but matches no asset, as opposed to a null one. Both must leave
    // their point empty without failing the pass.
    const auto invalid = std::make_shared<Engine::AssetReferenceGameObject>("not a key");
    (*look.Vfx)[CustomizationType::EyeLine] = {invalid, sparkle, nullptr};
    Await(eyeLine->ApplyProfile(look, true));
    EXPECT_EQ(leftEye->ChildCount(), 0);
    // The effects are given in the order left eye, right eye, lips, so the sparkle in second place
    // belongs to the right eye. The child must exist before it can be read below.
    ASSERT_EQ(rightEye->ChildCount(), 1);
    EXPECT_EQ(rightEye->GetChild(0).GameObject().Name(), "Vfx/Sparkle(Clone)");
    EXPECT_EQ(eyeLine->VfxContainerLeft(), nullptr);
    EXPECT_EQ(Holders(*sparkle), 1);

    // The next pass takes the old effects away at once.
    (*look.Vfx)[CustomizationType::EyeLine] = {shine, nullptr, nullptr};
    // Not awaited yet, so the next check can see that the old effect is released after a single
    // frame, without waiting for the whole pass to finish.
    auto next = eyeLine->ApplyProfile(look, true);
    loop.RunFrame();
    EXPECT_EQ(Holders(*sparkle), 0);
    Await(next);
    EXPECT_EQ(leftEye->ChildCount(), 1);
    EXPECT_EQ(rightEye->ChildCount(), 0);
}

// Clearing the part (a look without it) takes its effects away with its material.
TEST_F(EffectsTest, ClearingRemovesTheEffects) {
    auto eyeLine = Visualizer<EyeLineVisualizer>(CustomizationType::EyeLine, {});
    eyeLine->SetEyeTransforms(leftEye, rightEye);
    auto lips = Visualizer<LipsVisualizer>(CustomizationType::Lips, {});
    lips->SetLipsTransform(mouth);
    auto look = Look();
    look.eyeLine = wink;
    look.lips = redLips;
    (*look.Vfx)[CustomizationType::EyeLine] = {sparkle, sparkle, nullptr};
    (*look.Vfx)[CustomizationType::Lips] = {nullptr, nullptr, shine};
    Await(eyeLine->ApplyProfile(look, true));
    Await(lips->ApplyProfile(look, true));
    // Two sparkles, one at each eye, and one shine at the mouth. This makes sure there is
    // something to remove before the bare looks are applied.
    ASSERT_EQ(leftEye->ChildCount() + rightEye->ChildCount() + mouth->ChildCount(), 3);

    // Has neither an eye line nor lips, and its effects map is empty.
    auto bare = Look();
    Await(eyeLine->ApplyProfile(bare, true));
    Await(lips->ApplyProfile(bare, true));
    loop.RunFrame();
    EXPECT_EQ(leftEye->ChildCount() + rightEye->ChildCount() + mouth->ChildCount(), 0);
    // Both eyes used the same sparkle asset, so zero means that both holds were given back.
    EXPECT_EQ(Holders(*sparkle), 0);
    EXPECT_EQ(Holders(*shine), 0);
    EXPECT_EQ(eyeLine->VfxContainerLeft(), nullptr);
    EXPECT_EQ(lips->VfxContainer(), nullptr);
}

// An asset that cannot be had ends the pass with the failure after the service's bounded
// attempts, for every material visualiser; the renderers keep what they showed, except that the
// eye line's own material still goes on when only its effect is missing.
TEST_F(EffectsTest, AnAssetThatNeverLoadsFailsThePass) {
    const auto rose = AddMaterial("Pet/Body/Rose");
    struct Case {
        const char* name;
        // Builds a visualiser for the given renderer and returns its pass already started. The
        // visualiser's object stays in the scene after the function returns.
        std::function<Async::Task<>(Ref<Engine::Renderer>)> pass;
        const char* missing;
        // Rows that leave this out expect the renderer to keep its first material.
        const char* shownAfter = "Before";
    };
    const auto body = std::make_shared<Item<BodyConfig>>("Body_Rose", rose);
    const std::vector<Case> cases = {
        {"plain",
         [&](Ref<Engine::Renderer> renderer) {
             return Visualizer<MaterialAssetReferenceCustomizationVisualizer>(CustomizationType::Lips,
                                                                              {renderer})
                 ->ApplyConfig(redLips);
         },
         "Lips/Red"},
        {"body",
         [&](Ref<Engine::Renderer> renderer) {
             return Visualizer<BodyMaterialVisualizer>(CustomizationType::Body, {renderer})
                 ->ApplyConfig(body);
         },
         "Pet/Body/Rose"},
        {"eyes",
         [&](Ref<Engine::Renderer> renderer) {
             // Uses the red lips' material for the eyes; what matters is only that the address in
             // this row is the one made to fail.
             return Visualizer<EyesVisualizer>(CustomizationType::Eyes, {renderer})
                 ->ApplyConfig(std::make_shared<Item<EyesConfig>>("Eyes", red));
         },
         "Lips/Red"},
        {"eye-line effect",
         [&](Ref<Engine::Renderer> renderer) {
             auto eyeLine = Visualizer<EyeLineVisualizer>(CustomizationType::EyeLine, {renderer});
             eyeLine->SetEyeTransforms(leftEye, rightEye);
             auto look = Look();
             // The eye line's material is blue and can be loaded, so only the sparkle fails. That
             // is why this row expects Lips/Blue on the renderer afterwards.
             look.eyeLine = std::make_shared<Item<EyeLineConfig>>("EyeLine", blue);
             (*look.Vfx)[CustomizationType::EyeLine] = {sparkle, nullptr, nullptr};
             return eyeLine->ApplyProfile(look, true);
         },
         "Vfx/Sparkle", "Lips/Blue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A count of -1 makes the address fail until it is reset at the end of the round, however
        // often the service tries.
        source->FailNext(c.missing, -1);
        // The source's counter keeps adding up, and two rows load Lips/Red, so only the difference
        // belongs to this pass.
        const int loadsBefore = source->LoadCount(c.missing);
        auto renderer = Renderer("renderer", {"Before"});
        auto pass = c.pass(renderer);
        // The loop is run directly instead of through Await, which would throw the expected
        // failure before the status and the attempts could be checked.
        loop.RunUntil([&] { return pass.IsCompleted(); }, 2000, 0.5);
        EXPECT_EQ(pass.Status(), Async::TaskStatus::Faulted);
        EXPECT_THROW(pass.GetResult(), std::exception);
        // An exact count: the service must neither give up early nor go on trying after its last
        // attempt.
        EXPECT_EQ(source->LoadCount(c.missing) - loadsBefore,
                  Services::Assets::AssetsService::MaxLoadAttempts);
        EXPECT_EQ(Names(*renderer).front(), c.shownAfter);
        // Applies to the effect row above all: a failed effect must leave nothing at its point.
        EXPECT_EQ(leftEye->ChildCount(), 0);
        // Lets the address load again, since a later row may use it.
        source->FailNext(c.missing, 0);
    }
}

}  // namespace
