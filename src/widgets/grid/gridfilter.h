#pragma once

#include "gridcolumn.h"

#include <QDate>
#include <QList>
#include <QRegularExpression>
#include <QVariant>

#include <vector>

namespace Widgets {

// The conditions of the grid's custom filter, in the order of the grid text table.
enum class FilterOperator {
    Equals,
    NotEquals,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Like,
    NotLike,
    Between,
    NotBetween,
    In,
    NotIn,
    Yesterday,
    Today,
    Tomorrow,
    LastWeek,
    LastMonth,
    LastYear,
    ThisWeek,
    ThisMonth,
    ThisYear,
    NextWeek,
    NextMonth,
    NextYear,
    Blank,
    NotBlank,
    BeginsWith,
    NotBeginsWith,
    EndsWith,
    NotEndsWith,
    Contains,
    NotContains,
};

struct FilterCondition
{
    FilterOperator op = FilterOperator::Equals;
    // Typed like the column's raw values (double, QDate, QString); two for Between, any
    // number for In, none for Blank and the date periods.
    QVariantList values;
};

// The filter of one grid column: no condition (everything passes), one, or two joined.
struct GridFilter
{
    enum class Join { And, Or };

    QList<FilterCondition> conditions;
    Join join = Join::And;

    bool isEmpty() const { return conditions.isEmpty(); }

    static GridFilter value(const QVariant &raw); // a value picked in the header list
    static GridFilter blanks();
    static GridFilter nonBlanks();
    static GridFilter condition(FilterOperator op, const QVariantList &values = {});

    // "Ürün Adı içeren 'FREN' VEYA ..." for the filter bar.
    QString description(const GridColumn &column) const;

    static QString operatorText(FilterOperator op);
    static QList<FilterOperator> operatorsFor(GridColumn::Kind kind);
    static int valueCount(FilterOperator op);    // 0, 1, 2, or -1 for a list
    static bool comparesText(FilterOperator op); // like, begins, ends, contains and their negations
};

// A column filter made ready for evaluating many rows: texts folded, patterns compiled,
// date periods resolved against one day.
class GridFilterMatcher
{
public:
    GridFilterMatcher() = default;
    GridFilterMatcher(const GridFilter &filter,
                      GridColumn::Kind kind,
                      const QDate &today = QDate::currentDate());

    bool isActive() const { return !m_conditions.empty(); }
    // True when matches() needs the display text (the text conditions on non-text columns).
    bool needsText() const { return m_needsText; }
    bool matches(const QVariant &raw, const QString &text) const;

private:
    struct Prepared
    {
        FilterOperator op = FilterOperator::Equals;
        QVariantList values;        // numbers as double, dates as QDate, texts folded
        QStringList texts;          // the folded texts again, compared without a QVariant per row
        QRegularExpression pattern; // Like / NotLike
        QDate from;                 // date periods
        QDate to;
    };

    bool matchesOne(const Prepared &condition, const QVariant &raw, const QString &text) const;
    int compareTo(const QVariant &raw, const QVariant &value) const; // -2 when not comparable

    std::vector<Prepared> m_conditions;
    GridFilter::Join m_join = GridFilter::Join::And;
    GridColumn::Kind m_kind = GridColumn::Kind::Text;
    bool m_needsText = false;
};

} // namespace Widgets
