/*
 * Holds the process's installed speech plugin and carries plugin messages to scene objects.
 * Callers get the plugin through Open, and Install or a Scope replaces it together with its cache
 * folder, all under one lock. In the other direction SendPluginMessage posts to the main thread,
 * where DeliverPluginMessage looks up the named root object and hands the message to its
 * receivers.
 */
#include "speech/speech_plugin.h"

#include <mutex>
#include <utility>

#include "async/main_thread.h"
#include "engine/log.h"
#include "engine/objects/scene_registry.h"

namespace Speech {
namespace {

// Stands in when nothing is installed, so callers of Open need no null check for that case.
class SilentPlugin final : public ISpeechPlugin {
  public:
    void CallStatic(std::string_view, std::span<const PluginArgument>) override {}
};

struct Installed {
    std::mutex lock;
    std::shared_ptr<ISpeechPlugin> plugin;
    std::filesystem::path cacheFolder;
};

Installed& Current() {
    static Installed installed;
    return installed;
}

// Matches root objects by exact name and returns the first; children are not searched.
Engine::GameObject* FindRoot(Engine::SceneRegistry& registry, std::string_view name) {
    // The persistent scene first: that is where the addressed objects live.
    std::vector<Engine::Scene*> scenes{&registry.PersistentScene()};
    for (auto* scene : registry.Scenes())
        if (scene != scenes.front()) scenes.push_back(scene);
    for (auto* scene : scenes)
        for (auto& root : scene->GetRootGameObjects())
            if (root && root->Name() == name) return root.Get();
    return nullptr;
}

}  // namespace

// The shared pointer keeps the plugin alive for its caller even if it is uninstalled meanwhile.
std::shared_ptr<ISpeechPlugin> SpeechPluginBridge::Open() {
    auto& installed = Current();
    std::lock_guard guard(installed.lock);
    if (installed.plugin) return installed.plugin;
    return std::make_shared<SilentPlugin>();
}

std::filesystem::path SpeechPluginBridge::CacheFolder() {
    auto& installed = Current();
    std::lock_guard guard(installed.lock);
    return installed.cacheFolder;
}

void SpeechPluginBridge::Install(std::shared_ptr<ISpeechPlugin> plugin, std::filesystem::path cacheFolder) {
    auto& installed = Current();
    std::lock_guard guard(installed.lock);
    installed.plugin = std::move(plugin);
    installed.cacheFolder = std::move(cacheFolder);
}

void SpeechPluginBridge::Uninstall() {
    Install(nullptr, {});
}

// Swaps in a plugin and folder and remembers the previous pair for the destructor. Nested scopes
// must end in reverse order, or an older pair is put back too early.
SpeechPluginBridge::Scope::Scope(std::shared_ptr<ISpeechPlugin> plugin, std::filesystem::path cacheFolder) {
    auto& installed = Current();
    std::lock_guard guard(installed.lock);
    _previousPlugin = std::exchange(installed.plugin, std::move(plugin));
    _previousFolder = std::exchange(installed.cacheFolder, std::move(cacheFolder));
}

SpeechPluginBridge::Scope::~Scope() {
    auto& installed = Current();
    std::lock_guard guard(installed.lock);
    installed.plugin = std::move(_previousPlugin);
    installed.cacheFolder = std::move(_previousFolder);
}

// Takes the strings by value and moves them into the posted task, so they outlive the caller until
// the main thread runs it.
void SendPluginMessage(std::string objectName, std::string method, std::string text) {
    Async::MainThread::Post([objectName = std::move(objectName), method = std::move(method),
                             text = std::move(text)] { DeliverPluginMessage(objectName, method, text); });
}

void DeliverPluginMessage(std::string_view objectName, std::string_view method, const std::string& text) {
    auto* registry = Engine::SceneRegistry::Current();
    // Without a scene registry or an object of that name the message is dropped silently.
    if (!registry) return;
    auto* object = FindRoot(*registry, objectName);
    if (!object) return;
    auto receivers = object->GetComponents<Engine::Component>();
    for (auto& component : receivers) {
        auto* receiver = dynamic_cast<IPluginMessageReceiver*>(component.Get());
        if (!receiver) continue;
        // Caught per receiver, so one that throws does not keep the message from the others.
        try {
            receiver->OnPluginMessage(method, text);
        } catch (const std::exception& error) {
            // A message that fails is that message's end, as a failing message handler would be.
            Engine::Debug::LogException(error);
        }
    }
}

}  // namespace Speech
