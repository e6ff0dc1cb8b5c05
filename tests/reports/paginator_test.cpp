#include "reports/paginator.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Reports::BandKind;
using Reports::FlowBand;

namespace {

// Flow and pages written as short texts: "M0" a master row, "H0" its detail header, "D0.1" its
// second detail row, "S" the summary; on pages also "T" the title, "P" the page header, "F" the
// page footer and "H0*" a repeated detail header. Pages are separated by " | ".
QList<FlowBand> flowOf(const QString &text, double heightMm)
{
    QList<FlowBand> flow;
    for (const QString &token : text.split(u' ', Qt::SkipEmptyParts)) {
        FlowBand band;
        band.heightMm = heightMm;
        const QStringList rows = token.mid(1).split(u'.');
        band.masterRow = rows.value(0).isEmpty() ? -1 : rows.value(0).toInt();
        band.detailRow = rows.size() > 1 ? rows.value(1).toInt() : -1;
        switch (token.at(0).unicode()) {
        case u'M':
            band.kind = BandKind::MasterData;
            break;
        case u'H':
            band.kind = BandKind::DetailHeader;
            break;
        case u'D':
            band.kind = BandKind::DetailData;
            break;
        case u'S':
            band.kind = BandKind::Summary;
            break;
        default:
            ADD_FAILURE() << "unknown band " << token.toStdString();
        }
        flow << band;
    }
    return flow;
}

QString textOf(const QList<Reports::PlacedPage> &pages)
{
    QStringList pageTexts;
    for (const Reports::PlacedPage &page : pages) {
        QStringList bands;
        for (const Reports::PlacedBand &band : page) {
            switch (band.kind) {
            case BandKind::ReportTitle:
                bands << u"T"_s;
                break;
            case BandKind::PageHeader:
                bands << u"P"_s;
                break;
            case BandKind::PageFooter:
                bands << u"F"_s;
                break;
            case BandKind::Summary:
                bands << u"S"_s;
                break;
            case BandKind::MasterData:
                bands << u"M%1"_s.arg(band.masterRow);
                break;
            case BandKind::DetailHeader:
                bands << u"H%1%2"_s.arg(band.masterRow).arg(band.repeated ? u"*"_s : QString());
                break;
            case BandKind::DetailData:
                bands << u"D%1.%2"_s.arg(band.masterRow).arg(band.detailRow);
                break;
            }
        }
        pageTexts << bands.join(u' ');
    }
    return pageTexts.join(u" | "_s);
}

struct PagingCase
{
    const char *name;
    Reports::PageFrame frame;
    double bandHeightMm; // every flow band
    const char16_t *flow;
    const char16_t *pages;
};

class Paging : public ::testing::TestWithParam<PagingCase>
{};

TEST_P(Paging, BreaksTheFlowIntoPages)
{
    const PagingCase &c = GetParam();
    const auto pages = Reports::Paginator::paginate(c.frame,
                                                    flowOf(QString::fromUtf16(c.flow),
                                                           c.bandHeightMm));
    EXPECT_EQ(textOf(pages).toStdString(), QString::fromUtf16(c.pages).toStdString());
}

// Body 100 mm; title 10, page header 10, footer 10: the first page has 70 mm for the flow, the
// others 80. With 10 mm bands that is 7 bands on the first page and 8 on the next.
constexpr Reports::PageFrame Frame{100, 10, 10, 10};

INSTANTIATE_TEST_SUITE_P(
    Bands,
    Paging,
    ::testing::Values(
        PagingCase{"empty_report_is_one_page_of_fixed_parts", Frame, 10, u"", u"T P F"},
        PagingCase{"without_title_header_or_footer", {100, 0, 0, 0}, 50, u"M0 M1 M2", u"M0 M1 | M2"},
        PagingCase{"a_page_filled_exactly_keeps_its_last_band",
                   Frame,
                   10,
                   u"M0 M1 M2 M3 M4 M5 M6",
                   u"T P M0 M1 M2 M3 M4 M5 M6 F"},
        PagingCase{"one_more_band_starts_a_page_with_the_page_header",
                   Frame,
                   10,
                   u"M0 M1 M2 M3 M4 M5 M6 M7",
                   u"T P M0 M1 M2 M3 M4 M5 M6 F | P M7 F"},
        // M1 would fit at 50-60 mm, but its header and first line (to 80) would not.
        PagingCase{"a_master_row_is_not_parted_from_its_header_and_first_line",
                   Frame,
                   10,
                   u"M0 H0 D0.0 D0.1 D0.2 M1 H1 D1.0",
                   u"T P M0 H0 D0.0 D0.1 D0.2 F | P M1 H1 D1.0 F"},
        PagingCase{"a_detail_header_is_not_left_alone_at_the_bottom",
                   Frame,
                   10,
                   u"M0 H0 D0.0 D0.1 D0.2 D0.3 H0 D0.4",
                   u"T P M0 H0 D0.0 D0.1 D0.2 D0.3 F | P H0 D0.4 F"},
        PagingCase{"continued_detail_rows_repeat_their_header",
                   Frame,
                   10,
                   u"M0 H0 D0.0 D0.1 D0.2 D0.3 D0.4 D0.5 D0.6 M1",
                   u"T P M0 H0 D0.0 D0.1 D0.2 D0.3 D0.4 F | P H0* D0.5 D0.6 M1 F"},
        PagingCase{"a_new_master_row_does_not_repeat_the_previous_header",
                   Frame,
                   10,
                   u"M0 H0 D0.0 D0.1 D0.2 D0.3 D0.4 M1 M2",
                   u"T P M0 H0 D0.0 D0.1 D0.2 D0.3 D0.4 F | P M1 M2 F"},
        PagingCase{"a_summary_that_does_not_fit_goes_to_a_new_page",
                   Frame,
                   10,
                   u"M0 M1 M2 M3 M4 M5 M6 S",
                   u"T P M0 M1 M2 M3 M4 M5 M6 F | P S F"},
        // 90 mm bands never fit in 70 or 80 mm: each is placed alone and the report ends.
        PagingCase{"bands_taller_than_a_page_stand_alone", Frame, 90, u"M0 M1", u"T P M0 F | P M1 F"},
        // 45 mm: a master with its first line (90) fits nowhere; it is parted, not looped.
        PagingCase{"kept_bands_taller_than_a_page_are_parted",
                   Frame,
                   45,
                   u"M0 D0.0 D0.1",
                   u"T P M0 F | P D0.0 F | P D0.1 F"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Paging, FooterSitsAtTheBottomAndBandsFollowEachOther)
{
    const auto pages = Reports::Paginator::paginate(Frame, flowOf(u"M0 H0 D0.0"_s, 7.5));
    ASSERT_EQ(pages.size(), 1);
    QList<double> tops;
    for (const Reports::PlacedBand &band : pages.first())
        tops << band.topMm;
    EXPECT_EQ(tops, (QList<double>{0, 10, 20, 27.5, 35, 90}));
}

} // namespace

namespace {

// A band taller than any page is cut at its last break that fits, a piece on each page; the
// band before it keeps its page and the one after follows the last piece.
TEST(Paging, ABandTallerThanAPageIsCutAtItsBreaks)
{
    QList<FlowBand> flow = flowOf(u"M0 M1 M2"_s, 10);
    flow[1].heightMm = 200;
    for (double at = 5; at < 200; at += 5)
        flow[1].breaksMm << at;
    // Pages hold 70 mm of flow on the first and 80 on the others; M1 does not fit beside M0.
    const auto pages = Reports::Paginator::paginate(Frame, flow);
    EXPECT_EQ(textOf(pages).toStdString(), "T P M0 F | P M1 F | P M1 F | P M1 M2 F");
    QList<std::pair<double, double>> pieces; // offset and height of each piece of M1
    for (const Reports::PlacedPage &page : pages) {
        for (const Reports::PlacedBand &band : page) {
            if (band.masterRow == 1) {
                pieces.append({band.offsetMm, band.heightMm});
                EXPECT_EQ(band.flow, 1);
            }
        }
    }
    EXPECT_EQ(pieces, (QList<std::pair<double, double>>{{0, 80}, {80, 80}, {160, 40}}));
}

} // namespace
