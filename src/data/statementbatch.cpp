/*
 * Turns a list of recorded steps into T-SQL requests that share their bound variables, and cuts
 * the answers back into one outcome per step. pack() groups the steps under the bind limit;
 * sqlServerRequests() writes each group as one DECLARE and the steps' texts, each closed by a
 * marker SELECT with the step's number. splitResults() finds the end of each step by these
 * markers. The numbers count through the whole batch and index m_steps, so the recorded steps must
 * keep their places until the results are split.
 */
#include "statementbatch.h"

#include "dialect.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace Data {

namespace {

// The first parameter of that name wins, in any letter case; a name that is not there gives an
// invalid QVariant.
QVariant valueOf(const QList<QPair<QString, QVariant>> &params, const QString &name)
{
    for (const auto &param : params) {
        if (param.first.compare(name, Qt::CaseInsensitive) == 0)
            return param.second;
    }
    return {};
}

// Equal values of the same type share one key, and so one bound variable. Compared by what is
// bound: doubles by their bits, date-times by their date and time of day in their own time spec.
struct ValueKey
{
    // Keeps int 1 and double 1.0 apart, as each needs a variable declared with its own type.
    int type = 0;
    bool null = false;
    QVariant value;

    explicit ValueKey(const QVariant &v)
        : type(v.typeId())
        , null(v.isNull())
        , value(v)
    {}

    bool operator==(const ValueKey &other) const
    {
        if (type != other.type || null != other.null)
            return false;
        // Two nulls of one type are equal; a null int and a null text differ by type above.
        if (null)
            return true;
        switch (type) {
        case QMetaType::Int:
            return value.toInt() == other.value.toInt();
        case QMetaType::LongLong:
            return value.toLongLong() == other.value.toLongLong();
        case QMetaType::Double: {
            const double a = value.toDouble();
            const double b = other.value.toDouble();
            // Comparing bits keeps 0.0 and -0.0 apart and lets a NaN match itself, which == would
            // not do.
            return std::memcmp(&a, &b, sizeof a) == 0;
        }
        case QMetaType::QString:
            return value.toString() == other.value.toString();
        case QMetaType::QByteArray:
            return value.toByteArray() == other.value.toByteArray();
        case QMetaType::QDateTime: {
            const QDateTime a = value.toDateTime();
            const QDateTime b = other.value.toDateTime();
            return a.timeSpec() == b.timeSpec() && a.date() == b.date() && a.time() == b.time();
        }
        default:
            return value.toString() == other.value.toString();
        }
    }
};

// Must follow operator==: keys equal there need the same hash here, so a type given its own case
// in one needs it in the other. The time spec is left out, so 10:00 UTC and 10:00 local time of
// one day collide and operator== separates them.
size_t qHash(const ValueKey &key, size_t seed = 0)
{
    seed = ::qHash(key.type, seed);
    if (key.null)
        return seed;
    switch (key.type) {
    case QMetaType::Int:
        return ::qHash(key.value.toInt(), seed);
    case QMetaType::LongLong:
        return ::qHash(key.value.toLongLong(), seed);
    case QMetaType::Double: {
        const double d = key.value.toDouble();
        return qHashBits(&d, sizeof d, seed);
    }
    case QMetaType::QString:
        return ::qHash(key.value.toString(), seed);
    case QMetaType::QByteArray:
        return ::qHash(key.value.toByteArray(), seed);
    case QMetaType::QDateTime: {
        const QDateTime moment = key.value.toDateTime();
        return ::qHash(moment.time().msecsSinceStartOfDay(),
                       ::qHash(moment.date().toJulianDay(), seed));
    }
    default:
        return ::qHash(key.value.toString(), seed);
    }
}

QString variableType(const QVariant &value)
{
    const auto type = QMetaType::Type(value.typeId());
    if (type == QMetaType::QString) {
        constexpr int LongestBoundedText = 4000;
        // Texts of 3 and of 3000 characters get the same declared type; from 4001 characters on
        // the length passed is 0.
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
        // The step's number makes the prefix differ between steps that share one request, for
        // example B2B_S4_ and B2B_S5_.
        sql = step.call.toTSql(u"B2B_S%1_"_s.arg(number));
    } else {
        sql = Dialect::positionalPlaceholders(step.sql, nullptr).trimmed();
        // The separator is added below, so the text's own must go. The loop with its trim also
        // clears endings such as "; ;".
        while (sql.endsWith(u';'))
            sql = sql.chopped(1).trimmed();
        // @@ROWCOUNT speaks of the statement just before it, so this must come directly after the
        // step's own text; the marker SELECT would already have changed it.
        if (step.kind == StatementBatch::Kind::Counted)
            sql += u";\nSELECT @@ROWCOUNT AS "_s + QString::fromLatin1(OwnRowCountColumn);
    }
    // arg() works on the marker's literal alone, so a "%1" inside the step's SQL stays untouched.
    return sql + u";\nSELECT %1 AS "_s.arg(number) + QString::fromLatin1(StepEndColumn);
}

// The values of a step's placeholders, in text order.
QVariantList stepBinds(const StatementBatch::Step &step)
{
    if (step.kind == StatementBatch::Kind::Procedure)
        return step.call.bindValues();
    QStringList names;
    // The same call on the same text as in stepSql(), so that values and placeholders line up.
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
    // Index into the batch's steps, not into this request.
    qsizetype first = 0;
    qsizetype count = 0;
    QVariantList values;         // by variable number
    QList<QList<int>> variables; // per step, per placeholder
};

// With maxBinds 3, take steps binding (7, 7, "A"), (7, "B") and ("C"). The first needs two values
// and gets variables 0, 0, 1; the second adds only "B", giving 0, 2 and a full request of three.
// "C" would be the fourth, so a second request starts at step 2 and "C" is variable 0 there.
QList<Packed> pack(const QList<StatementBatch::Step> &steps, int maxBinds)
{
    QList<Packed> requests;
    Packed request;
    QHash<ValueKey, int> known; // value -> variable number
    for (qsizetype s = 0; s < steps.size(); ++s) {
        const QVariantList binds = stepBinds(steps.at(s));
        QList<ValueKey> keys;
        keys.reserve(binds.size());
        qsizetype added = 0; // distinct values the request does not hold yet
        for (const QVariant &value : binds) {
            keys.append(ValueKey(value));
            // Looks among this step's earlier keys as well; the last key is the value itself and
            // is left out of the search. Otherwise the two 7s of one step would count twice.
            if (!known.contains(keys.constLast())
                && std::find(keys.cbegin(), keys.cend() - 1, keys.constLast()) == keys.cend() - 1)
                ++added;
        }
        // A step is never divided: one that alone needs more than maxBinds values still opens a
        // request as it is.
        if (request.count > 0 && request.values.size() + added > maxBinds) {
            requests << request;
            request = Packed{s, 0, {}, {}};
            // Variables live within one request, so the next one numbers its values anew.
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
    // The loop stores a request only when the next one opens, so the last is added here. A batch
    // without steps gives no request.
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
        // Variables are numbered from 0, matching the positions in packed.values, which are bound
        // to these '?' in the same order.
        for (qsizetype v = 0; v < packed.values.size(); ++v)
            declarations << u"@B2B_V%1 %2 = ?"_s.arg(v).arg(variableType(packed.values.at(v)));
        QStringList body;
        for (qsizetype s = 0; s < packed.count; ++s) {
            QStringList names;
            for (int variable : packed.variables.at(s))
                names << u"@B2B_V%1"_s.arg(variable);
            // The step's placeholders become variable names, so a value used in several steps is
            // sent once.
            body << Dialect::replacePlaceholders(stepSql(m_steps.at(packed.first + s),
                                                         packed.first + s),
                                                 names);
        }
        const QString declared = declarations.isEmpty()
                                     ? QString()
                                     : u"DECLARE "_s + declarations.join(u", "_s) + u";\n"_s;
        requests << SqlServerRequest{packed.first,
                                     packed.count,
                                     declared + body.join(u";\n"_s),
                                     packed.values};
    }
    return requests;
}

// Packs the steps without writing any SQL; it agrees with sqlServerRequests() only for the same
// maxBinds.
qsizetype StatementBatch::sqlServerRequestCount(int maxBinds) const
{
    return pack(m_steps, maxBinds).size();
}

// Collects results until a marker closes them, then reads the collected slice by the step's kind.
// Outcomes are appended, so those of steps before a failure stay in the list.
bool StatementBatch::splitResults(const SqlServerRequest &request,
                                  const BatchResults &results,
                                  QList<ResultSet> &outcomes,
                                  Common::Error &error) const
{
    const QString marker = QString::fromLatin1(StepEndColumn);
    BatchResults slice;
    qsizetype step = request.first;
    const qsizetype end = request.first + request.count;
    for (const StatementResult &part : results) {
        // A marker is known by having its column as the only field, so a step's own rows must not
        // look like that.
        const bool isMarker = part.hasRows && part.rows.fields == QStringList{marker};
        if (!isMarker) {
            slice << part;
            continue;
        }
        // The marker must carry the number expected next: a request with first 2 and count 2 has
        // to bring 2, then 3. Anything else means that results and steps no longer match.
        if (step >= end || part.rows.rowCount() != 1 || part.rows.at(0, 0).toLongLong() != step) {
            error = Common::Error{u"Toplu gönderilen komutların sonuçları okunamadı."_s,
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
            // A counted step brings its number as a row of its own, from the SELECT that stepSql()
            // added.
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
    // Fewer markers than steps means the request stopped on the way; results after the last marker
    // belong to no finished step and are dropped.
    if (step != end) {
        error = Common::Error{u"Toplu gönderilen komutlar sonuna kadar çalışmadı."_s,
                              u"%1 of %2 steps ended"_s.arg(step - request.first).arg(request.count)};
        return false;
    }
    return true;
}

} // namespace Data
