/*
 * Fixes the numeric behaviour of the scalar helpers, vectors, colours, rectangles and bounds,
 * above all at their limits: halves, wrapped angles, clamped factors, tiny vectors and shared
 * edges. Several cases are plain tables of inputs and results. Vector equality with EXPECT_EQ is
 * itself approximate, so exact-looking checks on vectors still allow about 1e-5. The SmoothDamp
 * checks are the ones with state, a velocity the caller must keep from step to step.
 */
#include <gtest/gtest.h>

#include "math_test_support.h"

using namespace Engine;
using MathTest::Near;

TEST(MathfTest, RoundingSendsHalvesToEven) {
    // Halves go to the even neighbour: 2.5 down to 2, 3.5 up to 4 and -2.5 up to -2.
    EXPECT_EQ(Mathf::Round(2.5f), 2.0f);
    EXPECT_EQ(Mathf::Round(3.5f), 4.0f);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(0.2f), 1);
}

TEST(MathfTest, AnglesWrap) {
    struct Case {
        float current, target, delta;
    };
    // The difference is the shorter way round: 10 to 350 is -20, not 340. Exactly half a turn
    // stays +180, and whole turns drop out, so 540 counts as 180.
    const Case cases[] = {{0, 90, 90},   {350, 10, 20}, {10, 350, -20},
                          {0, 180, 180}, {0, 540, 180}, {-720, 45, 45}};
    for (const auto& c : cases) EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-3f);
    // The result is not wrapped: 350 + 20 * 0.5 is 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-3f);
    EXPECT_NEAR(Mathf::Repeat(-1, 360), 359.0f, 1e-3f);
    // 3 climbs to the limit 2 and comes back by 1.
    EXPECT_NEAR(Mathf::PingPong(3, 2), 1.0f, 1e-5f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-3f);
}

TEST(MathfTest, InterpolationHelpers) {
    EXPECT_EQ(Mathf::Lerp(2, 4, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 9), 1.0f);
    // Equal ends would divide by zero, so the result is 0.
    EXPECT_EQ(Mathf::InverseLerp(3, 3, 3), 0.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    // The step of 3 stops at the target instead of reaching 12.
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_EQ(Mathf::NextPowerOfTwo(33), 64);
    // 40 is 8 away from 32 and 24 away from 64.
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(40), 32);
    EXPECT_TRUE(Mathf::IsPowerOfTwo(1024));
}

TEST(MathfTest, SmoothDampArrivesWithoutOvershootAndStaysFinite) {
    float value = 0, velocity = 0;
    float previous = value;
    for (int frame = 0; frame < 300; ++frame) {
        // The velocity is passed by reference and feeds the next frame, so it has to outlive the
        // loop body. 300 frames of 1/60 make 5 seconds, long against a smoothing time of 0.3.
        value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, Mathf::Infinity, 1.0f / 60);
        ASSERT_LE(value, 10.0f);
        ASSERT_GE(value, previous);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    // Standing on the target with no time passing must not produce NaN.
    float v = 0;
    EXPECT_EQ(Mathf::SmoothDamp(10, 10, v, 0.3f, Mathf::Infinity, 0), 10.0f);
    EXPECT_EQ(v, 0.0f);

    // The speed limit bounds each step.
    float limited = 0, limitedVelocity = 0;
    // At most 5 units per second for 0.1 seconds allows a move of 0.5, however far the target is.
    limited = Mathf::SmoothDamp(limited, 100, limitedVelocity, 0.1f, 5.0f, 0.1f);
    EXPECT_LE(limited, 0.5f + 1e-4f);

    Vector3 p, pv;
    for (int frame = 0; frame < 300; ++frame)
        p = Vector3::SmoothDamp(p, {3, 4, 0}, pv, 0.2f, Mathf::Infinity, 1.0f / 60);
    EXPECT_TRUE(Near(p, {3, 4, 0}, 1e-3f));
}

TEST(VectorTest, NormalizeAndMagnitudeHelpers) {
    EXPECT_TRUE(Near(Vector3{3, 0, 4}.Normalized(), {0.6f, 0, 0.8f}));
    // A vector this short counts as having no direction, so it becomes zero rather than being
    // blown up to unit length.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::Zero());
    EXPECT_EQ(Vector2(0, 1e-6f).Normalized(), Vector2::Zero());
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 10, 0}, 2), {0, 2, 0}));
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 4), {0, 0, 4}));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 1}, 4), (Vector3{0, 0, 1}));
    // Approximate equality at 1e-5.
    EXPECT_EQ((Vector3{1, 2, 3}), (Vector3{1 + 1e-6f, 2, 3}));
    EXPECT_NE((Vector3{1, 2, 3}), (Vector3{1 + 1e-4f, 2, 3}));
    // Widening and narrowing.
    Vector3 widened = Vector2{1, 2};
    EXPECT_EQ(widened, (Vector3{1, 2, 0}));
    EXPECT_EQ(static_cast<Vector2>(Vector3{1, 2, 3}), (Vector2{1, 2}));
    EXPECT_THROW((Vector3{}[3]), System::IndexOutOfRangeException);
    // -0.004 rounds to zero and is printed without a minus sign.
    EXPECT_EQ((Vector3{1, -0.004f, 2.555f}).ToString(), "(1.00, 0.00, 2.56)");
}

TEST(ColorTest, ConversionsBetweenModels) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    // Hue is a fraction of a full turn, and grey, which has none, reports 0. In the last case the
    // largest channel is 0.4 and the smallest 0.2, so saturation is 0.2 / 0.4 = 0.5. Green leads,
    // so hue is (2 + (0.3 - 0.2) / 0.2) / 6 = 5/12.
    const Case cases[] = {
        {{1, 0, 0}, 0, 1, 1},
        {{0, 1, 0}, 1.0f / 3, 1, 1},
        {{0, 0, 1}, 2.0f / 3, 1, 1},
        {{1, 0, 1}, 5.0f / 6, 1, 1},
        {{0.5f, 0.5f, 0.5f}, 0, 0, 0.5f},
        {{0.2f, 0.4f, 0.3f}, 5.0f / 12, 0.5f, 0.4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rgb.ToString());
        float h, s, v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-4f);
        EXPECT_NEAR(s, c.s, 1e-4f);
        EXPECT_NEAR(v, c.v, 1e-4f);
        EXPECT_EQ(Color::HSVToRGB(h, s, v), c.rgb);
    }
    // With false as the last argument the value 2 is limited to 1, giving plain red.
    EXPECT_EQ(Color::HSVToRGB(0, 1, 2, false), Color::Red());

    // Channels are clamped before scaling, so 1.2 gives 255 and -1 gives 0. 0.5 * 255 = 127.5
    // rounds to 128.
    EXPECT_EQ(Color32(Color(1.2f, 0.5f, -1, 0.25f)), Color32(255, 128, 0, 64));
    EXPECT_EQ(Color(Color32(255, 0, 51, 255)), Color(1, 0, 0.2f, 1));
    EXPECT_TRUE(Near(Vector3(Vector4(Color{0.5f, 0.5f, 0.5f}.Linear().Gamma())), {0.5f, 0.5f, 0.5f}));
}

TEST(ColorTest, HtmlStrings) {
    struct Case {
        const char* text;
        bool ok;
        Color32 color;
    };
    // In the short forms each digit is doubled, so F80 reads as FF 88 00. Missing alpha means 255,
    // names ignore case, and hex digits without the leading # are refused.
    const Case cases[] = {
        {"#FF8000", true, {255, 128, 0, 255}},
        {"#ff800080", true, {255, 128, 0, 128}},
        {"#F80", true, {255, 136, 0, 255}},
        {"#F808", true, {255, 136, 0, 136}},
        {"red", true, {255, 0, 0, 255}},
        {"Teal", true, {0, 128, 128, 255}},
        {"#GG0000", false, {}},
        {"FF0000", false, {}},
        {"#12345", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from Clear lets the failing cases check that no partly parsed colour is left
        // behind.
        Color parsed = Color::Clear();
        ASSERT_EQ(ColorUtility::TryParseHtmlString(c.text, parsed), c.ok);
        if (c.ok)
            EXPECT_EQ(Color32(parsed), c.color);
        else
            EXPECT_EQ(parsed, Color::Clear());
    }
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB({1, 0.5f, 0}), "FF8000");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA({1, 0.5f, 0, 0}), "FF800000");
}

TEST(RectTest, EdgesContainmentAndOverlap) {
    Rect r = Rect::MinMaxRect(-1, -2, 3, 4);
    // The constructor takes position and size, so x from -1 to 3 becomes a width of 4.
    EXPECT_EQ(r, (Rect{-1, -2, 4, 6}));
    EXPECT_EQ(r.Center(), (Vector2{1, 1}));
    EXPECT_TRUE(r.Contains(Vector2{-1, -2}));
    // The minimum edge belongs to the rectangle and the maximum edge does not, so rectangles that
    // merely touch do not overlap.
    EXPECT_FALSE(r.Contains(Vector2{3, 0}));
    EXPECT_TRUE(r.Overlaps({2.5f, 3.5f, 1, 1}));
    EXPECT_FALSE(r.Overlaps({3, 0, 1, 1}));
    // Moving the left edge keeps the right one at 3, so the width shrinks from 4 to 3.
    r.SetXMin(0);
    EXPECT_EQ(r, (Rect{0, -2, 3, 6}));
    EXPECT_EQ(r.PointToNormalized({1.5f, 1}), (Vector2{0.5f, 0.5f}));
    // A negative size extends backwards from the position, so the minimum is 2 - 2 = 0.
    Rect flipped{2, 2, -2, -2};
    EXPECT_EQ(flipped.Min(), (Vector2{0, 0}));

    // Bounds takes a centre and a full size, so it starts from -1 to 1. Encapsulate moves only the
    // side the point lies beyond, and unlike Rect the maximum corner counts as inside.
    Bounds b({0, 0, 0}, {2, 2, 2});
    b.Encapsulate(Vector3{3, 0, 0});
    EXPECT_EQ(b.Min(), (Vector3{-1, -1, -1}));
    EXPECT_EQ(b.Max(), (Vector3{3, 1, 1}));
    EXPECT_TRUE(b.Contains({3, 1, 1}));
}
