#pragma once

#include <QColor>

#include <functional>

namespace Widgets {

// Colours a window gives a row or a cell of a DataGrid; an invalid colour keeps the grid's own.
struct GridCellStyle
{
    QColor background;
    QColor foreground;
};

// Asked while painting, only for the rows on screen; rows are rows of the bound model.
using GridRowStyle = std::function<GridCellStyle(int sourceRow)>;
using GridCellStyleHook = std::function<GridCellStyle(int sourceRow, int column)>;

} // namespace Widgets
