/*
 * Supplies environment readers backed by the running process or by a fixed map; both keep an unset
 * variable (none) apart from an empty one.
 */
#include "engine/storage/environment.h"

#include <cstdlib>

namespace Engine {

EnvironmentReader ProcessEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        // getenv needs a terminating NUL, which a string_view does not promise.
        const char* value = std::getenv(std::string(name).c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

EnvironmentReader FixedEnvironment(std::map<std::string, std::string, std::less<>> variables) {
    return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
        auto it = variables.find(name);
        if (it == variables.end()) return std::nullopt;
        return it->second;
    };
}

}  // namespace Engine
