#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

namespace Reports {

// One thing printed in a band: a fixed text, a field of the band's row, a total over the
// master rows, or a line. Positions are millimetres from the band's top-left corner. A value,
// copied into its band: changing it afterwards changes no report.
struct ReportElement
{
    enum class Kind {
        Label,       // `text`; [Date], [Time], [Page#] and [TotalPages#] are filled in
        Field,       // the value of `field` in the band's row
        Aggregate,   // a total over the printed master rows (`aggregate`)
        Rule,        // a line from (xMm, yMm) to (xMm + widthMm, yMm + heightMm)
    };
    enum class Value { Text, Number, Date };          // how a field or total is written
    enum class Aggregate { Count, Sum, Difference };  // Difference: sum(field) - sum(secondField)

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
    double lineWidthPt = 1;   // Rule
    QColor color = Qt::black;
    QColor background;        // invalid: none

    static ReportElement label(const QString &text, double xMm, double yMm, double widthMm,
                               double heightMm);
    static ReportElement textField(const QString &field, double xMm, double yMm, double widthMm,
                                   double heightMm);
    static ReportElement numberField(const QString &field, const QString &pattern, double xMm,
                                     double yMm, double widthMm, double heightMm);
    static ReportElement dateField(const QString &field, const QString &pattern, double xMm,
                                   double yMm, double widthMm, double heightMm);
    static ReportElement count(double xMm, double yMm, double widthMm, double heightMm);
    static ReportElement sum(const QString &field, const QString &pattern, double xMm, double yMm,
                             double widthMm, double heightMm);
    static ReportElement difference(const QString &field, const QString &subtracted,
                                    const QString &pattern, double xMm, double yMm,
                                    double widthMm, double heightMm);
    static ReportElement horizontalRule(double xMm, double yMm, double widthMm, double lineWidthPt);
    static ReportElement verticalRule(double xMm, double yMm, double heightMm, double lineWidthPt);

    ReportElement &setAlignment(Qt::Alignment to) { alignment = to; return *this; }
    ReportElement &setBold(bool on = true) { bold = on; return *this; }
    ReportElement &setUnderline(bool on = true) { underline = on; return *this; }
    ReportElement &setPointSize(double size) { pointSize = size; return *this; }
    ReportElement &setBackground(const QColor &fill) { background = fill; return *this; }

    bool isRule() const { return kind == Kind::Rule; }
};

} // namespace Reports
