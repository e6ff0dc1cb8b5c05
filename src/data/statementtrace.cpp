/*
 * Builds one log line per database call: the statement, its parameter values, the time taken and
 * the outcome. A constructor records the category's state once and, if debug is on, renders the
 * text and starts the timer. The caller then reports success through succeeded() or
 * succeededCounted(), and the destructor writes the line. A trace destroyed without either report
 * is logged as failed, with the text then in the caller's error object.
 */
#include "statementtrace.h"

#include <QDateTime>
#include <QStringList>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcSql, "dealer.data.sql", QtWarningMsg)

namespace Data {

namespace {

// A text value is cut here: a picture's path or a note says enough in its first characters.
constexpr qsizetype MaxTextShown = 200;

const QString Masked = u"***"_s;

// Strips one leading '@' or ':', so "@ID", ":ID" and "ID" all give "ID" and callers can add the
// prefix they need.
QString bareName(const QString &name)
{
    return (name.startsWith(u'@') || name.startsWith(u':')) ? name.mid(1) : name;
}

// Named values pass through here, so that masking depends on the name alone; a masked value is
// never rendered, not even its length.
QString shownValue(const QString &name, const QVariant &value)
{
    return StatementTrace::isSecret(name) ? Masked : StatementTrace::valueText(value);
}

QString statementValues(const QList<QPair<QString, QVariant>> &params)
{
    QStringList values;
    for (const auto &param : params)
        values << u':' + bareName(param.first) + u'=' + shownValue(param.first, param.second);
    return values.join(u", "_s);
}

// In the order of the EXEC: values by position first, then the named ones.
QString procedureValues(const ProcedureCall &call)
{
    // The counter advances for positional values only, so #1 and #2 number those values and not
    // their places in the whole list.
    QStringList values;
    int position = 0;
    for (const ProcedureParam &p : call.params()) {
        if (p.isPositional())
            values << u"#%1="_s.arg(++position) + StatementTrace::valueText(p.value);
    }
    for (const ProcedureParam &p : call.params()) {
        if (p.isPositional())
            continue;
        QString text = u'@' + p.name;
        // A pure output parameter has no input value to show: it reads "@NAME OUTPUT", while one
        // that goes both ways reads "@NAME=5 OUTPUT".
        if (p.direction != ProcedureParam::Direction::Out)
            text += u'=' + shownValue(p.name, p.value);
        if (p.isOutput())
            text += u" OUTPUT"_s;
        values << text;
    }
    return values.join(u", "_s);
}

QString rows(int count)
{
    return count == 1 ? u"1 row"_s : u"%1 rows"_s.arg(count);
}

// Fields decide first: a result with columns reports its row count even when that is 0. Without
// columns, a count of 0 or more gives "3 rows changed", and a negative one, meaning no count is
// known, gives "done".
QString rowsText(const ResultSet &result)
{
    QString text;
    if (!result.fields.isEmpty())
        text = rows(result.rowCount());
    else if (result.rowsAffected >= 0)
        text = rows(result.rowsAffected) + u" changed"_s;
    else
        text = u"done"_s;
    QStringList returned;
    if (result.returnValue.isValid())
        returned << u"RETURN_VALUE="_s + StatementTrace::valueText(result.returnValue);
    for (auto it = result.outputs.cbegin(); it != result.outputs.cend(); ++it)
        returned << u'@' + it.key() + u'=' + shownValue(it.key(), it.value());
    // Sorting makes the text independent of the container's order; '@' sorts before 'R', so
    // outputs come ahead of RETURN_VALUE.
    returned.sort();
    if (!returned.isEmpty())
        text += u"; "_s + returned.join(u", "_s);
    return text;
}

} // namespace

// Keeps a reference to `error`, not a copy, so the error object must outlive the trace.
StatementTrace::StatementTrace(const QString &sql,
                               const QList<QPair<QString, QVariant>> &params,
                               const Common::Error &error)
    : m_error(error)
    , m_on(lcSql().isDebugEnabled())
{
    if (!m_on)
        return;
    m_statement = sql;
    m_values = statementValues(params);
    m_timer.start();
}

StatementTrace::StatementTrace(const ProcedureCall &call, const Common::Error &error)
    : m_error(error)
    , m_on(lcSql().isDebugEnabled())
{
    if (!m_on)
        return;
    m_statement = call.toTSql();
    m_values = procedureValues(call);
    m_timer.start();
}

StatementTrace::~StatementTrace()
{
    if (!m_on)
        return;
    // Nanoseconds to milliseconds, shown with one decimal: 1,234,567 ns reads "1.2 ms".
    const double ms = double(m_timer.nsecsElapsed()) / 1e6;
    QString line = m_statement;
    if (!m_values.isEmpty())
        line += u" | "_s + m_values;
    line += u" | "_s + QString::number(ms, 'f', 1) + u" ms | "_s;
    // The error is read only now, because the call fills it after the trace was made.
    line += m_succeeded ? m_outcome : u"failed: "_s + m_error.text;
    qCDebug(lcSql).noquote() << line;
}

// Renders the outcome at once, so `result` need not live until the destructor runs.
bool StatementTrace::succeeded(const ResultSet &result)
{
    m_succeeded = true;
    if (m_on)
        m_outcome = rowsText(result);
    return true;
}

bool StatementTrace::succeededCounted(int rowsChanged)
{
    m_succeeded = true;
    if (m_on)
        m_outcome = rows(rowsChanged) + u" changed"_s;
    return true;
}

// Matches by substring, so "@UserPassword" is caught by PASS, and so is a harmless name such as
// "KEYBOARD" by KEY: too much is masked rather than too little.
bool StatementTrace::isSecret(const QString &parameterName)
{
    // Turkish capitals folded, so that "ŞİFRE" is caught as "SIFRE".
    QString name = bareName(parameterName).toUpper();
    name.replace(u'İ', u'I').replace(u'Ş', u'S');
    static const char16_t *const Words[]
        = {u"PASS", u"PWD", u"SIFRE", u"PAROLA", u"SECRET", u"KEY", u"TOKEN"};
    for (const char16_t *word : Words) {
        if (name.contains(QStringView(word)))
            return true;
    }
    return false;
}

QString StatementTrace::valueText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return u"NULL"_s;
    // Cuts before doubling the quotes, so the limit counts original characters and no doubled
    // quote is split. A text of 250 characters shows its first 200, then "… (250 characters)".
    const auto quoted = [](QString text) {
        const qsizetype length = text.size();
        const bool cut = length > MaxTextShown;
        if (cut)
            text.truncate(MaxTextShown);
        text = u'\'' + text.replace(u"'"_s, u"''"_s) + u'\'';
        return cut ? text + u"… (%1 characters)"_s.arg(length) : text;
    };
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? u"1"_s : u"0"_s;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toString();
    case QMetaType::QByteArray:
        return u"<%1 bytes>"_s.arg(value.toByteArray().size());
    case QMetaType::QDateTime:
        return quoted(value.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QDate:
        return quoted(value.toDate().toString(Qt::ISODate));
    case QMetaType::QTime:
        return quoted(value.toTime().toString(Qt::ISODateWithMs));
    // Text arrives here too; a type that has no conversion to text shows its type name in angle
    // brackets.
    default:
        return value.canConvert<QString>() ? quoted(value.toString())
                                           : u"<%1>"_s.arg(QLatin1StringView(value.typeName()));
    }
}

} // namespace Data
