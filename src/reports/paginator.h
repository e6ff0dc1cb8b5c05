#pragma once

#include "band.h"

#include <QList>

namespace Reports {

// One band to print, in print order: which band and for which row, and how tall it is (grown
// to hold its wrapped texts).
struct FlowBand
{
    BandKind kind = BandKind::MasterData;
    int masterRow = -1;
    int detailRow = -1;
    double heightMm = 0;
    // Where a band taller than a page may be cut, from its top, ascending (between the lines of
    // its wrapped texts). Empty: it is never cut.
    QList<double> breaksMm;
};

// A band placed on a page. `topMm` is measured from the top of the page's body (inside the
// margins). A repeated band is a detail header printed again where its rows continue. A band
// cut across pages is placed in pieces: each shows `heightMm` of it from `offsetMm` on.
struct PlacedBand
{
    BandKind kind = BandKind::MasterData;
    int masterRow = -1;
    int detailRow = -1;
    double topMm = 0;
    double heightMm = 0;
    bool repeated = false;
    int flow = -1; // its index in the flow; -1 for the page's fixed parts
    double offsetMm = 0;
};

using PlacedPage = QList<PlacedBand>;

// The page's fixed parts; a height of 0 means the report has no such band.
struct PageFrame
{
    double bodyHeightMm = 0;
    double titleHeightMm = 0;
    double pageHeaderHeightMm = 0;
    double pageFooterHeightMm = 0;
};

// Breaks a flow of bands into pages. Plain arithmetic on heights, no painter, so it is tested
// from a table of cases.
//
// Every page gets the page header at its top (under the report title on the first page) and the
// page footer at its bottom; the flow fills the room between. A band that does not fit starts
// a new page, and so do the bands it must not be parted from: a master row with its detail
// header and first detail row, a detail header with its first detail row. Detail rows that
// continue on a new page get their detail header again. A band taller than a whole page is cut
// at its break points, a piece on each page; one without break points is still placed, alone on
// its page, so the report always ends.
class Paginator
{
public:
    static QList<PlacedPage> paginate(const PageFrame &frame, const QList<FlowBand> &flow);
};

} // namespace Reports
