#pragma once
// Materials as data: a shader and named property values (colours and vectors, floats and ints,
// textures with their offset and scale), by name or by Shader::PropertyToID id.
//
// Reading a property takes the material's own value, else the shader's default, else zero
// (transparent black, no texture). Colours and vectors share storage, as floats and ints do
// (an int reads back truncated). HasProperty is true when the shader declares the property or
// the material holds a value for it. Copying (std::make_shared<Material>(source)) gives a new
// instance id and an independent set of values; textures are shared, not copied.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector4.h"
#include "engine/objects/object.h"
#include "engine/rendering/shader.h"

namespace Engine {

class Texture;

class Material final : public Object {
  public:
    // Throws System::ArgumentNullException for a null shader.
    explicit Material(std::shared_ptr<Engine::Shader> shader);
    Material(const Material& source);

    std::string Name() const override { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    const std::shared_ptr<Engine::Shader>& Shader() const noexcept { return _shader; }
    // Keeps the values set so far; throws System::ArgumentNullException for null.
    void SetShader(std::shared_ptr<Engine::Shader> shader);

    // The shader's queue unless set; -1 goes back to the shader's.
    int RenderQueue() const noexcept { return _renderQueue >= 0 ? _renderQueue : _shader->RenderQueue(); }
    void SetRenderQueue(int queue) noexcept { _renderQueue = queue < 0 ? -1 : queue; }

    bool HasProperty(int id) const;
    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

    Engine::Color GetColor(int id) const;
    Engine::Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    void SetColor(int id, Engine::Color color);
    void SetColor(std::string_view name, Engine::Color color) { SetColor(Shader::PropertyToID(name), color); }

    Vector4 GetVector(int id) const;
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    void SetVector(int id, Vector4 value);
    void SetVector(std::string_view name, Vector4 value) { SetVector(Shader::PropertyToID(name), value); }

    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }

    int GetInt(int id) const { return static_cast<int>(GetFloat(id)); }
    int GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }
    void SetInt(int id, int value) { SetFloat(id, static_cast<float>(value)); }
    void SetInt(std::string_view name, int value) { SetInt(Shader::PropertyToID(name), value); }

    std::shared_ptr<Texture> GetTexture(int id) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const {
        return GetTexture(Shader::PropertyToID(name));
    }
    void SetTexture(int id, std::shared_ptr<Texture> texture);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
        SetTexture(Shader::PropertyToID(name), std::move(texture));
    }
    // Offset (0, 0) and scale (1, 1) unless set.
    Vector2 GetTextureOffset(int id) const;
    Vector2 GetTextureOffset(std::string_view name) const {
        return GetTextureOffset(Shader::PropertyToID(name));
    }
    void SetTextureOffset(int id, Vector2 offset);
    void SetTextureOffset(std::string_view name, Vector2 offset) {
        SetTextureOffset(Shader::PropertyToID(name), offset);
    }
    Vector2 GetTextureScale(int id) const;
    Vector2 GetTextureScale(std::string_view name) const {
        return GetTextureScale(Shader::PropertyToID(name));
    }
    void SetTextureScale(int id, Vector2 scale);
    void SetTextureScale(std::string_view name, Vector2 scale) {
        SetTextureScale(Shader::PropertyToID(name), scale);
    }

    // "_Color" and "_MainTex".
    Engine::Color Color() const { return GetColor(MainColorId()); }
    void SetColor(Engine::Color color) { SetColor(MainColorId(), color); }
    std::shared_ptr<Texture> MainTexture() const { return GetTexture(MainTextureId()); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(MainTextureId(), std::move(texture)); }

    // Takes every value of `other` (its shader stays this material's).
    void CopyPropertiesFromMaterial(const Material& other);

    static int MainColorId();
    static int MainTextureId();

  private:
    // The material's own value, else the shader's default; null when neither has one.
    const ShaderValue* Lookup(int id) const;

    std::string _name;
    std::shared_ptr<Engine::Shader> _shader;
    int _renderQueue = -1;
    std::map<int, ShaderValue> _values;
    // Per texture property: scale in x, y and offset in z, w.
    std::map<int, Vector4> _textureTransforms;
};

}  // namespace Engine
