#pragma once
// The app's debug-logging hook; it is switched off and does nothing.
#include <string_view>

namespace Utils {

class DebugHelper {
  public:
    static constexpr bool IS_DEBUG_ENABLED = false;

    // The defaults are the caller's file, function and line (the builtins, as std::source_location
    // is not available to every compiler of the project).
    template <class T>
    static void Log(const T& /*message*/, std::string_view /*path*/ = __builtin_FILE(),
                    std::string_view /*callerName*/ = __builtin_FUNCTION(), int /*line*/ = __builtin_LINE()) {
    }
};

}  // namespace Utils
