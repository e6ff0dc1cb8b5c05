#include "demogenerator.h"

#include "democredentials.h"
#include "productsearch.h"
#include "demopictures.h"
#include "devdbconstants.h"
#include "schema.h"
#include "searchtext.h"
#include "sqlstatement.h"

#include <common/credentialcodec.h>
#include <data/dialect.h>
#include <platform/machineidentity.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRandomGenerator>
#include <QVector>
#include <sqlite3.h>

#include <cmath>
#include <iterator>
#include <map>

using namespace Qt::StringLiterals;

namespace DevDb {

namespace {

// ---------------------------------------------------------------------------------------------
// The catalogue's vocabulary.

enum class Sides { None, FrontRear, LeftRight, Corner, FrontSides, UpperLower };

enum Unit { Piece, Set, Litre };

struct PartDef
{
    const char16_t *name;
    Sides sides;
    double minPrice;   // TL without VAT
    double maxPrice;
    Unit unit;
    const char16_t *qualifiers;   // '|'-separated, may be empty
    bool fitsVehicle;
};

struct GroupDef
{
    const char16_t *name;
    const char16_t *picture;
    int vatId;   // KDV.ID, see vatRateOf()
    QList<PartDef> parts;
};

// The rates of the KDV rows in the order codes() writes them (IDs from 1): the old general rate
// 18 % that older products still carry, and today's 20 % and 10 %.
double vatRateOf(int vatId)
{
    static constexpr double Rates[] = {18.0, 8.0, 1.0, 20.0, 10.0};
    return vatId >= 1 && vatId <= int(std::size(Rates)) ? Rates[vatId - 1] : 18.0;
}

const QList<GroupDef> &productGroups()
{
    static const QList<GroupDef> groups{
        {u"FREN SİSTEMİ", u"fren_sistemi.png", 1, {
            {u"FREN BALATASI", Sides::FrontRear, 600, 2600, Set, u"SERAMIK|SENSORLU", true},
            {u"FREN DISKI", Sides::FrontRear, 900, 4200, Piece, u"HAVALI|DOLU|YARIKLI", true},
            {u"FREN KALIPERI", Sides::Corner, 2200, 7800, Piece, u"", true},
            {u"FREN HORTUMU", Sides::Corner, 180, 650, Piece, u"CELIK ORGULU", true},
            {u"FREN MERKEZI", Sides::None, 1500, 5200, Piece, u"", true},
            {u"EL FRENI TELI", Sides::LeftRight, 250, 900, Piece, u"", true},
            {u"ABS SENSORU", Sides::Corner, 650, 2400, Piece, u"", true},
        }},
        {u"FİLTRE", u"filtre.png", 1, {
            {u"YAG FILTRESI", Sides::None, 120, 600, Piece, u"", true},
            {u"HAVA FILTRESI", Sides::None, 180, 900, Piece, u"", true},
            {u"YAKIT FILTRESI", Sides::None, 200, 1100, Piece, u"", true},
            {u"POLEN FILTRESI", Sides::None, 150, 700, Piece, u"KARBONLU", true},
            {u"SANZIMAN FILTRESI", Sides::None, 350, 1400, Set, u"", true},
        }},
        {u"SÜSPANSİYON", u"suspansiyon.png", 1, {
            {u"AMORTISOR", Sides::Corner, 1200, 6200, Piece, u"GAZLI|YAGLI", true},
            {u"SALINCAK", Sides::FrontSides, 900, 3800, Piece, u"KOMPLE|CELIK", true},
            {u"ROTIL", Sides::LeftRight, 300, 1200, Piece, u"", true},
            {u"ROT BASI", Sides::LeftRight, 280, 1100, Piece, u"", true},
            {u"Z ROT", Sides::FrontSides, 250, 950, Piece, u"", true},
            {u"HELEZON YAY", Sides::FrontRear, 700, 2600, Piece, u"", true},
            {u"AMORTISOR TAKOZU", Sides::FrontRear, 300, 1300, Piece, u"RULMANLI", true},
            {u"VIRAJ DEMIRI LASTIGI", Sides::FrontRear, 80, 350, Piece, u"", true},
        }},
        {u"AKTARMA ORGANLARI", u"aktarma.png", 1, {
            {u"AKS SAFTI", Sides::FrontSides, 2600, 9500, Piece, u"KOMPLE|CELIK", true},
            {u"AKS KORUGU", Sides::FrontSides, 250, 900, Set, u"IC|DIS", true},
            {u"KARDAN SAFTI", Sides::None, 4800, 15500, Piece, u"CELIK", true},
            {u"KARDAN MAFSALI", Sides::None, 600, 2200, Piece, u"", true},
            {u"DEBRIYAJ SETI", Sides::None, 3500, 12500, Set, u"RULMANLI", true},
            {u"DEBRIYAJ RULMANI", Sides::None, 500, 1900, Piece, u"HIDROLIK", true},
            {u"VOLAN", Sides::None, 6500, 21000, Piece, u"CIFT KUTLELI", true},
        }},
        {u"MOTOR", u"motor.png", 1, {
            {u"TRIGER SETI", Sides::None, 2500, 9200, Set, u"DEVIRDAIMLI", true},
            {u"TRIGER KAYISI", Sides::None, 450, 1600, Piece, u"", true},
            {u"DEVIRDAIM POMPASI", Sides::None, 900, 3600, Piece, u"", true},
            {u"SUBAP", Sides::None, 120, 450, Piece, u"EMME|EGZOZ", true},
            {u"SEGMAN TAKIMI", Sides::None, 800, 3200, Set, u"STD|0.50", true},
            {u"PISTON", Sides::None, 900, 3100, Piece, u"STD|0.50", true},
            {u"SILINDIR KAPAK CONTASI", Sides::None, 450, 1800, Piece, u"", true},
            {u"MOTOR TAKOZU", Sides::LeftRight, 500, 2100, Piece, u"", true},
            {u"YAG POMPASI", Sides::None, 1300, 4600, Piece, u"", true},
        }},
        {u"ATEŞLEME", u"atesleme.png", 1, {
            {u"BUJI", Sides::None, 90, 450, Piece, u"IRIDYUM|PLATIN", true},
            {u"ATESLEME BOBINI", Sides::None, 700, 2800, Piece, u"", true},
            {u"BUJI KABLOSU TAKIMI", Sides::None, 350, 1300, Set, u"", true},
            {u"KIZDIRMA BUJISI", Sides::None, 250, 900, Piece, u"", true},
        }},
        {u"ELEKTRİK", u"elektrik.png", 1, {
            {u"MARS MOTORU", Sides::None, 2800, 9800, Piece, u"", true},
            {u"SARJ DINAMOSU", Sides::None, 3200, 11500, Piece, u"", true},
            {u"SILECEK MOTORU", Sides::FrontRear, 1100, 3900, Piece, u"", true},
            {u"CAM KRIKO MOTORU", Sides::Corner, 900, 3200, Piece, u"", true},
            {u"HARARET MUSURU", Sides::None, 90, 380, Piece, u"", true},
            {u"FAR AMPULU H7", Sides::None, 60, 320, Piece, u"UZUN OMURLU|XENON EFEKT", false},
        }},
        {u"SOĞUTMA", u"sogutma.png", 1, {
            {u"RADYATOR", Sides::None, 2200, 8200, Piece, u"ALUMINYUM", true},
            {u"TERMOSTAT", Sides::None, 300, 1300, Piece, u"", true},
            {u"FAN MOTORU", Sides::None, 1600, 5800, Piece, u"", true},
            {u"RADYATOR HORTUMU", Sides::UpperLower, 180, 700, Piece, u"", true},
            {u"GENLESME KABI", Sides::None, 300, 1100, Piece, u"", true},
            {u"KLIMA KOMPRESORU", Sides::None, 7500, 24000, Piece, u"", true},
        }},
        {u"DİREKSİYON", u"direksiyon.png", 1, {
            {u"DIREKSIYON KUTUSU", Sides::None, 6500, 22000, Piece, u"HIDROLIK", true},
            {u"DIREKSIYON POMPASI", Sides::None, 2800, 9800, Piece, u"", true},
            {u"ROT MILI", Sides::LeftRight, 350, 1300, Piece, u"", true},
            {u"DIREKSIYON KORUGU", Sides::LeftRight, 150, 600, Piece, u"", true},
        }},
        {u"EGZOZ", u"egzoz.png", 1, {
            {u"EGZOZ SUSTURUCU", Sides::None, 1100, 4200, Piece, u"ARKA|ORTA", true},
            {u"KATALITIK KONVERTOR", Sides::None, 6500, 19000, Piece, u"", true},
            {u"EGZOZ CONTASI", Sides::None, 60, 260, Piece, u"", true},
            {u"EGZOZ ASKI LASTIGI", Sides::None, 40, 180, Piece, u"", false},
        }},
        {u"KAYIŞ-KASNAK", u"kayis_kasnak.png", 1, {
            {u"V KAYISI", Sides::None, 150, 650, Piece, u"", true},
            {u"GERGI RULMANI", Sides::None, 450, 1800, Piece, u"", true},
            {u"KRANK KASNAGI", Sides::None, 900, 3400, Piece, u"", true},
            {u"ALTERNATOR KASNAGI", Sides::None, 700, 2600, Piece, u"", true},
        }},
        {u"RULMAN", u"rulman.png", 1, {
            {u"TEKER RULMANI", Sides::FrontRear, 450, 1900, Set, u"ABS LI|KOMPLE", true},
            {u"BOYUNTA RULMANI", Sides::None, 300, 1100, Piece, u"", true},
        }},
        {u"AYDINLATMA", u"aydinlatma.png", 5, {
            {u"FAR", Sides::LeftRight, 2400, 9500, Piece, u"ELEKTRIKLI|MERCEKLI", true},
            {u"STOP LAMBASI", Sides::LeftRight, 700, 2800, Piece, u"LEDLI", true},
            {u"SIS FARI", Sides::LeftRight, 400, 1500, Piece, u"", true},
            {u"SINYAL LAMBASI", Sides::LeftRight, 120, 450, Piece, u"", true},
        }},
        {u"YAĞ VE KİMYASAL", u"yag_kimyasal.png", 4, {
            {u"MOTOR YAGI 5W30 4 LT", Sides::None, 1100, 2600, Litre, u"", false},
            {u"MOTOR YAGI 10W40 4 LT", Sides::None, 850, 1900, Litre, u"", false},
            {u"SANZIMAN YAGI 75W90 1 LT", Sides::None, 350, 900, Litre, u"", false},
            {u"FREN HIDROLIGI DOT4 1 LT", Sides::None, 180, 450, Litre, u"", false},
            {u"ANTIFRIZ 3 LT", Sides::None, 250, 650, Litre, u"", false},
        }},
    };
    return groups;
}

struct BrandDef
{
    const char16_t *name;
    const char16_t *prefix;
    int currency;   // DOVIZ.ID
    QList<int> groups;   // indexes into productGroups()
};

const QList<BrandDef> &brands()
{
    static const QList<BrandDef> list{
        {u"BORSAN", u"BRS", 3, {0, 5, 6, 10}},
        {u"VALDEN", u"VLD", 3, {3, 6, 7, 12}},
        {u"MANFİL", u"MNF", 3, {1}},
        {u"NORDWERK", u"NRD", 3, {2, 4, 10, 11}},
        {u"LEMKAR", u"LMK", 3, {2, 8}},
        {u"DELTAPAR", u"DLP", 2, {4, 5, 7}},
        {u"SAKURA MOTOR", u"SKR", 2, {1, 4, 6}},
        {u"HANSUNG", u"HSG", 2, {2, 3, 11}},
        {u"EGEFREN", u"EGF", 1, {0}},
        {u"ÖZTÜRK OTO", u"OZT", 1, {2, 8, 9}},
        {u"KARTAL", u"KRT", 1, {3, 9, 10}},
        {u"ŞAHİN ROT", u"SHN", 1, {2, 8}},
        {u"ANADOLU KAUÇUK", u"ANK", 1, {2, 3, 9}},
        {u"İPEKYOL", u"IPK", 1, {1, 7, 12}},
        {u"GÜÇLÜ", u"GCL", 1, {6, 12}},
        {u"TRAKYA MADENİ YAĞ", u"TRK", 1, {13}},
    };
    return list;
}

struct VehicleDef
{
    const char16_t *name;
    const char16_t *oemPattern;   // '#' a digit, 'A' a letter
};

const QList<VehicleDef> &vehicles()
{
    static const QList<VehicleDef> list{
        {u"RENAULT CLIO III 1.5 DCI", u"8200 ### ###"},
        {u"RENAULT MEGANE II 1.6 16V", u"8200 ### ###"},
        {u"RENAULT FLUENCE 1.5 DCI", u"8200 ### ###"},
        {u"DACIA DUSTER 1.5 DCI", u"8200 ### ###"},
        {u"FIAT DOBLO 1.3 MJT", u"5## ### ##"},
        {u"FIAT LINEA 1.3 MJT", u"5## ### ##"},
        {u"FIAT EGEA 1.4 FIRE", u"5## ### ##"},
        {u"TOFAŞ ŞAHİN 1.6", u"7## ### ##"},
        {u"FORD FOCUS II 1.6 TDCI", u"1 ### ###"},
        {u"FORD FIESTA VI 1.4", u"1 ### ###"},
        {u"FORD TRANSIT CONNECT 1.8 TDCI", u"1 ### ###"},
        {u"VW PASSAT B6 2.0 TDI", u"3C0 ### ### A"},
        {u"VW GOLF VI 1.6 TDI", u"1K0 ### ### A"},
        {u"VW POLO V 1.2", u"6R0 ### ### A"},
        {u"SKODA OCTAVIA II 1.6 TDI", u"1Z0 ### ###"},
        {u"SEAT LEON II 1.6", u"1P0 ### ###"},
        {u"TOYOTA COROLLA 1.4 D4D", u"#####-#####"},
        {u"TOYOTA AURIS 1.6 VVTI", u"#####-#####"},
        {u"OPEL ASTRA H 1.6", u"## ## ###"},
        {u"OPEL CORSA D 1.3 CDTI", u"## ## ###"},
        {u"HYUNDAI ACCENT ERA 1.5 CRDI", u"#####-1E###"},
        {u"HYUNDAI I20 1.4", u"#####-1J###"},
        {u"KIA CEED 1.6 CRDI", u"#####-1H###"},
        {u"PEUGEOT 301 1.6 HDI", u"####.##"},
        {u"PEUGEOT PARTNER 1.6 HDI", u"####.##"},
        {u"CITROEN C-ELYSEE 1.6 HDI", u"####.##"},
        {u"HONDA CIVIC 1.6 IVTEC", u"#####-SNA-###"},
        {u"MERCEDES SPRINTER 2.2 CDI", u"A ### ### ## ##"},
        {u"BMW 3 SERI E90 320D", u"## ## # ### ###"},
        {u"NISSAN QASHQAI 1.5 DCI", u"#####-JD##A"},
    };
    return list;
}

const QStringList Surnames{
    u"ÖZDEMİR"_s, u"YILMAZ"_s, u"KAYA"_s,   u"DEMİR"_s,   u"ŞAHİN"_s,  u"ÇELİK"_s,   u"YILDIZ"_s,
    u"YILDIRIM"_s, u"ÖZTÜRK"_s, u"AYDIN"_s, u"ÖZKAN"_s,   u"ARSLAN"_s, u"DOĞAN"_s,   u"KILIÇ"_s,
    u"ÇETİN"_s,   u"KARA"_s,   u"KOÇ"_s,    u"KURT"_s,    u"ÖZCAN"_s,  u"ŞİMŞEK"_s,  u"POLAT"_s,
    u"ERDOĞAN"_s, u"GÜNEŞ"_s,  u"AKSOY"_s,  u"KAPLAN"_s,  u"TEKİN"_s,  u"KORKMAZ"_s, u"ERGÜN"_s,
    u"BULUT"_s,   u"TURAN"_s,
};
const QStringList FirstNames{
    u"AHMET"_s, u"MEHMET"_s, u"MUSTAFA"_s, u"ALİ"_s,    u"HÜSEYİN"_s, u"HASAN"_s, u"İBRAHİM"_s,
    u"MURAT"_s, u"ÖMER"_s,   u"RAMAZAN"_s, u"EMRE"_s,   u"SERKAN"_s,  u"AYŞE"_s,  u"FATMA"_s,
    u"ZEYNEP"_s, u"ELİF"_s,  u"GÜLSÜM"_s,  u"ŞÜKRÜ"_s,  u"CEM"_s,     u"OĞUZ"_s,
};
const QStringList Trades{u"OTO YEDEK PARÇA"_s, u"OTOMOTİV"_s, u"OTO SANAYİ"_s, u"OTO ELEKTRİK"_s,
                         u"MOTORLU ARAÇLAR"_s};
const QStringList LegalForms{u"LTD. ŞTİ."_s, u"SAN. VE TİC. LTD. ŞTİ."_s, u"TİC. A.Ş."_s, u""_s};
const QStringList Streets{u"ATATÜRK CAD."_s, u"İSTİKLAL CAD."_s, u"CUMHURİYET CAD."_s,
                          u"SANAYİ SİTESİ 4. BLOK"_s, u"GAZİ BULVARI"_s, u"İNÖNÜ CAD."_s,
                          u"FEVZİ ÇAKMAK CAD."_s, u"OTO SANAYİ SİTESİ 12. SOK."_s};
const QStringList Quarters{u"YENİ MAH."_s, u"ÇARŞI MAH."_s, u"FATİH MAH."_s, u"ORGANİZE SANAYİ"_s,
                           u"MERKEZ MAH."_s, u"GÜLTEPE MAH."_s};

struct CityDef
{
    const char16_t *name;
    const char16_t *district;
    const char16_t *taxOffice;
    const char16_t *phoneCode;
    int postCode;
};

const QList<CityDef> &cities()
{
    static const QList<CityDef> list{
        {u"BURSA", u"NİLÜFER", u"ULUDAĞ", u"224", 16110},
        {u"İSTANBUL", u"İKİTELLİ", u"İKİTELLİ", u"212", 34490},
        {u"ANKARA", u"OSTİM", u"OSTİM", u"312", 6370},
        {u"İZMİR", u"BORNOVA", u"BORNOVA", u"232", 35040},
        {u"KONYA", u"SELÇUKLU", u"SELÇUK", u"332", 42050},
        {u"ADANA", u"SEYHAN", u"5 OCAK", u"322", 1120},
        {u"GAZİANTEP", u"ŞEHİTKAMİL", u"ŞEHİTKAMİL", u"342", 27090},
        {u"KAYSERİ", u"MELİKGAZİ", u"ERCİYES", u"352", 38030},
        {u"ESKİŞEHİR", u"ODUNPAZARI", u"ANADOLU", u"222", 26010},
        {u"SAMSUN", u"İLKADIM", u"19 MAYIS", u"362", 55020},
        {u"TRABZON", u"ORTAHİSAR", u"KARADENİZ", u"462", 61030},
        {u"ANTALYA", u"KEPEZ", u"KALEKAPI", u"242", 7090},
        {u"DENİZLİ", u"MERKEZEFENDİ", u"PAMUKKALE", u"258", 20010},
        {u"MERSİN", u"AKDENİZ", u"İSTİKLAL", u"324", 33010},
    };
    return list;
}

// Discount matrix: rows customer groups "BAYİ A" to "BAYİ C", columns the product discount
// groups; first and second rate.
const char16_t *const CustomerGroups[] = {u"BAYİ A", u"BAYİ B", u"BAYİ C"};
const char16_t *const DiscountGroups[] = {u"ORİJİNAL İTHAL", u"YAN SANAYİ", u"YAĞ VE KİMYASAL",
                                          u"AKSESUAR"};
constexpr double DiscountMatrix[3][4][2] = {
    {{15, 5}, {20, 5}, {10, 0}, {12, 3}},
    {{10, 5}, {15, 0}, {8, 0}, {10, 0}},
    {{5, 0}, {10, 0}, {5, 0}, {5, 0}},
};

constexpr int DemoCustomerGroup = 1;   // "BAYİ B": the worked examples' 10 and 5 on imports

// The waybill of the demo customer's dispatched order (no waybill table of its own here).
constexpr int DispatchedOrderWaybill = 4711;

// ---------------------------------------------------------------------------------------------

struct Product
{
    int id;
    QString code;
    QString name;
    QString brand;
    double listPriceTl;   // default sales price without VAT, in TL at the latest rate
    double campaignPriceTl;   // the campaign price likewise (the list price when there is none)
    double vatRate;
    int discountGroup;    // 0-based
    int unitId;
    bool campaign;
    bool picture;
};

struct Customer
{
    int id;
    QString code;
    QString name;
    int group;   // 0-based customer group
};

QString turkishMoney(double amount)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(amount, 'f', 2) + u" TL"_s;
}

} // namespace

// ---------------------------------------------------------------------------------------------

class DemoGenerator::Builder
{
public:
    Builder(sqlite3 *db, const Options &options, Summary &summary)
        : m_db(db)
        , m_options(options)
        , m_summary(summary)
        , m_rng(options.seed)
        , m_today(options.today.isValid() ? options.today : QDate::currentDate())
    {
        // The ledger starts at the year's carry-over; early in a year it is last year's.
        m_carryOver = QDate(m_today.dayOfYear() > 60 ? m_today.year() : m_today.year() - 1, 1, 1);
    }

    bool run()
    {
        return company() && codes() && rates() && catalogue() && pictures() && salesReps()
               && customers() && ledger() && orders() && basket() && notices() && bankAccounts()
               && bindDemoUser();
    }

    const QString &error() const { return m_error; }

private:
    // --- helpers ---------------------------------------------------------------------------

    bool exec(const QString &sql, const QVariantList &binds = {})
    {
        QString failure;
        if (SqlStatement::exec(m_db, sql, binds, &failure))
            return true;
        m_error = failure + u"\n"_s + sql.left(200);
        return false;
    }

    // Inserts one row and gives its key (0 on failure, with the error kept).
    int insert(const QString &table, const QStringList &columns, const QVariantList &values)
    {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << u"?"_s;
        if (!exec(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table, columns.join(u", "_s), marks.join(u", "_s)),
                  values))
            return 0;
        return int(sqlite3_last_insert_rowid(m_db));
    }

    bool check(const SqlStatement &statement)
    {
        if (statement.errorText().isEmpty())
            return true;
        m_error = statement.errorText();
        return false;
    }

    int between(int low, int high) { return int(m_rng.bounded(low, high + 1)); }
    double between(double low, double high) { return low + m_rng.generateDouble() * (high - low); }
    bool chance(double probability) { return m_rng.generateDouble() < probability; }
    template<typename T>
    const T &pick(const QList<T> &list) { return list.at(int(m_rng.bounded(int(list.size())))); }

    QString digits(int count)
    {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QChar(u'0' + int(m_rng.bounded(10)));
        return text;
    }

    QString fromPattern(const QString &pattern)
    {
        QString text;
        for (const QChar c : pattern) {
            if (c == u'#')
                text += QChar(u'0' + int(m_rng.bounded(10)));
            else if (c == u'A')
                text += QChar(u'A' + int(m_rng.bounded(26)));
            else
                text += c;
        }
        return text;
    }

    QString ean13()
    {
        QString code = u"869"_s + digits(9);
        int sum = 0;
        for (int i = 0; i < 12; ++i)
            sum += (code.at(i).unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
        return code + QChar(u'0' + (10 - sum % 10) % 10);
    }

    QString hex(int count)
    {
        static const char16_t Digits[] = u"0123456789ABCDEF";
        QString text;
        for (int i = 0; i < count; ++i)
            text += QChar(Digits[m_rng.bounded(16)]);
        return text;
    }

    QString personName() { return pick(FirstNames) + u' ' + pick(Surnames); }

    static double round2(double value) { return std::round(value * 100.0) / 100.0; }

    QDateTime at(const QDate &date, int hour, int minute) const { return QDateTime(date, QTime(hour, minute)); }

    int grup(int type, const QString &name, const QString &code = {})
    {
        const int id = insert(u"GRUP"_s, {u"TIP"_s, u"KOD"_s, u"IZAH"_s},
                              {type, code.isEmpty() ? QVariant() : QVariant(code), name});
        m_groups[type][name] = id;
        return id;
    }
    int grupId(int type, const QString &name) const { return m_groups.value(type).value(name); }

    double rateOn(int currency, const QDate &date) const
    {
        if (currency == LocalCurrency)
            return 1.0;
        const auto &series = m_rates.at(currency);
        auto it = series.upper_bound(date);
        if (it == series.begin())
            return series.begin()->second;
        return std::prev(it)->second;
    }

    // Net price of a product for a customer group, without VAT: list less the two discounts.
    std::pair<double, double> discounts(const Product &product, int customerGroup) const
    {
        return {DiscountMatrix[customerGroup][product.discountGroup][0],
                DiscountMatrix[customerGroup][product.discountGroup][1]};
    }

    // --- company, code tables, rates ---------------------------------------------------------

    bool company()
    {
        return insert(u"FIRMA"_s,
                      {u"KOD"_s, u"ADI"_s, u"DEVIRTARIHI"_s, u"VERGIDAIRESI"_s, u"VERGINO"_s,
                       u"ADRES1"_s, u"ADRES2"_s, u"SEHIR"_s, u"TELEFON"_s, u"FAX"_s, u"EMAIL"_s, u"WEB"_s},
                      {u"AVR"_s, u"AVREL OTOMOTİV YEDEK PARÇA SAN. VE TİC. A.Ş."_s, m_carryOver.startOfDay(),
                       u"ULUDAĞ"_s, u"0000000000"_s, u"ORGANİZE SANAYİ BÖLGESİ 7. CADDE NO: 14"_s,
                       u"NİLÜFER"_s, u"BURSA"_s, u"(0224) 000 00 00"_s, u"(0224) 000 00 01"_s,
                       u"b2b@avrel.example"_s, u"www.avrel.example"_s})
               && insert(u"DEPO"_s, {u"KOD"_s, u"ADI"_s, u"SUBEID"_s}, {u"01"_s, u"MERKEZ DEPO"_s, 1})
               && insert(u"DEPO"_s, {u"KOD"_s, u"ADI"_s, u"SUBEID"_s}, {u"02"_s, u"İSTANBUL ŞUBE"_s, 2})
               && insert(u"DEPO"_s, {u"KOD"_s, u"ADI"_s, u"SUBEID"_s}, {u"03"_s, u"ANKARA ŞUBE"_s, 3});
    }

    bool codes()
    {
        for (const auto &[code, rate, text] : std::initializer_list<std::tuple<QString, double, QString>>{
                 {u"KDV18"_s, 18.0, u"KDV %18"_s},
                 {u"KDV8"_s, 8.0, u"KDV %8"_s},
                 {u"KDV1"_s, 1.0, u"KDV %1"_s},
                 {u"KDV20"_s, 20.0, u"KDV %20"_s},
                 {u"KDV10"_s, 10.0, u"KDV %10"_s}}) {
            if (!insert(u"KDV"_s, {u"KOD"_s, u"ORAN"_s, u"IZAH"_s}, {code, rate, text}))
                return false;
        }
        if (!insert(u"DOVIZ"_s, {u"KOD"_s, u"ADI"_s, u"SEMBOL"_s}, {u"TL"_s, u"TÜRK LİRASI"_s, u"TL"_s})
            || !insert(u"DOVIZ"_s, {u"KOD"_s, u"ADI"_s, u"SEMBOL"_s}, {u"USD"_s, u"AMERİKAN DOLARI"_s, u"$"_s})
            || !insert(u"DOVIZ"_s, {u"KOD"_s, u"ADI"_s, u"SEMBOL"_s}, {u"EUR"_s, u"EURO"_s, u"€"_s}))
            return false;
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
        for (const QString &method : {u"ANLAŞMALI KARGO"_s, u"KENDİ ARACIMIZLA"_s,
                                      u"MÜŞTERİ TESLİM ALACAK"_s, u"AMBAR"_s})
            grup(GrupType::DeliveryMethod, method);
        grup(GrupType::VoucherGroup, u"B2B SANAL POS TAHSİLAT"_s);
        grup(GrupType::VoucherGroup, u"ŞUBE TAHSİLAT"_s);
        for (int c = 0; c < 3; ++c) {
            for (int d = 0; d < 4; ++d) {
                if (!insert(u"ISKMATRIS_GRUP"_s,
                            {u"CARIGRUPID"_s, u"STOKGRUPID"_s, u"ISKONTO1"_s, u"ISKONTO2"_s, u"ISKONTO3"_s},
                            {grupId(GrupType::CustomerGroup, QString::fromUtf16(CustomerGroups[c])),
                             grupId(GrupType::DiscountGroup, QString::fromUtf16(DiscountGroups[d])),
                             DiscountMatrix[c][d][0], DiscountMatrix[c][d][1], 0.0}))
                    return false;
            }
        }
        return m_error.isEmpty();
    }

    // Daily rates of USD and EUR from a little before the carry-over to today.
    bool rates()
    {
        SqlStatement statement(m_db, u"INSERT INTO KURGIRIS (DOVIZID, TARIH, KURVALUE, ALISKURU, SATISKURU) "
                                     "VALUES (?, ?, ?, ?, ?)"_s);
        const QDate first = m_carryOver.addDays(-10);
        const int days = int(first.daysTo(m_today));
        for (const auto &[currency, start, end] : {std::tuple{2, 30.10, 34.60}, std::tuple{3, 32.70, 37.90}}) {
            double rate = start;
            const double drift = std::pow(end / start, 1.0 / std::max(days, 1));
            for (QDate day = first; day <= m_today; day = day.addDays(1)) {
                rate *= drift * (1.0 + (m_rng.generateDouble() - 0.5) * 0.006);
                const double value = std::round(rate * 10000.0) / 10000.0;
                m_rates[currency][day] = value;
                statement.bindInt(1, currency);
                statement.bindDateTime(2, day.startOfDay());
                statement.bindDouble(3, value);
                statement.bindDouble(4, value * 0.998);
                statement.bindDouble(5, value * 1.002);
                if (!statement.execute())
                    return check(statement);
            }
        }
        return true;
    }

    // --- catalogue -------------------------------------------------------------------------

    bool catalogue()
    {
        SqlStatement stok(m_db,
                          u"INSERT INTO STOK (ID, KOD, ADI, KDVID, DURUM, BARKOD, OZELALAN1, OZELALAN2, "
                          "OZELALAN3, OZELALAN6, OZELGRUP1, OZELGRUP2, OZELGRUP3, OZELGRUP8, MINMIKTAR, "
                          "KAYITTARIHI) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
        SqlStatement price(m_db, u"INSERT INTO STK_FIYAT (STOKID, TIP, ADIID, FIYAT, DOVIZID, KDVDAHIL, "
                                 "DEFFIYAT, BASTARIH) VALUES (?, ?, ?, ?, ?, 0, 1, ?)"_s);
        SqlStatement unit(m_db, u"INSERT INTO STK_BIRIM (STOKID, SIRANO, BIRIMID, KATSAYI, BARKOD) "
                                "VALUES (?, 0, ?, 1, ?)"_s);
        SqlStatement depotInfo(m_db, u"INSERT INTO STK_DEPOBILGI (STOKID, DEPOID, URETICIID, RAFNO, "
                                     "MINMIKTAR, MAXMIKTAR) VALUES (?, 1, ?, ?, 2, 50)"_s);
        SqlStatement stock(m_db, u"INSERT INTO STK_AYLIK (KARTID, DEPOID, AY, YIL, GIRIS, CIKIS, MEVCUT, "
                                 "ALINAN_SIPARIS, VERILEN_SIPARIS) VALUES (?, ?, 0, 0, ?, ?, ?, ?, ?)"_s);
        SqlStatement picture(m_db, u"INSERT INTO USER_PROGRAM (BOLUMID, RECORDID, PARAMETRE, PROGRAM_ADI, "
                                   "IZAH, KAYITTARIHI) VALUES (12000, ?, 1, ?, 'ÜRÜN RESMİ', ?)"_s);
        for (SqlStatement *s : {&stok, &price, &unit, &depotInfo, &stock, &picture}) {
            if (!check(*s))
                return false;
        }
        const int salesPrice = grupId(GrupType::PriceName, QString::fromUtf16(SalesPriceName));
        const int campaignPrice = grupId(GrupType::PriceName, QString::fromUtf16(CampaignPriceName));
        const QString created = SqlStatement::dateTimeText(at(m_carryOver.addDays(-400), 9, 0));
        const QString priceDate = SqlStatement::dateTimeText(at(m_carryOver, 8, 0));
        m_products.reserve(m_options.products);

        for (int i = 0; i < m_options.products; ++i) {
            const int id = i + 1;
            const BrandDef &brand = brands().at(int(m_rng.bounded(int(brands().size()))));
            const int groupIndex = brand.groups.at(int(m_rng.bounded(int(brand.groups.size()))));
            const GroupDef &group = productGroups().at(groupIndex);
            const PartDef &part = group.parts.at(int(m_rng.bounded(int(group.parts.size()))));
            const VehicleDef &vehicle = vehicles().at(int(m_rng.bounded(int(vehicles().size()))));

            QString name = QString::fromUtf16(part.name);
            const QStringList qualifiers = QString::fromUtf16(part.qualifiers).split(u'|', Qt::SkipEmptyParts);
            if (!qualifiers.isEmpty() && chance(0.3))
                name += u' ' + qualifiers.at(int(m_rng.bounded(int(qualifiers.size()))));
            name += sideText(part.sides);
            if (part.fitsVehicle)
                name += u' ' + QString::fromUtf16(vehicle.name);

            const QString code = QString::fromUtf16(brand.prefix) + u'-'
                                 + QString::number(100000 + i * 3 + int(m_rng.bounded(3)));
            const QString oem1 = part.fitsVehicle ? fromPattern(QString::fromUtf16(vehicle.oemPattern))
                                                  : fromPattern(u"## ### ###"_s);
            const QString oem2 = chance(0.5) ? fromPattern(u"0 986 ### ###"_s) : QString();
            const QString oem3 = chance(0.15) ? fromPattern(u"##.####.##"_s) : QString();
            const double listTl = round2(between(part.minPrice, part.maxPrice));
            const int discountGroup = groupIndex == 13 ? 2 : groupIndex == 12 ? 3
                                                          : brand.currency == LocalCurrency ? 1 : 0;
            const int vatId = group.vatId;
            const double vatRate = vatRateOf(vatId);
            // Every 50th product is on campaign with a picture, so even a small demo has some to advertise.
            const bool showcased = i % 50 == 7;
            const bool campaign = chance(0.03) || showcased;
            const bool hasPicture = chance(0.6) || showcased;
            const int unitId = m_unitIds[part.unit];
            const QString barcode = ean13();

            stok.bindInt(1, id);
            stok.bindText(2, code);
            stok.bindText(3, name.left(150));
            stok.bindInt(4, vatId);
            stok.bindText(5, barcode);
            stok.bindText(6, oem1);
            stok.bindText(7, part.fitsVehicle ? QString::fromUtf16(vehicle.name).left(40) : QString());
            stok.bindText(8, oem3);
            stok.bindText(9, oem2);
            stok.bindInt(10, grupId(GrupType::Brand, QString::fromUtf16(brand.name)));
            stok.bindInt(11, grupId(GrupType::ProductGroup, QString::fromUtf16(group.name)));
            if (part.fitsVehicle)
                stok.bindInt(12, grupId(GrupType::VehicleModel, QString::fromUtf16(vehicle.name)));
            else
                stok.bindNull(12);
            stok.bindInt(13, grupId(GrupType::DiscountGroup, QString::fromUtf16(DiscountGroups[discountGroup])));
            stok.bindInt(14, 2);
            stok.bindText(15, created);
            if (!stok.execute())
                return check(stok);

            // The list price in the brand's currency at the latest rate.
            const double currencyPrice = round2(listTl / rateOn(brand.currency, m_today));
            price.bindInt(1, id);
            price.bindText(2, QString::fromUtf16(SalesPriceType));
            price.bindInt(3, salesPrice);
            price.bindDouble(4, currencyPrice);
            price.bindInt(5, brand.currency);
            price.bindText(6, priceDate);
            if (!price.execute())
                return check(price);
            const double campaignShare = campaign ? between(0.70, 0.88) : 1.0;
            if (campaign) {
                price.bindText(2, QString::fromUtf16(CampaignPriceType));
                price.bindInt(3, campaignPrice);
                price.bindDouble(4, round2(currencyPrice * campaignShare));
                if (!price.execute())
                    return check(price);
            }

            unit.bindInt(1, id);
            unit.bindInt(2, unitId);
            unit.bindText(3, barcode);
            depotInfo.bindInt(1, id);
            depotInfo.bindInt(2, grupId(GrupType::Brand, QString::fromUtf16(brand.name)));
            depotInfo.bindText(3, u"%1-%2-%3"_s.arg(QChar(u'A' + between(0, 7))).arg(between(1, 30)).arg(between(1, 6)));
            if (!unit.execute() || !depotInfo.execute())
                return check(unit) && check(depotInfo);

            for (int depot = MainDepot; depot <= SecondBranchDepot; ++depot) {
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
                    onHand = -between(1, 3);   // sold before the goods were booked in
                const double out = between(0, 400);
                stock.bindInt(1, id);
                stock.bindInt(2, depot);
                stock.bindDouble(3, onHand + out);
                stock.bindDouble(4, out);
                stock.bindDouble(5, onHand);
                stock.bindDouble(6, between(0, 4));
                stock.bindDouble(7, onOrder);
                if (!stock.execute())
                    return check(stock);
            }

            if (hasPicture) {
                picture.bindInt(1, id);
                picture.bindText(2, u"urunresim/"_s + QString::fromUtf16(group.picture));
                picture.bindText(3, created);
                if (!picture.execute())
                    return check(picture);
            }

            m_products.append(Product{id, code, name.left(150), QString::fromUtf16(brand.name), listTl,
                                      listTl * campaignShare, vatRate, discountGroup, unitId, campaign,
                                      hasPicture});
        }
        m_summary.products = m_options.products;
        return true;
    }

    QString sideText(Sides sides)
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
    bool pictures()
    {
        int variant = 0;
        for (const GroupDef &group : productGroups()) {
            if (!insert(u"IHC_RESIMLER"_s, {u"PROGRAM_ADI"_s, u"RESIM"_s},
                        {QString(u"urunresim/"_s + QString::fromUtf16(group.picture)),
                         DemoPictures::productPicture(QString::fromUtf16(group.name), variant++)}))
                return false;
        }
        return true;
    }

    // --- people ------------------------------------------------------------------------------

    bool salesReps()
    {
        m_repIds << insert(u"PLASIYER"_s,
                           {u"KOD"_s, u"ADISOYADI"_s, u"TELEFON"_s, u"GSM"_s, u"EMAIL"_s, u"OZELALAN5"_s},
                           {QString::fromUtf16(DemoCredentials::SalesRepCode), u"KEMAL AYDIN"_s,
                            u"(0224) 000 00 10"_s, u"(0532) 000 00 10"_s, u"kemal.aydin@avrel.example"_s,
                            QString::fromUtf16(DemoCredentials::SalesRepPassword)});
        // A representative whose password was never set: such a one cannot log in.
        m_repIds << insert(u"PLASIYER"_s, {u"KOD"_s, u"ADISOYADI"_s, u"TELEFON"_s, u"GSM"_s},
                           {u"P02"_s, u"SELİM KORKMAZ"_s, u"(0224) 000 00 11"_s, u"(0533) 000 00 11"_s});
        return m_error.isEmpty();
    }

    bool customers()
    {
        const int country = grupId(GrupType::Country, u"TÜRKİYE"_s);
        for (int i = 0; i < CustomerCount; ++i) {
            const bool demo = i == 0;
            const QString code = u"120.01.%1"_s.arg(i + 1, 3, 10, QChar(u'0'));
            const QString surname = demo ? u"ÖZDEMİR"_s : Surnames.at((i * 7 + 3) % Surnames.size());
            QString name;
            if (demo)
                name = u"ÖZDEMİR OTO YEDEK PARÇA SAN. VE TİC. LTD. ŞTİ."_s;
            else if (chance(0.25))
                name = pick(FirstNames) + u' ' + surname + u' ' + pick(Trades);
            else
                name = QString(surname + u' ' + pick(Trades) + u' ' + pick(LegalForms)).trimmed();
            name = name.left(60);
            const int group = demo ? DemoCustomerGroup : between(0, 2);
            const CityDef &city = demo ? cities().at(0) : pick(cities());
            const QString mail = u"muhasebe@%1.example"_s.arg(
                SearchText::fold(surname).toLower() + QString::number(i + 1));
            const QString phone = u"(0%1) %2 %3 %4"_s.arg(QString::fromUtf16(city.phoneCode), digits(3),
                                                           digits(2), digits(2));
            const QString taxNumber = digits(10);
            const int id = insert(
                u"CARI"_s,
                {u"KOD"_s, u"ADI"_s, u"TIP"_s, u"DURUM"_s, u"VERGIDAIRESI"_s, u"VERGINO"_s, u"TELEFON"_s,
                 u"EMAIL"_s, u"ISKONTO"_s, u"ISKONTO2"_s, u"DOVIZID"_s, u"PLASIYERID"_s, u"ODEMEPLANID"_s,
                 u"ACIKHESAPLIMITI"_s, u"CEKSENETLIMITI"_s, u"OZELGRUP5"_s, u"SUBEID"_s, u"KAYITTARIHI"_s},
                {code, name, 0, 0, QString::fromUtf16(city.taxOffice), taxNumber, phone, mail,
                 DiscountMatrix[group][1][0], DiscountMatrix[group][1][1], LocalCurrency,
                 m_repIds.at(i % 2), grupId(GrupType::PaymentPlan, demo ? u"30 GÜN VADE"_s : u"PEŞİN"_s),
                 double(between(5, 40) * 10000), 100000.0,
                 grupId(GrupType::CustomerGroup, QString::fromUtf16(CustomerGroups[group])), 1,
                 at(m_carryOver.addDays(-between(100, 2000)), 10, 0)});
            if (!id)
                return false;
            if (!insert(u"ADRES"_s,
                        {u"BOLUMID"_s, u"KARTID"_s, u"TIP"_s, u"ADRES1"_s, u"ADRES2"_s, u"SEMT"_s, u"ILCE"_s,
                         u"SEHIRID"_s, u"ULKEID"_s, u"POSTAKODU"_s, u"VERGINO"_s, u"VERGIDAIRESI"_s,
                         u"TELEFON1"_s, u"FAX"_s, u"GSM"_s, u"EMAIL"_s},
                        {Section::CustomerCard, id, 1,
                         QString(pick(Streets) + u" NO: "_s + QString::number(between(1, 180))).left(40),
                         pick(Quarters), QVariant(), QString::fromUtf16(city.district),
                         grupId(GrupType::City, QString::fromUtf16(city.name)), country,
                         u"%1"_s.arg(city.postCode + between(0, 40), 5, 10, QChar(u'0')), taxNumber,
                         QString::fromUtf16(city.taxOffice), phone, phone,
                         u"(05%1) %2 %3 %4"_s.arg(digits(2), digits(3), digits(2), digits(2)), mail}))
                return false;
            m_customers.append(Customer{id, code, name, group});
            if (!users(id, demo))
                return false;
        }
        m_summary.customers = CustomerCount;
        return true;
    }

    bool users(int customerId, bool demo)
    {
        struct UserDef
        {
            QString name;
            QString password;
            int state;
        };
        QList<UserDef> list;
        if (demo) {
            list << UserDef{QString::fromUtf16(DemoCredentials::UserFullName),
                            QString::fromUtf16(DemoCredentials::Password), 1};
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
                        {u"CARIID"_s, u"SIRANO"_s, u"MAC"_s, u"HDDSERIAL"_s, u"PASSWORD"_s, u"DURUM"_s,
                         u"ADISOYADI"_s, u"KAYITTARIHI"_s},
                        {customerId, n + 1, hex(16), hex(8), Common::CredentialCodec::encode(list.at(n).password),
                         list.at(n).state, list.at(n).name, at(m_carryOver.addDays(between(0, 30)), 11, 30)}))
                return false;
            ++m_summary.users;
        }
        return true;
    }

    bool bindDemoUser()
    {
        const Platform::MachineIdentity thisComputer;
        const Platform::IMachineIdentity &machine =
            m_options.machine ? *m_options.machine : static_cast<const Platform::IMachineIdentity &>(thisComputer);
        return DemoGenerator::bindUserToMachine(m_db, QString::fromUtf16(DemoCredentials::CustomerCode),
                                                DemoCredentials::UserNumber, machine, &m_error);
    }

    // --- ledger ------------------------------------------------------------------------------

    bool ledger()
    {
        SqlStatement movement(m_db,
                              u"INSERT INTO CARI_HAREKET (OWN_BOLUMID, OWNERID, FISTIPI, CARIID, CARIADI, "
                              "EVRAKNO, ISLEMTIPI, ISLEMTARIHI, VADETARIHI, TUTAR, DOVIZID, KUR_YEREL, "
                              "YEREL_TUTAR, KUR_RAPOR, IZAH, SUBEID, YETKIKODID, PLASIYERID) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 1, ?, 1, ?, 1, -1, ?)"_s);
        SqlStatement line(m_db, u"INSERT INTO STK_FIS_HAR (BOLUMID, FISTIP, FATFISID, CARIID, KARTID, SIRANO, "
                                "TARIH, DEPOID, MIKTAR, BIRIMID, FIYAT, BRUTTUTAR, ISKONTOTUTARI, TUTAR, "
                                "KDVORANI, KDVTUTARI, DOVIZID) VALUES (12700, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, "
                                "?, ?, ?, 1)"_s);
        if (!check(movement) || !check(line))
            return false;
        int invoiceNumber = 0;
        int receiptNumber = 0;
        auto post = [&](int section, int ownerId, int kind, const Customer &customer, const QString &document,
                        bool debit, const QDate &date, const QDate &due, double amount, const QString &text) {
            movement.bindInt(1, section);
            movement.bindInt(2, ownerId);
            movement.bindInt(3, kind);
            movement.bindInt(4, customer.id);
            movement.bindText(5, customer.name);
            movement.bindText(6, document);
            movement.bindInt(7, debit ? 0 : 1);
            movement.bindDateTime(8, date.startOfDay());
            movement.bindDateTime(9, due.startOfDay());
            movement.bindDouble(10, amount);
            movement.bindDouble(11, amount);
            movement.bindText(12, text.left(75));
            movement.bindInt(13, m_repIds.at(customer.id % 2));
            ++m_summary.ledgerMovements;
            return movement.execute() || check(movement);
        };

        for (const Customer &customer : m_customers) {
            const bool demo = customer.code == QString::fromUtf16(DemoCredentials::CustomerCode);
            // The carry-over of the earlier year's balance.
            const double opening = round2(between(2000.0, 45000.0));
            if (!post(Section::LedgerVoucher, 0, DocumentKind::CarryOver, customer, u"DEVİR"_s, true,
                      m_carryOver, m_carryOver, opening, u"ÖNCEKİ YILDAN DEVİR"_s))
                return false;
            double balance = opening;
            QDate day = m_carryOver.addDays(between(2, 9));
            while (day < m_today) {
                // An invoice ...
                const int lines = between(1, 6);
                const int kind = demo || chance(0.9) ? DocumentKind::SalesInvoice : DocumentKind::RetailSalesInvoice;
                const QString number = u"AVR%1%2"_s.arg(day.year()).arg(++invoiceNumber, 6, 10, QChar(u'0'));
                const bool cancelled = demo ? invoiceNumber % 9 == 0 : chance(0.03);
                const int invoiceId = insert(u"FATURA"_s,
                                             {u"TIP"_s, u"FISNO"_s, u"FISTAR"_s, u"FISSAAT"_s, u"CARIID"_s,
                                              u"CARIADI"_s, u"VADESI"_s, u"IPTAL"_s, u"PLASIYERID"_s},
                                             {kind, number, day.startOfDay(), at(day, between(8, 18), between(0, 59)),
                                              customer.id, customer.name, day.addDays(30).startOfDay(),
                                              cancelled ? 1 : 0, m_repIds.at(customer.id % 2)});
                if (!invoiceId)
                    return false;
                double gross = 0, discount = 0, vat = 0;
                for (int n = 0; n < lines; ++n) {
                    const Product &product = pick(m_products);
                    const double quantity = chance(0.75) ? between(1, 2) : between(3, 10);
                    const auto [r1, r2] = discounts(product, customer.group);
                    const double unitPrice = round2(product.listPriceTl);
                    const double lineGross = round2(quantity * unitPrice);
                    const double first = lineGross * r1 / 100.0;
                    const double lineDiscount = round2(first + (lineGross - first) * r2 / 100.0);
                    const double net = lineGross - lineDiscount;
                    const double lineVat = round2(net * product.vatRate / 100.0);
                    line.bindInt(1, kind);
                    line.bindInt(2, invoiceId);
                    line.bindInt(3, customer.id);
                    line.bindInt(4, product.id);
                    line.bindInt(5, n + 1);
                    line.bindDateTime(6, day.startOfDay());
                    line.bindDouble(7, quantity);
                    line.bindInt(8, product.unitId);
                    line.bindDouble(9, unitPrice);
                    line.bindDouble(10, lineGross);
                    line.bindDouble(11, lineDiscount);
                    line.bindDouble(12, net);
                    line.bindDouble(13, product.vatRate);
                    line.bindDouble(14, lineVat);
                    if (!line.execute())
                        return check(line);
                    gross += lineGross;
                    discount += lineDiscount;
                    vat += lineVat;
                }
                const double total = round2(gross - discount + vat);
                if (!exec(u"UPDATE FATURA SET STOKTOPLAM = ?, KALEMISKTOPLAM = ?, ARATOPLAM = ?, FISKDVTUTARI = ?, "
                          "GENELTOPLAM = ? WHERE ID = ?"_s,
                          {round2(gross), round2(discount), round2(gross - discount), round2(vat), total, invoiceId}))
                    return false;
                ++m_summary.invoices;
                if (!cancelled) {
                    if (!post(Section::Invoice, invoiceId, kind, customer, number, true, day, day.addDays(30), total,
                              u"%1 NOLU FATURA"_s.arg(number)))
                        return false;
                    balance += total;
                }
                // ... now and then a return ...
                if (!cancelled && chance(0.08)) {
                    const double back = round2(total * between(0.05, 0.3));
                    const QString returnNumber = u"AVR%1%2"_s.arg(day.year()).arg(++invoiceNumber, 6, 10, QChar(u'0'));
                    const int returnId = insert(u"FATURA"_s,
                                                {u"TIP"_s, u"FISNO"_s, u"FISTAR"_s, u"CARIID"_s, u"CARIADI"_s,
                                                 u"GENELTOPLAM"_s, u"IPTAL"_s},
                                                {DocumentKind::SalesReturnInvoice, returnNumber,
                                                 day.addDays(3).startOfDay(), customer.id, customer.name, back, 0});
                    if (!returnId
                        || !post(Section::Invoice, returnId, DocumentKind::SalesReturnInvoice, customer, returnNumber,
                                 false, day.addDays(3), day.addDays(3), back, u"İADE FATURASI"_s))
                        return false;
                    balance -= back;
                }
                // ... and the payments that follow.
                const QDate paid = day.addDays(between(5, 20));
                if (paid < m_today && balance > 500 && chance(0.8)) {
                    const double amount = round2(std::min(balance, balance * between(0.3, 0.9)));
                    const int way = between(0, 9);
                    const QString receipt = u"TM%1"_s.arg(++receiptNumber, 6, 10, QChar(u'0'));
                    bool ok;
                    if (way < 5)
                        ok = post(Section::CashReceipt, 0, DocumentKind::CollectionReceipt, customer, receipt,
                                  false, paid, paid, amount, u"NAKİT TAHSİLAT"_s);
                    else if (way < 8)
                        ok = post(Section::BankVoucher, 0, DocumentKind::TransferIn, customer, receipt, false, paid,
                                  paid, amount, u"HAVALE / EFT"_s);
                    else
                        ok = post(Section::Cheque, 0, DocumentKind::ChequeIn, customer, receipt, false, paid,
                                  paid.addDays(between(30, 90)), amount, u"MÜŞTERİ ÇEKİ"_s);
                    if (!ok)
                        return false;
                    balance -= amount;
                }
                day = day.addDays(demo ? between(5, 12) : between(7, 25));
            }
        }
        return true;
    }

    // --- orders and basket -------------------------------------------------------------------

    bool order(const Customer &customer, const QString &number, const QDate &date, int deliveryId,
               int invoiceId, int dispatchId, const QString &note)
    {
        const int orderId = insert(
            u"SIPARIS"_s,
            {u"TIP"_s, u"FISNO"_s, u"FISTAR"_s, u"FISSAAT"_s, u"KDVDAHIL"_s, u"KDVDAHILISK"_s, u"CARIID"_s,
             u"DOVIZUSETIP"_s, u"VADESI"_s, u"OTPLANID"_s, u"DEPOID"_s, u"CARIADI"_s, u"OZELGRUP2"_s,
             u"OZELALAN1"_s, u"DOVIZID"_s, u"SUBEID"_s, u"YETKIKODID"_s, u"ODURUMU"_s, u"FATURAID"_s,
             u"IRSALIYEID"_s, u"NOTLAR"_s, u"KUR_RAPOR"_s, u"PLASIYERID"_s},
            {DocumentKind::SalesOrder, number, date.startOfDay(), QDateTime(QDate(1900, 1, 1), QTime(between(8, 18), between(0, 59))),
             0, 0, customer.id, 0, date.startOfDay(), -1, 1, customer.name, deliveryId,
             number.startsWith(u"B2B"_s) ? QVariant(u"B2B"_s) : QVariant(), 1, 1, 1, 0, invoiceId, dispatchId,
             note, 1.0, -1});
        if (!orderId)
            return false;
        double stockTotal = 0, discountTotal = 0, vatTotal = 0;
        const int lines = between(1, 5);
        for (int n = 0; n < lines; ++n) {
            const Product &product = pick(m_products);
            const double quantity = between(1, 6);
            const auto [r1, r2] = discounts(product, customer.group);
            const double price = product.listPriceTl;
            const double gross = quantity * price;
            const double d1 = gross * r1 / 100.0;
            const double d2 = (gross - d1) * r2 / 100.0;
            const double base = gross - d1 - d2;
            const double vat = base * product.vatRate / 100.0;
            if (!insert(u"SIP_HAR"_s,
                        {u"SIRANO"_s, u"FISTIP"_s, u"FISID"_s, u"FISTAR"_s, u"KARTTIPI"_s, u"KARTID"_s, u"MIKTAR"_s,
                         u"BIRIMID"_s, u"BIRIM1KATSAYI"_s, u"FIYAT"_s, u"DFIYAT"_s, u"DOVIZID"_s, u"KUR_YEREL"_s,
                         u"KUR_RAPOR"_s, u"TUTAR"_s, u"DTUTAR"_s, u"KDVORANI"_s, u"KDVMATRAHI"_s, u"KDVTUTARI"_s,
                         u"ISKONTO1"_s, u"ISKONTO2"_s, u"ISKONTO1TUTAR"_s, u"ISKONTO2TUTAR"_s, u"VADE_TARIHI"_s,
                         u"DEPOID"_s, u"TESLIM_ED_MIKTAR"_s, u"TESLIMEDILDI"_s, u"PLAN_TESLIM_TAR"_s, u"SUBEID"_s},
                        {n + 1, DocumentKind::SalesOrder, orderId, date.startOfDay(), u"S"_s, product.id, quantity,
                         product.unitId, 1.0, price, price, 1, 1.0, 1.0, gross, gross, product.vatRate, base, vat, r1, r2, d1,
                         d2, date.startOfDay(), 1, 0.0, 0, date.addDays(1).startOfDay(), 1}))
                return false;
            stockTotal += gross;
            discountTotal += d1 + d2;
            vatTotal += vat;
        }
        const double subtotal = stockTotal - discountTotal;
        return exec(u"UPDATE SIPARIS SET STOKTOPLAM = ?, HIZMETTOPLAM = 0, KALEMISKTOPLAM = ?, KALEMKDVTOPLAM = ?, "
                    "ARATOPLAM = ?, FISKDVTUTARI = ?, GENELTOPLAM = ?, GENELTOPLAM_RAPOR = ? WHERE ID = ?"_s,
                    {stockTotal, discountTotal, vatTotal, subtotal, vatTotal, subtotal + vatTotal,
                     subtotal + vatTotal, orderId});
    }

    bool orders()
    {
        const QList<int> deliveries{grupId(GrupType::DeliveryMethod, u"ANLAŞMALI KARGO"_s),
                                    grupId(GrupType::DeliveryMethod, u"KENDİ ARACIMIZLA"_s),
                                    grupId(GrupType::DeliveryMethod, u"MÜŞTERİ TESLİM ALACAK"_s)};
        int erpNumber = 0;
        for (const Customer &customer : m_customers) {
            const bool demo = customer.code == QString::fromUtf16(DemoCredentials::CustomerCode);
            if (demo) {
                const QString prefix = u"B2B-%1-"_s.arg(customer.id);
                // Two open orders sent from the client, one typed in the ERP, one already dispatched.
                if (!order(customer, prefix + u"0001"_s, m_today.addDays(-12), deliveries.at(0), -1, -1,
                           u"Acil değil, haftaya teslim olabilir.\r\n"_s)
                    || !order(customer, prefix + u"0002"_s, m_today.addDays(-3), deliveries.at(1), -1, -1, u""_s)
                    || !order(customer, u"SP%1"_s.arg(++erpNumber, 6, 10, QChar(u'0')), m_today.addDays(-1),
                              deliveries.at(2), -1, -1, u"Telefonla alınan sipariş.\r\n"_s)
                    || !order(customer, u"SP%1"_s.arg(++erpNumber, 6, 10, QChar(u'0')), m_today.addDays(-20),
                              deliveries.at(0), -1, DispatchedOrderWaybill, u""_s))
                    return false;
                m_summary.openOrders += 3;
            } else if (chance(0.3)) {
                if (!order(customer, u"SP%1"_s.arg(++erpNumber, 6, 10, QChar(u'0')), m_today.addDays(-between(0, 20)),
                           pick(deliveries), -1, -1, u""_s))
                    return false;
                ++m_summary.openOrders;
            }
        }
        return true;
    }

    // The demo customer's basket: one row marked for ordering, one waiting.
    bool basket()
    {
        const Customer &customer = m_customers.first();
        for (int n = 0; n < 2; ++n) {
            const Product &product = m_products.at((n * 97 + 13) % m_products.size());
            const auto [r1, r2] = discounts(product, customer.group);
            const double price = product.listPriceTl * (1 + product.vatRate / 100.0) * (1 - r1 / 100.0) * (1 - r2 / 100.0);
            const double quantity = n + 2;
            const QDateTime when = at(m_today, 9 + n, 15);
            if (!insert(u"TVK_BASKET"_s,
                        {u"STOKID"_s, u"CARIID"_s, u"MIKTAR"_s, u"FIYAT"_s, u"TUTAR"_s, u"TARIH"_s, u"SAAT"_s,
                         u"ONAY"_s, u"BEKLET"_s, u"KDVDURUM"_s, u"ISKONTO1"_s, u"ISKONTO2"_s, u"KAMPANYAFIYAT"_s,
                         u"ISKONTOLUFIYAT"_s, u"KDVORAN"_s},
                        {product.id, customer.id, quantity, price, round2(price * quantity), m_today.startOfDay(), when,
                         n == 0 ? 1 : 0, 0, 0, r1, r2, price, price, product.vatRate}))
                return false;
        }
        return true;
    }

    // --- notices -----------------------------------------------------------------------------

    bool notices()
    {
        QList<const Product *> campaign;
        for (const Product &product : std::as_const(m_products)) {
            if (product.campaign && product.picture)
                campaign << &product;
            if (campaign.size() == 6)
                break;
        }
        for (int n = 0; n < campaign.size(); ++n) {
            const Product &product = *campaign.at(n);
            const double price = product.campaignPriceTl * (1 + product.vatRate / 100.0);
            if (!insert(u"TVK_PARAMETRE"_s,
                        {u"ISSTOK"_s, u"STOKID"_s, u"DETAIL"_s, u"TIMING"_s, u"PIC"_s, u"REMOVE"_s},
                        {1, product.id, QString(product.name + u" - KAMPANYALI FİYAT"_s), 10,
                         DemoPictures::advertisement(product.name, product.brand, turkishMoney(price), n), 0}))
                return false;
        }
        // A dated advertisement, not for the column.
        if (!campaign.isEmpty()
            && !insert(u"TVK_PARAMETRE"_s,
                       {u"ISSTOK"_s, u"STOKID"_s, u"DETAIL"_s, u"START"_s, u"FINISH"_s, u"TIMING"_s, u"PIC"_s, u"REMOVE"_s},
                       {1, campaign.first()->id, u"HAFTA SONU FIRSATI"_s, m_today.startOfDay(),
                        m_today.addDays(7).startOfDay(), 10,
                        DemoPictures::advertisement(campaign.first()->name, campaign.first()->brand,
                                                    u"HAFTA SONU"_s, 7),
                        0}))
            return false;
        for (int n = 0; n < std::min<qsizetype>(4, campaign.size()); ++n) {
            const Product &product = *campaign.at(n);
            if (!insert(u"REKLAM_MEDIA"_s, {u"STOKID"_s, u"PICTURE"_s, u"IZAH"_s},
                        {product.id,
                         DemoPictures::showcase(product.brand, product.name + u"\nKampanyalı fiyatla stoklarımızda."_s, n + 2),
                         product.name.left(100)}))
                return false;
        }
        if (!insert(u"IHC_BANNER"_s, {u"BANNER"_s, u"IZAH"_s},
                    {DemoPictures::banner(u"AVREL OTOMOTİV B2B"_s,
                                          u"Yeni sezon fren ve süspansiyon ürünlerinde bayilerimize özel "
                                          "kampanya fiyatları sizi bekliyor."_s),
                     u"SEZON KAMPANYASI"_s}))
            return false;
        if (!insert(u"REKLAM"_s, {u"REKLAMTEXT"_s, u"BASTARIH"_s},
                    {u"<b>AVREL OTOMOTİV</b> B2B sistemine hoş geldiniz. &nbsp; "
                     "<font color=\"#C62828\"><b>Kampanyalı ürünlerde %20'ye varan indirim!</b></font> &nbsp; "
                     "Saat 16:00'ya kadar verilen siparişler aynı gün kargoda. &nbsp; "
                     "Banka hesap bilgilerimiz için <i>Banka Hesap Bilgileri</i> düğmesini kullanınız."_s,
                     m_carryOver.startOfDay()}))
            return false;
        // The demo user's suggestions: one answered (the reply alert), one waiting.
        const Customer &customer = m_customers.first();
        const QString user = QString::fromUtf16(DemoCredentials::UserFullName);
        return insert(u"B2B_ONERI_SIKAYET"_s,
                      {u"CARIID"_s, u"USERNAME"_s, u"TARIHSAAT"_s, u"BASLIK"_s, u"KONU"_s, u"CEVAP"_s, u"ISNEW"_s},
                      {customer.id, user, at(m_today.addDays(-9), 10, 12), u"Kargo teslim süresi"_s,
                       u"Son iki siparişimiz kargoya geç verildi. Teslim sürelerini kısaltabilir misiniz?\r\n"_s,
                       u"Değerli bayimiz, depomuzdaki sayım nedeniyle yaşanan gecikme için özür dileriz. "
                       "Siparişleriniz artık aynı gün kargoya veriliyor."_s,
                       1})
               && insert(u"B2B_ONERI_SIKAYET"_s,
                         {u"CARIID"_s, u"USERNAME"_s, u"TARIHSAAT"_s, u"BASLIK"_s, u"KONU"_s, u"ISNEW"_s},
                         {customer.id, user, at(m_today.addDays(-1), 15, 40), u"Ürün resimleri"_s,
                          u"Aktarma organları grubunda bazı ürünlerin resmi yok, eklenebilir mi?\r\n"_s, 0});
    }

    bool bankAccounts()
    {
        const int yes = grupId(GrupType::BankMarker, u"EVET"_s);
        const int no = grupId(GrupType::BankMarker, u"HAYIR"_s);
        struct Account
        {
            QString bank;
            QString branch;
            QString branchCode;
            int currency;
            int marker;
        };
        const QList<Account> accounts{
            {u"ULUDAĞ BANKASI"_s, u"NİLÜFER TİCARİ"_s, u"0412"_s, 1, yes},
            {u"MARMARA BANK"_s, u"BURSA OSB"_s, u"1187"_s, 1, yes},
            {u"EGE KATILIM BANKASI"_s, u"ÇEKİRGE"_s, u"0309"_s, 1, yes},
            {u"ANADOLU YATIRIM BANKASI"_s, u"BURSA MERKEZ"_s, u"0760"_s, 3, yes},
            {u"BOĞAZİÇİ BANKASI"_s, u"HEYKEL"_s, u"0051"_s, 1, no},
        };
        int webId = 0;
        for (const Account &account : accounts) {
            const QString iban = u"TR%1 0%2 0000 %3 %4 %5 %6"_s.arg(digits(2), digits(3), digits(4), digits(4),
                                                                   digits(4), digits(2));
            if (!insert(u"BANKA_HESAP"_s,
                        {u"KOD"_s, u"BANKAADI"_s, u"SUBEADI"_s, u"SUBEKODU"_s, u"HESAPNO"_s, u"IBAN"_s, u"DOVIZID"_s,
                         u"WEBID"_s, u"OZELGRUP2"_s},
                        {u"102.%1"_s.arg(++webId, 2, 10, QChar(u'0')), account.bank, account.branch, account.branchCode,
                         digits(8), iban, account.currency, webId, account.marker}))
                return false;
        }
        return true;
    }

    sqlite3 *m_db;
    const Options &m_options;
    Summary &m_summary;
    QRandomGenerator m_rng;
    QDate m_today;
    QDate m_carryOver;
    QString m_error;
    QHash<int, QHash<QString, int>> m_groups;
    std::map<int, std::map<QDate, double>> m_rates;
    int m_unitIds[3] = {};
    QList<int> m_repIds;
    QList<Product> m_products;
    QList<Customer> m_customers;
};

// ---------------------------------------------------------------------------------------------

DemoGenerator::DemoGenerator()
    : DemoGenerator(Options())
{
}

DemoGenerator::DemoGenerator(const Options &options)
    : m_options(options)
{
}

DemoGenerator::~DemoGenerator() = default;

const DemoGenerator::Summary &DemoGenerator::summary() const
{
    return m_summary;
}

bool DemoGenerator::generate(sqlite3 *db, QString *error)
{
    m_summary = Summary();
    QString failure;
    if (!SqlStatement::exec(db, u"BEGIN"_s, {}, &failure)) {
        if (error)
            *error = failure;
        return false;
    }
    Builder builder(db, m_options, m_summary);
    if (!builder.run()) {
        SqlStatement::exec(db, u"ROLLBACK"_s);
        if (error)
            *error = builder.error();
        return false;
    }
    if (!SqlStatement::exec(db, u"COMMIT"_s, {}, &failure)) {
        if (error)
            *error = failure;
        return false;
    }
    return true;
}

bool DemoGenerator::bindUserToMachine(sqlite3 *db, const QString &customerCode, int userNumber,
                                      const Platform::IMachineIdentity &machine, QString *error)
{
    QString failure;
    if (!SqlStatement::exec(db,
                            u"UPDATE TVK_B2BUSERS SET MAC = ?, HDDSERIAL = ? "
                            "WHERE SIRANO = ? AND CARIID = (SELECT ID FROM CARI WHERE KOD = ?)"_s,
                            {machine.processorId(), machine.volumeSerial(), userNumber, customerCode},
                            &failure)) {
        if (error)
            *error = failure;
        return false;
    }
    if (sqlite3_changes(db) == 0) {
        if (error)
            *error = u"%1 carisinin %2 numaralı kullanıcısı bulunamadı."_s.arg(customerCode).arg(userNumber);
        return false;
    }
    return true;
}

// The page cache every connection to the demo ERP starts with (kept in the file): searches of a
// large catalogue then read the index from memory instead of asking the file system each time.
constexpr int ConnectionCachePages = 20000;

bool createDemoDatabase(const QString &path, const DemoGenerator::Options &options, QString *error,
                        DemoGenerator::Summary *summary)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    const QFileInfo target(path);
    if (target.exists() && !options.replaceExisting)
        return fail(u"%1 zaten var; üzerine yazmak için --force verin."_s.arg(path));
    if (options.products < 1)
        return fail(u"Ürün sayısı en az 1 olmalıdır."_s);
    if (!QDir().mkpath(target.absolutePath()))
        return fail(u"%1 klasörü oluşturulamadı."_s.arg(target.absolutePath()));

    // Built beside the target and moved in when complete: no half-built ERP is ever found.
    const QString building =
        target.absoluteFilePath() + u".building-"_s + QString::number(QCoreApplication::applicationPid());
    QFile::remove(building);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(building.toUtf8().constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        const QString text = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return fail(text);
    }
    Data::Dialect::registerSqliteFunctions(db);
    QString failure;
    bool ok = SqlStatement::exec(db, u"PRAGMA journal_mode = OFF"_s, {}, &failure)
              && SqlStatement::exec(db, u"PRAGMA synchronous = OFF"_s, {}, &failure)
              && SqlStatement::exec(db, u"PRAGMA cache_size = -262144"_s, {}, &failure)
              && SqlStatement::exec(db, u"PRAGMA temp_store = MEMORY"_s, {}, &failure)
              && Schema::createTables(db, &failure);
    DemoGenerator generator(options);
    ok = ok && generator.generate(db, &failure);
    // The search index over the finished catalogue, and the planner's statistics.
    ok = ok && Schema::createSearchIndex(db, &failure) && SqlStatement::exec(db, u"ANALYZE"_s, {}, &failure)
         && SqlStatement::exec(db, u"PRAGMA default_cache_size = %1"_s.arg(ConnectionCachePages), {}, &failure)
         && SqlStatement::exec(db, u"PRAGMA journal_mode = DELETE"_s, {}, &failure);
    sqlite3_close(db);
    if (!ok) {
        QFile::remove(building);
        return fail(failure);
    }
    if (target.exists() && !QFile::remove(target.absoluteFilePath())) {
        QFile::remove(building);
        return fail(u"%1 silinemedi."_s.arg(path));
    }
    if (!QFile::rename(building, target.absoluteFilePath())) {
        QFile::remove(building);
        return fail(u"%1 yazılamadı."_s.arg(path));
    }
    if (summary)
        *summary = generator.summary();
    return true;
}

} // namespace DevDb
