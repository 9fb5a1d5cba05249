/*
 * Moves rigid bodies with a player loop and compares velocity, position and rotation with values
 * worked out by hand. The fixture attaches a physics system to the loop it inherits, so Frame()
 * advances the bodies, while one test calls PhysicsSystem::Simulate directly for an exact step.
 * Forces are queued and show up in the velocity after the next step. Gravity is shared state, so
 * the fixture puts the default back when it is destroyed.
 */
#include <gmock/gmock.h>

#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "math_test_support.h"
#include "objects_test_support.h"

using namespace Engine;
using MathTest::Near;

namespace {

class PhysicsTest : public ObjectsTest::LoopTest {
  protected:
    // Members are built before this body runs, so the physics system is already attached during
    // this frame.
    PhysicsTest() { Frame(); }  // the first frame has no delta
    ~PhysicsTest() override { Physics::SetGravity(Physics::kDefaultGravity); }

    Ref<Rigidbody> MakeBody(const std::string& name) { return Make(name)->AddComponent<Rigidbody>(); }

    // Declared after the loop, so it leaves the loop first.
    PhysicsSystem physics{&loop};
};

}  // namespace

TEST_F(PhysicsTest, DragDampsByOneOverOnePlusDragTimesStep) {
    auto body = MakeBody("body");
    body->SetUseGravity(false);
    body->SetDrag(5);
    body->SetAngularDrag(2);
    body->SetVelocity({10, 0, 0});
    body->SetAngularVelocity({0, 1, 0});
    // The order is damp, then move. After the first step v = 10 / 1.1 = 9.0909 and x = 9.0909 *
    // 0.02 = 0.1818; moving before damping would give 0.2 and fail.
    float x = 0, v = 10, w = 1;
    for (int step = 0; step < 5; ++step) {
        Frame();  // one physics step of 0.02 s
        v /= 1 + 5 * 0.02f;
        w /= 1 + 2 * 0.02f;
        x += v * 0.02f;
        EXPECT_NEAR(body->Velocity().x, v, 1e-5f);
        EXPECT_NEAR(body->AngularVelocity().y, w, 1e-6f);
        EXPECT_NEAR(body->Position().x, x, 1e-5f);
    }
    EXPECT_GT(Quaternion::Angle(body->Rotation(), Quaternion::Identity()), 0);
}

TEST_F(PhysicsTest, ForcesByModeAndGravity) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one 0.02 s step with force 10 on mass 2
    };
    // Mass divides Force and Impulse, and the step length scales Force and Acceleration: 10 / 2 *
    // 0.02 = 0.1, 10 * 0.02 = 0.2, 10 / 2 = 5, and VelocityChange adds 10 as it is.
    const Case cases[] = {{ForceMode::Force, 0.1f},
                          {ForceMode::Acceleration, 0.2f},
                          {ForceMode::Impulse, 5},
                          {ForceMode::VelocityChange, 10}};
    for (const auto& c : cases) {
        auto body = MakeBody("body");
        body->SetUseGravity(false);
        body->SetMass(2);
        body->AddForce({10, 0, 0}, c.mode);
        EXPECT_EQ(body->Velocity().x, 0);  // forces act at the next step
        PhysicsSystem::Simulate(0.02f);
        EXPECT_NEAR(body->Velocity().x, c.expected, 1e-5f) << static_cast<int>(c.mode);
        DestroyImmediate(body->GameObject());
    }

    Physics::SetGravity({0, -10, 0});
    auto falling = MakeBody("falling");
    for (int i = 0; i < 3; ++i) Frame();
    // Three steps of -10 * 0.02 add up to -0.6, which also needs a new body to have no linear
    // drag.
    EXPECT_NEAR(falling->Velocity().y, -0.6f, 1e-5f);
    // Each step moves by the velocity it has just updated, so the first step already falls 0.2 *
    // 0.02.
    EXPECT_NEAR(falling->Position().y, -(0.2f + 0.4f + 0.6f) * 0.02f, 1e-6f);
}

TEST_F(PhysicsTest, SleepingKinematicAndDisabledBodiesStayPut) {
    auto sleeper = MakeBody("sleeper"), kinematic = MakeBody("kinematic"), disabled = MakeBody("disabled");
    sleeper->SetVelocity({1, 0, 0});
    sleeper->Sleep();
    EXPECT_EQ(sleeper->Velocity(), Vector3::Zero());
    kinematic->SetIsKinematic(true);
    kinematic->AddForce({0, 100, 0});
    disabled->SetEnabled(false);
    // A sleeping or kinematic body stays in the list, in creation order; a disabled one leaves it.
    EXPECT_THAT(Physics::Bodies(), ::testing::ElementsAre(sleeper, kinematic));
    Frame();
    for (auto& b : {sleeper, kinematic, disabled}) EXPECT_EQ(b->Position(), Vector3::Zero());

    sleeper->AddForce({0, 0, 1}, ForceMode::VelocityChange);
    // The force wakes the body at once, before any step, and gravity pulls on it again in the next
    // frame.
    EXPECT_FALSE(sleeper->IsSleeping());
    Frame();
    EXPECT_LT(sleeper->Velocity().y, 0);
    EXPECT_NEAR(sleeper->Velocity().z, 1, 1e-6f);
}

TEST_F(PhysicsTest, MassIsKeptInRangeAndDragNotNegative) {
    auto body = MakeBody("body");
    body->SetMass(0);
    EXPECT_EQ(body->Mass(), Rigidbody::kMinMass);
    body->SetMass(std::numeric_limits<float>::max());
    EXPECT_EQ(body->Mass(), std::numeric_limits<float>::max());
    // NaN has no place in the range to be clamped to, so it throws instead.
    EXPECT_THROW(body->SetMass(std::nanf("")), System::ArgumentException);
    body->SetDrag(-1);
    EXPECT_EQ(body->Drag(), 0);
}

TEST_F(PhysicsTest, TorqueFromAnOffCentreForceSpinsTheBody) {
    auto body = MakeBody("body");
    body->SetUseGravity(false);
    body->SetAngularDrag(0);
    // The torque is arm x force = (1, 0, 0) x (0, 0, 1) = (0, -1, 0). With the default mass and
    // inertia of 1 the impulse gives these numbers directly as velocities.
    body->AddForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::Impulse);
    Frame();
    EXPECT_TRUE(Near(body->AngularVelocity(), {0, -1, 0}));
    EXPECT_TRUE(Near(body->Velocity(), {0, 0, 1}));
}
