/*
 * Keeps scene builders by name and makes one catalogue reachable through a global pointer.
 * Constructing a catalogue makes it current and remembers the one before it; destroying it puts
 * that one back, so nested catalogues belong in reverse order of destruction.
 */
#include "engine/scenes/scene_catalog.h"

#include "engine/exceptions.h"

namespace Engine {

namespace {
SceneCatalog* g_current = nullptr;
}

SceneCatalog::SceneCatalog() : _previous(g_current) {
    g_current = this;
}

SceneCatalog::~SceneCatalog() {
    // Destroying a catalogue that is not the current one leaves the pointer alone, so a newer one
    // stays in place.
    if (g_current == this) g_current = _previous;
}

SceneCatalog* SceneCatalog::Current() {
    return g_current;
}

SceneCatalog& SceneCatalog::RequireCurrent() {
    if (!g_current)
        throw System::InvalidOperationException(
            "No scene catalogue exists; create an Engine::SceneCatalog first.");
    return *g_current;
}

void SceneCatalog::Add(std::string name, SceneBuilder build) {
    if (name.empty()) throw System::ArgumentException("A scene needs a name.");
    if (!build) throw System::ArgumentException("The scene '" + name + "' has no builder.");
    // Checked first because emplace would quietly keep the old builder and drop the new one.
    if (_builders.contains(name))
        throw System::ArgumentException("The scene '" + name + "' is already in the catalogue.");
    _builders.emplace(std::move(name), std::move(build));
}

bool SceneCatalog::Contains(std::string_view name) const {
    return _builders.find(name) != _builders.end();
}

const SceneBuilder& SceneCatalog::Builder(std::string_view name) const {
    auto it = _builders.find(name);
    if (it == _builders.end())
        throw System::ArgumentException("The scene '" + std::string(name) +
                                        "' is not in the scene catalogue.");
    return it->second;
}

std::vector<std::string> SceneCatalog::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, build] : _builders) names.push_back(name);
    return names;
}

}  // namespace Engine
