/*
 * Builds the object trees of the shell's screens, alerts, modals and header in code. Most
 * templates pair a path with a function that receives the new screen, makes its root interactive,
 * adds images, texts and buttons as children, and hands the widgets the screen needs back to it.
 * That hand-over has to be complete before the screen's Awake or Start uses the widgets. The
 * header's template creates its whole object itself, and ScaleWithScreen prepares a canvas.
 */
#include "ui/shell/shell_templates.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/raycaster.h"
#include "engine/ui/text.h"
#include "shell/shell_layout.h"
#include "shell/ui_kit.h"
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
#include "ui/widgets/tablet_canvas_scaler_adjuster.h"

namespace UI::Shell::Templates {

using namespace Layout;
using Kit::ButtonStyle;

namespace {

// The track's inner width: the fill runs inside its rim.
constexpr float ProgressBarWidth = 704;
// The rim on both sides makes the track 704 + 2 * 8 = 720 wide.
constexpr float ProgressTrackInset = 8;
constexpr float HeaderHeight = 220;
constexpr Engine::Vector2 PopupSize{880, 820};
constexpr Engine::Vector2 HeaderButtonSize{136, 142};
constexpr Engine::Vector2 CloseButtonSize{120, 126};

// One object carries the image, the button, the canvas group and the fading button, which is given
// the button it wraps; callers get it back through ButtonComponent.
Engine::Ref<UI::Components::FadingButton> FadingButtonAt(const std::string& name, Engine::Transform& parent,
                                                         const Area& area) {
    auto button = Button(name, parent, area);
    button->GameObject().AddComponent<Engine::UI::CanvasGroup>();
    return button->GameObject().AddComponent<UI::Components::FadingButton>(button);
}

Engine::Ref<Engine::UI::Button> CloseButtonOn(Engine::Transform& popup) {
    auto close = Button("CloseButton", popup, TopRight({44, 44}, CloseButtonSize));
    Kit::MakeRoundButton(*close, "IconClose");
    return close;
}

// Two answers side by side along the popup's bottom.
Engine::Ref<Engine::UI::Button> AnswerButton(const std::string& name, Engine::Transform& popup, float side,
                                             ButtonStyle style, const std::string& label) {
    // A side of -1 is left and 1 is right. At 380 wide and centred 200 from the middle, the
    // buttons span -390 to -10 and 10 to 390: a gap of 20 between them and 50 to the edges of the
    // 880 wide popup.
    auto button = Button(name, popup, Centered({380, Kit::PillHeight}, {side * 200, -250}));
    Kit::MakePill(*button, style, label);
    return button;
}

}  // namespace

Zorbin::Navigation::ScreenTemplate BootstrapUIScreen() {
    return Zorbin::Navigation::MakeScreenTemplate<Shell::BootstrapUIScreen>(
        "Screens/BootstrapUIScreen", [](Shell::BootstrapUIScreen& screen) {
            auto& root = MakeInteractive(screen);
            // Created first, so that it lies behind the other children.
            auto artwork = Image("Artwork", root, Stretched());
            artwork->SetSprite(Kit::Sprite("SplashBackground"));
            Kit::Icon("Mascot", root, Centered({540, 480}, {0, 300}), "Mascot", Engine::Color::White());
            auto title = Kit::Title("Title", root, Centered({1000, 220}, {0, -90}), "<b>Mooble</b>");
            title->SetFontSize(168);
            auto bar = Image("ProgressBar", root,
                             Centered({ProgressBarWidth + 2 * ProgressTrackInset, 72}, {0, -420}));
            bar->SetSprite(Kit::Sprite("ProgressTrack"));
            bar->SetType(Engine::UI::Image::Type::Sliced);
            // Starts 8 in from the left with no width; SplashScreenProgressBar sets the width. At
            // 56 high in a track of 72 it leaves the same 8 above and below, and at its full 704
            // it ends 8 short of the right edge.
            auto fill = Image("Fill", bar->Transform(), MiddleLeft({0, 56}, {ProgressTrackInset, 0}));
            fill->SetSprite(Kit::Sprite("ProgressFill"));
            fill->SetType(Engine::UI::Image::Type::Sliced);
            // A child of the bar, so it moves with it. Its centre is 100 below the bar's; with
            // half heights of 45 and 36, that leaves a gap of 19.
            auto label = Rect("ProgressText", bar->Transform(), Centered({400, 90}, {0, -100}));
            auto text = label->GameObject().AddComponent<Engine::UI::Text>();
            text->SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
            text->SetFontSize(60);
            text->SetFont(Kit::DisplayFont());
            text->SetColor(Kit::Palette::SoftInk);
            // The same figure that SplashScreenProgressBar shows on waking, so the label does not
            // jump.
            auto progressText = label->GameObject().AddComponent<UI::Components::PText>(
                "10%", std::vector<Engine::Ref<Engine::UI::Text>>{text});
            // Gets the inner width of 704, not the track's 720, or a full bar would run over the
            // rim.
            bar->GameObject().AddComponent<SplashScreenProgressBar>(fill, progressText, ProgressBarWidth);
        });
}

// No button is built here, so a tap cannot end the alert.
Zorbin::Navigation::ScreenTemplate LoaderAlert() {
    return Zorbin::Navigation::MakeScreenTemplate<Shell::LoaderAlert>(
        "Alerts/LoaderAlert",
        [](Shell::LoaderAlert& alert) {
            auto& root = MakeInteractive(alert);
            // Swallows taps while the flow waits.
            Kit::MakeShade(*Image("Shade", root, Stretched()));
            Kit::MakePanel(*Image("Card", root, Centered({400, 410})));
            auto image = Image("Spinner", root, Centered({240, 240}, {0, 4}));
            image->SetSprite(Kit::Sprite("Spinner"));
            alert.spinner = image->GameObject().AddComponent<UI::Components::SpinAnimationUI>(image);
        },
        /*isPoolable=*/true);
}

// Takes no build function, as this screen gets no widgets of its own here.
Zorbin::Navigation::ScreenTemplate MoobleScreen() {
    return Zorbin::Navigation::MakeScreenTemplate<Shell::MoobleScreen>("Screens/MoobleScreen");
}

Zorbin::Navigation::ScreenTemplate DiscardVideoModal() {
    return Zorbin::Navigation::MakeScreenTemplate<Shell::DiscardVideoModal>(
        "Modals/DiscardVideoModal", [](Shell::DiscardVideoModal& modal) {
            auto& root = MakeInteractive(modal);
            Kit::MakeShade(*Image("Shade", root, Stretched()));
            auto popup = Image("Popup", root, Centered(PopupSize));
            Kit::MakePanel(*popup);
            auto& panel = popup->Transform();
            auto close = CloseButtonOn(panel);
            Kit::Title("Title", panel, Centered({720, 100}, {0, 200}), "Delete this video?");
            Kit::Message("Message", panel, Centered({700, 180}, {0, 30}),
                         "If you delete it, it is gone for good.");
            auto keep = AnswerButton("KeepButton", panel, -1, ButtonStyle::Primary, "Keep it");
            auto discard = AnswerButton("DiscardButton", panel, 1, ButtonStyle::Secondary, "Delete");
            // The corner button and "Keep it" both count as closing; only "Delete" runs the
            // accepted callback.
            modal.SetButtons({close, keep}, discard);
        });
}

Zorbin::Navigation::ScreenTemplate SkipTutorialModal() {
    return Zorbin::Navigation::MakeScreenTemplate<Shell::SkipTutorialModal>(
        "Modals/SkipTutorialModal", [](Shell::SkipTutorialModal& modal) {
            auto& root = MakeInteractive(modal);
            // Created before the popup, so it lies beneath and gets only the taps that miss the
            // popup.
            auto backdrop = BlurredBackdrop("Background", root);
            modal.SetBackground(backdrop);
            // A tap beside the popup dismisses the question, and the tutorial goes on.
            modal.SetCloseButtons({backdrop->GameObject().AddComponent<Engine::UI::Button>()});
            auto popup = Image("Popup", root, Centered(PopupSize));
            Kit::MakePanel(*popup);
            auto group = popup->GameObject().AddComponent<Engine::UI::CanvasGroup>();
            // Faded in as it appears.
            group->SetAlpha(0);
            modal.SetPopup(popup, group);
            auto& panel = popup->Transform();
            // SkipTutorialModal::Start dereferences this button and the two answers unchecked, so
            // all three must be assigned here.
            modal.closeButton = CloseButtonOn(panel);
            Kit::Title("Title", panel, Centered({720, 100}, {0, 200}), "Skip the lesson?");
            Kit::Message("Message", panel, Centered({700, 180}, {0, 30}),
                         "Your pet is still showing you around. You can look around on your own, too.");
            modal.denyButton = AnswerButton("DenyButton", panel, -1, ButtonStyle::Primary, "Keep going");
            modal.confirmButton = AnswerButton("ConfirmButton", panel, 1, ButtonStyle::Secondary, "Skip");
        });
}

// The canvas and raycaster sit on the header's own object, which is stretched over its parent,
// while the visible parts hang from a strip of HeaderHeight at the top. HeaderOffsetProvider reads
// the height of that strip.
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
        // A soft cream bar whose top edge lies past the screen's, so only its rounded foot shows.
        auto bar = Image("Bar", *container, Area{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 60}, {40, 140}});
        Kit::MakePanel(*bar);
        bar->SetColor(Kit::Palette::Cream);
        // Without this the bar would catch taps meant for the screen beneath it.
        bar->SetRaycastTarget(false);
        auto back = FadingButtonAt("BackButton", *container, MiddleLeft(HeaderButtonSize, {48, 0}));
        Kit::MakeRoundButton(*back->ButtonComponent(), "IconBack");
        // Mirrors the back button: anchor and pivot on the right edge, so -48 is the same margin
        // inwards.
        auto settings = FadingButtonAt("SettingsButton", *container,
                                       Area{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-48, 0}, HeaderButtonSize});
        Kit::MakeRoundButton(*settings->ButtonComponent(), "IconSettings");
        // Has to precede the header's Start, which dereferences both buttons to add its listeners.
        header->SetFields(container, back, settings);
        // The installer gets this very header, so whoever resolves Header reaches the object built
        // here.
        object->AddComponent<HeaderInstaller>()->SetHeader(header);
        return object;
    });
}

void ScaleWithScreen(Engine::GameObject& canvas) {
    auto scaler = canvas.AddComponent<Engine::UI::CanvasScaler>();
    scaler->SetUiScaleMode(Engine::UI::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(ReferenceResolution);
    scaler->SetScreenMatchMode(Engine::UI::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    // The reference width fills the screen's; a tablet's adjuster matches the height instead.
    scaler->SetMatchWidthOrHeight(0);
    canvas.AddComponent<UI::Widgets::TabletCanvasScalerAdjuster>();
}

}  // namespace UI::Shell::Templates
