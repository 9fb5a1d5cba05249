/*
 * Binds the assistant service as a single instance and brings in what it works with. The factory
 * gathers the collaborators from the container when the service is made, not while the bindings
 * are being installed, so the order of the installers does not matter to it. Only the remote
 * configuration is demanded; the others are looked up and may be absent, which the service has to
 * allow for. The response signal and the voice player's own installer follow.
 */
#include "assistant/assistant_service_installer.h"

#include <memory>

#include "assistant/assistant_response_received.h"
#include "assistant/assistant_service.h"
#include "assistant/speech/speech_to_text.h"
#include "assistant/speech/text_to_speech.h"
#include "assistant/tokens/i_tokens_service.h"
#include "assistant/voice/i_text_to_speech_player_wrapper.h"
#include "assistant/voice/text_to_speech_player_wrapper_installer.h"
#include "assistant_screen/onboarding/i_user_on_boarding_service.h"
#include "di/container.h"
#include "di/signal_bus.h"
#include "engine/storage/app_settings.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "foundation/services/app_info/i_app_info_service.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "profile/saving/i_saving_service.h"

namespace Services::TextSpeech {

void AssistantServiceInstaller::InstallBindings(Di::Container& container) {
    container.BindInterfacesAndSelfTo<AssistantService>()
        .FromMethod([](Di::Container& owner) {
            using UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer::
                ITextToSpeechPlayerWrapper;
            AssistantCollaborators collaborators;
            // Resolved, not tried: the service reads the configuration through this pointer
            // without checking it.
            collaborators.remoteConfig = owner.Resolve<RemoteConfig::IRemoteConfigService>();
            collaborators.savingService = owner.TryResolve<SavingService::ISavingService>();
            collaborators.onBoardingService = owner.TryResolve<UserOnBoarding::IUserOnBoardingService>();
            collaborators.appInfoService = owner.TryResolve<AppInfo::IAppInfoService>();
            collaborators.analyticsService = owner.TryResolve<Analytics::IAnalyticsService>();
            collaborators.signalBus = owner.TryResolve<Di::SignalBus>();
            // Bound by the installer at the end of this method; that works because this body runs
            // only later.
            collaborators.textToSpeechPlayer = owner.TryResolve<ITextToSpeechPlayerWrapper>();
            if (auto tokens = owner.TryResolve<Tokens::ITokensService>()) {
                // Both calls hold the tokens service by shared pointer and so keep it alive.
                // Without that service they stay empty, and spending is skipped.
                collaborators.spendTokens = [tokens](std::int32_t cost) { tokens->SpendTokens(cost); };
                collaborators.tokensAvailable = [tokens] { return tokens->IsAvailable(); };
            }
            if (auto source = owner.TryResolve<DeviceCountrySource>())
                collaborators.deviceCountry = source->country;
            // Handed over as a call, so the instance is looked up at each use and not while the
            // service is being built.
            collaborators.speechToText = [] { return &SpeechToText::Instance(); };
            collaborators.textToSpeech = [] { return &TextToSpeech::Instance(); };
            auto settings = owner.TryResolve<Engine::AppSettings>();
            return std::make_shared<AssistantService>(
                settings ? RelaySettings::FromAppSettings(*settings) : RelaySettings{},
                std::move(collaborators));
        })
        .AsSingle();
    // The subscriber is optional, so the signal may be fired while nobody listens.
    container.DeclareSignal<AssistantResponseReceived>().OptionalSubscriber();
    container.Install<UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer::
                          TextToSpeechPlayerWrapperInstaller>();
}

}  // namespace Services::TextSpeech
