#pragma once
// A material: a shader kind and named properties (colours, floats, integers, vectors, textures).
// Copies are independent, so code that changes a material works on its own copy.
//
// Its document (JSON):
//     {"name": "Lips Red", "shader": "Mooble/Lips",
//      "colors": {"_Color": [1, 0.2, 0.2, 1]}, "floats": {"_Glossiness": 0.5},
//      "ints": {"_UseTexture": 1}, "vectors": {"_Offset": [0, 0, 0, 0]},
//      "textures": {"_MainTex": "Textures/Lips"}}
// Every member but "shader" is optional; textures name the asset key of their texture.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/vector4.h"

namespace Engine {

class Texture;

class Material {
  public:
    explicit Material(std::string shader = "Standard");

    // Throws System::FormatException that names the faulty member.
    static std::shared_ptr<Material> FromJson(std::string_view document, std::string name = {});

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Shader() const { return _shader; }

    bool HasProperty(std::string_view name) const;
    // A property that was never set reads as zero (a null texture).
    Color GetColor(std::string_view name) const;
    void SetColor(std::string name, Color value);
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string name, float value);
    int GetInt(std::string_view name) const;
    void SetInt(std::string name, int value);
    Vector4 GetVector(std::string_view name) const;
    void SetVector(std::string name, Vector4 value);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    void SetTexture(std::string name, std::shared_ptr<Texture> texture);
    // The asset key the document names for a texture property, or empty.
    std::string TextureKey(std::string_view name) const;
    void SetTextureKey(std::string name, std::string key);

    // "_Color" and "_MainTex".
    Color GetMainColor() const { return GetColor("_Color"); }
    std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }

  private:
    template <class V>
    using Table = std::map<std::string, V, std::less<>>;

    std::string _name;
    std::string _shader;
    Table<Color> _colors;
    Table<float> _floats;
    Table<int> _ints;
    Table<Vector4> _vectors;
    Table<std::shared_ptr<Texture>> _textures;
    Table<std::string> _textureKeys;
};

}  // namespace Engine
