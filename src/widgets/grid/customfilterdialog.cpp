/*
 * Lets the user build a filter of up to two conditions for one column and turns the entries back
 * into typed values. The constructor builds both rows and fills them from the current filter;
 * after that updateRow keeps the value boxes in step with the chosen condition. On accept,
 * readFilter goes through readRow and parseValue, and the dialog closes only when each used row
 * gives valid values. The blank condition of the second row carries the number -1, by which
 * operatorOf tells an unused row.
 */
#include "customfilterdialog.h"

#include "gridformat.h"
#include "gridtexts.h"

#include <common/formats.h>
#include <common/turkishcase.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Widgets {

namespace {

// The value lists offer at most this many of the column's values; any value can be typed.
constexpr int ValueListLimit = 500;
constexpr int ValueFieldWidth = 200;
const QChar ListSeparator = u';';

QString capitalised(const QString &text)
{
    return text.isEmpty() ? text : Common::turkishUpper(text.left(1)) + text.mid(1);
}

} // namespace

CustomFilterDialog::CustomFilterDialog(const GridColumn &column,
                                       const QList<GridFilterModel::DistinctValue> &values,
                                       const GridFilter &current,
                                       QWidget *parent)
    : QDialog(parent)
    , m_column(column)
    , m_values(values)
    , m_operators(GridFilter::operatorsFor(column.kind))
{
    setWindowTitle(GridTexts::text(u"Custom Filter"_s));
    auto *layout = new QVBoxLayout(this);

    auto *title = new QLabel(GridTexts::text(u"Show rows where:"_s), this);
    layout->addWidget(title);
    auto *caption = new QLabel(column.displayCaption(), this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption);

    auto *grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);

    // Only the second row gets a blank condition, so the first starts with a real operator.
    buildRow(m_rows[0], false);
    buildRow(m_rows[1], true);
    m_and = new QRadioButton(GridTexts::text(u"AND"_s), this);
    m_or = new QRadioButton(GridTexts::text(u"OR"_s), this);
    m_and->setChecked(true);
    auto *joinRow = new QHBoxLayout;
    joinRow->addWidget(m_and);
    joinRow->addWidget(m_or);
    joinRow->addStretch();

    for (int r = 0; r < 2; ++r) {
        nameRow(m_rows[r], r + 1);
        // The conditions take grid rows 0 and 2, leaving row 1 between them for the AND and OR
        // buttons.
        const int gridRow = r == 0 ? 0 : 2;
        grid->addWidget(m_rows[r].op, gridRow, 0);
        grid->addWidget(m_rows[r].value, gridRow, 1);
        grid->addWidget(m_rows[r].andLabel, gridRow, 2);
        grid->addWidget(m_rows[r].secondValue, gridRow, 3);
    }
    grid->addLayout(joinRow, 1, 0, 1, 4);

    // "_" and "%" of the like conditions, in Turkish word order.
    auto *hints = new QLabel(capitalised(GridTexts::text(u"to represent any single character"_s))
                                 + u" _ "_s + GridTexts::text(u"Use"_s) + u'\n'
                                 + capitalised(
                                     GridTexts::text(u"to represent any series of characters"_s))
                                 + u" % "_s + GridTexts::text(u"Use"_s),
                             this);
    hints->setEnabled(false);
    layout->addWidget(hints);

    m_error = new QLabel(this);
    m_error->setStyleSheet(u"color: #c00000;"_s);
    m_error->hide();
    layout->addWidget(m_error);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(GridTexts::text(u"OK"_s), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(GridTexts::text(u"Cancel"_s), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CustomFilterDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CustomFilterDialog::reject);
    layout->addWidget(buttons);

    if (current.isEmpty()) {
        prefill(m_rows[0], {FilterOperator::Equals, {}});
    } else {
        prefill(m_rows[0], current.conditions.at(0));
        if (current.conditions.size() > 1)
            prefill(m_rows[1], current.conditions.at(1));
        setJoin(current.join);
    }
    // Called outright because currentIndexChanged fires only when the index changes: a prefill
    // that keeps the first entry selected would leave the value boxes as buildRow made them.
    updateRow(m_rows[0]);
    updateRow(m_rows[1]);
}

CustomFilterDialog::~CustomFilterDialog() = default;

void CustomFilterDialog::buildRow(Row &row, bool optional)
{
    row.op = new QComboBox(this);
    if (optional)
        row.op->addItem(QString(), -1);
    for (FilterOperator op : std::as_const(m_operators))
        row.op->addItem(GridFilter::operatorText(op), int(op));

    const auto valueField = [this] {
        auto *field = new QComboBox(this);
        field->setEditable(true);
        field->setInsertPolicy(QComboBox::NoInsert);
        field->setMinimumWidth(ValueFieldWidth);
        field->setMaxVisibleItems(16);
        QStringList texts;
        for (int i = 0; i < m_values.size() && i < ValueListLimit; ++i)
            texts.append(m_values.at(i).text);
        field->addItems(texts);
        // Filling an empty combo box selects its first item; without this reset the field would
        // open with a value the user never chose.
        field->setCurrentIndex(-1);
        field->setEditText(QString());
        return field;
    };
    row.value = valueField();
    row.secondValue = valueField();
    row.andLabel = new QLabel(GridTexts::text(u"and"_s), this);
    // Connected after the operators are added, so filling the list does not call updateRow while
    // the value boxes do not exist yet. The lambda keeps a reference to the row, which must
    // therefore be a member of m_rows and not a local copy.
    connect(row.op, &QComboBox::currentIndexChanged, this, [this, &row] { updateRow(row); });
}

void CustomFilterDialog::nameRow(Row &row, int number)
{
    // The boxes stand side by side without labels; a screen reader gets what each one is.
    const auto name = [](QComboBox *box, const QString &text) {
        box->setAccessibleName(text);
        box->view()->setAccessibleName(text); // the drop-down list takes the focus when open
        if (QLineEdit *edit = box->lineEdit())
            edit->setAccessibleName(text);
    };
    name(row.op, u"%1. koşul"_s.arg(number));
    name(row.value, u"%1. koşulun değeri"_s.arg(number));
    name(row.secondValue, u"%1. koşulun ikinci değeri"_s.arg(number));
}

FilterOperator CustomFilterDialog::operatorOf(const Row &row, bool *present) const
{
    // With no selection currentData is invalid and toInt gives 0, which could pass for an
    // operator, so the index is tested as well as the sign.
    const int data = row.op->currentData().toInt();
    *present = row.op->currentIndex() >= 0 && data >= 0;
    return *present ? FilterOperator(data) : FilterOperator::Equals;
}

// valueCount decides what is shown: 0 disables the value box, 2 brings up the second box with its
// label, and a negative count means a list separated by semicolons. An absent row counts as 1 so
// that the second box stays hidden.
void CustomFilterDialog::updateRow(Row &row)
{
    bool present = false;
    const FilterOperator op = operatorOf(row, &present);
    const int count = present ? GridFilter::valueCount(op) : 1;
    row.value->setEnabled(present && count != 0);
    row.andLabel->setVisible(count == 2);
    row.secondValue->setVisible(count == 2);
    if (QLineEdit *edit = row.value->lineEdit())
        edit->setPlaceholderText(count < 0 ? GridTexts::text(u"Values separated by ;"_s)
                                           : QString());
}

void CustomFilterDialog::setCondition(int r,
                                      FilterOperator op,
                                      const QString &value,
                                      const QString &secondValue)
{
    Row &row = m_rows[qBound(0, r, 1)];
    row.op->setCurrentIndex(row.op->findData(int(op)));
    row.value->setEditText(value);
    row.secondValue->setEditText(secondValue);
    updateRow(row);
}

void CustomFilterDialog::clearCondition(int r)
{
    Row &row = m_rows[qBound(0, r, 1)];
    // The first row has no entry with -1, so findData finds nothing there and the box is left
    // without a selection; operatorOf treats both cases as absent.
    row.op->setCurrentIndex(row.op->findData(-1));
    row.value->setEditText(QString());
    row.secondValue->setEditText(QString());
    updateRow(row);
}

// The two buttons share a parent and are auto-exclusive, so checking one unchecks the other.
void CustomFilterDialog::setJoin(GridFilter::Join join)
{
    (join == GridFilter::Join::And ? m_and : m_or)->setChecked(true);
}

// isHidden asks whether the label itself was hidden, so the message can be read even while the
// dialog is not on screen; isVisible would be false then.
QString CustomFilterDialog::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

// Dates are written in the first pattern parseValue tries, 05.03.2024 for example. A number or
// date that does not convert falls back to its plain text.
QString CustomFilterDialog::textOf(const QVariant &value) const
{
    if (m_column.kind == GridColumn::Kind::Number) {
        if (const std::optional<double> n = GridFormat::toNumber(value))
            return Common::formatGeneral(*n);
    }
    if (m_column.kind == GridColumn::Kind::Date) {
        const QDate date = GridFormat::toDate(value);
        if (date.isValid())
            return date.toString(u"dd.MM.yyyy"_s);
    }
    return value.toString();
}

void CustomFilterDialog::prefill(Row &row, const FilterCondition &condition)
{
    const int index = row.op->findData(int(condition.op));
    // An operator this column does not offer falls to entry 0: the first operator in the first
    // row, the blank entry in the second, where the condition then drops out.
    row.op->setCurrentIndex(index >= 0 ? index : 0);
    if (GridFilter::valueCount(condition.op) < 0) {
        QStringList texts;
        for (const QVariant &v : condition.values)
            texts.append(textOf(v));
        row.value->setEditText(texts.join(u"; "_s));
    } else {
        row.value->setEditText(condition.values.isEmpty() ? QString()
                                                          : textOf(condition.values.at(0)));
        row.secondValue->setEditText(condition.values.size() > 1 ? textOf(condition.values.at(1))
                                                                 : QString());
    }
}

// Leaves value untouched when it returns false, whether the entry is empty or does not fit the
// column's kind.
bool CustomFilterDialog::parseValue(const QString &input, FilterOperator op, QVariant &value) const
{
    // Blanks may matter in a text condition ("ends with ' 7'"); nowhere else.
    if (GridFilter::comparesText(op)) {
        if (input.isEmpty())
            return false;
        value = input;
        return true;
    }
    const QString text = input.trimmed();
    if (text.isEmpty())
        return false;
    // A value picked from the list stands for its raw value exactly.
    for (const GridFilterModel::DistinctValue &known : m_values) {
        if (known.text == text) {
            value = known.raw;
            return true;
        }
    }
    switch (m_column.kind) {
    case GridColumn::Kind::Number:
    case GridColumn::Kind::CheckBox: {
        bool ok = false;
        // The default locale goes first because a point can mean two things: where it groups
        // thousands, 1.234 is 1234, while 12.5 is no valid grouping there and is then read as 12.5
        // by the C locale.
        double number = QLocale().toDouble(text, &ok);
        if (!ok)
            number = QLocale::c().toDouble(text, &ok);
        if (!ok) {
            // A number shown with its unit ("1.234,50 TL"): read the figures alone.
            static const QRegularExpression figures(u"[-+]?[0-9][0-9.,]*"_s);
            const QRegularExpressionMatch match = figures.match(text);
            if (match.hasMatch())
                number = QLocale().toDouble(match.captured(), &ok);
        }
        if (!ok)
            return false;
        value = number;
        return true;
    }
    case GridColumn::Kind::Date: {
        for (const QString &pattern :
             {u"dd.MM.yyyy"_s, u"d.M.yyyy"_s, u"yyyy-MM-dd"_s, u"dd.MM.yy"_s}) {
            QDate date = QDate::fromString(text, pattern);
            if (date.isValid()) {
                // Qt reads a two-digit year as 19yy, so 24 becomes 1924 and then 2024, while 75
                // stays 1975. The pattern test keeps a date typed with the full year 1945 as it
                // is.
                if (pattern == u"dd.MM.yy"_s && date.year() < 1950)
                    date = date.addYears(100);
                value = date;
                return true;
            }
        }
        return false;
    }
    default:
        value = text;
        return true;
    }
}

// Both rows share the one message label, so focus and selection show which entry it is about.
void CustomFilterDialog::showError(QComboBox *field)
{
    m_error->setText(GridTexts::text(u"Invalid value"_s));
    m_error->show();
    field->setFocus();
    if (QLineEdit *edit = field->lineEdit())
        edit->selectAll();
}

// Returns true for an absent row too, with *present false; a result of false means a value failed
// and the error is already shown.
bool CustomFilterDialog::readRow(const Row &row, FilterCondition &condition, bool *present)
{
    const FilterOperator op = operatorOf(row, present);
    if (!*present)
        return true;
    condition.op = op;
    condition.values.clear();
    const int count = GridFilter::valueCount(op);
    if (count < 0) {
        // SkipEmptyParts drops the gap in "3;;5", but the blank in "3; ;5" is a part of its own,
        // and parseValue refuses it unless the operator compares text.
        const QStringList parts = row.value->currentText().split(ListSeparator, Qt::SkipEmptyParts);
        for (const QString &part : parts) {
            QVariant v;
            if (!parseValue(part, op, v)) {
                showError(row.value);
                return false;
            }
            condition.values.append(v);
        }
        if (condition.values.isEmpty()) {
            showError(row.value);
            return false;
        }
        return true;
    }
    if (count >= 1) {
        QVariant v;
        if (!parseValue(row.value->currentText(), op, v)) {
            showError(row.value);
            return false;
        }
        condition.values.append(v);
    }
    if (count == 2) {
        QVariant v;
        if (!parseValue(row.secondValue->currentText(), op, v)) {
            showError(row.secondValue);
            return false;
        }
        condition.values.append(v);
    }
    return true;
}

// Works on a local result and assigns filter at the end, so a failure in either row leaves the
// caller's filter unchanged. With both rows absent it succeeds with no conditions.
bool CustomFilterDialog::readFilter(GridFilter &filter)
{
    GridFilter result;
    result.join = m_or->isChecked() ? GridFilter::Join::Or : GridFilter::Join::And;
    for (const Row &row : m_rows) {
        FilterCondition condition;
        bool present = false;
        if (!readRow(row, condition, &present))
            return false;
        if (present)
            result.conditions.append(condition);
    }
    m_error->hide();
    filter = result;
    return true;
}

// A failed read keeps the dialog open, with the user's entries still there to correct.
void CustomFilterDialog::accept()
{
    if (readFilter(m_result))
        QDialog::accept();
}

} // namespace Widgets
