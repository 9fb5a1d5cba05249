// The rate-us modal on the root modals queue, rated and closed by taps.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "modals_fakes.h"
#include "render_image_support.h"
#include "screen_image_support.h"
#include "shell_test_world.h"
#include "ui/modals/rate_us/rate_us_modal.h"
#include "ui/modals/rate_us/rate_us_templates.h"

namespace ShellTest {
namespace {

using ::testing::ElementsAre;
using UI::Navigation::Root::ModalsNavigator::Modals::RateUsModal::RateUsModal;

// Keeps the submitted ratings in order. It reports success for a review request and refuses to
// present anything by itself, so the modal appears only when a test enqueues it.
class RecordingRateUs final : public Services::RateUs::IRateUsService {
  public:
    std::vector<int> ratings;
    bool TryPresent(const Services::RateUs::RateUsPlacement&) override { return false; }
    bool TryRequestReview(int rating) override {
        ratings.push_back(rating);
        return true;
    }
};

class RateUs : public ShellWorld {
  protected:
    // The queue's templates are set when composing: a test sets the delay first.
    void Open(std::int64_t closeButtonDelay = 1) {
        // Has to come before Compose, which reads the list when it builds the queue; a template
        // added later would be missing at Enqueue.
        moreModals = {UI::Root::Templates::RateUsModal()};
        remote->values["rateusCloseButtonDelay"] = Services::RemoteConfig::ParameterVariant(closeButtonDelay);
        Compose([this](Di::Context& c) {
            c.AddBindings([this](Di::Container& container) {
                container.BindInstance<Services::Analytics::IAnalyticsService>(analytics);
                container.BindInstance<Services::RemoteConfig::IRemoteConfigService>(remote);
                container.BindInstance<Services::RateUs::IRateUsService>(rateUs);
            });
        });
        modal = modals->Enqueue<RateUsModal>();
        // One frame lets the modal start, so its shown event and the initial state of the close
        // button are there when Open returns.
        loop.RunFrame();
    }

    // Which stars show their lit sprite, from the left.
    std::string Lit() const {
        // One character for each star, so "**..." means the first two of five are lit.
        std::string lit;
        for (const auto& star : modal->GetParts().stars) lit += star->IsOn() ? '*' : '.';
        return lit;
    }
    void Press(int rating) {
        // Ratings count from 1 and the vector from 0, so a rating of 3 taps index 2. A rating of 0
        // would wrap to a huge index; pass 1 up to the number of stars.
        ui.Tap(modal->GetParts().stars[static_cast<std::size_t>(rating - 1)]->Button());
    }
    bool CloseShown() const { return modal->GetParts().closeButton->GameObject().ActiveInHierarchy(); }

    // Needs the canvas of the base class, which is already built when this member is initialised.
    ScreenImages::Camera camera{*canvas};
    std::shared_ptr<ModalsTest::RecordingAnalytics> analytics =
        std::make_shared<ModalsTest::RecordingAnalytics>();
    std::shared_ptr<ModalsTest::ScriptedRemoteConfig> remote =
        std::make_shared<ModalsTest::ScriptedRemoteConfig>();
    std::shared_ptr<RecordingRateUs> rateUs = std::make_shared<RecordingRateUs>();
    Engine::Ref<RateUsModal> modal;
};

TEST_F(RateUs, SubmitWaitsForAStar) {
    Open();
    loop.RunFor(1);
    // With no star chosen the tap changes nothing: no rating is sent and the modal stays queued.
    ui.Tap(modal->GetParts().submitButton);
    EXPECT_TRUE(rateUs->ratings.empty());
    EXPECT_EQ(modals->QueueSize(), 1);
    Press(3);
    loop.RunFor(0.5);
    ui.Tap(modal->GetParts().submitButton);
    loop.RunFor(1);
    EXPECT_THAT(rateUs->ratings, ElementsAre(3));
    // Submitting closes the modal without a closed event; that one belongs to the close button.
    EXPECT_THAT(analytics->events, ElementsAre("rateus/shown", "rateus/rated rating=3"));
    EXPECT_EQ(modals->QueueSize(), 0);
}

TEST_F(RateUs, StarsLightUpOneAfterAnotherAndGoOutAtOnce) {
    Open();
    // Nothing is lit right after the tap, since the first star needs the clock to move. Star n
    // follows at (n - 1) x 0.05 s, so by 0.07 s there are two and by 0.17 s four, while the fifth
    // stays dark.
    Press(4);
    EXPECT_EQ(Lit(), ".....");
    loop.RunFor(0.07);
    EXPECT_EQ(Lit(), "**...") << "at 0 and 0.05 s";
    loop.RunFor(0.1);
    EXPECT_EQ(Lit(), "****.") << "at 0.10 and 0.15 s";
    Press(2);
    EXPECT_EQ(Lit(), "**...") << "the higher ones go out at once";
    // Long enough for a light-up left over from the first rating to show itself, if the second one
    // had not ended it.
    loop.RunFor(0.5);
    EXPECT_EQ(Lit(), "**...");
}

TEST_F(RateUs, ClosingRatesNothing) {
    Open(0);
    ASSERT_TRUE(CloseShown()) << "no delay: there from the start";
    // Choosing a star isn't submitting it: the five is dropped when the modal closes.
    Press(5);
    ui.Tap(modal->GetParts().closeButton);
    loop.RunFor(1);
    EXPECT_TRUE(rateUs->ratings.empty());
    EXPECT_THAT(analytics->events, ElementsAre("rateus/shown", "rateus/closed"));
    EXPECT_EQ(modals->QueueSize(), 0);
}

TEST_F(RateUs, TheCloseButtonComesAfterItsDelay) {
    Open(1);
    // Together with the frame in Open this stays under the one-second delay; the next 0.2 s passes
    // it.
    loop.RunFor(0.9);
    EXPECT_FALSE(CloseShown());
    loop.RunFor(0.2);
    EXPECT_TRUE(CloseShown());
}

TEST_F(RateUs, LooksLikeAFriendlyQuestion) {
    Open(0);
    Press(4);
    // The picture must be still before it is compared. A second covers the last star at 0.15 s,
    // and the zero delay makes the close button part of the image.
    loop.RunFor(1);
    EXPECT_TRUE(RenderTest::MatchesReference(camera.Draw(), "rate_us_modal"));
}

}  // namespace
}  // namespace ShellTest
