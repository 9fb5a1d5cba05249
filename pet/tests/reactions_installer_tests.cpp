/*
 * Runs the reactions installers against a real container and the two animators of PetTest, and
 * follows the view through its container's life. Bindings come first, then Initialize, which
 * builds the view, and finally Dispose, which ends its blinking and its hold on the talking
 * weight.
 */
#include <gtest/gtest.h>

#include "di/container.h"
#include "pet/reactions/reactions_installer.h"
#include "pet/reactions/reactions_view.h"
#include "reactions_test_support.h"

namespace ReactionsTest {
namespace {

class ReactionsInstallerTest : public PetTest {
  protected:
    std::shared_ptr<Di::Container> container = Di::Container::Create();
};

TEST_F(ReactionsInstallerTest, TheViewIsBuiltWithThePetAndEndsWithItsContainer) {
    container->BindInstance(std::make_shared<ReactionsSettings>(SmallSettings()));
    container->Install<ReactionsInstaller>(face, body);
    EXPECT_FALSE(face->KeepAnimatorStateOnDisable());
    container->Initialize();
    EXPECT_TRUE(face->KeepAnimatorStateOnDisable()) << "built at once, not on first use";
    EXPECT_TRUE(body->KeepAnimatorStateOnDisable());
    const auto view = container->Resolve<ReactionsView>();
    EXPECT_EQ(container->Resolve<IReactionsView>().get(), view.get());

    view->SetTalkingLayerWeight(1, 10, {});
    // The blink tick comes three seconds after the view is built, so a window of 3.1 s holds one;
    // the equal window after Dispose would hold the tick at 6 s.
    EXPECT_EQ(RunRecordingBlinks(3.1).size(), 1u);
    EXPECT_EQ(body->GetLayerWeight(1), 1);

    container->Dispose();
    body->SetLayerWeight(1, 0);
    EXPECT_TRUE(RunRecordingBlinks(3.1).empty()) << "the blinking ended";
    EXPECT_EQ(body->GetLayerWeight(1), 0) << "the weight is no longer driven";
}

TEST_F(ReactionsInstallerTest, TheSettingsComeFromTheConfigurationFolder) {
    const char* source = std::getenv("MOOBLE_SOURCE_DIR");
    container->Install<ReactionsSettingsInstaller>(std::filesystem::path(source ? source : "..") / "assets" /
                                                   "configs");
    container->Install<ReactionsInstaller>(face, body);
    container->Initialize();
    EXPECT_FALSE(container->Resolve<ReactionsSettings>()->Reactions.empty());
    const auto dance =
        container->Resolve<IReactionsView>()->PlayReactionAnimation(ReactionType::Dance, nullptr, false);
    loop.RunFor(0.5);
    // The dance is picked at random, so whichever of these states the body reached is accepted.
    EXPECT_TRUE(In(*body, "Dance1") || In(*body, "Dance2") || In(*body, "Dance3") || In(*body, "Disco"));
    container->Dispose();
}

}  // namespace
}  // namespace ReactionsTest
