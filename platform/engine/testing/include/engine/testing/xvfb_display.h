#pragma once
// A virtual X display for window tests: starts Xvfb on a free display number and points DISPLAY
// at it; when destroyed, stops it and gives DISPLAY back its earlier value.
//
//   auto display = Engine::Testing::XvfbDisplay::Start();
//   if (!display) GTEST_SKIP() << Engine::Testing::XvfbDisplay::kMissing;
#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

namespace Engine::Testing {

class XvfbDisplay {
  public:
    static constexpr const char* kMissing =
        "Xvfb is not installed (Debian package xvfb); window test skipped";

    // Null when Xvfb is not on the PATH. Throws std::runtime_error when it is but does not come up
    // within a bound.
    static std::unique_ptr<XvfbDisplay> Start();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // ":N"
    const std::string& Name() const { return _name; }

  private:
    XvfbDisplay(pid_t pid, std::string name);
    pid_t _pid;
    std::string _name;
    std::optional<std::string> _previous;
};

}  // namespace Engine::Testing
