/*
 * Draws small scenes into a 64 x 64 frame and checks chosen pixels, in several tests also the
 * whole image against a reference. The tests cover lighting, blend shapes, skinning, sub-meshes,
 * culling, bad bone data and vertex attributes that no longer fit. Each builds a scene, calls
 * Draw() and looks for object or background colour at places worked out beforehand. The
 * orthographic view spans -1 to 1, so a coordinate c falls on pixel (c + 1) * 32.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/rendering/light.h"
#include "engine/rendering/skinned_mesh_renderer.h"
#include "render_image_support.h"
#include "render_mesh_support.h"
#include "render_scene_support.h"

using namespace Engine;
using namespace RenderTest;

namespace {

constexpr Color kBackground{0.95f, 0.92f, 0.85f, 1};

class RenderMeshTest : public SceneTest {
  protected:
    // The texture may be null, as for the wall in the point light test; the colour then stands
    // alone.
    static std::shared_ptr<Material> Lit(std::shared_ptr<Texture> texture, Color color = Color::White()) {
        auto material = std::make_shared<Material>(UnlitShader("Mooble/Lit"));
        material->SetMainTexture(std::move(texture));
        material->SetColor(color);
        return material;
    }

    // 4 x 4 texels of cream and coral squares, for a toy-box look.
    static std::shared_ptr<Texture2D> Tiles() {
        auto texture = std::make_shared<Texture2D>(4, 4);
        // An odd x + y gives cream and an even one coral, so texel (0, 0) is coral.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                texture->SetPixel(x, y,
                                  (x + y) % 2 ? Color(0.98f, 0.9f, 0.75f, 1) : Color(0.95f, 0.5f, 0.45f, 1));
        // Point filtering keeps the edges of the squares sharp when 4 texels are stretched over a
        // face.
        texture->SetFilterMode(FilterMode::Point);
        texture->Apply();
        return texture;
    }

    // Sets no bones, so such a mesh changes shape through blend shapes alone.
    static Ref<SkinnedMeshRenderer> Skinned(const std::string& name, std::shared_ptr<Mesh> mesh,
                                            std::shared_ptr<Material> material) {
        auto renderer = GameObject::Create(name)->AddComponent<SkinnedMeshRenderer>();
        renderer->SetSharedMesh(std::move(mesh));
        renderer->SetSharedMaterial(std::move(material));
        return renderer;
    }

    // Renders before reading, so the result includes changes made to the scene since the last
    // call.
    PixelBuffer Draw() {
        renderer->RenderFrame();
        return renderer->ReadDisplay();
    }

    // Compares exactly, after the same conversion to 8 bits. An object must therefore not be drawn
    // in the background colour, or it would count as absent.
    static bool IsBackground(Color32 c) { return c == Color32(kBackground); }
};

float Brightness(Color32 c) {
    return static_cast<float>(c.r + c.g + c.b) / 3;
}

}  // namespace

TEST_F(RenderMeshTest, LitTexturedCubeTakesTheSunAndAWarmPointLight) {
    auto camera = OrthoCamera("camera", kBackground);
    camera->SetOrthographic(false);
    camera->SetFieldOfView(30);
    auto cube = Quad("cube", Lit(Tiles()));
    cube->GameObject().GetComponent<MeshFilter>()->SetSharedMesh(Cube());
    cube->Transform().SetLocalEulerAngles({-25, 35, 0});
    cube->Transform().SetLocalScale({1.2f, 1.2f, 1.2f});
    auto sun = GameObject::Create("sun")->AddComponent<Light>();
    sun->Transform().SetForward({0.6f, -1, 0.5f});  // from the upper left, in front
    sun->SetIntensity(0.8f);
    auto lamp = GameObject::Create("lamp")->AddComponent<Light>();
    lamp->SetType(LightType::Point);
    lamp->SetColor(Color(1, 0.6f, 0.3f, 1));
    lamp->SetIntensity(1.5f);
    lamp->SetRange(1.6f);
    lamp->Transform().SetLocalPosition({1, -0.6f, -1});

    const PixelBuffer frame = Draw();
    // One probe on each of the three faces in view.
    const Color32 top = frame.Get(32, 44), left = frame.Get(24, 30), right = frame.Get(40, 28);
    EXPECT_GT(Brightness(top), Brightness(right));  // the sun falls from above
    // Red minus blue measures warmth apart from brightness, so the check holds although the sun
    // lights the two faces differently.
    EXPECT_GT(right.r - right.b, left.r - left.b);  // the lamp warms the right face
    EXPECT_TRUE(IsBackground(frame.Get(2, 2)));
    EXPECT_TRUE(MatchesReference(frame, "lit_textured_cube"));

    // Without the lamp, or with the lamp just beyond its range, the right face has the sun alone.
    lamp->SetEnabled(false);
    const Color32 sunOnly = Draw().Get(40, 28);
    EXPECT_LT(sunOnly.r, right.r);
    lamp->SetEnabled(true);
    lamp->Transform().SetLocalPosition({3, -0.6f, -1});
    // The cube reaches at most 0.6 * sqrt(3) = 1.04 from its centre and the lamp is now 3.22 away.
    // The gap of 2.18 exceeds the range of 1.6, so the pixel must equal the one without a lamp.
    EXPECT_EQ(Draw().Get(40, 28), sunOnly);
}

TEST_F(RenderMeshTest, BlendShapeWeightLiftsTheTopEdge) {
    OrthoCamera("camera", kBackground);
    auto mesh = Mesh::Quad();
    mesh->SetColors({Color(0.3f, 0.6f, 0.9f, 1), Color(0.3f, 0.6f, 0.9f, 1), Color(0.9f, 0.5f, 0.7f, 1),
                     Color(0.9f, 0.5f, 0.7f, 1)});
    // The offsets apply in full at weight 100 and move just the two top corners, up by 0.6 and
    // outwards by 0.3. At weight 50 half of that applies: 0.5 + 0.3 = 0.8.
    mesh->AddBlendShapeFrame("Stretch", 100, {{}, {}, {0.3f, 0.6f, 0}, {-0.3f, 0.6f, 0}});
    auto quad = Skinned("quad", mesh, ColorMaterial(Color::White()));

    const struct {
        float weight;
        const char* reference;
        bool reachesTop;
    } cases[] = {{0, "blend_shape_0", false}, {50, "blend_shape_50", false}, {100, "blend_shape_100", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        quad->SetBlendShapeWeight(0, c.weight);
        const PixelBuffer frame = Draw();
        // The top edge sits at y = 0.5, 0.8 and 1.1 of -1..1 (pixels 48, 57.6 and off the top).
        EXPECT_FALSE(IsBackground(frame.Get(32, 46)));
        // Row 50 is just above the unstretched edge at row 48, so it is background at weight 0
        // alone.
        EXPECT_EQ(IsBackground(frame.Get(32, 50)), c.weight == 0);
        // The two values must be opposites: row 60 is still above the edge at 57.6 for weight 50,
        // but is covered at 100.
        EXPECT_NE(IsBackground(frame.Get(32, 60)), c.reachesTop);
        EXPECT_TRUE(MatchesReference(frame, c.reference));
    }
}

TEST_F(RenderMeshTest, BentBoneTurnsTheBarUpAndKeepsItInView) {
    OrthoCamera("camera", kBackground);
    auto object = GameObject::Create("bar");
    auto bar = SkinnedBar(*object);
    bar->SetSharedMaterial(ColorMaterial(Color(0.45f, 0.75f, 0.5f, 1)));
    object->Transform().SetLocalPosition({-0.9f, -0.6f, 0});
    // Bone 1 sits at x = -0.9 + 1 = 0.1. The quarter turn about it raises the right half from y =
    // -0.6 to 0.4, which is row 44.8, so the probe at row 40 is inside.
    bar->Bones()[1]->SetLocalEulerAngles({0, 0, 90});

    const PixelBuffer frame = Draw();
    EXPECT_FALSE(IsBackground(frame.Get(16, 13)));  // the root half, along the bottom
    EXPECT_FALSE(IsBackground(frame.Get(32, 40)));  // the tip, turned up at x = 0.1
    EXPECT_TRUE(IsBackground(frame.Get(55, 13)));   // where the tip was at rest
    EXPECT_TRUE(MatchesReference(frame, "skinned_bar_bent"));

    // With the bar at rest below the view, only the bent tip is seen: the box is the bent bar's.
    object->Transform().SetLocalPosition({-0.9f, -1.3f, 0});
    // At rest the bar would span y = -1.4 to -1.2, outside the view. The bent tip reaches -0.3,
    // row 22.4, so culling by the box at rest would wrongly drop it.
    EXPECT_FALSE(IsBackground(Draw().Get(32, 20)));
}

TEST_F(RenderMeshTest, EachSubMeshDrawsWithItsMaterial) {
    OrthoCamera("camera", kBackground);
    auto quad = Quad("quad", nullptr, {}, 1.5f);
    auto mesh = Mesh::Quad();
    // The count comes first, so that sub-mesh 1 exists when its triangles are set.
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles({0, 1, 2}, 0);
    mesh->SetTriangles({0, 2, 3}, 1);
    quad->GameObject().GetComponent<MeshFilter>()->SetSharedMesh(mesh);
    quad->SetSharedMaterials(
        {ColorMaterial(Color(0.95f, 0.55f, 0.5f, 1)), ColorMaterial(Color(0.4f, 0.6f, 0.95f, 1))});

    const PixelBuffer frame = Draw();
    // One call for each sub-mesh, since each has a material of its own.
    EXPECT_EQ(renderer->LastFrame().drawCalls, 2);
    // The quad is split along the diagonal from lower left to upper right, and the two probes lie
    // on either side of it.
    EXPECT_GT(frame.Get(44, 20).r, frame.Get(44, 20).b);  // lower right: the first sub-mesh
    EXPECT_GT(frame.Get(20, 44).b, frame.Get(20, 44).r);  // upper left: the second
    EXPECT_TRUE(MatchesReference(frame, "two_sub_meshes"));
}

TEST_F(RenderMeshTest, BackFacesAreCulledUnlessTheMaterialSaysOtherwise) {
    OrthoCamera("camera", kBackground);
    // The table fixes the meaning of _Cull: 0 draws both sides, 1 hides the front and 2 the back.
    // Without a value the material acts as with 2.
    const struct {
        const char* what;
        bool turnedAway;
        float cull;  // below 0: not set
        bool drawn;
    } cases[] = {
        {"front, default", false, -1, true},   {"back, default", true, -1, false},
        {"back, off", true, 0, true},          {"front, front culled", false, 1, false},
        {"back, front culled", true, 1, true}, {"back, back culled", true, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto material = ColorMaterial(Color::Red());
        // A negative value leaves the property unset, which puts the default itself to the test.
        if (c.cull >= 0) material->SetFloat("_Cull", c.cull);
        auto quad = Quad("quad", material);
        if (c.turnedAway) quad->Transform().SetLocalEulerAngles({0, 180, 0});
        EXPECT_NE(IsBackground(Draw().Get(32, 32)), c.drawn);
        // Removed at once, or this quad would still cover the centre pixel in the next case.
        DestroyImmediate(quad->GameObject());
    }
    // A mirrored object keeps its front.
    auto mirrored = Quad("mirrored", ColorMaterial(Color::Red()));
    // A negative scale on one axis reverses the winding on screen. Unless the renderer allows for
    // that, default culling would take the front for a back and hide it.
    mirrored->Transform().SetLocalScale({-1, 1, 1});
    EXPECT_FALSE(IsBackground(Draw().Get(32, 32)));
}

TEST_F(RenderMeshTest, SkinnedMeshWithBadBoneDataIsSkippedWithOneError) {
    OrthoCamera("camera", kBackground);
    Quad("quad", ColorMaterial(Color::Red()), {0.5f, 0.5f, 0});
    auto object = GameObject::Create("bar");
    auto bar = SkinnedBar(*object);
    bar->SetSharedMaterial(ColorMaterial(Color::Blue()));
    auto weights = bar->SharedMesh()->BoneWeights();
    // The bar has two vertices a column, so vertex 4 is the lower one in the middle, shared by
    // both bones. The valid indices are 0 and 1.
    weights[4].boneIndex0 = 7;
    bar->SharedMesh()->SetBoneWeights(weights);

    LogCapture log;
    // The first of two frames; together they show that the error is logged once and not in each
    // frame.
    Draw();
    const PixelBuffer frame = Draw();
    EXPECT_EQ(log.Messages(LogType::Error).size(), 1u);
    EXPECT_TRUE(log.Contains(LogType::Error, "names bone 7 of 2")) << log.Messages(LogType::Error)[0];
    EXPECT_FALSE(IsBackground(frame.Get(48, 48)));  // the rest of the scene still draws
    // This pixel is about (0.27, -0.05), within the bar's strip of y = -0.1 to 0.1, so it would be
    // blue if the bar were drawn.
    EXPECT_TRUE(IsBackground(frame.Get(40, 30)));   // no bar
}

TEST_F(RenderMeshTest, VerticesSetAgainDrawWithDefaultsForWhatNoLongerFits) {
    OrthoCamera("camera", kBackground);
    auto quad = Quad("quad", ColorMaterial(Color::Red()));
    auto mesh = Mesh::Quad();
    mesh->SetNormals(std::vector<Vector3>(4, {0, 0, -1}));
    mesh->SetTangents(std::vector<Vector4>(4, {1, 0, 0, 1}));
    mesh->SetColors(std::vector<Color>(4, Color::White()));
    // Five vertices now stand against four normals, tangents and colours, so those lists no longer
    // fit the mesh.
    mesh->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0.9f, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3, 3, 2, 4});
    quad->GameObject().GetComponent<MeshFilter>()->SetSharedMesh(mesh);

    const PixelBuffer frame = Draw();
    EXPECT_EQ(frame.Get(32, 32), Color32(255, 0, 0, 255));  // white vertex colours by default
    // Row 52 is about y = 0.64, above the old top edge at 0.5 and below the new tip at 0.9.
    EXPECT_FALSE(IsBackground(frame.Get(32, 52)));          // the new vertex's triangle
}

TEST_F(RenderMeshTest, AnObjectTakesItsFourNearestPointLights) {
    OrthoCamera("camera", kBackground);
    Quad("wall", Lit(nullptr), {}, 2);
    std::vector<Ref<Light>> lamps;
    for (int i = 0; i < 5; ++i) {
        auto lamp = GameObject::Create("lamp")->AddComponent<Light>();
        lamp->SetType(LightType::Point);
        // The lamps stand 0.5 to 2.5 in front of the wall's centre, all within this range. What
        // leaves out the farthest is therefore the limit of four and not its distance.
        lamp->SetRange(4);
        lamp->SetIntensity(0.3f);
        // The last, farthest lamp is blue.
        if (i == 4) lamp->SetColor(Color::Blue());
        lamp->Transform().SetLocalPosition({0, 0, -0.5f - 0.5f * static_cast<float>(i)});
        lamps.push_back(lamp);
    }
    const Color32 five = Draw().Get(32, 32);
    lamps[4]->SetEnabled(false);
    // Switching off the fifth lamp must change nothing, so the pixels are compared exactly.
    EXPECT_EQ(Draw().Get(32, 32), five);
    // With the nearest lamp off, the blue one is among the four nearest. The three white lamps add
    // alike to red and blue, so the surplus of blue comes from it.
    lamps[0]->SetEnabled(false);
    lamps[4]->SetEnabled(true);
    const Color32 withBlue = Draw().Get(32, 32);
    EXPECT_GT(withBlue.b, withBlue.r);
}
