/*
 * Checks that protected text comes back unchanged under the key that made it, and that another
 * key, a missing or cut key file, or damaged text yields nothing. protect reports failure with an
 * empty array, unprotect with nullopt. Where there is a key file, protect creates it on first use
 * and unprotect must not, so the order of calls matters. The fixture gives each test a folder of
 * its own, and the damage suite builds on it.
 */
#include "platform/secretprotector.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#if !defined(Q_OS_WIN)
#  include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;
using Platform::SecretProtector;

namespace {

std::string testName(const char *name)
{
    std::string out;
    for (const char *p = name; *p; ++p)
        out += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return out;
}

// A protector whose key lives in a fresh folder, as for a user who never stored a password.
class ProtectorWithOwnKey : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_home.isValid()); }

    QString keyDirectory() const { return m_home.filePath(u"config/b2b"_s); }

    // Must stay declared before m_protector: members are initialised in this order, and
    // keyDirectory() reads m_home.
    QTemporaryDir m_home;
    SecretProtector m_protector{keyDirectory()};
};

TEST_F(ProtectorWithOwnKey, RoundTripsTurkishPasswordsWithoutKeepingThemInTheClear)
{
    for (const QString &secret :
         {u"şifre1"_s, u"İĞÜŞÖÇığüşöç"_s, u"  inner blanks  "_s, QString(200, u'x'), QString()}) {
        const QByteArray stored = m_protector.protect(secret);
        ASSERT_FALSE(stored.isEmpty());
        // An empty secret is left out because every array contains the empty one.
        EXPECT_FALSE(!secret.isEmpty() && stored.contains(secret.toUtf8())) << stored.constData();
        for (const char c : stored)
            EXPECT_TRUE(c > 0x20 && c < 0x7F) << "not printable: " << int(c);
        const std::optional<QString> back = m_protector.unprotect(stored);
        ASSERT_TRUE(back.has_value()) << qPrintable(secret);
        EXPECT_EQ(*back, secret);
    }
}

TEST_F(ProtectorWithOwnKey, ProtectsTheSameSecretDifferentlyEachTime)
{
    EXPECT_NE(m_protector.protect(u"şifre1"_s), m_protector.protect(u"şifre1"_s));
}

TEST_F(ProtectorWithOwnKey, SecondProtectorOnTheSameKeyReadsIt)
{
    const QByteArray stored = m_protector.protect(u"şifre1"_s);
    const SecretProtector later(keyDirectory());
    EXPECT_EQ(later.unprotect(stored), std::optional<QString>(u"şifre1"_s));
}

#if !defined(Q_OS_WIN)
// Another user's key file. (On Windows the key is the Windows user's own, which a test cannot
// change.)
TEST_F(ProtectorWithOwnKey, AnotherUsersKeyReadsNothing)
{
    const QByteArray stored = m_protector.protect(u"şifre1"_s);
    QTemporaryDir otherHome;
    const SecretProtector otherUser(otherHome.path());
    // Without this key the nullopt below could come merely from a missing key file, and not from a
    // key that does not fit.
    ASSERT_FALSE(otherUser.protect(u"başka"_s).isEmpty()); // the other user has a key of his own
    EXPECT_EQ(otherUser.unprotect(stored), std::nullopt);
}

TEST_F(ProtectorWithOwnKey, KeyFileIsCreatedOnFirstUseForTheUserAlone)
{
    const QString keyFile = m_protector.keyFilePath();
    EXPECT_EQ(QFileInfo(keyFile).dir().absolutePath(), QDir(keyDirectory()).absolutePath());
    // Has to run before the first protect, which creates the file.
    EXPECT_EQ(m_protector.unprotect("sb1:AAAA"), std::nullopt);
    EXPECT_FALSE(QFile::exists(keyFile)) << "reading must not make a key";

    ASSERT_FALSE(m_protector.protect(u"şifre1"_s).isEmpty());
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(keyFile).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
    EXPECT_EQ(QDir(keyDirectory()).entryList(QDir::Files | QDir::Hidden),
              QStringList{u"login.key"_s});
}

TEST_F(ProtectorWithOwnKey, GoneKeyFileReadsNothing)
{
    const QByteArray stored = m_protector.protect(u"şifre1"_s);
    ASSERT_TRUE(QFile::remove(m_protector.keyFilePath()));
    EXPECT_EQ(m_protector.unprotect(stored), std::nullopt);
}

TEST_F(ProtectorWithOwnKey, DamagedKeyFileIsNeitherUsedNorReplaced)
{
    const QByteArray stored = m_protector.protect(u"şifre1"_s);
    QFile key(m_protector.keyFilePath());
    // ReadWrite keeps the contents, where WriteOnly alone would empty the file; the resize then
    // leaves the first 16 of the 32 key bytes.
    ASSERT_TRUE(key.open(QIODevice::ReadWrite));
    ASSERT_TRUE(key.resize(16));
    key.close();

    EXPECT_EQ(m_protector.unprotect(stored), std::nullopt);
    // protect has to fail here, since a new key would overwrite what remains of the old one. The
    // size check below confirms that the file still has its 16 bytes.
    EXPECT_TRUE(m_protector.protect(u"şifre1"_s).isEmpty());
    EXPECT_EQ(QFileInfo(m_protector.keyFilePath()).size(), 16);
}
#endif

struct DamageCase
{
    const char *name;
    // Takes plain functions and lambdas without captures; the lambdas spell out their return type
    // because it has to match this one exactly.
    QByteArray (*damage)(const QByteArray &stored);
};

void PrintTo(const DamageCase &c, std::ostream *os)
{
    *os << c.name;
}

// TestWithParam brings its own Test base, which would clash with the fixture's; WithParamInterface
// adds only the parameter.
class DamagedStoredText : public ProtectorWithOwnKey,
                          public ::testing::WithParamInterface<DamageCase>
{};

TEST_P(DamagedStoredText, ReadsNothing)
{
    const QByteArray stored = m_protector.protect(u"şifre1"_s);
    // Shows that the text is readable first, so that the nullopt below is due to the damage alone.
    ASSERT_TRUE(m_protector.unprotect(stored).has_value());
    EXPECT_EQ(m_protector.unprotect(GetParam().damage(stored)), std::nullopt);
}

QByteArray flipOneBit(const QByteArray &stored)
{
    const qsizetype colon = stored.indexOf(':') + 1;
    QByteArray raw = QByteArray::fromBase64(stored.mid(colon));
    // Flipping a bit in the decoded bytes keeps the length and the base64 valid, so only a check
    // of the content can notice it. This needs at least three decoded bytes.
    raw[raw.size() - 3] = char(raw[raw.size() - 3] ^ 0x01);
    return stored.left(colon) + raw.toBase64();
}

INSTANTIATE_TEST_SUITE_P(
    Damage,
    DamagedStoredText,
    ::testing::Values(
        DamageCase{"one bit flipped", flipOneBit},
        DamageCase{"cut short",
                   [](const QByteArray &s) -> QByteArray { return s.left(s.size() / 2); }},
        DamageCase{"only the prefix",
                   [](const QByteArray &s) -> QByteArray { return s.left(s.indexOf(':') + 1); }},
        DamageCase{"empty entry", [](const QByteArray &) -> QByteArray { return QByteArray(); }},
        DamageCase{"unknown scheme",
                   [](const QByteArray &s) -> QByteArray { return "xx9" + s.mid(s.indexOf(':')); }},
        DamageCase{"no scheme",
                   [](const QByteArray &s) -> QByteArray { return s.mid(s.indexOf(':') + 1); }},
        DamageCase{"not base64",
                   [](const QByteArray &s) -> QByteArray {
                       // fromBase64 skips foreign characters by default, so a lenient decode would
                       // still return bytes here; the result must be nullopt all the same.
                       return s.left(s.indexOf(':') + 1) + "şifre1!!";
                   }},
        DamageCase{"the password in the clear",
                   [](const QByteArray &) -> QByteArray { return u"şifre1"_s.toUtf8(); }}),
    [](const auto &info) { return testName(info.param.name); });

TEST(SecretProtectorDefaults, KeyLivesInTheUsersConfigurationFolder)
{
    // Only paths are asked for, because calling protect could create a key in the real user's
    // folder.
    const SecretProtector protector;
    EXPECT_TRUE(protector.keyFilePath().endsWith(u"/b2b/login.key"_s))
        << qPrintable(protector.keyFilePath());
    EXPECT_TRUE(QDir::isAbsolutePath(SecretProtector::defaultKeyDirectory()));
}

} // namespace
