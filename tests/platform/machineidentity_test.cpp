/*
 * Checks the 16-digit processor id and 8-digit volume serial that identify a computer, along with
 * its short name. Tests against the running machine cannot know the right values, so they check
 * format, repeatability and, on x86 Linux, agreement with /proc/cpuinfo. The static parsers get
 * fixed text with known answers instead. The by-uuid fixture joins the steps: the mount table
 * names the root's source, a link leading there supplies a uuid, and the uuid becomes the serial.
 */
#include "platform/machineidentity.h"
#include "support/fixedmachineidentity.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

using namespace Qt::StringLiterals;
using Platform::MachineIdentity;

namespace {

bool isUpperHex(const QString &text, int digits)
{
    static const QRegularExpression upperHex(u"^[0-9A-F]*$"_s);
    return text.size() == digits && upperHex.match(text).hasMatch();
}

// GoogleTest allows only letters, digits and underscores in a parameter's name, so "too short"
// becomes too_short. The cast matters because isalnum is undefined for a negative char.
std::string testName(const char *name)
{
    std::string out;
    for (const char *p = name; *p; ++p)
        out += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return out;
}

TEST(MachineIdentityOfThisComputer, HasTheFixedFormatsAndStaysTheSame)
{
    const MachineIdentity machine;
    const QString processor = machine.processorId();
    const QString serial = machine.volumeSerial();
    EXPECT_TRUE(isUpperHex(processor, 16)) << qPrintable(processor);
    EXPECT_TRUE(isUpperHex(serial, 8)) << qPrintable(serial);
    EXPECT_EQ(MachineIdentity().processorId(), processor);
    EXPECT_EQ(MachineIdentity().volumeSerial(), serial);
}

#if defined(Q_OS_LINUX) && (defined(__x86_64__) || defined(__i386__))
// The processor id is EDX then EAX of CPUID leaf 1: the low half must be the signature the
// kernel shows as family, model and stepping, the high half the feature flags.
TEST(MachineIdentityOfThisComputer, ProcessorIdIsFeatureFlagsThenSignature)
{
    QFile cpuInfo(u"/proc/cpuinfo"_s);
    ASSERT_TRUE(cpuInfo.open(QIODevice::ReadOnly));
    QMap<QByteArray, QByteArray> fields;
    // Only the first processor's block is read: the blank line after it ends the loop, so later
    // cores cannot overwrite its fields.
    for (const QByteArray &line : cpuInfo.readAll().split('\n')) {
        if (line.trimmed().isEmpty())
            break;
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            fields.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    if (!fields.contains("cpu family") || !fields.contains("flags"))
        GTEST_SKIP() << "/proc/cpuinfo shows no x86 signature";

    const QString id = MachineIdentity().processorId();
    // For BFEBFBFF000906EA the halves are edx 0xBFEBFBFF and eax 0x000906EA. The base family is 6,
    // the low model digit is 0xE and the extended digit 9 goes above it, giving model 0x9E or 158;
    // the stepping is 0xA or 10.
    const quint32 edx = id.left(8).toUInt(nullptr, 16);
    const quint32 eax = id.right(8).toUInt(nullptr, 16);
    const quint32 baseFamily = (eax >> 8) & 0xF;
    // The extended family counts only when the base is 15: an extended value of 8 then gives
    // family 23.
    const quint32 family = baseFamily == 0xF ? baseFamily + ((eax >> 20) & 0xFF) : baseFamily;
    quint32 model = (eax >> 4) & 0xF;
    if (baseFamily == 0x6 || baseFamily == 0xF)
        model |= ((eax >> 16) & 0xF) << 4;
    EXPECT_EQ(family, fields.value("cpu family").toUInt());
    EXPECT_EQ(model, fields.value("model").toUInt());
    EXPECT_EQ(eax & 0xF, fields.value("stepping").toUInt());

    const QList<QByteArray> flags = fields.value("flags").split(' ');
    EXPECT_EQ(bool(edx & (1u << 0)), flags.contains("fpu"));
    EXPECT_EQ(bool(edx & (1u << 26)), flags.contains("sse2"));
}
#endif

TEST(MachineIdentityOfThisComputer, ComputerNameIsAShortUpperCaseName)
{
    const QString name = Platform::computerName();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_LE(name.size(), 15);
    EXPECT_EQ(name, name.toUpper());
    EXPECT_FALSE(name.contains(u'.'));
}

TEST(FixedMachineIdentity, AnswersThroughTheInterface)
{
    const Platform::FixedMachineIdentity fixed(u"BFEBFBFF000906EA"_s, u"0A1B2C3D"_s);
    const Platform::IMachineIdentity &machine = fixed;
    EXPECT_EQ(machine.processorId(), u"BFEBFBFF000906EA"_s);
    EXPECT_EQ(machine.volumeSerial(), u"0A1B2C3D"_s);
}

struct UuidCase
{
    const char *name;
    QString uuid;
    // Empty when the uuid must be refused. QString() equals any empty string, so a null result is
    // not told apart from an empty one.
    QString serial;
};

void PrintTo(const UuidCase &c, std::ostream *os)
{
    *os << c.name;
}

class SerialFromUuidTest : public ::testing::TestWithParam<UuidCase>
{};

TEST_P(SerialFromUuidTest, GivesEightUpperCaseDigits)
{
    EXPECT_EQ(MachineIdentity::serialFromUuid(GetParam().uuid), GetParam().serial);
}

// Dashes do not count as digits: 1a2b-3C4D has exactly eight and is kept whole, while 12ab-34 has
// six and is refused. The 16 digits of NTFS give their last eight, the longer ext4 form its first
// eight.
INSTANTIATE_TEST_SUITE_P(Uuids,
                         SerialFromUuidTest,
                         ::testing::Values(UuidCase{"ext4 takes the first eight digits",
                                                    u"e3c1f2a4-5b6c-4d7e-8f90-a1b2c3d4e5f6"_s,
                                                    u"E3C1F2A4"_s},
                                           UuidCase{"FAT serial is the volume serial itself",
                                                    u"1a2b-3C4D"_s,
                                                    u"1A2B3C4D"_s},
                                           UuidCase{"NTFS gives the low half as Windows shows it",
                                                    u"01D2A3B4C5D6E7F8"_s,
                                                    u"C5D6E7F8"_s},
                                           UuidCase{"not hexadecimal", u"root-volume"_s, QString()},
                                           UuidCase{"too short", u"12ab-34"_s, QString()}),
                         [](const auto &info) { return testName(info.param.name); });

TEST(RootMount, TakesTheLastMountOnSlashWithItsDevice)
{
    // Two lines are mounted on /, 8:2 and 8:3, and the later one must win. The number of fields
    // before the lone dash varies from line to line, so the source has to be found from the dash.
    // The \040 is mountinfo's octal escape for a blank, hence /dev/my disk.
    const QByteArray mountInfo
        = "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
          "28 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
          "30 28 8:1 / /boot/efi rw,relatime shared:2 - vfat /dev/sda1 rw\n"
          "31 28 8:3 /root\\040dir / rw shared:3 master:1 - btrfs /dev/my\\040disk rw\n";
    const auto root = MachineIdentity::rootMount(mountInfo);
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(root->major, 8u);
    EXPECT_EQ(root->minor, 3u);
    EXPECT_EQ(root->source, u"/dev/my disk"_s);

    EXPECT_FALSE(MachineIdentity::rootMount("22 28 0:21 / /proc rw - proc proc rw\n").has_value());
}

#if !defined(Q_OS_WIN)
// A directory laid out as /dev/disk/by-uuid, with the root's "device" a plain file. (Windows
// asks the volume itself, and its links are not symbolic ones.)
class RootVolumeWithUuidLinks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath(u"by-uuid"_s);
        m_rootDevice = m_dir.filePath(u"rootdisk"_s);
        m_otherDevice = m_dir.filePath(u"otherdisk"_s);
        for (const QString &path : {m_rootDevice, m_otherDevice}) {
            QFile device(path);
            ASSERT_TRUE(device.open(QIODevice::WriteOnly));
        }
        writeMountInfo(m_rootDevice);
    }

    void writeMountInfo(const QString &rootSource)
    {
        QFile file(mountInfoPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // /boot comes first, on the other device, so taking the first line instead of the one for
        // / would pick the wrong disk.
        file.write("30 28 7:1 / /boot rw - ext4 " + QFile::encodeName(m_otherDevice) + " rw\n");
        file.write("28 1 7:0 / / rw shared:1 - ext4 " + QFile::encodeName(rootSource) + " rw\n");
    }

    void link(const QString &uuid, const QString &target)
    {
        ASSERT_TRUE(QFile::link(target, byUuid() + u'/' + uuid));
    }

    QString mountInfoPath() const { return m_dir.filePath(u"mountinfo"_s); }
    QString byUuid() const { return m_dir.filePath(u"by-uuid"_s); }

    QTemporaryDir m_dir;
    QString m_rootDevice;
    QString m_otherDevice;
};

TEST_F(RootVolumeWithUuidLinks, FindsTheUuidOfTheRootDevice)
{
    // This uuid would give the valid serial 00001111, so following the wrong link shows up as a
    // wrong answer rather than an empty one.
    link(u"0000-1111"_s, m_otherDevice);
    link(u"e3c1f2a4-5b6c-4d7e-8f90-a1b2c3d4e5f6"_s, m_rootDevice);
    EXPECT_EQ(MachineIdentity::rootVolumeSerial(mountInfoPath(), byUuid()), u"E3C1F2A4"_s);
}

TEST_F(RootVolumeWithUuidLinks, GivesNothingWhenNoLinkLeadsToTheRoot)
{
    link(u"0000-1111"_s, m_otherDevice);
    EXPECT_EQ(MachineIdentity::rootVolumeSerial(mountInfoPath(), byUuid()), QString());
    // First the links folder is missing, then the mount table; each must give an empty serial,
    // just as an unmatched root does.
    EXPECT_EQ(MachineIdentity::rootVolumeSerial(mountInfoPath(), m_dir.filePath(u"missing"_s)),
              QString());
    EXPECT_EQ(MachineIdentity::rootVolumeSerial(m_dir.filePath(u"missing"_s), byUuid()), QString());
}
#endif

TEST(ProcessorIdFromCpuInfo, BuildsTheArmMainIdFromTheFirstCore)
{
    const QByteArray arm
        = "processor\t: 0\nBogoMIPS\t: 108.00\nFeatures\t: fp asimd\nCPU implementer\t: 0x41\n"
          "CPU architecture: 8\nCPU variant\t: 0x0\nCPU part\t: 0xd08\nCPU revision\t: 3\n\n"
          "processor\t: 1\nCPU implementer\t: 0x42\nCPU part\t: 0xd03\n";
    // Implementer 41, variant 0, an F in the architecture digit, part D08 and revision 3 give
    // 410FD083, padded with zeros to 16 digits. The stated architecture 8 does not appear. The
    // second core's 0x42 and 0xd03 would show if its block were read.
    EXPECT_EQ(MachineIdentity::processorIdFromCpuInfo(arm), u"00000000410FD083"_s);

    const QByteArray x86
        = "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 158\n";
    EXPECT_EQ(MachineIdentity::processorIdFromCpuInfo(x86), QString());
}

} // namespace
