#pragma once

#include "imachineidentity.h"

#include <QByteArray>
#include <QLatin1String>
#include <QString>

#include <optional>

namespace Platform {

// The identity of the computer the program runs on. Nothing is cached: each call asks the
// operating system again, and the answers never come back empty.
class MachineIdentity : public IMachineIdentity
{
public:
    // Given when the processor cannot be asked (no CPUID and nothing readable in /proc/cpuinfo).
    static constexpr QLatin1String UnknownProcessorId{"0000000000000000"};
    // Given for a machine without a fixed drive, or whose volume cannot be read.
    static constexpr QLatin1String UnknownVolumeSerial{"00000000"};

    // CPUID leaf 1 as EDX then EAX, which is what Windows reports as the processor's id.
    // Other architectures: the main id register (MIDR) of ARM from sysfs or /proc/cpuinfo.
    QString processorId() const override;
    // Windows: the first fixed drive from A: to Z:. Linux: the file system holding "/", its UUID
    // (first 8 digits; a 16-digit NTFS serial gives its low half as Windows shows it) or, when it
    // has none, its file-system id folded to 32 bits.
    QString volumeSerial() const override;

    // Pieces of the lookups that work on text, public for tests.
    struct Mount
    {
        quint32 major = 0;
        quint32 minor = 0;
        QString source; // the device as mounted, e.g. "/dev/sda2"
    };
    // The mount that holds "/" in a /proc/self/mountinfo text (the last one wins).
    static std::optional<Mount> rootMount(const QByteArray &mountInfo);
    // 8 upper-case hex digits from a file-system UUID; empty when it is not one.
    static QString serialFromUuid(const QString &uuid);
    // The serial of the root file system found through a mountinfo file and a directory of
    // symlinks named by UUID; empty when none of them leads to the root's device.
    static QString rootVolumeSerial(const QString &mountInfoPath, const QString &byUuidDirectory);
    // 16 upper-case hex digits from an ARM /proc/cpuinfo text; empty when it names no CPU part.
    static QString processorIdFromCpuInfo(const QByteArray &cpuInfo);
};

// The computer's NetBIOS name: upper case, at most 15 characters.
QString computerName();

} // namespace Platform
