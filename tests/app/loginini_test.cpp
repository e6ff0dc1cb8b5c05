/*
 * Drives App::LoginIni against a real Login.ini in a temporary folder and checks both the text on
 * disk and what comes back from it. A test writes through one LoginIni and reads through a newly
 * made one, so the file is what carries the values between them. The fixture keeps the ini file
 * and the key folder apart, which lets a test remove one and keep the other. The last part writes
 * the file by hand and runs one body over a table of user index texts.
 */
#include "app/loginini.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

using namespace Qt::StringLiterals;
using App::LoginIni;

namespace {

// Login.ini in an empty program folder, the secret key in the user's own folder.
class LoginIniInProgramFolder : public ::testing::Test
{
protected:
    // A failed ASSERT here makes gtest skip the test body. The program folder is made now, while
    // the key folder is left uncreated.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir().mkpath(m_root.filePath(u"program"_s)));
    }

    QString iniPath() const { return m_root.filePath(u"program/Login.ini"_s); }
    QString keyDirectory() const { return m_root.filePath(u"home/.config/b2b"_s); }
    // Returns a new object on each call, so a value read through ini() has passed through the file
    // and was not kept in the writer. The protector gets the same key folder each time and can
    // therefore read what an earlier one protected.
    LoginIni ini() const { return LoginIni(iniPath(), Platform::SecretProtector(keyDirectory())); }
    // The file's text, its line breaks read as "\n". On Windows every line ends in CRLF, as the
    // editors there want it.
    QString fileText() const
    {
        // Opened without the Text flag, so that carriage returns survive for the count below. A
        // file that cannot be opened gives an empty text, which makes the contains() checks of the
        // tests fail.
        QFile file(iniPath());
        QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                                      : QString();
#ifdef Q_OS_WIN
        // Equal counts mean that each line feed has its carriage return: three lines with one bare
        // "\n" would give 2 against 3.
        EXPECT_EQ(text.count(u"\r\n"_s), text.count(u'\n')) << "a line without CRLF";
        text.replace(u"\r\n"_s, u"\n"_s);
#endif
        return text;
    }

    QTemporaryDir m_root;
};

TEST_F(LoginIniInProgramFolder, NothingIsRememberedBeforeTheFirstLogin)
{
    EXPECT_FALSE(ini().exists());
    EXPECT_FALSE(ini().remembered().has_value());
}

TEST_F(LoginIniInProgramFolder, DealerLoginRoundTripsWithReadableTurkishNamesAndNoClearPassword)
{
    LoginIni writer = ini();
    ASSERT_TRUE(writer.writeLogin(u"120.01.005"_s, 2, true, u"şifre1"_s, false));

    const QString text = fileText();
    // Section and key are matched as one piece across the line break, so the key must be the first
    // one under its section.
    EXPECT_TRUE(text.contains(u"[CariKod]\nKod=120.01.005"_s)) << qPrintable(text);
    EXPECT_TRUE(text.contains(u"[Sırano]\nSıra=2"_s)) << qPrintable(text);
    EXPECT_TRUE(text.contains(u"[UserInfo]\nRememberPass=1\nMyPass="_s)) << qPrintable(text);
    EXPECT_TRUE(text.contains(u"Plasiyer=0"_s)) << qPrintable(text);
    EXPECT_FALSE(text.contains(u"şifre1"_s));

    const auto remembered = ini().remembered();
    ASSERT_TRUE(remembered.has_value());
    EXPECT_EQ(remembered->code, u"120.01.005"_s);
    EXPECT_EQ(remembered->userIndex, 2);
    EXPECT_TRUE(remembered->remember);
    EXPECT_FALSE(remembered->representative);
    EXPECT_EQ(remembered->password, u"şifre1"_s);
}

TEST_F(LoginIniInProgramFolder, DealerPasswordIsDroppedWhenNotRemembered)
{
    LoginIni writer = ini();
    ASSERT_TRUE(writer.writeLogin(u"120.01.005"_s, 0, true, u"eski"_s, false));
    ASSERT_TRUE(writer.writeLogin(u"120.01.005"_s, 0, false, u"yeni"_s, false));

    // The line break right after the equals sign shows that the key stays in the file with an
    // empty value. The earlier "eski" is overwritten, not left behind.
    EXPECT_TRUE(fileText().contains(u"MyPass=\n"_s)) << qPrintable(fileText());
    EXPECT_FALSE(ini().rememberedPassword().has_value());
    // Ticking the box later brings nothing back.
    ASSERT_TRUE(writer.setRememberPass(true));
    EXPECT_EQ(ini().remembered()->password, QString());
}

TEST_F(LoginIniInProgramFolder, RepresentativePasswordIsAlwaysStoredButReadOnlyWhileRemembered)
{
    LoginIni writer = ini();
    ASSERT_TRUE(writer.writeLogin(u"P01"_s, 0, false, u"gizli şifre"_s, true));

    auto remembered = ini().remembered();
    ASSERT_TRUE(remembered.has_value());
    EXPECT_TRUE(remembered->representative);
    EXPECT_FALSE(remembered->remember);
    EXPECT_EQ(remembered->password, QString());
    EXPECT_FALSE(fileText().contains(u"gizli"_s));
    // An empty value would put the line break right after the equals sign. Its absence, with the
    // clear text absent too, shows that something protected was stored.
    EXPECT_FALSE(fileText().contains(u"MyPass=\n"_s));

    // The check box alone makes the stored password come back at the next start.
    ASSERT_TRUE(writer.setRememberPass(true));
    remembered = ini().remembered();
    EXPECT_TRUE(remembered->remember);
    EXPECT_EQ(remembered->password, u"gizli şifre"_s);
}

#if !defined(Q_OS_WIN)
// (On Windows the key is the Windows user's own, which a test cannot take away.)
TEST_F(LoginIniInProgramFolder, PasswordThatCanNoLongerBeUnprotectedReadsAsEmpty)
{
    ASSERT_TRUE(ini().writeLogin(u"120.01.005"_s, 1, true, u"şifre1"_s, false));
    // The user's key is gone (a new profile, another computer).
    ASSERT_TRUE(QDir(keyDirectory()).removeRecursively());

    // Losing the key costs the password and nothing else: code, user index and the check box are
    // still read.
    const auto remembered = ini().remembered();
    ASSERT_TRUE(remembered.has_value());
    EXPECT_TRUE(remembered->remember);
    EXPECT_EQ(remembered->password, QString());
    EXPECT_EQ(remembered->code, u"120.01.005"_s);
    EXPECT_EQ(remembered->userIndex, 1);
}
#endif

TEST_F(LoginIniInProgramFolder, RememberBoxBeforeAnyLoginLeavesOnlyRememberPass)
{
    ASSERT_TRUE(ini().setRememberPass(true));
    // Compares the whole text, so a stray Kod, Sıra or MyPass entry would fail it. Trimming drops
    // the line break at the end.
    EXPECT_EQ(fileText().trimmed(), u"[UserInfo]\nRememberPass=1"_s);

    const auto remembered = ini().remembered();
    ASSERT_TRUE(remembered.has_value());
    EXPECT_EQ(remembered->code, QString());
    EXPECT_EQ(remembered->userIndex, 0); // no "Sıra": the first user
    EXPECT_EQ(remembered->password, QString());
}

TEST_F(LoginIniInProgramFolder, ThemeIsKeptBesideTheLoginEntries)
{
    LoginIni writer = ini();
    ASSERT_TRUE(writer.writeLogin(u"120.01.005"_s, 3, false, QString(), false));
    ASSERT_TRUE(writer.setTheme(u"Black"_s));
    // The second login comes after the theme on purpose: it must replace its own entries and leave
    // the Style section alone.
    ASSERT_TRUE(writer.writeLogin(u"120.01.006"_s, 4, false, QString(), false));

    EXPECT_EQ(ini().theme(), u"Black"_s);
    EXPECT_TRUE(fileText().contains(u"[Style]\nTheme=Black"_s)) << qPrintable(fileText());
    EXPECT_EQ(ini().remembered()->code, u"120.01.006"_s);
    EXPECT_EQ(ini().remembered()->userIndex, 4);
}

// A user's column choices come back for him only; entries mistyped by hand are passed over.
TEST_F(LoginIniInProgramFolder, ColumnChoicesAreKeptPerCustomerAndUser)
{
    // setColumnChoices() is given no user. It files the choices under the code and index of the
    // last writeLogin(), so a login has to be written first.
    LoginIni writer = ini();
    ASSERT_TRUE(writer.writeLogin(u"120.01.005"_s, 3, false, QString(), false));
    ASSERT_TRUE(writer.setColumnChoices(u"Arama"_s, {{u"KOD"_s, true}, {u"OZELALAN6"_s, false}}));
    // The key is made of the list's name, the customer code and the user index, here Arama,
    // 120.01.005 and 3. A plus stands for true and a minus for false. The order of the entries is
    // checked too, although a QHash has none of its own.
    EXPECT_TRUE(fileText().contains(u"Arama.120.01.005.3=+KOD,-OZELALAN6"_s))
        << qPrintable(fileText());
    EXPECT_EQ(ini().columnChoices(u"Arama"_s),
              (QHash<QString, bool>{{u"KOD"_s, true}, {u"OZELALAN6"_s, false}}));

    // Another user of the same customer has his own.
    ASSERT_TRUE(writer.writeLogin(u"120.01.005"_s, 1, false, QString(), false));
    EXPECT_TRUE(ini().columnChoices(u"Arama"_s).isEmpty());

    // Back to user 3, since the columns are looked up for the login now in the file.
    ASSERT_TRUE(writer.writeLogin(u"120.01.005"_s, 3, false, QString(), false));
    QString text = fileText();
    // Splits at the commas into five entries: +KOD, an empty one, *ADI with an unknown sign, a
    // minus without a name, and -OZELALAN6. The first and the last survive.
    text.replace(u"+KOD,-OZELALAN6"_s, u"+KOD,,*ADI,-,-OZELALAN6"_s);
    QFile file(writer.path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();
    EXPECT_EQ(ini().columnChoices(u"Arama"_s),
              (QHash<QString, bool>{{u"KOD"_s, true}, {u"OZELALAN6"_s, false}}));
}

TEST_F(LoginIniInProgramFolder, UnwritableFolderIsReported)
{
    // The program folder is gone: nothing can be written, and that is said.
    ASSERT_TRUE(QDir(m_root.filePath(u"program"_s)).removeRecursively());
    EXPECT_FALSE(ini().writeLogin(u"120.01.005"_s, 0, false, QString(), false));
    EXPECT_FALSE(ini().exists());
}

// One text for the Sıra entry and the index it must give.
struct IndexCase
{
    const char *name;
    const char *text;
    int expected; // -1: no index
};

// gtest finds this by argument-dependent lookup and prints the name in place of the struct's raw
// bytes.
void PrintTo(const IndexCase &c, std::ostream *os)
{
    *os << c.name;
}

// Makes a legal gtest name, which may hold letters, digits and underscores: "not a number" becomes
// "not_a_number". Two cases must not become equal this way. The cast is needed because isalnum()
// is undefined for negative char values.
std::string caseName(const char *name)
{
    std::string out;
    for (const char *p = name; *p; ++p)
        out += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return out;
}

// Adds only the parameter interface, because the fixture already brings ::testing::Test and
// TestWithParam would bring it a second time.
class SiraValue : public LoginIniInProgramFolder, public ::testing::WithParamInterface<IndexCase>
{};

TEST_P(SiraValue, OnlyZeroToFourSelectAUser)
{
    QFile file(iniPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Written by hand, because writeLogin() takes an int and could not produce texts such as "iki"
    // or "1.5".
    file.write(u"[CariKod]\nKod=120\n[Sırano]\nSıra=%1\n"_s.arg(QString::fromUtf8(GetParam().text))
                   .toUtf8());
    file.close();

    const auto index = ini().userIndex();
    // userIndex() reports a bad text as no value, while remembered() falls back to the first user.
    // A 0 from remembered() can therefore mean "0" or a text that was not usable.
    if (GetParam().expected < 0) {
        EXPECT_FALSE(index.has_value());
        EXPECT_EQ(ini().remembered()->userIndex, 0);
    } else {
        ASSERT_TRUE(index.has_value());
        EXPECT_EQ(*index, GetParam().expected);
        EXPECT_EQ(ini().remembered()->userIndex, GetParam().expected);
    }
}

// Both ends of the range are tried with their outer neighbours, 0 with -1 and 4 with 5. "1.5" must
// be rejected, not cut to 1.
INSTANTIATE_TEST_SUITE_P(LoginIni,
                         SiraValue,
                         ::testing::Values(IndexCase{"first", "0", 0},
                                           IndexCase{"last", "4", 4},
                                           IndexCase{"empty", "", -1},
                                           IndexCase{"not a number", "iki", -1},
                                           IndexCase{"fraction", "1.5", -1},
                                           IndexCase{"above range", "5", -1},
                                           IndexCase{"below range", "-1", -1}),
                         [](const auto &info) { return caseName(info.param.name); });

} // namespace
