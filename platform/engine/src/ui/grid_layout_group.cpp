/*
 * Places children in equal cells, filling rows or columns from a chosen corner. The horizontal
 * input step collects the children and works out widths, the horizontal layout step gives them the
 * cell size, the vertical input step derives the row count, and the vertical layout step positions
 * them on both axes. The steps have to run in that order, because later ones rely on the child
 * list and on sizes left by earlier ones. Setters ask for a new layout when SetProperty reports a
 * change.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Engine::UI {

namespace {
// Rounds count / per up. The 0.001 taken off keeps a quotient that float rounding pushed just
// above a whole number from gaining an extra line: 6 / 3 gives ceil(1.999) = 2, while 7 / 3 gives
// ceil(2.332) = 3.
int CeilDiv(int count, int per) {
    return static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(per) - 0.001f));
}
// How many cells of `cell` with `spacing` fit into `space`; at least 1.
int CellsThatFit(float space, float cell, float spacing) {
    // A cell that takes no room cannot be a divisor, so the number is unbounded here;
    // SetCellsAlongAxis later clamps it to the child or line count.
    if (cell + spacing <= 0) return INT_MAX;
    // n cells have n - 1 gaps, hence the spacing added to the space: 320 with cells of 100 and
    // gaps of 10 gives 330 / 110 = 3. The 0.001 stops an exact fit from rounding down to 2.
    return std::max(1, static_cast<int>(std::floor((space + spacing + 0.001f) / (cell + spacing))));
}
}  // namespace

void GridLayoutGroup::SetStartCorner(Corner corner) {
    if (SetProperty(_startCorner, corner)) SetDirty();
}
void GridLayoutGroup::SetStartAxis(Axis axis) {
    if (SetProperty(_startAxis, axis)) SetDirty();
}
void GridLayoutGroup::SetCellSize(Vector2 size) {
    if (SetProperty(_cellSize, size)) SetDirty();
}
void GridLayoutGroup::SetSpacing(Vector2 spacing) {
    if (SetProperty(_spacing, spacing)) SetDirty();
}
void GridLayoutGroup::SetConstraint(GridLayoutGroup::Constraint constraint) {
    if (SetProperty(_constraint, constraint)) SetDirty();
}
void GridLayoutGroup::SetConstraintCount(int count) {
    // At least 1, because the count is used as a divisor when rows or columns are derived from the
    // number of children.
    if (SetProperty(_constraintCount, std::max(1, count))) SetDirty();
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    // Has to come first: the base call refills the child list that is counted below and reused by
    // the three later steps.
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(RectChildren().size());
    int minColumns = 1, preferredColumns = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = _constraintCount;
    } else if (_constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, _constraintCount);
    } else {
        // Prefers a roughly square block: 10 children give ceil(3.16) = 4 columns, while the
        // minimum stays at one.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    const float padding = static_cast<float>(Padding().Horizontal());
    // One gap too many is counted and then taken off: 3 columns of 100 with gaps of 10 and padding
    // of 20 need 20 + 330 - 10 = 340. The -1 stands for no flexible size, as GetLayoutProperty
    // skips negative values.
    SetLayoutInputForAxis(
        padding + (_cellSize.x + _spacing.x) * static_cast<float>(minColumns) - _spacing.x,
        padding + (_cellSize.x + _spacing.x) * static_cast<float>(preferredColumns) - _spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(RectChildren().size());
    int minRows = 0;
    if (_constraint == Constraint::FixedColumnCount) {
        minRows = CeilDiv(count, _constraintCount);
    } else if (_constraint == Constraint::FixedRowCount) {
        minRows = _constraintCount;
    } else {
        // Reads the width as the horizontal layout pass left it; run earlier, this would count
        // columns for an outdated width.
        const float width = RectTransform().Rect().width - static_cast<float>(Padding().Horizontal());
        const int columns = CellsThatFit(width, _cellSize.x, _spacing.x);
        minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(columns)));
    }
    const float space = static_cast<float>(Padding().Vertical()) +
                        (_cellSize.y + _spacing.y) * static_cast<float>(minRows) - _spacing.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    SetCellsAlongAxis(0);
}
void GridLayoutGroup::SetLayoutVertical() {
    SetCellsAlongAxis(1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto children = RectChildren();
    const int count = static_cast<int>(children.size());
    if (axis == 0) {
        // Sizes in the horizontal pass; positions (both axes) in the vertical one, which changes no
        // size the horizontal pass depends on.
        for (auto* child : children) {
            child->SetAnchorMin(Vector2::Up());
            child->SetAnchorMax(Vector2::Up());
            child->SetSizeDelta(_cellSize);
        }
        return;
    }
    // With no children the clamps below would get an upper bound of 0 under a lower bound of 1,
    // which std::clamp does not allow.
    if (count == 0) return;
    const Engine::Rect area = RectTransform().Rect();
    int cellsX = 1, cellsY = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        cellsX = _constraintCount;
        // Integer division rounded up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
        if (count > cellsX) cellsY = (count + cellsX - 1) / cellsX;
    } else if (_constraint == Constraint::FixedRowCount) {
        cellsY = _constraintCount;
        if (count > cellsY) cellsX = (count + cellsY - 1) / cellsY;
    } else {
        cellsX =
            CellsThatFit(area.width - static_cast<float>(Padding().Horizontal()), _cellSize.x, _spacing.x);
        cellsY =
            CellsThatFit(area.height - static_cast<float>(Padding().Vertical()), _cellSize.y, _spacing.y);
    }
    // The corner's number holds two flips: odd values start from the right, values 2 and 3 from
    // the bottom.
    const int cornerX = static_cast<int>(_startCorner) % 2;
    const int cornerY = static_cast<int>(_startCorner) / 2;
    const int perMainAxis = _startAxis == Axis::Horizontal ? cellsX : cellsY;
    const int lines =
        static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(perMainAxis)));
    // Shrinks the grid to the cells in use, so that alignment acts on the filled block: 2 children
    // in 4 fixed columns, filled by rows, give a width of 2 cells.
    const int actualX =
        _startAxis == Axis::Horizontal ? std::clamp(cellsX, 1, count) : std::clamp(cellsX, 1, lines);
    const int actualY =
        _startAxis == Axis::Horizontal ? std::clamp(cellsY, 1, lines) : std::clamp(cellsY, 1, count);
    const Vector2 required{
        static_cast<float>(actualX) * _cellSize.x + static_cast<float>(actualX - 1) * _spacing.x,
        static_cast<float>(actualY) * _cellSize.y + static_cast<float>(actualY - 1) * _spacing.y};
    const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        // The index wraps along the start axis and steps across it after each full line: with 3
        // per row, child 4 lands at x 1, y 1.
        int x = _startAxis == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int y = _startAxis == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
        // Mirrors inside the used block, so with actualX 3 column 0 becomes column 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        auto& child = *children[static_cast<std::size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (_cellSize.x + _spacing.x) * static_cast<float>(x), _cellSize.x,
                          1);
        SetChildAlongAxis(child, 1, start.y + (_cellSize.y + _spacing.y) * static_cast<float>(y), _cellSize.y,
                          1);
    }
}

}  // namespace Engine::UI
