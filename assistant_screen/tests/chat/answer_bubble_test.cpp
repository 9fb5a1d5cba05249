// The pet's answer bubble in the chat screen's container: the reveal with the voice, skip and
// replay through taps, thinking, the tired answer, cancellation by a newer request, and what the
// child sees of the relay's text (never markup) and what never leaves the device (the answer).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "answer_bubble_world.h"
#include "async/testing/failure_of.h"
#include "engine/ui/rich_text.h"

namespace ChatTest {
namespace {

using Async::Testing::FailureOf;

// Adds nothing to the world; it gives these tests their own suite name and uses the default
// constructor without extra bindings.
class AnswerBubble : public AnswerBubbleWorld {};

// Follows one answer through three moments: just after the voice starts, partway through the
// reveal, and after both have ended. The text has 45 characters, so at 0.02 s each the reveal
// takes 0.9 s while the voice lasts 0.5 s.
TEST_F(AnswerBubble, RevealsTheAnswerWhileThePetSpeaksThenOffersReplayAndTheMicrophone) {
    const std::string text = "Hello there, my little friend! Shall we sing?";
    auto flow = component->ProcessResponse(Answer(text), false, true);
    loop.RunFrames(3);
    EXPECT_TRUE(Shown(bubble.container));
    EXPECT_TRUE(Shown(bubble.skipButton));
    EXPECT_FALSE(Shown(bubble.replayButton));
    EXPECT_FALSE(Shown(record->RecordButton())) << "no microphone while the pet speaks";
    EXPECT_FALSE(Shown(bottomBackground));
    // With the scripted loudness of 0.25 the jaw is expected at 0.5; the factor 2 is the
    // component's gain.
    EXPECT_FLOAT_EQ(reactions->jaw, 2 * voice->loudness) << "the jaw follows the voice";
    EXPECT_GT(reactions->talking, 0);

    loop.RunFor(0.3);
    // About 0.35 s have passed by now, far short of the 0.9 s the whole text needs.
    EXPECT_LT(ShownAnswer().size(), text.size());
    // rfind with position 0 can match only at the start, so this is a prefix test; an empty text
    // would pass it too.
    EXPECT_EQ(text.rfind(ShownAnswer(), 0), 0u) << "a beginning of the answer: " << ShownAnswer();

    RunThrough(text);
    EXPECT_EQ(FailureOf(flow), "no failure");
    EXPECT_EQ(ShownAnswer(), text);
    EXPECT_TRUE(Shown(bubble.replayButton));
    EXPECT_FALSE(Shown(bubble.skipButton));
    EXPECT_TRUE(Shown(record->RecordButton()));
    EXPECT_TRUE(Shown(bottomBackground));
    EXPECT_TRUE(Shown(reportButton));
    EXPECT_FLOAT_EQ(reactions->jaw, 0);
    EXPECT_EQ(presented, std::vector<std::string>{text});
    // Exactly one signal is expected, carrying the assistant's current response count.
    EXPECT_EQ(received, std::vector<int>{assistant->responseCount});
}

// The tap comes at 0.3 s, while the voice (0.5 s) and the reveal (61 characters, 1.22 s) are both
// still running, so one skip has to stop both.
TEST_F(AnswerBubble, SkipStopsTheVoiceAndTheRevealWhereTheyAreAndReplayTellsItAgain) {
    const std::string text = "Once upon a time there was a very small and very brave snail.";
    auto flow = component->ProcessResponse(Answer(text), false, true);
    loop.RunFor(0.3);
    ui.Tap(bubble.skipButton);
    // Gives the cancelled voice and reveal frames in which to wind down before the text is read.
    loop.RunFrames(2);
    const std::string partial = ShownAnswer();
    EXPECT_LT(partial.size(), text.size());
    EXPECT_FALSE(voice->speaking);
    EXPECT_FLOAT_EQ(reactions->jaw, 0);
    EXPECT_TRUE(Shown(bubble.replayButton));
    EXPECT_EQ(FailureOf(flow), "no failure");
    EXPECT_EQ(presented.size(), 1u) << "the chips come at once";
    // Two seconds are longer than the rest of the reveal, so one that was still running would have
    // changed the text by now.
    loop.RunFor(2);
    EXPECT_EQ(ShownAnswer(), partial) << "the text stays as far as it got";

    // Replay takes its text from the assistant's last response. This test hands the answer
    // straight to the component, so that response has to be set by hand.
    assistant->lastResponse = *Answer(text);
    ui.Tap(bubble.replayButton);
    RunThrough(text);
    EXPECT_EQ(ShownAnswer(), text);
    EXPECT_EQ(voice->plays, 2);
    // A replay presents the answer again, so listeners hear of the same text twice.
    EXPECT_EQ(presented.size(), 2u);
}

// Whatever the relay writes is what the child reads, during the reveal, at its end and when it is
// shown at once.
TEST_F(AnswerBubble, TheRelaysTextIsShownAsTextNeverAsMarkup) {
    // The samples cover balanced tags, tags left open, a closing tag that would end an escaped
    // section, plain comparison signs and a line break.
    const std::vector<std::string> texts = {"<b>Bold</b> and <i>slanted</i>",
                                            "<color=#ff0000>red</color> <size=300>",
                                            "</noparse><sprite=2> 3 < 4 > 2", "<br>line"};
    for (bool force : {false, true}) {
        for (const auto& text : texts) {
            auto flow = component->ProcessResponse(Answer(text), force, true);
            // At 0.02 s per character this is about two characters in, inside the first tag of
            // each sample, where a half-written tag would show. With force the whole text is
            // already there, and it is a prefix of itself.
            loop.RunFor(0.05);
            const std::string partial = ShownAnswer();
            EXPECT_EQ(text.rfind(partial, 0), 0u) << "mid-reveal: " << partial;
            RunThrough(text);
            EXPECT_EQ(FailureOf(flow), "no failure");
            EXPECT_EQ(ShownAnswer(), text) << (force ? "at once" : "revealed");
        }
    }
}

// The pet's words never reach the log or analytics, also when the voice fails; the child sees a
// friendly text and the retry repeats the answer.
TEST_F(AnswerBubble, TheAnswerStaysOnTheDeviceAndAFailedVoiceOffersRetry) {
    // An unusual word is used so that finding it in the log or analytics can only come from this
    // answer.
    const std::string text = "Zebrafish secrets are the best secrets";
    voice->failure = "the speaker broke";
    auto flow = component->ProcessResponse(Answer(text), false, true);
    RunThrough(text);
    // The voice throws, yet the flow ends without failure: the component handles the exception
    // itself and turns it into the error panel.
    EXPECT_EQ(FailureOf(flow), "no failure");
    EXPECT_TRUE(Shown(errorText));
    EXPECT_EQ(errorText->ShownText().find("speaker"), std::string::npos) << "the failure's text is not shown";
    // The failure's own text belongs in the log and not on the screen, so both places are checked.
    EXPECT_TRUE(log.Contains("[Assistant] Exception the speaker broke"));

    // Cleared before the tap, otherwise the retry's play would throw again.
    voice->failure.reset();
    ui.Tap(retryButton);
    RunThrough(text);
    EXPECT_EQ(ShownAnswer(), text);

    // Checked last so that it covers the failed attempt as well as the retry.
    EXPECT_FALSE(log.Contains("Zebrafish")) << "no answer text in the log";
    EXPECT_EQ(analytics->Everything().find("Zebrafish"), std::string::npos) << analytics->Everything();
}

// The parents' settings page over the chat when the voice is ready: the answer is shown at once,
// without voice and as no answered turn.
TEST_F(AnswerBubble, UnderTheSettingsPageTheAnswerIsShownAtOnceWithoutVoice) {
    // The page must be on the root stack before the answer is processed, because that is the
    // situation the component has to notice.
    rootScreens->Push<SettingsPage>();
    loop.RunFrame();
    auto flow = component->ProcessResponse(Answer("Quietly now"), false, true);
    // Two frames are about 0.03 s, while revealing these 11 characters would take 0.22 s; the full
    // text below therefore proves it was not revealed letter by letter.
    loop.RunFrames(2);
    EXPECT_EQ(FailureOf(flow), "no failure");
    EXPECT_EQ(ShownAnswer(), "Quietly now");
    EXPECT_EQ(voice->plays, 0);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(presented, std::vector<std::string>{"Quietly now"});
}

TEST_F(AnswerBubble, AnAnswerThatArrivesAfterANewRequestIsNeverPresented) {
    // Makes Prepare hand out a task that stays open until the test completes it, which holds the
    // flow before its first play.
    voice->prepared = false;
    auto flow = component->ProcessResponse(Answer("An old answer"), false, true);
    loop.RunFrames(2);
    // Cancelling comes before the voice gets ready. The scripted Prepare ignores its token, so the
    // flow wakes up normally and has to notice the cancellation by itself.
    component->CancelAll();
    voice->preparing.TrySetResult();
    loop.RunFor(2);
    EXPECT_EQ(FailureOf(flow), "no failure");
    EXPECT_EQ(voice->plays, 0);
    EXPECT_TRUE(presented.empty());
    // Shows that the flow left through its cancellation check rather than merely being slow.
    EXPECT_TRUE(log.Contains("[Assistant] token cancelled. return"));
}

TEST_F(AnswerBubble, ThinkingShowsTheDotsUntilTheAnswerIsRevealed) {
    // The returned task is kept to see how it ends: it stays open while the pet thinks and is
    // cancelled by the next answer.
    auto thinking = component->ShowThinking();
    loop.RunFrames(2);
    EXPECT_TRUE(Shown(bubble.container));
    EXPECT_FALSE(Shown(bubble.responseText));
    EXPECT_TRUE(bubble.dots->IsAnimating());
    EXPECT_EQ(reactions->animations.back(), AnimationTriggerName::Thinking);

    auto flow = component->ProcessResponse(Answer("Here I am"), false, true);
    loop.RunFrames(2);
    EXPECT_FALSE(bubble.dots->IsAnimating());
    // Stopping the animation is not enough; the dots must also be out of sight once the text
    // starts.
    EXPECT_FALSE(bubble.dots->GameObject().ActiveInHierarchy());
    EXPECT_EQ(FailureOf(thinking), "canceled") << "the thinking ends as the answer begins";
    RunThrough("Here I am");
    EXPECT_EQ(FailureOf(flow), "no failure");
}

// One row of the table below; an empty line means the configuration offers nothing to say.
struct TiredCase {
    const char* name;
    std::optional<std::string> line;
    bool setUIElementsActive;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const TiredCase& tired, std::ostream* os) {
    *os << tired.name;
}

class TiredAnswer : public AnswerBubbleWorld, public ::testing::WithParamInterface<TiredCase> {};

// The tired line, or none when the remote configuration has none: either way the flow ends well and
// the bottom controls are as the caller asks.
TEST_P(TiredAnswer, EndsWellWithOrWithoutALine) {
    const auto& tired = GetParam();
    // The line is captured by copy, so the request does not depend on the parameter object. An
    // empty optional inside a completed task means "no line", which is not the same as a failed
    // request.
    assistant->tiredRequest = [line = tired.line]() -> Async::Task<std::optional<Response>> {
        if (!line) return Async::FromResult(std::optional<Response>());
        return Async::FromResult(std::optional<Response>(*Answer(*line)));
    };
    auto flow = component->ShowTired(tired.setUIElementsActive);
    // Without a line this still runs 0.7 s (0.5 for the voice and 0.2 spare), long enough for an
    // unwanted bubble to appear.
    RunThrough(tired.line.value_or(""));
    EXPECT_EQ(FailureOf(flow), "no failure");
    EXPECT_TRUE(assistant->tiredAnimationWasPlayed);
    EXPECT_EQ(Shown(record->RecordButton()), tired.setUIElementsActive);
    EXPECT_EQ(Shown(bottomBackground), tired.setUIElementsActive);
    EXPECT_FALSE(bubble.dots->IsAnimating());
    EXPECT_TRUE(received.empty()) << "a tired answer is no answered turn";
    if (tired.line) {
        EXPECT_EQ(ShownAnswer(), *tired.line);
        EXPECT_EQ(presented, std::vector<std::string>{*tired.line});
    } else {
        EXPECT_FALSE(Shown(bubble.container)) << "nothing to say, no empty bubble";
        EXPECT_TRUE(presented.empty());
    }
}

// Crosses both lines with both settings of the controls. The case names become part of the test
// names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Lines, TiredAnswer,
                         ::testing::Values(TiredCase{"WithALine", "I am so sleepy...", true},
                                           TiredCase{"WithALineAndControlsOff", "I am so sleepy...", false},
                                           TiredCase{"WithoutALine", std::nullopt, true},
                                           TiredCase{"WithoutALineAndControlsOff", std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnswerBubble, ATiredLineWaitsWhileTheRewardsArePresented) {
    rewards->presenting = true;
    assistant->tiredRequest = [] { return Async::FromResult(std::optional<Response>(*Answer("Yawn"))); };
    auto flow = component->ShowTired(true);
    // Playing "Yawn" takes well under a second, so if the flow did not wait, the play would be
    // counted by now.
    loop.RunFor(2);
    EXPECT_EQ(voice->plays, 0);
    // The flow is still pending and goes on by itself; the test does not ask for the tired line
    // again.
    rewards->presenting = false;
    RunThrough("Yawn");
    EXPECT_EQ(voice->plays, 1);
    EXPECT_EQ(FailureOf(flow), "no failure");
}

// Builds a scripted line for the Greet step; without suggestions the child has nothing to reply
// with.
Services::TextSpeech::OnBoardingResponsePtr GreetingLine(
    std::string content, std::vector<Services::TextSpeech::Suggestion> s = {}) {
    auto line = std::make_shared<Services::TextSpeech::OnBoardingResponse>();
    line->Step = Configs::GreetOnBoardingStep::Greet;
    line->Content = std::move(content);
    line->Suggestions = std::move(s);
    return line;
}

// A greeting line is the chat's last answer; the microphone and the request area come back only
// when the child has replies to choose from; a scripted line is no answered turn.
TEST_F(AnswerBubble, AGreetingLineBringsTheControlsBackOnlyWithSuggestions) {
    // Both passes share one chat. The line without replies goes first, so the second pass has to
    // bring the controls back from hidden.
    for (bool withSuggestions : {false, true}) {
        std::vector<Services::TextSpeech::Suggestion> replies;
        if (withSuggestions) replies.push_back({"👋", "Hello!", {}});
        auto line = GreetingLine("Hi, I am Mooble!", replies);
        auto flow = component->ProcessOnBoardingResponse(line, false, true, true);
        RunThrough(line->Content);
        EXPECT_EQ(FailureOf(flow), "no failure");
        EXPECT_EQ(ShownAnswer(), line->Content);
        EXPECT_EQ(Shown(record->RecordButton()), withSuggestions);
        EXPECT_EQ(Shown(bottomBackground), withSuggestions);
        EXPECT_EQ(Shown(userResponseContainer), withSuggestions);
        // Guards the dereference below: with no last response the test stops instead of reading an
        // empty value.
        ASSERT_TRUE(assistant->lastResponse);
        EXPECT_EQ(assistant->lastResponse->Content, line->Content);
    }
    // One presentation per pass, and still no answered-turn signal after both.
    EXPECT_EQ(presented.size(), 2u);
    EXPECT_TRUE(received.empty());
}

TEST_F(AnswerBubble, DuringTheGreetingReplayTellsTheGreetingLineAgain) {
    auto line = GreetingLine("Welcome to my room!");
    auto greeting = component->ProcessOnBoardingResponse(line, false, true, true);
    RunThrough(line->Content);
    // A chat answer follows the greeting so that the latest text differs from the greeting line;
    // replaying simply the latest would then be caught.
    auto chat = component->ProcessResponse(Answer("Something else"), false, true);
    RunThrough("Something else");
    // Set on the state object of the same container, just before the tap, because replay picks its
    // source when tapped.
    container->Resolve<MainAssistantScreenStateData>()->IsOnBoardingGreet = true;

    ui.Tap(bubble.replayButton);
    RunThrough(line->Content);
    EXPECT_EQ(ShownAnswer(), line->Content);
    EXPECT_EQ(presented.back(), line->Content);
}

}  // namespace
}  // namespace ChatTest
