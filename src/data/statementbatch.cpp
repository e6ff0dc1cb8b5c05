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
QString valueKey(const QVariant &value)
{
    QString key = QString::number(value.typeId()) + u'|';
    if (value.isNull())
        return key + u"NULL"_s;
    switch (value.typeId()) {
    case QMetaType::Double:
        return key + u'v' + QString::number(value.toDouble(), 'g', 17);
    case QMetaType::QDateTime:
        return key + u'v' + value.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::QByteArray:
        return key + u'v' + QString::fromLatin1(value.toByteArray().toBase64());
    default:
        return key + u'v' + value.toString();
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

// One step as T-SQL with '?' placeholders, its marker included.
struct StepText
{
    QString sql;
    QVariantList binds;
};

StepText stepText(const StatementBatch::Step &step, qsizetype number)
{
    StepText text;
    switch (step.kind) {
    case StatementBatch::Kind::Rows:
    case StatementBatch::Kind::Counted: {
        QStringList names;
        text.sql = Dialect::positionalPlaceholders(step.sql, &names).trimmed();
        while (text.sql.endsWith(u';'))
            text.sql = text.sql.chopped(1).trimmed();
        for (const QString &name : std::as_const(names))
            text.binds << valueOf(step.params, name);
        if (step.kind == StatementBatch::Kind::Counted)
            text.sql += u";\nSELECT @@ROWCOUNT AS "_s + QString::fromLatin1(OwnRowCountColumn);
        break;
    }
    case StatementBatch::Kind::Procedure:
        text.sql = step.call.toTSql(u"B2B_S%1_"_s.arg(number));
        text.binds = step.call.bindValues();
        break;
    }
    text.sql += u";\nSELECT %1 AS "_s.arg(number) + QString::fromLatin1(StepEndColumn);
    return text;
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
    SqlServerRequest request;
    QHash<QString, int> variables;   // value key -> variable number
    QVariantList values;             // by variable number
    QStringList body;
    const auto close = [&] {
        if (request.count == 0)
            return;
        QStringList declarations;
        for (qsizetype v = 0; v < values.size(); ++v)
            declarations << u"@B2B_V%1 %2 = ?"_s.arg(v).arg(variableType(values.at(v)));
        request.sql = (declarations.isEmpty() ? QString() : u"DECLARE "_s + declarations.join(u", "_s) + u";\n"_s)
                      + body.join(u";\n"_s);
        request.binds = values;
        requests << request;
        request = SqlServerRequest{request.first + request.count, 0, {}, {}};
        variables.clear();
        values.clear();
        body.clear();
    };
    for (qsizetype s = 0; s < m_steps.size(); ++s) {
        const StepText text = stepText(m_steps.at(s), s);
        qsizetype added = 0;
        QSet<QString> keys;
        for (const QVariant &value : text.binds) {
            const QString key = valueKey(value);
            if (!variables.contains(key) && !keys.contains(key)) {
                keys.insert(key);
                ++added;
            }
        }
        if (request.count > 0 && values.size() + added > maxBinds)
            close();
        QStringList names;
        for (const QVariant &value : text.binds) {
            const QString key = valueKey(value);
            auto it = variables.constFind(key);
            if (it == variables.cend()) {
                it = variables.insert(key, int(values.size()));
                values << value;
            }
            names << u"@B2B_V%1"_s.arg(*it);
        }
        body << Dialect::replacePlaceholders(text.sql, names);
        ++request.count;
    }
    close();
    return requests;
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
