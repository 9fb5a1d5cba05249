/*
 * Checks how time scales combine down a chain of nested contexts and when a manager reports a
 * change. A manager's effective scale is its own scale times its parent's effective scale, so a
 * change above reaches the managers below and their listeners. The tests compare effective scales
 * with the values that Listen recorded; Compose has to run before a manager is resolved, as it
 * makes the scene context.
 */
#include <gmock/gmock.h>

#include <deque>

#include "time_scale_fixture.h"

using namespace TimeScaleTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
class ManagerTest : public Fixture {
  protected:
    // The effective scales a manager's event reported.
    void Listen(TimeScaleManager& manager) {
        auto* heard = &events.emplace_back();
        manager.OnTimeScaleChange().AddListener([heard](float s) { heard->push_back(s); });
    }
    std::vector<float>& Heard(int index) { return events[static_cast<std::size_t>(index)]; }

    // A deque, because the listeners keep pointers to its elements: emplace_back at its end leaves
    // them valid, where a growing vector would move them.
    std::deque<std::vector<float>> events;
};
}  // namespace

TEST_F(ManagerTest, EffectiveScalesMultiplyAndChangesTravelDown) {
    Compose(1, 0.5f);
    auto& projectManager = ProjectManager();
    auto& sceneManager = SceneManager();
    EXPECT_FLOAT_EQ(sceneManager.TimeScale(), 0.5f);
    Listen(projectManager);
    Listen(sceneManager);

    projectManager.SetTimeScale(2);
    EXPECT_FLOAT_EQ(sceneManager.TimeScale(), 1);
    EXPECT_THAT(Heard(0), ElementsAre(2));
    EXPECT_THAT(Heard(1), ElementsAre(1));

    // A third level below the scene, made after the change, starts from the current scale.
    Di::Context object("Object", scene->ContainerPtr());
    object.AddInstaller<TimeScaleInstaller>(3.0f).Compose();
    auto& objectManager = *object.Container().Resolve<TimeScaleManager>();
    EXPECT_FLOAT_EQ(objectManager.TimeScale(), 3);
    Listen(objectManager);
    // 4 × 0.5 × 3 = 6 at the third level; the scene in between reports 4 × 0.5 = 2.
    projectManager.SetTimeScale(4);
    EXPECT_FLOAT_EQ(objectManager.TimeScale(), 6);
    EXPECT_THAT(Heard(2), ElementsAre(6));

    // Own scales of the children are never touched; the same value fires again.
    sceneManager.SetTimeScale(0.5f);
    EXPECT_THAT(Heard(1), ElementsAre(1, 2, 2));
    EXPECT_FLOAT_EQ(projectManager.TimeScale(), 4);
}

TEST_F(ManagerTest, PauseAndResumeWorkOnTheOwnScale) {
    Compose(0.5f, 0.8f);
    Di::Context object("Object", scene->ContainerPtr());
    object.AddInstaller<TimeScaleInstaller>().Compose();
    auto& sceneManager = SceneManager();
    auto& below = *object.Container().Resolve<TimeScaleManager>();

    auto paused = sceneManager.Pause();
    EXPECT_TRUE(paused.IsCompleted());
    EXPECT_FLOAT_EQ(sceneManager.TimeScale(), 0);
    EXPECT_FLOAT_EQ(below.TimeScale(), 0);
    EXPECT_FLOAT_EQ(ProjectManager().TimeScale(), 0.5f);
    EXPECT_TRUE(sceneManager.Resume().IsCompleted());
    // Resume brings back the own 0.8, so 0.5 × 0.8 = 0.4; the manager below has an own scale of 1
    // and follows.
    EXPECT_FLOAT_EQ(sceneManager.TimeScale(), 0.4f);
    EXPECT_FLOAT_EQ(below.TimeScale(), 0.4f);

    // A second Pause saves the paused scale.
    sceneManager.Pause().Forget();
    sceneManager.Pause().Forget();
    sceneManager.Resume().Forget();
    EXPECT_FLOAT_EQ(sceneManager.TimeScale(), 0);
}

// Resume puts back the scale that Pause saved. Before any Pause that value is 0, so the project
// stops and the scene with it.
TEST_F(ManagerTest, ResumeBeforeAnyPauseStops) {
    Compose(1, 1);
    ProjectManager().Resume().Forget();
    EXPECT_FLOAT_EQ(ProjectManager().TimeScale(), 0);
    EXPECT_FLOAT_EQ(SceneManager().TimeScale(), 0);
}

TEST_F(ManagerTest, AManagerWithoutParentUsesItsOwnScale) {
    Compose(0.25f, 2);
    EXPECT_FLOAT_EQ(ProjectManager().TimeScale(), 0.25f);
    EXPECT_FLOAT_EQ(SceneManager().TimeScale(), 0.5f);
}

TEST_F(ManagerTest, DisposedManagersStopListening) {
    Compose(1, 0.5f);
    // The shared pointer keeps the manager alive past its context. If it still listened, the
    // project's 3 would make it 1.5.
    auto sceneManager = scene->Container().Resolve<TimeScaleManager>();
    Listen(*sceneManager);
    scene.reset();
    ProjectManager().SetTimeScale(3);
    EXPECT_THAT(Heard(0), IsEmpty());
    EXPECT_FLOAT_EQ(sceneManager->TimeScale(), 0.5f);
}

TEST_F(ManagerTest, InstallerUpdatesItsOwnManager) {
    TimeScaleInstaller loose;
    EXPECT_THROW(loose.UpdateTimeScale(1), System::InvalidOperationException);

    Compose(1, 1);
    Listen(SceneManager());
    sceneInstaller->UpdateTimeScale(0.25f);
    projectInstaller->UpdateTimeScale(2);
    EXPECT_FLOAT_EQ(SceneManager().TimeScale(), 0.5f);
    // 1 × 0.25 from its own installer, then 2 × 0.25 = 0.5 from the project's.
    EXPECT_THAT(Heard(0), ElementsAre(0.25f, 0.5f));
}
