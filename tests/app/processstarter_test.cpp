#include "app/processstarter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

#ifndef Q_OS_WIN
// A stand-in updater that writes each argument it receives on a line of its own.
TEST(ProcessStarter, UpdaterSeesTheParameterTextAsBlankSeparatedArguments)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString updater = dir.filePath(u"Update.exe"_s);
    const QString out = dir.filePath(u"arguments.txt"_s);
    {
        QFile script(updater);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.part\"\n"
                     "mv \"$0.part\" \"" + out.toUtf8() + "\"\n");
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }

    App::ProcessStarter starter;
    ASSERT_TRUE(starter.start(u"open"_s, updater,
                              u"Avrel Oto b2b http://guncelleme.avrel.test/b2b?s=2.80"_s));

    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(out); }, 10000));
    QFile result(out);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(result.readAll()),
              u"Avrel\nOto\nb2b\nhttp://guncelleme.avrel.test/b2b?s=2.80\n"_s);
}

#endif

TEST(ProcessStarter, MissingProgramIsReportedNotStarted)
{
    QTemporaryDir dir;
    App::ProcessStarter starter;
    EXPECT_FALSE(starter.start(u"open"_s, dir.filePath(u"Update.exe"_s), u"Avrel Oto b2b x"_s));
}

} // namespace
