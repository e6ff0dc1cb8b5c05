/*
 * Checks that App::ProcessStarter hands each argument to the started program unaltered and reports
 * a program that does not exist. The first test needs a shell script as the program, so it is left
 * out on Windows.
 */
#include "app/processstarter.h"
#include "support/waituntil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

#ifndef Q_OS_WIN
// A stand-in updater that writes each argument it receives on a line of its own.
TEST(ProcessStarter, EachArgumentReachesTheProgramWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString updater = dir.filePath(u"Update.exe"_s);
    const QString out = dir.filePath(u"arguments.txt"_s);
    {
        // The inner block closes the script before it is started; a file still open for writing
        // cannot be executed on Linux.
        QFile script(updater);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Written under another name and then renamed, so the wait below never finds a
        // half-written file.
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.part\"\n"
                     "mv \"$0.part\" \""
                     + out.toUtf8() + "\"\n");
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }
    const QStringList arguments{u"Avrel"_s,
                                u"Oto"_s,
                                u"b2b"_s,
                                u"http://guncelleme.avrel.test/yeni sürüm?ad=\"b2b\" 'x' \\"_s,
                                QString()};

    App::ProcessStarter starter;
    ASSERT_TRUE(starter.start(u"open"_s, updater, arguments));

    ASSERT_TRUE(waitUntil([&] { return QFile::exists(out); }, std::chrono::seconds(10)));
    QFile result(out);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    // The empty last argument must arrive too, as an empty fifth line.
    EXPECT_EQ(QString::fromUtf8(result.readAll()), arguments.join(u'\n') + u'\n');
}

#endif

TEST(ProcessStarter, MissingProgramIsReportedNotStarted)
{
    QTemporaryDir dir;
    App::ProcessStarter starter;
    EXPECT_FALSE(starter.start(u"open"_s, dir.filePath(u"Update.exe"_s), {u"Avrel"_s, u"Oto"_s}));
}

} // namespace
