/*
 * Holds what a report consists of: its page, locale, bands and row sources. Detail rows are
 * fetched when first asked for and kept per master row until either source is replaced.
 */
#include "report.h"

#include "rowsource.h"

#include <QHash>
#include <QRectF>

#include <map>

namespace Reports {

QPageLayout PageSetup::pageLayout() const
{
    return QPageLayout(QPageSize(size),
                       orientation,
                       QMarginsF(leftMarginMm, topMarginMm, rightMarginMm, bottomMarginMm),
                       QPageLayout::Millimeter);
}

double PageSetup::bodyWidthMm() const
{
    // fullRect() is the whole sheet with the orientation applied, so the margins come off here: A4
    // upright with 15 mm at each side leaves 210 - 30 = 180 mm.
    return pageLayout().fullRect(QPageLayout::Millimeter).width() - leftMarginMm - rightMarginMm;
}

double PageSetup::bodyHeightMm() const
{
    return pageLayout().fullRect(QPageLayout::Millimeter).height() - topMarginMm - bottomMarginMm;
}

class ReportPrivate
{
public:
    QString name;
    PageSetup page;
    QLocale locale;
    std::map<BandKind, Band> bands;
    // Never null, so masterRows() can dereference it unchecked.
    std::shared_ptr<const IRowSource> master = std::make_shared<RowTable>();
    Report::DetailSource detailSource;
    mutable QHash<int, std::shared_ptr<const IRowSource>> details;
    const RowTable empty;
};

Report::Report()
    : d(std::make_unique<ReportPrivate>())
{}

Report::~Report() = default;
Report::Report(Report &&other) noexcept = default;
Report &Report::operator=(Report &&other) noexcept = default;

void Report::setName(const QString &name)
{
    d->name = name;
}

const QString &Report::name() const
{
    return d->name;
}

void Report::setPage(const PageSetup &page)
{
    d->page = page;
}

const PageSetup &Report::page() const
{
    return d->page;
}

void Report::setLocale(const QLocale &locale)
{
    d->locale = locale;
}

const QLocale &Report::locale() const
{
    return d->locale;
}

void Report::setBand(const Band &band)
{
    // One band per kind: a second one replaces the first.
    d->bands.insert_or_assign(band.kind, band);
}

void Report::removeBand(BandKind kind)
{
    d->bands.erase(kind);
}

const Band *Report::band(BandKind kind) const
{
    const auto found = d->bands.find(kind);
    return found == d->bands.end() ? nullptr : &found->second;
}

void Report::setMasterRows(std::shared_ptr<const IRowSource> rows)
{
    d->master = rows ? std::move(rows) : std::make_shared<RowTable>();
    // Kept detail rows belong to row numbers of the old master.
    d->details.clear();
}

const IRowSource &Report::masterRows() const
{
    return *d->master;
}

void Report::setDetailRows(DetailSource source)
{
    d->detailSource = std::move(source);
    d->details.clear();
}

// The reference may dangle once setMasterRows() or setDetailRows() clears the kept rows.
const IRowSource &Report::detailRows(int masterRow) const
{
    if (!d->detailSource || masterRow < 0 || masterRow >= d->master->rowCount())
        return d->empty;
    auto found = d->details.find(masterRow);
    // A null answer is kept too, so the source is asked once per row and the empty table stands
    // in.
    if (found == d->details.end())
        found = d->details.insert(masterRow, d->detailSource(masterRow));
    return found.value() ? *found.value() : d->empty;
}

} // namespace Reports
