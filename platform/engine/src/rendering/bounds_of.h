#pragma once
// Boxes around vertices, boxes carried into another space, and whether a camera sees one.
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/matrix4x4.h"

namespace Engine::Rendering {

// Zero size at the origin for no points.
Bounds BoundsOf(const std::vector<Vector3>& points);
// The box around `bounds`'s corners moved by `matrix`.
Bounds Transformed(const Bounds& bounds, const Matrix4x4& matrix);
// False only when the box lies wholly outside one side of the clip volume of `viewProjection`.
bool Visible(const Bounds& world, const Matrix4x4& viewProjection);

}  // namespace Engine::Rendering
