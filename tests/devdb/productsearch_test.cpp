// The three product searches and the advertised product, called through the data module as the
// search window and the main window call them.

#include "support/devdbfixture.h"

#include <devdb/devdbconstants.h>
#include <devdb/productsearch.h>
#include <devdb/searchtext.h>

#include <QSet>

using namespace Qt::StringLiterals;
using DevDb::SearchText;

namespace {

// The search row as the data module declares it, in order.
const QStringList SearchFields{
    u"KOD"_s,         u"ID"_s,          u"ADI"_s,       u"OZELALAN1"_s,
    u"OZELALAN6"_s,   u"MIKTAR"_s,      u"MARKA"_s,     u"BIRIM"_s,
    u"ISKONTO"_s,     u"ISKONTOLUSU"_s, u"FIYATI"_s,    u"SEMBOL"_s,
    u"PROGRAM_ADI"_s, u"RESIMDURUM"_s,  u"DOVIZLITL"_s, u"KAMPANYADURUMU"_s,
    u"ISKONTO2"_s,    u"ORAN"_s,        u"DOVIZID"_s,   u"MIKTAR2"_s,
    u"MIKTAR3"_s,
};

// Shared fixture for the search tests. GoogleTest builds a new object and calls SetUp for each
// test, so changes to m_customer last for one test only. A test calls search() to open one of the
// datasets of m_dm and then reads the rows through codes() or straight from the dataset.
class ProductSearchTest : public DevDbTest::SmallErp
{
protected:
    void SetUp() override
    {
        // The base class comes first, because addPart() and demoCustomerId() work on the database
        // it provides.
        SmallErp::SetUp();
        // Hand-made parts whose names the word search examples need exactly.
        addPart(u"TST-0001"_s, u"CELIK SAFT ON SAG TESTARAC"_s);
        // The same two words as TST-0001 in the other order and without "ON", so it must match
        // CELIK + SAFT but not SAFT + ON.
        addPart(u"TST-0002"_s, u"SAFT CELIK KOMPLE TESTARAC"_s);
        addPart(u"TST-0003"_s, u"ÇELİK ŞAFT ARKA TESTARAC"_s);
        // This part and the next each hold just one of CELIK and SAFT. A search that joined its
        // words with OR would wrongly return both.
        addPart(u"TST-0004"_s, u"CELIK JANT TESTARAC"_s);
        addPart(u"TST-0005"_s, u"KARDAN SAFT TESTARAC"_s);
        // The number is stored with blanks and does not occur in the name, so a hit on it can only
        // come from the OEM field.
        addPart(u"TST-0006"_s, u"AMORTISOR TESTARAC"_s, u"0 986 452 041"_s);
        m_customer = demoCustomerId();
    }

    // Inserts a product and returns its key. The key is read back by code, so the code must not be
    // in the table yet. Every part gets KDVID 1, which the priced-row test relies on for its 18 %
    // VAT.
    int addPart(const QString &code, const QString &name, const QString &oem = {})
    {
        // An empty OEM number is stored as NULL, not as an empty string.
        run(u"INSERT INTO STOK (KOD, ADI, KDVID, OZELALAN1) VALUES (:K, :A, 1, :O)"_s,
            {{u"K"_s, code}, {u"A"_s, name}, {u"O"_s, oem.isEmpty() ? QVariant() : QVariant(oem)}});
        return scalar(u"SELECT ID FROM STOK WHERE KOD = :K"_s, {{u"K"_s, code}}).toInt();
    }

    // Opens a search dataset the way the search window does: every slot set, empty when not given.
    Data::Dataset *search(Data::Dataset *dataset, const QStringList &slotValues)
    {
        // Tests reuse the same dataset, so it is closed before the new parameters are set. The
        // pointer returned is the one passed in: a second search on a dataset replaces the rows an
        // earlier result pointer was showing.
        dataset->close();
        dataset->setParam(u"@carigrupid"_s, m_customer);
        // TESTARA takes one text in @SFIELD; the other searches take numbered slots. Setting a
        // numbered slot on TESTARA would make open() fail, as a test below shows.
        if (dataset == m_dm.TESTARA) {
            dataset->setParam(u"@SFIELD"_s, slotValues.value(0));
        } else {
            // cumleayir has ten slots, otherwise nine are filled. For {CELIK, SAFT} on cumleayir,
            // @SFIELD1 and @SFIELD2 get the words and @SFIELD3 to @SFIELD10 an empty string.
            // Values beyond the last slot are dropped silently.
            const int count = dataset == m_dm.cumleayir ? 10 : 9;
            for (int i = 0; i < count; ++i)
                dataset->setParam(u"@SFIELD%1"_s.arg(i + 1), slotValues.value(i, u""_s));
        }
        // EXPECT and not ASSERT, since the fatal form can only be used in functions returning
        // void. After a failed open the caller still gets the dataset and goes on.
        EXPECT_TRUE(dataset->open()) << dataset->lastError().text.toStdString();
        return dataset;
    }

    // A set forgets order and repeated rows, so tests that care about either must walk the rows
    // themselves.
    static QSet<QString> codes(const Data::Dataset *dataset)
    {
        QSet<QString> result;
        for (int row = 0; row < dataset->recordCount(); ++row)
            result << dataset->value(row, u"KOD"_s).toString();
        return result;
    }

    // Everything the free-text search looks in, folded as the index holds it.
    QString searchableText(int productId)
    {
        // COALESCE is needed because joining NULL with || makes the whole text NULL. The LEFT JOIN
        // keeps products without a brand, and the blanks stop a word from matching across two
        // fields. The text is returned as stored; the caller folds it.
        const Data::ResultSet row
            = run(u"SELECT S.KOD || ' ' || COALESCE(S.ADI, '') || ' ' || COALESCE(S.OZELALAN1, '') "
                  u"|| ' ' || "
                  "COALESCE(S.OZELALAN6, '') || ' ' || COALESCE(S.OZELALAN3, '') || ' ' || "
                  "COALESCE(G.IZAH, '') "
                  "FROM STOK S LEFT JOIN GRUP G ON G.ID = S.OZELGRUP1 WHERE S.ID = :ID"_s,
                  {{u"ID"_s, productId}});
        return row.rowCount() ? row.at(0, 0).toString() : QString();
    }

    int m_customer = 0;
};

// --- word search --------------------------------------------------------------------------------

struct WordCase
{
    // Serves both as the text printed on failure and, after cleaning, as part of the test's name,
    // so it must differ from case to case.
    const char *name;
    QStringList words;
    // Codes that must be among the results. Other products may be found as well, so this list need
    // not be complete.
    QStringList found;
    QStringList notFound;
};

// GoogleTest finds this overload through the namespace of its argument, so it must stay in the
// same namespace as WordCase. Without it a failure would show the case as raw bytes.
void PrintTo(const WordCase &c, std::ostream *os)
{
    *os << c.name;
}

class WordSearch : public ProductSearchTest, public ::testing::WithParamInterface<WordCase>
{};

TEST_P(WordSearch, FindsThePartsHoldingEveryWordAndNoOthers)
{
    const WordCase &c = GetParam();
    const Data::Dataset *result = search(m_dm.cumleayir, c.words);
    // Fatal, because the reads below go by field name.
    ASSERT_EQ(result->fieldNames(), SearchFields);
    const QSet<QString> found = codes(result);
    for (const QString &code : c.found)
        EXPECT_TRUE(found.contains(code)) << code.toStdString();
    // These parts mostly hold some of the words but not all, which shows that the words are joined
    // with AND.
    for (const QString &code : c.notFound)
        EXPECT_FALSE(found.contains(code)) << code.toStdString();
    // Not just the hand-made parts: no row of the catalogue lacks a word.
    for (int row = 0; row < result->recordCount(); ++row) {
        // Built from the tables and not from the search result, so the check does not depend on
        // what the search itself reports.
        const QString text = searchableText(result->value(row, u"ID"_s).toInt());
        for (const QString &word : c.words) {
            // An empty string is contained in any text, so an unused slot would prove nothing.
            if (word.isEmpty())
                continue;
            // Either form of the text may hold the word. "0986452" is not in "0 986 452 041" as
            // written, but it is once the blanks are taken out of the number. Both sides go
            // through the same function, so they stay comparable.
            EXPECT_TRUE(SearchText::fold(text).contains(SearchText::fold(word))
                        || SearchText::normalizeOem(text).contains(SearchText::normalizeOem(word)))
                << result->value(row, u"ADI"_s).toString().toStdString() << " lacks "
                << word.toStdString();
        }
    }
}

// The expected codes refer to the parts added in SetUp; changing a name there can change which
// cases hold. "ON" is the word that separates TST-0001 from the other SAFT parts, so no other name
// may contain those two letters in a row.
INSTANTIATE_TEST_SUITE_P(
    Words,
    WordSearch,
    ::testing::Values(
        WordCase{"both words in either order and in Turkish letters",
                 {u"CELIK"_s, u"SAFT"_s},
                 {u"TST-0001"_s, u"TST-0002"_s, u"TST-0003"_s},
                 {u"TST-0004"_s, u"TST-0005"_s, u"TST-0006"_s}},
        WordCase{"empty slots between the words are ignored",
                 {u""_s, u"CELIK"_s, u""_s, u"SAFT"_s},
                 {u"TST-0001"_s, u"TST-0002"_s, u"TST-0003"_s},
                 {u"TST-0004"_s, u"TST-0005"_s}},
        WordCase{"a two-letter word is checked too",
                 {u"SAFT"_s, u"ON"_s},
                 {u"TST-0001"_s},
                 {u"TST-0002"_s, u"TST-0003"_s, u"TST-0005"_s}},
        WordCase{"an OEM number is found without its blanks",
                 {u"0986452"_s},
                 {u"TST-0006"_s},
                 {u"TST-0001"_s}},
        WordCase{"a word nobody holds finds nothing", {u"CELIK"_s, u"XQZW"_s}, {}, {u"TST-0001"_s}}),
    [](const auto &info) {
        // GoogleTest accepts only letters, digits and underscores here. "a two-letter word is
        // checked too" becomes "a_two_letter_word_is_checked_too".
        std::string name = info.param.name;
        // The cast matters because std::isalnum is undefined for negative values, which a plain
        // char can hold.
        for (char &c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Unlike the word search, TESTARA looks for its text as one connected piece.
TEST_F(ProductSearchTest, WholeTextSearchFindsAPieceOfNameOrOemNumber)
{
    // Comparing whole sets also proves that no catalogue product holds "SAFT ON". TST-0002 and
    // TST-0003 have SAFT but not this phrase.
    EXPECT_EQ(codes(search(m_dm.TESTARA, {u"SAFT ON"_s})), QSet<QString>{u"TST-0001"_s});
    // Typed the way the part's box prints it, or glued together: the same part.
    EXPECT_TRUE(codes(search(m_dm.TESTARA, {u"0 986 452 041"_s})).contains(u"TST-0006"_s));
    // Hyphens must be ignored just like blanks: both spellings come down to 0986452041.
    EXPECT_TRUE(codes(search(m_dm.TESTARA, {u"0986-452-041"_s})).contains(u"TST-0006"_s));
    // An empty text finds nothing instead of everything, yet the dataset opens and still has its
    // full list of fields.
    const Data::Dataset *none = search(m_dm.TESTARA, {u""_s});
    EXPECT_EQ(none->recordCount(), 0);
    EXPECT_EQ(none->fieldNames(), SearchFields);
}

// --- criteria search ----------------------------------------------------------------------------

struct CriteriaCase
{
    const char *name;
    // Most criteria are written as a prefix and a value: Marka: in slot 1, Grup: in 2, Oem1: in 5,
    // Kod: in 8 and Ad: in 9. The campaign switch in slot 7 is a bare EVET.
    QStringList slotValues;     // @SFIELD1 .. @SFIELD9
    const char16_t *sameRowsAs; // SQL listing the expected product keys, or null
    // Codes that must be found, checked in addition to the SQL. This is the only check on rows
    // when the SQL is null, as in the OEM case.
    QStringList found;
};

void PrintTo(const CriteriaCase &c, std::ostream *os)
{
    *os << c.name;
}

class CriteriaSearch : public ProductSearchTest, public ::testing::WithParamInterface<CriteriaCase>
{};

// Runs the search and a hand-written query for the same criteria and compares the product keys, so
// missing and surplus products both fail.
TEST_P(CriteriaSearch, FindsExactlyTheProductsMeetingEveryCriterion)
{
    const CriteriaCase &c = GetParam();
    const Data::Dataset *result = search(m_dm.categorysearch, c.slotValues);
    ASSERT_EQ(result->fieldNames(), SearchFields);
    QSet<int> keys;
    for (int row = 0; row < result->recordCount(); ++row)
        keys << result->value(row, u"ID"_s).toInt();
    if (c.sameRowsAs) {
        QSet<int> expected;
        const Data::ResultSet rows = run(QString::fromUtf16(c.sameRowsAs));
        for (int row = 0; row < rows.rowCount(); ++row)
            expected << rows.at(row, 0).toInt();
        // The search stops at MaxRows rows while the query does not, so a case only works while it
        // matches no more products than that.
        EXPECT_EQ(keys, expected);
        // Two empty sets would be equal and prove nothing. Only the case with all slots empty may
        // expect no rows; any other must have something to find in the demo data.
        EXPECT_FALSE(expected.isEmpty() && !c.slotValues.join(QString()).isEmpty())
            << "the example needs rows to find";
    }
    const QSet<QString> found = codes(result);
    for (const QString &code : c.found)
        EXPECT_TRUE(found.contains(code)) << code.toStdString();
}

// The queries compare letters exactly, whereas the search folds them. That is why the name-words
// case adds TST-0003 by its code: instr() does not find SAFT in "ŞAFT".
INSTANTIATE_TEST_SUITE_P(
    Criteria,
    CriteriaSearch,
    ::testing::Values(
        CriteriaCase{
            "brand",
            {u"Marka:BORSAN"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s},
            u"SELECT S.ID FROM STOK S JOIN GRUP G ON G.ID = S.OZELGRUP1 WHERE G.IZAH = 'BORSAN'",
            {}},
        CriteriaCase{"brand in lower case with Turkish letters",
                     {u"Marka:öztürk oto"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s},
                     u"SELECT S.ID FROM STOK S JOIN GRUP G ON G.ID = S.OZELGRUP1 WHERE G.IZAH = "
                     u"'ÖZTÜRK OTO'",
                     {}},
        CriteriaCase{"brand and group",
                     {u"Marka:BORSAN"_s,
                      u"Grup:FREN SİSTEMİ"_s,
                      u""_s,
                      u""_s,
                      u""_s,
                      u""_s,
                      u""_s,
                      u""_s,
                      u""_s},
                     u"SELECT S.ID FROM STOK S JOIN GRUP B ON B.ID = S.OZELGRUP1 JOIN GRUP G ON "
                     u"G.ID = S.OZELGRUP2 "
                     "WHERE B.IZAH = 'BORSAN' AND G.IZAH = 'FREN SİSTEMİ'",
                     {}},
        CriteriaCase{
            "brand and name words",
            {u"Marka:BORSAN"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"Ad:FREN ON"_s},
            u"SELECT S.ID FROM STOK S JOIN GRUP B ON B.ID = S.OZELGRUP1 "
            "WHERE B.IZAH = 'BORSAN' AND instr(S.ADI, 'FREN') > 0 AND instr(S.ADI, 'ON') > 0",
            {}},
        CriteriaCase{"OEM number with inner blanks",
                     {u""_s, u""_s, u""_s, u""_s, u"Oem1:0 986 452"_s, u""_s, u""_s, u""_s, u""_s},
                     nullptr,
                     {u"TST-0006"_s}},
        CriteriaCase{"piece of the product code",
                     {u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"Kod:TST-000"_s, u""_s},
                     u"SELECT ID FROM STOK WHERE KOD LIKE 'TST-000%'",
                     {}},
        CriteriaCase{
            "name words in any order",
            {u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"Ad:SAFT CELIK"_s},
            u"SELECT ID FROM STOK WHERE (instr(ADI, 'SAFT') > 0 AND instr(ADI, 'CELIK') > 0) "
            "OR KOD = 'TST-0003'",
            {u"TST-0001"_s, u"TST-0002"_s, u"TST-0003"_s}},
        CriteriaCase{"campaign products only",
                     {u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"EVET"_s, u""_s, u""_s},
                     u"SELECT DISTINCT STOKID FROM STK_FIYAT WHERE TIP = 'K' AND DEFFIYAT = 1",
                     {}},
        CriteriaCase{"nothing given",
                     {u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s},
                     u"SELECT ID FROM STOK WHERE 0",
                     {}}),
    [](const auto &info) {
        // Same cleaning as for the word cases. Two names that differ only in punctuation would
        // become equal, which GoogleTest rejects.
        std::string name = info.param.name;
        for (char &c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// --- the row cap -------------------------------------------------------------------------------

TEST_F(ProductSearchTest, ABroadSearchKeepsTheFirstCodesOfAllMatchesNotTheFirstKeys)
{
    // More matches than the cap, entered so that the later a part's key, the earlier its code.
    const int parts = DevDb::ProductSearch::MaxRows + 150;
    run(u"INSERT INTO STOK (KOD, ADI, KDVID) WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + "
        u"1 "
        "FROM N WHERE I < :COUNT) SELECT printf('KAP-%05d', :COUNT + 1 - I), 'KAPTESTI PARCA', 1 FROM N"_s,
        {{u"COUNT"_s, parts}});
    // One list serves both datasets: TESTARA takes its first entry as the text, cumleayir as the
    // word in slot 1.
    const QStringList words{u"KAPTESTI"_s};
    for (Data::Dataset *dataset : {m_dm.TESTARA, m_dm.cumleayir}) {
        const Data::Dataset *result = search(dataset, words);
        ASSERT_EQ(result->recordCount(), DevDb::ProductSearch::MaxRows)
            << dataset->name().toStdString();
        // Row 0 must be KAP-00001, row 1 KAP-00002 and so on without a gap. ASSERT stops at the
        // first wrong row instead of reporting every one after it.
        for (int row = 0; row < result->recordCount(); ++row)
            ASSERT_EQ(result->value(row, u"KOD"_s).toString().toStdString(),
                      u"KAP-%1"_s.arg(row + 1, 5, 10, QChar(u'0')).toStdString())
                << dataset->name().toStdString() << " row " << row;
    }
    // The criteria search alone, without any text to look up in the index.
    run(u"UPDATE STOK SET OZELGRUP1 = (SELECT ID FROM GRUP WHERE TIP = 20 AND IZAH = 'VALDEN') "
        "WHERE KOD LIKE 'KAP-%'"_s);
    // VALDEN may have catalogue products besides the KAP parts, so the lowest code is asked from
    // the database and not assumed to be KAP-00001.
    const Data::Dataset *byBrand = search(m_dm.categorysearch, {u"Marka:VALDEN"_s});
    ASSERT_EQ(byBrand->recordCount(), DevDb::ProductSearch::MaxRows);
    const QString firstCode
        = scalar(u"SELECT MIN(S.KOD) FROM STOK S JOIN GRUP G ON G.ID = S.OZELGRUP1 "
                 "WHERE G.IZAH = 'VALDEN'"_s)
              .toString();
    EXPECT_EQ(byBrand->value(0, u"KOD"_s).toString().toStdString(), firstCode.toStdString());
    // Strictly less, so a product returned twice fails as well as a wrong order.
    for (int row = 1; row < byBrand->recordCount(); ++row)
        ASSERT_LT(byBrand->value(row - 1, u"KOD"_s).toString(),
                  byBrand->value(row, u"KOD"_s).toString());
}

// --- the priced row -----------------------------------------------------------------------------

TEST_F(ProductSearchTest, RowCarriesTheCustomersDiscountsPriceAtTheLatestRateStockAndStates)
{
    // A part in euros: 100 without VAT, VAT 18 %, discount group "ORİJİNAL İTHAL", on which the
    // demo customer's group "BAYİ B" has 10 % and then 5 %.
    const int id = addPart(u"TST-0100"_s, u"FREN DISKI TESTFIYAT"_s);
    // Group names are looked up together with TIP, which tells the kinds of group apart: 20 for
    // brands, 28 for the product's discount group.
    run(u"UPDATE STOK SET OZELGRUP1 = (SELECT ID FROM GRUP WHERE TIP = 20 AND IZAH = 'VALDEN'), "
        "OZELGRUP8 = (SELECT ID FROM GRUP WHERE TIP = 28 AND IZAH = 'ORİJİNAL İTHAL') WHERE ID = :ID"_s,
        {{u"ID"_s, id}});
    // KDVDAHIL 0 marks the price as without VAT, so the search has to add the 18 % itself.
    run(u"INSERT INTO STK_FIYAT (STOKID, TIP, ADIID, FIYAT, DOVIZID, KDVDAHIL, DEFFIYAT) "
        "VALUES (:ID, 'S', 1, 100, 3, 0, 1)"_s,
        {{u"ID"_s, id}});
    // Two rates for the euro: the later one counts, and the dollar's rate of that day does not.
    run(u"INSERT INTO KURGIRIS (DOVIZID, TARIH, KURVALUE) VALUES (3, '2030-01-01 00:00:00', 35.0), "
        "(3, '2029-12-31 00:00:00', 99.0), (2, '2030-01-02 00:00:00', 77.0)"_s);
    // One row per depot, each meant to give a different state: 100 in stock, 3 in stock, and none
    // in stock but 10 on order.
    run(u"INSERT INTO STK_AYLIK (KARTID, DEPOID, AY, YIL, MEVCUT, VERILEN_SIPARIS) VALUES "
        "(:ID, 1, 0, 0, 100, 0), (:ID, 2, 0, 0, 3, 0), (:ID, 3, 0, 0, 0, 10)"_s,
        {{u"ID"_s, id}});
    // The campaign price of 80 only has to raise the campaign state. The price expected below
    // stays 118, from the ordinary price of 100.
    run(u"INSERT INTO STK_FIYAT (STOKID, TIP, ADIID, FIYAT, DOVIZID, KDVDAHIL, DEFFIYAT) VALUES "
        "(:ID, 'K', (SELECT ID FROM GRUP WHERE TIP = 11 AND IZAH = 'KAMPANYA FİYATI'), 80, 3, 0, 1)"_s,
        {{u"ID"_s, id}});
    run(u"INSERT INTO USER_PROGRAM (RECORDID, PARAMETRE, PROGRAM_ADI) VALUES (:ID, 1, 'urunresim/fren_sistemi.png')"_s,
        {{u"ID"_s, id}});
    // Shares its first words with the priced part; only the last word differs, so each search
    // below finds exactly one of the two.
    const int bare = addPart(u"TST-0101"_s, u"FREN DISKI TESTCIPLAK"_s);

    const Data::Dataset *row = search(m_dm.TESTARA, {u"TESTFIYAT"_s});
    // The part has two price rows and three stock rows, which must not multiply the result.
    ASSERT_EQ(row->recordCount(), 1);
    EXPECT_EQ(row->fieldByName(u"ID"_s).toInt(), id);
    EXPECT_EQ(row->fieldByName(u"MARKA"_s).toString(), u"VALDEN"_s);
    EXPECT_DOUBLE_EQ(row->fieldByName(u"FIYATI"_s).toDouble(), 118.0);
    EXPECT_EQ(row->fieldByName(u"SEMBOL"_s).toString(), u"€"_s);
    EXPECT_EQ(row->fieldByName(u"DOVIZID"_s).toInt(), 3);
    // 118 × 35 = 4130. Taking the older euro rate would give 11682, and the newer dollar rate
    // 9086.
    EXPECT_DOUBLE_EQ(row->fieldByName(u"DOVIZLITL"_s).toDouble(), 118.0 * 35.0);
    EXPECT_DOUBLE_EQ(row->fieldByName(u"ISKONTO"_s).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(row->fieldByName(u"ISKONTO2"_s).toDouble(), 5.0);
    // The second discount applies to what the first leaves: 4130 × 0.9 = 3717, then × 0.95 =
    // 3531.15. Adding them up to 15 % would give 3510.50. A tolerance is used because the order of
    // the multiplications can change the last digits.
    EXPECT_NEAR(row->fieldByName(u"ISKONTOLUSU"_s).toDouble(), 4130.0 * 0.9 * 0.95, 1e-9);
    EXPECT_DOUBLE_EQ(row->fieldByName(u"ORAN"_s).toDouble(), 18.0);
    // MIKTAR, MIKTAR2 and MIKTAR3 stand for depots 1, 2 and 3 in the stock rows above.
    EXPECT_EQ(row->fieldByName(u"MIKTAR"_s).toString(), u"VAR"_s);
    EXPECT_EQ(row->fieldByName(u"MIKTAR2"_s).toString(), u"SINIRLI"_s);
    EXPECT_EQ(row->fieldByName(u"MIKTAR3"_s).toString(), u"TEDARİK"_s);
    EXPECT_EQ(row->fieldByName(u"RESIMDURUM"_s).toString(), u"RESİM VAR"_s);
    EXPECT_EQ(row->fieldByName(u"PROGRAM_ADI"_s).toString(), u"urunresim/fren_sistemi.png"_s);
    EXPECT_EQ(row->fieldByName(u"KAMPANYADURUMU"_s).toString(), u"KAMPANYALI"_s);
    // No unit was entered for this part, so only the type is checked: the field has to be text all
    // the same.
    EXPECT_EQ(row->fieldByName(u"BIRIM"_s).typeId(), QMetaType::QString);

    // A product with nothing recorded: no stock anywhere, no picture, no campaign, no discount row.
    const Data::Dataset *plain = search(m_dm.TESTARA, {u"TESTCIPLAK"_s});
    // plain and row point to the same dataset, which now holds the other part. Checks on the
    // priced part must therefore stay above this search.
    ASSERT_EQ(plain->recordCount(), 1);
    EXPECT_EQ(plain->fieldByName(u"ID"_s).toInt(), bare);
    for (const QString &state : {u"MIKTAR"_s, u"MIKTAR2"_s, u"MIKTAR3"_s})
        EXPECT_EQ(plain->fieldByName(state).toString(), u"YOK"_s);
    EXPECT_EQ(plain->fieldByName(u"RESIMDURUM"_s).toString(), u"RESİM YOK"_s);
    // Picture path and campaign state are NULL when there is nothing, whereas the stock and
    // picture states always come as a word.
    EXPECT_TRUE(plain->fieldByName(u"PROGRAM_ADI"_s).isNull());
    EXPECT_TRUE(plain->fieldByName(u"KAMPANYADURUMU"_s).isNull());
    EXPECT_DOUBLE_EQ(plain->fieldByName(u"ISKONTO"_s).toDouble(), 0.0);
}

TEST_F(ProductSearchTest, AnotherCustomerGroupGetsItsOwnDiscounts)
{
    const Data::ResultSet groupA = run(
        u"SELECT ID FROM CARI WHERE OZELGRUP5 = "
        "(SELECT ID FROM GRUP WHERE TIP = 30 AND IZAH = 'BAYİ A') LIMIT 1"_s);
    ASSERT_EQ(groupA.rowCount(), 1) << "the demo has customers of group A";
    // Replaces the customer chosen in SetUp; search() reads the member when it sets @carigrupid,
    // so this must come first.
    m_customer = groupA.at(0, 0).toInt();
    const Data::Dataset *result = search(m_dm.categorysearch, {u"Marka:BORSAN"_s});
    // Fatal, since the checks below read row 0.
    ASSERT_GT(result->recordCount(), 0);
    // BORSAN sells in euros: the imported discount group, 15 % and 5 % for group A.
    EXPECT_DOUBLE_EQ(result->value(0, u"ISKONTO"_s).toDouble(), 15.0);
    // The second discount is 5 % for group B too, so it is the first one, 15 against 10, that
    // shows the customer's group was used.
    EXPECT_DOUBLE_EQ(result->value(0, u"ISKONTO2"_s).toDouble(), 5.0);
}

TEST_F(ProductSearchTest, AdvertisedProductComesAsOneRowWithTheAdvertisementFields)
{
    // A missing row would turn into 0 here, which the next line catches.
    const int productId = scalar(u"SELECT STOKID FROM TVK_PARAMETRE LIMIT 1"_s).toInt();
    ASSERT_GT(productId, 0);
    // search() does not fit this dataset: it would set numbered text slots, while reklamurun
    // expects a single @SFIELD holding a product key.
    m_dm.reklamurun->close();
    m_dm.reklamurun->setParam(u"@carigrupid"_s, m_customer);
    m_dm.reklamurun->setParam(u"@SFIELD"_s, productId);
    ASSERT_TRUE(m_dm.reklamurun->open()) << m_dm.reklamurun->lastError().text.toStdString();
    ASSERT_EQ(m_dm.reklamurun->recordCount(), 1);
    // The order counts as well. These are the fields of the search row in another order, without
    // MIKTAR2 and MIKTAR3.
    EXPECT_EQ(m_dm.reklamurun->fieldNames(),
              (QStringList{u"ID"_s,
                           u"KOD"_s,
                           u"ORAN"_s,
                           u"ADI"_s,
                           u"SEMBOL"_s,
                           u"DOVIZID"_s,
                           u"PROGRAM_ADI"_s,
                           u"RESIMDURUM"_s,
                           u"OZELALAN1"_s,
                           u"OZELALAN6"_s,
                           u"MIKTAR"_s,
                           u"MARKA"_s,
                           u"BIRIM"_s,
                           u"ISKONTO"_s,
                           u"ISKONTO2"_s,
                           u"ISKONTOLUSU"_s,
                           u"KAMPANYADURUMU"_s,
                           u"DOVIZLITL"_s,
                           u"FIYATI"_s}));
    EXPECT_EQ(m_dm.reklamurun->fieldByName(u"ID"_s).toInt(), productId);
    EXPECT_GT(m_dm.reklamurun->fieldByName(u"ISKONTOLUSU"_s).toDouble(), 0.0);

    m_dm.reklamurun->close();
    // Only the product is set again; the customer given before the first open is relied on for
    // this one.
    m_dm.reklamurun->setParam(u"@SFIELD"_s, 999999);
    ASSERT_TRUE(m_dm.reklamurun->open());
    // An unknown key is not an error: the dataset opens and is empty.
    EXPECT_EQ(m_dm.reklamurun->recordCount(), 0);
}

// @SFIELD1 is valid for the searches with numbered slots but not for TESTARA. The mistake shows
// when the dataset is opened, and the message has to name the parameter.
TEST_F(ProductSearchTest, ParameterTheProcedureDoesNotHaveIsRefused)
{
    m_dm.TESTARA->close();
    m_dm.TESTARA->setParam(u"@carigrupid"_s, m_customer);
    m_dm.TESTARA->setParam(u"@SFIELD1"_s, u"CELIK"_s);
    EXPECT_FALSE(m_dm.TESTARA->open());
    EXPECT_TRUE(m_dm.TESTARA->lastError().text.contains(u"@SFIELD1"_s));
}

// The tables are changed with plain SQL and nothing here asks for the index to be rebuilt, so the
// next search must already see each change.
TEST_F(ProductSearchTest, SearchIndexFollowsRenamedProductsAndBrands)
{
    run(u"UPDATE STOK SET ADI = 'TAMAMEN YENI AD' WHERE KOD = 'TST-0004'"_s);
    EXPECT_EQ(codes(search(m_dm.TESTARA, {u"TAMAMEN YENI"_s})), QSet<QString>{u"TST-0004"_s});
    // The old name must be gone from the index too, not just joined by the new one.
    EXPECT_TRUE(codes(search(m_dm.TESTARA, {u"CELIK JANT"_s})).isEmpty());

    // This changes a row in GRUP only. The products of the brand are not touched, yet their
    // searchable text changes with it.
    run(u"UPDATE GRUP SET IZAH = 'YENİMARKA' WHERE TIP = 20 AND IZAH = 'LEMKAR'"_s);
    const Data::Dataset *byBrand = search(m_dm.TESTARA, {u"YENIMARKA"_s});
    EXPECT_GT(byBrand->recordCount(), 0);
    // MARKA shows the brand as stored, with İ, although it was searched for with a plain I.
    for (int row = 0; row < byBrand->recordCount(); ++row)
        EXPECT_EQ(byBrand->value(row, u"MARKA"_s).toString(), u"YENİMARKA"_s);

    // Before this, TST-0001 matched both words; a deleted product must not come back from a
    // leftover index entry.
    run(u"DELETE FROM STOK WHERE KOD = 'TST-0001'"_s);
    EXPECT_FALSE(codes(search(m_dm.cumleayir, {u"CELIK"_s, u"SAFT"_s})).contains(u"TST-0001"_s));
}

} // namespace
