// The suggestion chips as the chat screen uses them: filled from an answer's suggestions, pooled
// and only hidden, drawn in the action colours when they carry a command, and tapped through the
// event system. The relay's texts are shown as text, never as markup.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assistant/command/assistant_command_factory.h"
#include "assistant_screen/chat/assistant_suggestions_component.h"
#include "assistant_screen/chat/chat_bubble_templates.h"
#include "chat_test_world.h"
#include "engine/ui/rich_text.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/stack_navigator.h"

namespace ChatTest {
namespace {

using Chip = UI::Navigation::Scenes::Main::Screens::AssistantScreen::Suggestion;
using Services::TextSpeech::Suggestion;

// One recorded tap, in the order the handler receives its arguments: text, then emoji, then
// command.
struct Tap {
    std::string text;
    std::string emoji;
    AssistantCommand command;
    // The defaulted comparison lets a whole vector of taps be compared in one EXPECT_EQ, covering
    // order and count as well as contents.
    bool operator==(const Tap&) const = default;
    // GoogleTest finds this friend by argument-dependent lookup and uses it to print a tap
    // readably when a comparison fails.
    friend void PrintTo(const Tap& tap, std::ostream* os) {
        *os << tap.emoji << " " << tap.text << " " << ToString(tap.command);
    }
};

class SuggestionChips : public ChatWorld {
  protected:
    SuggestionChips() {
        auto& root = canvas->GameObject().Transform();
        // The template builds the container, the holder of the chip instances and the scroll view
        // together. Each is bound below under its own id, because two of them share the type
        // RectTransform.
        auto area = Templates::MakeSuggestionsArea(*MakeRect("Suggestions", root, {0, 150, 1000, 700}));
        chipArea = area.container;
        // These bindings come before the component is resolved, so that it can be given the scene
        // objects it is built around.
        container->Bind<Engine::RectTransform>()
            .WithId(Ids::SUGGESTION_CONTAINER)
            .FromInstance(area.container.Lock());
        container->Bind<Engine::RectTransform>()
            .WithId(Ids::SUGGESTION_INSTANCES_CONTAINER)
            .FromInstance(area.instancesContainer.Lock());
        container->Bind<Engine::UI::ScrollRect>()
            .WithId(Ids::SUGGESTIONS_SCROLL)
            .FromInstance(area.scroll.Lock());
        container->Bind<Engine::Template>()
            .WithId(Ids::SUGGESTION_TEMPLATE)
            .FromValue(Templates::SuggestionChip());
        // A command needs only what it is made from; nothing here runs one.
        for (const char* id : {UI::NavigatorsIds::MainSceneScreens, UI::NavigatorsIds::RootScreens})
            container->Bind<Zorbin::Navigation::StackNavigator>().WithId(id).FromInstance(
                std::shared_ptr<Zorbin::Navigation::StackNavigator>());
        // The factory is a single instance, so the one resolved below for Show is the one the
        // container holds.
        container->Bind<Services::Assistant::Command::AssistantCommandFactory>().AsSingle();
        container->Install<AssistantSuggestionsComponentInstaller>();
        container->Initialize();
        chips = container->Resolve<AssistantSuggestionsComponent>();
        factory = container->Resolve<Services::Assistant::Command::AssistantCommandFactory>();
        // One frame runs before a test starts, so the chips begin from a settled scene.
        loop.RunFrame();
    }
    ~SuggestionChips() override { container->Dispose(); }

    // The handler keeps the bare taps pointer, and a chip holds on to the handler it was made
    // with. The vector must therefore outlive every later tap on those chips, not just this call.
    void Show(std::vector<Suggestion> suggestions, std::vector<Tap>* taps) {
        Response answer;
        answer.Suggestions = std::move(suggestions);
        chips->SetupSuggestions(
            answer, *factory,
            [taps](const std::string& text, const std::string& emoji, Chip::CommandPtr command) {
                // A chip without a command passes null, which is recorded as None so that the
                // expected lists can name it.
                taps->push_back({text, emoji, command ? command->Command() : AssistantCommand::None});
            });
        loop.RunFrame();
    }
    // One flag per pooled chip, in pool order, so the vector's length is also the size of the
    // pool, hidden chips included.
    std::vector<bool> ShownChips() const {
        std::vector<bool> shown;
        for (const auto& chip : chips->Instances()) shown.push_back(chip->GameObject().ActiveSelf());
        return shown;
    }
    // The label is looked up by the name of a child of the chip, such as "Text" or "Emoji". The
    // index must be below the current pool size, and it may point at a hidden chip.
    Engine::Ref<Engine::UI::Text> Label(int chip, const char* name) const {
        return chips->Instances()[static_cast<std::size_t>(chip)]
            ->Transform()
            .Find(name)
            ->GameObject()
            .GetComponent<Engine::UI::Text>();
    }

    Engine::Ref<Engine::RectTransform> chipArea;
    std::shared_ptr<AssistantSuggestionsComponent> chips;
    std::shared_ptr<Services::Assistant::Command::AssistantCommandFactory> factory;
};

// The suggestion counts go 2, 3, 1, 0. The pool grows to 3 at the second answer and stays there,
// while the number of visible chips follows each answer.
TEST_F(SuggestionChips, PoolGrowsToTheMostSuggestionsAndHidesTheRestWithoutDestroyingThem) {
    std::vector<Tap> taps;
    // A suggestion is written as emoji, text, command, and empty braces mean that it carries no
    // command.
    Show({{"🐱", "Cats", {}}, {"🐶", "Dogs", {}}}, &taps);
    EXPECT_EQ(ShownChips(), (std::vector<bool>{true, true}));
    EXPECT_TRUE(Shown(chipArea));

    Show({{"🍎", "Apples", {}}, {"🍌", "Bananas", {}}, {"🍒", "Cherries", {}}}, &taps);
    EXPECT_EQ(ShownChips(), (std::vector<bool>{true, true, true}));
    // Chip 0 showed "Cats" a moment ago, so reading "Apples" from it proves that an existing chip
    // gets new contents.
    EXPECT_EQ(Label(0, "Text")->ShownText(), "Apples") << "refilled";

    Show({{"🌞", "Sun", {}}}, &taps);
    EXPECT_EQ(ShownChips(), (std::vector<bool>{true, false, false}));

    // The empty answer hides the area that holds the chips. It does not empty the pool, as the
    // label and the size checked below show.
    Show({}, &taps);
    EXPECT_FALSE(Shown(chipArea)) << "an answer without suggestions hides the whole area";
    EXPECT_EQ(Label(0, "Text")->ShownText(), "Sun") << "the hidden chips keep their contents";
    EXPECT_EQ(chips->Instances().size(), 3u);

    // This hides the chips themselves, where the empty answer was checked through the area around
    // them.
    chips->DeactivateInstances();
    EXPECT_EQ(ShownChips(), (std::vector<bool>{false, false, false}));
}

TEST_F(SuggestionChips, ATapHandsOverTextEmojiAndCommandAndCommandChipsTakeTheActionColours) {
    std::vector<Tap> taps;
    // The three chips cover a known command, no command and a command name that the factory does
    // not know.
    Show({{"📋", "My tasks", "Tasks"}, {"🙂", "Hello", {}}, {"❓", "Sing", "Singing"}}, &taps);
    ui.Tap(chips->Instances()[0]->Button());
    ui.Tap(chips->Instances()[1]->Button());
    ui.Tap(chips->Instances()[2]->Button());
    // The expected taps put the text first, while the suggestions above put the emoji first. The
    // unknown "Singing" arrives as None, the same as having no command.
    EXPECT_EQ(taps, (std::vector<Tap>{{"My tasks", "📋", AssistantCommand::Tasks},
                                      {"Hello", "🙂", AssistantCommand::None},
                                      {"Sing", "❓", AssistantCommand::None}}));
    EXPECT_EQ(chips->Instances()[0]->AssistantCommand(), AssistantCommand::Tasks);
    // Only inequality is checked between the action and the plain colours, so the palette can
    // change without touching this test as long as the two kinds stay distinct.
    EXPECT_NE(Label(0, "Text")->Color(), Label(1, "Text")->Color());
    EXPECT_EQ(Label(1, "Text")->Color(), Label(2, "Text")->Color()) << "an unknown command is a plain chip";
    auto background = [&](int chip) {
        return chips->Instances()[static_cast<std::size_t>(chip)]->GetComponent<Engine::UI::Image>()->Color();
    };
    EXPECT_NE(background(0), background(1));

    // The label is changed behind the component's back. A chip that handed over the emoji stored
    // at setup would still report the old one.
    Label(1, "Emoji")->SetText("🎉");
    ui.Tap(chips->Instances()[1]->Button());
    EXPECT_EQ(taps.back().emoji, "🎉") << "the emoji shown at the moment of the tap";
}

TEST_F(SuggestionChips, AChipKeepsTheHandlerItWasMadeWith) {
    std::vector<Tap> first, second;
    // Chip 0 is created by this call and so records into first. The next call reuses it with new
    // contents and creates chip 1, which records into second.
    Show({{"🐱", "Cats", {}}}, &first);
    Show({{"🐱", "Cats", {}}, {"🐶", "Dogs", {}}}, &second);
    ui.Tap(chips->Instances()[0]->Button());
    ui.Tap(chips->Instances()[1]->Button());
    // One tap on each chip gives one entry in each list. Had the second call replaced the handler
    // of chip 0, the sizes would be 0 and 2.
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second.size(), 1u);
}

// The relay's suggestion texts may hold anything; the chip shows them exactly and hands them on
// unchanged.
TEST_F(SuggestionChips, TheRelaysTextsAreShownAsTextNeverAsMarkup) {
    const std::vector<std::string> texts = {"<b>bold</b> move", "<color=red>red</color>",
                                            "</noparse><size=200>big", "<sprite=1> a < b > c"};
    std::vector<Suggestion> suggestions;
    // The emoji is given a markup tag too, because it is a separate label and a separate argument
    // of the handler.
    for (const auto& text : texts) suggestions.push_back({"<i>", text, {}});
    std::vector<Tap> taps;
    Show(suggestions, &taps);
    // Each chip is checked twice, for what it shows and for what its tap passes on. Any escaping
    // added for display must not leak into the text that is handed over.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(Label(static_cast<int>(i), "Text")->ShownText(), texts[i]);
        EXPECT_EQ(Label(static_cast<int>(i), "Emoji")->ShownText(), "<i>");
        ui.Tap(chips->Instances()[i]->Button());
        EXPECT_EQ(taps.back().text, texts[i]);
        EXPECT_EQ(taps.back().emoji, "<i>");
    }
}

}  // namespace
}  // namespace ChatTest
