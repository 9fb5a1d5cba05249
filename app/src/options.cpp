#include "app/options.h"

#include <stdexcept>

namespace App {

std::string Usage() {
    return "usage: mooble [--headless] [--exit-after-start] [--data-dir DIR] [--config-dir DIR]";
}

namespace {

std::string FolderValue(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size() || args[i + 1].empty()) throw std::invalid_argument(args[i] + " needs a folder");
    return args[++i];
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--exit-after-start") {
            options.exitAfterStart = true;
        } else if (arg == "--data-dir") {
            options.dataDir = FolderValue(args, i);
        } else if (arg == "--config-dir") {
            options.configDir = FolderValue(args, i);
        } else {
            throw std::invalid_argument("unknown argument: " + arg);
        }
    }
    return options;
}

}  // namespace App
