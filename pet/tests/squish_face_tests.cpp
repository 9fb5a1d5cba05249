// The face drawn over the body (mouth, eye lines, cheeks and the eyes) stays on the surface while
// a finger dents it next to them, and is back in its place once the body has sprung back.
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "pet/scene/main_scene_squishing.h"
#include "pet/squish/updateable_mesh_surface_follower.h"
#include "pet_content/body.h"
#include "squish_test_support.h"

namespace {

using namespace SquishTesting;
using SoftBodyTesting::LargestDisplacement;

class SquishFaceTest : public SquishStage {
  protected:
    void SetUp() override {
        SquishStage::SetUp();
        // Close on the face from its left, so that a part standing off the surface shows.
        const Vector3 eye{1.6f, 1.25f, 4.4f};
        camera->Transform().SetLocalPosition(eye);
        camera->Transform().SetForward(Vector3(0.1f, 0.95f, 0.8f) - eye);
        Game::Mooble::Scene::KeepTheFaceOnTheBody(pet->Transform(), body,
                                                  SoftBodyTesting::GeneratedPet().keyPoints);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    // The farthest that any vertex of the face patches lies from the body's drawn surface, by
    // the nearest body vertex (the pet stands unposed, so bind space is the pet's own).
    float FarthestPatchVertex() {
        const auto surface = body->CurrentVertices().AsSpan();
        float farthest = 0;
        for (const auto& patch : pet->GetComponentsInChildren<Engine::SkinnedMeshRenderer>()) {
            if (&patch->GameObject() == bodyObject || patch->Bones().empty()) continue;
            for (const auto& v : patch->SharedMesh()->Vertices()) {
                float nearest = std::numeric_limits<float>::max();
                for (const auto& s : surface) nearest = std::min(nearest, (s - v).SqrMagnitude());
                farthest = std::max(farthest, std::sqrt(nearest));
            }
        }
        return farthest;
    }
    // How far each eye stands from the body vertex nearest to it at rest.
    std::vector<float> EyeGaps() {
        std::vector<float> gaps;
        for (const char* name : {PetContent::kEyeLeftNode, PetContent::kEyeRightNode}) {
            auto eye = pet->Transform().Find(std::string("Root/Body/Spine/") + name);
            EXPECT_TRUE(eye.IsAssigned()) << name;
            if (!eye.IsAssigned()) continue;
            auto& key = eyeVertices[name];
            const auto rest = body->OriginalVertices().AsSpan();
            if (key == 0)
                for (std::size_t v = 0; v < rest.size(); ++v)
                    if ((rest[v] - eye->Position()).SqrMagnitude() <
                        (rest[key] - eye->Position()).SqrMagnitude())
                        key = v;
            gaps.push_back((eye->Position() - body->CurrentVertices().AsSpan()[key]).Magnitude());
        }
        return gaps;
    }
    std::map<std::string, std::size_t> eyeVertices;
};

TEST_F(SquishFaceTest, AFingerBetweenTheEyeAndTheMouthDentsTheFaceAndNothingFloatsOffIt) {
    Compose();
    const auto before = Picture();
    EXPECT_TRUE(RenderTest::MatchesReference(before, "squish_face_before"));
    const float restFarthest = FarthestPatchVertex();
    const auto restGaps = EyeGaps();
    EXPECT_LT(restFarthest, 0.1f) << "within the body's vertex spacing";

    const Vector2 at = ScreenOf(PetContent::FrontPoint(0.3f, 0.95f));
    script->Press(0, at).NextFrame();
    Frames(20);
    ASSERT_TRUE(body->IsUpdating());
    EXPECT_GT(LargestDisplacement(*body), 0.15f) << "the face is pressed in";
    EXPECT_LT(FarthestPatchVertex(), restFarthest + 0.02f) << "the mouth, lids and cheeks lie on the dent";
    const auto gaps = EyeGaps();
    for (std::size_t i = 0; i < gaps.size() && i < restGaps.size(); ++i)
        EXPECT_NEAR(gaps[i], restGaps[i], 0.02f) << "eye " << i << " sits in the dent";
    EXPECT_TRUE(RenderTest::MatchesReference(Picture(), "squish_face_during"));

    script->Release(0, at).NextFrame();
    Frames(200);
    ASSERT_FALSE(body->IsUpdating());
    EXPECT_LT(FarthestPatchVertex(), restFarthest + 0.005f);
    EXPECT_TRUE(RenderTest::MatchesReference(Picture(), "squish_face_after"));
}

}  // namespace
