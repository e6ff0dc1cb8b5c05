/*
 * Runs a statement or stored procedure through TDM and serves the fetched rows both as a cursor
 * and as a Qt table model. open() and execute() share run(), which like refresh() gets its data
 * from runStatement(); the result then replaces m_result, from which cursor, field lookups and
 * model all read. Calculated columns follow the stored ones and are computed on reading. Setting
 * the statement or procedure name drops the bindings, so it has to come before them.
 */
#include "dataset.h"

#include "datalog.h"
#include "tdm.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Data {

namespace {

// Strips one leading marker, so ":id", "@id" and "id" all name the same parameter.
QString bareName(const QString &name)
{
    return (name.startsWith(u':') || name.startsWith(u'@')) ? name.mid(1) : name;
}

} // namespace

Dataset::Dataset(TDM &dm, const QString &name, Kind kind, const QString &text, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dm(dm)
    , m_name(name)
    , m_kind(kind)
{
    setObjectName(name);
    if (kind == Kind::Procedure)
        m_procedureName = text;
    else
        m_sql = text;
}

// Drops the rows but keeps statement, parameters and last error, so the dataset can be opened
// again as it is. With nothing open and no fields held it returns without a reset or closed().
void Dataset::close()
{
    if (!m_open && m_result.fields.isEmpty())
        return;
    beginResetModel();
    m_result = ResultSet();
    m_current = -1;
    m_open = false;
    endResetModel();
    Q_EMIT closed();
}

void Dataset::setSql(const QString &sql)
{
    // Rows of another command go; the same command keeps them until a run replaces them, so a
    // grid bound to it does not pass through an empty state on every search.
    if (sql != m_sql)
        close();
    m_sql = sql;
    m_params.clear();
}

// Arguments, parameters and outputs are cleared even when the name is unchanged, so they must be
// added again after each call.
void Dataset::setProcedureName(const QString &name)
{
    if (name != m_procedureName)
        close();
    m_procedureName = name;
    m_params.clear();
    m_arguments.clear();
    m_outputs.clear();
}

void Dataset::addArgument(const QVariant &value)
{
    m_arguments.append(value);
}

// Names match without regard to case; binding a name again replaces its value but keeps its place
// in the order.
void Dataset::setParam(const QString &name, const QVariant &value)
{
    const QString bare = bareName(name);
    for (auto &param : m_params) {
        if (param.first.compare(bare, Qt::CaseInsensitive) == 0) {
            param.second = value;
            return;
        }
    }
    m_params.append({bare, value});
}

void Dataset::declareOutput(const QString &name, QMetaType::Type type)
{
    const QString bare = bareName(name);
    for (auto &output : m_outputs) {
        if (output.first.compare(bare, Qt::CaseInsensitive) == 0) {
            output.second = type;
            return;
        }
    }
    m_outputs.append({bare, type});
}

QVariant Dataset::param(const QString &name) const
{
    const QString bare = bareName(name);
    for (const auto &param : m_params) {
        if (param.first.compare(bare, Qt::CaseInsensitive) == 0)
            return param.second;
    }
    return {};
}

// Scans the keys one by one because the match ignores case. An unknown name gives an invalid
// QVariant.
QVariant Dataset::outputParam(const QString &name) const
{
    const QString bare = bareName(name);
    for (auto it = m_result.outputs.cbegin(); it != m_result.outputs.cend(); ++it) {
        if (it.key().compare(bare, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

bool Dataset::open()
{
    return run(true);
}

bool Dataset::execute()
{
    return run(false);
}

// Writes only to the caller's result and error, which lets refresh() keep the old rows until the
// new ones have arrived. A procedure call is built with positional arguments first, then named
// parameters, then outputs.
bool Dataset::runStatement(ResultSet &result, Common::Error &error) const
{
    if (m_kind != Kind::Procedure)
        return m_dm.run(m_sql, m_params, result, error, m_commandTimeout);
    ProcedureCall call(m_procedureName);
    for (const QVariant &argument : std::as_const(m_arguments))
        call.arg(argument);
    for (const auto &param : m_params)
        call.in(param.first, param.second);
    for (const auto &output : m_outputs)
        call.out(output.first, output.second);
    return m_dm.callProcedure(call, result, error, m_commandTimeout);
}

// Refuses procedures before anything is run. On success only the row count is stored; the dataset
// stays closed.
bool Dataset::executeCounted()
{
    close();
    m_error = Common::Error();
    if (m_kind == Kind::Procedure) {
        m_error = Common::Error{u"Saklı yordamın değiştirdiği satırlar bu yolla sayılamaz."_s,
                                m_procedureName};
        return false;
    }
    int changed = -1;
    if (!m_dm.runCounted(m_sql, m_params, changed, m_error, m_commandTimeout)) {
        qCWarning(lcData).noquote() << m_name << m_error.text;
        return false;
    }
    m_result.rowsAffected = changed;
    return true;
}

bool Dataset::refresh()
{
    if (!m_open)
        return open();
    const int current = m_current;
    ResultSet result;
    Common::Error error;
    if (!runStatement(result, error)) {
        m_error = error;
        return false;
    }
    m_error = Common::Error();
    beginResetModel();
    m_result = std::move(result);
    // The old position is clamped to the new rows: row 7 of a result that now has five becomes 4,
    // and an empty result gives -1.
    m_current = m_result.rowCount() == 0 ? -1 : std::clamp(current, 0, m_result.rowCount() - 1);
    endResetModel();
    Q_EMIT opened();
    Q_EMIT currentRowChanged(m_current);
    return true;
}

bool Dataset::run(bool wantRows)
{
    // Rows are replaced in one reset when the new ones are there; a failure leaves none.
    if (!wantRows)
        close();
    m_error = Common::Error();
    ResultSet result;
    if (!runStatement(result, m_error)) {
        qCWarning(lcData).noquote() << m_name << m_error.text;
        close();
        return false;
    }
    // Any rows an execute() brings back are discarded; outputs, return value and count are kept,
    // and m_open stays false.
    if (!wantRows) {
        m_result.outputs = result.outputs;
        m_result.returnValue = result.returnValue;
        m_result.rowsAffected = result.rowsAffected;
        return true;
    }
    // Rows, open flag and current row all change inside the reset, so views and slots woken by it
    // or by the signals below see one consistent state.
    beginResetModel();
    m_result = std::move(result);
    m_open = true;
    m_current = m_result.rowCount() > 0 ? 0 : -1;
    endResetModel();
    Q_EMIT opened();
    Q_EMIT currentRowChanged(m_current);
    return true;
}

// Returns true for any existing row, but signals only when the row really changes.
bool Dataset::setCurrentRow(int row)
{
    if (row < 0 || row >= recordCount())
        return false;
    if (row != m_current) {
        m_current = row;
        Q_EMIT currentRowChanged(row);
    }
    return true;
}

// Steps one past the last row to reach eof(), without a signal for that step: with two rows, 0 to
// 1 signals and 1 to 2 does not.
void Dataset::next()
{
    if (m_current < recordCount()) {
        ++m_current;
        if (m_current < recordCount())
            Q_EMIT currentRowChanged(m_current);
    }
}

QStringList Dataset::fieldNames() const
{
    QStringList names = m_result.fields;
    for (const auto &calculated : m_calculated)
        names << calculated.first;
    return names;
}

// A result field hides a calculated one of the same name. Calculated indexes start after the
// stored fields: with four stored, the second calculated field is 5.
int Dataset::fieldIndex(const QString &name) const
{
    const int index = m_result.fieldIndex(name);
    if (index >= 0)
        return index;
    for (int i = 0; i < m_calculated.size(); ++i) {
        if (m_calculated.at(i).first.compare(name, Qt::CaseInsensitive) == 0)
            return int(m_result.fields.size()) + i;
    }
    return -1;
}

QVariant Dataset::value(int row, int column) const
{
    if (row < 0 || row >= recordCount() || column < 0)
        return {};
    const int stored = m_result.columnCount();
    if (column < stored)
        return m_result.at(row, column);
    const int calculated = column - stored;
    if (calculated >= m_calculated.size())
        return {};
    // Computed anew on every read, so a calculation must not read its own column, or it would
    // recurse without end.
    return m_calculated.at(calculated).second(*this, row);
}

QVariant Dataset::value(int row, const QString &name) const
{
    return value(row, fieldIndex(name));
}

QVariant Dataset::fieldByName(const QString &name) const
{
    // Before the first or past the last row, the range check in value() yields an invalid
    // QVariant.
    return value(m_current, fieldIndex(name));
}

QVariant Dataset::field(int index) const
{
    return value(m_current, index);
}

// Only stored fields can be changed; a calculated name is ignored, as is a row out of range.
void Dataset::setValue(int row, const QString &name, const QVariant &value)
{
    const int column = m_result.fieldIndex(name);
    if (row < 0 || row >= recordCount() || column < 0)
        return;
    // Values lie row after row in one flat list: with four fields, row 2, column 1 is element 9.
    m_result.values[qsizetype(row) * m_result.fields.size() + column] = value;
    // The whole row is reported, since calculated columns may depend on the changed value.
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void Dataset::addCalculatedField(const QString &name, Calculation calculation)
{
    // A full reset, because the model gains a column.
    beginResetModel();
    m_calculated.append({name, std::move(calculation)});
    endResetModel();
}

int Dataset::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : recordCount();
}

int Dataset::columnCount(const QModelIndex &parent) const
{
    // Without result fields there are no columns at all, even if calculated ones are registered.
    if (parent.isValid() || m_result.fields.isEmpty())
        return 0;
    return int(m_result.fields.size() + m_calculated.size());
}

QVariant Dataset::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return value(index.row(), index.column());
}

QVariant Dataset::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    const QStringList names = fieldNames();
    return section >= 0 && section < names.size() ? QVariant(names.at(section)) : QVariant();
}

} // namespace Data
