/*
 * Holds a material as a shader name plus separate tables of named values, and builds one from a
 * JSON document. FromJson checks the document's overall shape first, then passes each section
 * through ForEach, which validates a member before a setter stores it. The getters share Lookup,
 * so an absent name gives a default instead of an error. Malformed documents end in Fail, which
 * throws with the material's name in the message.
 */
#include "engine/assets/material.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/exceptions.h"

namespace Engine {

namespace {

using Json = nlohmann::json;

// Returns a copy, so the result stays valid when the table changes later. The type of `fallback`
// fixes the return type.
template <class Table, class V>
V Lookup(const Table& table, std::string_view name, V fallback) {
    auto it = table.find(name);
    return it == table.end() ? fallback : it->second;
}

// Callers rely on this not returning: FromJson dereferences iterators right after a check that
// ends here.
[[noreturn]] void Fail(const std::string& name, const std::string& what) {
    throw System::FormatException("The material document '" + name + "' " + what);
}

// The members of `document[section]`, each checked by `valid` before `read` takes it.
template <class Read>
void ForEach(const Json& document, const char* section, const std::string& name, const char* kind,
             bool (*valid)(const Json&), Read read) {
    auto it = document.find(section);
    // Sections are optional, so an absent one adds nothing.
    if (it == document.end()) return;
    if (!it->is_object()) Fail(name, std::string("has a \"") + section + "\" that is not an object.");
    for (const auto& [key, value] : it->items()) {
        // Checking and reading alternate, so members before a bad one have already been read when
        // this throws.
        if (!valid(value))
            Fail(name, std::string("has a ") + kind + " property '" + key + "' of the wrong form.");
        read(key, value);
    }
}

bool IsNumber(const Json& v) {
    return v.is_number();
}
bool IsInteger(const Json& v) {
    // Judges by how the number is written: 2 passes, while 2.0 is a float and is refused. IsNumber
    // takes both.
    return v.is_number_integer();
}
bool IsString(const Json& v) {
    return v.is_string();
}
bool IsFour(const Json& v) {
    if (!v.is_array() || v.size() != 4) return false;
    for (const auto& n : v)
        if (!n.is_number()) return false;
    return true;
}

// Needs a value that passed IsFour, since indexing a const array does no bounds check.
Vector4 Four(const Json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
}

}  // namespace

Material::Material(std::string shader) : _shader(std::move(shader)) {}

std::shared_ptr<Material> Material::FromJson(std::string_view text, std::string name) {
    // With exceptions off, a syntax error yields a discarded value, which the next line turns into
    // a FormatException.
    Json document = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) Fail(name, "is not valid JSON.");
    if (!document.is_object()) Fail(name, "is not a JSON object.");
    static const char* const kMembers[] = {"name", "shader",  "colors",  "floats",
                                           "ints", "vectors", "textures"};
    // Unknown members are refused, so a misspelt section such as "color" is reported instead of
    // silently skipped.
    for (const auto& [key, value] : document.items())
        if (std::find(std::begin(kMembers), std::end(kMembers), key) == std::end(kMembers))
            Fail(name, "has an unknown member \"" + key + "\".");
    auto shader = document.find("shader");
    if (shader == document.end() || !shader->is_string() || shader->get<std::string>().empty())
        Fail(name, "needs a \"shader\" text.");
    auto material = std::make_shared<Material>(shader->get<std::string>());
    // The document's own name replaces the argument, both on the material and in later error
    // messages. Without one, the argument stays in use.
    if (auto own = document.find("name"); own != document.end()) {
        if (!own->is_string()) Fail(name, "has a \"name\" that is not a text.");
        name = own->get<std::string>();
    }
    material->SetName(name);
    ForEach(document, "colors", name, "colour", IsFour,
            [&](const std::string& key, const Json& v) { material->SetColor(key, Color(Four(v))); });
    ForEach(document, "floats", name, "float", IsNumber,
            [&](const std::string& key, const Json& v) { material->SetFloat(key, v.get<float>()); });
    ForEach(document, "ints", name, "integer", IsInteger,
            [&](const std::string& key, const Json& v) { material->SetInt(key, v.get<int>()); });
    ForEach(document, "vectors", name, "vector", IsFour,
            [&](const std::string& key, const Json& v) { material->SetVector(key, Four(v)); });
    // Only the key is stored here; GetTexture gives null for this name until SetTexture supplies a
    // texture.
    ForEach(document, "textures", name, "texture", IsString, [&](const std::string& key, const Json& v) {
        material->SetTextureKey(key, v.get<std::string>());
    });
    return material;
}

// A texture name counts once it has either a key or a texture, so true does not mean GetTexture
// returns one.
bool Material::HasProperty(std::string_view name) const {
    return _colors.contains(name) || _floats.contains(name) || _ints.contains(name) ||
           _vectors.contains(name) || _textures.contains(name) || _textureKeys.contains(name);
}

Color Material::GetColor(std::string_view name) const {
    return Lookup(_colors, name, Color());
}
void Material::SetColor(std::string name, Color value) {
    _colors.insert_or_assign(std::move(name), value);
}
// An absent name and a stored 0 look the same here; HasProperty tells whether the name is in use.
float Material::GetFloat(std::string_view name) const {
    return Lookup(_floats, name, 0.0f);
}
void Material::SetFloat(std::string name, float value) {
    _floats.insert_or_assign(std::move(name), value);
}
int Material::GetInt(std::string_view name) const {
    return Lookup(_ints, name, 0);
}
void Material::SetInt(std::string name, int value) {
    _ints.insert_or_assign(std::move(name), value);
}
Vector4 Material::GetVector(std::string_view name) const {
    return Lookup(_vectors, name, Vector4());
}
// Each kind has its own table, so setting a vector leaves a colour of the same name in place.
void Material::SetVector(std::string name, Vector4 value) {
    _vectors.insert_or_assign(std::move(name), value);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    return Lookup(_textures, name, std::shared_ptr<Texture>());
}
void Material::SetTexture(std::string name, std::shared_ptr<Texture> texture) {
    _textures.insert_or_assign(std::move(name), std::move(texture));
}
std::string Material::TextureKey(std::string_view name) const {
    return Lookup(_textureKeys, name, std::string());
}
// Replaces an earlier key but leaves a texture already set under this name untouched.
void Material::SetTextureKey(std::string name, std::string key) {
    _textureKeys.insert_or_assign(std::move(name), std::move(key));
}

}  // namespace Engine
