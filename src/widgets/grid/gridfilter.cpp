/*
 * Builds column filters, puts them into words and tests rows against them. A GridFilter is a list
 * of conditions, each an operator with its values, under a single And or Or. GridFilterMatcher
 * converts the values once in its constructor: text to folded upper case, dates to days, numbers
 * to double, period operators to a first and last day. matches then folds the row's text if needed
 * and asks matchesOne about the conditions until the outcome is settled. Comparisons give -1, 0 or
 * 1, and -2 when the two sides cannot be compared, so results must be tested for exact values.
 */
#include "gridfilter.h"

#include "gridformat.h"
#include "gridtexts.h"

#include <common/turkishcase.h>

#include <QStringList>

using namespace Qt::StringLiterals;

namespace Widgets {

namespace {

struct OperatorText
{
    FilterOperator op;
    const char *english;
};

// operatorsFor returns the operators in this order. An operator without a row here has no text and
// is never offered, so a new one needs a row.
constexpr OperatorText OperatorTexts[] = {
    {FilterOperator::Equals, "equals"},
    {FilterOperator::NotEquals, "does not equal"},
    {FilterOperator::Less, "is less than"},
    {FilterOperator::LessOrEqual, "is less than or equal to"},
    {FilterOperator::Greater, "is greater than"},
    {FilterOperator::GreaterOrEqual, "is greater than or equal to"},
    {FilterOperator::Like, "like"},
    {FilterOperator::NotLike, "not like"},
    {FilterOperator::Between, "between"},
    {FilterOperator::NotBetween, "not between"},
    {FilterOperator::In, "in"},
    {FilterOperator::NotIn, "not in"},
    {FilterOperator::Yesterday, "is yesterday"},
    {FilterOperator::Today, "is today"},
    {FilterOperator::Tomorrow, "is tomorrow"},
    {FilterOperator::LastWeek, "is last week"},
    {FilterOperator::LastMonth, "is last month"},
    {FilterOperator::LastYear, "is last year"},
    {FilterOperator::ThisWeek, "is this week"},
    {FilterOperator::ThisMonth, "is this month"},
    {FilterOperator::ThisYear, "is this year"},
    {FilterOperator::NextWeek, "is next week"},
    {FilterOperator::NextMonth, "is next month"},
    {FilterOperator::NextYear, "is next year"},
    {FilterOperator::Blank, "is blank"},
    {FilterOperator::NotBlank, "is not blank"},
    {FilterOperator::BeginsWith, "begins with"},
    {FilterOperator::NotBeginsWith, "does not begin with"},
    {FilterOperator::EndsWith, "ends with"},
    {FilterOperator::NotEndsWith, "does not end with"},
    {FilterOperator::Contains, "contains"},
    {FilterOperator::NotContains, "does not contain"},
};

// Relies on the enum keeping the period operators together, from Yesterday to NextYear; another
// operator placed between them would be treated as a period.
bool isDatePeriod(FilterOperator op)
{
    return op >= FilterOperator::Yesterday && op <= FilterOperator::NextYear;
}

bool isTextKind(GridColumn::Kind kind)
{
    return kind == GridColumn::Kind::Text || kind == GridColumn::Kind::Memo
           || kind == GridColumn::Kind::Icon;
}

// '%' stands for any series of characters and '_' for one; the rest is literal.
QRegularExpression likePattern(const QString &folded)
{
    // Anchored at both ends, so the pattern must cover the whole text: 50_ becomes ^50.$, which
    // takes 501 but not 50 or 5012. The pattern has to be folded already, because it is matched
    // against folded text.
    QString expression = u"^"_s;
    for (const QChar c : folded) {
        if (c == u'%')
            expression += u".*"_s;
        else if (c == u'_')
            expression += u'.';
        else
            expression += QRegularExpression::escape(QString(c));
    }
    expression += u'$';
    return QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption);
}

// First and last day of the period a date condition names, weeks from Monday.
std::pair<QDate, QDate> periodOf(FilterOperator op, const QDate &today)
{
    // dayOfWeek counts Monday as 1 and Sunday as 7: a Wednesday goes back by 1 - 3 = -2 days, a
    // Sunday by six.
    const QDate weekStart = today.addDays(1 - today.dayOfWeek());
    const QDate monthStart(today.year(), today.month(), 1);
    const QDate yearStart(today.year(), 1, 1);
    const auto month = [](const QDate &first) {
        // The day before the first of the next month, which gets months of 28 to 31 days right
        // without a table.
        return std::pair{first, first.addMonths(1).addDays(-1)};
    };
    const auto year = [](const QDate &first) {
        return std::pair{first, first.addYears(1).addDays(-1)};
    };
    switch (op) {
    case FilterOperator::Yesterday:
        return {today.addDays(-1), today.addDays(-1)};
    case FilterOperator::Today:
        return {today, today};
    case FilterOperator::Tomorrow:
        return {today.addDays(1), today.addDays(1)};
    case FilterOperator::LastWeek:
        return {weekStart.addDays(-7), weekStart.addDays(-1)};
    case FilterOperator::ThisWeek:
        return {weekStart, weekStart.addDays(6)};
    case FilterOperator::NextWeek:
        return {weekStart.addDays(7), weekStart.addDays(13)};
    case FilterOperator::LastMonth:
        return month(monthStart.addMonths(-1));
    case FilterOperator::ThisMonth:
        return month(monthStart);
    case FilterOperator::NextMonth:
        return month(monthStart.addMonths(1));
    case FilterOperator::LastYear:
        return year(yearStart.addYears(-1));
    case FilterOperator::ThisYear:
        return year(yearStart);
    case FilterOperator::NextYear:
        return year(yearStart.addYears(1));
    default:
        return {};
    }
}

QString valueText(const GridColumn &column, const QVariant &value)
{
    QString text;
    if (column.kind == GridColumn::Kind::CheckBox)
        text = value.toString();
    else
        text = GridFormat::display(column, value);
    return u"'"_s + text + u"'"_s;
}

} // namespace

GridFilter GridFilter::value(const QVariant &raw)
{
    return condition(FilterOperator::Equals, {raw});
}

GridFilter GridFilter::blanks()
{
    return condition(FilterOperator::Blank);
}

GridFilter GridFilter::nonBlanks()
{
    return condition(FilterOperator::NotBlank);
}

// The number of values is not checked here. description leaves the values out when there are too
// few, and the matcher's comparisons treat a missing one as not comparable.
GridFilter GridFilter::condition(FilterOperator op, const QVariantList &values)
{
    GridFilter filter;
    filter.conditions.append({op, values});
    return filter;
}

QString GridFilter::operatorText(FilterOperator op)
{
    for (const OperatorText &entry : OperatorTexts) {
        if (entry.op == op)
            return GridTexts::text(QString::fromLatin1(entry.english));
    }
    return {};
}

QList<FilterOperator> GridFilter::operatorsFor(GridColumn::Kind kind)
{
    QList<FilterOperator> result;
    for (const OperatorText &entry : OperatorTexts) {
        const FilterOperator op = entry.op;
        // The breaks leave the switch, not the loop. Buttons get no operator, check boxes four,
        // dates all of them, and the other kinds all but the periods.
        switch (kind) {
        case GridColumn::Kind::Button:
            break;
        case GridColumn::Kind::CheckBox:
            if (op == FilterOperator::Equals || op == FilterOperator::NotEquals
                || op == FilterOperator::Blank || op == FilterOperator::NotBlank)
                result.append(op);
            break;
        case GridColumn::Kind::Date:
            result.append(op);
            break;
        default:
            if (!isDatePeriod(op))
                result.append(op);
        }
    }
    return result;
}

int GridFilter::valueCount(FilterOperator op)
{
    if (op == FilterOperator::Between || op == FilterOperator::NotBetween)
        return 2;
    // -1 stands for a list of any length; description tests for a negative count.
    if (op == FilterOperator::In || op == FilterOperator::NotIn)
        return -1;
    if (op == FilterOperator::Blank || op == FilterOperator::NotBlank || isDatePeriod(op))
        return 0;
    return 1;
}

// These operators work on the display text in any column, so a number column can be searched for a
// digit. The range relies on the enum order from BeginsWith to NotContains.
bool GridFilter::comparesText(FilterOperator op)
{
    return op == FilterOperator::Like || op == FilterOperator::NotLike
           || (op >= FilterOperator::BeginsWith && op <= FilterOperator::NotContains);
}

QString GridFilter::description(const GridColumn &column) const
{
    QStringList parts;
    // The caption is repeated for each condition. With the English texts a filter reads like: Name
    // begins with 'A' OR Name ends with 'B'; a list reads like: Name in ('A', 'B').
    for (const FilterCondition &c : conditions) {
        QString part = column.displayCaption() + u' ' + operatorText(c.op);
        const int count = valueCount(c.op);
        if (count == 1 && !c.values.isEmpty()) {
            part += u' ' + valueText(column, c.values.first());
        } else if (count == 2 && c.values.size() >= 2) {
            part += u' ' + valueText(column, c.values.at(0)) + u' ' + GridTexts::text(u"and"_s)
                    + u' ' + valueText(column, c.values.at(1));
        } else if (count < 0) {
            QStringList items;
            for (const QVariant &v : c.values)
                items.append(valueText(column, v));
            part += u" ("_s + items.join(u", "_s) + u')';
        }
        parts.append(part);
    }
    const QString joinText = GridTexts::text(join == Join::And ? u"AND"_s : u"OR"_s);
    return parts.join(u' ' + joinText + u' ');
}

GridFilterMatcher::GridFilterMatcher(const GridFilter &filter,
                                     GridColumn::Kind kind,
                                     const QDate &today)
    : m_join(filter.join)
    , m_kind(kind)
{
    for (const FilterCondition &c : filter.conditions) {
        Prepared p;
        p.op = c.op;
        const bool text = GridFilter::comparesText(c.op);
        if (text || isTextKind(kind))
            m_needsText = true;
        for (const QVariant &v : c.values) {
            if (text || isTextKind(kind)) {
                p.texts.append(Common::turkishUpper(v.toString()));
                p.values.append(p.texts.constLast());
            } else if (kind == GridColumn::Kind::Date) {
                p.values.append(GridFormat::toDate(v));
            } else {
                // A value that is no number stays in the list as an invalid one. That keeps the
                // positions, so the second bound of a range remains at index 1, and compareTo
                // answers -2 for it.
                const std::optional<double> number = GridFormat::toNumber(v);
                p.values.append(number ? QVariant(*number) : QVariant());
            }
        }
        if (c.op == FilterOperator::Like || c.op == FilterOperator::NotLike)
            p.pattern = likePattern(p.values.value(0).toString());
        // The period is worked out from today once, here; a matcher kept past midnight goes on
        // using the old day.
        if (isDatePeriod(c.op))
            std::tie(p.from, p.to) = periodOf(c.op, today);
        m_conditions.push_back(std::move(p));
    }
}

bool GridFilterMatcher::matches(const QVariant &raw, const QString &text) const
{
    if (m_conditions.empty())
        return true;
    // Folded once per row for all conditions, and not at all when none of them looks at text.
    const QString folded = m_needsText ? Common::turkishUpper(text) : QString();
    bool result = m_join == GridFilter::Join::And;
    for (const Prepared &condition : m_conditions) {
        const bool hit = matchesOne(condition, raw, folded);
        if (m_join == GridFilter::Join::And && !hit)
            return false;
        if (m_join == GridFilter::Join::Or && hit)
            return true;
    }
    // Reached only when no condition settled the outcome earlier: under And all of them hit,
    // giving true; under Or none did, giving false.
    return result;
}

// The -2 must not be mistaken for less: callers test for -1 exactly, not for a result below 0.
int GridFilterMatcher::compareTo(const QVariant &raw, const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return -2;
    if (isTextKind(m_kind)) {
        const int c = raw.toString().compare(value.toString());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (m_kind == GridColumn::Kind::Date) {
        const QDate date = GridFormat::toDate(raw);
        const QDate other = value.toDate();
        if (!date.isValid() || !other.isValid())
            return -2;
        return date < other ? -1 : (date > other ? 1 : 0);
    }
    const std::optional<double> number = GridFormat::toNumber(raw);
    if (!number)
        return -2;
    const double other = value.toDouble();
    return *number < other ? -1 : (*number > other ? 1 : 0);
}

bool GridFilterMatcher::matchesOne(const Prepared &c,
                                   const QVariant &raw,
                                   const QString &folded) const
{
    const bool blank = GridFormat::isBlank(raw);
    // Comparisons of text columns use the folded display text as their raw value. The filter is
    // run over every row, so text is compared as text, not through a QVariant per row.
    const bool textKind = isTextKind(m_kind);
    const auto compareValue = [&](const QVariant &value) { return compareTo(raw, value); };
    // Text is ordered by character code, not by the rules of a language: Ç comes after Z. An index
    // past the end of the values gives -2 for text and other kinds alike.
    const auto compareAt = [&](qsizetype i) {
        if (!textKind)
            return compareValue(c.values.value(i));
        if (i >= c.texts.size())
            return -2;
        const int r = folded.compare(c.texts.at(i));
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    };
    static const QString none;
    const QString &first = c.texts.isEmpty() ? none : c.texts.constFirst();
    switch (c.op) {
    case FilterOperator::Blank:
        return blank;
    case FilterOperator::NotBlank:
        return !blank;
    case FilterOperator::Equals:
        return !blank && compareAt(0) == 0;
    case FilterOperator::NotEquals:
        // The negative operators are the exact opposite of their positive ones, so blank cells and
        // values that cannot be compared pass here.
        return blank || compareAt(0) != 0;
    case FilterOperator::Less:
        return !blank && compareAt(0) == -1;
    case FilterOperator::LessOrEqual: {
        // For a blank or a value that cannot be compared r is -2, which must fail; testing for r
        // <= 0 would let it through.
        const int r = blank ? -2 : compareAt(0);
        return r == -1 || r == 0;
    }
    case FilterOperator::Greater:
        return !blank && compareAt(0) == 1;
    case FilterOperator::GreaterOrEqual: {
        const int r = blank ? -2 : compareAt(0);
        return r == 1 || r == 0;
    }
    case FilterOperator::Between:
    case FilterOperator::NotBetween: {
        bool inside = false;
        if (!blank) {
            const int low = compareAt(0);
            const int high = compareAt(1);
            // Both ends belong to the range: for 5 to 10, the value 5 gives 0 and -1 and is
            // inside, while 11 gives 1 and 1 and is not. The lower bound has to come first; 10 to
            // 5 holds nothing.
            inside = (low == 0 || low == 1) && (high == 0 || high == -1);
        }
        return c.op == FilterOperator::Between ? inside : !inside;
    }
    case FilterOperator::In:
    case FilterOperator::NotIn: {
        bool found = false;
        if (!blank) {
            // An empty list finds nothing, so In rejects the row and NotIn accepts it.
            for (qsizetype i = 0; i < c.values.size() && !found; ++i)
                found = compareAt(i) == 0;
        }
        return c.op == FilterOperator::In ? found : !found;
    }
    case FilterOperator::Like:
        // The text operators from here on do not look at blank; they judge the folded display text
        // alone.
        return c.pattern.match(folded).hasMatch();
    case FilterOperator::NotLike:
        return !c.pattern.match(folded).hasMatch();
    case FilterOperator::BeginsWith:
        return folded.startsWith(first);
    case FilterOperator::NotBeginsWith:
        return !folded.startsWith(first);
    case FilterOperator::EndsWith:
        return folded.endsWith(first);
    case FilterOperator::NotEndsWith:
        return !folded.endsWith(first);
    case FilterOperator::Contains:
        return folded.contains(first);
    case FilterOperator::NotContains:
        return !folded.contains(first);
    default: {
        // Only the period operators get here. A raw value that gives no valid date belongs to no
        // period.
        const QDate date = GridFormat::toDate(raw);
        return date.isValid() && date >= c.from && date <= c.to;
    }
    }
}

} // namespace Widgets
