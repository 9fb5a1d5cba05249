/*
 * Runs the installers of the game's services on one container and binds nothing directly itself.
 * AppHost adds it after ServicesInstaller, so both sets end up in the project's container. A new
 * game service is hooked in by adding its installer to this list.
 */
#include "app/composition/game_services_installer.h"

#include "app/app_info/app_info_service.h"
#include "app/bootstrap/game_bootstrap_service.h"
#include "app/interim/interim_apply_customization_changes_order_service.h"
#include "app/interim/interim_customization_preview_service.h"
#include "app/interim/interim_customization_service.h"
#include "app/interim/interim_game_tasks_service.h"
#include "app/interim/interim_levels_rewards_service.h"
#include "app/interim/interim_palette_service.h"
#include "app/interim/interim_tutorial_service.h"
#include "assistant_screen/chat/device_assistant_report_platform.h"
#include "assistant_screen/offers/tokens_offer_screen.h"
#include "assistant_screen/onboarding/user_on_boarding_service.h"
#include "di/container.h"
#include "pet/paint/paint_service_installer.h"

namespace App {

void GameServicesInstaller::InstallBindings(Di::Container& container) {
    container.Install<Game::Services::Paint::PaintServiceInstaller>();
    container.Install<Game::Services::Customization::CustomizationServiceInstaller>();
    container.Install<Game::Services::Palette::PaletteServiceInstaller>();
    // This installer only declares a signal and binds BootstrapService, so it can stand before
    // installers further down. The service's constructor throws on a null dependency, however, so
    // what it needs must be bound by the time it is created.
    container.Install<Game::Services::Bootstrap::BootstrapServiceInstaller>();
    container.Install<Game::Services::LevelsRewards::LevelsRewardsServiceInstaller>();
    container.Install<Game::Services::GameTasks::GameTasksServiceInstaller>();
    container.Install<Services::AppInfo::AppInfoServiceInstaller>();
    container.Install<Game::Services::Customization::CustomizationPreviewServiceInstaller>();
    container.Install<Game::Services::Tutorial::TutorialServiceInstaller>();
    container.Install<Game::Services::Orders::ApplyCustomizationChangesOrderServiceInstaller>();
    container.Install<Services::UserOnBoarding::UserOnBoardingServiceInstaller>();
    container.Install<UI::Navigation::Screens::TokensOffer::TokensOfferInstaller>();
    container.Install<
        UI::Navigation::Scenes::Main::Screens::AssistantScreen::DeviceAssistantReportPlatformInstaller>();
}

}  // namespace App
