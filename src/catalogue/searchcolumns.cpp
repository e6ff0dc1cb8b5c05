/*
 * Builds the column lists of the search window's result grid and basket grid, tying each caption
 * to a dataset field or a row button. Number patterns of the results come from a shared table
 * looked up by field. Each call builds a fresh list, so setting it again brings back the starting
 * widths and visibility.
 */
#include "searchcolumns.h"

#include "catalogueconstants.h"
#include "producticons.h"

#include "common/formats.h"

using namespace Qt::StringLiterals;

namespace Catalogue::SearchColumns {

namespace {

// Starting widths the grid then shares out over its width; icon and number columns take their
// caption's.
constexpr int CodeWidth = 130;
constexpr int NameWidth = 300;
constexpr int ButtonWidth = 104;
constexpr int OemWidth = 120;
constexpr int BrandWidth = 110;

// The first table entry with this field wins; a field without an entry gets an empty pattern.
QString patternOf(const QString &field)
{
    for (const FieldFormat &format : SearchFieldFormats) {
        if (field == QStringView(format.field))
            return QString::fromUtf16(format.pattern);
    }
    return {};
}

} // namespace

QList<Widgets::GridColumn> results()
{
    using Widgets::GridColumn;
    namespace Icons = ProductIcons;
    // The stock columns differ in caption and field only; one icon list and one state index serve
    // them all.
    auto stock = [](const QString &caption, const QString &field) {
        return GridColumn::icon(caption, field, Icons::stock(), Icons::stockIndex());
    };
    // MIKTAR and KAMPANYADURUMU each feed an icon column and a hidden text column. The text
    // columns carry names of their own, because saved column choices are keyed by name and must
    // tell the two apart.
    return {
        stock(u"Ana Depo"_s, u"MIKTAR"_s).setCentredCell(),
        stock(u"Şube"_s, u"MIKTAR2"_s),
        stock(u"Şube 2"_s, u"MIKTAR3"_s),
        GridColumn::icon(u"Kmpny"_s, u"KAMPANYADURUMU"_s, Icons::campaign(), Icons::campaignIndex())
            .setCentredCell(),
        GridColumn::text(u"Ürün Kodu"_s, CodeField).setWidth(CodeWidth).setWholeWords(),
        GridColumn::text(u"Ürün Adı"_s, u"ADI"_s).setWidth(NameWidth),
        GridColumn::text(u"Oem No"_s, u"OZELALAN1"_s).setWidth(OemWidth).setWholeWords(),
        GridColumn::text(u"Oem No 2"_s, u"OZELALAN6"_s).setWidth(OemWidth).setWholeWords(),
        GridColumn::number(u"Liste Fiyatı"_s, u"FIYATI"_s, patternOf(u"FIYATI"_s)).setHidden(),
        GridColumn::text(u"Sembol"_s, u"SEMBOL"_s).setHidden(),
        GridColumn::text(u"Stok Durumu"_s, u"MIKTAR"_s).setName(u"Stok Durumu"_s).setHidden(),
        GridColumn::text(u"Marka"_s, u"MARKA"_s).setWidth(BrandWidth),
        GridColumn::text(u"Birim"_s, u"BIRIM"_s).setHidden(),
        GridColumn::number(u"1. İskonto Oranı %"_s, u"ISKONTO"_s),
        GridColumn::number(u"2. İskonto Oranı %"_s, u"ISKONTO2"_s).setHidden(),
        GridColumn::number(u"Net Fiyat (KDV Dahil)"_s,
                           u"ISKONTOLUSU"_s,
                           patternOf(u"ISKONTOLUSU"_s)),
        GridColumn::icon(u"Resim"_s, u"RESIMDURUM"_s, Icons::picture(), Icons::pictureIndex()),
        GridColumn::button(AddToBasket).setWidth(ButtonWidth),
        GridColumn::text(QString(), u"KAMPANYADURUMU"_s)
            .setName(u"KAMPANYADURUMU_METIN"_s)
            .setHidden()
            .setNeverOffered(),
    };
}

QList<Widgets::GridColumn> basket()
{
    using Widgets::GridColumn;
    // The panel finds the two button columns by these same constants to learn which one was
    // pressed, and it sums TUTAR by field name.
    return {
        GridColumn::text(u"Ürün Kodu"_s, u"KODU"_s),
        GridColumn::text(u"Ürün Adı"_s, u"STOKADI"_s),
        GridColumn::number(u"Miktar"_s, u"MIKTAR"_s),
        GridColumn::number(u"Fiyat"_s, u"FIYAT"_s, QString::fromUtf16(Common::AmountPattern)),
        GridColumn::number(u"Tutar"_s, u"TUTAR"_s, QString::fromUtf16(Common::AmountPattern)),
        GridColumn::date(u"Tarih-Saat"_s, u"SAAT"_s, u"dd.mm.yyyy hh:nn:ss"_s),
        GridColumn::button(ChangeQuantity),
        GridColumn::button(Remove),
    };
}

} // namespace Catalogue::SearchColumns
