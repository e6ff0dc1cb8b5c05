#pragma once

#include "reportelement.h"

#include <QColor>
#include <QList>

#include <functional>

namespace Reports {

class IRowSource;

// The bands of a report, in the order they print.
enum class BandKind {
    ReportTitle,  // once, at the top of the first page
    PageHeader,   // at the top of every page (under the title on the first)
    MasterData,   // once per master row
    DetailHeader, // before the detail rows of a master row, again on a page they continue on
    DetailData,   // once per detail row of the master row
    Summary,      // once, after the last master row
    PageFooter,   // at the bottom of every page
};

// How one printed band looks: its fill and frame, for layouts that change them row by row.
struct BandStyle
{
    QColor background; // invalid: none
    QColor frameColor = Qt::black;
    Qt::PenStyle frame = Qt::NoPen; // a rectangle round the band
};

// A horizontal strip of the page with its elements. Heights are fixed: paging needs no painter.
struct Band
{
    using StyleHook = std::function<BandStyle(const IRowSource &rows, int row)>;
    using PrintWhen = std::function<bool(const IRowSource &master, int masterRow, int detailRows)>;

    BandKind kind = BandKind::MasterData;
    double heightMm = 6;
    BandStyle style;
    QList<ReportElement> elements;
    // Data bands: the look of one row (the band's own style when unset).
    StyleHook styleOf;
    // Detail header: whether it prints for a master row; unset, when the row has detail rows.
    PrintWhen printWhen;

    Band() = default;
    Band(BandKind bandKind, double height)
        : kind(bandKind)
        , heightMm(height)
    {}

    Band &add(const ReportElement &element)
    {
        elements << element;
        return *this;
    }
    Band &setBackground(const QColor &fill)
    {
        style.background = fill;
        return *this;
    }
    Band &setFrame(Qt::PenStyle pen, const QColor &color = Qt::black)
    {
        style.frame = pen;
        style.frameColor = color;
        return *this;
    }
};

} // namespace Reports
