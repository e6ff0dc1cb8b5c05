#include "paginator.h"

#include <optional>

namespace Reports {

namespace {

// Rounding of millimetre sums must not push an exactly fitting band to the next page.
constexpr double FitToleranceMm = 1e-6;

// The height of the bands from `index` on that must stay on one page with it.
double keptHeight(const QList<FlowBand> &flow, qsizetype index)
{
    const FlowBand &band = flow.at(index);
    double height = band.heightMm;
    const auto kindAt = [&](qsizetype i) {
        return i < flow.size() ? std::optional<BandKind>(flow.at(i).kind) : std::nullopt;
    };
    if (band.kind == BandKind::MasterData) {
        qsizetype next = index + 1;
        if (kindAt(next) == BandKind::DetailHeader)
            height += flow.at(next++).heightMm;
        if (kindAt(next) == BandKind::DetailData)
            height += flow.at(next).heightMm;
    } else if (band.kind == BandKind::DetailHeader) {
        if (kindAt(index + 1) == BandKind::DetailData)
            height += flow.at(index + 1).heightMm;
    }
    return height;
}

class PageBuilder
{
public:
    PageBuilder(const PageFrame &frame, QList<PlacedPage> &pages)
        : m_frame(frame)
        , m_pages(pages)
    {}

    void startPage()
    {
        finishPage();
        m_pages.append(PlacedPage());
        m_top = 0;
        if (m_pages.size() == 1 && m_frame.titleHeightMm > 0)
            place({BandKind::ReportTitle, -1, -1, m_frame.titleHeightMm, {}}, false);
        if (m_frame.pageHeaderHeightMm > 0)
            place({BandKind::PageHeader, -1, -1, m_frame.pageHeaderHeightMm, {}}, false);
        m_flowOnPage = 0;
    }

    void finishPage()
    {
        if (m_pages.isEmpty() || m_frame.pageFooterHeightMm <= 0)
            return;
        const double footerTop = qMax(m_top, m_frame.bodyHeightMm - m_frame.pageFooterHeightMm);
        m_pages.last().append(
            {BandKind::PageFooter, -1, -1, footerTop, m_frame.pageFooterHeightMm, false, -1, 0});
    }

    double room() const
    {
        return m_frame.bodyHeightMm - m_frame.pageFooterHeightMm - m_top + FitToleranceMm;
    }

    bool pageHasFlow() const { return m_flowOnPage > 0; }

    void place(const FlowBand &band,
               bool repeated,
               int flow = -1,
               double offsetMm = 0,
               double heightMm = -1)
    {
        const double height = heightMm < 0 ? band.heightMm : heightMm;
        m_pages.last().append(
            {band.kind, band.masterRow, band.detailRow, m_top, height, repeated, flow, offsetMm});
        m_top += height;
    }

    void placeFlow(const FlowBand &band,
                   int flow,
                   bool repeated = false,
                   double offsetMm = 0,
                   double heightMm = -1)
    {
        place(band, repeated, flow, offsetMm, heightMm);
        ++m_flowOnPage;
    }

private:
    const PageFrame &m_frame;
    QList<PlacedPage> &m_pages;
    double m_top = 0;
    int m_flowOnPage = 0;
};

} // namespace

QList<PlacedPage> Paginator::paginate(const PageFrame &frame, const QList<FlowBand> &flow)
{
    QList<PlacedPage> pages;
    PageBuilder builder(frame, pages);
    builder.startPage();

    qsizetype detailHeader = -1; // of the master row whose details are printing
    const auto newPage = [&](const FlowBand &band) {
        builder.startPage();
        // A continued detail row takes its header along to the new page.
        if (band.kind == BandKind::DetailData && detailHeader >= 0)
            builder.placeFlow(flow.at(detailHeader), int(detailHeader), true);
    };
    for (qsizetype i = 0; i < flow.size(); ++i) {
        const FlowBand &band = flow.at(i);
        if (band.kind == BandKind::MasterData || band.kind == BandKind::Summary)
            detailHeader = -1;
        else if (band.kind == BandKind::DetailHeader)
            detailHeader = i;

        // On a fresh page the band is placed whatever its height: kept-together bands that do
        // not fit even there are parted.
        if (keptHeight(flow, i) > builder.room() && builder.pageHasFlow())
            newPage(band);
        // Too tall for any page: cut at the last break that fits, the rest on the next pages.
        double offset = 0;
        while (band.heightMm - offset > builder.room()) {
            double cut = offset;
            for (const double at : band.breaksMm) {
                if (at > offset && at - offset <= builder.room())
                    cut = at;
            }
            if (cut <= offset)
                break;
            builder.placeFlow(band, int(i), false, offset, cut - offset);
            newPage(band);
            offset = cut;
        }
        builder.placeFlow(band, int(i), false, offset, band.heightMm - offset);
    }
    builder.finishPage();
    return pages;
}

} // namespace Reports
