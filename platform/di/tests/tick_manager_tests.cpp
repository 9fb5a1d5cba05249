/*
 * Checks how the tick manager calls its tickables, using a virtual loop whose frames the tests run
 * by hand. The fixture tests drive a manager directly: changes during a pass, the three phases,
 * and a tick that throws. The container tests check that bound tickables reach the manager through
 * Initialize and leave it when their container is disposed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "di/di.h"
#include "engine/log.h"
#include "engine/testing/virtual_loop.h"

namespace {

// A tickable whose tick runs a test-given action.
struct Ticker : Di::ITickable {
    explicit Ticker(std::vector<std::string>& journal, std::string name)
        : journal(journal), name(std::move(name)) {}
    void Tick() override {
        // Written before the action runs, so the entry is there even when the action throws.
        journal.push_back(name);
        if (onTick) onTick();
    }
    std::vector<std::string>& journal;
    std::string name;
    std::function<void()> onTick;
};

struct AllPhases : Di::ITickable, Di::ILateTickable, Di::IFixedTickable {
    void Tick() override { ++ticks; }
    void LateTick() override {
        // Compared before the increment: in the first frame ticks is 1 and lateTicks is 0, so 0 +
        // 1 equals 1. A late tick running ahead of the tick would fail here.
        EXPECT_EQ(lateTicks + 1, ticks) << "late tick comes after the frame's tick";
        ++lateTicks;
    }
    void FixedTick() override { ++fixedTicks; }
    int ticks = 0, lateTicks = 0, fixedTicks = 0;
};

class TickManagerTest : public ::testing::Test {
  protected:
    // Declared before the manager, so it is constructed first and destroyed after it.
    Engine::Testing::VirtualLoop loop;
    Di::TickManager ticks;
    std::vector<std::string> journal;

    std::shared_ptr<Ticker> Make(std::string name) {
        return std::make_shared<Ticker>(journal, std::move(name));
    }
};

TEST_F(TickManagerTest, AddAndRemoveDuringATickTakeEffectAsDocumented) {
    auto a = Make("a"), b = Make("b"), c = Make("c"), added = Make("added");
    ticks.Add(a);
    ticks.Add(b);
    ticks.Add(c);
    a->onTick = [&] {
        ticks.Add(added);  // from the next pass on
        ticks.Remove(b);   // not ticked again, not even later in this pass
        a->onTick = nullptr;
    };
    loop.RunFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "c"}));

    journal.clear();
    c->onTick = [&] { ticks.Remove(c); };  // removing itself
    loop.RunFrame();
    loop.RunFrame();
    // The first frame gives a, c, added, as c is journalled before it removes itself. The second
    // gives a, added.
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "c", "added", "a", "added"}));
    EXPECT_EQ(ticks.Count(), 2u);
    // Removing a tickable that is already gone returns false instead of throwing.
    EXPECT_FALSE(ticks.Remove(b));
    ticks.Add(b);  // may come back after removal
    EXPECT_THROW(ticks.Add(b), System::InvalidOperationException);
}

TEST_F(TickManagerTest, PhasesFollowTheLoop) {
    auto all = std::make_shared<AllPhases>();
    ticks.Add(all);
    ticks.AddLate(all);
    ticks.AddFixed(all);
    int physicsSteps = 0;
    // Counts the fixed steps the loop really makes, so the test need not assume how many fall into
    // six frames.
    loop.Loop().AddSystem(Engine::LoopPhase::FixedUpdate, 0, [&] { ++physicsSteps; });
    loop.RunFrames(6);
    EXPECT_EQ(all->ticks, 6);
    EXPECT_EQ(all->lateTicks, 6);
    // With no steps at all, the comparison below would pass as 0 == 0 and prove nothing.
    EXPECT_GT(physicsSteps, 0);
    EXPECT_EQ(all->fixedTicks, physicsSteps);

    // After disposal the loop no longer reaches the tickables, and adding one throws.
    ticks.Dispose();
    loop.RunFrame();
    EXPECT_EQ(all->ticks, 6);
    EXPECT_THROW(ticks.Add(Make("late")), System::InvalidOperationException);
}

TEST_F(TickManagerTest, AThrowingTickIsLoggedAndTheOthersStillTick) {
    auto a = Make("a"), b = Make("b");
    a->onTick = [] { throw std::runtime_error("tick failed"); };
    ticks.Add(a);
    ticks.Add(b);
    Engine::LogCapture log;
    loop.RunFrame();
    // "b" shows that the exception from "a" did not end the pass.
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(log.Contains("tick failed"));
}

TEST(ContainerTicksTest, BoundTickablesTickUntilTheirContainerIsDisposed) {
    Engine::Testing::VirtualLoop loop;
    Di::Context project("Project");
    project.Compose();
    auto screen = project.Container().CreateSubContainer();
    screen->Bind<AllPhases>().AsSingle();
    screen->Initialize();
    // AsSingle makes this the same instance that is being ticked, so its counters can be read
    // here.
    auto all = screen->Resolve<AllPhases>();
    loop.RunFrames(3);
    EXPECT_EQ(all->ticks, 3);
    EXPECT_EQ(all->lateTicks, 3);
    // One object counts three times, once for each phase it is registered in.
    EXPECT_EQ(project.TickManager()->Count(), 3u);

    // The pointer held above keeps the object alive, so the unchanged counters show that it was
    // unregistered, not merely destroyed.
    screen->Dispose();
    loop.RunFrames(3);
    EXPECT_EQ(all->ticks, 3);
    EXPECT_EQ(project.TickManager()->Count(), 0u);
}

TEST(ContainerTicksTest, TickableWithoutATickManagerIsAnError) {
    auto root = Di::Container::Create();
    root->Bind<AllPhases>().AsSingle();
    try {
        // A bare root container has no tick manager, and the error comes at Initialize, before any
        // frame runs.
        root->Initialize();
        FAIL() << "no exception";
    } catch (const Di::DiException& e) {
        EXPECT_NE(std::string(e.what()).find("AllPhases' ticks but no Di::TickManager"), std::string::npos)
            << e.what();
    }
}

}  // namespace
