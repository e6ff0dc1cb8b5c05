/*
 * Writes the base data that the rest of the demo ERP refers to, one method per family of tables.
 * codes() has to run before catalogue(), which reads the group keys left in m_groups and the unit
 * keys left in m_unitIds. rates() has to run before it too, because it fills m_rates, from which
 * rateOn() converts the list prices. catalogue() then writes each product to up to six tables and
 * appends it to m_products, the list kept in memory for later steps. The random choices come from
 * the one generator m_rng, so adding, dropping or moving a draw changes what is drawn after it.
 */
#include "demobuilder_p.h"

#include "demopictures.h"
#include "productsearch.h"

using namespace Qt::StringLiterals;

// The distributor, its code tables (units, brands, groups, VAT, currencies, price names,
// delivery methods, the discount matrix), daily exchange rates, the products with their prices,
// units, stock and pictures.

namespace DevDb {

namespace {
// USER_PROGRAM.BOLUMID of files attached to products.
constexpr int ProductFilesSection = 12000;
} // namespace

// The inserts are joined by &&, so the first row that fails ends the method, with its error kept
// by insert(). The depots go in as branches 1 to 3, in this order. catalogue() addresses depots by
// number, from MainDepot to SecondBranchDepot, and not by KOD, so a depot added, dropped or moved
// here has to be matched there.
bool DemoGenerator::Builder::company()
{
    return insert(u"FIRMA"_s,
                  {{u"KOD"_s, u"AVR"_s},
                   {u"ADI"_s, u"AVREL OTOMOTİV YEDEK PARÇA SAN. VE TİC. A.Ş."_s},
                   {u"DEVIRTARIHI"_s, m_carryOver.startOfDay()},
                   {u"VERGIDAIRESI"_s, u"ULUDAĞ"_s},
                   {u"VERGINO"_s, u"0000000000"_s},
                   {u"ADRES1"_s, u"ORGANİZE SANAYİ BÖLGESİ 7. CADDE NO: 14"_s},
                   {u"ADRES2"_s, u"NİLÜFER"_s},
                   {u"SEHIR"_s, u"BURSA"_s},
                   {u"TELEFON"_s, u"(0224) 000 00 00"_s},
                   {u"FAX"_s, u"(0224) 000 00 01"_s},
                   {u"EMAIL"_s, u"b2b@avrel.example"_s},
                   {u"WEB"_s, u"www.avrel.example"_s}})
           && insert(u"DEPO"_s,
                     {{u"KOD"_s, u"01"_s}, {u"ADI"_s, u"MERKEZ DEPO"_s}, {u"SUBEID"_s, 1}})
           && insert(u"DEPO"_s,
                     {{u"KOD"_s, u"02"_s}, {u"ADI"_s, u"İSTANBUL ŞUBE"_s}, {u"SUBEID"_s, 2}})
           && insert(u"DEPO"_s,
                     {{u"KOD"_s, u"03"_s}, {u"ADI"_s, u"ANKARA ŞUBE"_s}, {u"SUBEID"_s, 3}});
}

// Two ways of handling errors meet here: insert() is tested at once, while the many grup() calls
// are not tested one by one. Their failures surface in the last line, through m_error.
bool DemoGenerator::Builder::codes()
{
    // The order of the rows matters. catalogue() stores GroupDef::vatId as the key of a KDV row
    // without looking it up by code, so new rates belong at the end of the list.
    for (const auto &[code, rate, text] : std::initializer_list<
             std::tuple<QString, double, QString>>{{u"KDV18"_s, 18.0, u"KDV %18"_s},
                                                   {u"KDV8"_s, 8.0, u"KDV %8"_s},
                                                   {u"KDV1"_s, 1.0, u"KDV %1"_s},
                                                   {u"KDV20"_s, 20.0, u"KDV %20"_s},
                                                   {u"KDV10"_s, 10.0, u"KDV %10"_s}}) {
        if (!insert(u"KDV"_s, {{u"KOD"_s, code}, {u"ORAN"_s, rate}, {u"IZAH"_s, text}}))
            return false;
    }
    // TL, USD, EUR, in this order: rates() writes its series for the currency keys 2 and 3, which
    // are the second and third rows when keys count up from 1.
    if (!insert(u"DOVIZ"_s,
                {{u"KOD"_s, u"TL"_s}, {u"ADI"_s, u"TÜRK LİRASI"_s}, {u"SEMBOL"_s, u"TL"_s}})
        || !insert(u"DOVIZ"_s,
                   {{u"KOD"_s, u"USD"_s}, {u"ADI"_s, u"AMERİKAN DOLARI"_s}, {u"SEMBOL"_s, u"$"_s}})
        || !insert(u"DOVIZ"_s, {{u"KOD"_s, u"EUR"_s}, {u"ADI"_s, u"EURO"_s}, {u"SEMBOL"_s, u"€"_s}}))
        return false;
    // Only these three units are remembered, since PartDef::unit indexes m_unitIds, which has room
    // for three. METRE exists in the table alone; giving it to a part would need a larger array.
    m_unitIds[Piece] = grup(GrupType::Unit, u"ADET"_s, u"AD"_s);
    m_unitIds[Set] = grup(GrupType::Unit, u"TAKIM"_s, u"TK"_s);
    m_unitIds[Litre] = grup(GrupType::Unit, u"LİTRE"_s, u"LT"_s);
    grup(GrupType::Unit, u"METRE"_s, u"MT"_s);
    for (const BrandDef &brand : brands())
        grup(GrupType::Brand, QString::fromUtf16(brand.name), QString::fromUtf16(brand.prefix));
    for (const GroupDef &group : productGroups())
        grup(GrupType::ProductGroup, QString::fromUtf16(group.name));
    for (const VehicleDef &vehicle : vehicles())
        grup(GrupType::VehicleModel, QString::fromUtf16(vehicle.name));
    for (const char16_t *name : DiscountGroups)
        grup(GrupType::DiscountGroup, QString::fromUtf16(name));
    for (const char16_t *name : CustomerGroups)
        grup(GrupType::CustomerGroup, QString::fromUtf16(name));
    grup(GrupType::Country, u"TÜRKİYE"_s, u"TR"_s);
    for (const CityDef &city : cities())
        grup(GrupType::City, QString::fromUtf16(city.name));
    grup(GrupType::BankMarker, u"EVET"_s);
    grup(GrupType::BankMarker, u"HAYIR"_s);
    for (const QString &plan : {u"PEŞİN"_s, u"30 GÜN VADE"_s, u"60 GÜN VADE"_s})
        grup(GrupType::PaymentPlan, plan);
    grup(GrupType::PriceName, QString::fromUtf16(SalesPriceName));
    grup(GrupType::PriceName, QString::fromUtf16(CampaignPriceName));
    grup(GrupType::PriceName, u"ALIŞ FİYATI"_s);
    for (const QString &method :
         {u"ANLAŞMALI KARGO"_s, u"KENDİ ARACIMIZLA"_s, u"MÜŞTERİ TESLİM ALACAK"_s, u"AMBAR"_s})
        grup(GrupType::DeliveryMethod, method);
    grup(GrupType::VoucherGroup, u"B2B SANAL POS TAHSİLAT"_s);
    grup(GrupType::VoucherGroup, u"ŞUBE TAHSİLAT"_s);
    // One row for each pair of the 3 customer groups and 4 discount groups, 12 in all. Both kinds
    // of group must be in m_groups by now, because grupId() gives 0 for a name it does not know
    // and reports nothing. discounts() reads the same DiscountMatrix, so its rates agree with
    // these rows.
    for (int c = 0; c < 3; ++c) {
        for (int d = 0; d < 4; ++d) {
            if (!insert(u"ISKMATRIS_GRUP"_s,
                        {{u"CARIGRUPID"_s,
                          grupId(GrupType::CustomerGroup, QString::fromUtf16(CustomerGroups[c]))},
                         {u"STOKGRUPID"_s,
                          grupId(GrupType::DiscountGroup, QString::fromUtf16(DiscountGroups[d]))},
                         {u"ISKONTO1"_s, DiscountMatrix[c][d][0]},
                         {u"ISKONTO2"_s, DiscountMatrix[c][d][1]},
                         {u"ISKONTO3"_s, 0.0}}))
                return false;
        }
    }
    // Catches a failed grup() call above: insert() sets m_error and nothing clears it. After
    // several failures the text is that of the last one.
    return m_error.isEmpty();
}

// Daily rates of USD and EUR from a little before the carry-over to today.
bool DemoGenerator::Builder::rates()
{
    // One statement serves both currencies and every day, with all five columns set anew before
    // each execute().
    RowInsert statement(m_db,
                        u"KURGIRIS"_s,
                        {u"DOVIZID"_s, u"TARIH"_s, u"KURVALUE"_s, u"ALISKURU"_s, u"SATISKURU"_s});
    // Starting ten days early gives dates shortly before the carry-over a rate of their own. For
    // still earlier dates rateOn() falls back to the first one.
    const QDate first = m_carryOver.addDays(-10);
    const int days = int(first.daysTo(m_today));
    for (const auto &[currency, start, end] :
         {std::tuple{2, 30.10, 34.60}, std::tuple{3, 32.70, 37.90}}) {
        double rate = start;
        // The daily factor that leads from start to end in `days` steps. For USD over 365 days it
        // is (34.60 / 30.10)^(1/365), about 1.00038, or 0.04 % a day. max() keeps the division
        // defined for a span of zero days.
        const double drift = std::pow(end / start, 1.0 / std::max(days, 1));
        for (QDate day = first; day <= m_today; day = day.addDays(1)) {
            // Each day adds noise of up to 0.3 % either way to the drift, so the last rate lands
            // near `end` and not exactly on it. The unrounded rate is carried to the next day;
            // only `value` is rounded, so rounding errors do not add up.
            rate *= drift * (1.0 + (m_rng.generateDouble() - 0.5) * 0.006);
            const double value = std::round(rate * 10000.0) / 10000.0;
            // The same rounded value goes to memory and to KURGIRIS, so a price converted with
            // rateOn() can be recomputed from the table.
            m_rates[currency][day] = value;
            statement.set(u"DOVIZID"_s, currency);
            statement.set(u"TARIH"_s, day.startOfDay());
            statement.set(u"KURVALUE"_s, value);
            statement.set(u"ALISKURU"_s, value * 0.998);
            statement.set(u"SATISKURU"_s, value * 1.002);
            if (!statement.execute())
                return check(statement);
        }
    }
    return true;
}

// Builds the products one at a time: the random choices first, then the rows of each table, then
// the entry in m_products. A value set on a statement stays until it is set again, so a column
// that differs between products must be set in every round, or the previous product's value is
// written.
bool DemoGenerator::Builder::catalogue()
{
    // One statement per table for the whole catalogue; the columns that never change are set once.
    RowInsert stok(m_db,
                   u"STOK"_s,
                   {u"ID"_s,
                    u"KOD"_s,
                    u"ADI"_s,
                    u"KDVID"_s,
                    u"DURUM"_s,
                    u"BARKOD"_s,
                    u"OZELALAN1"_s,
                    u"OZELALAN2"_s,
                    u"OZELALAN3"_s,
                    u"OZELALAN6"_s,
                    u"OZELGRUP1"_s,
                    u"OZELGRUP2"_s,
                    u"OZELGRUP3"_s,
                    u"OZELGRUP8"_s,
                    u"MINMIKTAR"_s,
                    u"KAYITTARIHI"_s});
    RowInsert price(m_db,
                    u"STK_FIYAT"_s,
                    {u"STOKID"_s,
                     u"TIP"_s,
                     u"ADIID"_s,
                     u"FIYAT"_s,
                     u"DOVIZID"_s,
                     u"KDVDAHIL"_s,
                     u"DEFFIYAT"_s,
                     u"BASTARIH"_s});
    RowInsert unit(m_db,
                   u"STK_BIRIM"_s,
                   {u"STOKID"_s, u"SIRANO"_s, u"BIRIMID"_s, u"KATSAYI"_s, u"BARKOD"_s});
    RowInsert depotInfo(m_db,
                        u"STK_DEPOBILGI"_s,
                        {u"STOKID"_s,
                         u"DEPOID"_s,
                         u"URETICIID"_s,
                         u"RAFNO"_s,
                         u"MINMIKTAR"_s,
                         u"MAXMIKTAR"_s});
    RowInsert stock(m_db,
                    u"STK_AYLIK"_s,
                    {u"KARTID"_s,
                     u"DEPOID"_s,
                     u"AY"_s,
                     u"YIL"_s,
                     u"GIRIS"_s,
                     u"CIKIS"_s,
                     u"MEVCUT"_s,
                     u"ALINAN_SIPARIS"_s,
                     u"VERILEN_SIPARIS"_s});
    RowInsert picture(m_db,
                      u"USER_PROGRAM"_s,
                      {u"BOLUMID"_s,
                       u"RECORDID"_s,
                       u"PARAMETRE"_s,
                       u"PROGRAM_ADI"_s,
                       u"IZAH"_s,
                       u"KAYITTARIHI"_s});
    // Looked up once, before the loop, as the two price names are the same for the whole
    // catalogue.
    const int salesPrice = grupId(GrupType::PriceName, QString::fromUtf16(SalesPriceName));
    const int campaignPrice = grupId(GrupType::PriceName, QString::fromUtf16(CampaignPriceName));
    const QString created = SqlStatement::dateTimeText(at(m_carryOver.addDays(-400), 9, 0));
    const QString priceDate = SqlStatement::dateTimeText(at(m_carryOver, 8, 0));
    stok.set(u"DURUM"_s, 1);
    stok.set(u"MINMIKTAR"_s, 2);
    stok.set(u"KAYITTARIHI"_s, created);
    price.set(u"KDVDAHIL"_s, 0);
    price.set(u"DEFFIYAT"_s, 1);
    price.set(u"BASTARIH"_s, priceDate);
    unit.set(u"SIRANO"_s, 0);
    unit.set(u"KATSAYI"_s, 1);
    depotInfo.set(u"DEPOID"_s, MainDepot);
    depotInfo.set(u"MINMIKTAR"_s, 2);
    depotInfo.set(u"MAXMIKTAR"_s, 50);
    // AY and YIL stay 0 for the whole run: each product gets one stock row per depot, not one per
    // month.
    stock.set(u"AY"_s, 0);
    stock.set(u"YIL"_s, 0);
    picture.set(u"BOLUMID"_s, ProductFilesSection);
    picture.set(u"PARAMETRE"_s, 1);
    picture.set(u"IZAH"_s, u"ÜRÜN RESMİ"_s);
    picture.set(u"KAYITTARIHI"_s, created);
    m_products.reserve(m_options.products);

    for (int i = 0; i < m_options.products; ++i) {
        // The key is chosen here and not left to the database, so the price, unit, depot, stock
        // and picture rows can refer to the product without asking for it. This needs a STOK table
        // without rows.
        const int id = i + 1;
        const BrandDef &brand = brands().at(int(m_rng.bounded(int(brands().size()))));
        // The group is drawn from the brand's own list, so a brand appears only with the kinds of
        // parts it is defined for. The value is an index into productGroups().
        const int groupIndex = brand.groups.at(int(m_rng.bounded(int(brand.groups.size()))));
        const GroupDef &group = productGroups().at(groupIndex);
        const PartDef &part = group.parts.at(int(m_rng.bounded(int(group.parts.size()))));
        const VehicleDef &vehicle = vehicles().at(int(m_rng.bounded(int(vehicles().size()))));

        QString name = QString::fromUtf16(part.name);
        // The qualifiers are alternatives in one text, separated by '|'. A part without them gives
        // an empty list, and then chance() is not called and no number is drawn.
        const QStringList qualifiers = QString::fromUtf16(part.qualifiers)
                                           .split(u'|', Qt::SkipEmptyParts);
        if (!qualifiers.isEmpty() && chance(0.3))
            name += u' ' + qualifiers.at(int(m_rng.bounded(int(qualifiers.size()))));
        name += sideText(part.sides);
        if (part.fitsVehicle)
            name += u' ' + QString::fromUtf16(vehicle.name);

        // Each product owns a band of three numbers, so codes cannot collide whatever is drawn: i
        // = 0 gives 100000 to 100002, i = 1 gives 100003 to 100005. The gaps make the codes look
        // less regular, and the numbers still rise with the key.
        const QString code = QString::fromUtf16(brand.prefix) + u'-'
                             + QString::number(100000 + i * 3 + int(m_rng.bounded(3)));
        const QString oem1 = part.fitsVehicle ? fromPattern(QString::fromUtf16(vehicle.oemPattern))
                                              : fromPattern(u"## ### ###"_s);
        const QString oem2 = chance(0.5) ? fromPattern(u"0 986 ### ###"_s) : QString();
        const QString oem3 = chance(0.15) ? fromPattern(u"##.####.##"_s) : QString();
        const double listTl = round2(between(part.minPrice, part.maxPrice));
        // The positions 13 and 12 in productGroups() are tested first and decide alone; the
        // brand's currency counts only for the other groups. Reordering that list would move these
        // two discount groups to other products. The result indexes DiscountGroups and the second
        // dimension of DiscountMatrix.
        const int discountGroup = groupIndex == 13                  ? 2
                                  : groupIndex == 12                ? 3
                                  : brand.currency == LocalCurrency ? 1
                                                                    : 0;
        const int vatId = group.vatId;
        // Kept in the Product so that later steps have the rate at hand. It has to equal the ORAN
        // of the KDV row that vatId points to.
        const double vatRate = vatRateOf(vatId);
        // Every 50th product is on campaign with a picture, so even a small demo has some to advertise.
        const bool showcased = i % 50 == 7;
        // chance() stands before ||, so a number is drawn for showcased products as well and the
        // sequence does not depend on them. The showcased ones are i = 7, 57, 107 and so on; with
        // the 3 % draw about 4.9 % of a large catalogue is on campaign.
        const bool campaign = chance(0.03) || showcased;
        const bool hasPicture = chance(0.6) || showcased;
        const int unitId = m_unitIds[part.unit];
        const QString barcode = ean13();

        stok.set(u"ID"_s, id);
        stok.set(u"KOD"_s, code);
        // Cut to 150 characters here and again for m_products, so the name in memory is the one
        // stored.
        stok.set(u"ADI"_s, name.left(150));
        stok.set(u"KDVID"_s, vatId);
        stok.set(u"BARKOD"_s, barcode);
        stok.set(u"OZELALAN1"_s, oem1);
        stok.set(u"OZELALAN2"_s,
                 part.fitsVehicle ? QString::fromUtf16(vehicle.name).left(40) : QString());
        stok.set(u"OZELALAN3"_s, oem3);
        stok.set(u"OZELALAN6"_s, oem2);
        stok.set(u"OZELGRUP1"_s, grupId(GrupType::Brand, QString::fromUtf16(brand.name)));
        stok.set(u"OZELGRUP2"_s, grupId(GrupType::ProductGroup, QString::fromUtf16(group.name)));
        // A part that fits no particular vehicle gets an empty QVariant and not 0, which would
        // look like a key.
        stok.set(u"OZELGRUP3"_s,
                 part.fitsVehicle
                     ? QVariant(grupId(GrupType::VehicleModel, QString::fromUtf16(vehicle.name)))
                     : QVariant());
        stok.set(u"OZELGRUP8"_s,
                 grupId(GrupType::DiscountGroup, QString::fromUtf16(DiscountGroups[discountGroup])));
        if (!stok.execute())
            return check(stok);

        // The list price in the brand's currency at the latest rate.
        const double currencyPrice = round2(listTl / rateOn(brand.currency, m_today));
        // Rounding to two decimals happens in the brand's currency, so converting back can miss
        // the TL price slightly: 1000 TL at 34.60 is stored as 28.90, which is 999.94 TL. The
        // Product keeps the 1000.
        price.set(u"STOKID"_s, id);
        price.set(u"TIP"_s, QString::fromUtf16(SalesPriceType));
        price.set(u"ADIID"_s, salesPrice);
        price.set(u"FIYAT"_s, currencyPrice);
        price.set(u"DOVIZID"_s, brand.currency);
        if (!price.execute())
            return check(price);
        // The campaign price is 70 to 88 % of the list price; without a campaign the factor 1.0
        // makes both prices in the Product equal.
        const double campaignShare = campaign ? between(0.70, 0.88) : 1.0;
        if (campaign) {
            // A second row from the same statement: STOKID and DOVIZID still hold the values of
            // the list price. TIP and ADIID are overwritten, which is why the list price sets them
            // again for every product.
            price.set(u"TIP"_s, QString::fromUtf16(CampaignPriceType));
            price.set(u"ADIID"_s, campaignPrice);
            price.set(u"FIYAT"_s, round2(currencyPrice * campaignShare));
            if (!price.execute())
                return check(price);
        }

        unit.set(u"STOKID"_s, id);
        unit.set(u"BIRIMID"_s, unitId);
        unit.set(u"BARKOD"_s, barcode);
        depotInfo.set(u"STOKID"_s, id);
        depotInfo.set(u"URETICIID"_s, grupId(GrupType::Brand, QString::fromUtf16(brand.name)));
        // A shelf such as "C-12-4": a letter from A to H, then 1 to 30, then 1 to 6.
        depotInfo.set(u"RAFNO"_s,
                      u"%1-%2-%3"_s.arg(QChar(u'A' + between(0, 7)))
                          .arg(between(1, 30))
                          .arg(between(1, 6)));
        // If the unit row fails, the depot row is not tried. check(unit) keeps the error in that
        // case and otherwise passes on to check(depotInfo), so the text reported belongs to the
        // statement that failed.
        if (!unit.execute() || !depotInfo.execute())
            return check(unit) && check(depotInfo);

        for (int depot = MainDepot; depot <= SecondBranchDepot; ++depot) {
            // A single roll picks the stock level. In the main depot 55 % have ample stock, 17 %
            // limited stock and 10 % none but goods on order; a tenth of the remaining 18 % goes
            // negative and the rest stays at 0. In a branch the first limit is 0.55 * 0.35 + 0.1 =
            // 0.2925, so ample stock is rarer and limited stock takes the range up to 0.72.
            const double scale = depot == MainDepot ? 1.0 : 0.35;
            double onHand = 0;
            double onOrder = 0;
            const double roll = m_rng.generateDouble();
            if (roll < 0.55 * scale + (depot == MainDepot ? 0 : 0.1))
                onHand = between(ProductSearch::LimitedStock + 1, 180);
            else if (roll < 0.72)
                onHand = between(1, ProductSearch::LimitedStock);
            else if (roll < 0.82)
                onOrder = between(5, 60);
            else if (chance(0.1))
                onHand = -between(1, 3); // sold before the goods were booked in
            // Receipts are derived from issues so that GIRIS - CIKIS equals MEVCUT: with 12 on
            // hand and 100 issued, 112 came in.
            const double out = between(0, 400);
            stock.set(u"KARTID"_s, id);
            stock.set(u"DEPOID"_s, depot);
            stock.set(u"GIRIS"_s, onHand + out);
            stock.set(u"CIKIS"_s, out);
            stock.set(u"MEVCUT"_s, onHand);
            stock.set(u"ALINAN_SIPARIS"_s, between(0, 4));
            stock.set(u"VERILEN_SIPARIS"_s, onOrder);
            if (!stock.execute())
                return check(stock);
        }

        if (hasPicture) {
            // PROGRAM_ADI must be built exactly as in pictures(), which stores the image under
            // that name. Products of one group share the image.
            picture.set(u"RECORDID"_s, id);
            picture.set(u"PROGRAM_ADI"_s,
                        QString(u"urunresim/"_s + QString::fromUtf16(group.picture)));
            if (!picture.execute())
                return check(picture);
        }

        // The fields are given by position, in the order Product declares them. Several neighbours
        // have the same type, so a swap, say of the two prices, would still compile.
        m_products.append(Product{id,
                                  code,
                                  name.left(150),
                                  QString::fromUtf16(brand.name),
                                  listTl,
                                  listTl * campaignShare,
                                  vatRate,
                                  discountGroup,
                                  unitId,
                                  campaign,
                                  hasPicture});
    }
    m_summary.products = m_options.products;
    return true;
}

// Each text starts with a space, so it can be appended to the name directly, and Sides::None adds
// nothing and draws nothing. The choices within a case are equally likely.
QString DemoGenerator::Builder::sideText(Sides sides)
{
    switch (sides) {
    case Sides::None:
        return {};
    case Sides::FrontRear:
        return chance(0.5) ? u" ON"_s : u" ARKA"_s;
    case Sides::LeftRight:
        return chance(0.5) ? u" SAG"_s : u" SOL"_s;
    case Sides::Corner:
        return pick(QList<QString>{u" ON SAG"_s, u" ON SOL"_s, u" ARKA SAG"_s, u" ARKA SOL"_s});
    case Sides::FrontSides:
        return chance(0.5) ? u" ON SAG"_s : u" ON SOL"_s;
    case Sides::UpperLower:
        return chance(0.5) ? u" UST"_s : u" ALT"_s;
    }
    return {};
}

// The files behind the product pictures: one catalogue picture per product group.
bool DemoGenerator::Builder::pictures()
{
    // Counts the groups from 0 and goes to productPicture() with the group's name, giving each
    // image a number of its own.
    int variant = 0;
    for (const GroupDef &group : productGroups()) {
        if (!insert(u"IHC_RESIMLER"_s,
                    {{u"PROGRAM_ADI"_s,
                      QString(u"urunresim/"_s + QString::fromUtf16(group.picture))},
                     {u"RESIM"_s,
                      DemoPictures::productPicture(QString::fromUtf16(group.name), variant++)}}))
            return false;
    }
    return true;
}

} // namespace DevDb
