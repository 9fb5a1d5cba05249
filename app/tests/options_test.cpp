/*
 * Checks the command line parser from both sides: a full set of arguments must land in the
 * matching option fields, an empty list must give the defaults, and malformed or contradictory
 * lists must throw std::invalid_argument. Parsing works on a plain list of strings, so no app is
 * started.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/options.h"

TEST(Options, ParsesKnownArgumentsAndRejectsOthers) {
    auto options =
        App::ParseOptions({"--headless", "--data-dir", "/tmp/x", "--exit-after-start", "--config-dir",
                           "/tmp/c", "--screenshot", "shot.png", "--after", "2.5"});
    EXPECT_TRUE(options.headless);
    EXPECT_TRUE(options.exitAfterStart);
    EXPECT_EQ(options.dataDir, "/tmp/x");
    EXPECT_EQ(options.configDir, "/tmp/c");
    EXPECT_EQ(options.screenshot, "shot.png");
    EXPECT_DOUBLE_EQ(options.screenshotAfter, 2.5);
    EXPECT_FALSE(options.noRender);
    EXPECT_TRUE(App::ParseOptions({"--headless", "--no-render"}).noRender);
    const auto shotAtOnce = App::ParseOptions({"--screenshot", "a.png"});
    // Without --after the delay is 0, so the screenshot is due at once.
    EXPECT_EQ(shotAtOnce.screenshotAfter, 0);
    const auto defaults = App::ParseOptions({});
    EXPECT_FALSE(defaults.headless);
    EXPECT_FALSE(defaults.exitAfterStart);
    EXPECT_FALSE(defaults.noRender);
    EXPECT_FALSE(defaults.screenshot);
    // Covers values missing or empty, an unknown flag, and delays that are negative, not a number
    // or followed by other text: "2s" is refused although it starts with a digit. The last two
    // break a pairing: --after needs --screenshot, and --screenshot cannot go with --no-render.
    for (auto bad : std::vector<std::vector<std::string>>{{"--data-dir"},
                                                          {"--data-dir", ""},
                                                          {"--config-dir"},
                                                          {"--fast"},
                                                          {"--screenshot"},
                                                          {"--screenshot", "a.png", "--after"},
                                                          {"--screenshot", "a.png", "--after", "-1"},
                                                          {"--screenshot", "a.png", "--after", "2s"},
                                                          {"--screenshot", "a.png", "--after", "nan"},
                                                          {"--after", "1"},
                                                          {"--screenshot", "a.png", "--no-render"}}) {
        EXPECT_THROW(App::ParseOptions(bad), std::invalid_argument) << ::testing::PrintToString(bad);
    }
}
