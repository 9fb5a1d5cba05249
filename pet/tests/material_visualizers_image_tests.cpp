/*
 * Renders two generated pets with a real renderer and checks that each shows its own body colour
 * and eyes, first by sampled pixels and then against a reference picture. The suite generates the
 * content once, and each test sets up a camera, a light and an assets service over it. A pet is
 * instantiated from the model template, its visualisers are given their renderers and injected,
 * and only then do they apply a profile. The frame is drawn after all those passes have ended,
 * since the materials arrive through asynchronous loads.
 */
#include <gtest/gtest.h>

#include "di/di.h"
#include "engine/assets/addressables.h"
#include "engine/assets/asset_source.h"
#include "engine/assets/material_document.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/display_size.h"
#include "engine/rendering/light.h"
#include "engine/rendering/png.h"
#include "engine/rendering/renderer.h"
#include "engine/rendering/texture_2d.h"
#include "engine/testing/temp_dir.h"
#include "foundation/services/assets/assets_service.h"
#include "foundation/services/assets/assets_service_installer.h"
#include "material_visualizers_support.h"
#include "pet/appearance/item_configs_reader.h"
#include "pet/view/customization/visualizers/body_material_visualizer.h"
#include "pet/view/customization/visualizers/eyes_visualizer.h"
#include "pet_content/content.h"
#include "render_image_support.h"

namespace {

using namespace Game::Customization;
using Engine::Ref;

// The generated content, made once for the suite.
struct Content {
    // Declared first so that it is destroyed last: the catalogue refers to files inside this
    // folder.
    StorageTesting::TempDir folder;
    std::shared_ptr<Engine::AssetCatalog> catalog;
    std::vector<std::shared_ptr<const BaseCustomizationItemConfig>> items;

    Content() {
        // The order matters: the catalogue is read from the generated files, and the items are
        // then loaded against that catalogue.
        PetContent::Generate(folder.Path());
        catalog = std::make_shared<Engine::AssetCatalog>(
            Engine::AssetCatalog::Load(folder.Path() / "catalog.json"));
        items = ItemConfigsReader::Load(folder.Path() / "pet/items.json", *catalog);
    }

    template <class T>
    std::shared_ptr<const T> Item(const std::string& id) const {
        // The id picks the item and the cast then checks its class. The result is null when the id
        // is unknown, which also records a failure, and when the item is of another class.
        for (const auto& item : items)
            if (item->Id() == id) return std::dynamic_pointer_cast<const T>(item);
        ADD_FAILURE() << "no item " << id;
        return nullptr;
    }
};

// The file source leaves a material document's textures to its caller: this one loads them from
// the catalogue's files at once.
std::shared_ptr<Engine::FileAssetSource> SourceWithMaterialTextures(
    std::shared_ptr<Engine::AssetCatalog> catalog) {
    auto source = std::make_shared<Engine::FileAssetSource>();
    // Only the decoding of materials is replaced. The lambda holds the catalogue by shared
    // pointer, so it stays alive as long as the decoder does.
    source->SetDecoder(Engine::AssetKind::Material, [catalog](const Engine::AssetLocation& location) {
        auto document = Engine::ParseMaterialDocument(Engine::FileAssetSource::ReadFile(location.path),
                                                      location.entry.address);
        for (const auto& [property, key] : document.textureKeys) {
            // A texture key is an address in the catalogue, whose entry gives a file name relative
            // to the catalogue's root. The picture is read synchronously, so the material already
            // has its textures when the decoder returns it.
            const Engine::PixelBuffer pixels = Engine::Png::Read(catalog->Root() / catalog->Find(key)->file);
            auto texture = std::make_shared<Engine::Texture2D>(pixels.Width(), pixels.Height());
            texture->SetPixels32(pixels.Data());
            texture->Apply();
            document.material->SetTexture(property, texture);
        }
        return Engine::AnyAsset(document.material);
    });
    return source;
}

class MaterialVisualizersImageTest : public RenderTest::SceneTest {
  protected:
    static constexpr int kWidth = 200, kHeight = 140;

    static void SetUpTestSuite() {
        SceneTest::SetUpTestSuite();
        // Made after the base class has set up its suite and deleted before the base tears it
        // down.
        content = new Content();
    }
    static void TearDownTestSuite() {
        delete content;
        content = nullptr;
        SceneTest::TearDownTestSuite();
    }

    void SetUp() override {
        SceneTest::SetUp();
        Engine::DisplaySize::Set(kWidth, kHeight);
        // The asset system exists before the installer composes the assets service that loads
        // through it.
        assets = std::make_shared<Engine::Addressables>(content->catalog,
                                                        SourceWithMaterialTextures(content->catalog));
        project.AddInstaller<Services::Assets::AssetsServiceInstaller>().Compose();
        auto camera = Engine::GameObject::Create("camera");
        // In front of the pet, looking back at its face.
        camera->Transform().SetLocalPosition({0, 1.0f, 7.5f});
        // The half turn about y points the camera's forward from +z to -z, back towards the pets
        // near the origin.
        camera->Transform().SetLocalRotation(Engine::Quaternion::Euler(4, 180, 0));
        auto lens = camera->AddComponent<Engine::Camera>();
        lens->SetFieldOfView(22);
        lens->SetClearFlags(Engine::CameraClearFlags::SolidColor);
        lens->SetBackgroundColor(Engine::Color(0.99f, 0.95f, 0.9f, 1));
        auto sun = Engine::GameObject::Create("sun")->AddComponent<Engine::Light>();
        sun->Transform().SetForward({0.4f, -0.8f, -0.6f});
    }

    template <class T>
    T Await(Async::Task<T> task) {
        // Tasks advance only while frames run, so waiting means running them, 600 at most. A task
        // that failed throws its exception from GetResult and so fails the test.
        for (int i = 0; i < 600 && !task.IsCompleted(); ++i) Frame();
        return task.GetResult();
    }

    // The generated pet, and its renderers by object name.
    Ref<Engine::GameObject> Pet() {
        auto model = Await(assets->LoadAssetAsync<Engine::Template>("Pet/Model"));
        return Engine::Instantiate(*model);
    }
    // The renderers come back in the order the pet lists them, not in the order of the names. A
    // name that is absent changes the count and fails the check.
    static std::vector<Ref<Engine::Renderer>> Named(Engine::GameObject& pet,
                                                    std::initializer_list<const char*> names) {
        std::vector<Ref<Engine::Renderer>> found;
        for (const auto& renderer : pet.GetComponentsInChildren<Engine::Renderer>())
            for (const char* name : names)
                if (renderer->GameObject().Name() == name) found.push_back(renderer);
        EXPECT_EQ(found.size(), names.size());
        return found;
    }

    static inline Content* content = nullptr;
    Di::Context project{"Project"};
    std::shared_ptr<Engine::Addressables> assets;
};

// Two pets side by side on the one shared body material, each in its own colour and eyes.
TEST_F(MaterialVisualizersImageTest, TwoPetsInTheirOwnBodyColoursAndEyes) {
    struct Look {
        const char* eyes;
        Engine::Color colour;
        float x;
    };
    // The camera looks back at the pets, so +x is on the left of the picture.
    const std::vector<Look> looks = {{"Eyes_Sky", Engine::Color(0.55f, 0.79f, 0.99f, 1), 1.05f},
                                     {"Eyes_Leaf", Engine::Color(1.0f, 0.92f, 0.5f, 1), -1.05f}};
    // Both pets wear this one item, so the difference in colour can come only from their profiles.
    const auto body = content->Item<BodyConfig>("Body_BubbleGumPink");
    std::vector<Async::Task<>> passes;
    std::vector<Ref<Engine::GameObject>> pets;
    for (const auto& look : looks) {
        auto pet = Pet();
        // At 7.5 units from the camera, with a 22 degree view and a 200 by 140 picture, about 2.08
        // units fit on either side of the centre. An offset of 1.05 therefore puts a pet's middle
        // about 50 pixels from the centre, where the colours are sampled.
        pet->Transform().SetLocalPosition({look.x, 0, 0});
        pet->Transform().SetLocalScale({0.8f, 0.8f, 0.8f});
        auto bodyVisualizer = pet->AddComponent<BodyMaterialVisualizer>();
        bodyVisualizer->SetCustomizationType(CustomizationType::Body);
        bodyVisualizer->SetRenderers(Named(*pet, {"BodyMesh"}));
        auto eyesVisualizer = pet->AddComponent<EyesVisualizer>();
        eyesVisualizer->SetCustomizationType(CustomizationType::Eyes);
        eyesVisualizer->SetRenderers(Named(*pet, {"EyeLeft", "EyeRight"}));
        // AddComponent does not inject, so the visualisers are handed the project's container
        // here, before their first pass asks for an asset.
        for (Di::IInjectable* visualizer :
             std::initializer_list<Di::IInjectable*>{bodyVisualizer.Get(), eyesVisualizer.Get()})
            visualizer->Inject(project.Container());
        auto profile = VisualizersTest::Look();
        profile.body = body;
        profile.eyes = content->Item<EyesConfig>(look.eyes);
        // The colour is stored under the body item's id, which is how the visualiser looks it up.
        // Both profiles use the same id, each in its own colour map.
        profile.SetColor(body->Id(), look.colour);
        // The passes are started without waiting, so the loads for both pets can overlap as they
        // would in a scene.
        passes.push_back(bodyVisualizer->ApplyProfile(profile, true));
        passes.push_back(eyesVisualizer->ApplyProfile(profile, true));
        pets.push_back(pet);
    }
    for (auto& pass : passes) Await(pass);
    renderer->RenderFrame();
    const Engine::PixelBuffer frame = renderer->ReadDisplay();
    // Each belly in its own colour: blue on the left, yellow on the right.
    const Engine::Color32 left = frame.Get(kWidth / 4, kHeight / 2),
                          right = frame.Get(kWidth * 3 / 4, kHeight / 2);
    // The sky colour has 0.44 more blue than red, about 112 of 255, and the yellow 0.5 more red
    // than blue, about 127. Margins of 40 and 50 leave room for lighting but still fail if the two
    // pets share a colour.
    EXPECT_GT(left.b, left.r + 40);
    EXPECT_GT(right.r, right.b + 50);
    EXPECT_TRUE(RenderTest::MatchesReference(frame, "pet_two_looks"));
    // The visualisers hand their materials back before the assets service goes.
    for (const auto& pet : pets) Engine::DestroyImmediate(pet);
}

}  // namespace
