#include <gmock/gmock.h>

#include "engine/assets/material.h"
#include "engine/exceptions.h"

namespace {

using Engine::Color;
using Engine::Material;

TEST(MaterialTest, ReadsItsDocument) {
    auto material = Material::FromJson(R"({
        "shader": "Mooble/Lips",
        "colors": {"_Color": [1, 0.5, 0.25, 1]},
        "floats": {"_Glossiness": 0.5},
        "ints": {"_UseTexture": 1},
        "vectors": {"_Offset": [1, 2, 3, 4]},
        "textures": {"_MainTex": "Textures/Lips"}})",
                                       "Red");
    EXPECT_EQ(material->Name(), "Red");
    EXPECT_EQ(material->Shader(), "Mooble/Lips");
    EXPECT_EQ(material->GetMainColor(), Color(1, 0.5f, 0.25f, 1));
    EXPECT_FLOAT_EQ(material->GetFloat("_Glossiness"), 0.5f);
    EXPECT_EQ(material->GetInt("_UseTexture"), 1);
    EXPECT_EQ(material->GetVector("_Offset").w, 4);
    EXPECT_EQ(material->TextureKey("_MainTex"), "Textures/Lips");
    EXPECT_TRUE(material->HasProperty("_MainTex"));
    EXPECT_FALSE(material->HasProperty("_Missing"));
    EXPECT_EQ(material->GetInt("_Missing"), 0);
    EXPECT_EQ(material->MainTexture(), nullptr);
}

TEST(MaterialTest, RefusesMalformedDocuments) {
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
        EXPECT_THROW(Material::FromJson(document, "bad"), System::FormatException) << document;
}

TEST(MaterialTest, CopiesAreIndependent) {
    Material source("Standard");
    source.SetColor("_Color", Color(1, 0, 0, 1));
    Material copy = source;
    copy.SetColor("_Color", Color(0, 1, 0, 1));
    copy.SetFloat("_Cutoff", 0.3f);
    EXPECT_EQ(source.GetMainColor(), Color(1, 0, 0, 1));
    EXPECT_FALSE(source.HasProperty("_Cutoff"));
    EXPECT_EQ(copy.Shader(), "Standard");
}

}  // namespace
