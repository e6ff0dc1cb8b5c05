// The development ERP's tables and views, tried with the statements the client sends them.

#include "support/devdbfixture.h"

#include <app/signinstatements.h>
#include <catalogue/catalogueconstants.h>
#include <catalogue/deals.h>
#include <catalogue/detailconstants.h>
#include <data/sharedstatements.h>
#include <devdb/schema.h>
#include <orders/orderconstants.h>

using namespace Qt::StringLiterals;

namespace {

// --- the client's statements run on the schema ---------------------------------------------------
//
// Statements the client already sends are taken from its own constants (or from the data
// module's datasets that carry them), so a change there is tried here at once. Those of windows
// still to be built are written as the system states them until their window takes them over.

using Params = QList<QPair<QString, QVariant>>;
using DatasetOfModule = Data::Dataset *Data::TDM::*;

// One client statement with what it needs to run. The SQL comes either from the sql field or from
// a dataset of the data module, and the test decides which when it runs.
struct StatementCase
{
    const char *name;
    // Left empty in the cases that name a dataset, since the dataset's own text is used there.
    QString sql;
    // Parameter name and its value; a text starting with SELECT is the SQL that gives the value
    // in the demo ERP.
    Params params;
    // Zero asks only that the statement runs, which suits a query that may rightly find nothing,
    // such as the check for a payment already posted.
    int minRows;                       // at least this many rows (-1: a statement without rows)
    // A pointer to a member and not to an object, because the cases are built before any fixture
    // and its data module exist. The test applies it to its own m_dm.
    DatasetOfModule dataset = nullptr; // when set, the statement is this dataset's own
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of the type. Without it a failing case would be printed as raw bytes.
void PrintTo(const StatementCase &c, std::ostream *os)
{
    *os << c.name;
}

// This is the SQL for the id and not the id itself. The test runs it against the demo data just
// before the statement, so no case has to know which number the customer received there.
const QString DemoCustomer = u"SELECT ID FROM CARI WHERE KOD = '120.01.001'"_s;
// Goes with DemoCustomer into the basket query, where CGI takes this group value and CID the id.
// Both look up the same customer code, so they describe one customer.
const QString DemoCustomerGroup = u"SELECT OZELGRUP5 FROM CARI WHERE KOD = '120.01.001'"_s;

// The password change addresses a user by row id, so this finds the row of user number 1 of the
// demo customer.
const QString DemoUserRow = u"SELECT ID FROM TVK_B2BUSERS WHERE SIRANO = 1 AND CARIID = "
                            "(SELECT ID FROM CARI WHERE KOD = '120.01.001')"_s;

// Midnight of the fixture's fixed notion of today, not the clock of the machine, so the dates
// bound here agree with the other tests that use testToday.
const QDateTime Today(DevDbTest::testToday(), QTime(0, 0));
const QString DemoCustomerName = u"SELECT ADI FROM CARI WHERE KOD = '120.01.001'"_s;
// BankId and BankName both pick the account with the lowest id. They have to stay in step, because
// the payment cases write them side by side as the id and the name of one account.
const QString BankId = u"SELECT MIN(ID) FROM BANKA_HESAP"_s;
const QString BankName
    = u"SELECT BANKAADI FROM BANKA_HESAP WHERE ID = (SELECT MIN(ID) FROM BANKA_HESAP)"_s;
// Bound as it stands, since it does not begin with SELECT.
const QString PaymentText = u"123411705 Nolu B2B Sanal Pos İşlemi"_s;

// P1 .. Pn in order, as the payment posting binds them.
Params numbered(const QVariantList &values)
{
    // The position in the list decides the name: the value at index 0 becomes P1 and the one at
    // index 2 becomes P3. A value added or dropped in the middle shifts all that follow, so the
    // list must match the placeholders one for one: 42 for the payment voucher and 51 for its
    // line.
    Params params;
    for (qsizetype i = 0; i < values.size(); ++i)
        params.append({u"P%1"_s.arg(i + 1), values.at(i)});
    return params;
}

// Joins the demo ERP fixture, which brings m_dm and scalar, with the case under test. GoogleTest
// creates a separate fixture object for each case.
class ClientStatement : public DevDbTest::SmallErp,
                        public ::testing::WithParamInterface<StatementCase>
{};

// Picks the SQL, turns lookup texts into values, runs the statement through the data module as the
// client would, and then checks the number of rows if the case asks for it.
TEST_P(ClientStatement, RunsOnTheDevelopmentErp)
{
    const StatementCase &c = GetParam();
    // Applying the member pointer to m_dm gives the dataset, whose current SQL is read here. A
    // changed dataset is therefore tried without touching the case.
    const QString sql = c.dataset ? (m_dm.*c.dataset)->sql() : c.sql;
    // Stops a case that has neither a text nor a dataset with SQL, which would otherwise be handed
    // to the database as an empty statement.
    ASSERT_FALSE(sql.isEmpty());
    QList<QPair<QString, QVariant>> params;
    for (const auto &[name, value] : c.params) {
        // Only a string that begins with exactly SELECT, in capitals and without leading space,
        // counts as a lookup. Numbers, dates, nulls and empty strings pass through unchanged. A
        // statement parameter whose real text begins with that word cannot be written as a case.
        const bool lookup = value.typeId() == QMetaType::QString
                            && value.toString().startsWith(u"SELECT"_s);
        // The lookup runs before the statement, so a delete still finds the row it is meant to
        // remove. A text such as SELECT 2 is replaced by the value the database returns for it,
        // here 2, and the statement never sees the text.
        params.append({name, lookup ? scalar(value.toString()) : value});
    }
    Data::ResultSet result;
    Common::Error error;
    // A failure here ends the test, because the row count below would mean nothing after a
    // statement that did not run.
    ASSERT_TRUE(m_dm.run(sql, params, result, error)) << error.text.toStdString();
    // Statements without rows carry -1 and are judged by the run alone. An update or delete that
    // matches no row passes too, so these cases show that the statement is accepted and not that
    // it changed something.
    if (c.minRows >= 0) {
        EXPECT_GE(result.rowCount(), c.minRows);
    }
}

// SQL Server functions such as GETDATE(), ISNULL and SCOPE_IDENTITY() stay in the texts as the
// client sends them; that they run is part of what is tried. The two voucher inserts expect one
// row because the second statement in their text returns the new id. Plain aggregates such as the
// invoice total give one row even when nothing matches, so their minimum of 1 says nothing about
// the data. The voucher line looks up its header with a fallback of -1, so it does not need the
// voucher case to have run.
INSTANTIATE_TEST_SUITE_P(
    Statements,
    ClientStatement,
    ::testing::Values(
        StatementCase{"customer of the login",
                      Data::Statements::CustomerByCode,
                      {{u"CODE"_s, u"120.01.001"_s}},
                      1},
        StatementCase{"sales representative",
                      App::Statements::Representative,
                      {{u"KOD"_s, u"P01"_s}},
                      1},
        StatementCase{"banner count", App::Statements::BannerCount, {}, 1},
        StatementCase{"running balance",
                      Data::Statements::RunningBalance,
                      {{u"CARIID"_s, DemoCustomer}},
                      1},
        StatementCase{"running balance of the data module",
                      {},
                      {{u"CARIID"_s, DemoCustomer}},
                      1,
                      &Data::TDM::CariAylik},
        StatementCase{"basket query",
                      Data::Statements::BasketQuery,
                      {{u"CGI"_s, DemoCustomerGroup}, {u"CID"_s, DemoCustomer}},
                      2},
        StatementCase{"basket counter", Orders::BasketCountQuery, {{u"PAR"_s, DemoCustomer}}, 1},
        StatementCase{"brand list", Catalogue::BrandListQuery, {}, 10},
        StatementCase{"groups of a brand", Catalogue::GroupListQuery, {{u"MARKA"_s, u"BORSAN"_s}}, 2},
        StatementCase{"search log",
                      Catalogue::SearchLogInsert,
                      {{u"A"_s, DemoCustomer},
                       {u"B"_s, u"CELIK SAFT"_s},
                       {u"S"_s, u"2024-06-14 10:00:00"_s}},
                      -1},
        StatementCase{"picture row",
                      Catalogue::PictureRowOfProduct,
                      {{u"RID"_s, u"SELECT MIN(RECORDID) FROM USER_PROGRAM"_s}, {u"PAR"_s, u"1"_s}},
                      1},
        StatementCase{"picture of the user row",
                      Catalogue::UserRowPicture,
                      {{u"ID"_s, DemoCustomer}, {u"SN"_s, u"SELECT 1"_s}},
                      1},
        StatementCase{"deals", Catalogue::Deals::query(), {}, 6},
        StatementCase{
            "product history",
            u"SELECT\nF.FISNO,\nF.FISTAR,\nS.KOD,\nS.ADI,\nST.MIKTAR\nFROM STK_FIS_HAR ST\n"
            "LEFT JOIN FATURA F ON F.ID=ST.FATFISID\nLEFT JOIN STOK S ON S.ID=ST.KARTID\n"
            "WHERE ST.CARIID=:CARIID AND ST.KARTID=:KARTID"_s,
            {{u"CARIID"_s, DemoCustomer},
             {u"KARTID"_s, u"SELECT MIN(KARTID) FROM STK_FIS_HAR WHERE CARIID = 1"_s}},
            1},
        StatementCase{"delivery methods", Orders::DeliveryMethodsQuery, {}, 3},
        StatementCase{
            "last order number",
            u"SELECT FISNO FROM SIPARIS WHERE ID=(SELECT MAX(ID) FROM SIPARIS WHERE FISNO LIKE :PARAM)"_s,
            {{u"PARAM"_s, u"B2B-1-%"_s}},
            1},
        StatementCase{"order address",
                      u"SELECT ADRES1,ADRES2,(SELECT IZAH FROM GRUP WHERE GRUP.ID=ADRES.ULKEID) AS "
                      u"ULKE,(SELECT IZAH "
                      "FROM GRUP WHERE GRUP.ID=ADRES.SEHIRID) AS "
                      "SEHIR,ILCE,POSTAKODU,VERGINO,VERGIDAIRESI FROM "
                      "ADRES WHERE ADRES.BOLUMID=11200 AND ADRES.KARTID=:PARAM"_s,
                      {{u"PARAM"_s, DemoCustomer}},
                      1},
        StatementCase{
            "base unit",
            u"SELECT BIRIMID,KATSAYI FROM STK_BIRIM WHERE STK_BIRIM.STOKID=:STKID AND STK_BIRIM.SIRANO=0"_s,
            {{u"STKID"_s, u"SELECT MIN(ID) FROM STOK"_s}},
            1},
        StatementCase{"order note",
                      u"UPDATE SIPARIS SET ODURUMU=0,NOTLAR=:P WHERE FISNO=:FN"_s,
                      {{u"P"_s, u"Not\r\n"_s}, {u"FN"_s, u"B2B-1-0001"_s}},
                      -1},
        StatementCase{"customer choice",
                      u"SELECT * FROM VW_CARI_KART WHERE KODU LIKE :K OR ADI LIKE :A"_s,
                      {{u"K"_s, u"%ÖZDEMİR%"_s}, {u"A"_s, u"%ÖZDEMİR%"_s}},
                      1},
        StatementCase{"payment site data",
                      u"SELECT C.KOD, C.ADI, V.FATURA_MAIL, C.ID, ISNULL(C.WEBID,-1) AS WEBID FROM "
                      u"VW_CARI_KART V "
                      "JOIN CARI C ON C.ID=V.ID WHERE C.KOD=:KOD"_s,
                      {{u"KOD"_s, u"120.01.001"_s}},
                      1},
        StatementCase{"invoice lines of a statement row",
                      u"select S.*,KOD AS URUNKOD,ADI AS URUNADI FROM VW_SHM_HAREKET S\n"
                      "LEFT JOIN STOK T ON T.ID=S.ORJINAL_STOK_ID\n WHERE \n"
                      "S.HAR_BOLUM_ID IN (12600,:HAR_OWN_BOLUM_ID) AND S.HAR_FATURA_ID=:HAR_OWNER_ID"_s,
                      {{u"HAR_OWN_BOLUM_ID"_s, u"SELECT 12700"_s},
                       {u"HAR_OWNER_ID"_s, u"SELECT MIN(FATFISID) FROM STK_FIS_HAR"_s}},
                      1},
        StatementCase{
            "invoice total",
            u"SELECT COALESCE(SUM(GENELTOPLAM),0) FROM FATURA WHERE CARIID=:ID AND IPTAL=0 "
            "AND TIP IN (20,22)"_s,
            {{u"ID"_s, DemoCustomer}},
            1},
        StatementCase{"carry-over date", u"SELECT DEVIRTARIHI FROM FIRMA"_s, {}, 1},
        StatementCase{"bank accounts",
                      u"SELECT * FROM VW_BANKA_KART WHERE OZEL_GRUP_02 = 'EVET'"_s,
                      {},
                      4},
        StatementCase{"B2B voucher group",
                      u"SELECT ID FROM GRUP WHERE TIP=1018 AND IZAH LIKE '%B2B%'"_s,
                      {},
                      1},
        StatementCase{"bank of the payment service",
                      u"SELECT * FROM BANKA_HESAP WHERE WEBID=:W"_s,
                      {{u"W"_s, u"SELECT 2"_s}},
                      1},
        StatementCase{"payment error log",
                      u"INSERT INTO B2B_POS_HATA (CARIID,HATAKOD,ZAMAN) VALUES (:C,:H,GETDATE())"_s,
                      {{u"C"_s, DemoCustomer}, {u"H"_s, u"SELECT -100"_s}},
                      -1},
        StatementCase{"messages",
                      u"SELECT * FROM B2B_ONERI_SIKAYET WHERE CARIID=:ID AND USERNAME=:NM"_s,
                      {{u"ID"_s, DemoCustomer}, {u"NM"_s, u"AHMET ÖZDEMİR"_s}},
                      2},
        StatementCase{
            "answered messages",
            u"SELECT COUNT(ID) FROM B2B_ONERI_SIKAYET WHERE CARIID=:ID AND USERNAME=:NM AND ISNEW=1"_s,
            {{u"ID"_s, DemoCustomer}, {u"NM"_s, u"AHMET ÖZDEMİR"_s}},
            1},
        StatementCase{"advertisement column", {}, {}, 6, &Data::TDM::Reklam},
        StatementCase{"dated advertisements",
                      u"SELECT * FROM TVK_PARAMETRE WHERE START IS NOT NULL AND FINISH IS NOT NULL"_s,
                      {},
                      1},
        StatementCase{"announcement", u"SELECT REKLAMTEXT FROM REKLAM"_s, {}, 1},
        StatementCase{"search window pictures", u"select * FROM REKLAM_MEDIA"_s, {}, 4},
        StatementCase{
            "ledger movements",
            u"select ID, OWN_BOLUMID, OWNERID, FISTIPI, CARIID, CARIADI, EVRAKNO, ISLEMTIPI, "
            u"ISLEMTARIHI, "
            "TUTAR, DOVIZID, KUR_YEREL, YEREL_TUTAR, KUR_RAPOR, IZAH, OZELGRUP1, OZELGRUP2, "
            "OZELGRUP3, "
            "OZELGRUP4, OZELGRUP5, OZELALAN1, OZELALAN2, OZELALAN3, OZELALAN4, OZELALAN5, SUBEID, "
            "YETKIKODID, GENELGRUP1, GENELGRUP2, GENELGRUP3, GENELGRUP4, GENELGRUP5 from "
            "CARI_HAREKET "
            "WHERE OWN_BOLUMID<>12700"_s,
            {},
            40},
        StatementCase{
            "invoice lines of the ledger dataset",
            u"SELECT H.*, S.ADI AS STOKADI, H.TUTAR+H.KDVTUTARI AS GENELTOPLAM FROM STK_FIS_HAR H "
            "LEFT JOIN STOK S ON S.ID=H.KARTID WHERE H.FATFISID=:ID"_s,
            {{u"ID"_s, u"SELECT MIN(FATFISID) FROM STK_FIS_HAR"_s}},
            1},
        // Sign-in, registration and password change.
        StatementCase{"user of the login on its computer",
                      App::Statements::UserOfComputer,
                      {{u"CAR"_s, DemoCustomer},
                       {u"SR"_s, 1},
                       {u"MAC"_s, DevDbTest::testMachine().processorId()},
                       {u"HDD"_s, DevDbTest::testMachine().volumeSerial()}},
                      1},
        StatementCase{"last login of the user",
                      App::Statements::LastLogin,
                      {{u"LASTLOGIN"_s, Today},
                       {u"IP"_s, u"203.0.113.7"_s},
                       {u"CAR"_s, DemoCustomer},
                       {u"SR"_s, 1},
                       {u"MAC"_s, DevDbTest::testMachine().processorId()},
                       {u"HDD"_s, DevDbTest::testMachine().volumeSerial()}},
                      -1},
        StatementCase{"users of the customer",
                      App::Statements::UsersOfCustomer,
                      {{u"PAR"_s, DemoCustomer}},
                      1},
        StatementCase{"user numbers taken",
                      App::Statements::UsersByCode,
                      {{u"PAR"_s, u"120.01.001"_s}},
                      1},
        StatementCase{"customer of the registration",
                      App::Statements::RegistrationCustomer,
                      {{u"CODE"_s, u"120.01.001"_s}},
                      1},
        StatementCase{"active user of the terminal change",
                      App::Statements::ActiveUser,
                      {{u"PAR"_s, DemoCustomer}, {u"SR"_s, 1}},
                      1},
        StatementCase{"computer already registered",
                      App::Statements::TerminalOfCustomer,
                      {{u"CAR"_s, DemoCustomer},
                       {u"MC"_s, DevDbTest::testMachine().processorId()},
                       {u"HDDS"_s, DevDbTest::testMachine().volumeSerial()}},
                      1},
        StatementCase{"password change",
                      App::Statements::PasswordUpdate,
                      {{u"PASSWORD"_s, u"n-tdniv2"_s}, {u"ID"_s, DemoUserRow}},
                      -1},
        // Notices.
        StatementCase{"banner picture", u"SELECT * FROM IHC_BANNER"_s, {}, 1},
        // Catalogue.
        StatementCase{"search success",
                      Catalogue::SearchSuccessUpdate,
                      {{u"C"_s, u"SELECT MIN(KOD) FROM STOK"_s},
                       {u"T"_s, Today},
                       {u"A"_s, DemoCustomer},
                       {u"B"_s, u"CELIK SAFT"_s}},
                      -1},
        StatementCase{"product already in the basket",
                      Catalogue::BasketRowOfProduct,
                      {{u"STOKID"_s,
                        u"SELECT MIN(STOKID) FROM TVK_BASKET WHERE CARIID = "
                        "(SELECT ID FROM CARI WHERE KOD = '120.01.001')"_s},
                       {u"CARIID"_s, DemoCustomer}},
                      1},
        StatementCase{"advertisement picture of the detail window",
                      Catalogue::AdvertisementPicture,
                      {{u"ID"_s, u"SELECT MIN(ID) FROM REKLAM_MEDIA"_s}},
                      1},
        // Basket and orders.
        StatementCase{"basket row edited in the grid",
                      u"UPDATE TVK_BASKET SET MIKTAR=:MIKTAR, ONAY=:ONAY WHERE ID=:ID"_s,
                      {{u"MIKTAR"_s, 4.0},
                       {u"ONAY"_s, 1},
                       {u"ID"_s, u"SELECT MIN(ID) FROM TVK_BASKET"_s}},
                      -1},
        StatementCase{"basket row removed",
                      Orders::DeleteBasketRow,
                      {{u"ID"_s, u"SELECT MIN(ID) FROM TVK_BASKET"_s}},
                      -1},
        StatementCase{"marked basket rows",
                      Data::Statements::BasketQuery + Orders::MarkedRowsFilter,
                      {{u"CGI"_s, DemoCustomerGroup}, {u"CID"_s, DemoCustomer}},
                      1},
        StatementCase{"ordered rows leave the basket",
                      u"DELETE FROM TVK_BASKET WHERE CARIID=:CARIID AND ONAY=1"_s,
                      {{u"CARIID"_s, DemoCustomer}},
                      -1},
        StatementCase{
            "open orders",
            u"select * from SIPARIS where CARIID=:CAR AND TIP=20 AND FATURAID=-1 AND IRSALIYEID=-1"_s,
            {{u"CAR"_s, DemoCustomer}},
            1},
        StatementCase{"open orders of the data module", {}, {}, 1, &Data::TDM::GetSiparis},
        StatementCase{"lines of an order",
                      {},
                      {{u"ID"_s, u"SELECT MIN(FISID) FROM SIP_HAR"_s}},
                      1,
                      &Data::TDM::GetSiparisDt},
        StatementCase{"order note edited in the grid",
                      u"UPDATE SIPARIS SET NOTLAR=:NOTLAR WHERE ID=:ID"_s,
                      {{u"NOTLAR"_s, u"Salı teslim\r\n"_s},
                       {u"ID"_s, u"SELECT MIN(ID) FROM SIPARIS"_s}},
                      -1},
        StatementCase{"line note",
                      u"UPDATE SIP_HAR SET ACIKLAMA=:AC WHERE ID=:ID"_s,
                      {{u"AC"_s, u"Acil\r\n"_s}, {u"ID"_s, u"SELECT MIN(ID) FROM SIP_HAR"_s}},
                      -1},
        // Account, payment and messages.
        StatementCase{"connection check", u"SELECT 1"_s, {}, 1},
        StatementCase{
            "invoice movements of the ledger",
            u"select ID, OWN_BOLUMID, OWNERID, FISTIPI, CARIID, CARIADI, EVRAKNO, ISLEMTIPI, "
            u"ISLEMTARIHI, "
            "TUTAR, DOVIZID, KUR_YEREL, YEREL_TUTAR, KUR_RAPOR, IZAH, OZELGRUP1, OZELGRUP2, "
            "OZELGRUP3, "
            "OZELGRUP4, OZELGRUP5, OZELALAN1, OZELALAN2, OZELALAN3, OZELALAN4, OZELALAN5, SUBEID, "
            "YETKIKODID, GENELGRUP1, GENELGRUP2, GENELGRUP3, GENELGRUP4, GENELGRUP5 from "
            "CARI_HAREKET "
            "where ISLEMTIPI=12700"_s,
            {},
            0},
        StatementCase{"invoice headers",
                      u"SELECT ID, TIP, FISNO, FISTAR, CARIID, CARIADI, VADESI, STOKTOPLAM, "
                      u"KALEMISKTOPLAM, ARATOPLAM, "
                      "FISKDVTUTARI, GENELTOPLAM, IPTAL FROM FATURA WHERE CARIID=:ID"_s,
                      {{u"ID"_s, DemoCustomer}},
                      1},
        StatementCase{"customer's number on the payment site",
                      u"UPDATE CARI SET WEBID=:WEBID WHERE ID=:ID"_s,
                      {{u"WEBID"_s, 812}, {u"ID"_s, DemoCustomer}},
                      -1},
        StatementCase{"payment already posted",
                      u"SELECT * FROM CARI_FIS_BRD WHERE FISNO=:FISNO"_s,
                      {{u"FISNO"_s, u"123411705"_s}},
                      0},
        StatementCase{"bank account by name",
                      u"SELECT ID FROM BANKA_HESAP WHERE BANKAADI=:BANKAADI"_s,
                      {{u"BANKAADI"_s, BankName}},
                      1},
        StatementCase{
            "card payment voucher",
            u"INSERT INTO CARI_FIS_BRD (OWN_BOLUMID, OWN_FISTIP, OWNERID, BOLUMID, FISTIP, FISNO, "
            u"FISTAR, "
            "KARTID, ADI, TUTAR, DOVIZID, KUR_YEREL, YEREL_TUTAR, KUR_RAPOR, CI_KARTID, CI_ADI, "
            "CI_TUTAR, "
            "CI_DOVIZID, CI_KUR_YEREL, CI_YEREL_TUTAR, MUHFISID, BASIMYAPILDI, OZELGRUP1, "
            "OZELGRUP2, "
            "OZELALAN1, OZELALAN2, HAREKET_ADEDI, ORT_VADE, ORT_GUN, IZAH, NOTLAR, T_YUV_TABANI, "
            "T_YUV_TIPI, ISLEMTAR, SUBEID, YETKIKODID, GENELGRUP1, GENELGRUP2, GENELGRUP3, "
            "GENELGRUP4, "
            "GENELGRUP5, PLASIYERID) VALUES (:P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, :P10, "
            ":P11, "
            ":P12, :P13, :P14, :P15, :P16, :P17, :P18, :P19, :P20, :P21, :P22, :P23, :P24, :P25, "
            ":P26, "
            ":P27, :P28, :P29, :P30, :P31, :P32, :P33, :P34, :P35, :P36, :P37, :P38, :P39, :P40, "
            ":P41, "
            ":P42); SELECT SCOPE_IDENTITY()"_s,
            numbered(
                {-1,
                 -1,
                 -1,
                 13160,
                 18,
                 u"123411705"_s,
                 Today,
                 BankId,
                 BankName,
                 250.5,
                 1,
                 1,
                 250.5,
                 1,
                 DemoCustomer,
                 DemoCustomerName,
                 250.5,
                 1,
                 1,
                 250.5,
                 -1,
                 0,
                 u"SELECT COALESCE((SELECT ID FROM GRUP WHERE TIP=1018 AND IZAH LIKE '%B2B%'), -1)"_s,
                 -1,
                 u""_s,
                 u""_s,
                 1,
                 Today,
                 0,
                 PaymentText,
                 QVariant(),
                 0,
                 0,
                 Today,
                 1,
                 -1,
                 -1,
                 -1,
                 -1,
                 -1,
                 -1,
                 -1}),
            1},
        StatementCase{
            "card payment voucher line",
            u"INSERT INTO CARI_FIS "
            u"(OWN_BOLUMID,OWN_FISTIP,OWNERID,BOLUMID,FISTIP,FISNO,FISTAR,KARTID,ADI,"
            "TUTAR,DOVIZID,KUR_YEREL,YEREL_TUTAR,KUR_RAPOR,CI_KARTID,CI_ADI,CI_TUTAR,CI_DOVIZID,"
            "CI_KUR_YEREL,CI_YEREL_TUTAR,POSAKTARFISID,MUHFISID,BASIMYAPILDI,KDV_MATRAHI,KDV_"
            "TUTARI,"
            "KDVORANI,KKISLEMTAR,KKVADE,OZELGRUP1,OZELGRUP2,OZELALAN1,OZELALAN2,HAREKET_TIPI,FAIZ_"
            "TIPI,"
            "YILDA_GUN,VF_YILLIK_ORANI,VF_TOPLAMI,VF_TAHSIL_EDILEN,VF_TAHSIL_EDILEN_YT,SUBRECID,"
            "IZAH,"
            "NOTLAR,PLASIYERID,SUBEID,CI_SUBEID,YETKIKODID,GENELGRUP1,GENELGRUP2,GENELGRUP3,"
            "GENELGRUP4,"
            "GENELGRUP5) values (:P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, :P10, :P11, :P12, "
            ":P13, "
            ":P14, :P15, :P16, :P17, :P18, :P19, :P20, :P21, :P22, :P23, :P24, :P25, :P26, :P27, "
            ":P28, "
            ":P29, :P30, :P31, :P32, :P33, :P34, :P35, :P36, :P37, :P38, :P39, :P40, :P41, :P42, "
            ":P43, "
            ":P44, :P45, :P46, :P47, :P48, :P49, :P50, :P51); SELECT SCOPE_IDENTITY()"_s,
            numbered({13160,
                      18,
                      u"SELECT COALESCE(MAX(ID), -1) FROM CARI_FIS_BRD"_s,
                      13160,
                      18,
                      u"123411705"_s,
                      Today,
                      BankId,
                      BankName,
                      250.5,
                      1,
                      1,
                      250.5,
                      1,
                      DemoCustomer,
                      DemoCustomerName,
                      250.5,
                      1,
                      1,
                      250.5,
                      -1,
                      -1,
                      0,
                      0,
                      0,
                      0,
                      Today,
                      Today,
                      -1,
                      -1,
                      u"0"_s,
                      u"0"_s,
                      0,
                      0,
                      360,
                      0,
                      0,
                      0,
                      0,
                      -1,
                      PaymentText,
                      u"0"_s,
                      -1,
                      1,
                      1,
                      -1,
                      -1,
                      -1,
                      -1,
                      -1,
                      -1}),
            1},
        StatementCase{
            "new message",
            u"INSERT INTO B2B_ONERI_SIKAYET (CARIID,USERNAME,TARIHSAAT,BASLIK,KONU,ISNEW) "
            "VALUES (:CARIID,:USERNAME,:TARIHSAAT,:BASLIK,:KONU,:ISNEW)"_s,
            {{u"CARIID"_s, DemoCustomer},
             {u"USERNAME"_s, u"AHMET ÖZDEMİR"_s},
             {u"TARIHSAAT"_s, Today},
             {u"BASLIK"_s, u"Teslimat gecikmesi"_s},
             {u"KONU"_s, u"Son siparişim iki gündür yolda görünüyor.\r\n"_s},
             {u"ISNEW"_s, false}},
            -1}),
    [](const auto &info) {
        // Turns the case name into a legal test name: customer's number on the payment site
        // becomes customer_s_number_on_the_payment_site. Names must stay different after the
        // replacement, because GoogleTest refuses duplicates within one suite.
        std::string name = info.param.name;
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold for letters beyond ASCII.
        for (char &c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// --- texts longer than their column are refused -------------------------------------------------

struct LengthCase
{
    const char *name;
    // The longest text the column takes, counted in characters. The test writes exactly this many
    // and then one more.
    int length;
    const char16_t *write; // the client's statement
    // Name of the placeholder in the write statement that receives the text being measured.
    const char16_t *textParam;
    // The remaining placeholders. Every value here is SQL and is always run as a lookup, unlike in
    // StatementCase, where plain values are allowed as well.
    QList<QPair<QString, QString>> params;
    // Has to return the same row that the write statement touched, since it is compared after the
    // accepted text and again after the refused one.
    const char16_t *read; // what is stored afterwards
};

// Shows the case by name in failure messages, as the overload for StatementCase does.
void PrintTo(const LengthCase &c, std::ostream *os)
{
    *os << c.name;
}

// Adds one helper to the demo ERP fixture, so that the accepted and the refused text take exactly
// the same path through the data module.
class TextLength : public DevDbTest::SmallErp, public ::testing::WithParamInterface<LengthCase>
{
protected:
    // Runs the write statement of the current case with the given text and returns whether the
    // database took it. The error pointer is written on success too and must not be null, so
    // callers should judge by the return value and use the text only for the message.
    bool write(const QString &text, QString *error)
    {
        const LengthCase &c = GetParam();
        QList<QPair<QString, QVariant>> params{{QString::fromUtf16(c.textParam), text}};
        // Looked up again on every call. Both calls of the test reach the same row, because the
        // updates change neither the lowest id nor the customer code that the lookups go by.
        for (const auto &[name, valueSql] : c.params)
            params.append({name, scalar(valueSql)});
        Data::ResultSet result;
        Common::Error failure;
        // The result set is required by run but not used; what was stored is read back separately
        // with the read statement of the case.
        const bool ok = m_dm.run(QString::fromUtf16(c.write), params, result, failure);
        *error = failure.text;
        return ok;
    }
};

// Tries both sides of the limit on one column: a text of the full length must be stored unchanged,
// and one character more must be refused with a message that names the limit, leaving the stored
// text alone.
TEST_P(TextLength, FitsUpToItsLengthAndIsRefusedBeyond)
{
    const LengthCase &c = GetParam();
    // Turkish letters count as one character each, as on SQL Server's Unicode columns.
    const QString fits = QString(c.length, u'Ş');
    QString error;
    // Fatal on failure, because the check after the refused text compares against the value stored
    // here.
    ASSERT_TRUE(write(fits, &error)) << error.toStdString();
    // Reading back shows that nothing was cut off or garbled. The letter takes two bytes in UTF-8,
    // so a limit of 100 that counted bytes would already refuse this text at 200.
    EXPECT_EQ(scalar(QString::fromUtf16(c.read)).toString(), fits);

    // Exceeds the limit by the smallest possible step: for the voucher number, 15 letters fit and
    // this makes 16.
    EXPECT_FALSE(write(fits + u'X', &error));
    // The message is Turkish and contains the number, for example en fazla 15 karakter. Changing a
    // column's length or the wording means changing this check as well.
    EXPECT_TRUE(error.contains(u"en fazla %1 karakter"_s.arg(c.length))) << error.toStdString();
    // For the inserts this also shows that no second row came in. Their read statements take the
    // maximum, and the longer text would sort after the shorter one it begins with, so it would be
    // returned here if it had been stored.
    EXPECT_EQ(scalar(QString::fromUtf16(c.read)).toString(), fits)
        << "the refused text changed the row";
}

// The two message cases use the customer numbers 7 and 8, so the subject and the text are read
// from separate rows. The cases cover both inserts and updates, since the limit must hold for
// either. The voucher number is read as the maximum of the whole table, which works because the
// test letter sorts after digits and plain Latin letters.
INSTANTIATE_TEST_SUITE_P(
    Columns,
    TextLength,
    ::testing::Values(
        LengthCase{"order line note",
                   100,
                   u"UPDATE SIP_HAR SET ACIKLAMA=:AC WHERE ID=:ID",
                   u"AC",
                   {{u"ID"_s, u"SELECT MIN(ID) FROM SIP_HAR"_s}},
                   u"SELECT ACIKLAMA FROM SIP_HAR WHERE ID = (SELECT MIN(ID) FROM SIP_HAR)"},
        LengthCase{
            "message subject",
            200,
            u"INSERT INTO B2B_ONERI_SIKAYET (CARIID, USERNAME, TARIHSAAT, BASLIK, KONU, ISNEW) "
            "VALUES (7, 'X', GETDATE(), :V, 'K', 0)",
            u"V",
            {},
            u"SELECT MAX(BASLIK) FROM B2B_ONERI_SIKAYET WHERE CARIID = 7"},
        LengthCase{
            "message text",
            500,
            u"INSERT INTO B2B_ONERI_SIKAYET (CARIID, USERNAME, TARIHSAAT, BASLIK, KONU, ISNEW) "
            "VALUES (8, 'X', GETDATE(), 'B', :V, 0)",
            u"V",
            {},
            u"SELECT MAX(KONU) FROM B2B_ONERI_SIKAYET WHERE CARIID = 8"},
        LengthCase{"user password",
                   50,
                   u"UPDATE TVK_B2BUSERS SET PASSWORD=:V WHERE CARIID=:C AND SIRANO=1",
                   u"V",
                   {{u"C"_s, DemoCustomer}},
                   u"SELECT PASSWORD FROM TVK_B2BUSERS WHERE SIRANO = 1 AND CARIID = "
                   "(SELECT ID FROM CARI WHERE KOD = '120.01.001')"},
        LengthCase{"voucher number",
                   15,
                   u"INSERT INTO CARI_FIS_BRD (BOLUMID, FISTIP, FISNO) VALUES (13160, 18, :V)",
                   u"V",
                   {},
                   u"SELECT MAX(FISNO) FROM CARI_FIS_BRD"},
        LengthCase{"order number",
                   15,
                   u"UPDATE SIPARIS SET FISNO=:V WHERE ID=(SELECT MIN(ID) FROM SIPARIS)",
                   u"V",
                   {},
                   u"SELECT FISNO FROM SIPARIS WHERE ID = (SELECT MIN(ID) FROM SIPARIS)"}),
    [](const auto &info) {
        // The same renaming as for the statement cases, so order line note becomes
        // order_line_note.
        std::string name = info.param.name;
        for (char &c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// --- what the ERP does by itself ----------------------------------------------------------------

class Erp : public DevDbTest::SmallErp
{};

// Looks only at whether the names can be resolved. The content of the tables and the columns that
// the client reads are the business of the statement cases.
TEST_F(Erp, EveryTableAndViewTheClientNamesExists)
{
    // A table name cannot be bound as a parameter, so each one is joined into the text. The list
    // is fixed here, and a table that the client starts to use has to be added by hand.
    for (const QString &name : {u"STOK"_s,
                                u"STK_FIYAT"_s,
                                u"STK_BIRIM"_s,
                                u"STK_DEPOBILGI"_s,
                                u"STK_AYLIK"_s,
                                u"STK_FIS_HAR"_s,
                                u"KDV"_s,
                                u"DOVIZ"_s,
                                u"KURGIRIS"_s,
                                u"GRUP"_s,
                                u"ISKMATRIS_GRUP"_s,
                                u"CARI"_s,
                                u"CARI_AYLIK"_s,
                                u"CARI_HAREKET"_s,
                                u"FATURA"_s,
                                u"SIPARIS"_s,
                                u"SIP_HAR"_s,
                                u"ADRES"_s,
                                u"PLASIYER"_s,
                                u"BANKA_HESAP"_s,
                                u"FIRMA"_s,
                                u"USER_PROGRAM"_s,
                                u"REKLAM"_s,
                                u"REKLAM_MEDIA"_s,
                                u"VW_CARI_KART"_s,
                                u"VW_SHM_KART"_s,
                                u"VW_SHM_HAREKET"_s,
                                u"VW_BANKA_KART"_s,
                                u"CARI_FIS_BRD"_s,
                                u"CARI_FIS"_s,
                                u"TVK_BASKET"_s,
                                u"TVK_B2BUSERS"_s,
                                u"TVK_PARAMETRE"_s,
                                u"B2B_SEARCHLOG"_s,
                                u"B2B_ONERI_SIKAYET"_s,
                                u"B2B_POS_HATA"_s,
                                u"IHC_BANNER"_s,
                                u"VW_CARI_HAREKET"_s}) {
        // Created anew for each name, so an error reported for one table cannot be carried into
        // the message of the next.
        Data::ResultSet result;
        Common::Error error;
        // The condition is never true, so no rows are fetched, yet the database must still find
        // the table, and for a view also everything its definition refers to. A failure does not
        // end the loop, so one run lists all the missing names.
        EXPECT_TRUE(m_dm.run(u"SELECT * FROM "_s + name + u" WHERE 1 = 0"_s, {}, result, error))
            << name.toStdString() << ": " << error.text.toStdString();
    }
}

// Follows one payment of 250.5 through the ERP: the balance is read, the voucher header and its
// line are inserted, and then both the balance and the ledger view must show the payment. The line
// needs the id of the header, so the order of the two inserts is fixed.
TEST_F(Erp, PostedCardPaymentBecomesTheCustomersCreditAndLowersTheBalance)
{
    const int customer = demoCustomerId();
    // Debit minus credit, so a payment credited to the customer makes the figure smaller. The row
    // with month and year 0 is the one read, both before and after the posting.
    const QString balance
        = u"SELECT BORC_TUTAR - ALACAK_TUTAR FROM CARI_AYLIK WHERE AY=0 AND YIL=0 AND KARTID=:CARIID"_s;
    // Must be read before the first insert. The test compares the change and not a fixed balance,
    // so it holds whatever the demo data has already booked for the customer.
    const double before = scalar(balance, {{u"CARIID"_s, customer}}).toDouble();
    // The header and its line, as the payment posting writes them (the columns that matter here).
    const QVariant header = scalar(u"INSERT INTO CARI_FIS_BRD (OWN_BOLUMID, OWN_FISTIP, OWNERID, "
                                   u"BOLUMID, FISTIP, FISNO, FISTAR, KARTID, ADI, "
                                   "TUTAR, CI_KARTID, CI_TUTAR, CI_YEREL_TUTAR, IZAH) VALUES (-1, "
                                   "-1, -1, 13160, 18, :P6, :P7, 1, :P9, :P10, "
                                   ":P15, :P10, :P10, :P30); SELECT SCOPE_IDENTITY()"_s,
                                   {{u"P6"_s, u"123411705"_s},
                                    {u"P7"_s, QDateTime(DevDbTest::testToday(), QTime())},
                                    {u"P9"_s, u"ULUDAĞ BANKASI"_s},
                                    {u"P10"_s, 250.5},
                                    {u"P15"_s, customer},
                                    {u"P30"_s, u"123411705 Nolu B2B Sanal Pos İşlemi"_s}});
    // The insert text ends by selecting the new id, which scalar returns. A null or failed result
    // converts to 0 and stops the test before a line is attached to a header that does not exist.
    ASSERT_GT(header.toInt(), 0);
    // P3 puts the id of the header into OWNERID, which ties the line to its voucher. The amount is
    // a single parameter, P10, used in four columns, so these cannot differ from one another.
    run(u"INSERT INTO CARI_FIS (OWN_BOLUMID, OWN_FISTIP, OWNERID, BOLUMID, FISTIP, FISNO, FISTAR, "
        u"KARTID, ADI, TUTAR, "
        "DOVIZID, KUR_YEREL, YEREL_TUTAR, KUR_RAPOR, CI_KARTID, CI_ADI, CI_TUTAR, CI_DOVIZID, "
        "CI_KUR_YEREL, "
        "CI_YEREL_TUTAR, IZAH, SUBEID) values (13160, 18, :P3, 13160, 18, :P6, :P7, 1, :P9, :P10, "
        "1, 1, :P10, 1, :P15, "
        ":P16, :P10, 1, 1, :P10, :P41, 1); SELECT SCOPE_IDENTITY()"_s,
        {{u"P3"_s, header},
         {u"P6"_s, u"123411705"_s},
         {u"P7"_s, QDateTime(DevDbTest::testToday(), QTime())},
         {u"P9"_s, u"ULUDAĞ BANKASI"_s},
         {u"P10"_s, 250.5},
         {u"P15"_s, customer},
         {u"P16"_s, u"ÖZDEMİR OTO"_s},
         {u"P41"_s, u"123411705 Nolu B2B Sanal Pos İşlemi"_s}});

    // No statement here writes to CARI_AYLIK, so the drop has to come from the ERP's own handling
    // of the voucher. The amount must count once: if header and line were both booked, the balance
    // would fall by 501 and the check would fail.
    EXPECT_NEAR(scalar(balance, {{u"CARIID"_s, customer}}).toDouble(), before - 250.5, 1e-6);
    // Searches by customer and document number, which the header and the line share. If the view
    // listed both of them, two rows would come back.
    const Data::ResultSet movement
        = run(u"SELECT HAR_FIS_TIPI, HAR_ISLEM_TIPI, HAR_TUTAR_ALACAK_YEREL, HAR_OWNER_ID FROM "
              u"VW_CARI_HAREKET "
              "WHERE HAR_CARI_ID = :C AND HAR_EVRAK_NO = '123411705'"_s,
              {{u"C"_s, customer}});
    // Fatal on failure, because the checks below read row 0 and need it to exist.
    ASSERT_EQ(movement.rowCount(), 1);
    // A voucher written with BOLUMID 13160 and FISTIP 18 has to appear in the ledger under this
    // Turkish text.
    EXPECT_EQ(movement.at(0, 0).toString(), u"Kredi Kartıyla Tahsilat"_s);
    EXPECT_EQ(movement.at(0, 1).toString(), u"A"_s);
    // The exact comparison holds because 250.5 has an exact binary form, so no rounding is
    // involved.
    EXPECT_DOUBLE_EQ(movement.at(0, 2).toDouble(), 250.5);
    // The movement points to the header and not to the line, so the id returned by the first
    // insert is what is expected.
    EXPECT_EQ(movement.at(0, 3).toInt(), header.toInt());
}

// Uses no fixture, because it needs a database without any tables, while the demo ERP already has
// them.
TEST(Schema, CreatesInAnEmptyDatabaseOnlyOnce)
{
    // Declared before the data module and therefore destroyed after it, so the directory is
    // removed only once the module that had the file open is gone.
    QTemporaryDir dir;
    const QString file = dir.filePath(u"empty.sqlite"_s);
    // Makes a file of zero bytes, which SQLite accepts as a valid empty database. The temporary
    // QFile closes it at the end of the statement, before the module opens it.
    QFile(file).open(QIODevice::WriteOnly);
    Data::TDM dm;
    // The connection has to be set before open is called, and only an open module has a handle to
    // give to the schema.
    dm.setSqliteConnection(DevDbTest::sqliteConnectionString(file));
    ASSERT_TRUE(dm.open());
    QString error;
    ASSERT_TRUE(DevDb::Schema::create(dm.sqliteHandle(), &error)) << error.toStdString();
    // The second call runs on the same handle and must report failure instead of passing silently
    // or building the tables again over existing data.
    EXPECT_FALSE(DevDb::Schema::create(dm.sqliteHandle(), &error));
    // The text checked for matches SQLite's own wording when a CREATE statement meets a name that
    // is taken, and it shows that the call failed for that reason and not for another.
    EXPECT_TRUE(error.contains(u"already exists"_s)) << error.toStdString();
}

} // namespace
