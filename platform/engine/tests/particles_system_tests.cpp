/*
 * Checks how a particle system emits, ages and restarts, with rates and durations whose results
 * can be worked out by hand. Time reaches a system in two ways: Simulate pushes it directly and
 * leaves the system paused, while after Play the fixture's Frame drives it by 0.02 s of scaled
 * time. Simulate starts over unless its third argument is false, and its second argument says
 * whether child systems follow.
 */
#include <gmock/gmock.h>

#include "engine/particles/particle_system.h"
#include "engine/random.h"
#include "engine/time.h"
#include "objects_test_support.h"

using namespace Engine;

namespace {

class ParticlesTest : public ObjectsTest::LoopTest {
  protected:
    ParticlesTest() { Frame(); }  // the first frame has no delta

    // 10 particles a second living 1 s, over 2 s cycles; not started by itself.
    Ref<ParticleSystem> MakeSystem(const std::string& name, Transform* parent = nullptr, bool loop = true) {
        auto system = Make(name, parent)->AddComponent<ParticleSystem>();
        Configure(*system, loop);
        return system;
    }
    static void Configure(ParticleSystem& system, bool loop) {
        system.Main().playOnAwake = false;
        system.Main().duration = 2;
        system.Main().loop = loop;
        system.Main().startLifetime = 1;
        system.Emission().rateOverTime = 10;
    }
};

}  // namespace

TEST_F(ParticlesTest, OneLongStepMatchesManySmallOnes) {
    auto once = MakeSystem("once"), stepped = MakeSystem("stepped");
    once->Simulate(3.05f, false, true, false);
    stepped->Simulate(0, false);
    // 61 steps of 0.05 s make the same 3.05 s, continuing from the restart that Simulate(0) made.
    // Past one lifetime births and deaths balance, so 10 a second living 1 s leaves 10; the clock
    // wraps at the 2 s duration to 1.05.
    for (int i = 0; i < 61; ++i) stepped->Simulate(0.05f, false, false, false);
    EXPECT_EQ(once->ParticleCount(), 10);
    EXPECT_EQ(stepped->ParticleCount(), once->ParticleCount());
    EXPECT_NEAR(once->Time(), 1.05f, 1e-4f);
    EXPECT_TRUE(once->IsPaused());

    // Even a very long step lands on the same state.
    once->Simulate(1000.05f, false);
    EXPECT_EQ(once->ParticleCount(), 10);
    EXPECT_NEAR(once->Time(), 0.05f, 1e-3f);
}

TEST_F(ParticlesTest, SimulateRestartsOrContinuesWithChildren) {
    auto parent = MakeSystem("parent");
    auto child = MakeSystem("child", &parent->Transform());
    auto grandchild = MakeSystem("grandchild", &child->Transform());
    child->Emission().rateOverTime = 20;

    parent->Simulate(0.5f);
    // 0.5 s gives 5 at 10 a second and 10 at the child's 20; the grandchild shows that the call
    // reaches past direct children.
    EXPECT_EQ(parent->ParticleCount(), 5);
    EXPECT_EQ(child->ParticleCount(), 10);
    EXPECT_EQ(grandchild->ParticleCount(), 5);

    parent->Simulate(0.3f, true, false);  // continues
    EXPECT_EQ(parent->ParticleCount(), 8);
    EXPECT_NEAR(child->Time(), 0.8f, 1e-4f);

    parent->Simulate(0.2f, true, true);  // starts over
    EXPECT_EQ(parent->ParticleCount(), 2);
    EXPECT_EQ(child->ParticleCount(), 4);

    parent->Simulate(0.5f, false, true);  // the children stay as they were
    EXPECT_EQ(parent->ParticleCount(), 5);
    EXPECT_EQ(child->ParticleCount(), 4);

    grandchild->GameObject().SetActive(false);  // inactive systems are left out (and cleared)
    parent->Simulate(1);
    EXPECT_EQ(grandchild->ParticleCount(), 0);
}

TEST_F(ParticlesTest, BurstsFireOncePerCycleAndTheCapHolds) {
    auto system = MakeSystem("burst");
    system->Emission().rateOverTime = 0;
    // Listed out of time order: two are born at 0 s and three more at 0.5 s. By 1.9 s both groups
    // have outlived their 1 s, and 2.1 s is 0.1 s into the second cycle, where just the burst at 0
    // has fired again.
    system->Emission().bursts = {{0.5f, 3}, {0, 2}};
    system->Simulate(0);
    EXPECT_EQ(system->ParticleCount(), 2);
    system->Simulate(0.5f, true, false);
    EXPECT_EQ(system->ParticleCount(), 5);
    system->Simulate(1.4f, true, false);  // all dead, no new cycle yet
    EXPECT_EQ(system->ParticleCount(), 0);
    system->Simulate(0.2f, true, false);  // the next cycle's burst at 0
    EXPECT_EQ(system->ParticleCount(), 2);

    system->Main().maxParticles = 4;
    // Two are alive, so the cap of 4 leaves room for two of the ten.
    system->Emit(10);
    EXPECT_EQ(system->ParticleCount(), 4);
}

TEST_F(ParticlesTest, TheDefaultDriverFollowsScaledTimeAndTheStates) {
    auto system = MakeSystem("driven", nullptr, false);
    system->Play();
    for (int i = 0; i < 26; ++i) Frame();  // 0.02 s each
    EXPECT_EQ(system->ParticleCount(), 5);
    EXPECT_TRUE(system->IsPlaying());

    system->Pause();
    Frame();
    EXPECT_NEAR(system->Time(), 0.52f, 1e-4f);
    system->Play();
    Time::SetTimeScale(0.5f);
    // 50 frames at half speed add 50 * 0.01 = 0.5 s to 0.52. The scale is set through a static
    // call, and the later frame counts rely on it being back at 1.
    for (int i = 0; i < 50; ++i) Frame();
    Time::SetTimeScale(1);
    EXPECT_NEAR(system->Time(), 1.02f, 1e-4f);

    system->Stop();  // the particles age out
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_TRUE(system->IsAlive());
    EXPECT_EQ(system->Time(), 0);
    for (int i = 0; i < 50; ++i) Frame();
    EXPECT_FALSE(system->IsAlive());

    system->Play();  // a non-looping system ends on its own
    // 101 frames reach 2.02 s, just past the 2 s duration: emission has ended, but the last
    // particles keep the system playing. 60 more frames, 1.2 s, outlast their 1 s life.
    for (int i = 0; i < 101; ++i) Frame();
    EXPECT_FALSE(system->IsEmitting());
    EXPECT_TRUE(system->IsPlaying());
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_TRUE(system->IsStopped());

    system->Play();
    system->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(system->ParticleCount(), 0);
}

TEST_F(ParticlesTest, PlayOnAwakeStartsAfterTheActivationOnEveryEnable) {
    auto template_ = Template("Sparks", [] {
        auto object = GameObject::Create("Sparks");
        object->AddComponent<ParticleSystem>();
        return object;
    });
    auto system = Instantiate(template_)->GetComponent<ParticleSystem>();
    EXPECT_TRUE(system->IsPlaying());
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(system->ParticleCount(), 1);

    system->GameObject().SetActive(false);
    EXPECT_EQ(system->ParticleCount(), 0);
    system->Main().playOnAwake = false;  // switched off before the system's first frame
    system->GameObject().SetActive(true);
    EXPECT_FALSE(system->IsPlaying());
    Frame();
    EXPECT_EQ(system->ParticleCount(), 0);
}

TEST_F(ParticlesTest, FixedSeedsReplayAndAutoSeedsVary) {
    auto a = MakeSystem("a"), b = MakeSystem("b");
    // A spread of lifetimes makes the result depend on the seed; with one fixed value the lists
    // would match whatever the seed.
    for (auto* s : {a.Get(), b.Get()}) s->Main().startLifetime = {0.2f, 1.0f};
    Random::InitState(7);
    a->Simulate(1.5f);
    b->Simulate(1.5f);
    EXPECT_NE(a->RandomSeed(), b->RandomSeed());

    auto lifetimes = [](const ParticleSystem& s) {
        std::vector<float> l;
        for (const auto& p : s.Particles()) l.push_back(p.lifetime);
        return l;
    };
    const auto first = lifetimes(*a);
    a->Stop();
    a->SetUseAutoRandomSeed(false);
    // Pins the seed that the automatic mode had chosen, so the second run must repeat the first.
    // Stop comes before, because setting a seed on a system still in use throws, as the last check
    // shows.
    a->SetRandomSeed(a->RandomSeed());
    a->Simulate(1.5f);
    EXPECT_EQ(lifetimes(*a), first);
    EXPECT_THROW(a->SetRandomSeed(1), System::InvalidOperationException);
}
