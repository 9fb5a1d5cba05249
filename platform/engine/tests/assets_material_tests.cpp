/*
 * Checks that a JSON text becomes a material with its name, shader and typed properties, and that
 * a faulty text raises a FormatException. Both tests go through ParseMaterialDocument, the first
 * with one entry of each kind, the second with one fault per text.
 */
#include <gmock/gmock.h>

#include "engine/assets/material_document.h"
#include "engine/exceptions.h"

namespace {

using Engine::Color;

TEST(MaterialDocument, ReadsItsDocument) {
    auto document = Engine::ParseMaterialDocument(R"({
        "shader": "Mooble/Lips",
        "colors": {"_Color": [1, 0.5, 0.25, 1]},
        "floats": {"_Glossiness": 0.5},
        "ints": {"_UseTexture": 1},
        "vectors": {"_Offset": [1, 2, 3, 4]},
        "textures": {"_MainTex": "Textures/Lips"}})",
                                                  "Red");
    auto& material = document.material;
    EXPECT_EQ(material->Name(), "Red");
    EXPECT_EQ(material->Shader()->Name(), "Mooble/Lips");
    EXPECT_EQ(material->GetColor("_Color"), Color(1, 0.5f, 0.25f, 1));
    EXPECT_FLOAT_EQ(material->GetFloat("_Glossiness"), 0.5f);
    EXPECT_EQ(material->GetInt("_UseTexture"), 1);
    EXPECT_EQ(material->GetVector("_Offset").w, 4);
    // The texture's path comes back in textureKeys, beside the material.
    EXPECT_EQ(document.textureKeys.at("_MainTex"), "Textures/Lips");
    EXPECT_FALSE(material->HasProperty("_Missing"));
}

TEST(MaterialDocument, RefusesMalformedDocuments) {
    // A colour needs four numbers, an int may not have a fraction, and an unknown section such as
    // "colour" is refused, so a misspelt section cannot pass unnoticed.
    const char* documents[] = {
        "[]",
        R"({"colors": {}})",
        R"({"shader": ""})",
        R"({"shader": "S", "colors": {"_Color": [1, 0, 0]}})",
        R"({"shader": "S", "ints": {"_UseTexture": 1.5}})",
        R"({"shader": "S", "floats": []})",
        R"({"shader": "S", "textures": {"_MainTex": 3}})",
        R"({"shader": "S", "colour": {}})",
        "not json",
    };
    for (const char* document : documents)
        EXPECT_THROW(Engine::ParseMaterialDocument(document, "bad"), System::FormatException) << document;
}

}  // namespace
