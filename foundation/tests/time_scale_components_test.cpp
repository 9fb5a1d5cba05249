/*
 * Checks that particle systems and rigid bodies follow a time scale that is the product of the
 * project's and the scene's. Particles are moved on by their component with scaled frame time, so
 * a new scale shows in the next frame. A body has its velocity, drag and mass rewritten at the
 * next physics step, while its component goes on reporting unscaled values. A frame here lasts
 * 0.02 s and, in the body tests, takes one physics step with it.
 */
#include <gmock/gmock.h>

#include <limits>

#include "engine/log.h"
#include "engine/math/mathf.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/rigidbody.h"
#include "time_scale_fixture.h"

using namespace TimeScaleTest;
using Engine::Ref;
using Engine::Vector3;
using Utils::TimeScale::Components::TimeScalableParticleSystem;
using Utils::TimeScale::Components::TimeScalableRigidbody;

namespace {

class ParticleFollowTest : public Fixture {
  protected:
    // The project scale is 1 and the scene scale 0.5, so effects run at half speed until a test
    // changes either.
    ParticleFollowTest() { Compose(1, 0.5f); }

    // A playing-on-awake system (10 a second, living 1 s) with a child system, both driven by
    // the component.
    Ref<TimeScalableParticleSystem> SpawnSystem(Di::Container* container) {
        auto root = Spawn(
            [] {
                auto object = Engine::GameObject::Create("Sparks");
                Setup(*object->AddComponent<Engine::ParticleSystem>());
                auto child = Engine::GameObject::Create("Glow", object->Transform());
                Setup(*child->AddComponent<Engine::ParticleSystem>());
                // The child does not start by itself, so any progress it makes comes from the
                // component on its parent.
                child->GetComponent<Engine::ParticleSystem>()->Main().playOnAwake = false;
                object->AddComponent<TimeScalableParticleSystem>();
                return object;
            },
            container);
        return root->GetComponent<TimeScalableParticleSystem>();
    }
    static void Setup(Engine::ParticleSystem& system) {
        system.Main().startLifetime = 1;
        system.Main().duration = 10;
        system.Emission().rateOverTime = 10;
    }
    Engine::ParticleSystem& Child(TimeScalableParticleSystem& driver) {
        return *driver.GameObject().Transform().GetChild(0).GetComponent<Engine::ParticleSystem>();
    }
};

}  // namespace

TEST_F(ParticleFollowTest, AdvancesWithTheScaledFrameTimeIncludingChildren) {
    auto driver = SpawnSystem(&scene->Container());
    auto& system = *driver->ParticleSystemComponent();
    EXPECT_FALSE(system.Main().playOnAwake);  // taken over
    EXPECT_TRUE(driver->IsPlaying());

    Frames(42);  // 0.84 s at scale 0.5
    EXPECT_NEAR(system.Time(), 0.42f, 1e-4f);
    EXPECT_NEAR(Child(*driver).Time(), 0.42f, 1e-4f);
    // At 10 a second, particles appear at 0.1, 0.2, 0.3 and 0.4 s. None has reached its lifetime
    // of 1 s yet.
    EXPECT_EQ(system.ParticleCount(), 4);
    EXPECT_TRUE(system.IsPaused());  // its own driver stays out of it

    ProjectManager().SetTimeScale(0);  // a pause above reaches it
    Frames(10);
    EXPECT_NEAR(system.Time(), 0.42f, 1e-4f);
    // Project 2 times scene 0.5 is 1, so ten frames add the full 0.2 s: 0.42 becomes 0.62.
    ProjectManager().SetTimeScale(2);
    Frames(10);
    EXPECT_NEAR(system.Time(), 0.62f, 1e-4f);
}

TEST_F(ParticleFollowTest, StopFreezesAndPlayStartsOver) {
    auto driver = SpawnSystem(&scene->Container());
    auto& system = *driver->ParticleSystemComponent();
    // Sixty frames give about 0.6 s of scaled time, enough for particles to exist when front() is
    // read below, and too short for any to expire.
    Frames(60);
    const auto frozen = system.Particles();
    driver->Stop();
    Frames(60);
    ASSERT_EQ(system.ParticleCount(), static_cast<int>(frozen.size()));
    EXPECT_EQ(system.Particles().front().age, frozen.front().age);

    driver->Play();
    Frame();
    // One frame at half speed is 0.01 s, well before the first particle at 0.1 s, so the count is
    // 0 as well.
    EXPECT_NEAR(system.Time(), 0.01f, 1e-4f);
    EXPECT_EQ(system.ParticleCount(), 0);

    // Enabling again plays from the beginning when play-on-awake was on.
    Frames(30);
    driver->GameObject().SetActive(false);
    driver->GameObject().SetActive(true);
    Frame();
    EXPECT_NEAR(system.Time(), 0.01f, 1e-4f);
}

TEST_F(ParticleFollowTest, WithoutAManagerItFailsEveryFrameWhilePlaying) {
    Engine::LogCapture log;
    auto driver = SpawnSystem(nullptr);
    Frames(3);
    // The missing manager is logged as an exception once a frame and does not escape from Frames.
    // After Stop the count stays at 3, so the component asks for the manager only while playing.
    EXPECT_EQ(log.Messages(Engine::LogType::Exception).size(), 3u);
    driver->Stop();
    Frames(3);
    EXPECT_EQ(log.Messages(Engine::LogType::Exception).size(), 3u);
}

namespace {

class RigidbodyFollowTest : public Fixture {
  protected:
    RigidbodyFollowTest() {
        // With gravity at 10 and steps of 0.02 s, one step adds 0.2 to the falling speed. The
        // setting is global, so the destructor has to put the default back for later tests.
        Engine::Physics::SetGravity({0, -10, 0});
        Compose(1, 1);
    }
    ~RigidbodyFollowTest() override { Engine::Physics::SetGravity(Engine::Physics::kDefaultGravity); }

    Ref<TimeScalableRigidbody> SpawnBody(Di::Container* container, bool gravity) {
        auto root = Spawn(
            [gravity] {
                auto object = Engine::GameObject::Create("Ball");
                auto body = object->AddComponent<Engine::Rigidbody>();
                body->SetUseGravity(gravity);
                body->SetMass(2);
                body->SetDrag(0.5f);
                body->SetAngularDrag(0.25f);
                body->SetVelocity({4, 0, 0});
                body->SetAngularVelocity({0, 2, 0});
                // Added after the body has its values, which are the unscaled ones the component
                // works from.
                object->AddComponent<TimeScalableRigidbody>();
                return object;
            },
            container);
        return root->GetComponent<TimeScalableRigidbody>();
    }
    Engine::Rigidbody& Body(TimeScalableRigidbody& driver) { return *driver.RigidbodyComponent(); }
};

}  // namespace

TEST_F(RigidbodyFollowTest, HalfScaleHalvesVelocitiesAndDragsAndDoublesMassFromTheNextStep) {
    auto driver = SpawnBody(&scene->Container(), false);
    auto& body = Body(*driver);
    SceneManager().SetTimeScale(0.5f);
    EXPECT_TRUE(driver->IsTimeScaleChanged());
    EXPECT_EQ(body.Mass(), 2);  // applied at the next physics step

    Frame();
    EXPECT_EQ(body.Mass(), 4);
    EXPECT_FLOAT_EQ(body.Drag(), 0.25f);
    EXPECT_FLOAT_EQ(body.AngularDrag(), 0.125f);
    // Velocity 4 is halved to 2, and the same step then applies the scaled drag: 2 / (1 + 0.25 x
    // 0.02) = 2 / 1.005, about 1.99.
    EXPECT_FLOAT_EQ(body.Velocity().x, 2 / (1 + 0.25f * 0.02f));
    EXPECT_FLOAT_EQ(body.AngularVelocity().y, 1 / (1 + 0.125f * 0.02f));
    // The properties read and write unscaled values.
    EXPECT_FLOAT_EQ(driver->Velocity().x, body.Velocity().x * 2);
    EXPECT_FLOAT_EQ(driver->Mass(), 2);
    EXPECT_FLOAT_EQ(driver->Drag(), 0.5f);
    // Writing goes through the scale too: velocity 6 x 0.5 reaches the body as 3, and below mass
    // 10 / 0.5 as 20.
    driver->SetVelocity({0, 0, 6});
    EXPECT_FLOAT_EQ(body.Velocity().z, 3);
    driver->SetMass(10);
    EXPECT_FLOAT_EQ(body.Mass(), 20);
}

TEST_F(RigidbodyFollowTest, GravityActsWithTheSquareOfTheScale) {
    auto driver = SpawnBody(&scene->Container(), true);
    auto& body = Body(*driver);
    // Without drag, gravity alone changes the speed from step to step.
    driver->SetDrag(0);
    Frame();
    EXPECT_NEAR(body.Velocity().y, -0.2f, 1e-6f);  // g x step at scale 1

    SceneManager().SetTimeScale(0.5f);
    // This step also rescales the speed built up so far, so it is kept out of the measurements
    // below.
    Frame();
    for (int step = 0; step < 3; ++step) {
        const float before = body.Velocity().y;
        Frame();
        // Half the scale means a quarter of the pull: 10 x 0.02 x 0.25 = 0.05 a step, not 0.2.
        EXPECT_NEAR(body.Velocity().y - before, -10 * 0.02f * 0.25f, 1e-6f);
    }
}

TEST_F(RigidbodyFollowTest, FreezesAtZeroAndThawsWithItsValues) {
    auto driver = SpawnBody(&scene->Container(), true);
    auto& body = Body(*driver);
    Frame();
    // Taken before the freeze, because the body's own values are about to be overwritten and the
    // component has to bring these back.
    const Vector3 velocity = body.Velocity(), angular = body.AngularVelocity();

    ProjectManager().SetTimeScale(0);  // from above
    Frame();
    const Vector3 position = body.Position();
    // Mass is divided by the scale, which is impossible at 0, so the largest float takes its
    // place.
    EXPECT_EQ(body.Mass(), std::numeric_limits<float>::max());
    EXPECT_EQ(body.Velocity(), Vector3::Zero());
    EXPECT_EQ(body.Drag(), 0);
    Frames(5);
    EXPECT_EQ(body.Position(), position);  // gravity is cancelled
    EXPECT_EQ(body.Velocity(), Vector3::Zero());
    EXPECT_EQ(driver->Velocity(), velocity);
    EXPECT_FLOAT_EQ(driver->Mass(), 2);

    driver->AddForce({0, 100, 0}, Engine::ForceMode::VelocityChange);  // scaled by 0
    driver->SetMass(5);                                                // kept for the thaw
    driver->SetAngularDrag(1);
    // The new mass of 5 must not touch the frozen body; it shows up only after the thaw.
    EXPECT_EQ(body.Mass(), std::numeric_limits<float>::max());

    ProjectManager().SetTimeScale(1);
    Frame();
    EXPECT_EQ(body.Mass(), 5);
    EXPECT_FLOAT_EQ(body.Drag(), 0.5f);
    EXPECT_FLOAT_EQ(body.AngularDrag(), 1);
    // The first step after the thaw starts from the saved velocity, adds one step of gravity
    // (-0.2) and divides by 1 + 0.5 x 0.02 = 1.01. The push given while frozen leaves no trace.
    const Vector3 expected = (velocity + Vector3{0, -10 * 0.02f, 0}) * (1 / (1 + 0.5f * 0.02f));
    EXPECT_NEAR((body.Velocity() - expected).Magnitude(), 0, 1e-5f);
    // The angular drag set during the freeze is now 1, so the restored spin is divided by 1.02.
    EXPECT_NEAR(body.AngularVelocity().y, angular.y / (1 + 0.02f), 1e-6f);
}

TEST_F(RigidbodyFollowTest, ChangesWithinOneStepCollapseIntoTheLast) {
    auto driver = SpawnBody(&scene->Container(), true);
    auto twin = SpawnBody(&scene->Container(), true);
    // Both changes fall before a physics step, so the freeze is not applied and the mass is still
    // 2.
    SceneManager().SetTimeScale(0);
    SceneManager().SetTimeScale(1);
    Frames(3);
    EXPECT_EQ(Body(*driver).Mass(), 2);
    EXPECT_EQ(Body(*driver).Velocity(), Body(*twin).Velocity());

    SceneManager().SetTimeScale(1);  // the same value: ignored
    EXPECT_FALSE(driver->IsTimeScaleChanged());
    SceneManager().SetTimeScale(0.25f);
    SceneManager().SetTimeScale(0.5f);
    Frame();
    EXPECT_EQ(driver->AppliedTimeScale(), 0.5f);
    // Only the last scale counts: 2 / 0.5 = 4. Applying 0.25 on the way would have meant a mass of
    // 8 in between.
    EXPECT_EQ(Body(*driver).Mass(), 4);
}

TEST_F(RigidbodyFollowTest, ForcesUseThePendingScale) {
    auto driver = SpawnBody(&scene->Container(), false);
    auto& body = Body(*driver);
    // Set on the body itself: with no drag and no speed, the result below comes from the force
    // alone.
    body.SetDrag(0);
    body.SetVelocity({});
    SceneManager().SetTimeScale(0.5f);
    // The body still has its values for scale 1, but the force already uses the 0.5 that is
    // waiting: 10 x 0.5 = 5.
    driver->AddForce({10, 0, 0}, Engine::ForceMode::VelocityChange);
    Frame();
    EXPECT_FLOAT_EQ(body.Velocity().x, 5);
}

TEST_F(RigidbodyFollowTest, FollowsOnlyWhileEnabled) {
    auto driver = SpawnBody(&scene->Container(), false);
    // While disabled, the component misses the change, so the mass stays at 2 even after a step.
    driver->SetEnabled(false);
    SceneManager().SetTimeScale(0.5f);
    Frame();
    EXPECT_EQ(Body(*driver).Mass(), 2);
    driver->SetEnabled(true);  // takes the current scale
    Frame();
    EXPECT_EQ(Body(*driver).Mass(), 4);
}

TEST_F(RigidbodyFollowTest, WithoutAManagerEnablingFails) {
    // Must exist before the body is spawned, because enabling happens during the spawn and fails
    // there.
    Engine::LogCapture log;
    auto driver = SpawnBody(nullptr, true);
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "has no TimeScaleManager"));
    Frame();  // the body itself still moves as usual
    // The body keeps its own drag of 0.5 and full gravity: -0.2 / 1.01 after one step.
    EXPECT_NEAR(Body(*driver).Velocity().y, -0.2f / (1 + 0.5f * 0.02f), 1e-6f);
}
