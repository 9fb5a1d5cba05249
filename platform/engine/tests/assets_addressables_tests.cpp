/*
 * Checks loading by address or GUID, the counting of holders, and the decoding of files into
 * assets. The fixture tests use a scripted source that can delay, hold or fail a load, so sharing,
 * cancelling and release can be observed frame by frame. The FileAssetSource tests write small
 * files to a temporary folder, catalogue them and load them through Addressables. In both groups a
 * load is a task that the virtual loop carries forward, so a test runs frames before it reads a
 * result. Each successful load or live instance is one hold on the asset, and the last release
 * unloads it.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "assets_test_support.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/asset_reference.h"
#include "engine/assets/sprite_data.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/video_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/wav.h"
#include "engine/rendering/material.h"
#include "engine/rendering/png.h"
#include "engine/rendering/texture_2d.h"
#include "engine/testing/temp_dir.h"
#include "engine/ui/render_assets.h"
#include "gltf_test_support.h"

namespace {

using namespace Engine;
using AssetsTest::FailureOf;
using AssetsTest::Guid;

// Holds one material, one sprite and one template, under Guid(1) to Guid(3). The catalogue says
// what exists and the source supplies the objects, so each asset is entered in both before Start()
// runs.
class AddressablesTest : public AssetsTest::AssetsFixture {
  protected:
    AddressablesTest() {
        catalog->Add({"Materials/Red", Guid(1), AssetKind::Material, "red.json", {}});
        catalog->Add({"Sprites/Star", Guid(2), AssetKind::Sprite, "star.png", {}});
        // Both the catalogue's builder and the source's template count into hatsBuilt, so a hat is
        // counted whichever of the two builds it.
        catalog->AddTemplate("Items/Hat", Guid(3), [this] {
            ++hatsBuilt;
            return GameObject::Create("Hat");
        });
        red->SetColor("_Color", Color(1, 0, 0, 1));
        source->Provide("Materials/Red", red);
        source->Provide(Guid(2), std::make_shared<SpriteData>(SpriteData{"Star", "star.png", {1, 2, 3}}));
        source->Provide("Items/Hat", std::make_shared<Template>("Items/Hat", [this] {
                            ++hatsBuilt;
                            return GameObject::Create("Hat");
                        }));
        Start();
    }

    // Member initialisers run before the constructor's body, so the material exists when the body
    // colours it and gives it to the source. Tests compare loaded assets with this pointer to
    // prove that the same object came back.
    std::shared_ptr<Material> red = std::make_shared<Material>(Engine::Shader::Create("Standard"));
    int hatsBuilt = 0;
};

// The two first requests overlap and use different keys for one asset, so the source is asked once
// while two holders are counted.
TEST_F(AddressablesTest, LoadsByAddressAndGuidShareOneLoadAndCountHolders) {
    auto byAddress = assets->LoadAssetAsync<Material>("Materials/Red");
    auto byGuid = assets->LoadAssetAsync<Material>(Guid(1));
    EXPECT_FALSE(byAddress.IsCompleted()) << "a load ends in a later frame";
    EXPECT_EQ(Await(byAddress), red);
    EXPECT_EQ(Await(byGuid), red);
    EXPECT_EQ(source->LoadCount("Materials/Red"), 1);
    EXPECT_EQ(assets->ReferenceCount("Materials/Red"), 2);

    // Loaded already: the next holder gets it at once.
    auto third = assets->LoadAssetAsync<Material>("Materials/Red");
    EXPECT_TRUE(third.IsCompleted());
    // The count belongs to the asset and not to the key: asking by GUID also sees the holds taken
    // by address.
    EXPECT_EQ(assets->ReferenceCount(Guid(1)), 3);

    // Release takes the asset itself, and three holds need three releases. The count goes 3, 2, 1,
    // 0, and at 0 the asset is unloaded, so a fourth release has nothing to give back and throws.
    for (int i = 0; i < 3; ++i) assets->Release(red);
    EXPECT_FALSE(assets->IsLoaded("Materials/Red"));
    EXPECT_THROW(assets->Release(red), System::InvalidOperationException) << "released more often than held";

    EXPECT_EQ(Await(assets->LoadAssetAsync<Material>("Materials/Red")), red);
    EXPECT_EQ(source->LoadCount("Materials/Red"), 2) << "loaded again after the last release";
}

TEST_F(AddressablesTest, WrongKeysAndTypesFailWithoutHoldingAnything) {
    auto unknown = assets->LoadAssetAsync<Material>("Materials/Blue");
    EXPECT_EQ(FailureOf(unknown), "No asset is catalogued under the key 'Materials/Blue'.");

    auto wrongType = assets->LoadAssetAsync<Material>("Sprites/Star");
    // The mismatch is between the requested type and the loaded object, so the test lets the load
    // end before it reads the failure.
    loop.RunUntil([&] { return wrongType.IsCompleted(); });
    EXPECT_EQ(FailureOf(wrongType), "The asset 'Sprites/Star' is a SpriteData, not a Material.");
    // The failed request must give back its hold; a count left at 1 would keep the sprite loaded
    // with nobody able to release it.
    EXPECT_EQ(assets->ReferenceCount("Sprites/Star"), 0);

    auto sprite = Await(assets->LoadAssetAsync<SpriteData>("Sprites/Star"));
    EXPECT_EQ(sprite->bytes, (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(AddressablesTest, FailuresReachEveryWaiterAndTheNextLoadTriesAgain) {
    // Only the next load is made to fail, so the retry at the end can succeed without resetting
    // the source.
    source->FailNext("Materials/Red", 1, "disk on fire");
    auto first = assets->LoadAssetAsync<Material>("Materials/Red");
    auto second = assets->LoadAssetAsync<Material>(Guid(1));
    loop.RunUntil([&] { return first.IsCompleted() && second.IsCompleted(); });
    EXPECT_EQ(FailureOf(first), "disk on fire");
    EXPECT_EQ(FailureOf(second), "disk on fire");
    EXPECT_EQ(assets->ReferenceCount("Materials/Red"), 0);

    EXPECT_EQ(Await(assets->LoadAssetAsync<Material>("Materials/Red")), red);
    // Two loads in all: the failed one, shared by both waiters, and the retry. A failure is
    // therefore not kept as the asset's result.
    EXPECT_EQ(source->LoadCount("Materials/Red"), 2);
}

TEST_F(AddressablesTest, ScriptedDelaysAndHoldsPaceTheLoad) {
    source->SetDelay("Materials/Red", 2.0);
    auto delayed = assets->LoadAssetAsync<Material>("Materials/Red");
    // 1.9 s is just short of the 2 s delay, and the further 0.2 s brings the total to 2.1 s, just
    // past it. The margin keeps the check clear of frame rounding.
    loop.RunFor(1.9);
    EXPECT_FALSE(delayed.IsCompleted());
    loop.RunFor(0.2);
    EXPECT_TRUE(delayed.IsCompleted());

    source->Hold("Sprites/Star");
    auto held = assets->LoadAssetAsync<SpriteData>("Sprites/Star");
    // A held load has no time limit: thirty frames pass without ending it, and only Resume lets it
    // go on.
    loop.RunFrames(30);
    EXPECT_FALSE(held.IsCompleted());
    source->Resume("Sprites/Star");
    loop.RunFrames(2);
    EXPECT_EQ(held.Status(), Async::TaskStatus::Succeeded);
}

TEST_F(AddressablesTest, InstancesHoldTheirTemplateUntilDestroyed) {
    auto parent = GameObject::Create("Head");
    std::vector<std::string> injected;
    // The hook is called with the components of the new instance. A bare hat yields exactly one
    // call, and the component reports its object's name, which already carries the "(Clone)"
    // suffix.
    auto hat = Await(assets->InstantiateAsync("Items/Hat", Ref<Transform>(parent->Transform()), false,
                                              [&](Component& c) { injected.push_back(c.Name()); }));
    EXPECT_EQ(hat->Transform().Parent().Get(), &parent->Transform());
    EXPECT_EQ(hat->Name(), "Hat(Clone)");
    EXPECT_THAT(injected, ::testing::ElementsAre("Hat(Clone)")) << "the hook sees the instance's components";
    auto other = Await(assets->InstantiateAsync(Guid(3)));
    // Each instance holds the template once, so two hats make a count of 2 although the template
    // is shared.
    EXPECT_EQ(assets->ReferenceCount("Items/Hat"), 2);

    // The result tells whether the object came from the asset system. The plain parent gives false
    // and is left alone.
    EXPECT_TRUE(assets->ReleaseInstance(*hat));
    EXPECT_FALSE(assets->ReleaseInstance(*parent)) << "not an instance of the asset system";
    // The check that the hat is gone and its hold returned comes after a full frame, not straight
    // after ReleaseInstance.
    loop.RunFrame();
    EXPECT_FALSE(hat);
    EXPECT_EQ(assets->ReferenceCount("Items/Hat"), 1);

    // This goes round ReleaseInstance, yet the hold must still be returned. It was the last one,
    // so the template is unloaded as well.
    DestroyImmediate(other);
    EXPECT_FALSE(assets->IsLoaded("Items/Hat")) << "destroyed by other means, it gives the template back too";
}

TEST_F(AddressablesTest, AnInstanceWhoseParentWentDuringTheLoadFails) {
    auto parent = GameObject::Create("Head");
    auto hat = assets->InstantiateAsync("Items/Hat", Ref<Transform>(parent->Transform()));
    // The parent dies while the template is still loading, so the Ref handed to InstantiateAsync
    // no longer has a target when the load ends.
    DestroyImmediate(parent);
    loop.RunUntil([&] { return hat.IsCompleted(); });
    EXPECT_THAT(FailureOf(hat), ::testing::HasSubstr("destroyed"));
    EXPECT_EQ(assets->ReferenceCount("Items/Hat"), 0);
    // No builder ran, so the lost parent is noticed before an object is made, and no orphaned hat
    // is left in the scene.
    EXPECT_EQ(hatsBuilt, 0);
}

TEST_F(AddressablesTest, ReferencesLoadOnceAndGiveBackWhatTheyHold) {
    auto reference = std::make_shared<AssetReferenceMaterial>(Guid(1));
    EXPECT_TRUE(reference->RuntimeKeyIsValid());
    EXPECT_EQ(reference->ToString(), "[" + Guid(1) + "]");
    auto load = reference->LoadAssetAsync();
    // IsValid turns true as soon as a load has begun, while IsDone waits for its end.
    EXPECT_TRUE(reference->IsValid());
    EXPECT_FALSE(reference->IsDone());
    // A reference holds at most one load. The second request fails by itself and leaves the first
    // running, which is awaited next and succeeds.
    EXPECT_EQ(FailureOf(reference->LoadAssetAsync()),
              "The asset reference [" + Guid(1) + "] is already loaded; release it before loading it again.");
    EXPECT_EQ(Await(load), red);
    EXPECT_EQ(reference->Asset().As<Material>(), red);

    // Equality compares which asset is meant, not whether it is loaded. Because a copy takes no
    // hold, destroying it cannot release what the original holds.
    AssetReferenceMaterial copy(*reference);
    EXPECT_TRUE(copy == *reference) << "equal: the same asset";
    EXPECT_FALSE(copy.IsValid()) << "a copy holds nothing";

    reference->ReleaseAsset();
    EXPECT_FALSE(reference->IsValid());
    EXPECT_FALSE(assets->IsLoaded("Materials/Red"));
    reference->ReleaseAsset();  // holds nothing: nothing happens

    // Released during its load: the load is cancelled and holds nothing.
    auto cancelled = reference->LoadAssetAsync();
    reference->ReleaseAsset();
    // The cancelled task still has to complete, as Canceled, so that whoever awaits it is not left
    // waiting.
    loop.RunUntil([&] { return cancelled.IsCompleted(); });
    EXPECT_EQ(cancelled.Status(), Async::TaskStatus::Canceled);
    EXPECT_FALSE(assets->IsLoaded("Materials/Red"));

    // Destroyed while holding: it gives its asset back.
    {
        AssetReferenceMaterial scoped(Guid(1));
        // The load is awaited so that the scope ends with a finished hold; releasing during a load
        // is the case above.
        Await(scoped.LoadAssetAsync());
        EXPECT_TRUE(assets->IsLoaded("Materials/Red"));
    }
    EXPECT_FALSE(assets->IsLoaded("Materials/Red"));
}

// The file source decodes each kind from the catalogue's folder.
TEST(FileAssetSourceTest, DecodesEachKindFromItsFile) {
    StorageTesting::TempDir dir;
    std::ofstream(dir / "red.json") << R"({"shader": "Mooble/Lips", "colors": {"_Color": [1, 0, 0, 1]}})";
    // These four bytes are no real image, and the load still succeeds: for an image file the
    // sprite keeps the raw bytes and leaves decoding to a later user.
    std::ofstream(dir / "star.png", std::ios::binary) << "PNG!";
    std::ofstream(dir / "intro.mp4", std::ios::binary) << "mp4";
    auto catalog = std::make_shared<AssetCatalog>(dir.Path());
    catalog->Add({"Materials/Lips/Red", Guid(1), AssetKind::Material, "red.json", {}});
    catalog->Add({"Sprites/Star", Guid(2), AssetKind::Sprite, "star.png", {}});
    catalog->Add({"Video/Intro", Guid(3), AssetKind::VideoClip, "intro.mp4", {}});
    catalog->Add({"Video/Missing", Guid(4), AssetKind::VideoClip, "missing.mp4", {}});
    // An unknown builder name is no error when the entry is added; it shows only when the template
    // is loaded.
    catalog->Add({"Items/Unbuilt", Guid(5), AssetKind::Template, {}, "NoSuchBuilder"});
    const auto pet = GltfTest::Write(GltfTest::Pet(), true);
    std::ofstream(dir / "pet.glb", std::ios::binary)
        .write(reinterpret_cast<const char*>(pet.data()), static_cast<std::streamsize>(pet.size()));
    // This is only the four-byte mark that opens a binary glTF file, with the rest of the header
    // cut off, so the parser must refuse it by name.
    std::ofstream(dir / "broken.glb", std::ios::binary) << "glTF";
    catalog->Add({"Models/Pet", Guid(6), AssetKind::Model, "pet.glb", {}});
    catalog->Add({"Models/Broken", Guid(7), AssetKind::Model, "broken.glb", {}});

    Engine::Testing::VirtualLoop loop;
    auto assets = std::make_shared<Addressables>(catalog, std::make_shared<FileAssetSource>());
    auto material = assets->LoadAssetAsync<Material>("Materials/Lips/Red");
    auto sprite = assets->LoadAssetAsync<SpriteData>("Sprites/Star");
    auto clip = assets->LoadAssetAsync<VideoClip>("Video/Intro");
    auto missing = assets->LoadAssetAsync<VideoClip>("Video/Missing");
    auto unbuilt = assets->LoadAnyAsync("Items/Unbuilt");
    auto model = assets->LoadAssetAsync<Template>("Models/Pet");
    auto broken = assets->LoadAssetAsync<Template>("Models/Broken");
    // All seven loads were started before this one frame, and all must have ended after it. The
    // failing ones must not hold up or spoil the others.
    loop.RunFrame();
    // The file gives no name, so the material takes the last part of its address:
    // "Materials/Lips/Red" becomes "Red".
    EXPECT_EQ(material.GetResult()->Name(), "Red");
    EXPECT_EQ(material.GetResult()->GetColor("_Color"), Color(1, 0, 0, 1));
    EXPECT_EQ(sprite.GetResult()->bytes.size(), 4u);
    EXPECT_EQ(clip.GetResult()->path, dir / "intro.mp4");
    EXPECT_THAT(FailureOf(missing), ::testing::HasSubstr("is missing"));
    EXPECT_THAT(FailureOf(unbuilt), ::testing::HasSubstr("No builder is registered"));
    EXPECT_EQ(model.GetResult()->Address(), "Models/Pet");
    EXPECT_THAT(FailureOf(broken), ::testing::HasSubstr("broken.glb"));
}

// Sprites of a sheet by "<sheet>/<sprite>": one texture for all of them.
TEST(FileAssetSourceTest, DecodesTheSpritesOfASheet) {
    StorageTesting::TempDir dir;
    // The image is 32 by 16: the panel takes the left 16 by 16 and the dot 8 by 8 starting at x =
    // 16, so both rectangles lie inside it.
    Png::Write(dir / "kit.png", PixelBuffer(32, 16));
    std::ofstream(dir / "kit.json") << R"({"image": "kit.png", "sprites": [
        {"name": "Panel", "rect": [0, 0, 16, 16], "border": [4, 4, 4, 4]}, {"name": "Dot", "rect": [16, 0, 8, 8]}]})";
    auto catalog = std::make_shared<AssetCatalog>(dir.Path());
    // All three entries name the same sheet file, and the part of the address after the slash
    // picks the sprite. "kit/Star" is catalogued but not in the sheet, so only its own load fails.
    catalog->Add({"kit/Panel", Guid(1), AssetKind::Sprite, "kit.json", {}});
    catalog->Add({"kit/Dot", Guid(2), AssetKind::Sprite, "kit.json", {}});
    catalog->Add({"kit/Star", Guid(3), AssetKind::Sprite, "kit.json", {}});

    Engine::Testing::VirtualLoop loop;
    auto assets = std::make_shared<Addressables>(catalog, std::make_shared<FileAssetSource>());
    auto panel = assets->LoadAssetAsync<Sprite>("kit/Panel");
    auto dot = assets->LoadAssetAsync<Sprite>("kit/Dot");
    auto star = assets->LoadAssetAsync<Sprite>("kit/Star");
    loop.RunFrame();
    EXPECT_EQ(panel.GetResult()->border, Vector4(4, 4, 4, 4));
    EXPECT_EQ(dot.GetResult()->rect, Rect(16, 0, 8, 8));
    EXPECT_EQ(panel.GetResult()->texture, dot.GetResult()->texture);
    EXPECT_THAT(FailureOf(star), ::testing::HasSubstr("has no sprite 'Star'"));
}

// Textures, sounds, texts and animator controllers by address; a broken file fails naming it.
TEST(FileAssetSourceTest, DecodesTexturesSoundsTextsAndControllers) {
    StorageTesting::TempDir dir;
    Png::Write(dir / "eye.png", PixelBuffer(8, 4));
    // One channel of 100 samples at 8000 Hz. The clip is encoded to real WAV bytes, so the 100
    // samples checked below have gone through the file and back.
    const auto tone = AudioClip::Create("tone", 100, 1, 8000, false);
    const auto wav = Audio::Wav::Encode(*tone);
    std::ofstream(dir / "tone.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    std::ofstream(dir / "points.json") << R"({"keyPoints": []})";
    std::ofstream(dir / "face.json")
        << R"({"name": "Face", "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})";
    // A lone brace is neither a PNG, a WAV nor complete JSON, so one content breaks all three
    // decoders.
    for (const char* broken : {"broken.png", "broken.wav", "broken_controller.json"})
        std::ofstream(dir / broken) << "{";
    auto catalog = std::make_shared<AssetCatalog>(dir.Path());
    struct Case {
        AssetKind kind;
        const char* good;
        const char* broken;  // null: any text is good
    };
    const Case cases[] = {{AssetKind::Texture, "eye.png", "broken.png"},
                          {AssetKind::AudioClip, "tone.wav", "broken.wav"},
                          {AssetKind::TextAsset, "points.json", nullptr},
                          {AssetKind::AnimatorController, "face.json", "broken_controller.json"}};
    // Counts up over all entries because a GUID may not repeat: four good files and three broken
    // ones use 1 to 7.
    int guid = 1;
    for (const auto& c : cases) {
        // The addresses are built from the kind's printed name, so the literals used for the loads
        // below depend on what ToString returns.
        catalog->Add({std::string(ToString(c.kind)) + "/Good", Guid(guid++), c.kind, c.good, {}});
        if (c.broken)
            catalog->Add({std::string(ToString(c.kind)) + "/Broken", Guid(guid++), c.kind, c.broken, {}});
    }

    Engine::Testing::VirtualLoop loop;
    auto assets = std::make_shared<Addressables>(catalog, std::make_shared<FileAssetSource>());
    auto texture = assets->LoadAssetAsync<Texture2D>("Texture/Good");
    auto clip = assets->LoadAssetAsync<AudioClip>("AudioClip/Good");
    auto text = assets->LoadAssetAsync<TextAsset>("TextAsset/Good");
    auto controller = assets->LoadAssetAsync<AnimatorController>("AnimatorController/Good");
    // Keeps each file name beside its task, so the check can ask that a failure names the very
    // file that caused it.
    std::vector<std::pair<std::string, Async::Task<AnyAsset>>> broken;
    for (const auto& c : cases)
        if (c.broken)
            broken.emplace_back(c.broken, assets->LoadAnyAsync(std::string(ToString(c.kind)) + "/Broken"));
    loop.RunFrame();
    EXPECT_EQ(texture.GetResult()->Width(), 8);
    // The name comes from the address "Texture/Good" and not from the file eye.png.
    EXPECT_EQ(texture.GetResult()->Name(), "Good");
    EXPECT_EQ(clip.GetResult()->Samples(), 100);
    EXPECT_EQ(text.GetResult()->text, R"({"keyPoints": []})");
    EXPECT_EQ(controller.GetResult()->layers.at(0).states.at(0).name, "Idle");
    for (const auto& [file, load] : broken) EXPECT_THAT(FailureOf(load), ::testing::HasSubstr(file)) << file;
}

}  // namespace
