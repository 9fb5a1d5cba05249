#pragma once
// Tablets are told apart from phones by the screen's shape: a portrait screen squarer than 3:2.
namespace Utils {

class TabletDetector {
  public:
    static constexpr float TABLET_ASPECT_RATIO_THRESHOLD = 1.5f;

    // Screen height over width below the threshold; exactly 3:2 counts as a phone.
    static bool IsTablet();
};

}  // namespace Utils
