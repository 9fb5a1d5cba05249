/*
 * Pins down how a Material layers its own values over the shader's defaults, and when a
 * MeshRenderer swaps a shared material for a private copy. The plain tests build a Material
 * straight on the small shader from the helper, write through one accessor and often read through
 * another. The fixture tests put one material on renderers and check that a change made through
 * one does not leak into the other. Calling Material() on a renderer is itself a change: it makes
 * the copy and stores it in the slot, so the order of reads and writes matters in those tests.
 */
#include <gmock/gmock.h>

#include "engine/objects/destroy.h"
#include "engine/rendering/material.h"
#include "engine/rendering/renderer.h"
#include "engine/rendering/texture_2d.h"
#include "objects_test_support.h"

using namespace Engine;

namespace {

// A material reads these defaults until it sets its own value: white, 2.5, and a texture without a
// default, which reads back as null. The Transparent queue is likewise what a material reports
// while it has no queue of its own.
std::shared_ptr<Shader> ToonShader() {
    return Shader::Create("Test/Toon",
                          {{"_Color", ShaderPropertyType::Color, Vector4(1, 1, 1, 1)},
                           {"_RimPower", ShaderPropertyType::Range, 2.5f},
                           {"_MainTex", ShaderPropertyType::Texture, std::nullopt}},
                          RenderQueue::Transparent);
}

}  // namespace

TEST(Material, PropertiesReadBackByNameAndById) {
    // One material serves all the cases, so values pile up as the loop runs. Each case writes
    // property names that no earlier case touched, which keeps the checks independent of each
    // other.
    Material material(ToonShader());
    auto texture = std::make_shared<Texture2D>(2, 2);
    struct Case {
        const char* what;
        std::function<void(Material&)> set;
        std::function<void(const Material&)> check;
    };
    const Case cases[] = {
        {"colour, also as a vector",
         [](Material& m) {
             // The shader does not declare this name, nor those in the next four cases, so these
             // cases also require a material to accept and keep undeclared properties.
             m.SetColor("_HColor", {0.1f, 0.2f, 0.3f, 0.4f});
         },
         [](const Material& m) {
             // Written by name and read by id, so both must lead to the same entry. Colour and
             // vector share that entry, with r, g, b, a read as x, y, z, w.
             EXPECT_EQ(m.GetColor(Shader::PropertyToID("_HColor")), Color(0.1f, 0.2f, 0.3f, 0.4f));
             EXPECT_EQ(m.GetVector("_HColor"), Vector4(0.1f, 0.2f, 0.3f, 0.4f));
         }},
        {"float, also as an int", [](Material& m) { m.SetFloat("_Brightness", 2.75f); },
         [](const Material& m) {
             EXPECT_FLOAT_EQ(m.GetFloat("_Brightness"), 2.75f);
             // The int view truncates: 2.75 reads as 2, where rounding would give 3.
             EXPECT_EQ(m.GetInt("_Brightness"), 2);
         }},
        {"int, also as a float", [](Material& m) { m.SetInt(Shader::PropertyToID("_Fill"), 1); },
         [](const Material& m) { EXPECT_FLOAT_EQ(m.GetFloat("_Fill"), 1.0f); }},
        {"vector",
         [](Material& m) {
             m.SetVector("_FlickerRootPos", {1, 2, 3, 4});
         },
         [](const Material& m) { EXPECT_EQ(m.GetVector("_FlickerRootPos"), Vector4(1, 2, 3, 4)); }},
        {"texture with offset and scale",
         [&](Material& m) {
             m.SetTexture("_MaskTex", texture);
             m.SetTextureOffset("_MaskTex", {0.5f, 0.25f});
         },
         [&](const Material& m) {
             EXPECT_EQ(m.GetTexture("_MaskTex"), texture);
             EXPECT_EQ(m.GetTextureOffset("_MaskTex"), Vector2(0.5f, 0.25f));
             // The scale was never set, so it must read as one on both axes; storing an offset
             // must not leave a zero scale behind.
             EXPECT_EQ(m.GetTextureScale("_MaskTex"), Vector2(1, 1));
         }},
        {"main colour and texture",
         [&](Material& m) {
             // The setters without a name write to "_Color" and "_MainTex", which the check reads
             // back by name.
             m.SetColor(Color::Red());
             m.SetMainTexture(texture);
         },
         [&](const Material& m) {
             EXPECT_EQ(m.GetColor("_Color"), Color::Red());
             EXPECT_EQ(m.GetTexture("_MainTex"), texture);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(material);
        c.check(material);
    }
}

TEST(Material, ShaderDefaultsHasPropertyAndRenderQueue) {
    Material material(ToonShader());
    EXPECT_EQ(material.Color(), Color::White());
    EXPECT_FLOAT_EQ(material.GetFloat("_RimPower"), 2.5f);
    EXPECT_EQ(material.MainTexture(), nullptr);
    EXPECT_TRUE(material.HasProperty("_MainTex"));
    EXPECT_FALSE(material.HasProperty("_Size"));
    // Reading a property that neither the shader nor the material has gives zero or clear instead
    // of throwing. The write below is enough to make HasProperty true, although the shader still
    // does not declare it.
    EXPECT_FLOAT_EQ(material.GetFloat("_Size"), 0);
    EXPECT_EQ(material.GetColor("_Size"), Color::Clear());
    material.SetFloat("_Size", 3);
    EXPECT_TRUE(material.HasProperty("_Size"));

    EXPECT_EQ(material.RenderQueue(), RenderQueue::Transparent);
    material.SetRenderQueue(2100);
    EXPECT_EQ(material.RenderQueue(), 2100);
    // Setting -1 drops the material's own queue, so the shader's Transparent shows through again
    // in place of 2100.
    material.SetRenderQueue(-1);
    EXPECT_EQ(material.RenderQueue(), RenderQueue::Transparent);

    EXPECT_EQ(Shader::Find("Test/Toon"), material.Shader());
    EXPECT_EQ(Shader::Find("Test/Missing"), nullptr);
    EXPECT_EQ(Shader::PropertyName(Shader::PropertyToID("_Fill")), "_Fill");
    EXPECT_THROW(Material(nullptr), System::ArgumentNullException);
    EXPECT_THROW(Shader::Create("Twice", {{"_A"}, {"_A"}}), System::ArgumentException);
}

TEST(Material, CopyIsIndependentAndSharesTextures) {
    auto texture = std::make_shared<Texture2D>(1, 1);
    auto original = std::make_shared<Material>(ToonShader());
    original->SetName("Body");
    original->SetFloat("_Contrast", 1);
    original->SetMainTexture(texture);

    // The copy takes over the name and the values but gets an instance id of its own.
    auto copy = std::make_shared<Material>(*original);
    EXPECT_NE(copy->InstanceId(), original->InstanceId());
    EXPECT_EQ(copy->Name(), "Body");
    copy->SetFloat("_Contrast", 5);
    // The original never set a colour, so it must keep falling back to the shader's white after
    // the copy has stored blue.
    copy->SetColor(Color::Blue());
    EXPECT_FLOAT_EQ(original->GetFloat("_Contrast"), 1);
    EXPECT_EQ(original->Color(), Color::White());
    // Only the reference to the texture is copied; both materials point to the same Texture2D.
    EXPECT_EQ(copy->MainTexture(), texture);

    // Here values flow the other way, into an existing material: the original's 1 is overwritten
    // by the copy's 5.
    original->CopyPropertiesFromMaterial(*copy);
    EXPECT_FLOAT_EQ(original->GetFloat("_Contrast"), 5);

    Destroy(*copy);  // outside any scene: at once
    EXPECT_TRUE(copy->IsDestroyed());
}

namespace {
// Two renderers on separate objects, with a material that is on neither until a test assigns it.
class RendererTest : public ObjectsTest::LoopTest {
  protected:
    std::shared_ptr<Material> shared = std::make_shared<Material>(ToonShader());
    Ref<MeshRenderer> first = Make("first")->AddComponent<MeshRenderer>();
    Ref<MeshRenderer> second = Make("second")->AddComponent<MeshRenderer>();
};
}  // namespace

TEST_F(RendererTest, MaterialGivesEachRendererItsOwnCopyOnce) {
    shared->SetName("Skin");
    first->SetSharedMaterial(shared);
    second->SetSharedMaterial(shared);

    // The first call clones the shared material, adds the suffix to its name and puts the clone in
    // the slot. That is why SharedMaterial() below returns the clone too, and why a second call
    // must not clone again.
    auto instance = first->Material();
    EXPECT_NE(instance, shared);
    EXPECT_EQ(instance->Name(), "Skin (Instance)");
    EXPECT_EQ(first->Material(), instance);
    EXPECT_EQ(first->SharedMaterial(), instance);
    instance->SetColor(Color::Red());
    EXPECT_EQ(second->SharedMaterial()->Color(), Color::White());

    shared->SetFloat("_Brightness", 2);  // a shared change reaches the sharers only
    EXPECT_FLOAT_EQ(second->SharedMaterial()->GetFloat("_Brightness"), 2);
    // The clone was taken before the shared material got its brightness, and the shader has no
    // default for it, so it reads 0.
    EXPECT_FLOAT_EQ(first->Material()->GetFloat("_Brightness"), 0);

    first->SetSharedMaterial(shared);
    EXPECT_FALSE(first->HasInstance(0));
    // Assigning a shared material gave up the old copy, so this call makes a new one. The local
    // variable still holds the old copy, so the new one cannot land at the same address and the
    // comparison means something.
    EXPECT_NE(first->Material(), instance);
}

TEST_F(RendererTest, MaterialsCopiesEverySlotAndClonesShare) {
    auto other = std::make_shared<Material>(ToonShader());
    // An empty slot stays empty and keeps its place, so the copies line up with the materials by
    // index.
    first->SetSharedMaterials({shared, nullptr, other});
    auto instances = first->Materials();
    ASSERT_EQ(instances.size(), 3u);
    EXPECT_NE(instances[0], shared);
    EXPECT_EQ(instances[1], nullptr);
    EXPECT_NE(instances[2], other);
    EXPECT_TRUE(first->HasInstance(2));

    auto clone = Instantiate(first->GameObject())->GetComponent<MeshRenderer>();
    // The clone takes the first renderer's copies as its shared materials, the very same objects,
    // but does not count them as its own. Its first Material() call therefore copies once more.
    EXPECT_EQ(clone->SharedMaterials(), first->SharedMaterials());
    EXPECT_FALSE(clone->HasInstance(0));
    EXPECT_NE(clone->Material(), instances[0]);
    // This renderer was never given a material, and asking for one gives null rather than an
    // exception.
    EXPECT_EQ(second->Material(), nullptr);
}
