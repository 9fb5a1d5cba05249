// The request area, the state record and the retry slot as the composition makes them: one
// instance each per container, shared by every holder, and the child's words shown as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assistant_screen/chat/assistant_retry_action.h"
#include "assistant_screen/chat/assistant_user_response_component.h"
#include "assistant_screen/chat/main_assistant_screen_state_data.h"
#include "chat_test_world.h"

namespace ChatTest {
namespace {

// Every test here starts from an already initialized container holding the state record, the retry
// slot and the request area.
class RequestArea : public ChatWorld {
  protected:
    RequestArea() {
        // All three installers run before Initialize, and the request area is resolved after it,
        // so the tests work with the objects the container itself hands out.
        container->Install<MainAssistantScreenStateDataInstaller>();
        container->Install<AssistantRetryActionInstaller>();
        container->Install<AssistantUserResponseComponentInstaller>();
        container->Initialize();
        area = container->Resolve<AssistantUserResponseComponent>();
    }
    // Disposing here ends the container after each test, so nothing set on the shared record
    // reaches the next one.
    ~RequestArea() override { container->Dispose(); }

    std::shared_ptr<AssistantUserResponseComponent> area;
};

TEST_F(RequestArea, OneRecordAndOneRetrySlotPerContainerAndTheFullTextStartsHidden) {
    auto state = container->Resolve<MainAssistantScreenStateData>();
    // The flag is written through one handle and read back through a second Resolve. A separate
    // record per call would still read false.
    state->IsRecording = true;
    EXPECT_TRUE(container->Resolve<MainAssistantScreenStateData>()->IsRecording);
    EXPECT_EQ(container->Resolve<AssistantRetryAction>(), container->Resolve<AssistantRetryAction>());
    EXPECT_EQ(container->Resolve<AssistantUserResponseComponent>(), area);
    EXPECT_FALSE(Shown(area->FullTextContainer()->Transform().GameObject()));
    EXPECT_TRUE(Shown(area->Container()->GameObject()));

    // The second container has the state installer alone, while the first still holds a record
    // with IsRecording true. A record shared across containers would therefore show up here as
    // true.
    auto fresh = Di::Container::Create();
    fresh->Install<MainAssistantScreenStateDataInstaller>();
    fresh->Initialize();
    EXPECT_FALSE(fresh->Resolve<MainAssistantScreenStateData>()->IsRecording)
        << "a new container starts clear";
    fresh->Dispose();
}

TEST_F(RequestArea, RetryRunsTheLastStoredActionAsOftenAsItIsPressed) {
    auto retry = container->Resolve<AssistantRetryAction>();
    std::vector<std::string> ran;
    retry->Call();  // nothing stored yet: nothing happens
    // The second SetAction replaces the first instead of queueing behind it, so "greet" never
    // runs. Call leaves the action in the slot, so two presses give "send" twice.
    retry->SetAction([&] { ran.push_back("greet"); });
    retry->SetAction([&] { ran.push_back("send"); });
    retry->Call();
    retry->Call();
    EXPECT_EQ(ran, (std::vector<std::string>{"send", "send"}));
}

// What the child said, or a chip's text from the relay, is shown exactly, markup and all.
TEST_F(RequestArea, TheChildsWordsAreShownAsTextNeverAsMarkup) {
    struct Case {
        const char* text;
    };
    // The noparse case matters most: text wrapped in a noparse tag to keep it literal could close
    // that wrapper early and let the bold tag after it take effect. Plain words show that ordinary
    // text passes through unchanged.
    for (const auto& c : {Case{"<b>big</b> dog"}, Case{"<color=#ff0000>red</color>"}, Case{"a <size=200>x"},
                          Case{"</noparse><b>"}, Case{"plain words"}}) {
        area->SetRequestText(c.text);
        area->SetFullText(c.text);
        area->SetEmojiFullText(c.text);
        // The same string goes through three setters into three labels, so each label's handling
        // of markup is checked separately.
        EXPECT_EQ(requestText->ShownText(), c.text);
        EXPECT_EQ(fullText->ShownText(), c.text);
        EXPECT_EQ(emojiFullText->ShownText(), c.text);
    }
    // Switching the emoji text off and on again shows that the setter works in both directions.
    area->SetEmojiFullTextActive(false);
    EXPECT_FALSE(emojiFullText->GameObject().ActiveSelf());
    area->SetEmojiFullTextActive(true);
    EXPECT_TRUE(emojiFullText->GameObject().ActiveSelf());
}

}  // namespace
}  // namespace ChatTest
