// The multi-label text components: every label shows the one text; the counter writes grouped
// digits whatever the locale and the other labels follow it.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "components_test_world.h"
#include "engine/exceptions.h"
#include "ui/components/p_button.h"
#include "ui/components/p_text.h"

namespace ComponentsTest {
namespace {

using UI::Components::PButton;
using UI::Components::PText;

class TextComponents : public World {
  protected:
    // The labels are made on the canvas of the base class, which is complete before the members of
    // this class are initialised.
    std::vector<Engine::Ref<Engine::UI::Text>> labels{MakeLabel("Title"), MakeLabel("Shadow"),
                                                      MakeLabel("Glow")};

    Engine::Ref<PText> MakeText(std::string text) {
        return MakeRect("PText", canvas, {0, 0, 10, 10})
            ->GameObject()
            .AddComponent<PText>(std::move(text), labels);
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (const auto& label : labels) shown.push_back(label->GetText());
        return shown;
    }
};

TEST_F(TextComponents, EveryLabelShowsTheTextFromCreationOn) {
    auto text = MakeText("Hello");
    EXPECT_THAT(Shown(), ::testing::Each(std::string("Hello")));
    text->SetText("Bye");
    EXPECT_EQ(text->Text(), "Bye");
    EXPECT_THAT(Shown(), ::testing::Each(std::string("Bye")));

    // The button component takes the same three labels, so creating it must replace the text left
    // by the one before.
    auto button = MakeButton("Play", canvas, {0, 0, 10, 10});
    auto caption = button->GameObject().AddComponent<PButton>("Play", labels, button);
    EXPECT_THAT(Shown(), ::testing::Each(std::string("Play")));
    caption->SetText("Again");
    EXPECT_THAT(Shown(), ::testing::Each(std::string("Again")));
    EXPECT_EQ(caption->ButtonComponent(), button);
}

struct CounterCase {
    int from, to;
    std::string end;
};

class Counter : public TextComponents, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(Counter, CountsInGroupedDigitsAndEveryLabelFollows) {
    const auto& [from, to, end] = GetParam();
    auto text = MakeText("");
    std::vector<std::string> updates;
    // The callback runs after each step, when the text and the labels are already written. The
    // suffix it puts on the last label therefore survives, and the final check expects it there
    // and nowhere else.
    text->SetTextAsCounter(from, to, 1, [&] {
        updates.push_back(text->Text());
        labels.back()->SetText(text->Text() + "%");  // a caller's unit after each step
    });
    loop.RunFor(0.5);
    ASSERT_FALSE(updates.empty());
    EXPECT_EQ(labels[1]->GetText(), labels[0]->GetText()) << "the others copy the counting label";
    // Brings the total to 1.1 s, just past the count's duration of 1 s.
    loop.RunFor(0.6);

    EXPECT_EQ(text->Text(), end);
    EXPECT_EQ(labels[0]->GetText(), end);
    EXPECT_EQ(labels[1]->GetText(), end);
    EXPECT_EQ(labels[2]->GetText(), end + "%");
    EXPECT_EQ(updates.back(), end);
    // Each step must be one to three digits followed by groups of three, as in 1,500.
    for (const auto& shown : updates)
        EXPECT_THAT(shown, ::testing::MatchesRegex("-?[0-9]{1,3}(,[0-9]{3})*")) << "no decimals, commas only";
}

// The cases cover a result below the first comma, a count that gains two commas, and the smallest
// int. From 500 down to that is 2,147,484,148 steps, more than an int can hold, so the difference
// needs a wider type.
INSTANTIATE_TEST_SUITE_P(Values, Counter,
                         ::testing::Values(CounterCase{0, 1500, "1,500"}, CounterCase{10, 999, "999"},
                                           CounterCase{999, 1000000, "1,000,000"},
                                           CounterCase{500, -2147483647 - 1, "-2,147,483,648"}));

TEST_F(TextComponents, TheCounterNeedsALabelAndACallback) {
    auto text = MakeText("");
    // This text has labels, so the missing callback is the sole reason to throw. The second call
    // has a callback but no label to count on, which is a different exception.
    EXPECT_THROW(text->SetTextAsCounter(0, 10, 1, nullptr), System::ArgumentNullException);
    auto empty = MakeRect("Empty", canvas, {0, 0, 10, 10})
                     ->GameObject()
                     .AddComponent<PText>("", std::vector<Engine::Ref<Engine::UI::Text>>{});
    EXPECT_THROW(empty->SetTextAsCounter(0, 10, 1, [] {}), System::InvalidOperationException);
}

}  // namespace
}  // namespace ComponentsTest
