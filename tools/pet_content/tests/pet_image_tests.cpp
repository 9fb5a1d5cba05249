#include <gtest/gtest.h>

#include "engine/assets/model.h"
#include "engine/objects/destroy.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/display_size.h"
#include "engine/rendering/light.h"
#include "engine/rendering/renderer.h"
#include "engine/rendering/skinned_mesh_renderer.h"
#include "engine/testing/temp_dir.h"
#include "pet_content/body.h"
#include "pet_content/eye_textures.h"
#include "pet_content/items.h"
#include "pet_content/pet.h"
#include "pet_content/rooms.h"
#include "pet_render_support.h"
#include "render_image_support.h"

using namespace Engine;

namespace {

class PetImageTest : public RenderTest::SceneTest {
  protected:
    static constexpr int kWidth = 160, kHeight = 200;

    void SetUp() override {
        SceneTest::SetUp();
        DisplaySize::Set(kWidth, kHeight);
        auto object = GameObject::Create("camera");
        // In front of the pet, looking back at its face.
        object->Transform().SetLocalPosition({0, 1.0f, 7.5f});
        object->Transform().SetLocalRotation(Quaternion::Euler(4, 180, 0));
        object->SetTag("MainCamera");
        auto camera = object->AddComponent<Camera>();
        camera->SetFieldOfView(22);
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(Color(0.99f, 0.95f, 0.9f, 1));
        auto sun = GameObject::Create("sun")->AddComponent<Light>();
        // From above, a little to the side and in front of the pet.
        sun->Transform().SetForward({0.4f, -0.8f, -0.6f});
    }

    // Each item at its key point: head items upright, face items facing out of the body.
    std::vector<Ref<GameObject>> Wear(const PetContent::Body& body,
                                      const std::vector<std::string>& addresses) {
        static const auto models = PetContent::MakeItemModels();
        std::vector<Ref<GameObject>> worn;
        for (const auto& address : addresses)
            for (const auto& model : models) {
                if (model.address != address) continue;
                const auto& point = PetContent::FindKeyPoint(body, model.anchor);
                const auto p = body.geometry.positions[point.vertexIndex];
                auto n = body.geometry.normals[point.vertexIndex];
                auto holder = GameObject::Create(address);
                holder->Transform().SetLocalPosition({-p.x, p.y, p.z});
                if (model.anchor != "TopHead" && model.anchor != "Bottom") {
                    const Vector3 out =
                        Vector3::Normalize(Vector3{-n.x, n.y, n.z} + Vector3::Forward() * 1.5f);
                    holder->Transform().SetLocalRotation(Quaternion::FromToRotation(Vector3::Forward(), out));
                }
                PetRenderTest::Instantiate(model.scene, holder->Transform());
                worn.push_back(holder);
            }
        EXPECT_EQ(worn.size(), addresses.size());
        return worn;
    }

    // The pet model as written and read back by the model loader, in the materials the look puts
    // on: the jelly properties of the documents, the default eyes' picture.
    Ref<GameObject> LoadedPet() {
        StorageTesting::TempDir folder;
        PetContent::Output output(folder.Path());
        PetContent::WritePet(output);
        auto pet = Gltf::Load(folder.Path() / "pet/pet.glb")->Build();
        const auto scene = PetContent::MakePetScene(PetContent::MakeBody());
        const auto eyes = PetRenderTest::ToTexture(PetContent::DrawEye(PetContent::EyeLooks().front()));
        int dressed = 0;
        for (const auto& renderer : pet->GetComponentsInChildren<Renderer>())
            for (const auto& node : scene.nodes) {
                if (node.mesh < 0 || node.name != renderer->GameObject().Name()) continue;
                const int material = scene.meshes[node.mesh].primitives[0].material;
                renderer->SetSharedMaterial(PetRenderTest::ToEngineMaterial(scene.materials[material],
                                                                            material == 4 ? eyes : nullptr));
                ++dressed;
            }
        EXPECT_EQ(dressed, 6);
        return pet;
    }

    // The loaded pet on its face and body animators, one frame in.
    Ref<GameObject> AnimatedPet() {
        auto pet = LoadedPet();
        const auto animators = PetRenderTest::AddAnimators(*pet);
        face = animators.face;
        body = animators.body;
        Frame();
        return pet;
    }
    void Seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) Frame();
    }
    // The highest row (rows count up from the bottom) that is not background, in the middle column.
    int TopOfPet(const PixelBuffer& frame) const {
        const Color32 background = frame.Get(kWidth / 2, kHeight - 1);
        for (int y = kHeight - 1; y >= 0; --y)
            if (!(frame.Get(kWidth / 2, y) == background)) return y;
        return -1;
    }
    Ref<Animator> face, body;

    Ref<GameObject> Pet() {
        const PetContent::Body body = PetContent::MakeBody();
        auto root = GameObject::Create("pet");
        // The eyes' material is the last of the pet's; default eyes.
        PetRenderTest::Instantiate(
            PetContent::MakePetScene(body), root->Transform(),
            {{4, PetRenderTest::ToTexture(PetContent::DrawEye(PetContent::EyeLooks().front()))}});
        return root;
    }
};

TEST_F(PetImageTest, IdlePetFromTheFront) {
    Pet();
    renderer->RenderFrame();
    const PixelBuffer frame = renderer->ReadDisplay();
    // A pink body below the face, the background round it.
    const Color32 belly = frame.Get(kWidth / 2, kHeight / 3);
    EXPECT_GT(belly.r, belly.g + 20);
    EXPECT_EQ(frame.Get(2, kHeight - 3), Color32(frame.Get(kWidth - 3, kHeight - 3)));
    // No dark specks on the face where it looks straight at the camera.
    int dark = 0;
    for (int y = 30; y < kHeight / 2 + 10; ++y)
        for (int x = kWidth / 4; x < kWidth * 3 / 4; ++x) {
            const Color32 c = frame.Get(x, y);
            dark += c.r + c.g + c.b < 150;
        }
    EXPECT_EQ(dark, 0);
    EXPECT_TRUE(RenderTest::MatchesReference(frame, "pet_idle_front"));
}

// The written file, read by the engine's model loader, shows the same pet.
TEST_F(PetImageTest, TheWrittenModelLoadsAndLooksTheSame) {
    LoadedPet();
    renderer->RenderFrame();
    EXPECT_TRUE(RenderTest::MatchesReference(renderer->ReadDisplay(), "pet_idle_front"));
}

// Mouth open in a smile and eyes shut: every face patch follows the body's shapes.
TEST_F(PetImageTest, FaceShapesOpenTheMouthAndCloseTheEyes) {
    auto pet = LoadedPet();
    int shaped = 0;
    for (const auto& skinned : pet->GetComponentsInChildren<SkinnedMeshRenderer>())
        for (const char* shape : {"JawOpen", "Smile", "Blink"}) {
            const int index = skinned->SharedMesh()->GetBlendShapeIndex(shape);
            if (index < 0) continue;
            skinned->SetBlendShapeWeight(index, 100);
            ++shaped;
        }
    EXPECT_EQ(shaped, 4 * 3 + 2);  // body and its three patches, and the eyes' blink
    renderer->RenderFrame();
    EXPECT_TRUE(RenderTest::MatchesReference(renderer->ReadDisplay(), "pet_talking_blinking"));
}

TEST_F(PetImageTest, DressedUpPets) {
    const PetContent::Body body = PetContent::MakeBody();
    const std::vector<std::vector<std::string>> looks = {
        {"Pet/Hat/Party", "Pet/Nose/Carrot", "Pet/Mustache/Curly", "Pet/Brows/ArchLeft",
         "Pet/Brows/ArchRight"},
        {"Pet/Hat/Crown", "Pet/Accessory/Glasses", "Pet/Beard/Fluffy", "Pet/Teeth/BuckTop",
         "Pet/Nose/Button"},
        {"Pet/Hair/Tuft", "Pet/Accessory/Bow", "Pet/Mustache/Walrus", "Pet/Brows/BushyLeft",
         "Pet/Brows/BushyRight", "Pet/Chin/Dimple"},
        {"Pet/Hat/TopHat", "Pet/Hair/Spikes", "Pet/Beard/Goatee", "Pet/Nose/Round", "Pet/Teeth/PearlyTop"},
    };
    // Far enough back that the hats fit.
    Camera::Main()->Transform().SetLocalPosition({0, 1.8f, 9.5f});
    for (std::size_t i = 0; i < looks.size(); ++i) {
        auto pet = Pet();
        const auto worn = Wear(body, looks[i]);
        renderer->RenderFrame();
        EXPECT_TRUE(
            RenderTest::MatchesReference(renderer->ReadDisplay(), "pet_dressed_" + std::to_string(i)));
        for (const auto& item : worn) DestroyImmediate(item);
        DestroyImmediate(pet);
    }
}

TEST_F(PetImageTest, BedroomWithThePet) {
    PetRenderTest::Instantiate(PetContent::MakeRoom("Room"), GameObject::Create("room")->Transform());
    Pet();
    // The room's default framing.
    auto camera = Camera::Main();
    camera->Transform().SetLocalPosition({0, 1.6f, 11});
    camera->SetFieldOfView(40);
    renderer->RenderFrame();
    EXPECT_TRUE(RenderTest::MatchesReference(renderer->ReadDisplay(), "pet_in_bedroom"));
}

// The idle pet breathes: half a breath in, it stands a little taller.
TEST_F(PetImageTest, TheIdlePetBreathes) {
    AnimatedPet();
    renderer->RenderFrame();
    const PixelBuffer rest = renderer->ReadDisplay();
    Seconds(PetContent::kIdleLength / 2);
    renderer->RenderFrame();
    const PixelBuffer breath = renderer->ReadDisplay();
    EXPECT_GE(TopOfPet(breath), TopOfPet(rest) + 2);
    EXPECT_TRUE(RenderTest::MatchesReference(rest, "pet_animated_idle_rest"));
    EXPECT_TRUE(RenderTest::MatchesReference(breath, "pet_animated_idle_breath"));
}

TEST_F(PetImageTest, TheAnimatedPetBlinksAndTalks) {
    AnimatedPet();
    face->SetTrigger("Blink");
    Seconds(0.1);
    renderer->RenderFrame();
    EXPECT_TRUE(RenderTest::MatchesReference(renderer->ReadDisplay(), "pet_animated_blink"));

    Seconds(0.5);
    for (auto& animator : {face, body}) {
        animator->SetLayerWeight(1, 1);
        animator->SetTrigger("Talking1");
    }
    face->SetFloat("JawOpen", 0.2f);
    Seconds(0.18);
    renderer->RenderFrame();
    EXPECT_TRUE(RenderTest::MatchesReference(renderer->ReadDisplay(), "pet_animated_talking"));
}

}  // namespace
