#pragma once

#include "dataconstants.h"
#include "procedurecall.h"
#include "resultset.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <functional>

namespace Data {

class TDM;

// A named dataset of the data module: a statement (or a stored procedure), its parameters
// and, once opened, every row of its result with a current row. Users follow the convention
// close -> replace statement -> bind by name -> open / execute.
// It is also the table model that grids bind to.
class Dataset : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class Kind { Query, Procedure, Dataset, Command };
    using Calculation = std::function<QVariant(const Dataset &dataset, int row)>;

    Dataset(TDM &dm,
            const QString &name,
            Kind kind,
            const QString &text = {},
            QObject *parent = nullptr);

    const QString &name() const { return m_name; }
    Kind kind() const { return m_kind; }

    // --- statement -------------------------------------------------------------------
    void close();
    void setSql(const QString &sql); // query / dataset / command text; drops parameters
    const QString &sql() const { return m_sql; }
    void setProcedureName(const QString &name); // procedure datasets
    const QString &procedureName() const { return m_procedureName; }

    // Binds by name; names may carry ':' or '@'. Integers bind as 32-bit, texts as Unicode.
    void setParam(const QString &name, const QVariant &value);
    void setParam(const QString &name, int value) { setParam(name, QVariant(value)); }
    // Without it a double would silently bind through the int overload, losing its fraction.
    void setParam(const QString &name, double value) { setParam(name, QVariant(value)); }
    void setParam(const QString &name, const QString &value) { setParam(name, QVariant(value)); }
    void setParam(const QString &name, const char *value)
    {
        setParam(name, QString::fromUtf8(value));
    }
    void setParam(const QString &name, const QDateTime &value) { setParam(name, QVariant(value)); }
    // Procedure datasets: a value passed by position, before the named ones, in the order added
    // (a procedure the system calls with its arguments in order and no names).
    void addArgument(const QVariant &value);
    // Procedure datasets: declares an output parameter read back after execute().
    void declareOutput(const QString &name, QMetaType::Type type);
    QVariant param(const QString &name) const;
    QVariant outputParam(const QString &name) const; // after execute()/open() of a procedure
    QVariant returnValue() const { return m_result.returnValue; }

    // How long the statement may run, or wait for a lock, before it fails (30 s unless the
    // dataset states another).
    void setCommandTimeout(std::chrono::seconds timeout) { m_commandTimeout = timeout; }
    std::chrono::seconds commandTimeout() const { return m_commandTimeout; }

    bool open();    // runs the statement and fetches all rows; false with lastError() set
    bool execute(); // runs a statement that returns no rows (or ignores them)
    // A write decided by its row count: rowsAffected() is then the statement's own count (see
    // TDM::runCounted). Statements only, not procedures.
    bool executeCounted();
    // Runs the open statement again with its parameters; the current row stays where it was when
    // it still exists. A failure keeps the rows as they were (the login context after a lost
    // link) and returns false with lastError() set.
    bool refresh();
    bool isOpen() const { return m_open; }
    const Common::Error &lastError() const { return m_error; }
    int rowsAffected() const { return m_result.rowsAffected; }

    // --- rows ------------------------------------------------------------------------
    int recordCount() const { return m_result.rowCount(); }
    bool isEmpty() const { return recordCount() == 0; }
    int currentRow() const { return m_current; }
    bool setCurrentRow(int row);
    void first() { setCurrentRow(0); }
    void next();
    bool eof() const { return m_current < 0 || m_current >= recordCount(); }

    QStringList fieldNames() const;            // result fields, then calculated fields
    int fieldIndex(const QString &name) const; // case-insensitive, -1 when absent
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    // Current row; an absent field or no current row gives an invalid QVariant.
    QVariant fieldByName(const QString &name) const;
    QVariant field(int index) const; // by position (first field of a count: field(0))
    QVariant value(int row, const QString &name) const;
    QVariant value(int row, int column) const;
    // Changes a value of the fetched rows only (grids that edit, calculated refresh).
    void setValue(int row, const QString &name, const QVariant &value);

    // Calculated fields are computed from the row whenever it is read.
    void addCalculatedField(const QString &name, Calculation calculation);

    const ResultSet &result() const { return m_result; }

    // --- model -----------------------------------------------------------------------
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

Q_SIGNALS:
    void opened();
    void closed();
    void currentRowChanged(int row);

private:
    bool run(bool wantRows);
    bool runStatement(ResultSet &result, Common::Error &error) const;

    TDM &m_dm;
    QString m_name;
    Kind m_kind;
    QString m_sql;
    QString m_procedureName;
    QList<QPair<QString, QVariant>> m_params; // in binding order, names without ':'/'@'
    QVariantList m_arguments;                 // procedure values passed by position
    QList<QPair<QString, QMetaType::Type>> m_outputs;
    QList<QPair<QString, Calculation>> m_calculated;
    ResultSet m_result;
    Common::Error m_error;
    int m_current = -1;
    bool m_open = false;
    std::chrono::seconds m_commandTimeout = DefaultCommandTimeout;
};

} // namespace Data
