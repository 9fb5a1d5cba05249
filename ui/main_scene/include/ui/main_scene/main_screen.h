#pragma once
// The main scene's customisation hub on "MainSceneScreensNavigator": a bottom bar of five buttons
// (home, makeup, clothes, camera, slots) over a tab area that shows one tab at a time on
// "MainSceneScreenTabNavigator". The tab navigator is the one bound under that id where the
// screen is created, else the screen's own over its tab area.
//
// The screen adds nothing that grows with its visits: its one header setup is on the header while
// it is active, and an appearance opens the home tab in place of the open one. Its back action
// swaps it for the chat screen once the scene registers one (MainSceneScreens); until then back
// returns to the screen below, and a main screen first on the scene offers the settings instead.
#include <memory>

#include "ads_analytics/ads_monetization/i_ads_monetization_service.h"
#include "async/task.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/raycaster.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "pet/camera/i_camera_by_keypoints_adjuster.h"
#include "pet/camera/main_scene_camera_keypoint_type.h"
#include "ui/components/animations/component_animations.h"
#include "ui/main_scene/main_scene_screens.h"
#include "ui/navigation/navigator_installer.h"
#include "ui/navigation/stack_navigator.h"
#include "ui/navigation/stack_screen.h"
#include "ui/shell/header/header.h"
#include "ui/shell/header/header_setup.h"

namespace UI::Navigation::Scenes::Main::Screens {

class MainScreen final : public Zorbin::Navigation::StackScreen {
  public:
    using ButtonRef = Engine::Ref<Engine::UI::Button>;

    // Template fields. Any may be absent.
    void SetClothesButton(ButtonRef clothesButton) { clothesButton_ = std::move(clothesButton); }
    void SetBarButtons(ButtonRef home, ButtonRef makeup, ButtonRef clothes, ButtonRef camera,
                       ButtonRef slots);
    void SetButtonPanel(Engine::Ref<Engine::RectTransform> buttonPanel) {
        buttonPanel_ = std::move(buttonPanel);
    }
    // Faded in as the screen becomes active and out as it becomes inactive; may be absent.
    void SetFadeAnimation(Engine::Ref<UI::Animations::ComponentFadeAnimation> fadeAnimation) {
        this->fadeAnimation = std::move(fadeAnimation);
    }
    // The tab area, used when no tab navigator is bound where the screen is created.
    void SetTabsArea(Engine::Ref<Zorbin::Navigation::StackNavigatorInstaller> tabsArea) {
        tabsArea_ = std::move(tabsArea);
    }

    void Inject(Di::Container& container) override;

    void OnAppear(Zorbin::Navigation::Action onComplete) override;
    void OnBecameActive(Zorbin::Navigation::Action onComplete) override;
    void OnBecameInactive(Zorbin::Navigation::Action onComplete) override;

    const std::shared_ptr<Zorbin::Navigation::StackNavigator>& TabsNavigator() const noexcept {
        return _navigator;
    }
    bool IsAppeared() const noexcept { return isAppeared; }
    const Engine::Ref<Engine::RectTransform>& ButtonPanel() const noexcept { return buttonPanel_; }
    const ButtonRef& HomeButton() const noexcept { return homeButton; }
    const ButtonRef& MakeupButton() const noexcept { return makeupButton; }
    const ButtonRef& ClothButton() const noexcept { return clothesButton_; }
    const ButtonRef& ClothesButton() const noexcept { return clothesButton_; }
    const ButtonRef& CameraButton() const noexcept { return cameraButton; }
    const ButtonRef& SlotsButton() const noexcept { return slotsButton; }

    // The previous active button becomes pressable again; `button` is the open tab's and is not.
    void ToggleButton(const ButtonRef& button);
    // The header's back button: the chat screen in this screen's place (the screen below while
    // the scene has no chat screen).
    void Back();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void HomeClicked();
    void MakeupClicked();
    void ClothesClicked();
    // Started and not awaited.
    Async::Task<> SwitchTab(std::string placement, std::string analyticsAction, ButtonRef button,
                            void (MainScreen::*open)());
    void ReplaceTabWithHome();
    void ReplaceTabWithMakeUp();
    void ReplaceTabWithClothes();
    void OpenHomeTab();
    void SetTabActive(bool active);
    void RemoveHeaderSetup();
    bool HasBack() const;
    Async::Task<> BecomeActive(Zorbin::Navigation::Action onComplete);
    Async::Task<> BecomeInactive(Zorbin::Navigation::Action onComplete);

    std::shared_ptr<UI::Shell::Header> header;
    std::shared_ptr<Game::Services::AdsMonetization::IAdsMonetizationService> adsMonetizationService;
    std::shared_ptr<Services::Analytics::IAnalyticsService> analyticsService;
    std::shared_ptr<
        Game::CameraKeypoints::ICameraByKeypointsAdjuster<Game::CameraKeypoints::MainSceneCameraKeypointType>>
        cameraAdjuster;
    std::shared_ptr<Zorbin::Navigation::StackNavigator> _navigator;
    ::UI::Navigation::Scenes::Main::MainAssistantScreenType _assistantScreen;
    UI::Shell::HeaderSetupPtr headerSetup;
    bool headerSetupAdded = false;

    ButtonRef homeButton, makeupButton, clothesButton_, cameraButton, slotsButton;
    Engine::Ref<Engine::RectTransform> buttonPanel_;
    Engine::Ref<Zorbin::Navigation::StackNavigatorInstaller> tabsArea_;
    Engine::Ref<UI::Animations::ComponentFadeAnimation> fadeAnimation;
    Engine::Ref<Engine::UI::GraphicRaycaster> _graphicRaycaster;
    ButtonRef _activeButton;
    bool isAppeared = false;
};

}  // namespace UI::Navigation::Scenes::Main::Screens
