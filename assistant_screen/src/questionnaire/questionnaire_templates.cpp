/*
 * Builds the questionnaire's screens in code: a full-screen host and one template for each of its
 * six steps. MakeCard gives every step the same card, title, optional buttons and loader overlay,
 * and the step's builder adds its own controls and hands the collected parts to the screen. The
 * name and wishes steps share TextStep and differ only in their look. The host template lists the
 * step templates and, separately, the order in which they are asked.
 */
#include "assistant_screen/questionnaire/questionnaire_templates.h"

#include <string>
#include <vector>

#include "assistant/context/personalisation.h"
#include "assistant_screen/questionnaire/on_boarding_screen.h"
#include "assistant_screen/questionnaire/step_screens.h"
#include "shell/shell_layout.h"
#include "shell/ui_kit.h"
#include "ui/navigation/navigator_ids.h"

namespace UI::OnBoarding::Templates {

namespace {

namespace Layout = UI::Shell::Layout;
namespace Kit = UI::Shell::Kit;
using Kit::ButtonStyle;
using Layout::Centered;

// Positions on the card are offsets from its centre, with y growing upwards. The card reaches 780
// above and below it, so the title at 600 sits near the top and the lower pill at -670 near the
// bottom.
constexpr Engine::Vector2 CardSize{960, 1560};
constexpr float TitleY = 600;
constexpr Engine::Vector2 PillSize{620, Kit::PillHeight};
constexpr float PrimaryY = -500;
// The two pill rows are 170 apart, so a PillHeight above that would make them overlap.
constexpr float SecondaryY = -670;

// A field's white well inside the card.
const Engine::Color FieldColor{1, 1, 1, 1};

// Carries a card from MakeCard to the step's builder. The panel pointer does not own the panel,
// which belongs to the screen's hierarchy; it serves only as the parent for further controls while
// the template is being filled.
struct Card {
    Engine::Transform* panel = nullptr;
    OnBoardingStepScreen::Parts parts;
};

Engine::Ref<AnimateButton> Pill(const std::string& name, Engine::Transform& parent, float y,
                                ButtonStyle style, const std::string& label) {
    auto button = Layout::Button(name, parent, Centered(PillSize, {0, y}));
    Kit::MakePill(*button, style, label);
    // Returns the AnimateButton added beside the button, as the steps switch it with
    // SetActiveButton.
    return button->GameObject().AddComponent<AnimateButton>();
}

// The step's card with its title, an optional back button and skip pill, and the loader overlay
// over all of it (opaque at first: it fades out once the step is laid out).
template <class TStep>
Card MakeCard(TStep& screen, const std::string& title, bool back, const char* skipLabel) {
    auto& root = Layout::MakeInteractive(screen);
    auto card = Layout::Image("Card", root, Centered(CardSize));
    Kit::MakePanel(*card);
    Card made;
    made.panel = &card->Transform();
    auto heading = Kit::Title("Title", *made.panel, Centered({820, 200}, {0, TitleY}), title);
    heading->SetFontSize(68);
    // Each title is registered as the name text at first, so that SetupChildName can fill a {0} in
    // it. Builders whose title has no placeholder clear the field again.
    made.parts.nameText = heading;
    if (back) {
        made.parts.back = Layout::Button("BackButton", *made.panel, Layout::TopLeft({36, 36}, {120, 126}));
        Kit::MakeRoundButton(*made.parts.back, "IconBack");
    }
    // A null label leaves the lower pill row free for a button of the step's own.
    if (skipLabel) {
        made.parts.skip = Layout::Button("SkipButton", *made.panel, Centered(PillSize, {0, SecondaryY}));
        Kit::MakePill(*made.parts.skip, ButtonStyle::Secondary, skipLabel);
    }
    // Created after the card under the same root, so that it comes later among the children and
    // lies over the card.
    auto overlay = Layout::Image("LoaderOverlay", root, Layout::Stretched());
    overlay->SetColor(Kit::Palette::Cream);
    // The overlay fills the screen and stays there after fading out, so it must not catch the taps
    // meant for the buttons below it.
    overlay->SetRaycastTarget(false);
    made.parts.loaderOverlay = overlay;
    return made;
}

Engine::Ref<Engine::UI::Text> Body(Engine::Transform& panel, Engine::Vector2 size, float y,
                                   const std::string& text) {
    auto body = Kit::Message("Body", panel, Centered(size, {0, y}), text);
    body->SetColor(Kit::Palette::SoftInk);
    body->SetFontSize(44);
    return body;
}

// Builds a white well that is both the tap target and the home of the TextInput and its InputField
// wrapper. The last parameter is an output: it receives the well's rectangle, which IsSmallHeight
// later measures.
Engine::Ref<InputField> Field(Engine::Transform& panel, Engine::Vector2 size, float y,
                              const std::string& hint, std::size_t limit, bool multiLine,
                              Engine::Ref<Engine::RectTransform>& rect) {
    auto well = Layout::Image("Field", panel, Centered(size, {0, y}));
    Kit::MakePanel(*well);
    well->SetColor(FieldColor);
    rect = well->GetComponent<Engine::RectTransform>();
    auto input = well->GameObject().AddComponent<TextInput>();
    input->SetTargetGraphic(well);
    // Stretches with the well but stays 80 narrower and 60 lower, a margin of 40 at the sides and
    // 30 above and below. A well of 820 by 170 leaves 740 by 110 for text.
    const auto inner = Layout::Area{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -60}};
    auto text = Kit::Message("Text", well->Transform(), inner, "");
    text->SetColor(Kit::Palette::Ink);
    text->SetFontSize(52);
    // Taps on the text or the hint have to reach the well, which is the input's target graphic.
    text->SetRaycastTarget(false);
    auto placeholder = Kit::Message("Placeholder", well->Transform(), inner, hint);
    placeholder->SetColor(Kit::Palette::SoftInk);
    placeholder->SetFontSize(48);
    placeholder->SetRaycastTarget(false);
    // The text and its hint get the same wrapping and corner, so that typing begins where the hint
    // stood. A single-line field keeps the defaults of Kit::Message.
    if (multiLine) {
        text->SetWordWrapping(true);
        text->SetAlignment(Engine::UI::TextAnchor::UpperLeft);
        placeholder->SetWordWrapping(true);
        placeholder->SetAlignment(Engine::UI::TextAnchor::UpperLeft);
    }
    input->SetFields(text, placeholder, limit, multiLine);
    // Added after the TextInput on the same object, so InputField::Awake can find it with
    // GetComponent even when SetInput has not run yet.
    auto field = well->GameObject().AddComponent<InputField>();
    field->SetInput(input);
    return field;
}

using Zorbin::Navigation::MakeScreenTemplate;
using Zorbin::Navigation::ScreenTemplate;

ScreenTemplate InfoStep() {
    return MakeScreenTemplate<InfoOnBoardingStepScreen>(
        "Screens/OnBoarding/InfoStep", [](InfoOnBoardingStepScreen& screen) {
            // There is no step before this one, so it has no back button. Its skip pill declines
            // the whole questionnaire rather than one question.
            auto card = MakeCard(screen, "Hello, grown-ups!", false, "Not now");
            card.parts.nameText = {};
            Body(*card.panel, {820, 760}, 120,
                 "A few questions help Mooble talk with your child in a personal way: their name, their "
                 "age, the topics they love and your wishes.\n\n"
                 "Mooble keeps these answers on this device and in your Mooble account, and uses them only "
                 "for its chats with your child. You can delete them at any time in Settings.");
            screen.SetContinue(
                Pill("ContinueButton", *card.panel, PrimaryY, ButtonStyle::Primary, "Continue"));
            // The parts are moved away here, so changes to card.parts have to come before this
            // call.
            screen.SetParts(std::move(card.parts));
        });
}

// A step with a text field: its title, a line that explains it, the field and continue.
struct TextStepLook {
    const char* title;
    const char* explanation;
    float explanationY;
    const char* hint;
    std::size_t limit;
    bool multiLine;
    Engine::Vector2 fieldSize;
    float fieldY;
};

template <class TStep>
ScreenTemplate TextStep(const char* address, TextStepLook look) {
    // The look is captured by value, since the builder runs after TextStep has returned.
    return MakeScreenTemplate<TStep>(address, [look](TStep& screen) {
        auto card = MakeCard(screen, look.title, true, "Skip");
        card.parts.nameText = {};
        Body(*card.panel, {820, 160}, look.explanationY, look.explanation);
        OnBoardingStepWithInputField::FieldParts field;
        // One call fills two members: the returned wrapper and, through the last argument, the
        // rectangle of its well.
        field.inputField = Field(*card.panel, look.fieldSize, look.fieldY, look.hint, look.limit,
                                 look.multiLine, field.inputFieldRectTransform);
        field.continueButton =
            Pill("ContinueButton", *card.panel, PrimaryY, ButtonStyle::Primary, "Continue");
        screen.SetFieldParts(std::move(field));
        screen.SetParts(std::move(card.parts));
    });
}

// The explanation, 160 high at 380, ends at 300, and the field, 170 high at 150, begins at 235,
// which leaves a gap of 65. Moving or enlarging either one has to keep that gap open. Being
// single-line, the field gives up focus on Return.
ScreenTemplate NameStep() {
    return TextStep<NameOnBoardingStepScreen>("Screens/OnBoarding/NameStep",
                                              {"What is your child's name?",
                                               "Mooble will call your child by it.",
                                               380,
                                               "Name",
                                               Services::TextSpeech::ChildTextLimits::Name,
                                               false,
                                               {820, 170},
                                               150});
}

ScreenTemplate AgeStep() {
    return MakeScreenTemplate<ChildAgeOnBoardingStepScreen>(
        "Screens/OnBoarding/AgeStep", [](ChildAgeOnBoardingStepScreen& screen) {
            // This title keeps its {0} and its place as name text, so the child's name can be put
            // in.
            auto card = MakeCard(screen, "How old is {0}?", true, "Skip");
            auto padObject = Layout::Rect("NumbersPad", *card.panel, Centered({860, 520}, {0, 60}));
            std::vector<Engine::Ref<NumPadButton>> buttons;
            for (int age = 1; age <= 10; ++age) {
                // Lays ten ages out in two rows of five. Age 7 gives column 1 and row 1, so x is
                // -344 + 172 = -172 and y is 110 - 220 = -110. The columns run from -344 to 344,
                // even about the pad's centre.
                const int column = (age - 1) % 5, row = (age - 1) / 5;
                auto button = Layout::Button("Age" + std::to_string(age), *padObject,
                                             Centered({Kit::RoundButtonSize, Kit::RoundButtonSize},
                                                      {-344.f + 172.f * static_cast<float>(column),
                                                       110.f - 220.f * static_cast<float>(row)}));
                Kit::MakeRoundButton(*button, "");
                // The round button's icon is hidden to make room for the number. Find is used
                // without a check, so this depends on MakeRoundButton creating a child called
                // Icon.
                button->Transform().Find("Icon")->GameObject().SetActive(false);
                auto label =
                    Kit::Title("Label", button->Transform(), Layout::Stretched(), std::to_string(age));
                label->SetFontSize(64);
                auto numPad = button->GameObject().AddComponent<NumPadButton>();
                // The pad reports this value on a click; the label above is only for show, so both
                // have to come from the same age.
                numPad->SetValue(age);
                buttons.push_back(numPad);
            }
            auto pad = padObject->GameObject().AddComponent<NumbersPad>();
            // NumbersPad subscribes to the buttons in this list; one left out would be drawn but
            // its clicks would not be reported.
            pad->SetButtons(std::move(buttons));
            screen.SetNumbersPad(pad);
            screen.SetParts(std::move(card.parts));
        });
}

ScreenTemplate TopicsStep() {
    return MakeScreenTemplate<TopicsOnBoardingStepScreen>(
        "Screens/OnBoarding/TopicsStep", [](TopicsOnBoardingStepScreen& screen) {
            auto card = MakeCard(screen, "What does {0} love?", true, "Skip");
            // Keeps SetupChildName from adding 's to the name, which would turn the title into
            // "What does Mia's love?".
            card.parts.extendedName = false;
            std::vector<Engine::Ref<TopicButton>> buttons;
            const TopicButton::Look look{Kit::Sprite("ButtonSecondary"),
                                         Kit::Sprite("ButtonSecondary"),
                                         nullptr,
                                         nullptr,
                                         Kit::Palette::Ink,
                                         Kit::Palette::OnPrimary};
            // The index is cast straight to TopicType, so its values have to run from 0 to
            // TopicTypeCount - 1 without gaps.
            for (int i = 0; i < TopicTypeCount; ++i) {
                // Three topics to a row: index 4 gives column 1 and row 1, so x is 0 and y is 390
                // - 150 = 240. Rows are 120 high and 150 apart, which leaves 30 between them, and
                // each further row comes closer to the continue pill at -500.
                const int column = i % 3, row = i / 3;
                const auto topic = static_cast<TopicType>(i);
                auto button =
                    Layout::Button(TopicName(topic), *card.panel,
                                   Centered({270, 120}, {-290.f + 290.f * static_cast<float>(column),
                                                         390.f - 150.f * static_cast<float>(row)}));
                Kit::MakePill(*button, ButtonStyle::Secondary, TopicName(topic));
                auto background = button->GetComponent<Engine::UI::Image>();
                Engine::Ref<Engine::UI::Text> label;
                // The search includes inactive children, and the last text found becomes the
                // label. With no text at all the label stays empty, which is why it is tested
                // before the font size is set.
                for (auto& text : button->GetComponentsInChildren<Engine::UI::Text>(true)) label = text;
                if (label) label->SetFontSize(40);
                auto topicButton = button->GameObject().AddComponent<TopicButton>();
                TopicButton::Look own = look;
                own.selectedBg = Kit::Sprite("ButtonPrimary");
                // Read after MakePill, so the unselected look is the sprite the button already
                // has.
                own.defaultBg = background ? background->Sprite() : nullptr;
                topicButton->SetFields(topic, label, background, {}, own);
                buttons.push_back(topicButton);
            }
            screen.SetTopicFields(std::move(buttons), Pill("ContinueButton", *card.panel, PrimaryY,
                                                           ButtonStyle::Primary, "Continue"));
            screen.SetParts(std::move(card.parts));
        });
}

// The field, 520 high at 20, reaches from 280 down to -240, between the explanation that ends at
// 320 and the continue pill at -500. It is multi-line, so Return adds a line and does not end the
// typing.
ScreenTemplate WishesStep() {
    return TextStep<ParentsWishesOnBoardingScreen>(
        "Screens/OnBoarding/WishesStep", {"Anything Mooble should know?",
                                          "For example: \"Help with reading\" or \"Be calm at bedtime\".",
                                          400,
                                          "Your wishes",
                                          Services::TextSpeech::ChildTextLimits::Wishes,
                                          true,
                                          {820, 520},
                                          20});
}

ScreenTemplate MicrophoneStep() {
    return MakeScreenTemplate<MicrophoneAccessOnBoardingStepScreen>(
        "Screens/OnBoarding/MicrophoneStep", [](MicrophoneAccessOnBoardingStepScreen& screen) {
            // No skip pill is asked for, because "Not now" below takes its row at SecondaryY and
            // the two would lie on top of each other.
            auto card = MakeCard(screen, "May Mooble hear your child?", true, nullptr);
            card.parts.nameText = {};
            Kit::Icon("Microphone", *card.panel, Centered({260, 260}, {0, 280}), "IconMicrophone");
            // The text spans 130 to -170, just under the icon, whose lower edge is at 150.
            Body(*card.panel, {820, 300}, -20,
                 "Mooble listens only while your child holds the microphone button, and turns the words "
                 "into text to answer them.");
            screen.SetPermissionButtons(
                Pill("AllowButton", *card.panel, PrimaryY, ButtonStyle::Primary, "Allow"),
                Pill("DontAllowButton", *card.panel, SecondaryY, ButtonStyle::Secondary, "Not now"));
            screen.SetParts(std::move(card.parts));
        });
}

}  // namespace

Zorbin::Navigation::ScreenTemplate OnBoardingScreen() {
    return MakeScreenTemplate<OnBoarding::OnBoardingScreen>(
        "Screens/OnBoarding/OnBoardingScreen", [](OnBoarding::OnBoardingScreen& screen) {
            auto& root = Layout::MakeInteractive(screen);
            // Covers the chat behind it and catches the taps meant for it.
            auto background = Layout::Image("Background", root, Layout::Stretched());
            background->SetColor(Kit::Palette::Cream);
            // Created after the background under the same root, so the steps come later among the
            // children and are not covered by it.
            auto steps = Layout::Rect("Steps", root, Layout::Stretched());
            auto area = steps->GameObject().AddComponent<Zorbin::Navigation::StackNavigatorInstaller>();
            // OnBoardingScreen::Inject looks for a navigator under this same id first, and
            // installs this area only when it finds none.
            area->SetNavigatorId(UI::NavigatorsIds::OnBoardingScreens);
            // A step can be opened only if its template is in this list, so a new step needs an
            // entry here, one in SetSteps and a case in NavigateToStep.
            area->Settings().ScreensPrefabs = {InfoStep(),   NameStep(),   AgeStep(),
                                               TopicsStep(), WishesStep(), MicrophoneStep()};
            screen.SetStepsArea(area);
            // This is the order of the questions. Info has to stay first, because
            // OnBoardingScreen::Open shows it by itself and then goes on from index 1; any other
            // step in that place would be passed over on the way forward.
            screen.SetSteps({OnBoardingStep::Info, OnBoardingStep::ChildName, OnBoardingStep::ChildBirthDate,
                             OnBoardingStep::ChildFavoriteTopics, OnBoardingStep::ParentWishes,
                             OnBoardingStep::MicrophoneAccess});
        });
}

}  // namespace UI::OnBoarding::Templates
