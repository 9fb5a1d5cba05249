#pragma once
// The speech plugin: the native recogniser and synthesiser behind one bridge class. The app calls
// the bridge's static methods by name with typed arguments; the plugin answers with messages, a
// method name and one text each, addressed to a persistent object by its name ("SpeechToText",
// "TextToSpeech"). Messages may be sent from any thread and are delivered on the main thread.
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Speech {

using PluginArgument = std::variant<std::string, float, int>;

class ISpeechPlugin {
  public:
    virtual ~ISpeechPlugin() = default;
    // A static method of the bridge class. An unknown name or wrong arguments are the plugin's to
    // report (through its messages); a call never throws into the app.
    virtual void CallStatic(std::string_view method, std::span<const PluginArgument> arguments) = 0;
};

// What the app's objects that the plugin addresses implement.
class IPluginMessageReceiver {
  public:
    virtual ~IPluginMessageReceiver() = default;
    virtual void OnPluginMessage(std::string_view method, const std::string& text) = 0;
};

// The bridge class as the app sees it: the plugin the desktop program, the headless runner or a
// test installed, and where the plugin may write its files.
class SpeechPluginBridge {
  public:
    // The installed plugin; one that answers nothing when none is installed.
    static std::shared_ptr<ISpeechPlugin> Open();
    // The folder under which files handed over by the plugin are accepted (the app's cache).
    static std::filesystem::path CacheFolder();

    static void Install(std::shared_ptr<ISpeechPlugin> plugin, std::filesystem::path cacheFolder);
    static void Uninstall();

    // Installs for a scope, putting back what was there before.
    class Scope {
      public:
        Scope(std::shared_ptr<ISpeechPlugin> plugin, std::filesystem::path cacheFolder);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        std::shared_ptr<ISpeechPlugin> _previousPlugin;
        std::filesystem::path _previousFolder;
    };
};

// Sends a message to the object named `objectName`. From any thread; delivered on the main
// thread, in sending order, to every component of that object that receives plugin messages. A
// message for an object that does not exist is dropped.
void SendPluginMessage(std::string objectName, std::string method, std::string text);
// The same on the main thread, at once.
void DeliverPluginMessage(std::string_view objectName, std::string_view method, const std::string& text);

// Calls with arguments written inline: Call(*plugin, "SettingTextToSpeed", language, pitch, rate).
template <class... Args>
void Call(ISpeechPlugin& plugin, std::string_view method, Args&&... args) {
    std::vector<PluginArgument> arguments{PluginArgument(std::forward<Args>(args))...};
    plugin.CallStatic(method, arguments);
}

}  // namespace Speech
