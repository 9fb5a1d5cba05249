#pragma once
// The app's debug-logging hook; it is switched off and does nothing.
#include <source_location>
#include <string_view>

namespace Utils {

class DebugHelper {
  public:
    static constexpr bool IS_DEBUG_ENABLED = false;

    template <class T>
    static void Log(const T& /*message*/,
                    std::string_view /*path*/ = std::source_location::current().file_name(),
                    std::string_view /*callerName*/ = std::source_location::current().function_name(),
                    int /*line*/ = static_cast<int>(std::source_location::current().line())) {}
};

}  // namespace Utils
