/*
 * Runs the six part visualisers against generated pet content read from disk instead of scripted
 * assets. The fixture loads the catalogue and the items, puts the model under the pet and makes a
 * target for each key point in the generated file. The main test gives every visualiser its
 * targets, applies one look to all of them at once, lets the loads and the growing finish, and
 * then applies an empty look to see everything go. A separate test composes the hiding installer
 * in a context of its own.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "async/when_all.h"
#include "engine/assets/asset_source.h"
#include "engine/rendering/mesh_filter.h"
#include "engine/testing/temp_dir.h"
#include "part_visualizers_support.h"
#include "pet/view/customization/utils/customization_hiding_installer.h"
#include "pet/view/customization/utils/customization_hiding_manager.h"
#include "pet/view/customization/visualizers/concrete/beard_visualiser.h"
#include "pet/view/customization/visualizers/concrete/brows_prefabs_visualizer.h"
#include "pet/view/customization/visualizers/concrete/hair_visualiser.h"
#include "pet/view/customization/visualizers/concrete/mustache_visualiser.h"
#include "pet/view/customization/visualizers/concrete/nose_prefab_visualizer.h"
#include "pet/view/customization/visualizers/concrete/teeth_prefabs_visualizer.h"
#include "pet_content/content.h"

namespace {

using namespace PartVisualizersTesting;
using namespace Game::Customization;
using namespace Game::Mooble::View::Customization::Visualizers::Concrete;
using Game::Mooble::View::Customization::Utils::CustomizationHidingInstaller;
using Game::Mooble::View::Customization::Utils::CustomizationHidingManager;

// The generated content, made once for the suite.
StorageTesting::TempDir& Content() {
    // The two statics are initialised in this order on the first call, so the folder exists before
    // content is written into it. The comma expression runs Generate for its effect and yields
    // true, which gives the static a value; later calls skip both lines and return the same
    // folder.
    static StorageTesting::TempDir folder;
    static const bool made = (PetContent::Generate(folder.Path()), true);
    (void)made;
    return folder;
}

// The generated pet with one target per key point, the part visualisers on it.
class GeneratedPartsTest : public PartVisualizersFixture {
  protected:
    // Content() is called while the base arguments are being built, so the content is on disk
    // before the catalogue is read. Passing a file source makes the assets read real files; the
    // base's scripted source then serves nothing here.
    GeneratedPartsTest()
        : PartVisualizersFixture(std::make_shared<Engine::AssetCatalog>(
                                     Engine::AssetCatalog::Load(Content().Path() / "catalog.json")),
                                 std::make_shared<Engine::FileAssetSource>()) {}

    void SetUp() override {
        PartVisualizersFixture::SetUp();
        // Keeps the first item of each type in file order and skips the later ones, so the tests
        // get one item per type.
        for (const auto& item : ItemConfigsReader::Load(Content().Path() / "pet/items.json", *catalog))
            if (!items.contains(item->CustomizationType())) items[item->CustomizationType()] = item;
        Await(assets->InstantiateAsync("Pet/Model", Engine::Ref<Engine::Transform>(pet->Transform())));
        std::ifstream in(Content().Path() / "pet/body_key_points.json");
        const auto keyPoints = Json::Parse(std::string(std::istreambuf_iterator<char>(in), {}));
        for (const auto& point : keyPoints["keyPoints"]) {
            const auto target = Target(point["name"].get<std::string>());
            const auto& p = point["position"];
            // The sign of x is flipped on the way in: a key point stored at (0.1, 0.5, 0.2)
            // becomes a target at (-0.1, 0.5, 0.2).
            target->SetLocalPosition({-p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
            targets[point["name"].get<std::string>()] = target;
        }
    }

    std::map<CustomizationType, std::shared_ptr<const BaseCustomizationItemConfig>> items;
    std::map<std::string, Engine::Ref<Engine::Transform>> targets;
};

TEST_F(GeneratedPartsTest, EveryPartObjectKindSitsOnItsTarget) {
    auto brows = AddVisualizer<BrowsPrefabsVisualizer>(CustomizationType::Brows);
    // The names must match the key points file exactly, since looking up an absent name in the map
    // inserts an empty reference instead of failing.
    brows->SetTargets(targets["BrowLeft"], targets["BrowRight"]);
    auto teeth = AddVisualizer<TeethPrefabsVisualizer>(CustomizationType::Teeth);
    teeth->SetTargets(targets["TopJaw"], targets["BottomJaw"]);
    auto hair = AddVisualizer<HairVisualiser>(CustomizationType::Hair);
    hair->SetTargetTransform(targets["TopHead"]);
    auto nose = AddVisualizer<NosePrefabVisualizer>(CustomizationType::Nose);
    nose->SetTargetTransform(targets["Nose"]);
    auto mustache = AddVisualizer<MustacheVisualiser>(CustomizationType::Mustache);
    mustache->SetTargetTransform(targets["Mustache"]);
    auto beard = AddVisualizer<BeardVisualiser>(CustomizationType::Beard);
    beard->SetTargetTransform(targets["Beard"]);

    // The body belongs in the look although no visualiser for it is added: the brows and the nose
    // take materials from it.
    auto look =
        Look({items[CustomizationType::Body], items[CustomizationType::Brows],
              items[CustomizationType::Teeth], items[CustomizationType::Hair], items[CustomizationType::Nose],
              items[CustomizationType::Mustache], items[CustomizationType::Beard]});
    const Engine::Color gold(1, 0.8f, 0.2f, 1);
    look.SetColor(look.hair->Id(), gold);
    std::vector<Async::Task<>> applying;
    // The list type is spelled out because the six pointers have different classes and would not
    // deduce to a common one. The tasks are all started before any is awaited, so the parts load
    // side by side.
    for (AssetReferenceCustomizationVisualizer* visualizer :
         std::initializer_list<AssetReferenceCustomizationVisualizer*>{
             brows.Get(), teeth.Get(), hair.Get(), nose.Get(), mustache.Get(), beard.Get()})
        applying.push_back(visualizer->ApplyProfile(look, true));
    Await(Async::WhenAll(std::move(applying)));
    // The brows' body material is waited for apart from the apply tasks. The further half second
    // lets the parts reach full size before their scale is compared with one.
    loop.RunUntil([&] { return brows->BrowsBodyMaterialContainer() != nullptr; });
    loop.RunFor(0.5);

    for (const char* name :
         {"BrowLeft", "BrowRight", "TopJaw", "BottomJaw", "TopHead", "Nose", "Mustache", "Beard"}) {
        const auto& target = targets[name];
        // Stops the test here if the target is empty, because GetChild(0) is used below.
        ASSERT_EQ(Children(target).size(), 1u) << name;
        EXPECT_TRUE(Children(target)[0].ends_with("(Clone)")) << name;
        auto& part = target->GetChild(0);
        EXPECT_EQ(part.LocalScale(), Engine::Vector3::One()) << name << ": fully grown";
        const auto meshes = part.GameObject().GetComponentsInChildren<Engine::MeshFilter>(true);
        ASSERT_FALSE(meshes.empty()) << name;
        EXPECT_GT(meshes[0]->SharedMesh()->VertexCount(), 0) << name;
        EXPECT_TRUE(target->GameObject().ActiveSelf()) << name;
    }
    // The brows wear the body's brows material, the button nose the body's nose material.
    const auto browsMaterial = brows->BrowsBodyMaterialContainer()->Asset();
    for (const char* name : {"BrowLeft", "BrowRight"})
        EXPECT_EQ(RendererUnder(targets[name])->SharedMaterial()->Color(), browsMaterial->Color()) << name;
    ASSERT_TRUE(nose->NoseBodyMaterialContainer());
    const auto* button = dynamic_cast<const NoseConfig*>(look.nose.get());
    // The look holds the nose under a more general type, so the cast is needed to reach the slot
    // index. The next line reads the slot that the body's material should have replaced.
    ASSERT_TRUE(button && button->AdjustBodyMaterial());
    EXPECT_EQ(RendererUnder(targets["Nose"])->SharedMaterials()[button->AdjustableMaterialIndex()]->Color(),
              nose->NoseBodyMaterialContainer()->Asset()->Color());
    // Every mesh of the hair takes its colour.
    for (const auto& renderer :
         targets["TopHead"]->GameObject().GetComponentsInChildren<Engine::Renderer>(true))
        EXPECT_EQ(renderer->SharedMaterial()->Color(), gold);

    // Taking everything off empties every target and hands every container back.
    applying.clear();
    // An empty look has no item for these six types, so each visualiser has to take off what it
    // wears. The task vector was moved from earlier, which is why it is cleared before being
    // filled again.
    for (AssetReferenceCustomizationVisualizer* visualizer :
         std::initializer_list<AssetReferenceCustomizationVisualizer*>{
             brows.Get(), teeth.Get(), hair.Get(), nose.Get(), mustache.Get(), beard.Get()})
        applying.push_back(visualizer->ApplyProfile(Look({}), true));
    Await(Async::WhenAll(std::move(applying)));
    // Parts that shrink away are still children when their tasks end, so time has to pass before
    // the targets are counted.
    loop.RunFor(0.5);
    for (const auto& [name, target] : targets) EXPECT_TRUE(Children(target).empty()) << name;
    EXPECT_EQ(brows->BrowsBodyMaterialContainer(), nullptr);
    EXPECT_EQ(nose->NoseBodyMaterialContainer(), nullptr);
}

TEST(CustomizationHidingInstallerTest, MakesItsManagerWithTheContainer) {
    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry registry{&loop.Loop()};
    auto installer = Engine::GameObject::Create("Installers")->AddComponent<CustomizationHidingInstaller>();
    Di::Context scene{"Main"};
    scene.AddInstaller(installer.Lock()).Compose();
    EXPECT_TRUE(scene.Container().Resolve<CustomizationHidingManager>());
    // Passes only if the installer also binds something as IInitializable, the interface through
    // which a container can start it.
    EXPECT_TRUE(scene.Container().Resolve<Di::IInitializable>());
}

}  // namespace
