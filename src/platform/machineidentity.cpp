/*
 * Derives a computer's processor ID, volume serial and short name from the operating system. Each
 * ID is tried from the best source down: CPUID or the ARM identification register, then
 * /proc/cpuinfo; the first fixed drive on Windows, or on Linux the UUID of the root file system's
 * device, then the file system's own ID. A source that yields nothing returns an empty text, which
 * sends the caller to the next one and at last to a fixed "unknown" value. The results identify
 * the machine, so a change in order or format changes the ID of existing computers.
 */
#include "machineidentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#if defined(Q_OS_WIN)
#  include <qt_windows.h>
#endif
#if defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
#  include <intrin.h>
#  define B2B_HAVE_CPUID 1
#elif defined(__x86_64__) || defined(__i386__)
#  include <cpuid.h>
#  define B2B_HAVE_CPUID 1
#endif
#if defined(Q_OS_LINUX)
#  include <sys/stat.h>
#  include <sys/statfs.h>
#  include <sys/sysmacros.h>
#endif

#include <cstring>
#include <iterator>

using namespace Qt::StringLiterals;

namespace Platform {

namespace {

constexpr int NetBiosNameLength = 15;

// Pads with zeros on the left but does not cut: 0xABC with 8 digits gives "00000ABC".
QString hex(quint64 value, int digits)
{
    return u"%1"_s.arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

// mountinfo writes blanks, tabs, newlines and backslashes in paths as octal escapes.
QString unescapeMountField(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // An escape needs three octal digits after the backslash: "\040" is 32, a blank. Anything
        // else is kept as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    // Decoded only now, because a character outside ASCII may be spread over several escaped
    // bytes.
    return QString::fromUtf8(out);
}

// The value of "key : value" lines in the first processor's block of /proc/cpuinfo.
std::optional<quint64> cpuInfoValue(const QByteArray &cpuInfo, const char *key)
{
    for (const QByteArray &line : cpuInfo.split('\n')) {
        if (line.trimmed().isEmpty())
            break; // end of the first processor's block
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed() != key)
            continue;
        bool ok = false;
        // Base 0 goes by the prefix, so both "0x41" and "3" are read. A value that is not a number
        // is passed over and the search goes on.
        const quint64 value = line.mid(colon + 1).trimmed().toULongLong(&ok, 0);
        if (ok)
            return value;
    }
    return std::nullopt;
}

#if defined(Q_OS_WIN)
QString firstFixedDriveSerial()
{
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
        const wchar_t root[] = {letter, L':', L'\\', 0};
        if (GetDriveTypeW(root) != DRIVE_FIXED)
            continue;
        DWORD serial = 0;
        // A failure on the first fixed drive ends the search, so the serial of another drive does
        // not take its place.
        if (!GetVolumeInformationW(root, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0))
            return {};
        return hex(serial, 8);
    }
    return {};
}
#endif

#if defined(Q_OS_LINUX)
QString rootFileSystemId()
{
    struct statfs info = {};
    if (statfs("/", &info) != 0)
        return {};
    quint32 halves[2] = {};
    static_assert(sizeof(info.f_fsid) == sizeof(halves));
    std::memcpy(halves, &info.f_fsid, sizeof(halves));
    // Folds the 64-bit ID to the 8 digits of a serial: 0x12345678 and 0x0000FFFF give 1234A987.
    // Zero counts as no ID.
    const quint32 fsid = halves[0] ^ halves[1];
    return fsid == 0 ? QString() : hex(fsid, 8);
}
#endif

} // namespace

QString MachineIdentity::processorId() const
{
#if defined(B2B_HAVE_CPUID)
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
#  if defined(_MSC_VER)
    int regs[4] = {};
    // Leaf 1 fills the array in the order EAX, EBX, ECX, EDX, hence the indexes 0 and 3.
    __cpuid(regs, 1);
    eax = unsigned(regs[0]);
    edx = unsigned(regs[3]);
    const bool ok = true;
#  else
    // Returns 0 when the processor does not offer this leaf.
    const bool ok = __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0;
#  endif
    Q_UNUSED(ebx);
    Q_UNUSED(ecx);
    // EDX forms the upper half: EDX BFEBFBFF and EAX 000906EA give "BFEBFBFF000906EA".
    if (ok)
        return hex((quint64(edx) << 32) | eax, 16);
    return UnknownProcessorId;
#elif defined(Q_OS_LINUX)
    // The kernel gives the register's value here directly; /proc/cpuinfo is the fallback, from
    // which the same layout is put together.
    QFile midr(u"/sys/devices/system/cpu/cpu0/regs/identification/midr_el1"_s);
    if (midr.open(QIODevice::ReadOnly)) {
        bool ok = false;
        const quint64 value = midr.readAll().trimmed().toULongLong(&ok, 0);
        if (ok)
            return hex(value, 16);
    }
    QFile cpuInfo(u"/proc/cpuinfo"_s);
    if (cpuInfo.open(QIODevice::ReadOnly)) {
        const QString id = processorIdFromCpuInfo(cpuInfo.readAll());
        if (!id.isEmpty())
            return id;
    }
    return UnknownProcessorId;
#else
    return UnknownProcessorId;
#endif
}

QString MachineIdentity::volumeSerial() const
{
    QString serial;
#if defined(Q_OS_WIN)
    serial = firstFixedDriveSerial();
#elif defined(Q_OS_LINUX)
    serial = rootVolumeSerial(u"/proc/self/mountinfo"_s, u"/dev/disk/by-uuid"_s);
    if (serial.isEmpty())
        serial = rootFileSystemId();
#endif
    return serial.isEmpty() ? QString(UnknownVolumeSerial) : serial;
}

std::optional<MachineIdentity::Mount> MachineIdentity::rootMount(const QByteArray &mountInfo)
{
    // Fields: id parent major:minor root mount-point options [optional...] - type source super
    std::optional<Mount> found;
    // The loop does not stop at the first hit: a later mount on "/" covers the earlier one, so the
    // last is the one in use.
    for (const QByteArray &line : mountInfo.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 7 || fields[4] != "/")
            continue;
        // Six fixed fields come first and the number of optional ones varies, so the separator is
        // searched for from index 6. In "29 1 8:2 / / rw - ext4 /dev/sda2 rw" it is at 6 and the
        // source at 8.
        const qsizetype separator = fields.indexOf(QByteArray("-"), 6);
        const QList<QByteArray> device = fields[2].split(':');
        if (device.size() != 2)
            continue;
        bool majorOk = false, minorOk = false;
        Mount mount;
        mount.major = device[0].toUInt(&majorOk);
        mount.minor = device[1].toUInt(&minorOk);
        if (!majorOk || !minorOk)
            continue;
        // Without a source the mount is still of use, since the device numbers can find the
        // volume.
        if (separator > 0 && separator + 2 < fields.size())
            mount.source = unescapeMountField(fields[separator + 2]);
        found = mount;
    }
    return found;
}

QString MachineIdentity::serialFromUuid(const QString &uuid)
{
    QString digits = uuid;
    digits.remove(QLatin1Char('-'));
    if (digits.size() < 8)
        return {};
    // Every character has to be a hexadecimal digit, so a name of another kind gives no serial.
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        const bool hexDigit = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f')
                              || (u >= u'A' && u <= u'F');
        if (!hexDigit)
            return {};
    }
    // NTFS keeps a 64-bit serial; Windows reports its low half.
    const bool ntfs = digits.size() == 16 && !uuid.contains(QLatin1Char('-'));
    // "0123456789ABCDEF" gives its last eight digits, "89ABCDEF". A FAT name such as "1A2B-3C4D"
    // gives "1A2B3C4D", and a long UUID its first eight digits.
    return (ntfs ? digits.right(8) : digits.left(8)).toUpper();
}

QString MachineIdentity::rootVolumeSerial(const QString &mountInfoPath,
                                          const QString &byUuidDirectory)
{
    QFile file(mountInfoPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const std::optional<Mount> root = rootMount(file.readAll());
    if (!root)
        return {};
    // Links are resolved on both sides before comparing. A source that is no existing path gives
    // an empty text, and the device numbers decide instead.
    const QString sourcePath = root->source.isEmpty() ? QString()
                                                      : QFileInfo(root->source).canonicalFilePath();

    const QDir directory(byUuidDirectory);
    // The entries are links to device nodes, which Qt lists only with the System filter. Sorting
    // by name keeps the result the same from run to run when several entries match.
    const QFileInfoList entries = directory.entryInfoList(QDir::AllEntries | QDir::System
                                                              | QDir::NoDotAndDotDot,
                                                          QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString target = entry.canonicalFilePath();
        if (target.isEmpty())
            continue;
        bool same = !sourcePath.isEmpty() && target == sourcePath;
#if defined(Q_OS_LINUX)
        struct stat info = {};
        // Compares the device numbers when the paths differ, as one device can have several names.
        if (!same && ::stat(QFile::encodeName(target).constData(), &info) == 0
            && S_ISBLK(info.st_mode))
            same = info.st_rdev == makedev(root->major, root->minor);
#endif
        if (!same)
            continue;
        const QString serial = serialFromUuid(entry.fileName());
        if (!serial.isEmpty())
            return serial;
    }
    return {};
}

QString MachineIdentity::processorIdFromCpuInfo(const QByteArray &cpuInfo)
{
    const auto implementer = cpuInfoValue(cpuInfo, "CPU implementer");
    const auto part = cpuInfoValue(cpuInfo, "CPU part");
    // These two are required; a missing variant or revision counts as 0.
    if (!implementer || !part)
        return {};
    const quint64 variant = cpuInfoValue(cpuInfo, "CPU variant").value_or(0);
    const quint64 revision = cpuInfoValue(cpuInfo, "CPU revision").value_or(0);
    // Laid out as the MIDR register, whose architecture field reads 0xF on every current core.
    const quint64 midr = ((*implementer & 0xFF) << 24) | ((variant & 0xF) << 20) | (0xFull << 16)
                         | ((*part & 0xFFF) << 4) | (revision & 0xF);
    // Implementer 0x41, variant 0x3, part 0xD0C and revision 1 give "00000000413FD0C1".
    return hex(midr, 16);
}

QString computerName()
{
#if defined(Q_OS_WIN)
    wchar_t buffer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    // The size passed in counts the closing zero; on success the call sets it to the length
    // without it.
    DWORD size = DWORD(std::size(buffer));
    if (GetComputerNameW(buffer, &size))
        return QString::fromWCharArray(buffer, int(size)).left(NetBiosNameLength);
    return {};
#else
    QString name = QSysInfo::machineHostName();
    // Drops the domain and keeps the host's own name: "kasa-3.local" becomes "KASA-3".
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name.toUpper().left(NetBiosNameLength);
#endif
}

} // namespace Platform
