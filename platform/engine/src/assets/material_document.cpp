/*
 * Turns the JSON text of a material into a Material plus a table of texture keys. The top level is
 * checked first, then the shader and the name are settled, and only then is the material filled
 * section by section through ForEach, which pairs a check of each value with a setter. Colours,
 * floats, ints and vectors go into the material itself, while textures are only recorded as
 * strings in the result. The first problem found ends the parse with a FormatException that
 * carries the material's name.
 */
#include "engine/assets/material_document.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/exceptions.h"

namespace Engine {

namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(const std::string& name, const std::string& what) {
    throw System::FormatException("The material document '" + name + "' " + what);
}

// The members of `document[section]`, each checked by `valid` before `read` takes it.
template <class Read>
void ForEach(const Json& document, const char* section, const std::string& name, const char* kind,
             bool (*valid)(const Json&), Read read) {
    // A missing section is no error, so a document that holds only "shader" is complete.
    auto it = document.find(section);
    if (it == document.end()) return;
    if (!it->is_object()) Fail(name, std::string("has a \"") + section + "\" that is not an object.");
    for (const auto& [key, value] : it->items()) {
        // The check must come before `read`: the readers call get<>, which on a wrong type would
        // throw the JSON library's own exception instead of a FormatException.
        if (!valid(value))
            Fail(name, std::string("has a ") + kind + " property '" + key + "' of the wrong form.");
        read(key, value);
    }
}

bool IsNumber(const Json& v) {
    return v.is_number();
}
// A number written as 3.0 parses as a float and is refused here, even though its value is whole.
bool IsInteger(const Json& v) {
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

Vector4 Four(const Json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
}

}  // namespace

MaterialDocument ParseMaterialDocument(std::string_view text, std::string name) {
    // With exceptions off, a syntax error comes back as a discarded value, which the next line
    // reports.
    Json document = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) Fail(name, "is not valid JSON.");
    if (!document.is_object()) Fail(name, "is not a JSON object.");
    static const char* const kMembers[] = {"name", "shader",  "colors",  "floats",
                                           "ints", "vectors", "textures"};
    // Unknown members are refused so that a misspelt section such as "color" fails instead of
    // being ignored.
    for (const auto& [key, value] : document.items())
        if (std::find(std::begin(kMembers), std::end(kMembers), key) == std::end(kMembers))
            Fail(name, "has an unknown member \"" + key + "\".");
    auto shaderName = document.find("shader");
    if (shaderName == document.end() || !shaderName->is_string() || shaderName->get<std::string>().empty())
        Fail(name, "needs a \"shader\" text.");
    // The document's own name replaces the caller's, both for the material and in the error
    // messages that follow.
    if (auto own = document.find("name"); own != document.end()) {
        if (!own->is_string()) Fail(name, "has a \"name\" that is not a text.");
        name = own->get<std::string>();
    }
    // A shader the document names but no code declared gets an empty declaration of that name.
    auto shader = Shader::Find(shaderName->get<std::string>());
    if (!shader) shader = Shader::Create(shaderName->get<std::string>());
    MaterialDocument result{std::make_shared<Material>(shader), {}};
    auto& material = *result.material;
    material.SetName(name);
    ForEach(document, "colors", name, "colour", IsFour,
            [&](const std::string& key, const Json& v) { material.SetColor(key, Color(Four(v))); });
    ForEach(document, "floats", name, "float", IsNumber,
            [&](const std::string& key, const Json& v) { material.SetFloat(key, v.get<float>()); });
    ForEach(document, "ints", name, "integer", IsInteger,
            [&](const std::string& key, const Json& v) { material.SetInt(key, v.get<int>()); });
    ForEach(document, "vectors", name, "vector", IsFour,
            [&](const std::string& key, const Json& v) { material.SetVector(key, Four(v)); });
    ForEach(document, "textures", name, "texture", IsString,
            [&](const std::string& key, const Json& v) { result.textureKeys[key] = v.get<std::string>(); });
    return result;
}

}  // namespace Engine
