/*
 * These tests call the mesh painter directly with screen positions, without the paint service or
 * touch input. Each position is cast as a ray from the main camera, and a hit on an object with a
 * paint item puts a segment on that item's stroke texture. Results are read from the stroke
 * material's two points, the texture's pending updates, the captured log and, in the last test, a
 * rendered picture. The camera has to exist before the fixture's first frame, since the painter
 * picks it up then.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/rendering/mesh.h"
#include "paint_test_support.h"
#include "pet/paint/mesh_paint_material_utils.h"
#include "pet/paint/mesh_painter.h"
#include "render_image_support.h"
#include "render_scene_support.h"

using namespace Engine;
using namespace Game::Paint;
namespace Utils = Game::Paint::MeshPaintMaterialUtils;

namespace {

// The body fills most of the 64 x 64 view: 1.8 of the camera's 2 units across.
constexpr float kBodySize = 1.8f;

class MeshPainterTest : public RenderTest::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        camera = PaintTest::MainCamera();
        // The final true gives the body its paint item; the cushion in a later test passes false
        // and has none.
        body = PaintTest::Body("Body", Mesh::Quad(), PaintTest::PaintedPart({0.6f, 0.75f, 0.95f, 1}), {},
                               kBodySize, true);
        item = body->GetComponent<MeshPaintItem>();
        painter = camera->GameObject().AddComponent<MeshPainter>();
        Frame();  // the painter starts and takes the main camera
    }

    // The texture coordinate on the body under a screen pixel.
    static Vector3 UvAt(Vector3 pixel) {
        // The view is 64 pixels wide, so pixel 20 gives -12 / 32 / 1.8 + 0.5, about 0.292, and
        // pixel 32 gives exactly 0.5.
        auto at = [](float p) { return (p - kSize / 2.0f) / (kSize / 2.0f) / kBodySize + 0.5f; };
        return {at(pixel.x), at(pixel.y), 0};
    }
    Material& Draw() const { return *item->DrawRenderTexture()->Material(); }
    void ExpectSegment(Vector3 from, Vector3 to) const {
        const Vector4 p1 = Draw().GetVector(Utils::P1), p2 = Draw().GetVector(Utils::P2);
        EXPECT_NEAR(p1.x, from.x, 1e-3f);
        EXPECT_NEAR(p1.y, from.y, 1e-3f);
        EXPECT_NEAR(p2.x, to.x, 1e-3f);
        EXPECT_NEAR(p2.y, to.y, 1e-3f);
        // A z of 0 marks a real point; a material without a segment has -1 there.
        EXPECT_EQ(p1.z, 0);
        EXPECT_EQ(p2.z, 0);
    }
    // Reading takes the count away, so each call tells only the updates since the one before.
    int PendingUpdates() const { return item->DrawRenderTexture()->TakePending().updates; }

    Ref<Camera> camera;
    Ref<GameObject> body;
    Ref<MeshPaintItem> item;
    Ref<MeshPainter> painter;
    LogCapture log;
};

}  // namespace

TEST_F(MeshPainterTest, TheSamePositionTwiceCastsOneRay) {
    // The body spans about pixels 3.2 to 60.8, so (1, 1) misses it. Comparing the whole list of
    // messages shows that the second call did not cast again.
    painter->Paint({1, 1, 0});  // beside the body
    painter->Paint({1, 1, 0});
    EXPECT_EQ(log.Messages(LogType::Log), std::vector<std::string>{"[Paint] raycast hit hit nothing"});

    painter->Paint({40, 20, 0});
    // Discards the update of the first call, so the next count belongs to the repeated position
    // alone.
    PendingUpdates();
    painter->Paint({40, 20, 0});
    EXPECT_EQ(PendingUpdates(), 0) << "nothing drawn";
}

TEST_F(MeshPainterTest, AStrokeJoinsItsPointsAndStartsAgainAfterStop) {
    const Vector3 a{20, 30, 0}, b{44, 36, 0}, c{30, 50, 0};
    painter->Paint(a);
    ExpectSegment(UvAt(a), UvAt(a));  // the first point ever: a dot
    EXPECT_EQ(painter->PaintItem(), item);
    painter->Paint(b);
    ExpectSegment(UvAt(a), UvAt(b));
    // One update for the dot and one for the line to the second point.
    EXPECT_EQ(PendingUpdates(), 2);

    // Stopping forgets both the item and the last point; otherwise the next segment would run from
    // b to c.
    painter->Stop();
    EXPECT_EQ(painter->PaintItem(), nullptr);
    painter->Paint(c);
    ExpectSegment(UvAt(c), UvAt(c));
}

TEST_F(MeshPainterTest, AnObjectWithoutAPaintItemIsNamedAndKeepsTheLastItem) {
    // Centred at -0.6 and 0.4 wide, the cushion covers about pixels 6.4 to 19.2 on both axes, so a
    // ray at (12, 12) meets it before the body behind.
    PaintTest::Body("Cushion", Mesh::Quad(), RenderTest::ColorMaterial(Color::Red()), {-0.6f, -0.6f, -1},
                    0.4f, false);
    painter->Paint({40, 40, 0});
    painter->Paint({12, 12, 0});  // on the cushion, in front of the body
    EXPECT_TRUE(log.Contains(LogType::Log, "[Paint] mesh paint item not found on Cushion"));
    EXPECT_EQ(painter->PaintItem(), item);
    // The failed hit leaves the earlier dot untouched.
    ExpectSegment(UvAt({40, 40, 0}), UvAt({40, 40, 0}));
}

TEST_F(MeshPainterTest, SettingUpAMaterialLinksItsLayerToTheStrokesAndStartsBothAfresh) {
    auto part = PaintTest::PaintedPart(Color::White());
    auto layer = Utils::GetPreRenderTexture(*part);
    ASSERT_TRUE(layer);
    // Leaves a segment on the strokes first, so the empty points found below must come from the
    // setup.
    painter->Paint({40, 40, 0});
    item->SetupFromMaterial(part);

    EXPECT_EQ(layer->Material()->GetTexture(Utils::Draw), item->DrawRenderTexture());
    EXPECT_EQ(Utils::GetDrawTexture(*layer->Material()), item->DrawRenderTexture());
    EXPECT_EQ(item->FinalRenderTexture(), layer);
    EXPECT_EQ(item->ActiveMaterial(), part);
    EXPECT_EQ(Draw().GetVector(Utils::P1), Vector4(-1, -1, -1, 0)) << "no segment";
    for (const auto& texture : {item->DrawRenderTexture(), layer}) {
        EXPECT_EQ(texture->DepthStencilFormat(), DepthStencilFormat::D32_SFloat_S8_UInt);
        EXPECT_TRUE(texture->TakePending().initialize);
    }

    // One call colours both the strokes and the material being painted.
    item->SetActiveColor(Color::Green());
    item->SetComplete(false);
    EXPECT_EQ(Utils::GetMainColor(Draw()), Color::Green());
    EXPECT_EQ(item->GetMainColor(*part), Color::Green());
    EXPECT_EQ(part->GetInt(Utils::Fill), 0);
    Utils::SetPoints(nullptr, {}, {});  // no material: nothing to do
}

TEST_F(MeshPainterTest, AStrokeDrawnThroughThePainterLiesOnTheBall) {
    // Removes the quad so that neither the rays nor the picture meet it. Its paint item goes with
    // it, so the test uses the ball's own from here on.
    DestroyImmediate(body);
    auto part = PaintTest::PaintedPart({0.55f, 0.8f, 0.95f, 1});
    auto ball = PaintTest::Body("Ball", RenderTest::Sphere(), part, {}, 0.85f, true);
    auto ballItem = ball->GetComponent<MeshPaintItem>();
    ballItem->SetupFromMaterial(part);
    ballItem->SetActiveColor({0.95f, 0.25f, 0.45f, 1});
    // A smile across the ball's face, one frame per pointer sample as a finger gives them.
    for (int i = 0; i <= 16; ++i) {
        // x runs from 14 to 50 and t from -1 to 1. The ends lie at y = 32 and the middle, i = 8,
        // at (32, 22), so the curve sags in the centre like a smile.
        const float x = 14 + 36.0f * i / 16, t = (x - 32) / 18;
        painter->Paint({x, 22 + 10 * t * t, 0});
        // Draws this segment before the next sample overwrites the two points.
        renderer->RenderFrame();
    }
    painter->Stop();
    renderer->RenderFrame();
    EXPECT_TRUE(RenderTest::MatchesReference(renderer->ReadDisplay(), "paint_smile_on_ball"));
}
