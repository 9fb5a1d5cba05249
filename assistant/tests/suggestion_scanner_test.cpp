// Suggestions written into an answer's text, and the text the child sees once they are cut out.
#include <gtest/gtest.h>

#include <string>

#include "assistant/assistant_service.h"
#include "assistant/relay/suggestion_scanner.h"

namespace Services::TextSpeech {
namespace {

// Follows suggestions that a model wrote into its answer. FindSuggestionsBlock marks where the
// array lies in the text, ScanSuggestions turns a block or loose objects into suggestions, and
// AssistantService::ClearString gives the text that remains for the child.
TEST(SuggestionScannerTest, FindsTheSuggestionsBlockItself) {
    const std::string block = R"([{"emoji":"🙂","content":"Yes"},{"emoji":"🎈","content":"No"}])";
    // An absent `found` means no block. An unclosed array or one whose object has only an emoji
    // does not count, a bracket inside a quoted string does not close the array, and of two blocks
    // the later one is taken.
    struct Case {
        std::string text;
        std::optional<std::string> found;
    } cases[] = {
        {"Hello! " + block, block},
        // An earlier bracket is prose, not the start of the block.
        {"I have [two] balloons [and a kite. " + block + " Bye", block},
        {"Look: [\"quote\" " + block, block},
        // A stray quote in prose ends at its line.
        {"[He said \"wow\n" + block, block},
        {"Hi [{\"emoji\": \"x\"}] and [1,2]", std::nullopt},
        {"[{\"emoji\":\"🙂\",\"content\":\"a]b\"}]", "[{\"emoji\":\"🙂\",\"content\":\"a]b\"}]"},
        {"[{\"emoji\":\"🙂\",\"content\":\"broken\"", std::nullopt},
        {R"([{"emoji":"a","content":"old"}] then [{"emoji":"b","content":"new"}])",
         R"([{"emoji":"b","content":"new"}])"},
        {std::string(20, '[') + block + std::string(20, ']'), block},
    };
    for (const auto& c : cases) {
        auto span = FindSuggestionsBlock(c.text);
        ASSERT_EQ(span.has_value(), c.found.has_value()) << c.text;
        if (span) {
            EXPECT_EQ(std::string(span->In(c.text)), *c.found) << c.text;
        }
    }
}

TEST(SuggestionScannerTest, LooseObjectsAreReadUpToTheFirstThatIsNoJson) {
    // Reading stops at `{oops}`: the two suggestions before it are kept, the valid one after it is
    // not reached, and the malformed flag is set. A missing emoji becomes an empty text, a missing
    // command stays absent.
    ScannedSuggestions loose = ScanSuggestions(
        R"(Hi {"emoji":"🙂","content":"One"} and {"content":"Two"} {oops} {"content":"Three"})");
    EXPECT_EQ(loose.suggestions,
              (std::vector<Suggestion>{{"🙂", "One", std::nullopt}, {"", "Two", std::nullopt}}));
    EXPECT_TRUE(loose.malformed);

    ScannedSuggestions block =
        ScanSuggestions(R"(Hello! [{"emoji":"🙂","content":"Yes","command":"Dancing"}])");
    EXPECT_EQ(block.suggestions, (std::vector<Suggestion>{{"🙂", "Yes", "Dancing"}}));
    EXPECT_FALSE(block.malformed);
}

TEST(ClearStringTest, CutsTheSuggestionsAndTheModelsNoise) {
    struct Case {
        const char* input;
        const char* cleaned;
    } cases[] = {
        {"Hello, friend!\n[{\"emoji\":\"🙂\",\"content\":\"Hi\"}]\n", "Hello, friend!"},
        // Only the block goes: the bracketed words before it stay.
        {"I [really] like you. [{\"emoji\":\"🙂\",\"content\":\"Hi\"}]", "I [really] like you."},
        {"I like {apples} a lot", "I like  a lot"},
        {"```json Hello ```", "Hello"},
        {"\"\"\"Hi\"\"\" === ,,, `x`", "Hi   x"},
        {"\n\r  Hi \n", "Hi"},
        {"Hi\n ", "Hi\n"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(AssistantService::ClearString(c.input), c.cleaned) << c.input;
}

}  // namespace
}  // namespace Services::TextSpeech
