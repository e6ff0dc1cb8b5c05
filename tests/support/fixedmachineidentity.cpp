/*
 * Returns the two identity strings handed to the constructor unchanged, so code asking for a
 * machine's identity gets predictable answers.
 */
#include "fixedmachineidentity.h"

namespace Platform {

FixedMachineIdentity::FixedMachineIdentity(const QString &processorId, const QString &volumeSerial)
    : m_processorId(processorId)
    , m_volumeSerial(volumeSerial)
{}

QString FixedMachineIdentity::processorId() const
{
    return m_processorId;
}

QString FixedMachineIdentity::volumeSerial() const
{
    return m_volumeSerial;
}

} // namespace Platform
