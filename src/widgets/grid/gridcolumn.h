#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>

namespace Widgets {

// One column of a DataGrid, declared as data by the window. The field is looked up by name
// in the model's horizontal header, so several columns may show one field and a button
// column has none.
struct GridColumn
{
    enum class Kind {
        Text,     // the value as text (editable when `editable`)
        Number,   // a number in `format` ("#,##0.00 TL", "%2.2n"; empty: the general form)
        Date,     // a date in `format` ("dd.mm.yyyy")
        Icon,     // an icon chosen by value: value -> index in `icons`
        Button,   // a push button in every row; DataGrid::buttonClicked
        CheckBox, // 1 ticked, 0 not; writes 1/0 back when `editable`
        Memo,     // long text; edited in a pop-up multi-line editor when `editable`
    };

    QString caption; // empty: the field name
    QString field;   // empty for a button column
    Kind kind = Kind::Text;
    QString format; // display pattern of Number and Date columns
    QString name;   // how summaries and windows refer to it; empty: field, else caption
    bool editable = false;
    bool hidden = false;       // hidden at start; the user may show it through customisation
    bool neverOffered = false; // never listed in the customisation list
    Qt::Alignment headerAlignment = {}; // empty: left
    Qt::Alignment cellAlignment = {};   // empty: numbers right, check boxes centred, else left
    int width = 0;                      // pixels; 0: from a sample text of the kind
    QList<QIcon> icons;                 // Icon: the icon list
    QHash<QString, int> iconIndex;      // Icon: value -> index in `icons`; others show none
    QString buttonText;                 // Button: text on the button; empty: the caption
    bool wholeWords = false;            // its widest word is never cut while the grid has room

    static GridColumn text(const QString &caption, const QString &field);
    static GridColumn number(const QString &caption,
                             const QString &field,
                             const QString &format = {});
    static GridColumn date(const QString &caption,
                           const QString &field,
                           const QString &format = QStringLiteral("dd.mm.yyyy"));
    static GridColumn icon(const QString &caption,
                           const QString &field,
                           const QList<QIcon> &icons,
                           const QHash<QString, int> &iconIndex);
    static GridColumn button(const QString &caption, const QString &buttonText = {});
    static GridColumn checkBox(const QString &caption, const QString &field);
    static GridColumn memo(const QString &caption, const QString &field);

    // The cell shows its value as text (not an icon, a button or a check box).
    static bool showsText(Kind kind)
    {
        return kind == Kind::Text || kind == Kind::Number || kind == Kind::Date
               || kind == Kind::Memo;
    }

    // Chained settings, for declarations such as text(...).setHidden().setCentredCell().
    GridColumn &setEditable(bool on = true)
    {
        editable = on;
        return *this;
    }
    GridColumn &setHidden(bool on = true)
    {
        hidden = on;
        return *this;
    }
    GridColumn &setNeverOffered(bool on = true)
    {
        neverOffered = on;
        return *this;
    }
    GridColumn &setCentredHeader()
    {
        headerAlignment = Qt::AlignHCenter;
        return *this;
    }
    GridColumn &setCentredCell()
    {
        cellAlignment = Qt::AlignHCenter;
        return *this;
    }
    GridColumn &setWidth(int pixels)
    {
        width = pixels;
        return *this;
    }
    GridColumn &setName(const QString &columnName)
    {
        name = columnName;
        return *this;
    }
    GridColumn &setFormat(const QString &pattern)
    {
        format = pattern;
        return *this;
    }
    // Codes and part numbers are read whole or not at all: with auto width the column is never
    // narrower than the widest word among the rows a best fit measures.
    GridColumn &setWholeWords(bool on = true)
    {
        wholeWords = on;
        return *this;
    }

    QString displayCaption() const { return caption.isEmpty() ? field : caption; }
    QString effectiveName() const;
    bool hasField() const { return !field.isEmpty(); }
    // The icon for a value, or a null icon when the value is not in the list.
    QIcon iconFor(const QString &value) const;
    Qt::Alignment effectiveCellAlignment() const;
};

} // namespace Widgets
