// The whole chat screen as a child sees it on a phone, an answer told and its chips up, drawn
// headless and compared with the reference under tests/references/ (look at it). A drawing of
// the pet stands in for the pet's scene behind the screen.
#include <gtest/gtest.h>

#include "chat_screen_world.h"
#include "render_image_support.h"
#include "screen_image_support.h"
#include "shell/shell_layout.h"
#include "shell/ui_kit.h"

namespace ChatScreenTest {
namespace {

class ChatScreenLooks : public ChatScreenWorld {
  protected:
    Engine::LogCapture log;
    ScreenImages::Camera camera{*canvas};
};

TEST_F(ChatScreenLooks, AnAnswerWithItsChips) {
    auto room = UI::Shell::Layout::Image("Room", canvas->Transform(), UI::Shell::Layout::Stretched());
    room->SetColor(UI::Shell::Kit::Palette::Cream);
    UI::Shell::Kit::Icon("Pet", canvas->Transform(), UI::Shell::Layout::Centered({640, 560}, {0, -60}),
                         "Mascot", Engine::Color::White());
    Open();
    screen->OnSuggestionSelected("Tell me about bananas", "", nullptr);
    loop.RunFor(0.2);
    Services::TextSpeech::Response answer;
    answer.Content = "Bananas grow in bunches called hands! Monkeys love them, and so do I.";
    answer.Suggestions = {{"\xF0\x9F\x8E\xB5", "Sing me a song", {}},
                          {"\xF0\x9F\x90\x92", "Tell me about monkeys", {}},
                          {"\xF0\x9F\x8D\x8C", "Why are bananas yellow?", {}}};
    assistant->pending.at(0)->TrySetResult(std::move(answer));
    loop.RunFor(2);
    for (const auto& error : log.Messages(Engine::LogType::Error)) ADD_FAILURE() << error;
    EXPECT_TRUE(RenderTest::MatchesReference(camera.Draw(), "chat_screen_answer_with_chips"));
}

}  // namespace
}  // namespace ChatScreenTest
