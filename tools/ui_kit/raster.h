#pragma once
// A small anti-aliased rasteriser over signed distances: a shape is a function giving the distance
// (in pixels, negative inside) from a point to its edge, and a pixel is covered by how far inside
// its centre lies. Pictures are premultiplied RGBA floats, y growing downwards.
#include <functional>
#include <vector>

namespace UiKit {

struct Point {
    float x = 0, y = 0;
};

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// From 0xRRGGBB and an opacity.
Rgba Hex(unsigned rgb, float alpha = 1);
Rgba Mix(Rgba a, Rgba b, float t);

using Shape = std::function<float(Point)>;
// The colour at a point (straight alpha).
using Paint = std::function<Rgba(Point)>;

class Picture {
  public:
    Picture(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Premultiplied.
    Rgba At(int x, int y) const { return _pixels[static_cast<std::size_t>(y * _width + x)]; }

    void Fill(const Shape& shape, const Paint& paint);
    void Fill(const Shape& shape, Rgba colour);
    // A soft shadow of the shape moved by `offset`, fading over `blur` pixels each side of its edge.
    void Shadow(const Shape& shape, Point offset, float blur, Rgba colour);

  private:
    void Blend(int x, int y, Rgba straight, float coverage);

    int _width;
    int _height;
    std::vector<Rgba> _pixels;
};

// Distances.
float Circle(Point p, Point centre, float radius);
float RoundBox(Point p, Point centre, Point half, float radius);
// A stroke from a to b with round caps, `width` across.
float Capsule(Point p, Point a, Point b, float width);
// A ring stroke of `width` along the circle from angle `from` to `to` (radians, clockwise from
// the positive x axis on screen), with round caps.
float Arc(Point p, Point centre, float radius, float width, float from, float to);
// `p` turned by -angle around `centre`: a shape drawn upright in the returned frame appears turned.
Point Turn(Point p, Point centre, float angle);
inline float Union(float a, float b) {
    return a < b ? a : b;
}
inline float Cut(float a, float b) {
    return a > -b ? a : -b;
}

}  // namespace UiKit
