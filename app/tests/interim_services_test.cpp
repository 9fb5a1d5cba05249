// Every interim installer binds its service so that it resolves, as the composition root calls it.
#include <gtest/gtest.h>

#include "app/interim/interim_ads_monetization_service.h"
#include "app/interim/interim_ads_service.h"
#include "app/interim/interim_apply_customization_changes_order_service.h"
#include "app/interim/interim_customization_preview_service.h"
#include "app/interim/interim_customization_service.h"
#include "app/interim/interim_game_tasks_service.h"
#include "app/interim/interim_levels_rewards_service.h"
#include "app/interim/interim_palette_service.h"
#include "app/interim/interim_tutorial_service.h"
#include "di/context.h"
#include "engine/log.h"
#include "engine/testing/virtual_loop.h"
#include "pet/paint/paint_service_installer.h"

// Puts the ten installers into one context instead of testing each alone, so that they also have
// to get along in a single container. No frame is run on the loop, so whatever is expected to be
// complete must be so when its call returns.
TEST(InterimServices, ComposeTogetherAndStartAtOnceWithNothingDue) {
    Engine::Testing::VirtualLoop loop;
    Engine::LogCapture log;
    Di::Context context("Project");
    context.AddBindings([](Di::Container& c) { Di::SignalBusInstaller::Install(c); })
        .AddInstaller<Services::Ads::AdsServicesInstaller>()
        .AddInstaller<Game::Services::AdsMonetization::AdsMonetizationServiceInstaller>()
        .AddInstaller<Game::Services::Customization::CustomizationServiceInstaller>()
        .AddInstaller<Game::Services::Palette::PaletteServiceInstaller>()
        .AddInstaller<Game::Services::Customization::CustomizationPreviewServiceInstaller>()
        .AddInstaller<Game::Services::GameTasks::GameTasksServiceInstaller>()
        .AddInstaller<Game::Services::Orders::ApplyCustomizationChangesOrderServiceInstaller>()
        .AddInstaller<Game::Services::LevelsRewards::LevelsRewardsServiceInstaller>()
        .AddInstaller<Game::Services::Tutorial::TutorialServiceInstaller>()
        .AddInstaller<Game::Services::Paint::PaintServiceInstaller>();
    context.Compose();
    auto& c = context.Container();

    // A start-up awaiting these calls goes straight on: the returned tasks are already completed,
    // with nothing left for a later frame.
    EXPECT_TRUE(c.Resolve<Services::Ads::IAdsService>()->PreBootstrap().IsCompleted());
    EXPECT_TRUE(c.Resolve<Game::Services::Customization::ICustomizationService>()->Bootstrap().IsCompleted());
    EXPECT_TRUE(c.Resolve<Game::Services::Orders::IApplyCustomizationChangesOrderService>()
                    ->Bootstrap()
                    .IsCompleted());
    EXPECT_TRUE(c.Resolve<Game::Services::LevelsRewards::ILevelsRewardsService>()->Bootstrap().IsCompleted());
    // Checked through IsInitialized instead of a returned task, on the same pointer that Bootstrap
    // was called on, so the state read is that of the started service.
    auto tasks = c.Resolve<Game::Services::GameTasks::IGameTasksService>();
    tasks->Bootstrap();
    EXPECT_TRUE(tasks->IsInitialized());
    // For these five only the binding is checked, with no start call made. The expectation does
    // not stop the test, so one missing binding does not keep the others from being looked at.
    for (bool resolved : {c.HasBinding<Game::Services::AdsMonetization::IAdsMonetizationService>(),
                          c.HasBinding<Game::Services::Palette::IPaletteService>(),
                          c.HasBinding<Game::Services::Customization::ICustomizationPreviewService>(),
                          c.HasBinding<Game::Services::Tutorial::ITutorialService>(),
                          c.HasBinding<Game::Services::Paint::IPaintService>()})
        EXPECT_TRUE(resolved);
    // The context goes first, while the loop and the log capture, declared before it, are still
    // there.
    context.Dispose();
}
