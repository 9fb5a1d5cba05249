/*
 * Drives an Animator frame by frame through a controller loaded from a JSON fixture, and checks
 * which state plays, how far it has come and what its curves write to the objects. The fixture
 * class holds one pet that starts in Idle. Tests set parameters, step frames and read the state
 * back, since a parameter takes effect only when a frame runs. The expected times count frames of
 * 0.02 s, and the frame that enters a state leaves it at time 0.
 */
#include <gmock/gmock.h>

#include <functional>

#include "engine/animation/animator.h"
#include "engine/log.h"
#include "engine/rendering/renderer.h"
#include "engine/rendering/shader.h"
#include "engine/rendering/skinned_mesh_renderer.h"
#include "objects_test_support.h"

using namespace Engine;

namespace {

// A face mesh of one triangle whose shapes are "Blink", "Smile" and "JawOpen".
std::shared_ptr<Mesh> FaceMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->SetTriangles({0, 1, 2});
    // The order fixes the indices: "Blink" is 0, "Smile" 1 and "JawOpen" 2, and the curve test
    // reads 0 and 2 by number. Each shape has one frame at weight 100 that lifts the whole
    // triangle by 1.
    for (const char* shape : {"Blink", "Smile", "JawOpen"})
        mesh->AddBlendShapeFrame(shape, 100, {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}, {}, {});
    return mesh;
}

class CountingBehaviour : public StateMachineBehaviour {
  public:
    int enters = 0, updates = 0, exits = 0;
    float lastNormalizedTime = -1;
    // Lets a test act on the animator from inside its own update; left empty, it does nothing.
    std::function<void(Animator&)> onEnter;
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
        ++enters;
        if (onEnter) onEnter(animator);
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& info, int) override {
        ++updates;
        lastNormalizedTime = info.NormalizedTime();
    }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { ++exits; }
};

std::shared_ptr<AnimatorController> TestController() {
    // The static initialiser runs once, so the pets share one controller. The behaviour type is
    // registered under its name before the load.
    static const auto controller = [] {
        StateMachineBehaviour::Register<CountingBehaviour>("CountingBehaviour");
        return AnimatorController::Load(std::string(MOOBLE_ENGINE_TESTS_DIR) +
                                        "/fixtures/test_animator_controller.json");
    }();
    return controller;
}

// A pet: the animator on the root, "Body" (with "Hat") and "Face" below it.
struct Pet {
    Ref<GameObject> root, body, hat, face;
    Ref<Animator> animator;
    Ref<SkinnedMeshRenderer> renderer;

    explicit Pet(const std::string& name) {
        root = GameObject::Create(name);
        body = GameObject::Create("Body", root->Transform());
        hat = GameObject::Create("Hat", body->Transform());
        face = GameObject::Create("Face", root->Transform());
        renderer = face->AddComponent<SkinnedMeshRenderer>();
        renderer->SetSharedMesh(FaceMesh());
        renderer->SetSharedMaterial(std::make_shared<Material>(Shader::Create("Test/Face")));
        animator = root->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(TestController());
    }
    bool In(std::string_view state, int layer = 0) const {
        return animator->GetCurrentAnimatorStateInfo(layer).IsName(state);
    }
};

class AnimatorTest : public ObjectsTest::LoopTest {
  protected:
    AnimatorTest() { Frame(); }  // the first frame has no delta
    // Whole frames of 0.02 s.
    void Seconds(double seconds) {
        // The added half rounds to the nearest frame, so a quotient just under a whole number does
        // not lose one: 0.5 s gives 25 frames.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) Frame();
    }
    // Members are built before the constructor body runs, so the pet already exists in that first
    // frame and is in Idle when a test begins.
    Pet pet{"Pet"};
};

}  // namespace

TEST_F(AnimatorTest, ATriggerMovesToItsStateAtTheNextUpdateAndReadsTheOldLengthBefore) {
    ASSERT_TRUE(pet.In("Idle"));
    pet.animator->SetTrigger("Wave");
    EXPECT_TRUE(pet.In("Idle"));
    EXPECT_FLOAT_EQ(pet.animator->GetCurrentAnimatorStateInfo(0).Length(), 2.f);  // Idle's
    EXPECT_TRUE(pet.animator->IsTriggerSet(Animator::StringToHash("Wave")));

    Frame();
    EXPECT_TRUE(pet.In("Wave"));
    // A state answers to its short name and to its dotted full name.
    EXPECT_TRUE(pet.In("Base.Wave"));
    EXPECT_FLOAT_EQ(pet.animator->GetCurrentAnimatorStateInfo(0).Length(), 1.f);
    EXPECT_FALSE(pet.animator->IsTriggerSet(Animator::StringToHash("Wave"))) << "consumed by the transition";

    // A trigger no transition of the state tests stays set until one does.
    pet.animator->SetTrigger(Animator::StringToHash("Wave"));
    Seconds(0.5);
    EXPECT_TRUE(pet.animator->IsTriggerSet(Animator::StringToHash("Wave")));
    pet.animator->ResetTrigger("Wave");
    // Together with the 0.5 s above this makes 1.1 s, past Wave's length of 1 s, so the state has
    // ended. A trigger still set would start Wave again from Idle.
    Seconds(0.6);
    EXPECT_TRUE(pet.In("Idle"));
    Frame();
    EXPECT_TRUE(pet.In("Idle")) << "the reset trigger does not fire";
}

TEST_F(AnimatorTest, ExitTimesEndStatesAndCrossFadesBlend) {
    pet.animator->SetTrigger("Wave");
    Frame();
    Seconds(0.5);
    EXPECT_NEAR(pet.animator->GetCurrentAnimatorStateInfo(0).NormalizedTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(pet.body->Transform().LocalEulerAngles().z, 45.f, 0.1f);  // Hermite, flat tangents
    // 0.5 + 0.46 s is 0.96 s, just short of the exit time; the next 0.06 s reaches 1.02 s and
    // crosses it.
    Seconds(0.46);
    EXPECT_TRUE(pet.In("Wave"));
    Seconds(0.06);
    EXPECT_TRUE(pet.In("Idle")) << "left at exit time 1";

    // Any state goes to Blink, which fades back to Idle over 0.25 s from its end.
    pet.animator->SetTrigger("Blink");
    Frame();
    EXPECT_TRUE(pet.In("Blink"));
    Seconds(0.5);
    EXPECT_TRUE(pet.animator->IsInTransition(0));
    EXPECT_TRUE(pet.animator->GetNextAnimatorStateInfo(0).IsName("Idle"));
    // 13 frames make 0.26 s, just longer than the fade of 0.25 s.
    Seconds(0.26);
    EXPECT_FALSE(pet.animator->IsInTransition(0));
    EXPECT_TRUE(pet.In("Idle"));
}

TEST_F(AnimatorTest, AnIntConditionAndAFadeMoveTheLayer) {
    pet.animator->SetInteger("Mood", 3);
    EXPECT_EQ(pet.animator->GetInteger(Animator::StringToHash("Mood")), 3);
    Frame();
    EXPECT_TRUE(pet.animator->IsInTransition(0));
    Seconds(0.5);
    EXPECT_TRUE(pet.In("Happy"));
    EXPECT_FLOAT_EQ(pet.animator->GetCurrentAnimatorStateInfo(0).Length(), 0.5f) << "1 s clip at speed 2";
    pet.animator->SetInteger("Mood", 0);
    // One frame is enough on the way back, so this transition has no fade to wait out, unlike the
    // one into Happy.
    Frame();
    EXPECT_TRUE(pet.In("Idle"));
}

TEST_F(AnimatorTest, LayerWeightsBlendOverrideAndAdditiveLayers) {
    Seconds(0.5);  // Idle: y = 0.5 at half its first second
    const float idleY = pet.body->Transform().LocalPosition().y;
    EXPECT_NEAR(idleY, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(pet.body->Transform().LocalPosition().x, 0.f) << "Lean's layer weighs 0";

    pet.animator->SetLayerWeight(pet.animator->GetLayerIndex("Lean"), 0.5f);
    pet.animator->SetLayerWeight(pet.animator->GetLayerIndex("Talking"), 1.f);
    Frame();
    // Both layers are now at 0.52 s. Lean at half weight gives x = 0.5 * 2 = 1, and Talk adds 0.4
    // * 0.96 = 0.384 to Idle's 0.52, so y is 0.904.
    const auto p = pet.body->Transform().LocalPosition();
    EXPECT_FLOAT_EQ(p.x, 1.f) << "half of Lean's 2 over the rest value 0";
    // Idle at 0.52 s plus Talk's rise at 0.52 of its cycle.
    EXPECT_NEAR(p.y, 0.52f + 0.4f * (1 - 0.04f), 1e-3f);
    // Lean is layer 2, so the weight set through its name is read back by index.
    EXPECT_FLOAT_EQ(pet.animator->GetLayerWeight(2), 0.5f);
}

TEST_F(AnimatorTest, BlendShapeColourFloatAndActiveCurvesReachTheirTargets) {
    pet.animator->SetTrigger("Blink");
    Seconds(0.26);  // the trigger's frame, then 0.24 s into Blink
    EXPECT_NEAR(pet.renderer->GetBlendShapeWeight(0), 96.f, 0.5f) << "named blend shape";
    EXPECT_FLOAT_EQ(pet.renderer->GetBlendShapeWeight(2), 10.f) << "blend shape by index";

    // Blink has played 0.24 s, and 0.6 s more brings it to 0.84 s. The exit time test shows its
    // fade done by 0.76 s, so Mood is set from Idle.
    Seconds(0.6);
    pet.animator->SetInteger("Mood", 3);
    Seconds(0.6);
    ASSERT_TRUE(pet.In("Happy"));
    auto material = pet.renderer->Material();
    EXPECT_GT(material->GetColor("_Color").r, 0.f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Glossiness"), 0.5f);
    EXPECT_EQ(pet.renderer->SharedMaterial(), material) << "the renderer's own copy is animated";

    pet.animator->SetInteger("Mood", 0);
    pet.animator->SetTrigger("Wave");
    // Two frames leave room for one step from Happy back to Idle and one from Idle into Wave.
    Seconds(0.04);
    ASSERT_TRUE(pet.In("Wave"));
    EXPECT_TRUE(pet.hat->ActiveSelf());
    // The hat is still active as Wave starts and is switched off by half a second later, so both
    // sides of the change are checked.
    Seconds(0.5);
    EXPECT_FALSE(pet.hat->ActiveSelf());
}

TEST_F(AnimatorTest, StateBehavioursSeeEnterUpdateAndExit) {
    auto behaviours = pet.animator->GetBehaviours<CountingBehaviour>();
    ASSERT_EQ(behaviours.size(), 1u);
    auto& counting = *behaviours[0];
    pet.animator->SetTrigger("Wave");
    Frame();
    EXPECT_EQ(counting.enters, 1);
    // Starts at 1 for the frame that entered Wave. The frame that leaves Wave ends the loop
    // without being counted.
    int framesInWave = 1;
    for (Frame(); pet.In("Wave"); Frame()) {
        ++framesInWave;
        // The 26th frame is the entering one plus 25 steps of 0.02 s, which is 0.5 s into a clip
        // of 1 s.
        if (framesInWave == 26) {
            EXPECT_NEAR(counting.lastNormalizedTime, 0.5f, 1e-4f);
        }
    }
    EXPECT_EQ(counting.exits, 1);
    EXPECT_EQ(counting.updates, framesInWave) << "one a frame while Wave played";
    EXPECT_GE(framesInWave, 50);
}

TEST_F(AnimatorTest, KeepsItsStateWhileItsObjectIsDisabledWhenAsked) {
    for (bool keep : {true, false}) {
        // A new pet for each pass, so nothing kept in the first pass can reach the second.
        Pet other("Other");
        other.animator->SetKeepAnimatorStateOnDisable(keep);
        other.animator->SetTrigger("Wave");
        other.animator->SetBool("Loop", true);
        // 15 frames: the first enters Wave at 0 and the other 14 bring it to 0.28 s, the value
        // expected below.
        Seconds(0.3);
        other.root->SetActive(false);
        // Time must stand still while the object is inactive; had it run on, Wave would have
        // passed its end at 1 s.
        Seconds(1.0);
        // No frame runs between this and the checks, so the state must already be right when the
        // object becomes active.
        other.root->SetActive(true);
        if (keep) {
            EXPECT_TRUE(other.In("Wave"));
            EXPECT_NEAR(other.animator->GetCurrentAnimatorStateInfo(0).NormalizedTime(), 0.28f, 1e-3f);
            EXPECT_TRUE(other.animator->GetBool("Loop"));
        } else {
            EXPECT_TRUE(other.In("Idle"));
            EXPECT_FALSE(other.animator->GetBool("Loop"));
            EXPECT_FLOAT_EQ(other.body->Transform().LocalEulerAngles().z, 0.f) << "the rest pose is back";
        }
    }
}

TEST_F(AnimatorTest, TwoAnimatorsDrivenTogetherStayInStep) {
    Pet body("Body pet");
    Frame();
    // The first pet has run a frame that the second has not, but both enter Wave in the same
    // frame. Their times and poses can therefore be compared for exact equality.
    for (Animator* a : {pet.animator.Get(), body.animator.Get()}) a->SetTrigger("Wave");
    Seconds(0.5);
    EXPECT_TRUE(pet.In("Wave"));
    EXPECT_TRUE(body.In("Wave"));
    EXPECT_FLOAT_EQ(pet.animator->GetCurrentAnimatorStateInfo(0).NormalizedTime(),
                    body.animator->GetCurrentAnimatorStateInfo(0).NormalizedTime());
    EXPECT_EQ(pet.body->Transform().LocalEulerAngles(), body.body->Transform().LocalEulerAngles());
}

TEST_F(AnimatorTest, AnUnknownParameterIsOneWarning) {
    LogCapture log;
    pet.animator->SetTrigger("Jump");
    pet.animator->SetTrigger("Jump");
    // Three calls name the unknown parameter, one of them as a bool, and together they log a
    // single warning. Reading it gives false.
    EXPECT_FALSE(pet.animator->GetBool("Jump"));
    EXPECT_EQ(log.Messages(LogType::Warning).size(), 1u);
    // Lean at index 2 is the last layer, so 3 is the first index out of range.
    EXPECT_THROW(pet.animator->SetLayerWeight(3, 1), System::ArgumentOutOfRangeException);
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceToAStateAtAGivenTime) {
    LogCapture log;
    pet.animator->Play("Happy", 0, 0.25f);
    // No frame is stepped in this test: Play changes the state and its time at once, unlike a
    // trigger.
    EXPECT_TRUE(pet.In("Happy"));
    EXPECT_FLOAT_EQ(pet.animator->GetCurrentAnimatorStateInfo(0).NormalizedTime(), 0.25f);
    pet.animator->Play(Animator::StringToHash("Base.Wave"));
    EXPECT_TRUE(pet.In("Wave"));
    EXPECT_FLOAT_EQ(pet.animator->GetCurrentAnimatorStateInfo(0).NormalizedTime(), 0.f);
    pet.animator->Play("Nowhere");
    EXPECT_TRUE(pet.In("Wave"));
    // The one warning belongs to the unknown state, which also leaves Wave playing; the two valid
    // calls log nothing.
    EXPECT_EQ(log.Messages(LogType::Warning).size(), 1u);
}

TEST_F(AnimatorTest, ATriggerSetDuringAnUpdateWaitsForTheNextOne) {
    // Blink can be reached from any state, so a trigger read within the same update would skip
    // past Wave. The test needs Wave after the first frame and Blink only after the second.
    pet.animator->GetBehaviours<CountingBehaviour>()[0]->onEnter = [](Animator& a) { a.SetTrigger("Blink"); };
    pet.animator->SetTrigger("Wave");
    Frame();
    EXPECT_TRUE(pet.In("Wave"));
    EXPECT_TRUE(pet.animator->IsTriggerSet(Animator::StringToHash("Blink")));
    Frame();
    EXPECT_TRUE(pet.In("Blink"));
}
