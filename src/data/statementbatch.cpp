#include "statementbatch.h"

#include "dialect.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace Data {

namespace {

QVariant valueOf(const QList<QPair<QString, QVariant>> &params, const QString &name)
{
    for (const auto &param : params) {
        if (param.first.compare(name, Qt::CaseInsensitive) == 0)
            return param.second;
    }
    return {};
}

// Equal values of the same type share one key, and so one bound variable.
QByteArray valueKey(const QVariant &value)
{
    const int type = value.typeId();
    QByteArray key(reinterpret_cast<const char *>(&type), sizeof type);
    if (value.isNull())
        return key + 'N';
    key += 'v';
    switch (type) {
    case QMetaType::Int: {
        const int i = value.toInt();
        return key.append(reinterpret_cast<const char *>(&i), sizeof i);
    }
    case QMetaType::Double: {
        const double d = value.toDouble();
        return key.append(reinterpret_cast<const char *>(&d), sizeof d);
    }
    case QMetaType::QString: {
        const QString text = value.toString();
        return key.append(reinterpret_cast<const char *>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
    }
    case QMetaType::QDateTime:
        return key + value.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
    case QMetaType::QByteArray:
        return key + value.toByteArray();
    default:
        return key + value.toString().toUtf8();
    }
}

QString variableType(const QVariant &value)
{
    const auto type = QMetaType::Type(value.typeId());
    if (type == QMetaType::QString) {
        constexpr int LongestBoundedText = 4000;
        const qsizetype length = value.toString().size();
        return sqlServerType(type, length <= LongestBoundedText ? LongestBoundedText : 0);
    }
    return sqlServerType(type);
}

// A step's T-SQL with '?' placeholders, its marker included.
QString stepSql(const StatementBatch::Step &step, qsizetype number)
{
    QString sql;
    if (step.kind == StatementBatch::Kind::Procedure) {
        sql = step.call.toTSql(u"B2B_S%1_"_s.arg(number));
    } else {
        sql = Dialect::positionalPlaceholders(step.sql, nullptr).trimmed();
        while (sql.endsWith(u';'))
            sql = sql.chopped(1).trimmed();
        if (step.kind == StatementBatch::Kind::Counted)
            sql += u";\nSELECT @@ROWCOUNT AS "_s + QString::fromLatin1(OwnRowCountColumn);
    }
    return sql + u";\nSELECT %1 AS "_s.arg(number) + QString::fromLatin1(StepEndColumn);
}

// The values of a step's placeholders, in text order.
QVariantList stepBinds(const StatementBatch::Step &step)
{
    if (step.kind == StatementBatch::Kind::Procedure)
        return step.call.bindValues();
    QStringList names;
    Dialect::positionalPlaceholders(step.sql, &names);
    QVariantList binds;
    for (const QString &name : std::as_const(names))
        binds << valueOf(step.params, name);
    return binds;
}

// Steps in requests of at most `maxBinds` distinct values; each step's values as variable numbers
// of its request.
struct Packed
{
    qsizetype first = 0;
    qsizetype count = 0;
    QVariantList values;             // by variable number
    QList<QList<int>> variables;     // per step, per placeholder
};

QList<Packed> pack(const QList<StatementBatch::Step> &steps, int maxBinds)
{
    QList<Packed> requests;
    Packed request;
    QHash<QByteArray, int> known;   // value key -> variable number
    for (qsizetype s = 0; s < steps.size(); ++s) {
        const QVariantList binds = stepBinds(steps.at(s));
        QList<QByteArray> keys;
        keys.reserve(binds.size());
        QSet<QByteArray> added;
        for (const QVariant &value : binds) {
            keys << valueKey(value);
            if (!known.contains(keys.constLast()))
                added.insert(keys.constLast());
        }
        if (request.count > 0 && request.values.size() + added.size() > maxBinds) {
            requests << request;
            request = Packed{s, 0, {}, {}};
            known.clear();
        }
        QList<int> variables;
        for (qsizetype b = 0; b < binds.size(); ++b) {
            auto it = known.constFind(keys.at(b));
            if (it == known.cend()) {
                it = known.insert(keys.at(b), int(request.values.size()));
                request.values << binds.at(b);
            }
            variables << *it;
        }
        request.variables << variables;
        ++request.count;
    }
    if (request.count > 0)
        requests << request;
    return requests;
}

} // namespace

void StatementBatch::add(const QString &sql, const QList<QPair<QString, QVariant>> &params)
{
    m_steps.append(Step{Kind::Rows, sql, params, {}});
}

void StatementBatch::addCounted(const QString &sql, const QList<QPair<QString, QVariant>> &params)
{
    m_steps.append(Step{Kind::Counted, sql, params, {}});
}

void StatementBatch::addProcedure(const ProcedureCall &call)
{
    m_steps.append(Step{Kind::Procedure, {}, {}, call});
}

// DECLARE @B2B_V1 int = ?, @B2B_V2 float = ?;
// EXEC MB_SIPARIS_INSUPD_DT;1 @B2B_V1, @B2B_V2 ...;
// SELECT 0 AS B2B_STEP_END;
// ...
QList<StatementBatch::SqlServerRequest> StatementBatch::sqlServerRequests(int maxBinds) const
{
    QList<SqlServerRequest> requests;
    for (const Packed &packed : pack(m_steps, maxBinds)) {
        QStringList declarations;
        for (qsizetype v = 0; v < packed.values.size(); ++v)
            declarations << u"@B2B_V%1 %2 = ?"_s.arg(v).arg(variableType(packed.values.at(v)));
        QStringList body;
        for (qsizetype s = 0; s < packed.count; ++s) {
            QStringList names;
            for (int variable : packed.variables.at(s))
                names << u"@B2B_V%1"_s.arg(variable);
            body << Dialect::replacePlaceholders(stepSql(m_steps.at(packed.first + s), packed.first + s), names);
        }
        const QString declared =
            declarations.isEmpty() ? QString() : u"DECLARE "_s + declarations.join(u", "_s) + u";\n"_s;
        requests << SqlServerRequest{packed.first, packed.count, declared + body.join(u";\n"_s), packed.values};
    }
    return requests;
}

qsizetype StatementBatch::sqlServerRequestCount(int maxBinds) const
{
    return pack(m_steps, maxBinds).size();
}

bool StatementBatch::splitResults(const SqlServerRequest &request, const BatchResults &results,
                                  QList<ResultSet> &outcomes, DbError &error) const
{
    const QString marker = QString::fromLatin1(StepEndColumn);
    BatchResults slice;
    qsizetype step = request.first;
    const qsizetype end = request.first + request.count;
    for (const StatementResult &part : results) {
        const bool isMarker = part.hasRows && part.rows.fields == QStringList{marker};
        if (!isMarker) {
            slice << part;
            continue;
        }
        if (step >= end || part.rows.rowCount() != 1 || part.rows.at(0, 0).toLongLong() != step) {
            error = DbError{u"Toplu gönderilen komutların sonuçları okunamadı."_s,
                            u"unexpected end marker after step %1"_s.arg(step)};
            return false;
        }
        const Step &done = m_steps.at(step);
        ResultSet outcome;
        switch (done.kind) {
        case Kind::Rows:
            outcome = statementResult(slice);
            break;
        case Kind::Counted: {
            int count = -1;
            if (!ownRowCount(slice, count, error))
                return false;
            outcome.rowsAffected = count;
            break;
        }
        case Kind::Procedure:
            if (!procedureResult(done.call, slice, outcome, error))
                return false;
            break;
        }
        outcomes << outcome;
        slice.clear();
        ++step;
    }
    if (step != end) {
        error = DbError{u"Toplu gönderilen komutlar sonuna kadar çalışmadı."_s,
                        u"%1 of %2 steps ended"_s.arg(step - request.first).arg(request.count)};
        return false;
    }
    return true;
}

} // namespace Data
