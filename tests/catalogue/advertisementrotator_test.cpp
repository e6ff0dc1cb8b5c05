// The search window's advertisement pictures in motion, on the demo ERP: one read off the window
// thread, then a step every ten seconds; a read still running when its owner goes is stopped.

#include "catalogue/advertisementrotator.h"

#include "data/workerread.h"
#include "support/devdbfixture.h"
#include "support/scripteddialogs.h"
#include "support/sqlitelock.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Catalogue::AdvertisementRotator;

namespace {

QStringList workerConnections()
{
    return QSqlDatabase::connectionNames().filter(u"-worker-"_s);
}

class RotatorOnErp : public DevDbTest::SmallErp
{
protected:
    void SetUp() override
    {
        SmallErp::SetUp();
        if (HasFatalFailure())
            return;
        logInDemoDealer();
        m_pictures = scalar(u"SELECT COUNT(*) FROM REKLAM_MEDIA"_s).toInt();
        ASSERT_GE(m_pictures, 2);
    }

    int shownId(const AdvertisementRotator &rotator) const
    {
        return rotator.pictures().current() ? rotator.pictures().current()->id : 0;
    }

    ScriptedDialogs m_dialogs;
    int m_pictures = 0;
};

TEST_F(RotatorOnErp, ReadsOnceThenStepsEveryTenSecondsHandingEachPicture)
{
    AdvertisementRotator rotator(m_dialogs, m_dm);
    QSignalSpy shown(&rotator, &AdvertisementRotator::pictureChanged);
    EXPECT_FALSE(rotator.timer().isActive());

    rotator.start();
    EXPECT_TRUE(rotator.isReading());
    rotator.start(); // already running: no second read
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rotator.isReading(); }, 10000));
    ASSERT_EQ(shown.count(), 1);
    EXPECT_FALSE(shown.at(0).at(0).value<QPixmap>().isNull());
    EXPECT_EQ(rotator.pictures().current()->id, shownId(rotator));
    // The next step waits its ten seconds on a single-shot timer.
    EXPECT_TRUE(rotator.timer().isActive());
    EXPECT_TRUE(rotator.timer().isSingleShot());
    EXPECT_EQ(rotator.timer().intervalAsDuration(), std::chrono::milliseconds(10000));

    // Each timeout is one step with its picture, and waits again; nothing is read twice.
    QList<int> ids{shownId(rotator)};
    for (int step = 0; step < m_pictures + 1; ++step) {
        QMetaObject::invokeMethod(const_cast<QTimer *>(&rotator.timer()),
                                  "timeout",
                                  Qt::DirectConnection);
        ids << shownId(rotator);
        EXPECT_TRUE(rotator.timer().isActive());
        EXPECT_FALSE(rotator.isReading());
    }
    EXPECT_EQ(shown.count(), m_pictures + 2);
    // Every picture once, the last one twice, then the first again.
    EXPECT_EQ(ids.size(), m_pictures + 2);
    EXPECT_EQ(ids.at(m_pictures - 1), ids.at(m_pictures));
    EXPECT_EQ(ids.constLast(), ids.constFirst());
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << qPrintable(m_dialogs.texts().join(u'\n'));
}

// The window closes (and its rotator with it) while the pictures are still being read: the read
// is stopped within its bound, its connection goes, and nothing of it arrives afterwards.
TEST_F(RotatorOnErp, AReadStillRunningWhenTheOwnerGoesIsStoppedAndDeliversNothing)
{
    SqliteLock lock(m_file);
    ASSERT_TRUE(lock.isHeld());
    auto rotator = std::make_unique<AdvertisementRotator>(m_dialogs, m_dm);
    bool delivered = false;
    QObject::connect(rotator.get(), &AdvertisementRotator::pictureChanged, [&delivered] {
        delivered = true;
    });
    rotator->start();
    ASSERT_TRUE(QTest::qWaitFor([] { return !workerConnections().isEmpty(); }, 5000));
    QTest::qWait(100); // waiting for the lock by now

    QElapsedTimer clock;
    clock.start();
    rotator.reset();
    EXPECT_LT(clock.elapsed(), 3 * std::chrono::milliseconds(Data::WorkerStopWait).count());
    EXPECT_TRUE(workerConnections().isEmpty()) << qPrintable(workerConnections().join(u", "_s));
    lock.release();
    QTest::qWait(200);
    EXPECT_FALSE(delivered);
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << qPrintable(m_dialogs.texts().join(u'\n'));
}

} // namespace
