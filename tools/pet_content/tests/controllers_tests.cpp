#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/assets/model.h"
#include "engine/rendering/skinned_mesh_renderer.h"
#include "engine/testing/temp_dir.h"
#include "objects_test_support.h"
#include "pet_content/controllers.h"
#include "pet_content/pet.h"
#include "pet_render_support.h"

using namespace Engine;
using namespace PetContent;

namespace {

// The written pet model with its face and body animators playing the generated controllers.
class PetAnimatorTest : public ObjectsTest::LoopTest {
  protected:
    PetAnimatorTest() {
        StorageTesting::TempDir folder;
        Output output(folder.Path());
        WritePet(output);
        pet = Gltf::Load(folder.Path() / "pet/pet.glb")->Build();
        const auto animators = PetRenderTest::AddAnimators(*pet);
        face = animators.face;
        body = animators.body;
        Frame();  // the first frame has no delta
    }
    void Seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) Frame();
    }
    static bool In(const Animator& animator, std::string_view state, int layer) {
        return animator.GetCurrentAnimatorStateInfo(layer).IsName(state);
    }
    float Shape(const char* shape, const char* object = kBodyNode) const {
        for (const auto& skinned : pet->GetComponentsInChildren<SkinnedMeshRenderer>())
            if (skinned->GameObject().Name() == object)
                return skinned->GetBlendShapeWeight(skinned->SharedMesh()->GetBlendShapeIndex(shape));
        ADD_FAILURE() << object << " has no " << shape;
        return 0;
    }

    Ref<GameObject> pet;
    Ref<Animator> face, body;
};

// Every reaction trigger reaches its state on the animators the reactions send it to (the
// talking ones on the talking layer, the blink on the face's blink layer) and, unless it is
// a talking loop, plays out back to where it started.
TEST_F(PetAnimatorTest, EveryTriggerPlaysItsStateAndReturns) {
    ASSERT_EQ(TriggerNames().size(), 41u);
    for (const auto& name : TriggerNames()) {
        SCOPED_TRACE(name);
        const bool talking = name.starts_with("Talking"), blink = name == "Blink";
        const int layer = talking ? 1 : blink ? 3 : 0;
        const std::string rest = talking ? "Talking1" : blink ? "EyesOpen" : "Idle";
        std::vector<Animator*> animators = {face.Get()};
        if (!blink) animators.push_back(body.Get());
        for (auto* animator : animators) {
            ASSERT_TRUE(In(*animator, rest, layer));
            animator->SetTrigger(name);
            EXPECT_TRUE(In(*animator, rest, layer)) << "not before the next update";
        }
        Frame();
        for (auto* animator : animators)
            EXPECT_TRUE(In(*animator, name, layer) || animator->IsInTransition(layer));
        Seconds(0.2);  // past the cross-fade, within the shortest state (a blink)
        for (auto* animator : animators) {
            EXPECT_TRUE(In(*animator, name, layer)) << animator->RuntimeAnimatorController()->name;
            EXPECT_FALSE(animator->IsTriggerSet(Animator::StringToHash(name)));
        }
        if (talking) {
            Seconds(4);
            for (auto* animator : animators) EXPECT_TRUE(In(*animator, name, layer)) << "talks on";
            for (auto* animator : animators) animator->SetTrigger("Talking1");
        }
        Seconds(4);
        for (auto* animator : animators) EXPECT_TRUE(In(*animator, rest, layer)) << "back at rest";
    }
}

TEST_F(PetAnimatorTest, ALoopingReactionRepeatsUntilLoopIsCleared) {
    for (auto& animator : {face, body}) {
        animator->SetBool("Loop", true);
        animator->SetTrigger("Dance1");
    }
    Seconds(8);
    EXPECT_TRUE(In(*face, "Dance1", 0));
    EXPECT_TRUE(In(*body, "Dance1", 0));
    for (auto& animator : {face, body}) animator->SetBool("Loop", false);
    Seconds(3);
    EXPECT_TRUE(In(*face, "Idle", 0));
    EXPECT_TRUE(In(*body, "Idle", 0));
}

// The idle pet breathes and blinks by itself; a blink shuts the eyes and every lid line.
TEST_F(PetAnimatorTest, TheIdlePetBlinksWithinAFewSeconds) {
    float most = 0, eyes = 0;
    for (int i = 0; i < static_cast<int>(kBlinkPeriod / kFrame) + 10; ++i) {
        Frame();
        most = std::max(most, Shape("Blink"));
        eyes = std::max(eyes, Shape("Blink", kEyeLeftNode));
    }
    EXPECT_GT(most, 80);
    EXPECT_GT(eyes, 80);
    // The trigger blinks at once.
    Seconds(0.5);
    ASSERT_LT(Shape("Blink"), 1);
    face->SetTrigger("Blink");
    Seconds(0.1);
    EXPECT_GT(Shape("Blink", kMouthNode), 60);
}

TEST_F(PetAnimatorTest, TheVoiceOpensTheMouth) {
    Seconds(0.5);
    EXPECT_LT(Shape("JawOpen", kMouthNode), 1);
    face->SetFloat("JawOpen", 0.2f);
    Seconds(0.3);
    const float half = Shape("JawOpen", kMouthNode);
    face->SetFloat("JawOpen", 0.8f);
    Seconds(0.3);
    const float wide = Shape("JawOpen", kMouthNode);
    face->SetFloat("JawOpen", 0);
    Seconds(0.5);
    EXPECT_GT(half, 20);
    EXPECT_GT(wide, half + 20);
    EXPECT_LT(Shape("JawOpen", kMouthNode), 1);
}

}  // namespace
