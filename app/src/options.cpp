/*
 * Turns the command line into an Options value, or throws std::invalid_argument naming the
 * problem. ParseOptions walks the arguments once; an option with a value hands its index to Value,
 * directly or through Seconds, and comes back with it moved onto that value. Rules that join two
 * options wait until the walk is over, so their order on the command line does not matter.
 */
#include "app/options.h"

#include <cmath>
#include <stdexcept>

namespace App {

std::string Usage() {
    return "usage: mooble [--headless] [--no-render] [--exit-after-start] [--screenshot FILE.png [--after "
           "SECONDS]] "
           "[--data-dir DIR] [--config-dir DIR]";
}

namespace {

std::string Value(const std::vector<std::string>& args, std::size_t& i, const char* what) {
    if (i + 1 >= args.size() || args[i + 1].empty()) throw std::invalid_argument(args[i] + " needs " + what);
    return args[++i];
}

double Seconds(const std::vector<std::string>& args, std::size_t& i) {
    const std::string& text = Value(args, i, "a number of seconds");
    double seconds = -1;
    std::size_t used = 0;
    try {
        seconds = std::stod(text, &used);
    } catch (const std::exception&) {
        // Value never returns an empty text, so a count of 0 cannot equal its size below.
        used = 0;
    }
    // std::stod stops at the first character it cannot use: "5s" reads as 5 with one of two
    // characters used, and is refused. Infinity and NaN do parse, hence the isfinite test.
    if (used != text.size() || !std::isfinite(seconds) || seconds < 0)
        throw std::invalid_argument("--after needs a number of seconds, not " + text);
    return seconds;
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    bool after = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--exit-after-start") {
            options.exitAfterStart = true;
        } else if (arg == "--data-dir") {
            options.dataDir = Value(args, i, "a folder");
        } else if (arg == "--config-dir") {
            options.configDir = Value(args, i, "a folder");
        } else if (arg == "--no-render") {
            options.noRender = true;
        } else if (arg == "--screenshot") {
            options.screenshot = Value(args, i, "a file");
        } else if (arg == "--after") {
            options.screenshotAfter = Seconds(args, i);
            after = true;
        } else {
            throw std::invalid_argument("unknown argument: " + arg);
        }
    }
    if (after && !options.screenshot) throw std::invalid_argument("--after needs --screenshot");
    if (options.screenshot && options.noRender)
        throw std::invalid_argument("--screenshot needs drawing; it cannot go with --no-render");
    return options;
}

}  // namespace App
