#pragma once
// Runs a test in a zone of the system's zone database (Debian package tzdata) and puts the
// previous zone back afterwards. The local offset follows it only while the wall clock is not set
// for tests with a fixed offset.
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace Engine::Testing {

class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const std::string& zone) {
        const char* folder = std::getenv("TZDIR");
        if (!std::filesystem::exists(std::filesystem::path(folder ? folder : "/usr/share/zoneinfo") / zone))
            throw std::runtime_error("No time zone " + zone + " (is the package tzdata installed?)");
        if (const char* previous = std::getenv("TZ")) _previous = previous;
        ::setenv("TZ", zone.c_str(), 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (_previous)
            ::setenv("TZ", _previous->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

  private:
    std::optional<std::string> _previous;
};

}  // namespace Engine::Testing
