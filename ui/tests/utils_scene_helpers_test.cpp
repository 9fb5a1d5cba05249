#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "di/container.h"
#include "engine/log.h"
#include "ui/utils/animator_state_behaviour.h"
#include "ui/utils/bezier_drawer.h"
#include "ui/utils/sprites_assets_containers_provider_installer.h"
#include "ui/utils/triggers_reseter.h"
#include "widgets_test_world.h"

using namespace Engine;
using Utils::AnimatorControllerParameterType;

namespace {

class SceneHelpersTest : public WidgetsTest::UiWorld {};

TEST_F(SceneHelpersTest, TheCurvePointsFollowTheirObjects) {
    auto curve = GameObject::Create("Curve");
    curve->Transform().SetPosition({10, 0, 0});
    auto drawer = curve->AddComponent<Utils::BezierDrawer>();
    // Builds one point as a child of the curve. OnValidate is called by hand, after parenting,
    // because that is the call in which a point looks at its parent for the drawer.
    auto point = [&curve](const char* name, Vector3 local) {
        auto object = GameObject::Create(name, curve->Transform());
        object->Transform().SetLocalPosition(local);
        object->AddComponent<Utils::BezierPoint>()->OnValidate();
        return Ref<Engine::Transform>(object->Transform());
    };
    drawer->startPoint = point("Start", {0, 0, 0});
    drawer->startPointControl = point("StartControl", {1, 2, 0});
    drawer->endPointControl = point("EndControl", {3, 2, 0});
    drawer->endPoint = point("End", {4, 0, 1});
    drawer->startPointPos = {99, 99, 99};  // saved with the scene, not what the curve reads

    EXPECT_EQ(drawer->StartPoint(), Vector3(10, 0, 0));
    // World position: the curve's (10, 0, 0) plus the local (1, 2, 0).
    EXPECT_EQ(drawer->StartPointControl(), Vector3(11, 2, 0));
    EXPECT_EQ(drawer->EndPointControl(), Vector3(13, 2, 0));
    EXPECT_EQ(drawer->EndPoint(), Vector3(14, 0, 1));
    curve->Transform().SetPosition({0, 5, 0});
    // Nothing is refreshed between the move and this read, so the drawer must take positions from
    // the objects on demand: (0, 5, 0) + (4, 0, 1) = (4, 5, 1).
    EXPECT_EQ(drawer->EndPoint(), Vector3(4, 5, 1));
    EXPECT_EQ(drawer->startPoint->GetComponent<Utils::BezierPoint>()->Drawer(), drawer);
}

TEST_F(SceneHelpersTest, APointOutsideACurveIsReported) {
    LogCapture log;
    auto loose = GameObject::Create("Loose", GameObject::Create("NotACurve")->Transform());
    auto point = loose->AddComponent<Utils::BezierPoint>();
    point->OnValidate();
    EXPECT_THAT(log.Messages(LogType::Error), ::testing::ElementsAre("Parent object is not BezierDrawer"));
    EXPECT_FALSE(point->Drawer());
    // A point with no parent at all takes the same path: it logs a second error instead of failing
    // on the missing parent.
    GameObject::Create("Root")->AddComponent<Utils::BezierPoint>()->OnValidate();
    EXPECT_EQ(log.Messages(LogType::Error).size(), 2u);
}

// The assets layer's provider stands in: built by the container with what it takes, counting the
// times it handed its containers back.
struct AssetsService {
    // Lives outside the provider, so the test can read the count without going through the
    // provider.
    int released = 0;
};
class SpritesProvider {
  public:
    using Inject = Di::Args<AssetsService>;
    explicit SpritesProvider(std::shared_ptr<AssetsService> assets) : _assets(std::move(assets)) {}
    void ReleaseContainers() { ++_assets->released; }

  private:
    std::shared_ptr<AssetsService> _assets;
};
using SpritesInstaller = Utils::SpritesAssetsContainersProviderInstaller<SpritesProvider>;

// The service is bound in the project container and the provider in the scene's, so resolving the
// provider has to reach up to the parent for its constructor argument. The binding must not show
// in the other direction.
TEST_F(SceneHelpersTest, TheSceneSpriteProviderIsBoundAndReleasedWithTheScene) {
    auto assets = std::make_shared<AssetsService>();
    auto project = Di::Container::Create();
    project->BindInstance(assets);
    auto scene = project->CreateSubContainer();
    auto installer = GameObject::Create("SceneContext")->AddComponent<SpritesInstaller>();
    scene->Install(*installer);

    auto provider = scene->Resolve<SpritesProvider>();
    // The installer has to hand out the very instance the container resolves; with a second one,
    // the release would reach the wrong provider.
    EXPECT_EQ(provider, installer->SpritesProvider());
    EXPECT_FALSE(project->TryResolve<SpritesProvider>());
    EXPECT_EQ(assets->released, 0);
    // The release hangs on the installer's object being destroyed. The container and the provider
    // are both still held here, so their destructors can't be what raises the count.
    Destroy(installer->GameObject());
    loop.RunFrame();
    EXPECT_EQ(assets->released, 1);
}

// The animator's side as a state behaviour sees it.
class FakeAnimator : public Utils::IAnimatorParameters {
  public:
    // The two triggers stand first and fourth among other types, so a behaviour that resets
    // without checking the type, or stops at the first trigger, is caught.
    std::vector<Utils::AnimatorControllerParameter> Parameters() const override {
        return {{"Happy", AnimatorControllerParameterType::Trigger},
                {"Speed", AnimatorControllerParameterType::Float},
                {"Loop", AnimatorControllerParameterType::Bool},
                {"Sad", AnimatorControllerParameterType::Trigger},
                {"Count", AnimatorControllerParameterType::Int}};
    }
    void SetTrigger(std::string_view name) override { triggers[std::string(name)] = true; }
    void ResetTrigger(std::string_view name) override {
        triggers[std::string(name)] = false;
        resets.emplace_back(name);
    }
    std::map<std::string, bool> triggers;
    // Keeps each reset in call order, including those of triggers that weren't set, which the map
    // alone wouldn't show.
    std::vector<std::string> resets;
};

// Entering leaves a set trigger alone, and each update resets both triggers whether set or not.
// Two updates make 2 x 2 = 4 resets, and the final count shows that leaving the state adds none.
TEST(TriggersReseter, EveryUpdateOfItsStateClearsEveryTrigger) {
    FakeAnimator animator;
    Utils::TriggersReseter reseter;
    Utils::AnimatorStateBehaviour& behaviour = reseter;
    animator.SetTrigger("Happy");
    behaviour.OnStateEnter(animator, 0);
    EXPECT_TRUE(animator.triggers["Happy"]);
    behaviour.OnStateUpdate(animator, 0);
    EXPECT_THAT(animator.resets, ::testing::ElementsAre("Happy", "Sad"));
    EXPECT_FALSE(animator.triggers["Happy"]);
    animator.SetTrigger("Sad");
    behaviour.OnStateUpdate(animator, 1);
    EXPECT_FALSE(animator.triggers["Sad"]);
    behaviour.OnStateExit(animator, 1);
    EXPECT_EQ(animator.resets.size(), 4u);
}

}  // namespace
