#pragma once
// What the app says about itself: its version and package identifier.
#include <string>

namespace Engine {

class AppInfo {
  public:
    static constexpr const char* kVersion = "1.4.0";
    static constexpr const char* kIdentifier = "com.mooble.app";

    AppInfo() = default;
    AppInfo(std::string version, std::string identifier)
        : _version(std::move(version)), _identifier(std::move(identifier)) {}

    const std::string& Version() const { return _version; }
    const std::string& Identifier() const { return _identifier; }

    // The app's own until a composition or a test sets another.
    static const AppInfo& Current();
    static void SetCurrent(AppInfo info);

  private:
    std::string _version = kVersion;
    std::string _identifier = kIdentifier;
};

}  // namespace Engine
