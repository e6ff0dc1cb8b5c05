#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include <functional>

namespace Reports {

class IRowSource;

// A column of a tabular report: left edge and width, in mm. A report's bands place their
// headers, values and totals in the same columns, so that each stands over its own.
struct ReportColumn
{
    double xMm;
    double widthMm;
};

// One thing printed in a band: a fixed text, a field of the band's row, a value computed from
// the row, a total over the master rows, or a line. Positions are millimetres from the band's
// top-left corner. A value, copied into its band: changing it afterwards changes no report.
struct ReportElement
{
    enum class Kind {
        Label,     // `text`; [Date], [Time], [Page#] and [TotalPages#] are filled in
        Field,     // the value of `field` in the band's row
        Computed,  // `compute` of the band's row (an amount plus its VAT)
        Aggregate, // a total over the printed master rows (`aggregate`)
        Rule,      // a line from (xMm, yMm) to (xMm + widthMm, yMm + heightMm)
    };
    // The value of a computed element for one row of the band's rows.
    using Compute = std::function<QVariant(const IRowSource &rows, int row)>;
    enum class Value { Text, Number, Date };         // how a field or total is written
    enum class Aggregate { Count, Sum, Difference }; // Difference: sum(field) - sum(secondField)

    Kind kind = Kind::Label;
    double xMm = 0;
    double yMm = 0;
    double widthMm = 0;
    double heightMm = 0;
    QString text;
    QString field;
    QString secondField;
    Aggregate aggregate = Aggregate::Count;
    Value value = Value::Text;
    // Number: a picture or "%" format of Common::formatValue ("%2.2n", "#,##0.00");
    // Date: a pattern of Common::formatDate ("dd.mm.yyyy"); empty: the general form.
    QString pattern;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    double pointSize = 9;
    bool bold = false;
    bool underline = false;
    double lineWidthPt = 1; // Rule
    QColor color = Qt::black;
    QColor background; // invalid: none
    // A text longer than its box breaks into lines at word boundaries (anywhere in a word longer
    // than a line) and the band grows to hold them; otherwise it is cut at the box.
    bool wordWrap = false;
    // Grows with its band: a rule or a shaded box keeps reaching the band's bottom edge.
    bool stretch = false;
    Compute compute;

    static ReportElement label(
        const QString &text, double xMm, double yMm, double widthMm, double heightMm);
    static ReportElement textField(
        const QString &field, double xMm, double yMm, double widthMm, double heightMm);
    static ReportElement numberField(const QString &field,
                                     const QString &pattern,
                                     double xMm,
                                     double yMm,
                                     double widthMm,
                                     double heightMm);
    static ReportElement dateField(const QString &field,
                                   const QString &pattern,
                                   double xMm,
                                   double yMm,
                                   double widthMm,
                                   double heightMm);
    // The same, filling a column from the band's top edge.
    static ReportElement label(const QString &text, ReportColumn column, double heightMm);
    static ReportElement textField(const QString &field, ReportColumn column, double heightMm);
    static ReportElement numberField(const QString &field,
                                     const QString &pattern,
                                     ReportColumn column,
                                     double heightMm);
    static ReportElement dateField(const QString &field,
                                   const QString &pattern,
                                   ReportColumn column,
                                   double heightMm);
    // A number computed from the band's row (an invalid or null result prints nothing).
    static ReportElement computed(Compute compute,
                                  const QString &pattern,
                                  double xMm,
                                  double yMm,
                                  double widthMm,
                                  double heightMm);
    // The sum of the row's fields; a null field counts as 0, a row with none of them prints
    // nothing.
    static ReportElement fieldSum(const QStringList &fields,
                                  const QString &pattern,
                                  double xMm,
                                  double yMm,
                                  double widthMm,
                                  double heightMm);
    static ReportElement count(double xMm, double yMm, double widthMm, double heightMm);
    static ReportElement sum(const QString &field,
                             const QString &pattern,
                             double xMm,
                             double yMm,
                             double widthMm,
                             double heightMm);
    static ReportElement difference(const QString &field,
                                    const QString &subtracted,
                                    const QString &pattern,
                                    double xMm,
                                    double yMm,
                                    double widthMm,
                                    double heightMm);
    static ReportElement horizontalRule(double xMm, double yMm, double widthMm, double lineWidthPt);
    static ReportElement verticalRule(double xMm, double yMm, double heightMm, double lineWidthPt);

    ReportElement &setAlignment(Qt::Alignment to)
    {
        alignment = to;
        return *this;
    }
    ReportElement &setBold(bool on = true)
    {
        bold = on;
        return *this;
    }
    ReportElement &setUnderline(bool on = true)
    {
        underline = on;
        return *this;
    }
    ReportElement &setPointSize(double size)
    {
        pointSize = size;
        return *this;
    }
    ReportElement &setBackground(const QColor &fill)
    {
        background = fill;
        return *this;
    }
    ReportElement &setWordWrap(bool on = true)
    {
        wordWrap = on;
        return *this;
    }
    ReportElement &setStretch(bool on = true)
    {
        stretch = on;
        return *this;
    }

    bool isRule() const { return kind == Kind::Rule; }
    // Reads the band's row: a field or a computed value.
    bool readsRow() const { return kind == Kind::Field || kind == Kind::Computed; }
};

} // namespace Reports
