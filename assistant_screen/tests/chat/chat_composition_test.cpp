// The components installed together, in the composition's order, over one set of template
// objects: one instance each, shared objects seen alike by all their holders, and a missing
// template object failing the container's build.
#include <gtest/gtest.h>

#include "assistant_screen/chat/assistant_error_component.h"
#include "assistant_screen/chat/assistant_header_component.h"
#include "assistant_screen/chat/assistant_record_component.h"
#include "assistant_screen/chat/assistant_retry_action.h"
#include "assistant_screen/chat/assistant_user_response_component.h"
#include "assistant_screen/chat/device_assistant_report_platform.h"
#include "assistant_screen/chat/main_assistant_screen_state_data.h"
#include "chat_test_world.h"

namespace ChatTest {
namespace {

// Keeps the installer list in one static helper that takes its container, so a test decides what
// is bound beforehand and when Initialize runs. The first test installs the whole set; the second
// picks two installers by hand to leave its container short.
class ChatComposition : public ChatWorld {
  protected:
    static void InstallComponents(Di::Container& c) {
        c.Install<MainAssistantScreenStateDataInstaller>();
        c.Install<AssistantRetryActionInstaller>();
        c.Install<AssistantHeaderComponentInstaller>();
        c.Install<AssistantRecordComponentInstaller>();
        c.Install<AssistantUserResponseComponentInstaller>();
        c.Install<AssistantErrorComponentInstaller>();
    }
};

// The three components are resolved separately and the test never passes one to another. A change
// made through the error component can therefore show up on the record component's container only
// if both hold the same object.
TEST_F(ChatComposition, HoldersOfOneIdentifierActOnTheSameObject) {
    InstallAgeCheck(*container, canvas->Transform());
    container->Install<DeviceAssistantReportPlatformInstaller>();
    InstallComponents(*container);
    container->Initialize();
    auto error = container->Resolve<AssistantErrorComponent>();
    auto record = container->Resolve<AssistantRecordComponent>();
    auto area = container->Resolve<AssistantUserResponseComponent>();
    record->OnRecordStart();
    // Proves the panel is up first; without this the later check that it is hidden could pass on a
    // panel that was never shown.
    ASSERT_TRUE(Shown(record->Container()->GameObject()));
    area->FullTextContainer()->SetActive(true);
    error->ShowError("No match");
    EXPECT_FALSE(Shown(record->Container()->GameObject()))
        << "the error hides the microphone panel it shares";
    EXPECT_FALSE(Shown(area->Container()->GameObject()));
    EXPECT_FALSE(area->FullTextContainer()->ActiveSelf());
    container->Dispose();
}

// Binds the record button but none of the record component's other objects. The throw has to come
// from Initialize: one from an Install call would escape the test body and fail it.
TEST_F(ChatComposition, AMissingTemplateObjectFailsTheBuild) {
    auto partial = Di::Container::Create();
    partial->BindInstance<Services::TextSpeech::IAssistantService>(assistant);
    partial->BindInstance<Services::Analytics::IAnalyticsService>(analytics);
    BindObject<Engine::UI::Button>(*partial, Ids::RECORD_BUTTON, recordButton);
    partial->Install<MainAssistantScreenStateDataInstaller>();
    partial->Install<AssistantRecordComponentInstaller>();
    EXPECT_ANY_THROW(partial->Initialize());
}

}  // namespace
}  // namespace ChatTest
