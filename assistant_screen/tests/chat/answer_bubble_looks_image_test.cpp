// The pet's answer bubble and the chips as a child sees them on the phone, drawn headless and
// compared with the references under tests/references/ (look at them).
#include <gmock/gmock.h>

#include "answer_bubble_world.h"
#include "engine/log.h"
#include "screen_image_support.h"
#include "shell/ui_kit.h"

namespace ChatTest {
namespace {

using RenderTest::MatchesReference;

// Reuses the whole answer bubble world and only rearranges it for a picture, so the behaviour
// drawn is that of the real components.
class AnswerBubbleLooks : public AnswerBubbleWorld {
  protected:
    // The base constructor has already built and initialised the chat, so this body moves and
    // hides finished objects.
    AnswerBubbleLooks() {
        // Only what this part of the chat draws: the other panels have looks of their own.
        for (const auto& other : {headerContainer, userResponseContainer, recordContainer, errorContainer})
            other->GameObject().SetActive(false);
        for (const auto& other : {reportButton, recordButton}) other->GameObject().SetActive(false);
        auto& root = canvas->GameObject().Transform();
        auto backdrop = MakeRect("Backdrop", root, {0, 0, 1080, 1920});
        backdrop->GameObject().AddComponent<Engine::UI::Image>()->SetColor(UI::Shell::Kit::Palette::Cream);
        // Sibling order is drawing order: the backdrop goes first to lie behind everything else on
        // the canvas.
        backdrop->SetAsFirstSibling();
        auto pet = UI::Shell::Kit::Icon("Pet", root, UI::Shell::Layout::Centered({560, 500}, {0, 560}),
                                        "Mascot", Engine::Color::White());
        // Index 1 puts the pet just after the backdrop, hence in front of it but behind the bubble
        // and the chips.
        pet->Transform().SetSiblingIndex(1);
        Place(bubble.container, {60, 900, 960, 420});
        Place(chips->Container(), {60, 190, 960, 680});
        Place(bottomBackground, {0, 0, 1080, 170});
        bottomBackground->GameObject().AddComponent<Engine::UI::Image>()->SetColor(
            Engine::Color{0.239f, 0.184f, 0.310f, 0.08f});
    }
    // A picture drawn without its sprites or fonts proves little, so a logged error that mentions
    // either fails the test. Other logged errors are not judged here.
    void TearDown() override {
        for (const auto& error : log.Messages(Engine::LogType::Error))
            EXPECT_THAT(error, ::testing::Not(::testing::AnyOf(::testing::HasSubstr("sprite"),
                                                               ::testing::HasSubstr("font"))));
    }
    static void Place(const Engine::Ref<Engine::RectTransform>& rect, Engine::Rect area) {
        rect->SetSizeDelta(area.Size());
        rect->SetAnchoredPosition(area.Position());
    }

    // Initialised after the base class has made the canvas it refers to.
    ScreenImages::Camera camera{*canvas};
};

TEST_F(AnswerBubbleLooks, AnAnswerWithItsChips) {
    auto answer = Answer("Hi, friend! I love bananas, rainbows and big bouncy jumps. What shall we do today?",
                         {{"📋", "My tasks", "Tasks"},
                          {"🍌", "Tell me about bananas", {}},
                          {"🌈", "Why are rainbows round?", {}}});
    auto flow = component->ProcessResponse(answer, false, true);
    RunThrough(answer->Content);
    // Stops here unless the answer was presented exactly once, since a picture of an unfinished
    // answer would only mislead.
    ASSERT_EQ(presented.size(), 1u);
    // The microphone and the report button are the other panels' to draw.
    recordButton->GameObject().SetActive(false);
    // Hidden a second time because the end of an answer shows these buttons again, undoing what
    // the constructor did.
    reportButton->GameObject().SetActive(false);
    // The world's completion handler only notes the answer's text, so the chips are filled by
    // hand; the callback for a chosen chip does nothing.
    chips->SetupSuggestions(*answer,
                            *container->Resolve<Services::Assistant::Command::AssistantCommandFactory>(),
                            [](const std::string&, const std::string&, Suggestion::CommandPtr) {});
    loop.RunFrame();
    EXPECT_TRUE(MatchesReference(camera.Draw(), "answer_bubble_with_chips"));
}

TEST_F(AnswerBubbleLooks, ThePetThinking) {
    auto thinking = component->ShowThinking();
    chips->Container()->GameObject().SetActive(false);
    // The dots are moving, so the picture is taken at a fixed moment of the virtual clock, which
    // makes it repeatable.
    loop.RunFor(0.6);
    EXPECT_TRUE(MatchesReference(camera.Draw(), "answer_bubble_thinking"));
}

}  // namespace
}  // namespace ChatTest
