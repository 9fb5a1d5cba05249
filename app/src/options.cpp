#include "app/options.h"

#include <stdexcept>

namespace App {

std::string Usage() { return "usage: mooble [--headless] [--data-dir DIR]"; }

Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--data-dir") {
            if (i + 1 >= args.size() || args[i + 1].empty()) throw std::invalid_argument("--data-dir needs a folder");
            options.dataDir = args[++i];
        } else {
            throw std::invalid_argument("unknown argument: " + arg);
        }
    }
    return options;
}

}  // namespace App
