#pragma once
// Places the children in a grid of equal cells, row by row or column by column from a start
// corner. The number of columns (or rows) is fixed by the constraint, or as many as fit the rect.
// The group reports the size its grid needs, so a content size fitter can size it.
#include "engine/math/vector2.h"
#include "engine/ui/layout_group.h"

namespace Engine::UI {

class GridLayoutGroup final : public Cloneable<GridLayoutGroup, LayoutGroup> {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    GridLayoutGroup() = default;
    GridLayoutGroup(const GridLayoutGroup&) = default;

    Corner StartCorner() const { return _startCorner; }
    void SetStartCorner(Corner corner);
    Axis StartAxis() const { return _startAxis; }
    void SetStartAxis(Axis axis);
    Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(Vector2 size);
    Vector2 Spacing() const { return _spacing; }
    void SetSpacing(Vector2 spacing);
    GridLayoutGroup::Constraint GetConstraint() const { return _constraint; }
    void SetConstraint(GridLayoutGroup::Constraint constraint);
    // At least 1.
    int ConstraintCount() const { return _constraintCount; }
    void SetConstraintCount(int count);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

  private:
    void SetCellsAlongAxis(int axis);

    Corner _startCorner = Corner::UpperLeft;
    Axis _startAxis = Axis::Horizontal;
    Vector2 _cellSize{100, 100};
    Vector2 _spacing;
    GridLayoutGroup::Constraint _constraint = GridLayoutGroup::Constraint::Flexible;
    int _constraintCount = 2;
};

}  // namespace Engine::UI
