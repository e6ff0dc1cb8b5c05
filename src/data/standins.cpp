#include "standins.h"

namespace Data {

static QString registryKey(const QString &procedureName)
{
    return ProcedureCall(procedureName).baseName().toUpper();
}

void StandInRegistry::add(const QString &procedureName, StandIn standIn)
{
    m_standIns.insert(registryKey(procedureName), std::move(standIn));
}

const StandIn *StandInRegistry::find(const QString &procedureName) const
{
    const auto it = m_standIns.constFind(registryKey(procedureName));
    // Points into the hash: use it before the next add(), which may move the entries.
    return it == m_standIns.constEnd() ? nullptr : &it.value();
}

} // namespace Data
