/*
 * Collects the parameters of a stored procedure call and turns them into a T-SQL batch with '?'
 * placeholders. toTSql() writes the text, bindValues() lists the values for its placeholders and
 * readBackColumns() names the columns of its last SELECT. All three walk the same parameter list
 * and must agree on order, so a change to one needs the matching change in the others.
 */
#include "procedurecall.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace Data {

QString ProcedureCall::baseName() const
{
    // "stoksearch;1" gives "stoksearch"; a name without ';' is kept whole, apart from outer
    // spaces.
    const qsizetype group = m_name.indexOf(u';');
    return (group < 0 ? m_name : m_name.left(group)).trimmed();
}

ProcedureCall &ProcedureCall::in(const QString &name,
                                 const QVariant &value,
                                 QMetaType::Type type,
                                 int size)
{
    ProcedureParam p;
    p.name = name.startsWith(u'@') ? name.mid(1) : name;
    p.value = value;
    p.type = type != QMetaType::UnknownType ? type : QMetaType::Type(value.typeId());
    p.size = size;
    // A name declared again replaces the earlier entry in its old place, direction included, so a
    // parameter is not passed twice. An empty name finds no entry and is appended as a positional
    // value.
    if (ProcedureParam *existing = param(p.name))
        *existing = p;
    else
        m_params.append(p);
    return *this;
}

ProcedureCall &ProcedureCall::out(const QString &name, QMetaType::Type type, int size)
{
    ProcedureParam p;
    p.name = name.startsWith(u'@') ? name.mid(1) : name;
    // No value is set, as an output has none to bind. InOut comes from neither in() nor out(); it
    // takes a change of direction through params() or param().
    p.direction = ProcedureParam::Direction::Out;
    p.type = type;
    p.size = size;
    if (ProcedureParam *existing = param(p.name))
        *existing = p;
    else
        m_params.append(p);
    return *this;
}

ProcedureCall &ProcedureCall::arg(const QVariant &value, QMetaType::Type type)
{
    ProcedureParam p;
    p.value = value;
    p.type = type != QMetaType::UnknownType ? type : QMetaType::Type(value.typeId());
    // Appended without a lookup: with no name there is nothing to match, and equal values are
    // separate arguments.
    m_params.append(p);
    return *this;
}

const ProcedureParam *ProcedureCall::param(const QString &name) const
{
    const QString bare = name.startsWith(u'@') ? name.mid(1) : name;
    // Positional values have empty names, so an empty search would otherwise hit the first of
    // them.
    if (bare.isEmpty())
        return nullptr;
    // Names nearly always come as declared: the exact pass spares a case-folding compare per
    // parameter of a call that has forty.
    for (const ProcedureParam &p : m_params) {
        if (p.name == bare)
            return &p;
    }
    // Runs only after the exact pass has failed, so an exact match wins over an earlier name that
    // differs just in case.
    for (const ProcedureParam &p : m_params) {
        if (p.name.compare(bare, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

ProcedureParam *ProcedureCall::param(const QString &name)
{
    return const_cast<ProcedureParam *>(std::as_const(*this).param(name));
}

QVariant ProcedureCall::value(const QString &name) const
{
    const ProcedureParam *p = param(name);
    return p ? p->value : QVariant();
}

QVariantList ProcedureCall::arguments() const
{
    QVariantList values;
    for (const ProcedureParam &p : m_params) {
        if (p.isPositional())
            values << p.value;
    }
    return values;
}

QStringList ProcedureCall::readBackColumns() const
{
    // Same order as readBack in toTSql(): the return value first, then the outputs as declared.
    QStringList columns;
    if (m_returnValue)
        columns << u"RETURN_VALUE"_s;
    for (const ProcedureParam &p : m_params) {
        if (p.isOutput())
            columns << p.name;
    }
    return columns;
}

QString sqlServerType(QMetaType::Type type, int size)
{
    switch (type) {
    case QMetaType::Short:
    case QMetaType::UShort:
        return u"smallint"_s;
    case QMetaType::Int:
    case QMetaType::UInt:
        return u"int"_s;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return u"bigint"_s;
    case QMetaType::Double:
    case QMetaType::Float:
        return u"float"_s;
    case QMetaType::Bool:
        return u"bit"_s;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return u"datetime"_s;
    case QMetaType::QTime:
        return u"time"_s;
    case QMetaType::QByteArray:
        return u"varbinary(max)"_s;
    default:
        // Text and every type not listed above, the unknown one included: size 20 gives
        // nvarchar(20), size 0 nvarchar(max).
        return size > 0 ? u"nvarchar(%1)"_s.arg(size) : u"nvarchar(max)"_s;
    }
}

// Output parameters and the return value travel back in one trailing SELECT, so the call
// works through any driver without output-parameter binding:
//   DECLARE @RETURN_VALUE int, @RETURNID int;
//   EXEC @RETURN_VALUE = MB_SIPARIS_INSERT_MT;1 @CARIID=?, @RETURNID=@RETURNID OUTPUT;
//   SELECT @RETURN_VALUE AS RETURN_VALUE, @RETURNID AS RETURNID
QString ProcedureCall::toTSql(const QString &variablePrefix) const
{
    QStringList declarations;
    QStringList arguments;
    QStringList readBack;
    // Only the batch's own variables carry the prefix: with "A_", RETURNID is held in @A_RETURNID
    // but still read back as RETURNID.
    const auto variable = [&variablePrefix](const QString &name) -> QString {
        return u'@' + variablePrefix + name;
    };
    if (m_returnValue) {
        declarations << variable(u"RETURN_VALUE"_s) + u" int"_s;
        readBack << variable(u"RETURN_VALUE"_s) + u" AS RETURN_VALUE"_s;
    }
    // T-SQL takes no value by position after a named one.
    for (const ProcedureParam &p : m_params) {
        if (p.isPositional())
            arguments << u"?"_s;
    }
    for (const ProcedureParam &p : m_params) {
        if (p.isPositional())
            continue;
        if (p.direction == ProcedureParam::Direction::In) {
            arguments << u"@%1=?"_s.arg(p.name);
            continue;
        }
        const QString type = sqlServerType(p.type, p.size);
        // An InOut starts from a '?' in the DECLARE, ahead of all placeholders of the EXEC;
        // bindValues() puts its value first for that reason.
        declarations << (p.direction == ProcedureParam::Direction::InOut
                             ? u"%1 %2 = ?"_s.arg(variable(p.name), type)
                             : u"%1 %2"_s.arg(variable(p.name), type));
        // Left of '=' stands the procedure's parameter, right of it the batch variable, so only
        // the right side is prefixed.
        arguments << u"@%1=%2 OUTPUT"_s.arg(p.name, variable(p.name));
        readBack << u"%1 AS %2"_s.arg(variable(p.name), p.name);
    }
    QString exec = u"EXEC "_s;
    if (m_returnValue)
        exec += variable(u"RETURN_VALUE"_s) + u" = "_s;
    exec += m_name;
    if (!arguments.isEmpty())
        exec += u' ' + arguments.join(u", "_s);
    // Declarations and read-back columns are added in pairs, so no declaration also means nothing
    // to select, and the EXEC stands alone.
    if (declarations.isEmpty())
        return exec;
    return u"DECLARE "_s + declarations.join(u", "_s) + u";\n"_s + exec + u";\nSELECT "_s
           + readBack.join(u", "_s);
}

// Follows the text order of toTSql(), not the order of declaration: InOut values from the DECLARE,
// then positional ones, then named inputs. With A=1 as input, B=2 as InOut and a positional 3, the
// text is "DECLARE @B int = ?; EXEC p ?, @A=?, @B=@B OUTPUT" and the list is 2, 3, 1. Pure outputs
// have no placeholder and add nothing.
QVariantList ProcedureCall::bindValues() const
{
    QVariantList values;
    for (const ProcedureParam &p : m_params) {
        if (p.direction == ProcedureParam::Direction::InOut)
            values << p.value;
    }
    values << arguments();
    for (const ProcedureParam &p : m_params) {
        if (p.direction == ProcedureParam::Direction::In && !p.isPositional())
            values << p.value;
    }
    return values;
}

} // namespace Data
