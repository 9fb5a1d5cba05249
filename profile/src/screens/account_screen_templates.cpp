/*
 * Builds the sign-in screen and the save-choice screen in code. Each template's callback lays out
 * the objects under the screen it is given and hands that screen references to the parts it drives
 * later. Both start with Popup for the shaded card and use Pill for their main buttons; the
 * save-choice screen adds two Rows, each with three Counts. The sign-in screen receives its
 * references together through SetParts, while the save-choice screen has its fields set directly.
 */
#include "profile/screens/account_screen_templates.h"

#include <string>

#include "engine/ui/text.h"
#include "profile/screens/auth_screen.h"
#include "profile/screens/save_selection_screen.h"
#include "shell/shell_layout.h"
#include "shell/ui_kit.h"

namespace UI::Auth::Templates {

namespace {

using namespace UI::Shell::Layout;
namespace Kit = UI::Shell::Kit;
using Kit::ButtonStyle;

// Selected tints the background of the chosen row. The other three colour the dots beside the
// counts, and Coral also marks the chosen row's checkbox.
const Engine::Color Selected{1.000f, 0.894f, 0.863f, 1};
const Engine::Color Coral{0.949f, 0.439f, 0.369f, 1};
const Engine::Color Sky{0.427f, 0.698f, 0.910f, 1};
const Engine::Color Sun{0.980f, 0.757f, 0.263f, 1};

// The card both screens sit on, sliding up into place as it appears.
Engine::Transform& Popup(Engine::RectTransform& root, Engine::Vector2 size,
                         Engine::Ref<UI::Animations::ComponentOffsetAnimation>& animation) {
    // The shade covers the whole root and is created before the card, so that the card lies over
    // it.
    Kit::MakeShade(*Image("Shade", root, Stretched()));
    auto popup = Image("Popup", root, Centered(size));
    Kit::MakePanel(*popup);
    // Handed back through the reference parameter because the screen itself must play this
    // animation backwards when it hides.
    animation = popup->GameObject().AddComponent<UI::Animations::ComponentOffsetAnimation>();
    animation->fromOffset = {0, -240, 0};
    animation->duration = 0.35f;
    return popup->Transform();
}

// The width is fixed at 560, and the offset is measured from the centre of the parent.
Engine::Ref<Engine::UI::Button> Pill(const std::string& name, Engine::Transform& parent,
                                     Engine::Vector2 offset, const std::string& label) {
    auto button = Button(name, parent, Centered({560, Kit::PillHeight}, offset));
    Kit::MakePill(*button, ButtonStyle::Primary, label);
    return button;
}

// A row's count: a coloured dot (shown on the chosen row), the number and what it counts.
Engine::Ref<Engine::UI::Text> Count(const std::string& name, Engine::Transform& row, float x,
                                    const std::string& what, Engine::Color colour,
                                    Engine::Ref<Engine::UI::Image>& icon) {
    // Positions follow from the column's x: for x = -250 the dot is at -320, the number at -240
    // and the label, 50 lower, at -250. The dot goes out through icon so that the view can show
    // and hide it.
    icon = Kit::Icon(name + "Icon", row, Centered({40, 40}, {x - 70, -62}), "IconButton", colour);
    auto count = Kit::Title(name, row, Centered({120, 70}, {x + 10, -62}), "0");
    count->SetFontSize(54);
    // A tap on the number passes through to the row's button.
    count->SetRaycastTarget(false);
    Kit::Message(name + "Label", row, Centered({240, 50}, {x, -112}), what, 34, Kit::Palette::SoftInk);
    return count;
}

// The whole row is one button that carries a SaveDataView. Both looks, chosen and regular, are
// built on top of each other here, and the view later switches between them through the references
// stored in it.
Engine::Ref<SaveDataView> Row(const std::string& name, Engine::Transform& panel, float y,
                              const std::string& title) {
    auto button = Button(name, panel, Centered({820, 300}, {0, y}));
    // The button's own image is fully transparent, since the two background children give the row
    // its visible look.
    button->GetComponent<Engine::UI::Image>()->SetColor({1, 1, 1, 0});
    auto view = button->GameObject().AddComponent<SaveDataView>();
    view->button = button;
    view->rectTransform = button->GameObject().GetComponent<Engine::RectTransform>();
    // The unselected height repeats the 300 the button is created with; a chosen row grows by 40.
    view->selectedHeight = 340;
    view->unselectedHeight = 300;
    auto& row = button->Transform();
    // Both backgrounds are created before the checkboxes, texts and counts, so that those lie over
    // them.
    auto selected = Image("SelectedBackground", row, Stretched());
    Kit::MakePanel(*selected);
    selected->SetColor(Selected);
    selected->SetRaycastTarget(false);
    view->selectedBackground = Engine::Ref<Engine::GameObject>(selected->GameObject());
    auto regular = Image("RegularBackground", row, Stretched());
    Kit::MakePanel(*regular);
    regular->SetColor(Kit::Palette::Cream);
    regular->SetRaycastTarget(false);
    view->regularBackground = Engine::Ref<Engine::GameObject>(regular->GameObject());
    // The two checkboxes share one position and size and differ in colour, so the mark seems to
    // change colour when the row is chosen.
    auto regularBox =
        Kit::Icon("RegularCheckbox", row, TopLeft({40, 40}, {84, 84}), "IconButton", Engine::Color::White());
    view->regularCheckbox = Engine::Ref<Engine::GameObject>(regularBox->GameObject());
    auto selectedBox = Kit::Icon("SelectedCheckbox", row, TopLeft({40, 40}, {84, 84}), "IconButton", Coral);
    view->selectedCheckbox = Engine::Ref<Engine::GameObject>(selectedBox->GameObject());
    auto heading = Kit::Title("Title", row, TopLeft({150, 36}, {380, 90}), title);
    heading->SetFontSize(52);
    heading->SetAlignment(Engine::UI::TextAnchor::MiddleLeft);
    heading->SetRaycastTarget(false);
    // The date and the time below hold sample text until SaveDataView::Initialize replaces it.
    view->date =
        Kit::Message("Date", row, TopRight({40, 30}, {270, 56}), "01.01.2024", 40, Kit::Palette::Ink);
    view->time = Kit::Message("Time", row, TopRight({40, 84}, {270, 50}), "00:00", 38, Kit::Palette::SoftInk);
    view->items = Count("Items", row, -250, "items", Coral, view->itemsIcon);
    view->slots = Count("Slots", row, 0, "looks", Sky, view->slotsIcon);
    view->palettes = Count("Palettes", row, 250, "colours", Sun, view->palettesIcon);
    // Must come after the references are set, because the view skips those that are still empty.
    // It leaves the regular look showing and the three dots hidden.
    view->SetActiveState(false);
    return view;
}

}  // namespace

Zorbin::Navigation::ScreenTemplate AuthScreen() {
    return Zorbin::Navigation::MakeScreenTemplate<UI::Auth::AuthScreen>(
        "Screens/AuthScreen", [](UI::Auth::AuthScreen& screen) {
            // Collects the references while the tree is built; the screen gets them in one move at
            // the end.
            UI::Auth::AuthScreen::Parts parts;
            auto& root = MakeInteractive(screen);
            auto& panel = Popup(root, {900, 1080}, parts.offsetAnimation);

            // This page and the error page both fill the card. AuthScreen::Awake hides the error
            // page, and ShowErrorScreen later swaps the two.
            auto common = Rect("CommonContainer", panel, Stretched());
            parts.commonContainer = Engine::Ref<Engine::GameObject>(common->GameObject());
            Kit::Icon("Mascot", *common, Centered({360, 320}, {0, 260}), "Mascot", Engine::Color::White());
            Kit::Title("Title", *common, Centered({760, 100}, {0, 40}), "Keep your pet safe");
            Kit::Message("Message", *common, Centered({740, 200}, {0, -110}),
                         "Sign in with the family account, and your pet comes along to every device.");
            parts.authButton = Pill("AuthButton", *common, {0, -340}, "Sign in");

            auto error = Rect("ErrorContainer", panel, Stretched());
            parts.errorContainer = Engine::Ref<Engine::GameObject>(error->GameObject());
            // The pet, without words, when there is nothing the parent could act on.
            parts.errorIconBig = Kit::Icon("ErrorIconBig", *error, Centered({360, 320}, {0, 250}), "Mascot",
                                           Engine::Color::White());
            // Shown in place of the big picture when there is an error text; both are centred on
            // the same point.
            parts.errorIconSmall =
                Kit::Icon("ErrorIconSmall", *error, Centered({170, 170}, {0, 250}), "IconNoInternet");
            Kit::Title("ErrorTitle", *error, Centered({760, 100}, {0, 40}), "That did not work");
            // Starts empty, because ShowErrorScreen sets the text for each failure.
            parts.errorText = Kit::Message("ErrorText", *error, Centered({740, 200}, {0, -120}), "");
            parts.retryButton = Pill("RetryButton", *error, {0, -340}, "Try again");

            // Above both pages, and never disabled.
            parts.closeButton = Button("CloseButton", panel, TopRight({44, 44}, {120, 126}));
            Kit::MakeRoundButton(*parts.closeButton, "IconClose");
            // Stays last: parts is moved from here, so a reference stored after this line would
            // not reach the screen.
            screen.SetParts(std::move(parts));
        });
}

Zorbin::Navigation::ScreenTemplate SaveSelectionScreen() {
    return Zorbin::Navigation::MakeScreenTemplate<UI::Auth::SaveSelectionScreen>(
        "Screens/SaveSelectionScreen", [](UI::Auth::SaveSelectionScreen& screen) {
            auto& root = MakeInteractive(screen);
            Engine::Ref<UI::Animations::ComponentOffsetAnimation> animation;
            auto& panel = Popup(root, {940, 1320}, animation);
            // The screen takes a list and plays all its animations back when it hides; here the
            // card's is the single entry.
            screen.offsetAnimations = {animation};
            Kit::Title("Title", panel, Centered({860, 90}, {0, 540}), "Which pet shall we keep?")
                ->SetFontSize(56);
            Kit::Message("Message", panel, Centered({800, 120}, {0, 425}),
                         "Another pet was saved with this account. Pick one to play with.");
            // The row centres are 370 apart. With one row chosen, the half heights 170 and 150
            // leave a gap of 50; with none chosen the gap is 70.
            screen.localProfile = Row("LocalProfile", panel, 190, "This device");
            screen.remoteProfile = Row("RemoteProfile", panel, -180, "Saved online");
            // SaveSelectionScreen::Awake disables this button until a row has been picked.
            screen.selectButton = Pill("SelectButton", panel, {0, -500}, "Keep this one");
        });
}

std::vector<Zorbin::Navigation::ScreenTemplate> AccountScreens() {
    return {AuthScreen(), SaveSelectionScreen()};
}

}  // namespace UI::Auth::Templates
