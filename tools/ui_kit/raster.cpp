/*
 * Turns distance functions into blended pixels. Fill and Shadow evaluate a shape at each pixel
 * centre, turn the distance into a coverage from 0 to 1 and hand it to Blend, which lays the
 * colour over what is already there. The free functions below them supply the distances and are
 * stateless.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace UiKit {

namespace {
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}
}  // namespace

Rgba Hex(unsigned rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255, static_cast<float>((rgb >> 8) & 0xff) / 255,
            static_cast<float>(rgb & 0xff) / 255, alpha};
}

Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Picture::Picture(int width, int height)
    : _width(width), _height(height), _pixels(static_cast<std::size_t>(width * height)) {}

void Picture::Blend(int x, int y, Rgba c, float coverage) {
    const float a = c.a * coverage;
    if (a <= 0) return;
    Rgba& d = _pixels[static_cast<std::size_t>(y * _width + x)];
    // Source-over with a straight colour onto a premultiplied pixel: white at half opacity on a
    // clear pixel gives 0.5 in all four channels, and a second coat gives 0.75.
    d.r = c.r * a + d.r * (1 - a);
    d.g = c.g * a + d.g * (1 - a);
    d.b = c.b * a + d.b * (1 - a);
    d.a = a + d.a * (1 - a);
}

void Picture::Fill(const Shape& shape, const Paint& paint) {
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            const Point p{x + 0.5f, y + 0.5f};
            // An edge through the pixel's centre covers half of it; half a pixel further in it is
            // full, half a pixel out it is empty.
            const float coverage = Clamp01(0.5f - shape(p));
            if (coverage > 0) Blend(x, y, paint(p), coverage);
        }
}

void Picture::Fill(const Shape& shape, Rgba colour) {
    Fill(shape, [colour](Point) { return colour; });
}

void Picture::Shadow(const Shape& shape, Point offset, float blur, Rgba colour) {
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            const float d = shape({x + 0.5f - offset.x, y + 0.5f - offset.y});
            // t is 0 at `blur` inside the edge, 0.5 on it and 1 at `blur` outside, so blur must be
            // above zero.
            const float t = Clamp01((d + blur) / (2 * blur));
            const float coverage = 1 - t * t * (3 - 2 * t);
            if (coverage > 0) Blend(x, y, colour, coverage);
        }
}

float Circle(Point p, Point c, float radius) {
    return Length(p.x - c.x, p.y - c.y) - radius;
}

float RoundBox(Point p, Point c, Point half, float radius) {
    // Measures to the box shrunk by `radius`, then subtracts the radius again, which rounds the
    // corners. A radius equal to the smaller half gives a pill.
    const float qx = std::abs(p.x - c.x) - half.x + radius;
    const float qy = std::abs(p.y - c.y) - half.y + radius;
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Capsule(Point p, Point a, Point b, float width) {
    const float px = p.x - a.x, py = p.y - a.y, bx = b.x - a.x, by = b.y - a.y;
    const float h = Clamp01((px * bx + py * by) / (bx * bx + by * by));
    return Length(px - bx * h, py - by * h) - width / 2;
}

float Arc(Point p, Point c, float radius, float width, float from, float to) {
    // atan2 returns -pi to pi, so the angle is shifted into one full turn starting at `from`
    // before it is compared with `to`.
    float angle = std::atan2(p.y - c.y, p.x - c.x);
    const float tau = 2 * std::numbers::pi_v<float>;
    while (angle < from) angle += tau;
    while (angle >= from + tau) angle -= tau;
    if (angle <= to) return std::abs(Length(p.x - c.x, p.y - c.y) - radius) - width / 2;
    const Point start{c.x + radius * std::cos(from), c.y + radius * std::sin(from)};
    const Point end{c.x + radius * std::cos(to), c.y + radius * std::sin(to)};
    return std::min(Length(p.x - start.x, p.y - start.y), Length(p.x - end.x, p.y - end.y)) - width / 2;
}

Point Turn(Point p, Point c, float angle) {
    const float s = std::sin(-angle), k = std::cos(-angle);
    const float x = p.x - c.x, y = p.y - c.y;
    return {c.x + x * k - y * s, c.y + x * s + y * k};
}

}  // namespace UiKit
