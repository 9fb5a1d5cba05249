#pragma once
// Command-line options of the desktop program.
#include <optional>
#include <string>
#include <vector>

namespace App {

struct Options {
    bool headless = false;
    std::optional<std::string> dataDir;
    std::optional<std::string> configDir;
    // Headless: leave once the pet's main state is applied (for tests and scripts) instead of
    // running until interrupted.
    bool exitAfterStart = false;
    // Draw nothing (no GL needed at all).
    bool noRender = false;
    // Write the frame drawn once `screenshotAfter` seconds of app time have passed, then leave.
    std::optional<std::string> screenshot;
    double screenshotAfter = 0;
};

// Throws std::invalid_argument with a message naming the bad argument.
Options ParseOptions(const std::vector<std::string>& args);
std::string Usage();

}  // namespace App
