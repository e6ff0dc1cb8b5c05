#pragma once

#include "platform/imachineidentity.h"

namespace Platform {

// A machine with given identity values, for tests and for binding a user to another computer.
class FixedMachineIdentity : public IMachineIdentity
{
public:
    FixedMachineIdentity(const QString &processorId, const QString &volumeSerial);

    QString processorId() const override;
    QString volumeSerial() const override;

private:
    QString m_processorId;
    QString m_volumeSerial;
};

} // namespace Platform
