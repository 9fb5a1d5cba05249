#pragma once
// The engine's static screen: size in pixels, density and the safe area (the part not covered by
// notches and system bars). One screen per process; the desktop window sets it from its size,
// tests set what they need. The size is the renderer's display size (engine/rendering/
// display_size.h): setting either sets both.
#include "engine/math/rect.h"

namespace Engine::Screen {

inline constexpr float kDefaultDpi = 420;

int Width();
int Height();
// Dots per inch.
float Dpi();
// Screen pixels, origin bottom-left; the whole screen unless set.
Rect SafeArea();

// Throws System::ArgumentOutOfRangeException for a size below 1. A safe area that was set is
// kept, clipped to the new size.
void SetSize(int width, int height);
// Throws System::ArgumentOutOfRangeException unless positive.
void SetDpi(float dpi);
// Clipped to the screen; throws System::ArgumentException when nothing of it lies on the screen.
void SetSafeArea(Rect area);
// The whole screen again.
void ClearSafeArea();
// Defaults: the display size's (1080 x 1920), 420 dpi, no safe area.
void Reset();

}  // namespace Engine::Screen
