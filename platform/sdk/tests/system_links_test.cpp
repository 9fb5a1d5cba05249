/*
 * Hands a link with a shell substitution and a short text to the desktop links class, then checks
 * the disk, the clipboard text and the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/testing/temp_dir.h"
#include "sdk/system_links.h"

// A link that a shell would run a command from only shows up in the log.
TEST(DesktopSystemLinks, LogsWhatItWouldOpenAndRunsNothing) {
    Engine::LogCapture log;
    StorageTesting::TempDir folder;
    const auto marker = folder / "opened";
    // A shell expanding this link would run touch and create the marker file.
    const std::string link = "https://example.com/$(touch " + marker.string() + ")";
    Sdk::DesktopSystemLinks links;
    links.OpenUrl(link);
    links.CopyToClipboard("user-42");
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_EQ(links.ClipboardText(), "user-42");
    // The log gives only the length of the copied text: "user-42" has 7 characters.
    EXPECT_EQ(log.Messages(Engine::LogType::Log),
              (std::vector<std::string>{"[Links] Would open " + link,
                                        "[Links] Copied 7 characters to the clipboard"}));
}
