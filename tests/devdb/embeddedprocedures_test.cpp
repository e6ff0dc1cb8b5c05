// The stand-ins of the basket, order, user, statement and picture procedures, called through the
// data module with the parameters the windows pass.

#include "support/devdbfixture.h"

#include <devdb/embeddedprocedures.h>

#include <QImage>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using Params = QList<QPair<QString, QVariant>>;

// Shared base of the tests below: it adds a customer, a product and a calling helper to the small
// demo database, so each test works on rows that exist there. The tests reach the procedures
// through m_dm, either with its own datasets or with a dataset built on it.
class StandInTest : public DevDbTest::SmallErp
{
protected:
    // The base must be set up first, because both lookups query the database it prepares. The IDs
    // are looked up rather than written as constants, so the tests don't depend on how the demo
    // rows are numbered.
    void SetUp() override
    {
        SmallErp::SetUp();
        m_customer = demoCustomerId();
        // The lowest product ID is a stable choice: the same demo data gives the same product on
        // every run.
        m_product = scalar(u"SELECT MIN(ID) FROM STOK"_s).toInt();
    }

    // Runs a call that is meant to succeed and hands back its rows. A failure is recorded with the
    // error text but the test goes on, since the ASSERT macros can't be used in a function that
    // returns a value. A case that expects a refusal must call callProcedure itself, as
    // PreviewCall does.
    Data::ResultSet call(const Data::ProcedureCall &procedure)
    {
        Data::ResultSet result;
        Common::Error error;
        EXPECT_TRUE(m_dm.callProcedure(procedure, result, error)) << error.text.toStdString();
        return result;
    }

    int m_customer = 0;
    // Tests take m_product + 1 as another product. The order test reads a product name for both
    // lines, so there that ID must exist in STOK as well; the basket test only needs that the
    // customer has no basket row for it.
    int m_product = 0;
};

TEST_F(StandInTest, EveryProcedureOfTheErpIsRegistered)
{
    // The names are looked up exactly as callers write them, with the ";1" procedure number where
    // they use it and without it for IHC_USERPREVIEW. A name registered in another form would fail
    // here before a call gets lost elsewhere.
    for (const QString &name : {u"stoksearch;1"_s,
                                u"stoksearchALL;1"_s,
                                u"stoksearchCATEGORY;1"_s,
                                u"reklamsearch;1"_s,
                                u"TVK_BASKET_INSERT;1"_s,
                                u"MB_SIPARIS_INSERT_MT;1"_s,
                                u"MB_SIPARIS_INSUPD_DT;1"_s,
                                u"TVK_B2BUSER_INSUPD;1"_s,
                                u"IHC_EKSTRE;1"_s,
                                u"IHC_USERPREVIEW"_s})
        EXPECT_NE(m_dm.standIns().find(name), nullptr) << name.toStdString();
}

// --- basket -------------------------------------------------------------------------------------

TEST_F(StandInTest, BasketInsertThenUpdateKeepsOneRowPerCustomerAndProduct)
{
    const QDateTime now(DevDbTest::testToday(), QTime(10, 30));
    // This dataset belongs to the data module and is used for all three calls of the test, so each
    // call has to set up its own name and parameters.
    Data::Dataset *basket = m_dm.BasketInsert;
    // A new row, as the product detail window writes it.
    basket->close();
    // The output has to be declared before execute so that the new row's ID can be read
    // afterwards. It is declared with the leading @ and read back without it, so both spellings
    // must lead to the same parameter.
    basket->declareOutput(u"@RETURNSTKHARID"_s, QMetaType::Int);
    // @INSUPD 1 asks for an insert. @tarih carries the day at midnight while @saat carries the day
    // with the time. The customer and the product together identify the row that the later calls
    // must hit again.
    const Params newRow{{u"@INSUPD"_s, 1},
                        {u"@cariid"_s, m_customer},
                        {u"@stokid"_s, m_product},
                        {u"@tarih"_s, QDateTime(DevDbTest::testToday(), QTime())},
                        {u"@saat"_s, now},
                        {u"@miktar"_s, 3},
                        {u"@fiyat"_s, 10.125},
                        {u"@tutar"_s, 30.36},
                        {u"@onay"_s, 1},
                        {u"@beklet"_s, 0},
                        {u"@KDVDURUM"_s, false},
                        {u"@ISKONTO1"_s, 10.0},
                        {u"@ISKONTO2"_s, 5.0},
                        {u"@ISKONTO3"_s, 0},
                        {u"@ISKONTO4"_s, 0},
                        {u"@ISKONTO5"_s, 0},
                        {u"@KAMPANYAFIYAT"_s, 10.125},
                        {u"@ISKONTOLUFIYAT"_s, 10.125},
                        {u"@KDVORAN"_s, 18.0}};
    for (const auto &[name, value] : newRow)
        basket->setParam(name, value);
    // The rest of the test compares against this row, so a failed insert ends the test here.
    ASSERT_TRUE(basket->execute()) << basket->lastError().text.toStdString();
    // The ID is kept to show later that the update changed this very row and did not delete it and
    // add another.
    const int rowId = basket->outputParam(u"RETURNSTKHARID"_s).toInt();
    EXPECT_GT(rowId, 0);

    // The increase: only the values the step names; the rest stays as stored.
    basket->setProcedureName(u"TVK_BASKET_INSERT;1"_s);
    // @INSUPD 0 asks for an update. No discount and no VAT rate is passed, so the checks below can
    // tell whether omitted values are kept or overwritten with nulls.
    for (const auto &[name, value] :
         Params{{u"@INSUPD"_s, 0},
                {u"@tarih"_s, QDateTime(DevDbTest::testToday(), QTime())},
                {u"@saat"_s, now},
                {u"@cariid"_s, m_customer},
                {u"@stokid"_s, m_product},
                {u"@miktar"_s, 5.0},
                {u"@fiyat"_s, 10.125},
                {u"@tutar"_s, 50.62},
                {u"@onay"_s, 1},
                {u"@beklet"_s, 0}})
        basket->setParam(name, value);
    ASSERT_TRUE(basket->execute()) << basket->lastError().text.toStdString();

    // The count and the values come from one query. With a count of 1, each MAX is simply that
    // row's own value; with two rows they could mix columns of both, which is why the count is
    // checked first.
    const QString row = u"SELECT COUNT(*), MAX(ID), MAX(MIKTAR), MAX(TUTAR), MAX(ISKONTO1), "
                        u"MAX(KDVORAN), MAX(ONAY) "
                        "FROM TVK_BASKET WHERE CARIID = :C AND STOKID = :S"_s;
    const Params key{{u"C"_s, m_customer}, {u"S"_s, m_product}};
    Data::ResultSet stored = run(row, key);
    EXPECT_EQ(stored.at(0, 0).toInt(), 1);
    // The same ID as after the insert: the update must keep the row's identity.
    EXPECT_EQ(stored.at(0, 1).toInt(), rowId);
    // The quantity is replaced, not added: 3 followed by 5 leaves 5, not 8.
    EXPECT_DOUBLE_EQ(stored.at(0, 2).toDouble(), 5.0);
    // The total is stored as passed and not worked out again: 5 times 10.125 would be 50.625, but
    // 50.62 was sent and 50.62 must come back.
    EXPECT_DOUBLE_EQ(stored.at(0, 3).toDouble(), 50.62);
    // This discount and the VAT rate below were sent only with the insert, so finding 10 and 18
    // proves that the update left them alone.
    EXPECT_DOUBLE_EQ(stored.at(0, 4).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(stored.at(0, 5).toDouble(), 18.0);

    // Inserting the same product again rewrites its row instead of adding one.
    basket->setProcedureName(u"TVK_BASKET_INSERT;1"_s);
    // The values of the first insert are sent again with only the quantity changed. The names are
    // compared as plain text, so the @ has to be part of the comparison. Both branches must be a
    // QVariant for the conditional to compile.
    for (const auto &[name, value] : newRow)
        basket->setParam(name, name == u"@miktar"_s ? QVariant(7) : value);
    ASSERT_TRUE(basket->execute());
    stored = run(row, key);
    EXPECT_EQ(stored.at(0, 0).toInt(), 1);
    // An insert that meets an existing row also replaces the quantity: 7 is expected, not 5 + 7 =
    // 12.
    EXPECT_DOUBLE_EQ(stored.at(0, 2).toDouble(), 7.0);
    // The counter the main window shows counts that one row once.
    EXPECT_EQ(scalar(u"Select COUNT(ID) FROM TVK_BASKET WHERE CARIID=:PAR AND STOKID=:S"_s,
                     {{u"PAR"_s, m_customer}, {u"S"_s, m_product}})
                  .toInt(),
              1);
}

// An update without a matching row counts as success. Callers therefore can't tell from execute
// alone that nothing was changed, and the procedure must not fall back to an insert.
TEST_F(StandInTest, BasketUpdateOfARowThatIsNotThereAddsNothing)
{
    Data::Dataset *basket = m_dm.BasketInsert;
    basket->setProcedureName(u"TVK_BASKET_INSERT;1"_s);
    // Only the mode, the key and the quantity are given. Leaving out the other parameters must not
    // make the call fail.
    for (const auto &[name, value] : Params{{u"@INSUPD"_s, 0},
                                            {u"@cariid"_s, m_customer},
                                            {u"@stokid"_s, m_product + 1},
                                            {u"@miktar"_s, 2}})
        basket->setParam(name, value);
    ASSERT_TRUE(basket->execute());
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM TVK_BASKET WHERE CARIID = :C AND STOKID = :S"_s,
                     {{u"C"_s, m_customer}, {u"S"_s, m_product + 1}})
                  .toInt(),
              0);
}

// --- orders -------------------------------------------------------------------------------------

Params orderHeader(int customerId, const QString &number)
{
    // Midnight of the fixture's fixed day, so the stored dates don't depend on when the tests run.
    const QDateTime today(DevDbTest::testToday(), QTime());
    // The totals fit together: 200.00 of goods less 29.00 line discount gives 171.00, 18 % VAT on
    // that is 30.78, and the sum is 201.78. @FISSAAT holds only a time, set on 30 December 1899,
    // day zero of OLE dates. An empty QVariant passes no value for a free text field. FATURAID and
    // IRSALIYEID are not parameters, so the procedure itself has to fill them.
    return {{u"@TIP"_s, 20},
            {u"@FISNO"_s, number},
            {u"@FISTAR"_s, today},
            {u"@FISSAAT"_s, QDateTime(QDate(1899, 12, 30), QTime(14, 5))},
            {u"@KDVDAHIL"_s, 0},
            {u"@KDVDAHILISK"_s, 0},
            {u"@CARIID"_s, customerId},
            {u"@DOVIZUSETIP"_s, 0},
            {u"@VADESI"_s, today},
            {u"@OTPLANID"_s, -1},
            {u"@DEPOID"_s, 1},
            {u"@STOKTOPLAM"_s, 200.0},
            {u"@HIZMETTOPLAM"_s, 0.0},
            {u"@KALEMISKTOPLAM"_s, 29.0},
            {u"@KALEMKDVTOPLAM"_s, 30.78},
            {u"@ISKORAN1"_s, 0.0},
            {u"@ISKTUTAR1"_s, 0.0},
            {u"@ISKORAN2"_s, 0.0},
            {u"@ISKTUTAR2"_s, 0.0},
            {u"@ARATOPLAM"_s, 171.0},
            {u"@FISKDVTUTARI"_s, 30.78},
            {u"@GENELTOPLAM"_s, 201.78},
            {u"@KUR_RAPOR"_s, 1.0},
            {u"@GENELTOPLAM_RAPOR"_s, 201.78},
            {u"@CARIADI"_s, u"ÖZDEMİR OTO"_s},
            {u"@ADRES1"_s, u"ATATÜRK CAD."_s},
            {u"@ADRES2"_s, u""_s},
            {u"@ULKE"_s, u"TÜRKİYE"_s},
            {u"@SEHIR"_s, u"BURSA"_s},
            {u"@ILCE"_s, u"NİLÜFER"_s},
            {u"@POSTAKODU"_s, u"16110"_s},
            {u"@VERGINO"_s, u"1234567890"_s},
            {u"@VERGIDAIRESI"_s, u"ULUDAĞ"_s},
            {u"@BASILDI"_s, 0},
            {u"@DOVIZLIHARCOUNT"_s, 0},
            {u"@OZELGRUP1"_s, -1},
            {u"@OZELGRUP2"_s, 7},
            {u"@OZELALAN1"_s, u"B2B"_s},
            {u"@OZELGRUP3"_s, -1},
            {u"@OZELGRUP4"_s, -1},
            {u"@OZELGRUP5"_s, -1},
            {u"@OZELALAN2"_s, QVariant()},
            {u"@OZELALAN3"_s, QVariant()},
            {u"@OZELALAN4"_s, QVariant()},
            {u"@OZELALAN5"_s, QVariant()},
            {u"@PLASIYERID"_s, -1},
            {u"@DOVIZID"_s, 1},
            {u"@SUBEID"_s, 1},
            {u"@YETKIKODID"_s, 1},
            {u"@ODURUMU"_s, 0}};
}

// Builds the parameters of one order line. The order ID and the type 20 tie it to its header, and
// the line number has to differ between the lines of an order, because the detail list is checked
// by it.
Params orderLine(int orderId, int lineNumber, int productId)
{
    const QDateTime today(DevDbTest::testToday(), QTime());
    // The discounts apply one after the other: 2 pieces at 100 make 200, 10 % off is 20 and leaves
    // 180, and 5 % of that is 9, which leaves the 171 of @KDVMATRAHI. Together they make the 29 of
    // line discount in the header. Delivery is planned for the day after the order.
    return {{u"@SIRANO"_s, lineNumber},
            {u"@SIPFISTIP"_s, 20},
            {u"@SIPFISID"_s, orderId},
            {u"@FISTAR"_s, today},
            {u"@KARTTIPI"_s, u"S"_s},
            {u"@KARTID"_s, productId},
            {u"@BARKODID"_s, -1},
            {u"@MIKTAR"_s, 2.0},
            {u"@BIRIMID"_s, 1},
            {u"@BIRIM1KATSAYI"_s, 1.0},
            {u"@BIRIM2KATSAYI"_s, 1.0},
            {u"@BIRIM3KATSAYI"_s, 1.0},
            {u"@FIYAT"_s, 100.0},
            {u"@DFIYAT"_s, 100.0},
            {u"@DOVIZID"_s, 1},
            {u"@KUR_YEREL"_s, 1.0},
            {u"@KUR_RAPOR"_s, 1.0},
            {u"@TUTAR"_s, 200.0},
            {u"@DTUTAR"_s, 200.0},
            {u"@KDVORANI"_s, 18.0},
            {u"@KDVMATRAHI"_s, 171.0},
            {u"@KDVTUTARI"_s, 36.0},
            {u"@ISKONTO1"_s, 10.0},
            {u"@ISKONTO2"_s, 5.0},
            {u"@ISKONTO3"_s, 0.0},
            {u"@ISKONTO4"_s, 0.0},
            {u"@ISKONTO5"_s, 0.0},
            {u"@ISKONTO1TUTAR"_s, 20.0},
            {u"@ISKONTO2TUTAR"_s, 9.0},
            {u"@ISKONTO3TUTAR"_s, 0.0},
            {u"@ISKONTO4TUTAR"_s, 0.0},
            {u"@ISKONTO5TUTAR"_s, 0.0},
            {u"@FISISK1TUTAR"_s, 0.0},
            {u"@FISISK2TUTAR"_s, 0.0},
            {u"@OTPLANID"_s, -1},
            {u"@VADE_TARIHI"_s, today},
            {u"@DEPOID"_s, 1},
            {u"@TESLIM_ED_MIKTAR"_s, 0.0},
            {u"@TESLIMEDILDI"_s, 0},
            {u"@PLAN_TESLIM_TAR"_s, today.addDays(1)},
            {u"@RESERVE"_s, 0},
            {u"@OZELGRUP1"_s, -1},
            {u"@OZELGRUP2"_s, -1},
            {u"@OZELALAN1"_s, QVariant()},
            {u"@OZELALAN2"_s, QVariant()},
            {u"@ACIKLAMA"_s, QVariant()},
            {u"@SUBEID"_s, 1},
            {u"@YETKIKODID"_s, 1},
            {u"@OWNER_STOK_ID"_s, -1},
            {u"@OWNER_TREE_ID"_s, -1}};
}

TEST_F(StandInTest, OrderHeaderReturnsItsIdAndTheLinesPointToIt)
{
    Data::Dataset *header = m_dm.SiparisMaster;
    header->setProcedureName(u"MB_SIPARIS_INSERT_MT;1"_s);
    // The number contains the customer's ID, so the read-back below checks a value made for this
    // customer and not a constant.
    for (const auto &[name, value] : orderHeader(m_customer, u"B2B-%1-0042"_s.arg(m_customer)))
        header->setParam(name, value);
    // Declared after the name is set and before execute, since the lines need the ID that the
    // procedure hands back here.
    header->declareOutput(u"@RETURNID"_s, QMetaType::Int);
    ASSERT_TRUE(header->execute()) << header->lastError().text.toStdString();
    const int orderId = header->outputParam(u"RETURNID"_s).toInt();
    // The ID is the link for everything that follows. Without a usable one, the later checks would
    // only report follow-on failures.
    ASSERT_GT(orderId, 0);

    const Data::ResultSet order = run(
        u"SELECT TIP, FISNO, CARIID, FATURAID, IRSALIYEID, GENELTOPLAM, OZELALAN1 FROM SIPARIS WHERE ID = :ID"_s,
        {{u"ID"_s, orderId}});
    ASSERT_EQ(order.rowCount(), 1);
    EXPECT_EQ(order.at(0, 0).toInt(), 20);
    EXPECT_EQ(order.at(0, 1).toString(), u"B2B-%1-0042"_s.arg(m_customer));
    EXPECT_EQ(order.at(0, 2).toInt(), m_customer);
    // The header call passes no invoice ID, so the -1 comes from the procedure. It means the order
    // has not been invoiced, and the order list filters on exactly this value; a null or 0 would
    // hide the order there. The same holds for IRSALIYEID in the next check.
    EXPECT_EQ(order.at(0, 3).toInt(), -1);
    EXPECT_EQ(order.at(0, 4).toInt(), -1);
    EXPECT_DOUBLE_EQ(order.at(0, 5).toDouble(), 201.78);
    EXPECT_EQ(order.at(0, 6).toString(), u"B2B"_s);

    const int secondProduct = m_product + 1;
    int lineNumber = 0;
    // One dataset writes both lines in turn, with the procedure name set again before each set of
    // parameters.
    for (const int product : {m_product, secondProduct}) {
        Data::Dataset *line = m_dm.SiparisDetail;
        line->setProcedureName(u"MB_SIPARIS_INSUPD_DT;1"_s);
        // The range expression is evaluated once per product, not once per parameter, so the
        // counter moves by one for each line: 1 for the first product and 2 for the second.
        for (const auto &[name, value] : orderLine(orderId, ++lineNumber, product))
            line->setParam(name, value);
        ASSERT_TRUE(line->execute()) << line->lastError().text.toStdString();
    }

    // The order list's statements find the order and its lines.
    m_dm.GetSiparis->close();
    // The dataset is closed before its statement is replaced. The filter needs the type from the
    // header parameters and the two -1 values the procedure filled in, so it checks both sources
    // together.
    m_dm.GetSiparis->setSql(
        u"select * from SIPARIS where CARIID=:CAR AND TIP=20 AND FATURAID=-1 AND IRSALIYEID=-1"_s);
    m_dm.GetSiparis->setParam(u"CAR"_s, m_customer);
    ASSERT_TRUE(m_dm.GetSiparis->open());
    bool listed = false;
    // The demo customer may have other orders, so the new one is searched for by its ID instead of
    // being expected at a fixed position or as the only row.
    for (int row = 0; row < m_dm.GetSiparis->recordCount(); ++row)
        listed = listed || m_dm.GetSiparis->value(row, u"ID"_s).toInt() == orderId;
    EXPECT_TRUE(listed);
    m_dm.GetSiparisDt->close();
    // Only the parameter is set here: this dataset brings its own statement, unlike the order list
    // above.
    m_dm.GetSiparisDt->setParam(u"ID"_s, orderId);
    ASSERT_TRUE(m_dm.GetSiparisDt->open()) << m_dm.GetSiparisDt->lastError().text.toStdString();
    // The loop below reads rows 0 and 1, so a wrong count must stop the test before that.
    ASSERT_EQ(m_dm.GetSiparisDt->recordCount(), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(m_dm.GetSiparisDt->value(row, u"FISID"_s).toInt(), orderId);
        EXPECT_EQ(m_dm.GetSiparisDt->value(row, u"FISTIP"_s).toInt(), 20);
        EXPECT_EQ(m_dm.GetSiparisDt->value(row, u"SIRANO"_s).toInt(), row + 1);
        // The line parameters contain no product name, so a filled one shows that the statement
        // finds the product through the stored @KARTID.
        EXPECT_FALSE(m_dm.GetSiparisDt->value(row, u"STOKADI"_s).toString().isEmpty());
        EXPECT_DOUBLE_EQ(m_dm.GetSiparisDt->value(row, u"KDVMATRAHI"_s).toDouble(), 171.0);
    }
}

TEST_F(StandInTest, OrderCutsTextsToTheirParametersAndRefusesALineWithoutItsOrder)
{
    Data::Dataset *header = m_dm.SiparisMaster;
    header->setProcedureName(u"MB_SIPARIS_INSERT_MT;1"_s);
    // As SQL Server passes procedure parameters: a customer key of seven digits makes a number
    // of 16 characters, cut to the 15 of @FISNO (the client never sends one); a city name of 30
    // characters is cut to the 20 of @SEHIR instead of being refused by the column.
    const QString city = u"KAHRAMANMARAŞ BÜYÜKŞEHİR MERKZ"_s;
    // The customer key and the number are made up for the length check. Only the city is replaced,
    // because the one in the normal header is too short to be cut.
    for (const auto &[name, value] : orderHeader(1234567, u"B2B-1234567-0001"_s))
        header->setParam(name, name == u"@SEHIR"_s ? QVariant(city) : value);
    header->declareOutput(u"@RETURNID"_s, QMetaType::Int);
    ASSERT_TRUE(header->execute()) << header->lastError().text.toStdString();
    const Data::ResultSet order = run(u"SELECT FISNO, SEHIR FROM SIPARIS WHERE ID = :ID"_s,
                                      {{u"ID"_s, header->outputParam(u"RETURNID"_s)}});
    ASSERT_EQ(order.rowCount(), 1);
    EXPECT_EQ(order.at(0, 0).toString(), u"B2B-1234567-000"_s);
    // The first 20 characters remain, which ends the text in the middle of its second word:
    // "KAHRAMANMARAŞ BÜYÜKŞ".
    EXPECT_EQ(order.at(0, 1).toString(), city.left(20));

    Data::Dataset *line = m_dm.SiparisDetail;
    line->setProcedureName(u"MB_SIPARIS_INSUPD_DT;1"_s);
    // No order has the ID 987654, so the line would hang without a header. The procedure must
    // refuse it.
    for (const auto &[name, value] : orderLine(987654, 1, m_product))
        line->setParam(name, value);
    EXPECT_FALSE(line->execute());
    // Being refused is not enough: the count shows that no part of the line stayed in the table.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM SIP_HAR WHERE FISID = 987654"_s).toInt(), 0);
}

// --- users --------------------------------------------------------------------------------------

TEST_F(StandInTest, UserRowIsInsertedThenChangedToAnotherComputer)
{
    Data::Dataset *users = m_dm.UserReg;
    // Writes user number 4 of the demo customer, so every call of this helper aims at the same
    // row. Mode 0 inserts and mode 1 updates here, the reverse of the basket procedure, where 1
    // inserts and 0 updates. The result is returned unchecked because some of the calls are meant
    // to fail.
    auto write = [&](int mode, const QString &mac, const QString &name, const QString &password) {
        users->setProcedureName(u"TVK_B2BUSER_INSUPD;1"_s);
        for (const auto &[key, value] : Params{{u"@INSUPD"_s, mode},
                                               {u"@CARIID"_s, m_customer},
                                               {u"@SIRANO"_s, 4},
                                               {u"@MAC"_s, mac},
                                               {u"@HDDSERIAL"_s, u"0A0B0C0D"_s},
                                               {u"@PASSWORD"_s, password},
                                               {u"@DURUM"_s, 0},
                                               {u"@ADISOYADI"_s, name}})
            users->setParam(key, value);
        return users->execute();
    };
    ASSERT_TRUE(write(0, u"AAAABBBBCCCCDDDD"_s, u"ALİ VELİ"_s, u"n-Jcat"_s))
        << users->lastError().text.toStdString();
    // The same user number of the same customer cannot be inserted twice.
    EXPECT_FALSE(write(0, u"1111222233334444"_s, u"BAŞKA"_s, u"x"_s));
    // The update is found by customer and user number, not by the computer: the MAC differs from
    // the stored one and is itself one of the values to change.
    ASSERT_TRUE(write(1, u"EEEEFFFF00001111"_s, u"ALİ VELİ"_s, u"n-tdniv2"_s));

    const Data::ResultSet row
        = run(u"SELECT COUNT(*), MAX(MAC), MAX(PASSWORD), MAX(DURUM), MAX(ADISOYADI) "
              "FROM TVK_B2BUSERS WHERE CARIID = :C AND SIRANO = 4"_s,
              {{u"C"_s, m_customer}});
    // One row after an insert, a refused insert and an update: the refused call left nothing
    // behind and the update did not add a row. With a single row, the MAX values are that row's
    // own.
    EXPECT_EQ(row.at(0, 0).toInt(), 1);
    EXPECT_EQ(row.at(0, 1).toString(), u"EEEEFFFF00001111"_s);
    EXPECT_EQ(row.at(0, 2).toString(), u"n-tdniv2"_s);
    EXPECT_EQ(row.at(0, 3).toInt(), 0);
    EXPECT_EQ(row.at(0, 4).toString(), u"ALİ VELİ"_s);

    // An encoded password of 51 symbols does not fit the column.
    EXPECT_FALSE(write(1, u"EEEEFFFF00001111"_s, u"ALİ VELİ"_s, QString(51, u'x')));
    // The refused update leaves the earlier password in place. A text that is too long is not cut
    // here as it is for the order header, because a shortened encoded password would be stored as
    // if it were valid.
    EXPECT_EQ(scalar(u"SELECT PASSWORD FROM TVK_B2BUSERS WHERE CARIID = :C AND SIRANO = 4"_s,
                     {{u"C"_s, m_customer}})
                  .toString(),
              u"n-tdniv2"_s);
}

// --- picture preview ----------------------------------------------------------------------------

// A product with a picture and one without, and where the preview leaves the picture.
class PreviewTest : public StandInTest
{
protected:
    // Picks the test products from the demo data and makes sure the user row starts without a
    // picture. A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on
    // these values.
    void SetUp() override
    {
        StandInTest::SetUp();
        // A product leads to its picture through the program name: USER_PROGRAM links the
        // product's ID to the name, and IHC_RESIMLER holds the bytes under that name. The sorting
        // makes the single row that is taken the same on every run.
        const Data::ResultSet pictured = run(
            u"SELECT U.RECORDID, U.PROGRAM_ADI, R.RESIM FROM USER_PROGRAM U JOIN IHC_RESIMLER R "
            "ON R.PROGRAM_ADI = U.PROGRAM_ADI WHERE U.PARAMETRE = 1 ORDER BY U.RECORDID LIMIT 1"_s);
        ASSERT_EQ(pictured.rowCount(), 1);
        m_pictured = pictured.at(0, 0).toInt();
        m_pictureName = pictured.at(0, 1).toString();
        m_picture = pictured.at(0, 2).toByteArray();
        // The bytes must decode as an image. Otherwise the later comparisons could pass on data
        // that no window could show.
        ASSERT_FALSE(QImage::fromData(m_picture).isNull());
        // A product without any USER_PROGRAM row. NOT IN matches nothing as soon as the inner list
        // contains a null, so this lookup relies on RECORDID being filled in every row there.
        m_bare
            = scalar(
                  u"SELECT MIN(ID) FROM STOK WHERE ID NOT IN (SELECT RECORDID FROM USER_PROGRAM)"_s)
                  .toInt();
        // Starting from null makes both outcomes meaningful: a picture found later was put there
        // by the call, and a null after a refused call means that nothing was written.
        ASSERT_TRUE(lastImage().isNull());
    }

    // Reads the picture of user 1, the same user number that the preview calls pass. It returns a
    // QVariant and not a byte array so that a null column can be checked directly.
    QVariant lastImage()
    {
        return scalar(u"SELECT LASTIMAGE FROM TVK_B2BUSERS WHERE CARIID=:ID AND SIRANO=:SN"_s,
                      {{u"ID"_s, m_customer}, {u"SN"_s, 1}});
    }

    int m_pictured = 0;
    int m_bare = 0;
    QString m_pictureName;
    QByteArray m_picture;
};

TEST_F(PreviewTest, FourValuesInOrderPutTheProductsPictureIntoTheUsersRow)
{
    // As the product detail window calls it: a procedure dataset with four values and no names.
    Data::Dataset preview(m_dm, u"Preview"_s, Data::Dataset::Kind::Procedure, u"IHC_USERPREVIEW"_s);
    // Values without names are matched by their position, so the order is part of the contract:
    // customer, user number, product, picture name.
    preview.addArgument(m_customer);
    preview.addArgument(1);
    preview.addArgument(m_pictured);
    preview.addArgument(m_pictureName);
    ASSERT_TRUE(preview.execute()) << preview.lastError().text.toStdString();
    // The picture must arrive byte for byte, without being scaled or encoded again.
    EXPECT_EQ(lastImage().toByteArray(), m_picture);

    // A product without a picture row leaves no picture behind.
    call(Data::ProcedureCall(u"IHC_USERPREVIEW"_s)
             .arg(m_customer)
             .arg(1)
             .arg(m_bare)
             .arg(QVariant(QMetaType(QMetaType::QString))));
    // The previous call had stored a picture, so the null shows that the procedure clears the
    // column when it finds none. Otherwise the window would show the last product's picture for
    // this one.
    EXPECT_TRUE(lastImage().isNull());
}

// One way of passing the four preview values, and whether the procedure should take it.
struct PreviewCallCase
{
    // Becomes part of the test's name, so it must be unique and consist only of letters, digits
    // and underscores.
    const char *name;
    // A function rather than a finished call, because the IDs and the picture name are known only
    // after SetUp has queried the database, while the list of cases is put together before that.
    std::function<Data::ProcedureCall(int customer, int product, const QString &picture)> build;
    bool accepted;
};

// PreviewTest already brings the fixture base, so only the parameter interface is added. Deriving
// from TestWithParam as well would bring in the test base class a second time.
class PreviewCall : public PreviewTest, public ::testing::WithParamInterface<PreviewCallCase>
{};

TEST_P(PreviewCall, IsTakenAsTheServerTakesIt)
{
    const PreviewCallCase &c = GetParam();
    Data::ResultSet result;
    Common::Error error;
    // Calls the data module directly and not through call(), because that helper would report
    // every expected refusal as a failure.
    const bool ok = m_dm.callProcedure(c.build(m_customer, m_pictured, m_pictureName),
                                       result,
                                       error);
    EXPECT_EQ(ok, c.accepted) << error.text.toStdString();
    if (c.accepted) {
        // The row starts with null, so this shows that each value reached the right parameter,
        // however it was passed.
        EXPECT_EQ(lastImage().toByteArray(), m_picture);
    } else {
        // A refusal must come with a text for the user and must happen before anything is written.
        EXPECT_FALSE(error.text.isEmpty());
        EXPECT_TRUE(lastImage().isNull()) << "a refused call changed the user row";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arguments,
    PreviewCall,
    ::testing::Values(PreviewCallCase{"by_position_then_by_name",
                                      [](int customer, int product, const QString &picture) {
                                          // The two values by position take the customer and the
                                          // user number, and the names fill the rest. They come in
                                          // reverse order, one with @ and one without, so neither
                                          // the order nor the prefix may matter.
                                          return Data::ProcedureCall(u"IHC_USERPREVIEW"_s)
                                              .arg(customer)
                                              .arg(1)
                                              .in(u"@PROGRAM_ADI"_s, picture)
                                              .in(u"STOKID"_s, product);
                                      },
                                      true},
                      PreviewCallCase{"all_by_name",
                                      [](int customer, int product, const QString &picture) {
                                          // The user number comes before the customer here. If
                                          // names were ignored and the values taken by position,
                                          // the two would be swapped and the wrong row would be
                                          // looked up.
                                          return Data::ProcedureCall(u"IHC_USERPREVIEW"_s)
                                              .in(u"SIRANO"_s, 1)
                                              .in(u"CARIID"_s, customer)
                                              .in(u"PROGRAM_ADI"_s, picture)
                                              .in(u"STOKID"_s, product);
                                      },
                                      true},
                      PreviewCallCase{"five_values_for_four_parameters",
                                      [](int customer, int product, const QString &picture) {
                                          // The first four values alone would be a valid call, so
                                          // the refusal can only come from the extra one. It must
                                          // not be dropped silently.
                                          return Data::ProcedureCall(u"IHC_USERPREVIEW"_s)
                                              .arg(customer)
                                              .arg(1)
                                              .arg(product)
                                              .arg(picture)
                                              .arg(0);
                                      },
                                      false},
                      PreviewCallCase{"a_value_by_position_and_again_by_name",
                                      [](int customer, int product, const QString &picture) {
                                          // The first position has already filled CARIID. The
                                          // second value differs on purpose: whichever of the two
                                          // won, the call would be ambiguous, so it has to be
                                          // refused.
                                          return Data::ProcedureCall(u"IHC_USERPREVIEW"_s)
                                              .arg(customer)
                                              .arg(1)
                                              .arg(product)
                                              .arg(picture)
                                              .in(u"CARIID"_s, customer + 1);
                                      },
                                      false},
                      PreviewCallCase{"a_name_the_procedure_lacks",
                                      [](int customer, int product, const QString &picture) {
                                          // The picture name is passed under a name the procedure
                                          // doesn't have. It must not slip into the free fourth
                                          // place just because it is the only value left.
                                          return Data::ProcedureCall(u"IHC_USERPREVIEW"_s)
                                              .arg(customer)
                                              .arg(1)
                                              .arg(product)
                                              .in(u"P4"_s, picture);
                                      },
                                      false}),
    [](const auto &info) { return std::string(info.param.name); });

// --- statement ----------------------------------------------------------------------------------

// Every column the statement window binds by name.
const QStringList StatementColumns
    = QStringLiteral(
          "KUMULATIF HAR_ID HAR_OWN_BOLUM_ID HAR_OWNER_ID HAR_FIS_TIPI HAR_EVRAK_NO "
          "HAR_ISLEM_TARIHI VADE_TARIHI "
          "HAR_ISLEM_TIPI HAR_IZAH HAR_TUTAR_YEREL HAR_TUTAR_BORC_YEREL HAR_TUTAR_ALACAK_YEREL "
          "HAR_BAKIYE_YEREL "
          "HAR_FIS_TIPI_INDEX HAR_CARI_ID HAR_ISLEM_TIPI_INDEX FAT_ORTALAMA_VADE FAT_ORTALAMA_GUN "
          "HAR_DOVIZ_KODU "
          "HAR_DOVIZ_ID HAR_YEREL_KUR HAR_RAPOR_KUR HAR_TUTAR HAR_TUTAR_BORC HAR_TUTAR_ALACAK "
          "HAR_BAKIYE "
          "HAR_TUTAR_RAPOR HAR_TUTAR_BORC_RAPOR HAR_TUTAR_ALACAK_RAPOR HAR_BAKIYE_RAPOR "
          "HAR_OZEL_ALAN_01 "
          "HAR_OZEL_ALAN_02 HAR_OZEL_ALAN_03 HAR_OZEL_ALAN_04 HAR_OZEL_ALAN_05 HAR_OZEL_GRUP_01 "
          "HAR_OZEL_GRUP_02 "
          "HAR_OZEL_GRUP_03 HAR_OZEL_GRUP_04 HAR_OZEL_GRUP_05 HAR_SUBEID HAR_GENELGRUP1 "
          "HAR_GENELGRUP2 "
          "HAR_GENELGRUP3 HAR_GENELGRUP4 HAR_GENELGRUP5 NOTLAR ID KODU ADI DURUMU_INDEX DURUMU "
          "TIPI_INDEX TIPI "
          "VERGI_DAIRESI VERGI_NUMARASI ALIS_ODEME_PLANI_ID ALIS_ODEME_PLANI SATIS_ODEME_PLANI_ID "
          "SATIS_ODEME_PLANI "
          "ISKONTO_ORANI ALIS_KUR_YERI_ID ALIS_KUR_YERI SATIS_KUR_YERI_ID SATIS_KUR_YERI "
          "PARA_BIRIMI_ID PARA_BIRIMI "
          "ALIS_FIYAT_GRUBU_ID ALIS_FIYAT_GRUBU SATIS_FIYAT_GRUBU_ID SATIS_FIYAT_GRUBU "
          "MUTABAKAT_TARIHI "
          "IRSALIYEDE_FATURA_ADRESI_INDEDX IRSALIYEDE_FATURA_ADRESI_KULLAN ACIK_HESAP_LIMITI "
          "ACIK_HESAP_LIMIT_ASIMI_INDEX ACIK_HESAP_LIMIT_ASIMI CEK_SENET_LIMITI "
          "CEK_SENET_LIMIT_ASIMI_INDEX "
          "CEK_SENET_LIMIT_ASIMI IRSALIYE_RISKI SIPARIS_RISKI CEK_RISKI SENET_RISKI "
          "ALICI_MUHASEBE_KODU_ID "
          "ALICI_MUHASEBE_KODU SATICI_MUHASEBE_KODU_ID SATICI_MUHASEBE_KODU OZEL_GRUP_01 "
          "OZEL_GRUP_02 OZEL_GRUP_03 "
          "OZEL_GRUP_04 OZEL_GRUP_05 OZEL_ALAN_01 OZEL_ALAN_02 OZEL_ALAN_03 OZEL_ALAN_04 "
          "OZEL_ALAN_05 "
          "SON_ALIS_FATURASI SON_SATIS_FATURASI SON_ISLEM_TARIHI SON_ISLEM_NO SON_ISLEM_TIPI "
          "NUFUS_BELGE_TURU_INDEX "
          "NUFUS_BELGE_TURU NUFUS_SERI_NO NUFUS_NUFUS_NO NUFUS_VATANDASLIK_NO NUFUS_BABA_ADI "
          "NUFUS_ANNE_ADI "
          "NUFUS_DOGUM_YERI NUFUS_DOGUM_TARIHI NUFUS_MEDENI_HALI_INDEX NUFUS_MEDENI_HALI "
          "NUFUS_CINSIYET_INDEX "
          "NUFUS_CINSIYET NUFUS_DINI NUFUS_KAN_GRUBU NUFUS_IL NUFUS_ILCE NUFUS_SEMT NUFUS_CILT_NO "
          "NUFUS_AILE_SIRANO "
          "NUFUS_SIRA_NO NUFUS_VERILEN_YER NUFUS_VERILIS_NEDENI NUFUS_KAYIT_NO "
          "NUFUS_VERILIS_TARIHI FATURA_ADRES_1 "
          "FATURA_ADRES_2 FATURA_SEMT FATURA_ILCE FATURA_SEHIR FATURA_ULKE FATURA_POSTAKODU "
          "FATURA_BOLGEKODU "
          "FATURA_TELEFON_1 FATURA_TELEFON_2 FATURA_FAX FATURA_GSM FATURA_MAIL FATURA_WEB "
          "IRSALIYE_ADRES_1 "
          "IRSALIYE_ADRES_2 IRSALIYE_SEMT IRSALIYE_ILCE IRSALIYE_SEHIR IRSALIYE_ULKE "
          "IRSALIYE_POSTAKODU "
          "IRSALIYE_BOLGEKODU IRSALIYE_TELEFON_1 IRSALIYE_TELEFON_2 IRSALIYE_FAX IRSALIYE_GSM "
          "IRSALIYE_MAIL "
          "IRSALIYE_WEB BORC_TUTAR_YEREL ALACAK_TUTAR_YEREL PLASIYER_ID PLASIYER_ADI_SOYADI "
          "PLASIYER_TELEFON "
          "CARI_PLASIYER_ID CARI_PLASIYER_ADI_SOYADI CARI_PLASIYER_TELEFON KARSI_HESAP_KODU "
          "KARSI_HESAP_ADI")
          .split(u' ');

// What a test case expects of one statement row. The columns that are the same in all rows, such
// as code and currency, are checked in the test itself.
struct StatementRow
{
    QString type;   // HAR_FIS_TIPI
    int idSign;     // -1 carry-forward, -2 carry-over movement, 1 a movement
    double running; // KUMULATIF
};

// One period with the rows it should give, in order. An empty list means that the statement must
// have no rows at all, not even a carry-forward of zero.
struct StatementCase
{
    const char *name;
    QDate from;
    QDate to;
    QList<StatementRow> rows;
};

// GoogleTest finds this overload through the argument's type and prints the case name in its
// messages. Without it, the struct would be shown as raw bytes.
void PrintTo(const StatementCase &c, std::ostream *os)
{
    *os << c.name;
}

class Statement : public StandInTest, public ::testing::WithParamInterface<StatementCase>
{
protected:
    // Builds a customer of its own with a few known movements, so every running balance can be
    // worked out by hand and the demo movements don't mix in.
    void SetUp() override
    {
        StandInTest::SetUp();
        // A customer with a carry-over of 1000 on 1 January, an invoice of 500 on 10 February,
        // a collection of 300 on 5 March and a sale of 50 late on 31 March; a movement of
        // branch 4 and one of a kind no statement shows must not appear.
        run(u"INSERT INTO CARI (KOD, ADI, DOVIZID) VALUES ('120.99.001', 'EKSTRE DENEME LTD. ŞTİ.', 1)"_s);
        // The ID is given by the database on insert, so it is read back through the unique test
        // code before the movements refer to it.
        m_statementCustomer = scalar(u"SELECT ID FROM CARI WHERE KOD = '120.99.001'"_s).toInt();
        run(u"INSERT INTO FATURA (TIP, FISNO, FISTAR, CARIID, VADESI, GENELTOPLAM, IPTAL) "
            "VALUES (20, 'EKS000001', '2024-02-10 00:00:00', :C, '2024-03-11 00:00:00', 500, 0)"_s,
            {{u"C"_s, m_statementCustomer}});
        // Movements of section 12700 point to their invoice through this ID, while the others pass
        // 0 as owner.
        const int invoice = scalar(u"SELECT ID FROM FATURA WHERE FISNO = 'EKS000001'"_s).toInt();
        // One date serves as both movement and due date, and one amount as both original and local
        // amount. With all rates at 1, the balances are the same in every currency column.
        const QString movement
            = u"INSERT INTO CARI_HAREKET (OWN_BOLUMID, OWNERID, FISTIPI, CARIID, EVRAKNO, "
              u"ISLEMTIPI, ISLEMTARIHI, "
              "VADETARIHI, TUTAR, DOVIZID, KUR_YEREL, YEREL_TUTAR, KUR_RAPOR, IZAH, SUBEID) "
              "VALUES (:B, :O, :F, :C, :E, :T, :D, :D, :A, 1, 1, :A, 1, 'DENEME', :S)"_s;
        // Adds one movement. The type decides the direction: 0 raises the balance and 1 lowers it,
        // as the expected rows show when the collection takes 1500 down to 1200.
        auto add = [&](int section,
                       int owner,
                       int kind,
                       const QString &document,
                       int type,
                       const QString &date,
                       double amount,
                       int branch) {
            run(movement,
                {{u"B"_s, section},
                 {u"O"_s, owner},
                 {u"F"_s, kind},
                 {u"C"_s, m_statementCustomer},
                 {u"E"_s, document},
                 {u"T"_s, type},
                 {u"D"_s, date},
                 {u"A"_s, amount},
                 {u"S"_s, branch}});
        };
        add(13100, 0, 10, u"DEVİR"_s, 0, u"2024-01-01 00:00:00"_s, 1000, 1);
        add(12700, invoice, 20, u"EKS000001"_s, 0, u"2024-02-10 00:00:00"_s, 500, 1);
        // Amounts that stand out if they get into the statement: with the 999 of branch 4, the
        // balance after the invoice period would be 2499 and not 1500. The 77 of the next movement
        // does the same for an unknown kind.
        add(13100, 0, 11, u"DEKONT"_s, 0, u"2024-02-20 00:00:00"_s, 999, 4);
        add(13100, 0, 99, u"TUHAF"_s, 0, u"2024-02-21 00:00:00"_s, 77, 1);
        add(13130, 0, 11, u"TM000001"_s, 1, u"2024-03-05 00:00:00"_s, 300, 1);
        // Late in the evening on purpose. The test passes the end of the period as midnight at the
        // start of 31 March, so this sale appears only if the procedure takes the whole end day.
        add(12700, invoice, 22, u"EKS000002"_s, 0, u"2024-03-31 23:30:00"_s, 50, 1);
    }

    int m_statementCustomer = 0;
};

TEST_P(Statement, RowsFollowTheFiveStepsWithARunningBalance)
{
    const StatementCase &c = GetParam();
    // The statement window's dataset: the procedure with its ten parameters.
    Data::Dataset ekstre(m_dm, u"EkstreTL"_s, Data::Dataset::Kind::Procedure, u"IHC_EKSTRE;1"_s);
    // Both limits are passed as the start of their day. The procedure has to make the end day
    // count in full.
    const QDateTime from = c.from.startOfDay();
    const QDateTime to = c.to.startOfDay();
    const QString code = u"120.99.001"_s;
    const QString name = u"EKSTRE DENEME LTD. ŞTİ."_s;
    // The period, the customer's code and name and the currency are each passed twice with equal
    // values, so the statement covers one customer in one currency.
    for (const auto &[key, value] : Params{{u"@T1"_s, from},
                                           {u"@T2"_s, to},
                                           {u"@CK1"_s, code},
                                           {u"@CA1"_s, name},
                                           {u"@CK2"_s, code},
                                           {u"@CA2"_s, name},
                                           {u"@DK1"_s, u"TL"_s},
                                           {u"@TT1"_s, from},
                                           {u"@TT2"_s, to},
                                           {u"@DK2"_s, u"TL"_s}})
        ekstre.setParam(key, value);
    ASSERT_TRUE(ekstre.open()) << ekstre.lastError().text.toStdString();
    // The number is checked apart from the names, because a set would hide a column that is
    // returned twice. The order of the columns is left open, since they are read by name.
    EXPECT_EQ(ekstre.fieldNames().size(), 167);
    EXPECT_EQ(QSet<QString>(ekstre.fieldNames().cbegin(), ekstre.fieldNames().cend()),
              QSet<QString>(StatementColumns.cbegin(), StatementColumns.cend()));

    // The loop runs over the expected rows, so the counts must agree before it reads the dataset
    // by the same index.
    ASSERT_EQ(ekstre.recordCount(), c.rows.size());
    for (int row = 0; row < c.rows.size(); ++row) {
        const StatementRow &expected = c.rows.at(row);
        const int id = ekstre.value(row, u"HAR_ID"_s).toInt();
        EXPECT_EQ(ekstre.value(row, u"HAR_FIS_TIPI"_s).toString(), expected.type) << "row " << row;
        // Negative IDs mark special rows and must match exactly, -1 or -2. Real movements have IDs
        // that can't be known beforehand, so any positive one is reduced to 1. A 0 stays 0 and
        // fails, because no row is expected to have it.
        EXPECT_EQ(expected.idSign < 0 ? id : (id > 0 ? 1 : id), expected.idSign) << "row " << row;
        EXPECT_DOUBLE_EQ(ekstre.value(row, u"KUMULATIF"_s).toDouble(), expected.running)
            << "row " << row;
        EXPECT_EQ(ekstre.value(row, u"KODU"_s).toString(), code);
        EXPECT_EQ(ekstre.value(row, u"HAR_DOVIZ_KODU"_s).toString(), u"TL"_s);
    }
    // The list is checked for being empty first, since first() must not be called on an empty one.
    // Only a period that starts after some movement opens with the carry-forward row.
    if (!c.rows.isEmpty() && c.rows.first().idSign == -1) {
        // The carry-forward row: number and type alike, dated on the start, debits and credits apart.
        EXPECT_EQ(ekstre.value(0, u"HAR_EVRAK_NO"_s).toString(), u" Nakli Yekün"_s);
        EXPECT_EQ(ekstre.value(0, u"HAR_ISLEM_TARIHI"_s).toDateTime(), from);
        EXPECT_GT(ekstre.value(0, u"HAR_TUTAR_BORC_YEREL"_s).toDouble(), 0.0);
    }
}

// The leading space is part of the text. The procedure must return it that way in both the type
// and the number column.
const QString CarryForward = u" Nakli Yekün"_s;
const QString Invoice = u"Yurt İçi Satış Faturası"_s;

// The carry-forward sums up everything before the start day: 1000 from 1 February, 1000 + 500 =
// 1500 from 5 March, and 1500 - 300 = 1200 from 10 March, even when the end lies earlier. Starting
// on 1 January, nothing lies before, so the carry-over movement itself opens with -2. After that,
// the balance runs 1000, 1500, 1200 and 1250. A period ending on 30 March leaves out the sale of
// the 31st.
INSTANTIATE_TEST_SUITE_P(
    Periods,
    Statement,
    ::testing::Values(
        StatementCase{"from february the earlier movements are carried forward",
                      QDate(2024, 2, 1),
                      QDate(2024, 3, 31),
                      {{CarryForward, -1, 1000},
                       {Invoice, 1, 1500},
                       {u"Tahsilat Makbuzu"_s, 1, 1200},
                       {u"Perakende Satış Faturası"_s, 1, 1250}}},
        StatementCase{"from the carry-over date the carry-over movement opens the statement",
                      QDate(2024, 1, 1),
                      QDate(2024, 3, 31),
                      {{u"Cari Devir"_s, -2, 1000},
                       {Invoice, 1, 1500},
                       {u"Tahsilat Makbuzu"_s, 1, 1200},
                       {u"Perakende Satış Faturası"_s, 1, 1250}}},
        StatementCase{"the start day belongs to the period and what follows the end does not",
                      QDate(2024, 3, 5),
                      QDate(2024, 3, 30),
                      {{CarryForward, -1, 1500}, {u"Tahsilat Makbuzu"_s, 1, 1200}}},
        StatementCase{"an end before the start gives no period rows",
                      QDate(2024, 3, 10),
                      QDate(2024, 3, 1),
                      {{CarryForward, -1, 1200}}},
        StatementCase{"before the first movement there is nothing",
                      QDate(2023, 1, 1),
                      QDate(2023, 12, 31),
                      {}}),
    [](const auto &info) {
        std::string name = info.param.name;
        // Test names may hold only letters, digits and underscores, so the spaces and hyphens of
        // the readable titles are replaced. Titles must still differ afterwards. The cast is
        // needed because isalnum is undefined for negative char values.
        for (char &c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(StandInTest, StatementOfTheDemoCustomerEndsOnItsRunningBalance)
{
    Data::Dataset ekstre(m_dm, u"EkstreTL"_s, Data::Dataset::Kind::Procedure, u"IHC_EKSTRE;1"_s);
    // The code and the name are read from the customer's row, because the procedure is called with
    // these and not with the ID.
    const Data::ResultSet customer = run(u"SELECT KOD, ADI FROM CARI WHERE ID = :ID"_s,
                                         {{u"ID"_s, m_customer}});
    // The period runs from 2000 to the fixture's day. The final comparison holds only if no
    // movement of the demo customer is dated after that day.
    const QDateTime from(QDate(2000, 1, 1), QTime());
    const QDateTime to(DevDbTest::testToday(), QTime());
    for (const auto &[key, value] : Params{{u"@T1"_s, from},
                                           {u"@T2"_s, to},
                                           {u"@CK1"_s, customer.at(0, 0)},
                                           {u"@CA1"_s, customer.at(0, 1)},
                                           {u"@CK2"_s, customer.at(0, 0)},
                                           {u"@CA2"_s, customer.at(0, 1)},
                                           {u"@DK1"_s, u"TL"_s},
                                           {u"@TT1"_s, from},
                                           {u"@TT2"_s, to},
                                           {u"@DK2"_s, u"TL"_s}})
        ekstre.setParam(key, value);
    ASSERT_TRUE(ekstre.open()) << ekstre.lastError().text.toStdString();
    // Makes sure there is a real statement to check, and also that the index of the last row used
    // below is valid.
    ASSERT_GT(ekstre.recordCount(), 5);
    // The last running balance is the balance of the customer's running-total row.
    const double total
        = scalar(u"SELECT BORC_TUTAR - ALACAK_TUTAR FROM CARI_AYLIK WHERE AY=0 AND YIL=0 AND KARTID=:CARIID"_s,
                 {{u"CARIID"_s, m_customer}})
              .toDouble();
    // Two separate sources must agree: the balance added up row by row and the total kept as
    // debits minus credits. Adding many doubles leaves small rounding differences, so less than
    // half a hundredth is accepted.
    EXPECT_NEAR(ekstre.value(ekstre.recordCount() - 1, u"KUMULATIF"_s).toDouble(), total, 0.005);
    EXPECT_FALSE(ekstre.value(0, u"FATURA_MAIL"_s).toString().isEmpty());
    // The currency was passed as the code TL, but this column must give its full name. Like the
    // mail address above, it comes from joined master data and not from the movement.
    EXPECT_EQ(ekstre.value(0, u"PARA_BIRIMI"_s).toString(), u"TÜRK LİRASI"_s);
}

} // namespace
