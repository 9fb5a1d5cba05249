/*
 * Loads the onboarding responses from a JSON file in the configs folder and binds them in the
 * container as one shared set. The JSON conversion finds the from_json overloads by argument type:
 * the one for the set reads the list, and the one for a single config builds each response.
 */
#include "assistant_screen/onboarding/on_boarding_response_configs_installer.h"

#include "di/container.h"
#include "foundation/configs/config_document.h"

namespace Services::UserOnBoarding {

// The members stepType and content are required, and at throws without them; a missing emotion
// becomes an empty string.
void from_json(const Json::Value& json, OnBoardingResponseConfig& config) {
    Configs::RequireKnownMembers(json, {"stepType", "content", "emotion"}, "OnBoardingResponseConfig");
    config.onBoardingResponse = std::make_shared<TextSpeech::OnBoardingResponse>(
        json.at("stepType").get<Configs::GreetOnBoardingStep>(), json.at("content").get<std::string>(),
        std::vector<TextSpeech::Suggestion>{}, "", json.value("emotion", std::string()),
        ::AssistantCommand::None);
}

void from_json(const Json::Value& json, OnBoardingResponseConfigsSet& set) {
    Configs::RequireKnownMembers(json, {"onBoardingResponseConfigs"}, "OnBoardingResponseConfigsSet");
    json.at("onBoardingResponseConfigs").get_to(set.onBoardingResponseConfigs);
}

OnBoardingResponseConfigsSet LoadOnBoardingResponseConfigs(const std::filesystem::path& configsFolder) {
    return Configs::LoadConfig<OnBoardingResponseConfigsSet>(configsFolder / kOnBoardingResponseConfigsFile);
}

void OnBoardingResponseConfigsInstaller::InstallBindings(Di::Container& container) {
    // The file is read during installation, so a load error surfaces here and not at first use.
    container.Bind<OnBoardingResponseConfigsSet>().FromInstance(
        std::make_shared<OnBoardingResponseConfigsSet>(LoadOnBoardingResponseConfigs(_folder)));
}

}  // namespace Services::UserOnBoarding
