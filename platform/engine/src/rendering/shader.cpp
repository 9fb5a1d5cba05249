/*
 * Gives shader property names small integer ids shared by the whole process and keeps a registry
 * of shaders by name. Create builds a shader, whose constructor turns its property names into ids,
 * and then registers it for Find; FindProperty later matches on those ids. Both tables are
 * function-local statics, built on first use.
 */
#include "engine/rendering/shader.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/exceptions.h"

namespace Engine {

namespace {
// An id is the name's index in `names`, and `byName` holds the reverse, so both must grow
// together.
struct PropertyIds {
    std::map<std::string, int, std::less<>> byName;
    std::vector<std::string> names;
};
PropertyIds& Ids() {
    static PropertyIds ids;
    return ids;
}
std::map<std::string, std::shared_ptr<Shader>, std::less<>>& Shaders() {
    static std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
    return shaders;
}
}  // namespace

int Shader::PropertyToID(std::string_view name) {
    auto& ids = Ids();
    if (auto it = ids.byName.find(name); it != ids.byName.end()) return it->second;
    const int id = static_cast<int>(ids.names.size());
    ids.names.emplace_back(name);
    ids.byName.emplace(std::string(name), id);
    return id;
}

// The reference points into a growing vector, so it holds only until PropertyToID adds another
// name.
const std::string& Shader::PropertyName(int id) {
    auto& ids = Ids();
    if (id < 0 || id >= static_cast<int>(ids.names.size()))
        throw System::ArgumentException("No shader property has the id " + std::to_string(id));
    return ids.names[static_cast<std::size_t>(id)];
}

// `_ids` runs parallel to `_properties`, which FindProperty relies on.
Shader::Shader(Key, std::string name, std::vector<ShaderProperty> properties, int renderQueue)
    : _name(std::move(name)), _properties(std::move(properties)), _renderQueue(renderQueue) {
    for (const auto& p : _properties) {
        const int id = PropertyToID(p.name);
        if (std::find(_ids.begin(), _ids.end(), id) != _ids.end())
            throw System::ArgumentException("Shader '" + _name + "' declares the property '" + p.name +
                                            "' twice");
        _ids.push_back(id);
    }
}

std::shared_ptr<Shader> Shader::Create(std::string name, std::vector<ShaderProperty> properties,
                                       int renderQueue) {
    if (name.empty()) throw System::ArgumentException("A shader needs a name");
    auto shader = std::make_shared<Shader>(Key{}, name, std::move(properties), renderQueue);
    // Registered only once construction succeeded; a shader of the same name is replaced here but
    // lives on for its other holders.
    Shaders()[std::move(name)] = shader;
    return shader;
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    auto& shaders = Shaders();
    auto it = shaders.find(name);
    return it == shaders.end() ? nullptr : it->second;
}

const ShaderProperty* Shader::FindProperty(int id) const {
    for (std::size_t i = 0; i < _ids.size(); ++i)
        if (_ids[i] == id) return &_properties[i];
    return nullptr;
}

}  // namespace Engine
