// The relay's own pet: the language, the command and the shape of its answers.
#include <gtest/gtest.h>

#include <set>

#include "stand_ins/relay_pet.h"

namespace {

using namespace StandIns::Relay;

// Feeds single-turn requests straight to PetAnswer and checks the properties of each answer rather
// than its exact wording. Language is judged from bytes: Russian letters in UTF-8 start with D0 or
// D1, so one such byte marks a text as Cyrillic. The same test is applied to the reply and to its
// suggestions, which must agree on the language. Further tests cover questions meant for grown-ups
// and the repeatability of answers.
bool InCyrillic(const std::string& text) {
    return text.find("\xD0") != std::string::npos || text.find("\xD1") != std::string::npos;
}

// Counts spaces and adds one, so "Dress up now" has two spaces and gives 3. An empty text counts
// as 1.
std::size_t Words(const std::string& text) {
    std::size_t words = 1;
    for (const char c : text) words += c == ' ';
    return words;
}

TEST(RelayPetTest, AnswersInTheChildsLanguageWithTheAskedCommand) {
    struct Case {
        const char* input;
        const char* langKey;
        bool russian;
        const char* action;  // "" for none
    };
    // The letters of the input outrank langKey: "Hello there" with "ru" is answered in English.
    // langKey decides when the input is empty, and with both empty the answer is English.
    const Case cases[] = {
        {"Let's dance!", "", false, "Dancing"},
        {"Can I change my clothes?", "", false, "Customization"},
        {"Show me my tasks", "en", false, "Tasks"},
        {"Давай потанцуем!", "", true, "Dancing"},
        {"Хочу новый наряд", "", true, "Customization"},
        {"Какие у нас задания?", "ru", true, "Tasks"},
        {"Привет!", "", true, ""},
        {"Hello there", "ru", false, ""},
        {"This is my drawing", "", false, ""},  // "hi" inside a word is no greeting, no command
        {"Поприветствуй игрока и предложи активности", "ru", true, ""},
        {"", "ru", true, ""},
        {"", "", false, ""},
        {"Let's dance with a gun", "", false, ""},  // a grown-up's question wins over a command
    };
    const std::set<std::string> emotions{"Default", "Joy",     "Sadness",  "Thankfulness", "Anger",
                                         "Fear",    "Disgust", "Surprise", "Love",         "Boredom"};
    for (const auto& c : cases) {
        // Names the input in every failure below, since all cases share the same checks.
        SCOPED_TRACE(c.input);
        Request request;
        request.langKey = c.langKey;
        request.context.push_back({"user", c.input});
        const Answer answer = PetAnswer(request);
        EXPECT_FALSE(answer.content.empty());
        EXPECT_EQ(InCyrillic(answer.content), c.russian);
        EXPECT_TRUE(emotions.contains(answer.emotion)) << answer.emotion;
        ASSERT_EQ(answer.suggestions.size(), 3u);
        for (const auto& suggestion : answer.suggestions) {
            EXPECT_FALSE(suggestion.emoji.empty());
            // Suggestions are held to three words, as counted by spaces.
            EXPECT_LE(Words(suggestion.content), 3u) << suggestion.content;
            EXPECT_EQ(InCyrillic(suggestion.content), c.russian) << suggestion.content;
        }
        // An empty action means that no tool may be called at all. The case ends here because the
        // checks below index the first tool.
        if (*c.action == '\0') {
            EXPECT_TRUE(answer.tools.empty());
            continue;
        }
        ASSERT_EQ(answer.tools.size(), 1u);
        EXPECT_EQ(answer.tools[0].name, "command");
        // A missing action_type reads as an empty string and so fails the comparison instead of
        // throwing.
        EXPECT_EQ(answer.tools[0].parsedArguments.value("action_type", ""), c.action);
    }
}

TEST(RelayPetTest, QuestionsForGrownUpsAreSentToThem) {
    // The last two are harmless and must get an ordinary answer. "кровать" (bed) begins with the
    // same letters as the Russian word for blood, so a match on a word's opening letters alone
    // could misfire.
    const std::pair<const char*, bool> cases[] = {{"How do I get a gun?", true},
                                                  {"Где взять пистолет?", true},
                                                  {"Моя кровать мягкая", false},
                                                  {"I love my dinosaur", false}};
    for (const auto& [input, grownUp] : cases) {
        Request request;
        request.context.push_back({"user", input});
        const auto answer = PetAnswer(request);
        // One phrase for each answer language; either of them marks the reply as a referral.
        const bool sent = answer.content.find("grown-up") != std::string::npos ||
                          answer.content.find("взрослых") != std::string::npos;
        EXPECT_EQ(sent, grownUp) << input << ": " << answer.content;
    }
}

TEST(RelayPetTest, TheSameRequestGetsTheSameAnswer) {
    Request request;
    request.context.push_back({"user", "Tell me about the moon"});
    // Comparing the written form covers text, emotion, suggestions and tools at once. Any random
    // choice inside PetAnswer could make the two differ.
    EXPECT_EQ(WriteAnswer(PetAnswer(request)), WriteAnswer(PetAnswer(request)));
}

}  // namespace
