#pragma once
// The pixel size a camera without a target texture renders to. Until the window layer reports the
// screen's size this is a settable size, by default a portrait phone screen.
namespace Engine::DisplaySize {

inline constexpr int kDefaultWidth = 1080;
inline constexpr int kDefaultHeight = 1920;

int Width();
int Height();
// Throws System::ArgumentOutOfRangeException for a side below 1.
void Set(int width, int height);
void Reset();

}  // namespace Engine::DisplaySize
