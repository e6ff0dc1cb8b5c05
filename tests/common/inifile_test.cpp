/*
 * Writes ini files in a temporary folder and checks both what IniFile reads back and the exact
 * bytes it leaves on disk. Each test gets its own fixture and folder, so it starts without a file.
 * The raw byte helpers go round IniFile, which lets a test prepare a file as an editor would save
 * it and see what a write did to the untouched lines. Together the tests fix the rules: names
 * match without regard to case, the first duplicate counts, and a write changes only the line it
 * is about.
 */
#include "common/inifile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class IniFileInTempDir : public ::testing::Test
{
protected:
    // Only builds the name and creates nothing, so a test can begin with a file that does not
    // exist.
    QString path(const QString &name = u"Login.ini"_s) const { return m_dir.filePath(name); }

    // Opened without text mode, so CRLF and the byte order mark stay visible. A file that cannot
    // be opened gives the same empty result as an empty one.
    QByteArray bytes(const QString &file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Replaces any earlier content. A failed ASSERT leaves only this helper, not the calling test.
    // The file is closed on return, so the content is on disk before IniFile reads it.
    void writeBytes(const QString &file, const QByteArray &content) const
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    QTemporaryDir m_dir;
};

TEST_F(IniFileInTempDir, TurkishNamesRoundTripAsWrittenInOrder)
{
    Common::IniFile ini(path());
    ASSERT_FALSE(ini.exists());
    ASSERT_TRUE(ini.writeString(u"CariKod"_s, u"Kod"_s, u"120.01.001"_s));
    ASSERT_TRUE(ini.writeString(u"Sırano"_s, u"Sıra"_s, u"0"_s));
    ASSERT_TRUE(ini.writeString(u"UserInfo"_s, u"RememberPass"_s, u"1"_s));
    ASSERT_TRUE(ini.writeString(u"UserInfo"_s, u"Plasiyer"_s, u"0"_s));
    ASSERT_TRUE(ini.writeString(u"Style"_s, u"Theme"_s, u"Office2013White"_s));
    ASSERT_TRUE(ini.writeString(u"Sırano"_s, u"Sıra"_s, u"3"_s)); // replaced in place

    // An editor shows the names as they were written, UTF-8, no escapes.
    EXPECT_EQ(QString::fromUtf8(bytes(path())).remove(u'\r'),
              u"[CariKod]\nKod=120.01.001\n\n[Sırano]\nSıra=3\n\n"
              "[UserInfo]\nRememberPass=1\nPlasiyer=0\n\n[Style]\nTheme=Office2013White\n"_s);

    // A second object on the same path has to get its values from the disk, so the checks do not
    // rest on anything the writer still holds.
    const Common::IniFile reader(path());
    EXPECT_EQ(reader.readString(u"Sırano"_s, u"Sıra"_s), u"3"_s);
    EXPECT_EQ(reader.readString(u"CariKod"_s, u"Kod"_s), u"120.01.001"_s);
    // Sections and keys come in the order they were first written; the later write to Sırano does
    // not move it to the end.
    EXPECT_EQ(reader.sectionNames(),
              (QStringList{u"CariKod"_s, u"Sırano"_s, u"UserInfo"_s, u"Style"_s}));
    EXPECT_EQ(reader.keyNames(u"UserInfo"_s), (QStringList{u"RememberPass"_s, u"Plasiyer"_s}));
}

TEST_F(IniFileInTempDir, MissingFileSectionAndKeyGiveTheDefault)
{
    const Common::IniFile ini(path());
    EXPECT_EQ(ini.readString(u"Sırano"_s, u"Sıra"_s, u"yok"_s), u"yok"_s);
    EXPECT_FALSE(ini.hasKey(u"Sırano"_s, u"Sıra"_s));
    EXPECT_TRUE(ini.sectionNames().isEmpty());
    EXPECT_FALSE(ini.exists()); // reading never creates the file

    // Only RememberPass written: the file exists, Sıra is still missing.
    Common::IniFile writer(path());
    ASSERT_TRUE(writer.writeString(u"UserInfo"_s, u"RememberPass"_s, u"0"_s));
    // This object was built and read from before the file existed, and still has to see what the
    // other one wrote. Keeping the first "missing" answer would break this.
    EXPECT_TRUE(ini.exists());
    EXPECT_EQ(ini.readString(u"Sırano"_s, u"Sıra"_s, u"yok"_s), u"yok"_s);
    EXPECT_EQ(ini.readString(u"UserInfo"_s, u"MyPass"_s, u"yok"_s), u"yok"_s);
    EXPECT_EQ(ini.sectionNames(), QStringList{u"UserInfo"_s});
}

// A null string is written as a key with nothing after the equals sign. Reading it must give the
// empty value and not the default, since the key is there. QString compares null and empty as
// equal, so either may come back.
TEST_F(IniFileInTempDir, EmptyValueIsNotMissing)
{
    Common::IniFile ini(path());
    ASSERT_TRUE(ini.writeString(u"UserInfo"_s, u"MyPass"_s, QString()));
    EXPECT_EQ(ini.readString(u"UserInfo"_s, u"MyPass"_s, u"yok"_s), QString());
    EXPECT_TRUE(ini.hasKey(u"UserInfo"_s, u"MyPass"_s));
}

// A file as a Windows editor leaves it: BOM, CRLF, comments, odd spacing and case.
TEST_F(IniFileInTempDir, ReadsLikeTheProfileFunctionsAndKeepsTheRestOnWrite)
{
    // The semicolon after the byte order mark also ends the last hex escape, which would otherwise
    // run on through any hex digits that follow.
    const QByteArray original = "\xEF\xBB\xBF; son giriş\r\n"
                                "stray=outside any section\r\n"
                                "[ SQL ]\r\n"
                                "  Server = 10.0.0.5\\SQLEXPRESS,1433  \r\n"
                                "Pass=\"  gizli  \"\r\n"
                                "Data=ERP\r\n"
                                "Data=second one is ignored\r\n"
                                "\r\n"
                                "[Other]\r\n"
                                "Key=1\r\n";
    writeBytes(path(u"arkon.ini"_s), original);
    Common::IniFile ini(path(u"arkon.ini"_s));

    // Blanks inside the section brackets and around key and value are cut, and the backslash is an
    // ordinary character, not an escape.
    EXPECT_EQ(ini.readString(u"sql"_s, u"SERVER"_s), u"10.0.0.5\\SQLEXPRESS,1433"_s);
    EXPECT_EQ(ini.readString(u"SQL"_s, u"Pass"_s), u"  gizli  "_s); // quotes keep blanks
    EXPECT_EQ(ini.readString(u"SQL"_s, u"Data"_s), u"ERP"_s);       // the first one counts
    EXPECT_EQ(ini.readString(u"SQL"_s, u"Username"_s, u"-"_s), u"-"_s);
    // A line above the first header belongs to no section, and an empty section name does not
    // reach it either.
    EXPECT_EQ(ini.readString(QString(), u"stray"_s, u"-"_s), u"-"_s);
    EXPECT_EQ(ini.sectionNames(), (QStringList{u"SQL"_s, u"Other"_s}));

    // Three kinds of write: DATA replaces the first Data line and takes the caller's spelling,
    // Username is added after the section's last entry but before its blank line, and Yeni starts
    // a new section at the end after a blank line. The new lines use CRLF like the rest.
    ASSERT_TRUE(ini.writeString(u"sql"_s, u"DATA"_s, u"ERP2"_s));
    ASSERT_TRUE(ini.writeString(u"SQL"_s, u"Username"_s, u"sa"_s));
    ASSERT_TRUE(ini.writeString(u"Yeni"_s, u"Anahtar"_s, u"değer"_s));
    EXPECT_EQ(bytes(path(u"arkon.ini"_s)),
              QByteArray("\xEF\xBB\xBF; son giriş\r\n"
                         "stray=outside any section\r\n"
                         "[ SQL ]\r\n"
                         "  Server = 10.0.0.5\\SQLEXPRESS,1433  \r\n"
                         "Pass=\"  gizli  \"\r\n"
                         "DATA=ERP2\r\n"
                         "Data=second one is ignored\r\n"
                         "Username=sa\r\n"
                         "\r\n"
                         "[Other]\r\n"
                         "Key=1\r\n"
                         "\r\n"
                         "[Yeni]\r\n"
                         "Anahtar=değer\r\n"));
}

TEST_F(IniFileInTempDir, RemoveKeyTakesOnlyThatLine)
{
    Common::IniFile ini(path());
    ASSERT_TRUE(ini.writeString(u"UserInfo"_s, u"RememberPass"_s, u"1"_s));
    ASSERT_TRUE(ini.writeString(u"UserInfo"_s, u"MyPass"_s, u"x"_s));
    ASSERT_TRUE(ini.removeKey(u"userinfo"_s, u"mypass"_s));
    EXPECT_FALSE(ini.hasKey(u"UserInfo"_s, u"MyPass"_s));
    EXPECT_EQ(ini.readString(u"UserInfo"_s, u"RememberPass"_s), u"1"_s);
    // Removing a key that is not there counts as success, since the wanted state already holds.
    EXPECT_TRUE(ini.removeKey(u"Yok"_s, u"Yok"_s));
}

// The parent folder is missing, so the write must return false and must not create the folder on
// its own.
TEST_F(IniFileInTempDir, FailedWriteReportsAndLeavesNothing)
{
    Common::IniFile ini(m_dir.filePath(u"no-such-folder/Login.ini"_s));
    EXPECT_FALSE(ini.writeString(u"CariKod"_s, u"Kod"_s, u"1"_s));
    EXPECT_FALSE(ini.exists());
}

} // namespace
