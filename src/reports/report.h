#pragma once

#include "band.h"

#include <QLocale>
#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>

namespace Reports {

class IRowSource;
class ReportPrivate;

// Paper and margins, in millimetres.
struct PageSetup
{
    QPageSize::PageSizeId size = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double leftMarginMm = 10;
    double topMarginMm = 10;
    double rightMarginMm = 10;
    double bottomMarginMm = 10;

    QPageLayout pageLayout() const;
    double bodyWidthMm() const;  // between the side margins
    double bodyHeightMm() const; // between the top and bottom margins
};

// A report definition with its data: a band of each kind at most, the master rows and, for
// each master row, its detail rows. The same report goes to PDF, printer, preview and
// spreadsheet. Bands are copied in: changing one afterwards changes nothing here.
class Report
{
public:
    using DetailSource = std::function<std::shared_ptr<const IRowSource>(int masterRow)>;

    Report();
    ~Report();
    Report(Report &&other) noexcept;
    Report &operator=(Report &&other) noexcept;
    Q_DISABLE_COPY(Report)

    void setName(const QString &name); // "Sipariş Raporu": document title, sheet name
    const QString &name() const;
    void setPage(const PageSetup &page);
    const PageSetup &page() const;
    // The separators numbers and dates are written with; the program's own by default.
    void setLocale(const QLocale &locale);
    const QLocale &locale() const;

    void setBand(const Band &band); // replaces a band of the same kind
    void removeBand(BandKind kind);
    const Band *band(BandKind kind) const; // nullptr when the report has none

    void setMasterRows(std::shared_ptr<const IRowSource> rows);
    const IRowSource &masterRows() const; // an empty source when none was set
    // Asked once per master row, when the report is laid out; the rows are kept from then on.
    void setDetailRows(DetailSource source);
    const IRowSource &detailRows(int masterRow) const; // an empty source when none

private:
    std::unique_ptr<ReportPrivate> d;
};

} // namespace Reports
