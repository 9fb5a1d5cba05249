/*
 * Parses the command line and runs the app, turning exceptions into exit codes: 2 with the usage
 * text for bad arguments, 1 for a failure while running.
 */
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/options.h"

int main(int argc, char** argv) {
    App::Options options;
    try {
        options = App::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mooble: %s\n%s\n", e.what(), App::Usage().c_str());
        return 2;
    }
    try {
        return App::Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mooble: %s\n", e.what());
        return 1;
    }
}
