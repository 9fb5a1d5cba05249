/*
 * Draws a fixed set of interface sprites from distance functions, without reading any image.
 * DrawKit calls one builder per sprite; a builder sizes a Picture and layers Shadow and Fill calls
 * from back to front, so their order decides what covers what. Icon glyphs are plain distance
 * functions joined with Union and Cut, then filled by Icon. Coordinates are pixels with y growing
 * downwards, while a sprite's border runs left, bottom, right, top and has to reach past the
 * rounded corners, or they stretch with the middle.
 */
#include "kit_sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace UiKit {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The kit's palette: warm, soft and light, with one deeper colour for what a child taps.
const Rgba kWhite = Hex(0xFFFFFF);
const Rgba kShadow = Hex(0x5B3F6E, 0.22f);
const Rgba kCoral = Hex(0xF2705E);
const Rgba kCoralLight = Hex(0xFF9683);
const Rgba kCoralLip = Hex(0xD4574A);
const Rgba kSky = Hex(0xCDEBFA);
const Rgba kSkyLight = Hex(0xE4F5FD);
const Rgba kSkyLip = Hex(0x9CCDE8);
const Rgba kGrey = Hex(0xE1DAE6);
const Rgba kGreyLip = Hex(0xC6BDCD);
const Rgba kLavender = Hex(0xEEE4F7);
const Rgba kLavenderDeep = Hex(0xD9CAE8);
const Rgba kMint = Hex(0x7ED9A8);
const Rgba kMintLight = Hex(0xA6EBC5);

// The lambda copies its arguments because the paint runs after this function returns. y0 and y1
// must differ, as their distance is the divisor. With 2 and 54, a point at y = 28 gets an even
// mix.
Paint Vertical(Rgba top, Rgba bottom, float y0, float y1) {
    return [=](Point p) { return Mix(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

KitSprite Panel() {
    // The box spans 20 to 172 across and 20 to 168 down with corners of 48, so the side and top
    // corners end 68 pixels in, within 72. The bottom ones end 80 pixels up, within 84.
    KitSprite s{"Panel", Picture(192, 200), {72, 84, 72, 72}};
    const auto shape = [](Point p) { return RoundBox(p, {96, 94}, {76, 74}, 48); };
    s.picture.Shadow(shape, {0, 8}, 14, kShadow);
    s.picture.Fill(shape, kWhite);
    return s;
}

// A pill 128 high with a deeper lip below its face, as if it could be pressed in; pressed, the
// face sinks onto its lip.
KitSprite Pill(std::string name, Rgba light, Rgba face, Rgba lip, bool pressed = false) {
    KitSprite s{std::move(name), Picture(240, 160), {84, 0, 84, 0}};
    const auto at = [](float y) { return [y](Point p) { return RoundBox(p, {120, y}, {104, 64}, 64); }; };
    // The lip stays at 80 in both states, so 8 pixels of it show below a resting face at 72 and
    // only 2 below a pressed one at 78.
    const float faceY = pressed ? 78 : 72;
    s.picture.Shadow(at(80), {0, pressed ? 3.0f : 6.0f}, pressed ? 5.0f : 8.0f, kShadow);
    s.picture.Fill(at(80), lip);
    s.picture.Fill(at(faceY), Vertical(light, face, faceY - 64, faceY + 64));
    // A soft gloss along the top.
    s.picture.Fill(
        [faceY](Point p) {
            // The straight run from 70 to 170 spans the whole middle slice, 84 to 156, so the
            // gloss stays even when the button is stretched.
            return Capsule(p, {70, faceY - 42}, {170, faceY - 42}, 14);
        },
        Hex(0xFFFFFF, 0.28f));
    return s;
}

KitSprite IconButton(std::string name, bool pressed) {
    KitSprite s{std::move(name), Picture(168, 176)};
    const auto at = [](float y) { return [y](Point p) { return Circle(p, {84, y}, 66); }; };
    const float faceY = pressed ? 88 : 82;
    s.picture.Shadow(at(90), {0, pressed ? 3.0f : 6.0f}, 8, kShadow);
    s.picture.Fill(at(90), kLavenderDeep);
    s.picture.Fill(at(faceY), Vertical(kWhite, Hex(0xF8F2FC), faceY - 66, faceY + 66));
    return s;
}

KitSprite ProgressTrack() {
    KitSprite s{"ProgressTrack", Picture(120, 72), {40, 0, 40, 0}};
    const auto shape = [](Point p) { return RoundBox(p, {60, 36}, {56, 32}, 32); };
    s.picture.Fill(shape, kLavenderDeep);
    // Sunk in: the lighter floor starts a little below the rim.
    s.picture.Fill([](Point p) { return RoundBox(p, {60, 39}, {54, 28}, 28); }, kLavender);
    return s;
}

KitSprite ProgressFill() {
    KitSprite s{"ProgressFill", Picture(80, 56), {30, 0, 30, 0}};
    const auto shape = [](Point p) { return RoundBox(p, {40, 28}, {38, 26}, 26); };
    s.picture.Fill(shape, Vertical(kMintLight, kMint, 2, 54));
    s.picture.Fill([](Point p) { return Capsule(p, {24, 15}, {56, 15}, 8); }, Hex(0xFFFFFF, 0.45f));
    return s;
}

// A ring of dots in the pastel rainbow, growing towards the head; it turns as a whole.
KitSprite Spinner() {
    KitSprite s{"Spinner", Picture(192, 192)};
    const unsigned colours[] = {0xF2705E, 0xFFA36B, 0xFFD166, 0x7ED9A8,
                                0x6CC6F0, 0x9E8CF0, 0xE58BD6, 0xF2705E};
    constexpr int kDots = 8;
    for (int i = 0; i < kDots; ++i) {
        const float t = static_cast<float>(i) / (kDots - 1);
        // The last dot, i = 7, gets -kPi / 2, the top of the ring as y grows downwards. Each
        // earlier dot lies 45 degrees further back anticlockwise, so the smallest ends up just
        // clockwise of the head.
        const float angle = -kPi / 2 - 2 * kPi * static_cast<float>(kDots - 1 - i) / kDots;
        const Point c{96 + 68 * std::cos(angle), 96 + 68 * std::sin(angle)};
        s.picture.Fill([c, t](Point p) { return Circle(p, c, 9 + 10 * t); },
                       Hex(colours[i], 0.35f + 0.65f * t));
    }
    return s;
}

constexpr float kStroke = 14;
const Point kMid{56, 56};

// The glyph comes as one distance around kMid: filling its parts one by one would blend their soft
// edges twice where they meet.
KitSprite Icon(std::string name, const Shape& shape) {
    KitSprite s{std::move(name), Picture(112, 112)};
    s.picture.Fill(shape, kWhite);
    return s;
}

float Close(Point p) {
    return Union(Capsule(p, {32, 32}, {80, 80}, kStroke), Capsule(p, {80, 32}, {32, 80}, kStroke));
}

float Back(Point p) {
    return Union(Capsule(p, {66, 26}, {38, 56}, kStroke + 2), Capsule(p, {38, 56}, {66, 86}, kStroke + 2));
}

float Gear(Point p) {
    float d = Circle(p, kMid, 30);
    for (int i = 0; i < 8; ++i) {
        // Turning the sample point lets one upright tooth serve all eight places. The tooth
        // reaches down to y = 34 and the disc's top is at 26, so no gap opens between them.
        const Point q = Turn(p, kMid, static_cast<float>(i) * kPi / 4);
        d = Union(d, RoundBox(q, {56, 20}, {9, 14}, 4));
    }
    return Cut(d, Circle(p, kMid, 13));
}

float Retry(Point p) {
    // The sweep is about 292 degrees, leaving a gap of about 68 across the top. `end` comes to
    // about 4.07, beyond what atan2 returns, so this relies on Arc wrapping its angle.
    const float start = -kPi / 2 + 0.55f, end = start + 1.62f * kPi;
    const float arc = Arc(p, kMid, 30, kStroke, start, end);
    // The arrow head at the arc's start, pointing along it.
    const Point tip{56 + 30 * std::cos(start), 56 + 30 * std::sin(start)};
    const Point a{tip.x - 18, tip.y - 14}, b{tip.x - 20, tip.y + 16};
    return Union(arc, Union(Capsule(p, tip, a, kStroke - 2), Capsule(p, tip, b, kStroke - 2)));
}

float Cloud(Point p) {
    float d = Circle(p, {42, 60}, 18);
    d = Union(d, Circle(p, {62, 50}, 22));
    d = Union(d, Circle(p, {80, 64}, 14));
    return Union(d, RoundBox(p, {60, 68}, {40, 10}, 10));
}

float NoInternet(Point p) {
    const float slash = Capsule(p, {22, 22}, {92, 92}, 8);
    const float gap = Capsule(p, {22, 22}, {92, 92}, 20);
    // The gap is 20 wide and the slash 8, leaving 6 clear pixels on each side. The slash joins
    // after the cut, or the gap would swallow it.
    return Union(Cut(Cloud(p), gap), slash);
}

float Camera(Point p) {
    float body = Union(RoundBox(p, {56, 62}, {40, 28}, 10), RoundBox(p, {56, 34}, {16, 8}, 5));
    return Union(Cut(body, Circle(p, {56, 62}, 18)), Circle(p, {56, 62}, 10));
}

float Microphone(Point p) {
    float d = Capsule(p, {56, 28}, {56, 56}, 28);
    // Angles 0 to kPi pass through the bottom, so the cradle is open at the top. Its centre line
    // is lowest at 54 + 28 = 82, where the stem begins.
    d = Union(d, Arc(p, {56, 54}, 28, 9, 0, kPi));
    d = Union(d, Capsule(p, {56, 82}, {56, 94}, 9));
    return Union(d, Capsule(p, {40, 96}, {72, 96}, 9));
}

// Warm cream into soft lilac, with a few floating bubbles; drawn small and stretched soft.
KitSprite Background() {
    KitSprite s{"SplashBackground", Picture(270, 480)};
    s.picture.Fill([](Point) { return -1.0f; },
                   [](Point p) {
                       const float t = p.y / 480;
                       // Each half rescales t to 0..1: at y = 120, t is 0.25 and the first mix
                       // stands halfway. Both halves give the same colour at t = 0.5, so no seam
                       // shows.
                       return t < 0.5f ? Mix(Hex(0xFFF3E4), Hex(0xFFE4DA), t * 2)
                                       : Mix(Hex(0xFFE4DA), Hex(0xEEDFF6), (t - 0.5f) * 2);
                   });
    struct Bubble {
        float x, y, r;
        unsigned colour;
    };
    const Bubble bubbles[] = {{40, 60, 26, 0xFFFFFF},   {230, 40, 18, 0xFFD3C4},  {210, 150, 34, 0xFFFFFF},
                              {30, 230, 20, 0xE8D9F7},  {250, 300, 24, 0xFFFFFF}, {60, 400, 38, 0xFFFFFF},
                              {200, 440, 22, 0xDCEFFB}, {140, 20, 10, 0xFFFFFF},  {120, 340, 12, 0xFFE7B8}};
    for (const auto& b : bubbles)
        s.picture.Fill([b](Point p) { return Circle(p, {b.x, b.y}, b.r); }, Hex(b.colour, 0.45f));
    return s;
}

// The pet: a round jelly with a shine, happy eyes and rosy cheeks.
KitSprite Mascot() {
    KitSprite s{"Mascot", Picture(360, 320)};
    const auto body = [](Point p) {
        // Wider at the bottom, as a jelly sits.
        const float squash = 1 + 0.12f * std::clamp((p.y - 150) / 120, -1.0f, 1.0f);
        // Dividing the offset by squash moves the edge outwards where squash is above 1: at y =
        // 270 it is 1.12, so the body is 12 percent wider than the plain box, and at y = 90 it is
        // 0.94.
        return RoundBox({180 + (p.x - 180) / squash, p.y}, {180, 170}, {130, 120}, 110);
    };
    s.picture.Shadow(
        [](Point p) {
            return RoundBox(p, {180, 292}, {120, 12}, 12);
        },
        {0, 0}, 14, Hex(0x5B3F6E, 0.18f));
    s.picture.Fill(body, Vertical(Hex(0xB7E9FF), Hex(0x7CCBF2), 50, 290));
    s.picture.Fill([](Point p) { return Capsule(p, {110, 100}, {150, 78}, 22); }, Hex(0xFFFFFF, 0.6f));
    const Rgba eye = Hex(0x3E2F4F);
    for (float x : {140.0f, 220.0f}) {
        s.picture.Fill([x](Point p) { return RoundBox(p, {x, 165}, {15, 21}, 15); }, eye);
        s.picture.Fill([x](Point p) { return Circle(p, {x + 5, 156}, 6); }, kWhite);
        s.picture.Fill(
            [x](Point p) {
                return Circle(p, {x + (x < 180 ? -34 : 34), 205}, 17);
            },
            Hex(0xFF8FA8, 0.7f));
    }
    // With y downwards these angles trace the lower part of the circle, which makes a smile.
    s.picture.Fill([](Point p) { return Arc(p, {180, 196}, 24, 9, 0.35f, kPi - 0.35f); }, eye);
    return s;
}

// A five-pointed star pointing up (distance, negative inside): `r` to the tips, `rf` the inner
// corners' share of it.
float Star5(Point p, Point centre, float r, float rf) {
    const float k1x = 0.809016994f, k1y = -0.587785252f;
    float x = std::abs(p.x - centre.x), y = centre.y - p.y;
    const auto reflect = [&x, &y](float kx, float ky) {
        // Only a point on the positive side of the mirror line is reflected; max leaves the others
        // in place. After both folds and the abs that follows, one edge stands for all ten.
        const float d = 2 * std::max(kx * x + ky * y, 0.0f);
        x -= d * kx;
        y -= d * ky;
    };
    reflect(k1x, k1y);
    reflect(-k1x, k1y);
    x = std::abs(x);
    y -= r;
    // The origin is now the tip, and (bax, bay) leads from it to the inner corner of a star of
    // radius 1, hence h runs up to r. With r = 68 and rf = 0.5 the corner lies about (20, -40.5)
    // from the tip, 34 from the centre.
    const float bax = rf * -k1y, bay = rf * k1x - 1;
    const float h = std::clamp((x * bax + y * bay) / (bax * bax + bay * bay), 0.0f, r);
    const float dx = x - bax * h, dy = y - bay * h;
    // The cross product gives the side of the edge: at the star's centre x is 0 and y is -r, so it
    // is negative, as inside must be.
    const float side = y * bax - x * bay;
    return std::sqrt(dx * dx + dy * dy) * (side > 0 ? 1.0f : side < 0 ? -1.0f : 0.0f);
}

// A rating star, golden when on, soft lavender when off.
KitSprite RatingStar(std::string name, Rgba light, Rgba face) {
    KitSprite s{std::move(name), Picture(160, 160)};
    // Taking 6 off the distance grows the star by 6 pixels and rounds its tips; the top lands at
    // 84 - 68 - 6 = 10.
    const auto shape = [](Point p) { return Star5(p, {80, 84}, 68, 0.5f) - 6; };
    s.picture.Shadow(shape, {0, 5}, 7, kShadow);
    s.picture.Fill(shape, Vertical(light, face, 20, 150));
    return s;
}

// The tutorials' pointing hand: a white cartoon glove with its index finger up, outlined so that
// it shows on light and dark grounds; its fingertip is at (66, 12).
KitSprite PointerHand() {
    KitSprite s{"PointerHand", Picture(160, 208)};
    const auto hand = [](Point p) {
        float d = RoundBox(p, {86, 138}, {42, 38}, 26);
        // The stroke's radius is 16, so its end is at 28 - 16 = 12. Moving or widening it moves
        // the fingertip position given above.
        d = Union(d, Capsule(p, {66, 28}, {66, 112}, 32));
        d = Union(d, Circle(p, {96, 106}, 15));
        d = Union(d, Circle(p, {119, 114}, 14));
        return Union(d, Capsule(p, {46, 140}, {26, 110}, 26));
    };
    const auto cuff = [](Point p) { return RoundBox(p, {90, 186}, {38, 12}, 8); };
    const auto whole = [hand, cuff](Point p) { return Union(hand(p), cuff(p)); };
    s.picture.Shadow(whole, {0, 6}, 8, kShadow);
    const Rgba outline = Hex(0x5B3F6E);
    // The enlarged silhouette goes down first; hand and cuff then cover all but its outer 5
    // pixels.
    s.picture.Fill([whole](Point p) { return whole(p) - 5; }, outline);
    s.picture.Fill(hand, Vertical(kWhite, Hex(0xF3EEF8), 20, 180));
    s.picture.Fill(cuff, Vertical(kCoralLight, kCoral, 174, 198));
    // The curled fingers' creases and a shine on the finger.
    s.picture.Fill([](Point p) { return Arc(p, {96, 106}, 15, 4, 3.5f, 5.9f); }, Hex(0x5B3F6E, 0.55f));
    // Both creases reuse the centre and radius of the finger circles in `hand`, so they have to
    // move together.
    s.picture.Fill([](Point p) { return Arc(p, {119, 114}, 14, 4, 3.5f, 5.9f); }, Hex(0x5B3F6E, 0.55f));
    s.picture.Fill([](Point p) { return Capsule(p, {58, 40}, {58, 66}, 7); }, Hex(0xFFFFFF, 0.9f));
    return s;
}

// The ring that marks the hole of the tutorials' dimming frame: a soft white rim, nine-sliced.
KitSprite TutorialHole() {
    KitSprite s{"TutorialHole", Picture(96, 96), {40, 40, 40, 40}};
    const auto rim = [](Point p) {
        const float box = RoundBox(p, {48, 48}, {40, 40}, 28);
        // box + 7 is the box shrunk by 7 pixels, so the cut leaves a band 7 pixels thick and an
        // empty middle.
        return Cut(box, box + 7);
    };
    s.picture.Shadow(rim, {0, 0}, 6, Hex(0xFFFFFF, 0.5f));
    s.picture.Fill(rim, kWhite);
    return s;
}

}  // namespace

// Pack sorts by height and keeps this order among equals, so reordering sprites of the same height
// moves them on the sheet.
std::vector<KitSprite> DrawKit() {
    std::vector<KitSprite> kit;
    kit.push_back(Panel());
    kit.push_back(Pill("ButtonPrimary", kCoralLight, kCoral, kCoralLip));
    kit.push_back(Pill("ButtonSecondary", kSkyLight, kSky, kSkyLip));
    kit.push_back(Pill("ButtonDisabled", kGrey, kGrey, kGreyLip));
    kit.push_back(Pill("ButtonPrimaryPressed", kCoralLight, kCoral, kCoralLip, true));
    kit.push_back(Pill("ButtonSecondaryPressed", kSkyLight, kSky, kSkyLip, true));
    kit.push_back(IconButton("IconButton", false));
    kit.push_back(IconButton("IconButtonPressed", true));
    kit.push_back(ProgressTrack());
    kit.push_back(ProgressFill());
    kit.push_back(Spinner());
    kit.push_back(Icon("IconClose", Close));
    kit.push_back(Icon("IconBack", Back));
    kit.push_back(Icon("IconSettings", Gear));
    kit.push_back(Icon("IconRetry", Retry));
    kit.push_back(Icon("IconNoInternet", NoInternet));
    kit.push_back(Icon("IconCamera", Camera));
    kit.push_back(Icon("IconMicrophone", Microphone));
    kit.push_back(Background());
    kit.push_back(Mascot());
    kit.push_back(RatingStar("StarOn", Hex(0xFFE27A), Hex(0xFFB938)));
    kit.push_back(RatingStar("StarOff", kLavender, kLavenderDeep));
    kit.push_back(PointerHand());
    kit.push_back(TutorialHole());
    return kit;
}

}  // namespace UiKit
