#pragma once
// Command-line options of the desktop program.
#include <optional>
#include <string>
#include <vector>

namespace App {

struct Options {
    bool headless = false;
    std::optional<std::string> dataDir;
    double runSeconds = 1.0;  // headless only, until the start-up sequence decides when to stop
};

// Throws std::invalid_argument with a message naming the bad argument.
Options ParseOptions(const std::vector<std::string>& args);
std::string Usage();

}  // namespace App
