/*
 * Builds the elements a band is made of. Each factory starts from placed(), directly or through
 * another factory, so what it does not set keeps the struct's default. The number factories also
 * pass through number(), which adds the pattern and right alignment. The column overloads forward
 * to the ones taking a full box, so a change there reaches both forms. No row is read while
 * building: field names and functions are only stored, and the layout uses them when it needs a
 * value.
 */
#include "reportelement.h"

#include "rowsource.h"

namespace Reports {

namespace {

// Leaves text, field, pattern and compute empty; the caller has to fill in whatever its kind
// reads.
ReportElement placed(
    ReportElement::Kind kind, double xMm, double yMm, double widthMm, double heightMm)
{
    ReportElement element;
    element.kind = kind;
    element.xMm = xMm;
    element.yMm = yMm;
    element.widthMm = widthMm;
    element.heightMm = heightMm;
    return element;
}

// Takes the element by value and returns the changed copy, so it can wrap another factory's
// result. The kind stays as it was: a Field remains a Field and only its writing changes.
ReportElement number(ReportElement element, const QString &pattern)
{
    element.value = ReportElement::Value::Number;
    element.pattern = pattern;
    // Replaces the default left alignment; a caller who wants another one applies setAlignment()
    // to the result.
    element.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return element;
}

} // namespace

ReportElement ReportElement::label(
    const QString &text, double xMm, double yMm, double widthMm, double heightMm)
{
    ReportElement element = placed(Kind::Label, xMm, yMm, widthMm, heightMm);
    element.text = text;
    return element;
}

ReportElement ReportElement::textField(
    const QString &field, double xMm, double yMm, double widthMm, double heightMm)
{
    ReportElement element = placed(Kind::Field, xMm, yMm, widthMm, heightMm);
    element.field = field;
    return element;
}

ReportElement ReportElement::numberField(const QString &field,
                                         const QString &pattern,
                                         double xMm,
                                         double yMm,
                                         double widthMm,
                                         double heightMm)
{
    // The kind is still Field, so a value that cannot be read as a number is printed as its plain
    // text by the layout.
    return number(textField(field, xMm, yMm, widthMm, heightMm), pattern);
}

ReportElement ReportElement::dateField(const QString &field,
                                       const QString &pattern,
                                       double xMm,
                                       double yMm,
                                       double widthMm,
                                       double heightMm)
{
    // Unlike a number, a date keeps the left alignment of a text field.
    ReportElement element = textField(field, xMm, yMm, widthMm, heightMm);
    element.value = Value::Date;
    element.pattern = pattern;
    return element;
}

ReportElement ReportElement::label(const QString &text, ReportColumn column, double heightMm)
{
    // The 0 is the band's top edge: a column at 20 mm, 30 mm wide, with height 5 gives a box from
    // (20, 0) to (50, 5).
    return label(text, column.xMm, 0, column.widthMm, heightMm);
}

ReportElement ReportElement::textField(const QString &field, ReportColumn column, double heightMm)
{
    return textField(field, column.xMm, 0, column.widthMm, heightMm);
}

ReportElement ReportElement::numberField(const QString &field,
                                         const QString &pattern,
                                         ReportColumn column,
                                         double heightMm)
{
    return numberField(field, pattern, column.xMm, 0, column.widthMm, heightMm);
}

ReportElement ReportElement::dateField(const QString &field,
                                       const QString &pattern,
                                       ReportColumn column,
                                       double heightMm)
{
    return dateField(field, pattern, column.xMm, 0, column.widthMm, heightMm);
}

ReportElement ReportElement::computed(
    Compute compute, const QString &pattern, double xMm, double yMm, double widthMm, double heightMm)
{
    // An empty function is accepted: the layout tests it before calling and then prints nothing.
    ReportElement element = number(placed(Kind::Computed, xMm, yMm, widthMm, heightMm), pattern);
    element.compute = std::move(compute);
    return element;
}

ReportElement ReportElement::fieldSum(const QStringList &fields,
                                      const QString &pattern,
                                      double xMm,
                                      double yMm,
                                      double widthMm,
                                      double heightMm)
{
    // Captures the list by value, because the function runs when the report is laid out or
    // printed, after the caller's list may be gone.
    ReportElement element = computed(
        [fields](const IRowSource &rows, int row) -> QVariant {
            double total = 0;
            // Separates a total of 0 from no total. Values 100 and null give 100, two null fields
            // give 0, and a row that knows none of the fields gives an invalid value.
            bool any = false;
            for (const QString &field : fields) {
                const QVariant value = rows.value(row, field);
                if (!value.isValid())
                    continue;
                any = true;
                // Text that is not a number converts to 0: it adds nothing, yet still counts as a
                // field found.
                total += value.isNull() ? 0 : value.toDouble();
            }
            return any ? QVariant(total) : QVariant();
        },
        pattern,
        xMm,
        yMm,
        widthMm,
        heightMm);
    // The layout takes a computed value from the function, not from this joined name, which would
    // be a+b for the fields a and b.
    element.field = fields.join(u'+');
    return element;
}

ReportElement ReportElement::count(double xMm, double yMm, double widthMm, double heightMm)
{
    // Needs no field, since it counts the master rows; the empty pattern selects the general
    // number form.
    ReportElement element = number(placed(Kind::Aggregate, xMm, yMm, widthMm, heightMm), {});
    element.aggregate = Aggregate::Count;
    return element;
}

ReportElement ReportElement::sum(const QString &field,
                                 const QString &pattern,
                                 double xMm,
                                 double yMm,
                                 double widthMm,
                                 double heightMm)
{
    ReportElement element = number(placed(Kind::Aggregate, xMm, yMm, widthMm, heightMm), pattern);
    element.aggregate = Aggregate::Sum;
    element.field = field;
    return element;
}

ReportElement ReportElement::difference(const QString &field,
                                        const QString &subtracted,
                                        const QString &pattern,
                                        double xMm,
                                        double yMm,
                                        double widthMm,
                                        double heightMm)
{
    // Starts as a sum and then switches the aggregate, so `field` is the amount subtracted from:
    // totals of 500 and 120 print 380.
    ReportElement element = sum(field, pattern, xMm, yMm, widthMm, heightMm);
    element.aggregate = Aggregate::Difference;
    element.secondField = subtracted;
    return element;
}

ReportElement ReportElement::horizontalRule(double xMm,
                                            double yMm,
                                            double widthMm,
                                            double lineWidthPt)
{
    // Height 0 is what marks the rule as horizontal: the renderer adds a band's growth only to
    // rules with a height, so setStretch() does not tilt this one.
    ReportElement element = placed(Kind::Rule, xMm, yMm, widthMm, 0);
    element.lineWidthPt = lineWidthPt;
    return element;
}

ReportElement ReportElement::verticalRule(double xMm,
                                          double yMm,
                                          double heightMm,
                                          double lineWidthPt)
{
    ReportElement element = placed(Kind::Rule, xMm, yMm, 0, heightMm);
    element.lineWidthPt = lineWidthPt;
    return element;
}

} // namespace Reports
