#pragma once
// Reading environment variables through a function, so tests can give their own.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// The value of a variable, or none when it is unset.
using EnvironmentReader = std::function<std::optional<std::string>(std::string_view name)>;

EnvironmentReader ProcessEnvironment();
EnvironmentReader FixedEnvironment(std::map<std::string, std::string, std::less<>> variables);

}  // namespace Engine
