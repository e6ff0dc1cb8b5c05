/*
 * Inserts the people and notices of the demo data row by row and remembers the ids that later
 * steps refer to. The order of calls matters: salesReps() fills m_repIds; customers() takes the
 * representatives from there, writes a card, an address and users for each customer and fills
 * m_customers; notices() reads that list and m_products. bindDemoUser() addresses a user by
 * customer code and number, so it belongs after customers(). Failure is reported by returning
 * false.
 */
#include "demobuilder_p.h"

#include "democredentials.h"
#include "demopictures.h"
#include "searchtext.h"

#include <common/credentialcodec.h>
#include <platform/machineidentity.h>

#include <QLocale>

using namespace Qt::StringLiterals;

// Sales representatives, customers with addresses, the dealers' users, and the ordering add-on's
// notices: advertisements, showcase pictures, the banner, the announcement and suggestions.

namespace DevDb {

namespace {

// Formats with Turkish separators and two decimals: 1234.5 becomes "1.234,50 TL".
QString turkishMoney(double amount)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(amount, 'f', 2) + u" TL"_s;
}

} // namespace

bool DemoGenerator::Builder::salesReps()
{
    // The order of the two inserts is the order in m_repIds, which customers() indexes with 0 and
    // 1. OZELALAN5 holds the password; the second row leaves that column out.
    m_repIds << insert(u"PLASIYER"_s,
                       {{u"KOD"_s, QString::fromUtf16(DemoCredentials::SalesRepCode)},
                        {u"ADISOYADI"_s, u"KEMAL AYDIN"_s},
                        {u"TELEFON"_s, u"(0224) 000 00 10"_s},
                        {u"GSM"_s, u"(0532) 000 00 10"_s},
                        {u"EMAIL"_s, u"kemal.aydin@avrel.example"_s},
                        {u"OZELALAN5"_s, QString::fromUtf16(DemoCredentials::SalesRepPassword)}});
    // A representative whose password was never set: such a one cannot log in.
    m_repIds << insert(u"PLASIYER"_s,
                       {{u"KOD"_s, u"P02"_s},
                        {u"ADISOYADI"_s, u"SELİM KORKMAZ"_s},
                        {u"TELEFON"_s, u"(0224) 000 00 11"_s},
                        {u"GSM"_s, u"(0533) 000 00 11"_s}});
    return m_error.isEmpty();
}

bool DemoGenerator::Builder::customers()
{
    const int country = grupId(GrupType::Country, u"TÜRKİYE"_s);
    // Customer 0 is the fixed demo dealer, with its own name, city, group and payment plan. The
    // others are put together from the vocabulary lists.
    for (int i = 0; i < CustomerCount; ++i) {
        const bool demo = i == 0;
        const QString code = u"120.01.%1"_s.arg(i + 1, 3, 10, QChar(u'0'));
        // Steps of 7 through the 30 surnames: i = 1 gives index 10, ÖZKAN, and i = 2 gives index
        // 17, KURT. As 7 and 30 share no factor, 30 consecutive values of i give 30 different
        // indexes.
        const QString surname = demo ? u"ÖZDEMİR"_s : Surnames.at((i * 7 + 3) % Surnames.size());
        QString name;
        if (demo)
            name = u"ÖZDEMİR OTO YEDEK PARÇA SAN. VE TİC. LTD. ŞTİ."_s;
        else if (chance(0.25))
            name = pick(FirstNames) + u' ' + surname + u' ' + pick(Trades);
        else
            name = QString(surname + u' ' + pick(Trades) + u' ' + pick(LegalForms)).trimmed();
        name = name.left(60);
        // The group is an index into both DiscountMatrix and CustomerGroups, so its range has to
        // fit both tables.
        const int group = demo ? DemoCustomerGroup : between(0, 2);
        const CityDef &city = demo ? cities().at(0) : pick(cities());
        const QString mail = u"muhasebe@%1.example"_s.arg(SearchText::fold(surname).toLower()
                                                          + QString::number(i + 1));
        // Phone, mail and tax number are made once, ahead of the inserts, because the card and the
        // address row both store them and must agree.
        const QString phone = u"(0%1) %2 %3 %4"_s.arg(QString::fromUtf16(city.phoneCode),
                                                      digits(3),
                                                      digits(2),
                                                      digits(2));
        const QString taxNumber = digits(10);
        // Even i takes the first representative and odd i the second, so the demo dealer belongs
        // to the one who has a password. The registration date lies before m_carryOver.
        const int id
            = insert(u"CARI"_s,
                     {{u"KOD"_s, code},
                      {u"ADI"_s, name},
                      {u"TIP"_s, 0},
                      {u"DURUM"_s, 0},
                      {u"VERGIDAIRESI"_s, QString::fromUtf16(city.taxOffice)},
                      {u"VERGINO"_s, taxNumber},
                      {u"TELEFON"_s, phone},
                      {u"EMAIL"_s, mail},
                      {u"ISKONTO"_s, DiscountMatrix[group][1][0]},
                      {u"ISKONTO2"_s, DiscountMatrix[group][1][1]},
                      {u"DOVIZID"_s, LocalCurrency},
                      {u"PLASIYERID"_s, m_repIds.at(i % 2)},
                      {u"ODEMEPLANID"_s,
                       grupId(GrupType::PaymentPlan, demo ? u"30 GÜN VADE"_s : u"PEŞİN"_s)},
                      {u"ACIKHESAPLIMITI"_s, double(between(5, 40) * 10000)},
                      {u"CEKSENETLIMITI"_s, 100000.0},
                      {u"OZELGRUP5"_s,
                       grupId(GrupType::CustomerGroup, QString::fromUtf16(CustomerGroups[group]))},
                      {u"SUBEID"_s, 1},
                      {u"KAYITTARIHI"_s, at(m_carryOver.addDays(-between(100, 2000)), 10, 0)}});
        // An id of 0 means the insert failed. Stopping here keeps an address from pointing at a
        // card that does not exist.
        if (!id)
            return false;
        // KARTID links the address to the card just written. The post code is padded to five
        // digits because the city table holds it as a number: 1120 plus an offset of 7 becomes
        // "01127".
        if (!insert(
                u"ADRES"_s,
                {{u"BOLUMID"_s, Section::CustomerCard},
                 {u"KARTID"_s, id},
                 {u"TIP"_s, 1},
                 {u"ADRES1"_s,
                  QString(pick(Streets) + u" NO: "_s + QString::number(between(1, 180))).left(40)},
                 {u"ADRES2"_s, pick(Quarters)},
                 {u"SEMT"_s, QVariant()},
                 {u"ILCE"_s, QString::fromUtf16(city.district)},
                 {u"SEHIRID"_s, grupId(GrupType::City, QString::fromUtf16(city.name))},
                 {u"ULKEID"_s, country},
                 {u"POSTAKODU"_s, u"%1"_s.arg(city.postCode + between(0, 40), 5, 10, QChar(u'0'))},
                 {u"VERGINO"_s, taxNumber},
                 {u"VERGIDAIRESI"_s, QString::fromUtf16(city.taxOffice)},
                 {u"TELEFON1"_s, phone},
                 {u"FAX"_s, phone},
                 {u"GSM"_s, u"(05%1) %2 %3 %4"_s.arg(digits(2), digits(3), digits(2), digits(2))},
                 {u"EMAIL"_s, mail}}))
            return false;
        // Appended in creation order, so m_customers.first() is the demo dealer; notices() relies
        // on that.
        m_customers.append(Customer{id, code, name, group});
        if (!users(id, demo))
            return false;
    }
    m_summary.customers = CustomerCount;
    return true;
}

bool DemoGenerator::Builder::users(int customerId, bool demo)
{
    struct UserDef
    {
        QString name;
        QString password;
        // Stored in DURUM: 0 is a user still waiting for approval, and the demo login gets 1.
        int state;
    };
    QList<UserDef> list;
    if (demo) {
        // Has to stay first: the position in the list becomes SIRANO, so this login gets number 1,
        // and bindDemoUser() addresses it by number.
        list << UserDef{QString::fromUtf16(DemoCredentials::UserFullName),
                        QString::fromUtf16(DemoCredentials::Password),
                        1};
        list << UserDef{u"MEHMET ÖZDEMİR"_s, digits(6), 1};
        // Registered from a new computer and waiting for the distributor's approval.
        list << UserDef{u"ZEYNEP ÖZDEMİR"_s, digits(6), 0};
    } else {
        const int count = between(1, 3);
        for (int n = 0; n < count; ++n)
            list << UserDef{personName(), digits(6), chance(0.9) ? 1 : 0};
    }
    for (int n = 0; n < list.size(); ++n) {
        // Every user gets a computer of its own; the demo user is bound to this one afterwards.
        if (!insert(u"TVK_B2BUSERS"_s,
                    {{u"CARIID"_s, customerId},
                     {u"SIRANO"_s, n + 1},
                     {u"MAC"_s, hex(16)},
                     {u"HDDSERIAL"_s, hex(8)},
                     {u"PASSWORD"_s, Common::CredentialCodec::encode(list.at(n).password)},
                     {u"DURUM"_s, list.at(n).state},
                     {u"ADISOYADI"_s, list.at(n).name},
                     {u"KAYITTARIHI"_s, at(m_carryOver.addDays(between(0, 30)), 11, 30)}}))
            return false;
        ++m_summary.users;
    }
    return true;
}

bool DemoGenerator::Builder::bindDemoUser()
{
    const Platform::MachineIdentity thisComputer;
    // Both branches are brought to the interface type, so the reference binds to an existing
    // object and no copy is made. thisComputer is a named local for the same reason: it lives
    // until the call below has returned.
    const Platform::IMachineIdentity &machine
        = m_options.machine ? *m_options.machine
                            : static_cast<const Platform::IMachineIdentity &>(thisComputer);
    return DemoGenerator::bindUserToMachine(m_db,
                                            QString::fromUtf16(DemoCredentials::CustomerCode),
                                            DemoCredentials::UserNumber,
                                            machine,
                                            &m_error);
}

bool DemoGenerator::Builder::notices()
{
    // Holds pointers into m_products, so that list must not change while this method runs.
    QList<const Product *> campaign;
    for (const Product &product : std::as_const(m_products)) {
        // A product needs both a campaign and a picture, and the first six in list order are
        // taken. With none, the advertisements and showcase pictures are left out, while the
        // banner, the announcement and the suggestions are still written.
        if (product.campaign && product.picture)
            campaign << &product;
        if (campaign.size() == 6)
            break;
    }
    for (int n = 0; n < campaign.size(); ++n) {
        const Product &product = *campaign.at(n);
        // The campaign price excludes VAT and the picture shows it included: 250 at 18 percent
        // becomes 250 * 1.18 = 295.
        const double price = product.campaignPriceTl * (1 + product.vatRate / 100.0);
        if (!insert(
                u"TVK_PARAMETRE"_s,
                {{u"ISSTOK"_s, 1},
                 {u"STOKID"_s, product.id},
                 {u"DETAIL"_s, QString(product.name + u" - KAMPANYALI FİYAT"_s)},
                 {u"TIMING"_s, 10},
                 {u"PIC"_s,
                  DemoPictures::advertisement(product.name, product.brand, turkishMoney(price), n)},
                 {u"REMOVE"_s, 0}}))
            return false;
    }
    // A dated advertisement, not for the column.
    if (!campaign.isEmpty()
        && !insert(u"TVK_PARAMETRE"_s,
                   {{u"ISSTOK"_s, 1},
                    {u"STOKID"_s, campaign.first()->id},
                    {u"DETAIL"_s, u"HAFTA SONU FIRSATI"_s},
                    {u"START"_s, m_today.startOfDay()},
                    {u"FINISH"_s, m_today.addDays(7).startOfDay()},
                    {u"TIMING"_s, 10},
                    {u"PIC"_s,
                     DemoPictures::advertisement(campaign.first()->name,
                                                 campaign.first()->brand,
                                                 u"HAFTA SONU"_s,
                                                 7)},
                    {u"REMOVE"_s, 0}}))
        return false;
    // std::min needs the explicit type because 4 is an int and size() returns qsizetype. Variant n
    // + 2 gives a product another colour here than in its advertisement.
    for (int n = 0; n < std::min<qsizetype>(4, campaign.size()); ++n) {
        const Product &product = *campaign.at(n);
        if (!insert(u"REKLAM_MEDIA"_s,
                    {{u"STOKID"_s, product.id},
                     {u"PICTURE"_s,
                      DemoPictures::showcase(product.brand,
                                             product.name + u"\nKampanyalı fiyatla stoklarımızda."_s,
                                             n + 2)},
                     {u"IZAH"_s, product.name.left(100)}}))
            return false;
    }
    if (!insert(
            u"IHC_BANNER"_s,
            {{u"BANNER"_s,
              DemoPictures::banner(u"AVREL OTOMOTİV B2B"_s,
                                   u"Yeni sezon fren ve süspansiyon ürünlerinde bayilerimize özel "
                                   "kampanya fiyatları sizi bekliyor."_s)},
             {u"IZAH"_s, u"SEZON KAMPANYASI"_s}}))
        return false;
    // The text is HTML and goes in as written. Passing it through QString::arg() would turn the
    // %20 into a place marker.
    if (!insert(
            u"REKLAM"_s,
            {{u"REKLAMTEXT"_s,
              u"<b>AVREL OTOMOTİV</b> B2B sistemine hoş geldiniz. &nbsp; "
              "<font color=\"#C62828\"><b>Kampanyalı ürünlerde %20'ye varan indirim!</b></font> "
              "&nbsp; "
              "Saat 16:00'ya kadar verilen siparişler aynı gün kargoda. &nbsp; "
              "Banka hesap bilgilerimiz için <i>Banka Hesap Bilgileri</i> düğmesini kullanınız."_s},
             {u"BASTARIH"_s, m_carryOver.startOfDay()}}))
        return false;
    // The demo user's suggestions: one answered (the reply alert), one waiting.
    const Customer &customer = m_customers.first();
    const QString user = QString::fromUtf16(DemoCredentials::UserFullName);
    // The second row is written only if the first succeeded. It has no CEVAP and an ISNEW of 0,
    // while the answered one carries a reply and an ISNEW of 1.
    return insert(
               u"B2B_ONERI_SIKAYET"_s,
               {{u"CARIID"_s, customer.id},
                {u"USERNAME"_s, user},
                {u"TARIHSAAT"_s, at(m_today.addDays(-9), 10, 12)},
                {u"BASLIK"_s, u"Kargo teslim süresi"_s},
                {u"KONU"_s,
                 u"Son iki siparişimiz kargoya geç verildi. Teslim sürelerini kısaltabilir misiniz?\r\n"_s},
                {u"CEVAP"_s,
                 u"Değerli bayimiz, depomuzdaki sayım nedeniyle yaşanan gecikme için özür dileriz. "
                 "Siparişleriniz artık aynı gün kargoya veriliyor."_s},
                {u"ISNEW"_s, 1}})
           && insert(u"B2B_ONERI_SIKAYET"_s,
                     {{u"CARIID"_s, customer.id},
                      {u"USERNAME"_s, user},
                      {u"TARIHSAAT"_s, at(m_today.addDays(-1), 15, 40)},
                      {u"BASLIK"_s, u"Ürün resimleri"_s},
                      {u"KONU"_s,
                       u"Aktarma organları grubunda bazı ürünlerin resmi yok, eklenebilir mi?\r\n"_s},
                      {u"ISNEW"_s, 0}});
}

} // namespace DevDb
