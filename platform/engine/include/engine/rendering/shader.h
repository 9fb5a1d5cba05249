#pragma once
// Shaders as data: a name, the properties a shader declares with their defaults, and a render
// queue. Shader::Create registers a shader under its name so that Find (and material documents)
// can name it; a later Create of the same name replaces it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector4.h"
#include "engine/objects/object.h"

namespace Engine {

class Texture;

enum class ShaderPropertyType { Color, Vector, Float, Range, Texture, Int };

// A property value: colours and vectors share one kind, as floats and ints do.
using ShaderValue = std::variant<float, Vector4, std::shared_ptr<Texture>>;

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    // Absent: zero, a zero vector (transparent black) or no texture.
    std::optional<ShaderValue> defaultValue;
};

namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

class Shader final : public Object {
    struct Key {};

  public:
    // A number for a property name, the same for the whole process; names are case-sensitive.
    static int PropertyToID(std::string_view name);
    // The name of an id PropertyToID handed out; throws System::ArgumentException otherwise.
    static const std::string& PropertyName(int id);

    // Throws System::ArgumentException for an empty name or a property declared twice.
    static std::shared_ptr<Shader> Create(std::string name, std::vector<ShaderProperty> properties = {},
                                          int renderQueue = RenderQueue::Geometry);
    // Null when no shader of that name was created.
    static std::shared_ptr<Shader> Find(std::string_view name);

    Shader(Key, std::string name, std::vector<ShaderProperty> properties, int renderQueue);

    std::string Name() const override { return _name; }
    int RenderQueue() const noexcept { return _renderQueue; }
    const std::vector<ShaderProperty>& Properties() const noexcept { return _properties; }
    // Null when the shader does not declare the property.
    const ShaderProperty* FindProperty(int id) const;
    bool HasProperty(int id) const { return FindProperty(id) != nullptr; }

  private:
    std::string _name;
    std::vector<ShaderProperty> _properties;
    std::vector<int> _ids;
    int _renderQueue;
};

}  // namespace Engine
