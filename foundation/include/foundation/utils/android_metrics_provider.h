#pragma once
// The display metrics of the device, read once at first use and kept. On the desktop they come
// from a source that the composition sets (the window's display); without one, a fixed phone-like
// portrait display. A failed read fails that access and every later one; values are never
// partly set.
#include <functional>

namespace Utils {

struct DisplayMetrics {
    float density = 1;
    int densityDpi = 160;
    int heightPixels = 1280;
    int widthPixels = 720;
    float scaledDensity = 1;
    float xdpi = 160;
    float ydpi = 160;
};

class AndroidMetricsProvider {
  public:
    using Source = std::function<DisplayMetrics()>;

    static float Density();
    static int DensityDPI();
    static int HeightPixels();
    static int WidthPixels();
    static float ScaledDensity();
    static float XDPI();
    static float YDPI();

    // Replaces the source and forgets an earlier read; null restores the fixed display.
    static void SetSource(Source source);

  private:
    static const DisplayMetrics& Metrics();
};

}  // namespace Utils
