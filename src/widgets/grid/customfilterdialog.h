#pragma once

#include "gridcolumn.h"
#include "gridfilter.h"
#include "gridfiltermodel.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLabel;
class QRadioButton;

namespace Widgets {

// The custom filter of one column: up to two conditions joined with AND or OR, with the
// grid's Turkish condition names and the column's values to pick from.
class CustomFilterDialog : public QDialog
{
    Q_OBJECT
public:
    CustomFilterDialog(const GridColumn &column,
                       const QList<GridFilterModel::DistinctValue> &values,
                       const GridFilter &current,
                       QWidget *parent = nullptr);
    ~CustomFilterDialog() override;

    // The filter the entries describe; empty when the first condition is blank.
    // Fails (false, the message shown in the dialog) on a value the column cannot hold.
    bool readFilter(GridFilter &filter);
    GridFilter filter() const { return m_result; }

    // Setting the entries as the user would (tests, and the windows that prefill).
    void setCondition(int row,
                      FilterOperator op,
                      const QString &value,
                      const QString &secondValue = {});
    void clearCondition(int row);
    void setJoin(GridFilter::Join join);
    QString errorText() const;

    void accept() override;

private:
    struct Row
    {
        QComboBox *op = nullptr;
        QComboBox *value = nullptr;
        QLabel *andLabel = nullptr;
        QComboBox *secondValue = nullptr;
    };

    void buildRow(Row &row, bool optional);
    void nameRow(Row &row, int number);
    void updateRow(Row &row);
    FilterOperator operatorOf(const Row &row, bool *present) const;
    bool parseValue(const QString &text, FilterOperator op, QVariant &value) const;
    bool readRow(const Row &row, FilterCondition &condition, bool *present);
    void showError(QComboBox *field);
    void prefill(Row &row, const FilterCondition &condition);
    QString textOf(const QVariant &value) const;

    GridColumn m_column;
    QList<GridFilterModel::DistinctValue> m_values;
    QList<FilterOperator> m_operators;
    Row m_rows[2];
    QRadioButton *m_and = nullptr;
    QRadioButton *m_or = nullptr;
    QLabel *m_error = nullptr;
    GridFilter m_result;
};

} // namespace Widgets
