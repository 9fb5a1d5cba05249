#include <gtest/gtest.h>

#include <stdexcept>

#include "app/options.h"

TEST(Options, ParsesKnownArgumentsAndRejectsOthers) {
    auto options = App::ParseOptions(
        {"--headless", "--data-dir", "/tmp/x", "--exit-after-start", "--config-dir", "/tmp/c"});
    EXPECT_TRUE(options.headless);
    EXPECT_TRUE(options.exitAfterStart);
    EXPECT_EQ(options.dataDir, "/tmp/x");
    EXPECT_EQ(options.configDir, "/tmp/c");
    const auto defaults = App::ParseOptions({});
    EXPECT_FALSE(defaults.headless);
    EXPECT_FALSE(defaults.exitAfterStart);
    for (auto bad : std::vector<std::vector<std::string>>{
             {"--data-dir"}, {"--data-dir", ""}, {"--config-dir"}, {"--fast"}}) {
        EXPECT_THROW(App::ParseOptions(bad), std::invalid_argument);
    }
}
