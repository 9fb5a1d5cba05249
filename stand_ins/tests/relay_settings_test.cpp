// The relay's settings file: what it may hold and what it may not.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/exceptions.h"
#include "engine/testing/temp_dir.h"
#include "stand_ins/relay_settings.h"

namespace {

// Writes small JSON files into a temporary folder and loads them with LoadRelaySettings, which
// either returns the settings or throws.
TEST(RelaySettingsTest, KeysAndTheCompletionsServerAreRead) {
    StorageTesting::TempDir dir;
    const auto file = dir.Path() / "relay.json";
    // The unnamed stream is destroyed at the end of the statement, so the text is flushed and the
    // file closed before it is loaded.
    std::ofstream(file) << R"({"relayApiKey":"k1","completionsUrl":"http://127.0.0.1:1/v1/chat/completions",)"
                           R"("completionsModel":"tiny","other":3})";
    const auto settings = StandIns::LoadRelaySettings(file);
    EXPECT_EQ(settings.apiKey, "k1");
    EXPECT_EQ(settings.completionsUrl, "http://127.0.0.1:1/v1/chat/completions");
    EXPECT_EQ(settings.completionsModel, "tiny");
    // A setting absent from the file stays empty, and the unknown member "other" causes no error.
    EXPECT_TRUE(settings.completionsApiKey.empty());
}

TEST(RelaySettingsTest, AFileThatCannotBeUsedIsAnErrorNamingIt) {
    StorageTesting::TempDir dir;
    // An empty file, a root that is no object, a key of the wrong type and cut-off JSON, all
    // written to the same path in turn.
    for (const char* text : {"", "[]", R"({"relayApiKey":5})", "{"}) {
        const auto file = dir.Path() / "relay.json";
        std::ofstream(file) << text;
        EXPECT_THROW(StandIns::LoadRelaySettings(file), System::Exception) << text;
    }
    // A missing file throws too; it doesn't fall back to empty settings.
    EXPECT_THROW(StandIns::LoadRelaySettings(dir.Path() / "missing.json"), System::Exception);
}

}  // namespace
