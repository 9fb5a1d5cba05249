#pragma once
#include <string_view>

namespace Game::CameraKeypoints {

// The framings of the pet's scene camera.
enum class MainSceneCameraKeypointType : int {
    Default = 0,
    Face = 1,
    EyeLeft = 2,
    EyeRight = 3,
    BrowLeft = 4,
    BrowRight = 5,
    Mouth = 6,
    Assistant = 7,
};

// The member's name ("Mouth"); the adjuster names missing framings with it.
std::string_view ToString(MainSceneCameraKeypointType type);

}  // namespace Game::CameraKeypoints
