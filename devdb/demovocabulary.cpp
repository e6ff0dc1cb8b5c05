/*
 * Holds the fixed words and numbers from which the demo data is put together. The tables behind
 * functions are built on the first call and returned by const reference, so they are ready even
 * when another static initialiser asks for them. The word lists at the end are global constants
 * set up at program start, so initialisers in other source files should not read them. Position
 * carries meaning: brands() refers to groups by index, and customers() gives the first city to the
 * demo dealer. Reordering a table therefore changes the generated data.
 */
#include "demovocabulary.h"

#include <iterator>

using namespace Qt::StringLiterals;

namespace DevDb {

// Ids count from 1: 1 gives 18, 2 gives 8, 3 gives 1, 4 gives 20 and 5 gives 10. Anything else, 0
// and negative ids included, falls back to 18 rather than failing.
double vatRateOf(int vatId)
{
    // The position decides the id, so a new rate goes at the end. Inserting one in the middle
    // would shift the rate of each id after it.
    static constexpr double Rates[] = {18.0, 8.0, 1.0, 20.0, 10.0};
    return vatId >= 1 && vatId <= int(std::size(Rates)) ? Rates[vatId - 1] : 18.0;
}

// Returns fourteen groups, numbered 0 to 13 by position. brands() uses these positions, so a new
// group belongs at the end; one put in between would hand the brands' entries to the wrong groups.
const QList<GroupDef> &productGroups()
{
    // A part row holds a name, a Sides value, a lower and an upper number, a unit, words separated
    // by | and a flag. The first number is below the second in every row, and a new row should
    // keep that order. Group names use Turkish letters, while part names keep to plain capitals
    // such as YAG FILTRESI.
    static const QList<GroupDef> groups{
        {u"FREN SİSTEMİ",
         u"fren_sistemi.png",
         1,
         {
             {u"FREN BALATASI", Sides::FrontRear, 600, 2600, Set, u"SERAMIK|SENSORLU", true},
             {u"FREN DISKI", Sides::FrontRear, 900, 4200, Piece, u"HAVALI|DOLU|YARIKLI", true},
             {u"FREN KALIPERI", Sides::Corner, 2200, 7800, Piece, u"", true},
             {u"FREN HORTUMU", Sides::Corner, 180, 650, Piece, u"CELIK ORGULU", true},
             {u"FREN MERKEZI", Sides::None, 1500, 5200, Piece, u"", true},
             {u"EL FRENI TELI", Sides::LeftRight, 250, 900, Piece, u"", true},
             {u"ABS SENSORU", Sides::Corner, 650, 2400, Piece, u"", true},
         }},
        {u"FİLTRE",
         u"filtre.png",
         1,
         {
             {u"YAG FILTRESI", Sides::None, 120, 600, Piece, u"", true},
             {u"HAVA FILTRESI", Sides::None, 180, 900, Piece, u"", true},
             {u"YAKIT FILTRESI", Sides::None, 200, 1100, Piece, u"", true},
             {u"POLEN FILTRESI", Sides::None, 150, 700, Piece, u"KARBONLU", true},
             {u"SANZIMAN FILTRESI", Sides::None, 350, 1400, Set, u"", true},
         }},
        {u"SÜSPANSİYON",
         u"suspansiyon.png",
         1,
         {
             {u"AMORTISOR", Sides::Corner, 1200, 6200, Piece, u"GAZLI|YAGLI", true},
             {u"SALINCAK", Sides::FrontSides, 900, 3800, Piece, u"KOMPLE|CELIK", true},
             {u"ROTIL", Sides::LeftRight, 300, 1200, Piece, u"", true},
             {u"ROT BASI", Sides::LeftRight, 280, 1100, Piece, u"", true},
             {u"Z ROT", Sides::FrontSides, 250, 950, Piece, u"", true},
             {u"HELEZON YAY", Sides::FrontRear, 700, 2600, Piece, u"", true},
             {u"AMORTISOR TAKOZU", Sides::FrontRear, 300, 1300, Piece, u"RULMANLI", true},
             {u"VIRAJ DEMIRI LASTIGI", Sides::FrontRear, 80, 350, Piece, u"", true},
         }},
        {u"AKTARMA ORGANLARI",
         u"aktarma.png",
         1,
         {
             {u"AKS SAFTI", Sides::FrontSides, 2600, 9500, Piece, u"KOMPLE|CELIK", true},
             {u"AKS KORUGU", Sides::FrontSides, 250, 900, Set, u"IC|DIS", true},
             {u"KARDAN SAFTI", Sides::None, 4800, 15500, Piece, u"CELIK", true},
             {u"KARDAN MAFSALI", Sides::None, 600, 2200, Piece, u"", true},
             {u"DEBRIYAJ SETI", Sides::None, 3500, 12500, Set, u"RULMANLI", true},
             {u"DEBRIYAJ RULMANI", Sides::None, 500, 1900, Piece, u"HIDROLIK", true},
             {u"VOLAN", Sides::None, 6500, 21000, Piece, u"CIFT KUTLELI", true},
         }},
        {u"MOTOR",
         u"motor.png",
         1,
         {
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
        {u"ATEŞLEME",
         u"atesleme.png",
         1,
         {
             {u"BUJI", Sides::None, 90, 450, Piece, u"IRIDYUM|PLATIN", true},
             {u"ATESLEME BOBINI", Sides::None, 700, 2800, Piece, u"", true},
             {u"BUJI KABLOSU TAKIMI", Sides::None, 350, 1300, Set, u"", true},
             {u"KIZDIRMA BUJISI", Sides::None, 250, 900, Piece, u"", true},
         }},
        {u"ELEKTRİK",
         u"elektrik.png",
         1,
         {
             {u"MARS MOTORU", Sides::None, 2800, 9800, Piece, u"", true},
             {u"SARJ DINAMOSU", Sides::None, 3200, 11500, Piece, u"", true},
             {u"SILECEK MOTORU", Sides::FrontRear, 1100, 3900, Piece, u"", true},
             {u"CAM KRIKO MOTORU", Sides::Corner, 900, 3200, Piece, u"", true},
             {u"HARARET MUSURU", Sides::None, 90, 380, Piece, u"", true},
             {u"FAR AMPULU H7", Sides::None, 60, 320, Piece, u"UZUN OMURLU|XENON EFEKT", false},
         }},
        {u"SOĞUTMA",
         u"sogutma.png",
         1,
         {
             {u"RADYATOR", Sides::None, 2200, 8200, Piece, u"ALUMINYUM", true},
             {u"TERMOSTAT", Sides::None, 300, 1300, Piece, u"", true},
             {u"FAN MOTORU", Sides::None, 1600, 5800, Piece, u"", true},
             {u"RADYATOR HORTUMU", Sides::UpperLower, 180, 700, Piece, u"", true},
             {u"GENLESME KABI", Sides::None, 300, 1100, Piece, u"", true},
             {u"KLIMA KOMPRESORU", Sides::None, 7500, 24000, Piece, u"", true},
         }},
        {u"DİREKSİYON",
         u"direksiyon.png",
         1,
         {
             {u"DIREKSIYON KUTUSU", Sides::None, 6500, 22000, Piece, u"HIDROLIK", true},
             {u"DIREKSIYON POMPASI", Sides::None, 2800, 9800, Piece, u"", true},
             {u"ROT MILI", Sides::LeftRight, 350, 1300, Piece, u"", true},
             {u"DIREKSIYON KORUGU", Sides::LeftRight, 150, 600, Piece, u"", true},
         }},
        {u"EGZOZ",
         u"egzoz.png",
         1,
         {
             {u"EGZOZ SUSTURUCU", Sides::None, 1100, 4200, Piece, u"ARKA|ORTA", true},
             {u"KATALITIK KONVERTOR", Sides::None, 6500, 19000, Piece, u"", true},
             {u"EGZOZ CONTASI", Sides::None, 60, 260, Piece, u"", true},
             {u"EGZOZ ASKI LASTIGI", Sides::None, 40, 180, Piece, u"", false},
         }},
        {u"KAYIŞ-KASNAK",
         u"kayis_kasnak.png",
         1,
         {
             {u"V KAYISI", Sides::None, 150, 650, Piece, u"", true},
             {u"GERGI RULMANI", Sides::None, 450, 1800, Piece, u"", true},
             {u"KRANK KASNAGI", Sides::None, 900, 3400, Piece, u"", true},
             {u"ALTERNATOR KASNAGI", Sides::None, 700, 2600, Piece, u"", true},
         }},
        {u"RULMAN",
         u"rulman.png",
         1,
         {
             {u"TEKER RULMANI", Sides::FrontRear, 450, 1900, Set, u"ABS LI|KOMPLE", true},
             {u"BOYUNTA RULMANI", Sides::None, 300, 1100, Piece, u"", true},
         }},
        {u"AYDINLATMA",
         u"aydinlatma.png",
         5,
         {
             {u"FAR", Sides::LeftRight, 2400, 9500, Piece, u"ELEKTRIKLI|MERCEKLI", true},
             {u"STOP LAMBASI", Sides::LeftRight, 700, 2800, Piece, u"LEDLI", true},
             {u"SIS FARI", Sides::LeftRight, 400, 1500, Piece, u"", true},
             {u"SINYAL LAMBASI", Sides::LeftRight, 120, 450, Piece, u"", true},
         }},
        {u"YAĞ VE KİMYASAL",
         u"yag_kimyasal.png",
         4,
         {
             {u"MOTOR YAGI 5W30 4 LT", Sides::None, 1100, 2600, Litre, u"", false},
             {u"MOTOR YAGI 10W40 4 LT", Sides::None, 850, 1900, Litre, u"", false},
             {u"SANZIMAN YAGI 75W90 1 LT", Sides::None, 350, 900, Litre, u"", false},
             {u"FREN HIDROLIGI DOT4 1 LT", Sides::None, 180, 450, Litre, u"", false},
             {u"ANTIFRIZ 3 LT", Sides::None, 250, 650, Litre, u"", false},
         }},
    };
    return groups;
}

// The numbers in a brand's inner braces are positions in productGroups(): 0, 5, 6 and 10 in the
// first row are FREN SİSTEMİ, ATEŞLEME, ELEKTRİK and KAYIŞ-KASNAK. Each has to stay within 0 to
// 13.
const QList<BrandDef> &brands()
{
    // Every group is named by at least one brand. Group 13, YAĞ VE KİMYASAL, appears only in the
    // last row, so removing that row would leave the group without a brand. The three-letter codes
    // are all different, and a new one should be too.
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

const QList<VehicleDef> &vehicles()
{
    // Each row pairs a vehicle with a number pattern. The # signs mark open places and the rest,
    // spaces and letters included, is fixed text: "8200 ### ###" has six open places after a fixed
    // 8200. Patterns repeat between rows, so a pattern alone does not identify a vehicle.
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

// The first row is the demo dealer's city: customers() takes cities().at(0) for it and picks a row
// for the others. Its code 224 also matches the representatives' telephone numbers, a match that
// another city in first place would break.
const QList<CityDef> &cities()
{
    // A row holds city, district, tax office, telephone code and post code. The telephone code has
    // no leading 0 because customers() writes it as "(0%1)". The post code is a number and must be
    // typed without its leading zero: 01120 would be read as octal, which is 592, and 07090 would
    // not compile. customers() adds a small offset and pads the result to five digits.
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

// customers() walks this list in steps of 7, so its length matters. With 30 entries all can be
// reached; with 35, a multiple of 7, only indexes 3, 10, 17, 24 and 31 would ever be used.
// Changing the order or the length also gives the generated customers other surnames.
const QStringList Surnames{
    u"ÖZDEMİR"_s, u"YILMAZ"_s,   u"KAYA"_s,    u"DEMİR"_s,   u"ŞAHİN"_s, u"ÇELİK"_s,
    u"YILDIZ"_s,  u"YILDIRIM"_s, u"ÖZTÜRK"_s,  u"AYDIN"_s,   u"ÖZKAN"_s, u"ARSLAN"_s,
    u"DOĞAN"_s,   u"KILIÇ"_s,    u"ÇETİN"_s,   u"KARA"_s,    u"KOÇ"_s,   u"KURT"_s,
    u"ÖZCAN"_s,   u"ŞİMŞEK"_s,   u"POLAT"_s,   u"ERDOĞAN"_s, u"GÜNEŞ"_s, u"AKSOY"_s,
    u"KAPLAN"_s,  u"TEKİN"_s,    u"KORKMAZ"_s, u"ERGÜN"_s,   u"BULUT"_s, u"TURAN"_s,
};
// customers() puts one of these before the surname for about a quarter of the generated customers,
// which gives a firm named after a person, without a legal form.
const QStringList FirstNames{
    u"AHMET"_s,  u"MEHMET"_s, u"MUSTAFA"_s, u"ALİ"_s,   u"HÜSEYİN"_s, u"HASAN"_s, u"İBRAHİM"_s,
    u"MURAT"_s,  u"ÖMER"_s,   u"RAMAZAN"_s, u"EMRE"_s,  u"SERKAN"_s,  u"AYŞE"_s,  u"FATMA"_s,
    u"ZEYNEP"_s, u"ELİF"_s,   u"GÜLSÜM"_s,  u"ŞÜKRÜ"_s, u"CEM"_s,     u"OĞUZ"_s,
};
const QStringList Trades{u"OTO YEDEK PARÇA"_s,
                         u"OTOMOTİV"_s,
                         u"OTO SANAYİ"_s,
                         u"OTO ELEKTRİK"_s,
                         u"MOTORLU ARAÇLAR"_s};
// The longest entry has 22 characters. With the longest surname, 8, the longest trade, 15, and two
// spaces, a name reaches 47, so the cut at 60 in customers() does not touch generated names.
// Longer entries here use up that margin.
const QStringList LegalForms{u"LTD. ŞTİ."_s, u"SAN. VE TİC. LTD. ŞTİ."_s, u"TİC. A.Ş."_s, u""_s};
// customers() appends " NO: " and a house number of up to three digits, then cuts at 40
// characters. That adds up to 8, so a street longer than 32 could lose part of its number; the
// longest here has 26.
const QStringList Streets{u"ATATÜRK CAD."_s,
                          u"İSTİKLAL CAD."_s,
                          u"CUMHURİYET CAD."_s,
                          u"SANAYİ SİTESİ 4. BLOK"_s,
                          u"GAZİ BULVARI"_s,
                          u"İNÖNÜ CAD."_s,
                          u"FEVZİ ÇAKMAK CAD."_s,
                          u"OTO SANAYİ SİTESİ 12. SOK."_s};
// Quarter and street are picked without regard to the city, so an entry should be a name that fits
// any of them.
const QStringList Quarters{u"YENİ MAH."_s,
                           u"ÇARŞI MAH."_s,
                           u"FATİH MAH."_s,
                           u"ORGANİZE SANAYİ"_s,
                           u"MERKEZ MAH."_s,
                           u"GÜLTEPE MAH."_s};

} // namespace DevDb
