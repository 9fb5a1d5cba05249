/*
 * Fills a container with the app's services by running their installers one after another, from
 * the signal bus through the foundation and assistant services to the SDK clients. Besides the
 * installers it makes one binding of its own, which links the SDK's device properties to the chat.
 * Some services depend on others installed further down, so the list describes what is available
 * and is not a start-up sequence.
 */
#include "app/composition/services_installer.h"

#include "ads_analytics/analytics_hub_installer.h"
#include "ads_analytics/quillo/quillo.h"
#include "ads_analytics/quillo/quillo_installer.h"
#include "ads_analytics/trovix/trovix_installer.h"
#include "ads_analytics/varrel/varrel_installer.h"
#include "app/bootstrap/bootstrap_service.h"
#include "app/interim/interim_ads_monetization_service.h"
#include "app/interim/interim_ads_service.h"
#include "app/rate_us/rate_us_service.h"
#include "assistant/assistant_service_installer.h"
#include "assistant/tokens/tokens_service_installer.h"
#include "di/container.h"
#include "di/signal_bus.h"
#include "foundation/services/analytics/analytics_service_installer.h"
#include "foundation/services/app_state/app_session_service_installer.h"
#include "foundation/services/app_state/app_state_service_installer.h"
#include "foundation/services/assets/assets_service_installer.h"
#include "foundation/services/audio/audio_service_installer.h"
#include "foundation/services/debug/game_debugger.h"
#include "foundation/services/input/input_service.h"
#include "foundation/services/network/network_installer.h"
#include "foundation/services/ntp/ntp_installer.h"
#include "foundation/services/permissions/permission_service_installer.h"
#include "foundation/services/remote_config/remote_config_service_installer.h"
#include "foundation/services/scenes/scenes_service_installer.h"
#include "foundation/services/settings/settings_service_installer.h"
#include "foundation/services/timers/timers_service_installer.h"
#include "foundation/services/vibration/vibration_service_installer.h"
#include "profile/backend/backend_service_installer.h"

namespace App {

// Nothing in this body resolves a service directly; the one Resolve sits inside a factory. Keep
// new code to the same pattern, because a Resolve placed between the installers would find only
// what the lines above it have bound.
void ServicesInstaller::InstallBindings(Di::Container& container) {
    // Placed ahead of the service installers, so the bus is already bound when they run.
    Di::SignalBusInstaller::Install(container);
    container.Install<Services::Bootstrap::BootstrapServiceInstaller>();
    container.Install<Services::Scenes::ScenesServiceInstaller>();
    container.Install<Services::Ntp::NtpInstaller>();
    container.Install<Services::AppState::AppSessionServiceInstaller>();
    container.Install<Services::AppState::AppStateServiceInstaller>();
    container.Install<Services::Network::NetworkInstaller>();
    container.Install<Services::Assets::AssetsServiceInstaller>();
    // The analytics facade's hub and modules, which the facade takes.
    container.Install<Zorbin::Analytics::AnalyticsHubInstaller>();
    container.Install<Services::Analytics::AnalyticsServiceInstaller>();
    container.Install<Services::Ads::AdsServicesInstaller>();
    container.Install<Game::Services::AdsMonetization::AdsMonetizationServiceInstaller>();
    // The client this facade reads is installed near the end of this method, so it isn't bound by
    // this method yet when this installer runs.
    container.Install<Services::RemoteConfig::RemoteConfigServiceInstaller>();
    container.Install<Services::Debug::GameDebuggerInstaller>();
    container.Install<Services::Tokens::TokensServiceInstaller>();
    container.Install<Services::TextSpeech::AssistantServiceInstaller>();
    container.Install<Services::RateUs::RateUsServiceInstaller>();
    container.Install<Services::Vibration::VibrationServiceInstaller>();
    container.Install<Services::Audio::AudioServiceInstaller>();
    container.Install<Services::Settings::SettingsServiceInstaller>();
    container.Install<Services::Input::InputServiceInstaller>();
    container.Install<Services::Backend::BackendServiceInstaller>();
    container.Install<Services::Timers::TimersServiceInstaller>();
    container.Install<Services::Permissions::PermissionServiceInstaller>();
    // The maker's service SDK that the start-up starts.
    container.Install<QuilloSdk::Core::QuilloInstaller>();
    // Its geolocation country fills the chat's "{{deviceCountry}}".
    container.Bind<Services::TextSpeech::DeviceCountrySource>()
        .FromMethod([](Di::Container& owner) {
            // The binding is for the interface, but DeviceProps is reached through the concrete
            // class. If another implementation is bound, the cast gives null and the source is
            // returned with its country function left unset.
            auto quillo =
                std::dynamic_pointer_cast<QuilloSdk::Core::Quillo>(owner.Resolve<QuilloSdk::Core::IQuillo>());
            Services::TextSpeech::DeviceCountrySource source;
            // Reads the country at each call instead of storing it now, so a value that changes
            // after this source was created is still picked up. The captured shared pointer keeps
            // the SDK object alive as long as the function exists.
            if (quillo) source.country = [quillo] { return quillo->DeviceProps().GetCountry(); };
            // Bound as a single instance, so those who ask for it share this one source.
            return std::make_shared<Services::TextSpeech::DeviceCountrySource>(std::move(source));
        })
        .AsSingle();
    // Its remote-configuration client, which the remote-configuration facade reads.
    container.Install<QuilloSdk::Varrel::VarrelInstaller>();
    // Its event-collection client and the analytics module that feeds it.
    container.Install<QuilloSdk::Trovix::TrovixInstaller>();
}

}  // namespace App
