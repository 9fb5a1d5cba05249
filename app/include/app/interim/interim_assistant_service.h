// Stands in for the chat service until the assistant conversation is built.
#pragma once
#include "assistant/assistant_response_received.h"
#include "assistant/i_assistant_service.h"
#include "async/task.h"
#include "di/container.h"
#include "di/installer.h"

namespace Services::TextSpeech {

// Starts at once and prepares no greeting answers, so the progress callback is never called.
class InterimAssistantService final : public IAssistantService {
  public:
    using Interfaces = Di::Interfaces<IAssistantService>;

    Async::Task<> Bootstrap() override { return Async::CompletedTask(); }
    const ResponsePreparedCallback& OnOnBoardingResponsePrepared() const override {
        return _onResponsePrepared;
    }
    void SetOnOnBoardingResponsePrepared(ResponsePreparedCallback callback) override {
        _onResponsePrepared = std::move(callback);
    }

  private:
    ResponsePreparedCallback _onResponsePrepared;
};

class AssistantServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesAndSelfTo<InterimAssistantService>().AsSingle();
        container.DeclareSignal<AssistantResponseReceived>().OptionalSubscriber();
    }
};

}  // namespace Services::TextSpeech
