// How plugin messages reach the app: from any thread, on the main thread, to the persistent root
// object of the addressed name; and how their numbers are read.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/exceptions.h"
#include "engine/objects/game_object.h"
#include "engine/objects/scene_registry.h"
#include "engine/testing/virtual_loop.h"
#include "speech/plugin_text.h"
#include "speech/speech_plugin.h"

namespace Speech {
namespace {

// Records each message as one string, so a single comparison checks method, text, order and
// thread. The first test sends from a second thread and runs one frame by hand to see the
// delivery. The other two need no loop: one opens the bridge with nothing installed, the other
// feeds text to the number parsers.
class Receiver final : public Engine::Behaviour, public IPluginMessageReceiver {
  public:
    void OnPluginMessage(std::string_view method, const std::string& text) override {
        // On another thread "a" would be stored as "onPartialResults:a off main" and fail the
        // comparison.
        received.push_back(std::string(method) + ":" + text +
                           (std::this_thread::get_id() == main ? "" : " off main"));
    }
    std::vector<std::string> received;
    // Taken at construction, so the component must be added on the thread that runs the frames.
    std::thread::id main = std::this_thread::get_id();
};

TEST(SpeechPluginTest, MessagesFromAnotherThreadArriveOnTheMainThreadInOrder) {
    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry registry{&loop.Loop()};
    auto object = Engine::GameObject::Create("SpeechToText");
    registry.DontDestroyOnLoad(*object);
    auto receiver = object->AddComponent<Receiver>();

    std::thread([] {
        SendPluginMessage("SpeechToText", "onPartialResults", "a");
        // No object here has this name; the message must vanish without holding up the next one.
        SendPluginMessage("Nobody", "onResults", "lost");
        SendPluginMessage("SpeechToText", "onResults", "b");
    }).join();
    EXPECT_TRUE(receiver->received.empty()) << "nothing arrives between frames";
    loop.RunFrame();
    EXPECT_EQ(receiver->received, (std::vector<std::string>{"onPartialResults:a", "onResults:b"}));
}

TEST(SpeechPluginTest, OpeningWithoutAnInstalledPluginGivesOneThatAnswersNothing) {
    SpeechPluginBridge::Uninstall();
    auto plugin = SpeechPluginBridge::Open();
    ASSERT_TRUE(plugin);
    Call(*plugin, "StartRecording");
    EXPECT_TRUE(SpeechPluginBridge::CacheFolder().empty());
}

TEST(SpeechPluginTest, NumbersAreReadStrictly) {
    EXPECT_EQ(ParseInteger("7"), 7);
    EXPECT_EQ(ParseInteger("-2"), -2);
    EXPECT_EQ(ParseInteger("+42"), 42);
    // The last value exceeds a 32-bit int and must throw too, not wrap.
    for (const char* bad : {"", " 7", "7 ", "7.0", "seven", "99999999999"})
        EXPECT_THROW(ParseInteger(bad), System::FormatException) << bad;
    EXPECT_EQ(ParseDecimal("0.25"), 0.25f);
    EXPECT_EQ(ParseDecimal("-3"), -3.0f);
    // Bad decimals give a false result instead of an exception, even nan and inf, which strtof
    // accepts.
    for (const char* bad : {"", "loud", "1.5dB", "nan", "inf"}) EXPECT_FALSE(ParseDecimal(bad)) << bad;
}

}  // namespace
}  // namespace Speech
