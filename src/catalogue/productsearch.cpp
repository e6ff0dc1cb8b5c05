/*
 * Turns what the user typed into parameters for the stored search procedures and opens the dataset
 * that carries the result. Free text is upper-cased, folded to plain letters and, when long
 * enough, logged before the search; the criteria go into fixed slots instead. Searching and
 * logging both need a current customer and stop with a message without one. The datasets belong to
 * the data module, so a new search replaces the rows of the last one on the same dataset. The
 * brand and group lists are plain queries that need no customer.
 */
#include "productsearch.h"

#include "catalogueconstants.h"

#include "common/dialogs.h"
#include "common/turkishcase.h"
#include "data/dataset.h"
#include "data/errorreport.h"
#include "data/logincontext.h"
#include "data/tdm.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace Catalogue {

namespace {

constexpr QChar Blank = u' ';

const auto NoCustomerMessage = u"Cari seçilmeden ürün aranamaz."_s;

// The Turkish capitals the search folds, each with its small letter: the fold ignores case.
struct Fold
{
    char16_t capital;
    char16_t small;
    char16_t plain;
};
// Both cases are listed so that folding also works on text not upper-cased first. With the
// search's order, "i" becomes "İ" and then "I".
constexpr Fold Folds[] = {
    {u'İ', u'i', u'I'},
    {u'Ö', u'ö', u'O'},
    {u'Ş', u'ş', u'S'},
    {u'Ü', u'ü', u'U'},
    {u'Ç', u'ç', u'C'},
    {u'Ğ', u'ğ', u'G'},
};

QString prefixed(const QString &prefix, const QString &value)
{
    // An empty value drops its prefix too, so a criterion not given leaves the slot empty instead
    // of sending a bare "Marka:".
    return value.isEmpty() ? QString(u""_s) : prefix + value;
}

} // namespace

ProductSearch::ProductSearch(Common::Dialogs &dialogs, Data::TDM &dm)
    : m_dialogs(dialogs)
    , m_dm(dm)
{}

// --- texts ------------------------------------------------------------------------------------

QString ProductSearch::upperCase(const QString &text)
{
    return Common::turkishUpper(text);
}

QString ProductSearch::foldCapitals(const QString &text)
{
    QString folded = text;
    for (QChar &c : folded) {
        for (const Fold &fold : Folds) {
            if (c == QChar(fold.capital) || c == QChar(fold.small)) {
                c = QChar(fold.plain);
                break;
            }
        }
    }
    return folded;
}

int ProductSearch::countBlanks(const QString &text)
{
    return int(text.count(Blank));
}

bool ProductSearch::isLogged(const QString &keyword)
{
    // Blanks do not count towards the length: "AB 12" has five characters but counts as 4, and "A
    // B C" counts as 3.
    return keyword.size() - countBlanks(keyword) >= ShortestLoggedKeyword;
}

QStringList ProductSearch::wordSlots(const QString &text)
{
    QStringList pieces = text.split(Blank);
    if (pieces.size() > WordSlots) {
        // The tenth slot takes the rest of the text as typed; the procedure looks it up whole.
        qsizetype start = 0;
        // Steps past nine blanks to the start of the tenth piece. For "a b c d e f g h i j k"
        // start goes 2, 4 and so on to 18, and the tenth slot gets "j k". More than ten pieces
        // means at least ten blanks, so indexOf() finds one at each step.
        for (int blanks = 0; blanks < WordSlots - 1; ++blanks)
            start = text.indexOf(Blank, start) + 1;
        pieces = pieces.mid(0, WordSlots - 1);
        pieces << text.mid(start);
    } else {
        for (QString &piece : pieces)
            piece.remove(Blank);
    }
    // Callers read a fixed number of slots with at(), so a short text is filled up with empty
    // ones.
    while (pieces.size() < WordSlots)
        pieces << u""_s;
    return pieces;
}

QStringList ProductSearch::criteriaSlots(const SearchCriteria &criteria)
{
    // The position is the parameter number: the brand goes to @SFIELD1 and the name to @SFIELD9.
    // The sub-model has no prefix, and the campaign flag is sent as "EVET" or left empty.
    return {
        prefixed(u"Marka:"_s, criteria.brand),
        prefixed(u"Grup:"_s, criteria.group),
        prefixed(QString(), criteria.subModel),
        prefixed(u"Oem3:"_s, criteria.oem3),
        prefixed(u"Oem1:"_s, criteria.oem1),
        prefixed(u"Oem2:"_s, criteria.oem2),
        criteria.campaignOnly ? u"EVET"_s : u""_s,
        prefixed(u"Kod:"_s, criteria.code),
        prefixed(u"Ad:"_s, criteria.name),
    };
}

// --- searches ---------------------------------------------------------------------------------

std::optional<int> ProductSearch::customerId() const
{
    return Data::currentCustomerId(m_dm);
}

std::optional<int> ProductSearch::requireCustomer()
{
    const std::optional<int> id = customerId();
    if (!id)
        m_dialogs.error(NoCustomerMessage);
    return id;
}

ProductSearch::FreeTextSearch ProductSearch::searchText(const QString &fieldText, bool precise)
{
    FreeTextSearch search;
    // Set before any step that can fail, so the caller has the folded text for its field even when
    // no dataset comes back.
    search.text = foldCapitals(upperCase(fieldText));
    const std::optional<int> customer = requireCustomer();
    if (!customer)
        return search;
    // A short text skips the log and still searches; a failed insert returns with no dataset.
    if (isLogged(search.text) && !logSearch(search.text))
        return search;

    Data::Dataset *dataset = nullptr;
    // With the precise search on, "FREN BALATA" fills slots 1 and 2 of the word search. With it
    // off, or for "BALATA" alone, the whole text goes into one parameter.
    if (countBlanks(search.text) > 0 && precise) {
        dataset = m_dm.cumleayir;
        dataset->setProcedureName(u"stoksearchALL;1"_s);
        dataset->setParam(u"@carigrupid"_s, *customer);
        const QStringList values = wordSlots(search.text);
        // Sets the empty slots as well, so no word of an earlier, longer search stays in the
        // parameters.
        for (int slot = 0; slot < WordSlots; ++slot)
            dataset->setParam(u"@SFIELD%1"_s.arg(slot + 1), values.at(slot));
    } else {
        dataset = m_dm.TESTARA;
        dataset->setProcedureName(u"stoksearch;1"_s);
        dataset->setParam(u"@carigrupid"_s, *customer);
        dataset->setParam(u"@SFIELD"_s, search.text);
    }
    // The dataset is handed over only once it is open, so a non-null pointer means there is a
    // result to read.
    if (Data::openOrReport(*dataset, m_dialogs))
        search.dataset = dataset;
    return search;
}

Data::Dataset *ProductSearch::searchCriteria(const SearchCriteria &criteria)
{
    const std::optional<int> customer = requireCustomer();
    if (!customer)
        return nullptr;
    Data::Dataset *dataset = m_dm.categorysearch;
    dataset->setProcedureName(u"stoksearchCATEGORY;1"_s);
    dataset->setParam(u"@carigrupid"_s, *customer);
    const QStringList values = criteriaSlots(criteria);
    for (int slot = 0; slot < CriteriaSlots; ++slot)
        dataset->setParam(u"@SFIELD%1"_s.arg(slot + 1), values.at(slot));
    return Data::openOrReport(*dataset, m_dialogs) ? dataset : nullptr;
}

bool ProductSearch::logSearch(const QString &keyword)
{
    const std::optional<int> customer = requireCustomer();
    if (!customer)
        return false;
    // The same dataset serves the insert and the success update, so each closes it and sets its
    // own statement before the parameters.
    Data::Dataset &log = *m_dm.logintime;
    log.close();
    log.setSql(SearchLogInsert);
    log.setParam(u"A"_s, *customer);
    log.setParam(u"B"_s, keyword);
    // The time comes from this computer's clock, as it does for the success booking.
    log.setParam(u"S"_s, QDateTime::currentDateTime());
    return Data::executeOrReport(log, m_dialogs);
}

bool ProductSearch::bookSuccess(const QString &keyword, const QString &productCode)
{
    const std::optional<int> customer = requireCustomer();
    if (!customer)
        return false;
    Data::Dataset &log = *m_dm.logintime;
    log.close();
    log.setSql(SearchSuccessUpdate);
    log.setParam(u"C"_s, productCode);
    log.setParam(u"T"_s, QDateTime::currentDateTime());
    log.setParam(u"A"_s, *customer);
    // Has to be the keyword as logged, that is the folded text searchText() returned, not what the
    // user typed; otherwise no row matches.
    log.setParam(u"B"_s, keyword);
    return Data::executeOrReport(log, m_dialogs);
}

// --- lists ------------------------------------------------------------------------------------

std::optional<QStringList> ProductSearch::firstColumn(const QString &sql,
                                                      const QString &param,
                                                      const QString &value)
{
    Data::Params params;
    // A query without a parameter name runs with no parameters, as the brand list does.
    if (!param.isEmpty())
        params.append({param, value});
    Data::ResultSet rows;
    if (!Data::runOrReport(m_dm, sql, params, rows, m_dialogs))
        return std::nullopt;
    // An empty list means the query found no rows; a failed query has already returned nullopt, so
    // callers can tell the two apart.
    QStringList values;
    values.reserve(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row)
        values << rows.at(row, 0).toString();
    return values;
}

std::optional<QStringList> ProductSearch::brands()
{
    return firstColumn(BrandListQuery);
}

std::optional<QStringList> ProductSearch::groups(const QString &brand)
{
    return firstColumn(GroupListQuery, u"MARKA"_s, brand);
}

} // namespace Catalogue
