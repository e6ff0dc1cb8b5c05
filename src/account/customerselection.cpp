/*
 * Runs the customer search and remembers the pick. The choice is no copy of the customer but the
 * dataset's current row together with m_chosen, so chosenCode() reads the field afresh, and moving
 * the current row after choose() changes its answer.
 */
#include "customerselection.h"

#include "accountconstants.h"

#include "common/turkishcase.h"
#include "data/dataset.h"
#include "data/errorreport.h"

using namespace Qt::StringLiterals;

namespace Account {

CustomerSelection::CustomerSelection(Common::Dialogs &dialogs, Data::TDM &dm)
    : m_dialogs(dialogs)
    , m_result(std::make_unique<Data::Dataset>(dm, u"carisorgu"_s, Data::Dataset::Kind::Query))
{}

CustomerSelection::~CustomerSelection() = default;

Data::Dataset &CustomerSelection::result() const
{
    return *m_result;
}

bool CustomerSelection::search(const QString &text)
{
    // Cleared before the query runs, so that a failed search also leaves nobody chosen.
    m_chosen = false;
    Data::Dataset &query = *m_result;
    query.close();
    query.setSql(CustomerSearchQuery);
    // "AB" becomes "%AB%" for both code and name; an empty text becomes "%%".
    const QString pattern = u'%' + text + u'%';
    query.setParam(u"KODU"_s, pattern);
    query.setParam(u"ADI"_s, pattern);
    return Data::openOrReport(query, m_dialogs);
}

bool CustomerSelection::hasChoice() const
{
    return m_result->isOpen() && !m_result->isEmpty();
}

QString CustomerSelection::chosenCode() const
{
    if (!m_chosen || !hasChoice())
        return {};
    return m_result->value(m_result->currentRow(), u"KODU"_s).toString();
}

bool CustomerSelection::choose(int row)
{
    // A row the list does not hold (none focused) is no choice: never its first row by default.
    m_chosen = hasChoice() && m_result->setCurrentRow(row);
    return m_chosen;
}

QString CustomerSelection::upperTyped(const QString &typed)
{
    QString upper;
    // Going by code point keeps a character that takes two QChars in one piece.
    for (const uint code : typed.toUcs4()) {
        const char32_t c = code;
        // One typed character stays one: "ß" gives "S", not "SS".
        const QList<uint> whole = Common::turkishUpper(QString::fromUcs4(&c, 1)).toUcs4();
        // Should the upper-case form be empty, the typed character itself is kept.
        const char32_t first = whole.isEmpty() ? c : char32_t(whole.first());
        upper += QString::fromUcs4(&first, 1);
    }
    return upper;
}

} // namespace Account
