// The product search's logic on the development ERP: what the user typed or picked, what the
// field shows afterwards, which procedure runs with which slots, and what the search log gets.

#include "catalogue/catalogueconstants.h"
#include "catalogue/productsearch.h"

#include "searchfixture.h"

#include <QMap>

using namespace Qt::StringLiterals;
using Catalogue::ProductSearch;
using Catalogue::SearchCriteria;
using SearchTest::DealerSearch;

namespace {

// The value has two jobs in the test: it picks the entry point, searchCriteria() for Criteria and
// searchText() for the other two, and it names the dataset that must come back, TESTARA, cumleayir
// or categorysearch.
enum class Procedure { WholeText, Words, Criteria };

struct SearchCase
{
    const char *name;
    QString typed;           // the free text; unused for a criteria search
    SearchCriteria criteria; // used when expected is Criteria
    QString field;           // the free-text field afterwards
    Procedure expected;
    // The test reads one parameter per entry and then expects the next number not to exist, so for
    // Words and Criteria the list must be as long as the procedure has slots, empty ones included.
    QStringList slotValues; // @SFIELD, or @SFIELD1.. of the procedure
    QStringList logged;     // the search log afterwards
};

void PrintTo(const SearchCase &c, std::ostream *os)
{
    *os << c.name;
}

// Leaves the other criteria at their defaults, which must arrive as empty slots. The blank inside
// the OEM number has to survive, as in Oem1:0 986.
SearchCriteria brandAndOem()
{
    SearchCriteria given;
    given.brand = u"ABC"_s;
    given.oem1 = u"0 986"_s;
    return given;
}

// Fills seven of the nine slots. The slot order is not the number order: oem3 lands in slot 4 and
// oem2 in slot 6, while oem1 is left out, so slot 5 between them stays empty, as does slot 3.
SearchCriteria everyVisibleCriterion()
{
    SearchCriteria given;
    given.brand = u"BORSAN"_s;
    given.group = u"FREN SİSTEMİ"_s;
    given.oem3 = u"A1"_s;
    given.oem2 = u"B 2"_s;
    given.code = u"KOD 1 "_s;  // as it stands in the field: not trimmed
    given.name = u"ÖN DİSK"_s; // not folded either
    // Arrives as the bare word EVET in slot 7; the text criteria carry a prefix instead.
    given.campaignOnly = true;
    return given;
}

// Pads the expected pieces to the word procedure's full width: with ten slots, CELIK and SAFT are
// followed by eight empty strings. The padding is a null QString, which compares equal to an empty
// one, so the test checks separately that the real parameters are not null.
QStringList words(std::initializer_list<QString> given)
{
    QStringList slotValues(given);
    while (slotValues.size() < Catalogue::WordSlots)
        slotValues << QString();
    return slotValues;
}

// Same padding for the criteria procedure, whose width is nine; an empty list gives nine empty
// slots, the case where nothing was picked.
QStringList criteriaSlots(std::initializer_list<QString> given)
{
    QStringList slotValues(given);
    while (slotValues.size() < Catalogue::CriteriaSlots)
        slotValues << QString();
    return slotValues;
}

// DealerSearch is already a fixture, used by the TEST_F tests below, so only the parameter
// interface is added here. Deriving from TestWithParam as well would bring in a second
// ::testing::Test base.
class SearchEdgeCases : public DealerSearch, public ::testing::WithParamInterface<SearchCase>
{};

TEST_P(SearchEdgeCases, FieldProcedureSlotsAndLogAreAsTheUserExpects)
{
    const SearchCase &c = GetParam();
    ProductSearch search(m_dialogs, m_dm);
    Data::Dataset *opened = nullptr;
    if (c.expected == Procedure::Criteria) {
        opened = search.searchCriteria(c.criteria);
    } else {
        const ProductSearch::FreeTextSearch result = search.searchText(c.typed);
        EXPECT_EQ(result.text, c.field);
        opened = result.dataset;
    }
    // Has to be an ASSERT, because the following lines dereference the dataset. The last dialog
    // text goes with the message, since a failed search reports its error there.
    ASSERT_TRUE(opened) << m_dialogs.lastText().toStdString();
    EXPECT_TRUE(opened->isOpen());
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.lastText().toStdString();
    EXPECT_EQ(opened->param(u"@carigrupid"_s).toInt(), m_customerId);

    switch (c.expected) {
    case Procedure::WholeText:
        EXPECT_EQ(opened, m_dm.TESTARA);
        EXPECT_EQ(opened->param(u"@SFIELD"_s).toString(), c.slotValues.value(0));
        break;
    case Procedure::Words:
    case Procedure::Criteria: {
        EXPECT_EQ(opened, c.expected == Procedure::Words ? m_dm.cumleayir : m_dm.categorysearch);
        QStringList passed;
        for (int slot = 1; slot <= c.slotValues.size(); ++slot) {
            const QVariant value = opened->param(u"@SFIELD%1"_s.arg(slot));
            // A criterion not given is the empty string, never NULL.
            EXPECT_FALSE(value.isNull()) << "slot " << slot;
            passed << value.toString();
        }
        EXPECT_EQ(passed, c.slotValues);
        // An unknown parameter name gives an invalid QVariant. With ten words expected this asks
        // for @SFIELD11, which proves that the expected list covers the full width.
        EXPECT_FALSE(opened->param(u"@SFIELD%1"_s.arg(c.slotValues.size() + 1)).isValid());
        break;
    }
    }
    EXPECT_EQ(loggedKeywords(), c.logged);
}

// The cases trace two separate decisions. A blank, even a trailing one, selects the word
// procedure: ABC runs whole, while ABC with a blank after it is split into ABC and an empty piece.
// Logging depends on the length without blanks: ABCD is logged, AB C is not, though both are four
// characters. The split is at single blanks, so two blanks leave an empty slot between the words,
// but from the tenth word on the rest is kept together with its blanks.
INSTANTIATE_TEST_SUITE_P(
    Search,
    SearchEdgeCases,
    ::testing::Values(
        SearchCase{
            "small Turkish letters are shown upper case and folded, and searched word by word",
            u"çelik şaft"_s,
            {},
            u"CELIK SAFT"_s,
            Procedure::Words,
            words({u"CELIK"_s, u"SAFT"_s}),
            {u"CELIK SAFT"_s}},
        SearchCase{"three letters are searched whole and not logged",
                   u"ABC"_s,
                   {},
                   u"ABC"_s,
                   Procedure::WholeText,
                   {u"ABC"_s},
                   {}},
        SearchCase{"three letters with a blank are searched by word and not logged",
                   u"AB C"_s,
                   {},
                   u"AB C"_s,
                   Procedure::Words,
                   words({u"AB"_s, u"C"_s}),
                   {}},
        SearchCase{"four letters are logged",
                   u"ABCD"_s,
                   {},
                   u"ABCD"_s,
                   Procedure::WholeText,
                   {u"ABCD"_s},
                   {u"ABCD"_s}},
        SearchCase{"two blanks give an empty piece between the words",
                   u"A  B"_s,
                   {},
                   u"A  B"_s,
                   Procedure::Words,
                   words({u"A"_s, u""_s, u"B"_s}),
                   {}},
        SearchCase{"a trailing blank gives an empty last piece",
                   u"ABC "_s,
                   {},
                   u"ABC "_s,
                   Procedure::Words,
                   words({u"ABC"_s, u""_s}),
                   {}},
        SearchCase{"every capital is folded, dotless and dotted i alike",
                   u"ığdır öğütücü"_s,
                   {},
                   u"IGDIR OGUTUCU"_s,
                   Procedure::Words,
                   words({u"IGDIR"_s, u"OGUTUCU"_s}),
                   {u"IGDIR OGUTUCU"_s}},
        SearchCase{"more than ten words: the tenth slot takes the rest",
                   u"A1 A2 A3 A4 A5 A6 A7 A8 A9 A10 A11  A12"_s,
                   {},
                   u"A1 A2 A3 A4 A5 A6 A7 A8 A9 A10 A11  A12"_s,
                   Procedure::Words,
                   {u"A1"_s,
                    u"A2"_s,
                    u"A3"_s,
                    u"A4"_s,
                    u"A5"_s,
                    u"A6"_s,
                    u"A7"_s,
                    u"A8"_s,
                    u"A9"_s,
                    u"A10 A11  A12"_s},
                   {u"A1 A2 A3 A4 A5 A6 A7 A8 A9 A10 A11  A12"_s}},
        SearchCase{"brand and OEM number: prefixes without a blank, inner blanks kept",
                   {},
                   brandAndOem(),
                   {},
                   Procedure::Criteria,
                   criteriaSlots({u"Marka:ABC"_s, u""_s, u""_s, u""_s, u"Oem1:0 986"_s}),
                   {}},
        SearchCase{"nothing given: every slot empty",
                   {},
                   {},
                   {},
                   Procedure::Criteria,
                   criteriaSlots({}),
                   {}},
        SearchCase{"every criterion in its slot with its prefix",
                   {},
                   everyVisibleCriterion(),
                   {},
                   Procedure::Criteria,
                   {u"Marka:BORSAN"_s,
                    u"Grup:FREN SİSTEMİ"_s,
                    u""_s,
                    u"Oem3:A1"_s,
                    u""_s,
                    u"Oem2:B 2"_s,
                    u"EVET"_s,
                    u"Kod:KOD 1 "_s,
                    u"Ad:ÖN DİSK"_s},
                   {}}),
    [](const auto &info) {
        // GoogleTest accepts only letters, digits and underscores in a parameterized name, and the
        // names must stay distinct after the replacement.
        std::string name = info.param.name;
        for (char &c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// --- the search log --------------------------------------------------------------------------

TEST_F(DealerSearch, SuccessIsBookedOnTheNewestRowOfTheCustomersKeywordOnly)
{
    const QDateTime noon(DevDbTest::testToday(), QTime(12, 0));
    // The newest row of the keyword has the lower key: the order is by the search's moment.
    const int newest = addLogRow(u"CELIK SAFT"_s, noon.addSecs(60));
    const int older = addLogRow(u"CELIK SAFT"_s, noon);
    // This row and the next are later than the wanted one, so a booking that ignored the keyword
    // or the customer would land on one of them and be noticed.
    const int otherKeyword = addLogRow(u"CELIK"_s, noon.addSecs(120));
    const int otherCustomer = addLogRow(u"CELIK SAFT"_s, noon.addSecs(180), m_customerId + 1);

    ProductSearch search(m_dialogs, m_dm);
    ASSERT_TRUE(search.bookSuccess(u"CELIK SAFT"_s, u"TST-0001"_s));
    const QMap<int, QString> codes = bookedCodes();
    EXPECT_EQ(codes.value(newest), u"TST-0001"_s);
    EXPECT_EQ(codes.value(older), QString());
    EXPECT_EQ(codes.value(otherKeyword), QString());
    EXPECT_EQ(codes.value(otherCustomer), QString());

    // A keyword that was never logged books nothing and is no failure.
    EXPECT_TRUE(search.bookSuccess(u"ABC"_s, u"TST-0002"_s));
    EXPECT_EQ(bookedCodes().values().count(u"TST-0002"_s), 0);
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

TEST_F(DealerSearch, TheLogRowIsWrittenBeforeTheSearchAndStaysWhenTheSearchFails)
{
    // The word search's procedure is gone from the ERP: the search fails after the log insert.
    m_dm.standIns()
        .add(u"stoksearchALL;1"_s,
             [](sqlite3 *, const Data::ProcedureCall &, Data::ResultSet &, Common::Error &error) {
                 error = Common::Error{u"stoksearchALL yok"_s, {}};
                 return false;
             });
    ProductSearch search(m_dialogs, m_dm);
    const ProductSearch::FreeTextSearch result = search.searchText(u"fren diski"_s);
    EXPECT_EQ(result.dataset, nullptr);
    // The folded text comes back even without a dataset, so the field can still show what was
    // searched.
    EXPECT_EQ(result.text, u"FREN DISKI"_s);
    EXPECT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_EQ(loggedKeywords(), QStringList{u"FREN DISKI"_s});
}

// The expected lists come from direct SQL over the stock and group tables, so the test holds for
// whatever rows the database has, as long as there are two brands and the first one has a group.
TEST_F(DealerSearch, BrandsComeFromTheCardViewAndGroupsOnlyThoseOfTheBrand)
{
    ProductSearch search(m_dialogs, m_dm);
    const std::optional<QStringList> brands = search.brands();
    ASSERT_TRUE(brands);
    const Data::ResultSet expected = run(
        u"SELECT DISTINCT G.IZAH FROM STOK S JOIN GRUP G ON G.ID = S.OZELGRUP1 ORDER BY G.IZAH"_s);
    QStringList expectedBrands;
    for (int row = 0; row < expected.rowCount(); ++row)
        expectedBrands << expected.at(row, 0).toString();
    ASSERT_GT(expectedBrands.size(), 1);
    EXPECT_EQ(*brands, expectedBrands);

    const std::optional<QStringList> groups = search.groups(brands->constFirst());
    ASSERT_TRUE(groups);
    const Data::ResultSet groupRows
        = run(u"SELECT DISTINCT G2.IZAH FROM STOK S JOIN GRUP G1 ON G1.ID = S.OZELGRUP1 "
              "JOIN GRUP G2 ON G2.ID = S.OZELGRUP2 WHERE G1.IZAH = :B ORDER BY G2.IZAH"_s,
              {{u"B"_s, brands->constFirst()}});
    QStringList expectedGroups;
    for (int row = 0; row < groupRows.rowCount(); ++row)
        expectedGroups << groupRows.at(row, 0).toString();
    // Guards against two empty lists passing as equal.
    ASSERT_FALSE(expectedGroups.isEmpty());
    EXPECT_EQ(*groups, expectedGroups);
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

} // namespace
