#pragma once
// The greeting onboarding's prerecorded answers: each an answer that knows its step, with its
// voice.
#include <memory>
#include <vector>

#include "assistant/on_boarding_response.h"
#include "engine/audio/audio_clip.h"
#include "foundation/configs/remote_config_records.h"

namespace Services::UserOnBoarding {

struct OnBoardingResponseConfig {
    TextSpeech::OnBoardingResponsePtr onBoardingResponse;
    std::shared_ptr<Engine::AudioClip> audioClip;
};

class OnBoardingResponseConfigsSet {
  public:
    std::vector<OnBoardingResponseConfig> onBoardingResponseConfigs;

    // The first configuration whose answer is of the step; null when none is.
    const OnBoardingResponseConfig* GetConfig(Configs::GreetOnBoardingStep step) const {
        for (const auto& config : onBoardingResponseConfigs)
            if (config.onBoardingResponse && config.onBoardingResponse->Step == step) return &config;
        return nullptr;
    }
};

}  // namespace Services::UserOnBoarding
