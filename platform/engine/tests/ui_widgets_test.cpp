/*
 * Checks the rich-text string functions on their own, then widgets inside a simulated UI world.
 * The table and the two tests after it call RichText directly, so that stripping, counting,
 * cutting and escaping agree on what one visible character is. The fixture tests hang widgets
 * under a canvas that SetUp makes, drive them with taps or a scripted press and release, and read
 * back state, tint and listener calls. A scripted press or release needs a frame run before its
 * effect is read.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/testing/ui_world.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

using namespace Engine;
using namespace Engine::UI;
using ::testing::ElementsAre;

namespace {

// The expected count is kept apart from the expected text because the two can differ: a multi-byte
// character counts once, and a sprite counts once though stripping leaves nothing of it.
struct MarkupCase {
    const char* name;
    std::string text;
    std::string shown;
    int count;
};

class RichTextTable : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(RichTextTable, CountsAndStripsMarkup) {
    const auto& c = GetParam();
    EXPECT_EQ(RichText::StripTags(c.text), c.shown);
    EXPECT_EQ(RichText::CharacterCount(c.text), c.count);
}

// Each name becomes part of a test name, so it must be unique here and hold only letters, digits
// or underscores. The emoji literal is split before its a, which the hex escape would otherwise
// swallow as one more digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextTable,
    ::testing::Values(MarkupCase{"Plain", "Hello", "Hello", 5},
                      MarkupCase{"Bold", "<b>Hi</b> there", "Hi there", 8},
                      MarkupCase{"ColorWithValue", "<color=#ff0000>red</color>", "red", 3},
                      MarkupCase{"ColorShorthand", "<#FF0000>red</color>", "red", 3},
                      MarkupCase{"UpperCaseTagName", "<B>x</B>", "x", 1},
                      MarkupCase{"AngleBracketsThatAreNoTag", "a < b > c", "a < b > c", 9},
                      MarkupCase{"UnknownTagIsShown", "<foo>x</foo>", "<foo>x</foo>", 12},
                      MarkupCase{"UnclosedBracket", "<b", "<b", 2},
                      MarkupCase{"SpriteCountsAsOne", "<sprite=3> ok", " ok", 4},
                      MarkupCase{"LineBreakTag", "line<br>two", "line\ntwo", 8},
                      MarkupCase{"NoParse", "<noparse><b></noparse>!", "<b>!", 4},
                      MarkupCase{"Underline", "<u>id: 42</u>", "id: 42", 6},
                      MarkupCase{"Cyrillic", "привет", "привет", 6},
                      MarkupCase{"Emoji", "\xF0\x9F\x98\x80<i>a</i>",
                                 "\xF0\x9F\x98\x80"
                                 "a",
                                 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextPrefix, KeepsTagsBeforeTheCutAndDropsThoseAfter) {
    const std::string text = "<b>Hello</b> <color=red>world</color>";
    EXPECT_EQ(RichText::Prefix(text, 0), "");
    // The text shows 11 characters. A tag comes along with the first character after it: the cut
    // at 5 leaves the bold tag open, and the cut at 6 takes its closing tag together with the
    // space.
    EXPECT_EQ(RichText::Prefix(text, 3), "<b>Hel");
    EXPECT_EQ(RichText::Prefix(text, 5), "<b>Hello");
    EXPECT_EQ(RichText::Prefix(text, 6), "<b>Hello</b> ");
    EXPECT_EQ(RichText::Prefix(text, 7), "<b>Hello</b> <color=red>w");
    EXPECT_EQ(RichText::Prefix(text, 100), text);
}

// Outside text shown through Escape reads back exactly, whole and at every cut a reveal makes.
TEST(RichTextEscape, ShowsTheTextAsItIsAtEveryPrefix) {
    // The texts mix real tags, noparse markers both paired and stray, doubled and lone brackets,
    // and multi-byte characters, since each could be taken for markup or be cut in the wrong
    // place.
    const std::vector<std::string> texts = {
        "plain",
        "<b>bold</b> and <color=red>red</color>",
        "<noparse>x</noparse><b>y",
        "</noparse><b>",
        "<<b>>",
        "a < b > c <br> <sprite=1>",
        "<#ff0000>",
        "\xF0\x9F\x98\x80 <i>\xD0\xBF</i>",
        "<",
    };
    for (const auto& text : texts) {
        const std::string escaped = RichText::Escape(text);
        EXPECT_EQ(RichText::StripTags(escaped), text) << text;
        const int count = RichText::CharacterCount(escaped);
        for (int n = 0; n <= count; ++n) {
            // The prefix shows the first n characters of the text and nothing of the rest.
            const std::string shown = RichText::StripTags(RichText::Prefix(escaped, n));
            EXPECT_EQ(RichText::CharacterCount(RichText::Prefix(escaped, n)), n) << text << " @" << n;
            // Searching backwards from position 0 can match only at the start, so 0 means that
            // shown is a prefix of text.
            EXPECT_EQ(text.rfind(shown, 0), 0u) << text << " @" << n << ": " << shown;
        }
    }
}

class WidgetsTest : public UiTest::UiWorld {
  public:
    void SetUp() override { canvas = MakeCanvas("Canvas"); }
    Ref<Canvas> canvas;
};

TEST_F(WidgetsTest, TextCountsVisibleCharactersWithoutMarkup) {
    auto text = MakeRect("Label", canvas, {0, 0, 100, 100})->GameObject().AddComponent<Text>();
    // Hi gives 2 and the space with you gives 4; with rich text off the seven tag characters count
    // too, which makes 13.
    text->SetText("<b>Hi</b> you");
    EXPECT_EQ(text->GetText(), "<b>Hi</b> you");
    EXPECT_EQ(text->CharacterCount(), 6);
    EXPECT_EQ(text->VisibleCharacterCount(), 6);
    text->SetMaxVisibleCharacters(2);
    EXPECT_EQ(text->VisibleCharacterCount(), 2);
    text->SetMaxVisibleCharacters(-3);
    EXPECT_EQ(text->VisibleCharacterCount(), 0);
    text->SetMaxVisibleCharacters(Text::kDefaultMaxVisibleCharacters);
    text->SetRichText(false);
    EXPECT_EQ(text->CharacterCount(), 13);
    EXPECT_EQ(text->ShownText(), "<b>Hi</b> you");
}

TEST_F(WidgetsTest, ImageSizesFollowTheSprite) {
    auto image = MakeImage("Image", canvas, {0, 0, 10, 10});
    image->SetSprite(Sprite::Create("panel", {0, 0, 200, 100}, {10, 20, 30, 40}, 100));
    EXPECT_FLOAT_EQ(image->PreferredWidth(), 200);
    EXPECT_FLOAT_EQ(image->PreferredHeight(), 100);
    // A sliced image prefers just the room of its borders: 10 + 30 wide and 20 + 40 high.
    image->SetType(Image::Type::Sliced);
    EXPECT_FLOAT_EQ(image->PreferredWidth(), 40);
    EXPECT_FLOAT_EQ(image->PreferredHeight(), 60);
    image->SetType(Image::Type::Simple);
    // The last argument doubles from 100 to 200, so a sprite of the same 200 by 100 gets a native
    // size of 100 by 50.
    image->SetSprite(Sprite::Create("hd", {0, 0, 200, 100}, {}, 200));
    image->SetNativeSize();
    EXPECT_EQ(image->RectTransform().Rect().Size(), Vector2(100, 50));
    image->SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 1);
    image->SetFillAmount(-1);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0);
}

TEST_F(WidgetsTest, ToggleFlipsOnTapAndFadesItsCheckMark) {
    auto toggle = MakeImage("Toggle", canvas, {0, 0, 100, 100})->GameObject().AddComponent<Toggle>();
    auto check = MakeImage("Check", toggle, {25, 25, 50, 50});
    toggle->SetGraphic(check);
    std::vector<bool> seen;
    toggle->OnValueChanged().AddListener([&seen](bool on) { seen.push_back(on); });
    EXPECT_FLOAT_EQ(check->CanvasRendererColor().a, 0);
    ui.Tap(toggle);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_FLOAT_EQ(check->CanvasRendererColor().a, 1);
    ui.Tap(toggle);
    // This sets the state without calling the listener, and the tap after it finds the toggle not
    // interactable. So seen holds just the first two taps, and the toggle stays on.
    toggle->SetIsOnWithoutNotify(true);
    toggle->SetInteractable(false);
    ui.Tap(toggle);
    EXPECT_THAT(seen, ElementsAre(true, false));
    EXPECT_TRUE(toggle->IsOn());
}

TEST_F(WidgetsTest, ToggleGroupKeepsOneOn) {
    auto group = canvas->GameObject().AddComponent<ToggleGroup>();
    std::vector<Ref<Toggle>> toggles;
    for (int i = 0; i < 3; ++i) {
        // The toggles lie side by side, 100 wide at x 0, 100 and 200, so that each tap reaches one
        // of them.
        auto t = MakeImage("T" + std::to_string(i), canvas, {i * 100.0f, 0, 100, 100})
                     ->GameObject()
                     .AddComponent<Toggle>();
        t->SetGroup(group);
        toggles.push_back(t);
    }
    ui.Tap(toggles[0]);
    ui.Tap(toggles[2]);
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[2]->IsOn());
    ui.Tap(toggles[2]);
    EXPECT_TRUE(toggles[2]->IsOn()) << "the last one on stays on";
    group->SetAllowSwitchOff(true);
    ui.Tap(toggles[2]);
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetsTest, SelectableStatesTintTheTargetGraphic) {
    auto button = MakeButton("Button", canvas, {0, 0, 100, 100});
    auto image = button->TargetGraphic();
    const ColorBlock colors = button->Colors();
    // Press and release are scripted apart so that the pressed state can be read between them.
    script->Press(0, {50, 50});
    loop.RunFrame();
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_EQ(image->CanvasRendererColor(), colors.pressedColor);
    script->Release(0, {50, 50});
    loop.RunFrame();
    // A press selects it; a press elsewhere takes the selection away.
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Selected);
    EXPECT_EQ(events.CurrentSelectedGameObject(), Ref<GameObject>(button->GameObject()));
    ui.TapAt({500, 500});
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Normal);
    button->SetInteractable(false);
    // No frame runs in between: the tint has to change within SetInteractable.
    EXPECT_EQ(image->CanvasRendererColor(), colors.disabledColor);
    EXPECT_EQ(image->Color(), Color::White()) << "the graphic's own colour stays";
}

TEST_F(WidgetsTest, ACopiedButtonKeepsItsSettingsButNotItsListeners) {
    auto button = MakeButton("Button", canvas, {0, 0, 100, 100});
    auto icon = MakeImage("Icon", button, {10, 10, 20, 20});
    // The target is a child of the button, so the copy has to point at its own icon and not at the
    // original's.
    button->SetTargetGraphic(icon);
    button->SetInteractable(false);
    int clicks = 0;
    button->OnClick().AddListener([&clicks] { ++clicks; });

    auto copy = Instantiate(button->GameObject(), &canvas->Transform())->GetComponent<Button>();
    EXPECT_FALSE(copy->Interactable());
    EXPECT_EQ(copy->OnClick().ListenerCount(), 0u);
    auto copiedIcon = copy->Transform().GetChild(0).GameObject().GetComponent<Image>();
    EXPECT_EQ(copy->TargetGraphic(), Ref<Graphic>(copiedIcon));
    EXPECT_EQ(copiedIcon->Canvas(), canvas.Get());
    copy->SetInteractable(true);
    copy->RectTransform().SetAnchoredPosition({500, 500});
    copy->OnClick().AddListener([&clicks] { clicks += 10; });
    ui.TapAt({550, 550});
    // The original's listener adds 1 and the copy's adds 10, so a total of 11 would show that both
    // ran.
    EXPECT_EQ(clicks, 10);
}

}  // namespace
