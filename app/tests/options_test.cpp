#include <gtest/gtest.h>

#include <stdexcept>

#include "app/options.h"

TEST(Options, ParsesKnownArgumentsAndRejectsOthers) {
    auto options = App::ParseOptions({"--headless", "--data-dir", "/tmp/x"});
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.dataDir, "/tmp/x");
    EXPECT_FALSE(App::ParseOptions({}).headless);
    for (auto bad : std::vector<std::vector<std::string>>{{"--data-dir"}, {"--data-dir", ""}, {"--fast"}}) {
        EXPECT_THROW(App::ParseOptions(bad), std::invalid_argument);
    }
}
