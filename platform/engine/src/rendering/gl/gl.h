#pragma once
// The one place the engine's drawing code takes its GL declarations from. Entry points come from
// linking libGLESv2 (the vendor-neutral dispatcher routes them to the current context's driver),
// so there is no loader table to keep in step.
#include <GLES3/gl3.h>
