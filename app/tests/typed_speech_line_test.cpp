// The typed line that stands in for the microphone, driven by scripted keys and text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/speech/typed_speech_line.h"
#include "engine/testing/ui_world.h"

namespace App {
namespace {

using Engine::Input::KeyCode;

class TypedSpeechLineTest : public UiTest::UiWorld {
  protected:
    void Frame() {
        script->NextFrame();
        loop.RunFrame();
    }
    // Down in one frame, up in the next, as a window reports a key.
    void Tap(KeyCode key) {
        script->KeyDown(key);
        Frame();
        script->KeyUp(key);
        Frame();
    }

    std::vector<std::string> said;
    Engine::Ref<TypedSpeechLine> line =
        TypedSpeechLine::Create([this](std::string text) { said.push_back(std::move(text)); });
};

TEST_F(TypedSpeechLineTest, ReturnOpensTheLineAndHandsItOver) {
    loop.RunFrame();
    EXPECT_FALSE(line->IsOpen());
    script->Type("ignored while closed");
    Tap(KeyCode::Return);
    ASSERT_TRUE(line->IsOpen());
    EXPECT_EQ(line->Line(), "");
    script->Type("приве\tт!");
    Frame();
    Tap(KeyCode::Backspace);
    EXPECT_EQ(line->Line(), "привет") << "control characters are dropped, Backspace takes a whole letter";
    Tap(KeyCode::Return);
    EXPECT_EQ(said, std::vector<std::string>{"привет"});
    EXPECT_FALSE(line->IsOpen());
}

TEST_F(TypedSpeechLineTest, EscapeAndAnEmptyLineSendNothing) {
    Tap(KeyCode::Return);
    script->Type("hello");
    Tap(KeyCode::Escape);
    EXPECT_FALSE(line->IsOpen());
    Tap(KeyCode::Return);
    Tap(KeyCode::Return);
    EXPECT_TRUE(said.empty());
}

}  // namespace
}  // namespace App
