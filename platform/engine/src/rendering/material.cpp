/*
 * Stores a material's own property values by id over the defaults of its shader. The typed getters
 * read through Lookup, while the setters write only to the material, so the shader and other
 * materials using it are unaffected. Texture scale and offset live in a separate map.
 */
#include "engine/rendering/material.h"

#include "engine/exceptions.h"
#include "engine/rendering/texture.h"

namespace Engine {

namespace {
// Used by the constructor and SetShader, so _shader is not null and Lookup can use it unchecked.
std::shared_ptr<Shader> Required(std::shared_ptr<Shader> shader) {
    if (!shader) throw System::ArgumentNullException("A material needs a shader");
    return shader;
}
}  // namespace

Material::Material(std::shared_ptr<Engine::Shader> shader) : _shader(Required(std::move(shader))) {
    // Read from the member, because the parameter has been moved from.
    _name = _shader->Name();
}

// The copy gets its own value maps but shares the shader and the textures.
Material::Material(const Material& source)
    : Object(source),
      _name(source._name),
      _shader(source._shader),
      _renderQueue(source._renderQueue),
      _values(source._values),
      _textureTransforms(source._textureTransforms) {}

void Material::SetShader(std::shared_ptr<Engine::Shader> shader) {
    // Values already set stay, and apply again under the new shader by id.
    _shader = Required(std::move(shader));
}

int Material::MainColorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

int Material::MainTextureId() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

const ShaderValue* Material::Lookup(int id) const {
    // The material's own value wins even when it is a null texture, which thus hides the shader's
    // default.
    if (auto it = _values.find(id); it != _values.end()) return &it->second;
    if (const ShaderProperty* p = _shader->FindProperty(id); p && p->defaultValue) return &*p->defaultValue;
    return nullptr;
}

bool Material::HasProperty(int id) const {
    return _values.count(id) > 0 || _shader->HasProperty(id);
}

Engine::Color Material::GetColor(int id) const {
    Vector4 v = GetVector(id);
    return {v.x, v.y, v.z, v.w};
}

void Material::SetColor(int id, Engine::Color color) {
    // Colours are stored as vectors, so GetVector reads them too.
    _values[id] = Vector4(color.r, color.g, color.b, color.a);
}

Vector4 Material::GetVector(int id) const {
    const ShaderValue* value = Lookup(id);
    if (!value) return {};
    if (const auto* v = std::get_if<Vector4>(value)) return *v;
    return {};
}

void Material::SetVector(int id, Vector4 value) {
    _values[id] = value;
}

float Material::GetFloat(int id) const {
    const ShaderValue* value = Lookup(id);
    if (!value) return 0;
    // A value of another type counts as absent: after SetVector on this id the result is 0.
    if (const auto* f = std::get_if<float>(value)) return *f;
    return 0;
}

void Material::SetFloat(int id, float value) {
    _values[id] = value;
}

std::shared_ptr<Texture> Material::GetTexture(int id) const {
    const ShaderValue* value = Lookup(id);
    if (!value) return nullptr;
    if (const auto* t = std::get_if<std::shared_ptr<Texture>>(value)) return *t;
    return nullptr;
}

void Material::SetTexture(int id, std::shared_ptr<Texture> texture) {
    _values[id] = std::move(texture);
}

Vector2 Material::GetTextureOffset(int id) const {
    auto it = _textureTransforms.find(id);
    return it == _textureTransforms.end() ? Vector2{0, 0} : Vector2{it->second.z, it->second.w};
}

void Material::SetTextureOffset(int id, Vector2 offset) {
    // x and y hold the scale, z and w the offset. try_emplace leaves an existing entry alone, so
    // setting an offset of (0.5, 0) on a new id gives (1, 1, 0.5, 0).
    auto [it, added] = _textureTransforms.try_emplace(id, 1.0f, 1.0f, 0.0f, 0.0f);
    it->second.z = offset.x;
    it->second.w = offset.y;
}

Vector2 Material::GetTextureScale(int id) const {
    auto it = _textureTransforms.find(id);
    return it == _textureTransforms.end() ? Vector2{1, 1} : Vector2{it->second.x, it->second.y};
}

void Material::SetTextureScale(int id, Vector2 scale) {
    auto [it, added] = _textureTransforms.try_emplace(id, 1.0f, 1.0f, 0.0f, 0.0f);
    it->second.x = scale.x;
    it->second.y = scale.y;
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    // Replaces the values rather than merging them; name and shader stay.
    _values = other._values;
    _textureTransforms = other._textureTransforms;
    _renderQueue = other._renderQueue;
}

}  // namespace Engine
