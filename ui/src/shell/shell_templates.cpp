#include "ui/shell/shell_templates.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raycaster.h"
#include "engine/ui/text.h"
#include "shell/shell_layout.h"
#include "ui/components/fading_button.h"
#include "ui/components/p_text.h"
#include "ui/components/spin_animation_ui.h"
#include "ui/shell/header/header.h"
#include "ui/shell/header/header_installer.h"
#include "ui/shell/modals/discard_video_modal.h"
#include "ui/shell/modals/loader_alert.h"
#include "ui/shell/modals/skip_tutorial_modal.h"
#include "ui/shell/mooble_screen.h"
#include "ui/shell/splash/bootstrap_ui_screen.h"
#include "ui/shell/splash/splash_screen_progress_bar.h"

namespace UI::Shell::Templates {

using namespace Layout;

namespace {

constexpr float ProgressBarWidth = 600;
constexpr float HeaderHeight = 160;

Engine::Ref<UI::Components::FadingButton> FadingButtonAt(const std::string& name, Engine::Transform& parent,
                                                         const Area& area) {
    auto button = Button(name, parent, area);
    button->GameObject().AddComponent<Engine::UI::CanvasGroup>();
    return button->GameObject().AddComponent<UI::Components::FadingButton>(button);
}

}  // namespace

Zorbin::Navigation::ScreenTemplate BootstrapUIScreen() {
    return Zorbin::Navigation::MakeScreenTemplate<Shell::BootstrapUIScreen>(
        "Screens/BootstrapUIScreen", [](Shell::BootstrapUIScreen& screen) {
            auto& root = MakeInteractive(screen);
            Image("Artwork", root, Stretched());
            auto bar = Image("ProgressBar", root, Centered({ProgressBarWidth, 40}, {0, -300}));
            auto fill = Image("Fill", bar->Transform(), MiddleLeft({0, 40}));
            auto label = Rect("ProgressText", bar->Transform(), Centered({200, 60}, {0, -60}));
            auto text = label->GameObject().AddComponent<Engine::UI::Text>();
            auto progressText = label->GameObject().AddComponent<UI::Components::PText>(
                "10%", std::vector<Engine::Ref<Engine::UI::Text>>{text});
            bar->GameObject().AddComponent<SplashScreenProgressBar>(fill, progressText, ProgressBarWidth);
        });
}

Zorbin::Navigation::ScreenTemplate LoaderAlert() {
    return Zorbin::Navigation::MakeScreenTemplate<Shell::LoaderAlert>(
        "Alerts/LoaderAlert",
        [](Shell::LoaderAlert& alert) {
            auto& root = MakeInteractive(alert);
            // Swallows taps while the flow waits.
            Image("Shade", root, Stretched());
            auto image = Image("Spinner", root, Centered({160, 160}));
            alert.spinner = image->GameObject().AddComponent<UI::Components::SpinAnimationUI>(image);
        },
        /*isPoolable=*/true);
}

Zorbin::Navigation::ScreenTemplate MoobleScreen() {
    return Zorbin::Navigation::MakeScreenTemplate<Shell::MoobleScreen>("Screens/MoobleScreen");
}

Zorbin::Navigation::ScreenTemplate DiscardVideoModal() {
    return Zorbin::Navigation::MakeScreenTemplate<Shell::DiscardVideoModal>(
        "Modals/DiscardVideoModal", [](Shell::DiscardVideoModal& modal) {
            auto& root = MakeInteractive(modal);
            Image("Shade", root, Stretched());
            auto popup = Image("Popup", root, Centered({640, 420}));
            auto close = Button("CloseButton", popup->Transform(), TopRight({20, 20}, {80, 80}));
            auto keep = Button("KeepButton", popup->Transform(), Centered({240, 100}, {-140, -120}));
            auto discard = Button("DiscardButton", popup->Transform(), Centered({240, 100}, {140, -120}));
            modal.SetButtons({close, keep}, discard);
        });
}

Zorbin::Navigation::ScreenTemplate SkipTutorialModal() {
    return Zorbin::Navigation::MakeScreenTemplate<
        Shell::SkipTutorialModal>("Modals/SkipTutorialModal", [](Shell::SkipTutorialModal& modal) {
        auto& root = MakeInteractive(modal);
        auto backdrop = BlurredBackdrop("Background", root);
        modal.SetBackground(backdrop);
        // A tap beside the popup dismisses the question, and the tutorial goes on.
        modal.SetCloseButtons({backdrop->GameObject().AddComponent<Engine::UI::Button>()});
        auto popup = Image("Popup", root, Centered({640, 420}));
        auto group = popup->GameObject().AddComponent<Engine::UI::CanvasGroup>();
        // Faded in as it appears.
        group->SetAlpha(0);
        modal.SetPopup(popup, group);
        modal.closeButton = Button("CloseButton", popup->Transform(), TopRight({20, 20}, {80, 80}));
        modal.denyButton = Button("DenyButton", popup->Transform(), Centered({240, 100}, {-140, -120}));
        modal.confirmButton = Button("ConfirmButton", popup->Transform(), Centered({240, 100}, {140, -120}));
    });
}

Engine::Template Header() {
    return Engine::Template("UI/Header", [] {
        auto object = Engine::GameObject::Create("Header");
        auto rect = object->AddComponent<Engine::RectTransform>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        // Above the root screens; only its buttons catch taps.
        object->AddComponent<Engine::UI::Canvas>();
        object->AddComponent<Engine::UI::GraphicRaycaster>();
        auto header = object->AddComponent<Shell::Header>();
        auto container = Rect("Container", *rect, TopStrip(HeaderHeight));
        auto back = FadingButtonAt("BackButton", *container, MiddleLeft({120, 120}, {30, 0}));
        auto settings = FadingButtonAt("SettingsButton", *container, TopRight({30, 20}, {120, 120}));
        header->SetFields(container, back, settings);
        object->AddComponent<HeaderInstaller>()->SetHeader(header);
        return object;
    });
}

}  // namespace UI::Shell::Templates
