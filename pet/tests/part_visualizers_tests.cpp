/*
 * Checks how the part visualisers load, place, colour and give back their parts, using a scripted
 * asset source whose loads can be held, made to fail and counted. A test registers templates and
 * materials, reads items that point at them, puts the items in a look and applies it through
 * ApplyProfile. It then looks at three things: the objects under the target, the materials on
 * their renderers and the number of holders the assets service reports. Since tweens and some
 * material loads outlast the apply task, several tests run the loop further before they check.
 */
#include <gtest/gtest.h>

#include "async/when_all.h"
#include "engine/objects/destroy.h"
#include "part_visualizers_support.h"
#include "pet/view/customization/visualizers/concrete/beard_visualiser.h"
#include "pet/view/customization/visualizers/concrete/brows_prefabs_visualizer.h"
#include "pet/view/customization/visualizers/concrete/mustache_visualiser.h"
#include "pet/view/customization/visualizers/concrete/nose_prefab_visualizer.h"
#include "pet/view/customization/visualizers/concrete/teeth_prefabs_visualizer.h"

namespace {

using namespace PartVisualizersTesting;
using namespace Game::Customization;
using namespace Game::Mooble::View::Customization::Visualizers::Concrete;
using Strings = std::vector<std::string>;

// Adds shortcuts that register the assets and read the item in one step, in that order, because an
// address has to be in the catalogue when the item is read.
class PartVisualizersTest : public PartVisualizersFixture {
  protected:
    // One name serves as the item's id, the last part of its address and the object's name: "A" is
    // loaded from "Parts/A" and appears under the target as "A(Clone)".
    std::shared_ptr<const MustacheConfig> Mustache(const std::string& name) {
        AddPart("Parts/" + name, {skin});
        return Item<MustacheConfig>(
            {{"customizationType", "Mustache"}, {"_id", name}, {"_assetReference", "Parts/" + name}});
    }
    Engine::Ref<MustacheVisualiser> AddMustache(const Engine::Ref<Engine::Transform>& target) {
        auto visualizer = AddVisualizer<MustacheVisualiser>(CustomizationType::Mustache);
        visualizer->SetTargetTransform(target);
        return visualizer;
    }
    std::shared_ptr<const BodyConfig> Body(const std::string& colour = "Pink") {
        const std::string address = "Body/" + colour;
        // For "Pink" this registers "Body/Pink", "Body/PinkBrows" and "Body/PinkNose"; the empty
        // suffix stands for the body's own material.
        for (const char* suffix : {"", "Brows", "Nose"}) AddMaterial(address + suffix);
        return Item<BodyConfig>({{"customizationType", "Body"},
                                 {"_id", colour},
                                 {"_assetReference", address},
                                 {"_browsMaterial", address + "Brows"},
                                 {"_noseMaterial", address + "Nose"}});
    }

    // One instance goes into many templates, so a test can prove by pointer that a slot was left
    // alone, or by colour that the original was not painted.
    std::shared_ptr<Engine::Material> skin = NamedMaterial("Skin");
};

// A is still loading when B and C are applied. C takes the waiting place from B, so once A is
// through, C is loaded and B never is.
TEST_F(PartVisualizersTest, OfLooksAppliedWhileALoadRunsOnlyTheLatestIsLoaded) {
    const auto target = Target("Mustache");
    const auto visualizer = AddMustache(target);
    const auto a = Mustache("A"), b = Mustache("B"), c = Mustache("C");
    // Keeps A's load open until Resume, which gives the two later looks a load to arrive during.
    source->Hold("Parts/A");
    const auto first = visualizer->ApplyProfile(Look({a}), true);
    // Lets the first application get as far as its load before the next look comes in.
    loop.RunFrames(2);
    const auto second = visualizer->ApplyProfile(Look({b}), true);
    const auto third = visualizer->ApplyProfile(Look({c}), true);
    source->Resume("Parts/A");
    // Stops as soon as C's load is counted, which is early enough to see A alone under the target.
    loop.RunUntil([&] { return source->LoadCount("Parts/C") == 1; });
    EXPECT_EQ(Children(target), (Strings{"A(Clone)"})) << "A grew in first";
    // All three tasks have to end, including the one whose look was passed over.
    Await(Async::WhenAll(first, second, third));
    EXPECT_EQ(source->LoadCount("Parts/A"), 1);
    EXPECT_EQ(source->LoadCount("Parts/B"), 0);
    EXPECT_EQ(Children(target), (Strings{"A(Clone)", "C(Clone)"})) << "A shrinks out while C grows in";
    // Long enough for A to shrink away and for C to reach full size.
    loop.RunFor(0.4);
    EXPECT_EQ(Children(target), (Strings{"C(Clone)"}));
    EXPECT_EQ(target->GetChild(0).LocalScale(), Engine::Vector3::One());
    // The service may answer with no value for an asset it has let go of, and value_or counts that
    // as zero holders.
    EXPECT_EQ(service->HoldersOf(*a->AssetReference()).value_or(0), 0) << "A's container went back";
    EXPECT_EQ(service->HoldersOf(*c->AssetReference()), 1);
}

// The second application finds the item already worn, so it has to recolour the existing part
// without another load.
TEST_F(PartVisualizersTest, TheSameItemAgainLoadsNothingButTakesItsNewColour) {
    const auto target = Target("Mustache");
    const auto visualizer = AddMustache(target);
    const auto a = Mustache("A");
    auto look = Look({a});
    Await(visualizer->ApplyProfile(look, true));
    EXPECT_EQ(RendererUnder(target)->SharedMaterial(), skin) << "no entries: the template's own material";
    // Colours are keyed by item id, here "A", so the entry applies to this mustache.
    look.SetColor("A", Engine::Color(1, 0, 0, 1));
    Await(visualizer->ApplyProfile(look, true));
    EXPECT_EQ(source->LoadCount("Parts/A"), 1);
    EXPECT_EQ(RendererUnder(target)->SharedMaterial()->Color(), Engine::Color(1, 0, 0, 1));
    EXPECT_NE(skin->Color(), Engine::Color(1, 0, 0, 1)) << "the colour goes on a copy";
}

TEST_F(PartVisualizersTest, TeethSwitchTheBuiltInTeethOffWhileWorn) {
    const auto top = Target("TopJaw"), bottom = Target("BottomJaw");
    // Two plain renderers play the pet's own teeth, which the visualiser is to switch off and on.
    auto builtInTop =
        Engine::GameObject::Create("BuiltInTop", pet->Transform())->AddComponent<Engine::MeshRenderer>();
    auto builtInBottom =
        Engine::GameObject::Create("BuiltInBottom", pet->Transform())->AddComponent<Engine::MeshRenderer>();
    const auto visualizer = AddVisualizer<TeethPrefabsVisualizer>(CustomizationType::Teeth);
    visualizer->SetTargets(top, bottom);
    visualizer->SetBuiltInRenderers(builtInTop, builtInBottom);
    AddPart("Parts/FangsTop", {skin});
    AddPart("Parts/FangsBottom", {skin});
    const auto fangs = Item<TeethConfig>({{"customizationType", "Teeth"},
                                          {"_id", "Fangs"},
                                          {"_topJawReference", "Parts/FangsTop"},
                                          {"_bottomJawReference", "Parts/FangsBottom"}});
    // The task covers both jaws, so the two parts can be checked without running the loop further.
    Await(visualizer->ApplyProfile(Look({fangs}), true));
    EXPECT_FALSE(builtInTop->Enabled());
    EXPECT_FALSE(builtInBottom->Enabled());
    EXPECT_EQ(Children(top), Strings{"FangsTop(Clone)"});
    EXPECT_EQ(Children(bottom), Strings{"FangsBottom(Clone)"});
    EXPECT_EQ(top->GetChild(0).LocalScale(), Engine::Vector3::One()) << "teeth come without a tween";

    // Not awaited yet: the renderers are checked before another frame runs, so they must come back
    // on within the call itself and leave no moment without teeth.
    const auto removing = visualizer->ApplyProfile(Look({}), true);
    EXPECT_TRUE(builtInTop->Enabled()) << "at once";
    EXPECT_TRUE(builtInBottom->Enabled());
    Await(removing);
    // Gives the removed parts a frame to go before the targets are counted.
    loop.RunFrame();
    EXPECT_EQ(Children(top), Strings{});
    EXPECT_EQ(Children(bottom), Strings{});
}

// Follows the brows through three states: the first body's material, a second body's material, and
// a colour of their own, checking at every change that the container no longer needed is given
// back.
TEST_F(PartVisualizersTest, ColourableBrowsWearOneHeldBodyMaterialUntilTheyGetAColour) {
    const auto left = Target("BrowLeft"), right = Target("BrowRight");
    const auto visualizer = AddVisualizer<BrowsPrefabsVisualizer>(CustomizationType::Brows);
    visualizer->SetTargets(left, right);
    // Kept by pointer so the test can see when a renderer stops wearing the template's material.
    const auto brow = NamedMaterial("Brow");
    AddPart("Parts/ArchLeft", {brow});
    AddPart("Parts/ArchRight", {brow});
    const auto body = Body();
    // With _colorable set and no colour in the look, these brows are meant to wear the body's
    // material.
    const auto arches = Item<BrowsConfig>({{"customizationType", "Brows"},
                                           {"_id", "Arches"},
                                           {"_colorable", true},
                                           {"_leftBrowReference", "Parts/ArchLeft"},
                                           {"_rightBrowReference", "Parts/ArchRight"}});
    auto look = Look({body, arches});
    Await(visualizer->ApplyProfile(look, true));
    // The body material can arrive after the apply task has ended, so the wait is on the renderer
    // itself. The three frames that follow would bring a second load or holder to light.
    loop.RunUntil([&] { return RendererUnder(right)->SharedMaterial() != brow; });
    loop.RunFrames(3);
    for (const auto& target : {left, right})
        EXPECT_EQ(RendererUnder(target)->SharedMaterial()->Name(), "Body/PinkBrows");
    // Two renderers wear the material, yet the count is one, since the visualiser holds a single
    // container for both brows.
    EXPECT_EQ(service->HoldersOf(*body->BrowsMaterial()), 1) << "one container, held once";
    EXPECT_EQ(source->LoadCount("Body/PinkBrows"), 1);

    // Another body: its brows material replaces the first at the next application.
    const auto mint = Body("Mint");
    // Only the body changes; the item stays the same, so the new material must come from comparing
    // bodies and not from a new part.
    look.body = mint;
    Await(visualizer->ApplyProfile(look, true));
    loop.RunUntil([&] { return RendererUnder(left)->SharedMaterial()->Name() == "Body/MintBrows"; });
    loop.RunFrames(3);
    EXPECT_EQ(RendererUnder(right)->SharedMaterial()->Name(), "Body/MintBrows");
    // No value at all, rather than zero, means the service keeps no record of the old material.
    EXPECT_EQ(service->HoldersOf(*body->BrowsMaterial()), std::nullopt);
    EXPECT_EQ(service->HoldersOf(*mint->BrowsMaterial()), 1);

    // A colour of their own takes the brows off the body's material, which then has no reason to
    // be held.
    look.SetColor("Arches", Engine::Color(0, 0, 1, 1));
    Await(visualizer->ApplyProfile(look, true));
    EXPECT_EQ(service->HoldersOf(*mint->BrowsMaterial()), std::nullopt) << "handed back";
    for (const auto& target : {left, right}) {
        // The name comes from the template's material and the colour from the look, so each brow
        // wears a coloured copy. The check after the loop shows that the original kept its colour.
        EXPECT_EQ(RendererUnder(target)->SharedMaterial()->Name(), "Brow");
        EXPECT_EQ(RendererUnder(target)->SharedMaterial()->Color(), Engine::Color(0, 0, 1, 1));
    }
    EXPECT_NE(brow->Color(), Engine::Color(0, 0, 1, 1));
}

// The template has two slots, skin in 0 and fur in 1, and the item names slot 1. A material from
// the look and later a colour must both land there and leave slot 0 as it was.
TEST_F(PartVisualizersTest, TheBeardTakesTheLooksMaterialInItsColourableSlotOnly) {
    const auto target = Target("Beard");
    const auto visualizer = AddVisualizer<BeardVisualiser>(CustomizationType::Beard);
    visualizer->SetTargetTransform(target);
    const auto fur = NamedMaterial("Fur");
    AddPart("Parts/Goatee", {skin, fur});
    const auto goatee = Item<BeardConfig>({{"customizationType", "Beard"},
                                           {"_id", "Goatee"},
                                           {"_assetReference", "Parts/Goatee"},
                                           {"ColorableMaterialIndex", 1}});
    auto look = Look({goatee});
    const auto gold = NamedMaterial("Gold");
    (*look.Materials)["Goatee"] = {"Gold", gold};
    Await(visualizer->ApplyProfile(look, true));
    // This vector is a copy of the renderer's list, which is why it is read again after the next
    // application.
    auto materials = RendererUnder(target)->SharedMaterials();
    // Checked with ASSERT because slots 0 and 1 are indexed next.
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0], skin);
    EXPECT_EQ(materials[1]->Name(), "Gold");
    EXPECT_NE(materials[1], gold) << "a copy";

    // With the material entry gone, the colour is the only entry left for the item.
    look.Materials->erase("Goatee");
    look.SetColor("Goatee", Engine::Color(0, 1, 0, 1));
    Await(visualizer->ApplyProfile(look, true));
    materials = RendererUnder(target)->SharedMaterials();
    EXPECT_EQ(materials[1]->Color(), Engine::Color(0, 1, 0, 1));
    EXPECT_NE(fur->Color(), Engine::Color(0, 1, 0, 1)) << "the template's material stays as it is";
}

// Starts every nose test with a visualiser on its target and a two-slot nose whose slot 1, the
// tip, may be replaced by the body's nose material.
class NoseTest : public PartVisualizersTest {
  protected:
    void SetUp() override {
        // The base goes first because AddVisualizer injects from the container it composes.
        PartVisualizersTest::SetUp();
        target = Target("Nose");
        visualizer = AddVisualizer<NosePrefabVisualizer>(CustomizationType::Nose);
        visualizer->SetTargetTransform(target);
        AddPart("Parts/Button", {skin, tip});
        button = Item<NoseConfig>({{"customizationType", "Nose"},
                                   {"_id", "Button"},
                                   {"_prefabReference", "Parts/Button"},
                                   {"adjustBodyMaterial", true},
                                   {"adjustableMaterialIndex", 1}});
    }

    Engine::Ref<Engine::Transform> target;
    Engine::Ref<NosePrefabVisualizer> visualizer;
    // Member initialisers run before SetUp, so the tip exists when the template is registered
    // there.
    std::shared_ptr<Engine::Material> tip = NamedMaterial("Tip");
    std::shared_ptr<const NoseConfig> button;
};

TEST_F(NoseTest, TheBodysNoseMaterialIsLoadedOnceForTheSameBody) {
    const auto body = Body();
    const auto look = Look({body, button});
    // The same look is applied twice. The second time the body is unchanged, so its nose material
    // must be neither loaded nor held again.
    Await(visualizer->ApplyProfile(look, true));
    Await(visualizer->ApplyProfile(look, true));
    EXPECT_EQ(source->LoadCount("Body/PinkNose"), 1);
    EXPECT_EQ(service->HoldersOf(*body->NoseMaterial()), 1);
    EXPECT_TRUE(target->GameObject().ActiveSelf());
    const auto materials = RendererUnder(target)->SharedMaterials();
    ASSERT_EQ(materials.size(), 2u);
    // Slot 0 is outside the adjustable index and still has the template's own material; slot 1 has
    // changed from the tip to the body's.
    EXPECT_EQ(materials[0], skin);
    EXPECT_EQ(materials[1]->Name(), "Body/PinkNose");

    // Destroying the visualiser has to release the container it still holds; the frame gives the
    // destruction time to take effect.
    Engine::Destroy(visualizer);
    loop.RunFrame();
    EXPECT_EQ(service->HoldersOf(*body->NoseMaterial()), std::nullopt) << "handed back with the visualiser";
}

// The item asks for the body's material but the look has no body. The nose must still appear, and
// comparing pointers shows that both slots kept the template's materials.
TEST_F(NoseTest, WithoutABodyTheNoseShowsInItsOwnMaterials) {
    Await(visualizer->ApplyProfile(Look({button}), true));
    EXPECT_EQ(Children(target), Strings{"Button(Clone)"});
    EXPECT_TRUE(target->GameObject().ActiveSelf());
    EXPECT_EQ(RendererUnder(target)->SharedMaterials(),
              (std::vector<std::shared_ptr<Engine::Material>>{skin, tip}));
}

// One part's load fails for good while another's succeeds in the same look. The failure has to
// stay with the mustache and be logged, and it must not be remembered against the item.
TEST_F(PartVisualizersTest, ATemplateThatCannotBeLoadedIsGivenUpAndTheRestOfTheLookApplies) {
    const auto mustacheTarget = Target("Mustache"), beardTarget = Target("Beard");
    const auto mustache = AddMustache(mustacheTarget);
    const auto beard = AddVisualizer<BeardVisualiser>(CustomizationType::Beard);
    beard->SetTargetTransform(beardTarget);
    const auto broken = Mustache("Broken");
    AddPart("Parts/Goatee", {skin});
    const auto goatee = Item<BeardConfig>(
        {{"customizationType", "Beard"}, {"_id", "Goatee"}, {"_assetReference", "Parts/Goatee"}});
    // Exactly as many failures as the service makes attempts: the first application uses them all
    // up, and a later load goes through.
    source->FailNext("Parts/Broken", Services::Assets::AssetsService::MaxLoadAttempts);
    const auto look = Look({broken, goatee});
    // Both tasks have to complete, even though the mustache ends up with nothing to show.
    Await(Async::WhenAll(mustache->ApplyProfile(look, true), beard->ApplyProfile(look, true)));
    EXPECT_EQ(Children(mustacheTarget), Strings{});
    EXPECT_EQ(Children(beardTarget), Strings{"Goatee(Clone)"});
    bool named = false;
    // Looks for the phrase anywhere in the captured errors, so other errors and the wording around
    // it do not matter.
    for (const auto& error : log.Messages(Engine::LogType::Error))
        named = named || error.find("could not be loaded") != std::string::npos;
    EXPECT_TRUE(named);

    // The item is tried again when the look is applied again.
    Await(mustache->ApplyProfile(look, true));
    EXPECT_EQ(Children(mustacheTarget), Strings{"Broken(Clone)"});
}

}  // namespace
