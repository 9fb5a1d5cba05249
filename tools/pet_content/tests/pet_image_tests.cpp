#include <gtest/gtest.h>

#include "engine/rendering/camera.h"
#include "engine/rendering/display_size.h"
#include "engine/rendering/light.h"
#include "pet_content/body.h"
#include "pet_content/eye_textures.h"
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
    EXPECT_TRUE(RenderTest::MatchesReference(frame, "pet_idle_front"));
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

}  // namespace
