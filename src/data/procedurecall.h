#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Data {

// One parameter of a stored procedure. Names are written without '@'; a value passed by position
// has none.
struct ProcedureParam
{
    enum class Direction { In, Out, InOut };

    QString name;
    QVariant value; // typed: int binds as 32-bit, QString as Unicode, QDateTime as date-time
    Direction direction = Direction::In;
    QMetaType::Type type = QMetaType::UnknownType; // declared type, for NULLs and output parameters
    int size = 0;                                  // declared text length, 0 when none

    bool isOutput() const { return direction != Direction::In; }
    bool isPositional() const { return name.isEmpty(); }
};

// A call of a stored procedure by name ("stoksearch;1") with values passed by position, then
// named parameters.
class ProcedureCall
{
public:
    ProcedureCall() = default;
    explicit ProcedureCall(const QString &name)
        : m_name(name)
    {}

    const QString &name() const { return m_name; }
    // The name without the ";1" group number, as a stand-in is registered.
    QString baseName() const;

    ProcedureCall &in(const QString &name,
                      const QVariant &value,
                      QMetaType::Type type = QMetaType::UnknownType,
                      int size = 0);
    ProcedureCall &out(const QString &name, QMetaType::Type type, int size = 0);
    // A value passed by position; such values go before every named one, in the order given.
    ProcedureCall &arg(const QVariant &value, QMetaType::Type type = QMetaType::UnknownType);
    // Declares that the caller reads the procedure's return value.
    ProcedureCall &withReturnValue(bool on = true)
    {
        m_returnValue = on;
        return *this;
    }

    const QList<ProcedureParam> &params() const { return m_params; }
    QList<ProcedureParam> &params() { return m_params; }
    const ProcedureParam *param(const QString &name) const;
    ProcedureParam *param(const QString &name);
    QVariant value(const QString &name) const; // input value, invalid when absent
    QVariantList arguments() const;            // the values passed by position, in order
    bool hasReturnValue() const { return m_returnValue; }

    // The T-SQL batch sent to SQL Server and the values of its '?' placeholders in text order.
    // `variablePrefix` names the batch's variables apart from those of other calls in the same
    // batch; the columns read back keep the parameters' names.
    QString toTSql(const QString &variablePrefix = {}) const;
    // The columns of the SELECT that ends the batch and reads back the return value and the
    // output parameters, in that order; empty when there is nothing to read back.
    QStringList readBackColumns() const;
    QVariantList bindValues() const;

private:
    QString m_name;
    QList<ProcedureParam> m_params;
    bool m_returnValue = false;
};

// The T-SQL type a value of this type is declared with.
QString sqlServerType(QMetaType::Type type, int size = 0);

} // namespace Data
