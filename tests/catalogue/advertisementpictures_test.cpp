/*
 * Exercises advertisement pictures from the database read on a worker thread, through their
 * rotation, to the click that opens a product. The rotation suite needs no database; the
 * fixture-based tests run on a small SQLite database, and one test talks to a local server that
 * never answers. Several tests start a read, wait until its named connection appears, then destroy
 * the owner or let the read time out, and check that the connection is gone again. The
 * process-wide list of connection names is therefore how they observe the worker.
 */
#include "app/connectionstring.h"
#include "catalogue/advertisementpictures.h"
#include "catalogue/searchform.h"

#include "data/sharedstatements.h"
#include "data/workerread.h"
#include "support/devdbfixture.h"
#include "support/scripteddialogs.h"
#include "support/sqlitelock.h"
#include "support/sqlserverdriver.h"
#include "widgets/picturetransition.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QSqlDatabase>
#include <QTcpServer>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Catalogue::AdvertisementPictures;

namespace {

// A generous bound for what must end within the worker's stop wait.
constexpr auto StopBound = 3 * Data::WorkerStopWait;

// The connections workers have open now (they are named after the data module's).
QStringList workerConnections()
{
    // connectionNames covers the whole process, so a worker connection left by an earlier test
    // would show up here too.
    return QSqlDatabase::connectionNames().filter(u"-worker-"_s);
}

// Records what one logging category says while it lives, from any thread.
class LogRecorder
{
public:
    explicit LogRecorder(const char *category)
    {
        // The category is set before the handler is installed, because record may be called from
        // another thread as soon as it is.
        s_category = category;
        s_previous = qInstallMessageHandler(&LogRecorder::record);
    }
    // Putting the earlier handler back means recorders have to end in reverse order of creation;
    // with the shared static state, only one should live at a time.
    ~LogRecorder() { qInstallMessageHandler(s_previous); }

    QStringList messages() const
    {
        const std::lock_guard lock(s_mutex);
        return s_messages;
    }

private:
    // Qt takes a plain function pointer as message handler, so this has to be static and its state
    // lives in static members. Matching messages are kept and not passed on; the others go to the
    // previous handler.
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (context.category && qstrcmp(context.category, s_category) == 0) {
            const std::lock_guard lock(s_mutex);
            s_messages << message;
        } else if (s_previous) {
            s_previous(type, context, message);
        }
    }

    static inline const char *s_category = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
    // Guards the message list, since a worker thread may log while the test thread reads it.
    static inline std::mutex s_mutex;
    static inline QStringList s_messages;
};

// IDs run from 1 to count and product IDs from 101, so the two cannot be confused. The pictures
// stay empty because the rotation is checked by ID alone.
QList<AdvertisementPictures::Advertisement> ads(int count)
{
    QList<AdvertisementPictures::Advertisement> list;
    for (int i = 1; i <= count; ++i)
        list << AdvertisementPictures::Advertisement{i, 100 + i, {}};
    return list;
}

struct RotationCase
{
    const char *name;
    int count;
    QList<int> shown; // the ID on show after loading, then after each step
};

class Rotation : public ::testing::TestWithParam<RotationCase>
{};

// The first entry is taken right after loading, before any step, so a list of n entries means n -
// 1 steps.
TEST_P(Rotation, FollowsTheStepsOrder)
{
    AdvertisementPictures pictures;
    EXPECT_FALSE(pictures.current());
    pictures.load(ads(GetParam().count));
    QList<int> shown;
    for (int i = 0; i < GetParam().shown.size(); ++i) {
        if (i > 0)
            pictures.step();
        // 0 stands for nothing on show; it cannot clash with a real entry because ads() numbers
        // from 1.
        shown << (pictures.current() ? pictures.current()->id : 0);
    }
    EXPECT_EQ(shown, GetParam().shown);
}

// With three advertisements, steps one and two show 2 and 3, step three leaves 3 in place, and
// step four wraps round to 1. With one, both the pause and the wrap show 1.
INSTANTIATE_TEST_SUITE_P(
    Steps,
    Rotation,
    ::testing::Values(
        // The step after the last one only finds the end: the last stays two periods.
        RotationCase{"three", 3, {1, 2, 3, 3, 1, 2, 3, 3, 1}},
        RotationCase{"one", 1, {1, 1, 1, 1}},
        RotationCase{"none", 0, {0, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

class AdvertisementsOnErp : public DevDbTest::SmallErp
{
protected:
    void SetUp() override
    {
        // A fatal assertion leaves only the function it stands in, so a failed base SetUp still
        // returns here. Without the check below, the login would run on a database that was never
        // set up.
        SmallErp::SetUp();
        if (HasFatalFailure())
            return;
        logInDemoDealer();
    }

    ScriptedDialogs m_dialogs;
};

TEST_F(AdvertisementsOnErp, TheWorkerReadsEveryPictureOnAConnectionOfItsOwn)
{
    // Built on the test thread from the open connection, then used inside the worker. A Qt SQL
    // connection may be used only in the thread that created it, hence a separate one for the
    // read.
    const Data::WorkerConnection connection(m_dm);
    QList<AdvertisementPictures::Advertisement> read;
    QString error;
    // result() blocks until the read has ended, so capturing the local variables by reference is
    // sound and they can be examined directly afterwards.
    const bool ok = QtConcurrent::run([&] {
                        return AdvertisementPictures::read(connection, read, error);
                    }).result();
    ASSERT_TRUE(ok) << error.toStdString();
    ASSERT_EQ(read.size(), scalar(u"SELECT COUNT(*) FROM REKLAM_MEDIA"_s).toInt());
    ASSERT_FALSE(read.isEmpty());
    EXPECT_FALSE(read.constFirst().picture.isEmpty());
    EXPECT_TRUE(m_dm.isConnected()); // the window thread's connection is untouched

    // It needs nothing of the window thread's connection: that one closed meanwhile (a lost
    // link), the worker still reads everything.
    const int count = int(read.size());
    // The expected count is saved first, since clearing the list loses it and the closed
    // connection can no longer be queried.
    m_dm.close();
    read.clear();
    ASSERT_TRUE(QtConcurrent::run([&] {
                    return AdvertisementPictures::read(connection, read, error);
                }).result())
        << error.toStdString();
    EXPECT_EQ(read.size(), count);
    // Both reads have ended by now, so neither may leave its connection registered.
    EXPECT_TRUE(workerConnections().isEmpty());
}

TEST_F(AdvertisementsOnErp, APictureAboveTheLimitIsLeftOutWithItsAdvertisementAndLogged)
{
    const int product = scalar(u"SELECT MIN(ID) FROM STOK"_s).toInt();
    const int atTheLimit = 9001;
    const int aboveTheLimit = 9002;
    // The two sizes straddle the boundary: exactly MaxPictureBytes has to be read in full, and one
    // byte more has to be left out.
    for (const auto &[id, bytes] :
         {std::pair{atTheLimit, AdvertisementPictures::MaxPictureBytes},
          std::pair{aboveTheLimit, AdvertisementPictures::MaxPictureBytes + 1}}) {
        run(u"INSERT INTO REKLAM_MEDIA (ID, STOKID, PICTURE) VALUES (:ID, :S, :P)"_s,
            {{u"ID"_s, id}, {u"S"_s, product}, {u"P"_s, QByteArray(bytes, 'p')}});
    }
    // Counts the oversized row as well, which is why the read is expected to return one fewer.
    const int rows = scalar(u"SELECT COUNT(*) FROM REKLAM_MEDIA"_s).toInt();

    // The recorder has to exist before the read starts, as the message about the skipped picture
    // is logged during it.
    const LogRecorder log("dealer.catalogue.advertisements");
    const Data::WorkerConnection connection(m_dm);
    QList<AdvertisementPictures::Advertisement> read;
    QString error;
    ASSERT_TRUE(QtConcurrent::run([&] {
                    return AdvertisementPictures::read(connection, read, error);
                }).result())
        << error.toStdString();

    QList<int> ids;
    for (const AdvertisementPictures::Advertisement &advertisement : std::as_const(read)) {
        ids << advertisement.id;
        if (advertisement.id == atTheLimit) {
            EXPECT_EQ(advertisement.picture.size(), AdvertisementPictures::MaxPictureBytes);
        }
    }
    // Together with the two ID checks below, this shows that only the oversized row is missing and
    // that it does not end the read for the others. The read as a whole still succeeds.
    EXPECT_EQ(ids.size(), rows - 1);
    EXPECT_TRUE(ids.contains(atTheLimit));
    EXPECT_FALSE(ids.contains(aboveTheLimit));
    const QStringList messages = log.messages();
    // Exactly one message is expected, so the picture at the limit has to pass silently.
    ASSERT_EQ(messages.size(), 1) << qPrintable(messages.join(u'\n'));
    EXPECT_TRUE(messages.constFirst().contains(QString::number(aboveTheLimit)))
        << qPrintable(messages.constFirst());
}

// A read that cannot end by itself ends at the worker connection's time-out, with a message.
struct TimeOutCase
{
    const char *name;
    bool locked; // another program holds the file
    const char *sql;
};

void PrintTo(const TimeOutCase &c, std::ostream *os)
{
    *os << c.name;
}

// Adds the test parameter to the database fixture, whose file each case either locks or leaves
// free.
class WorkerTimeOut : public DevDbTest::SmallErp, public ::testing::WithParamInterface<TimeOutCase>
{};

TEST_P(WorkerTimeOut, EndsTheReadWithAMessage)
{
    constexpr auto TimeOut = 500ms;
    // The lock is taken in both cases and released when the row does not want it. The assertion
    // below then confirms the state, so a lock that failed cannot pass for a time-out.
    SqliteLock lock(m_file);
    if (!GetParam().locked)
        lock.release();
    ASSERT_EQ(lock.isHeld(), GetParam().locked);

    // The half-second limit belongs to this worker connection alone, which keeps the cases short.
    const Data::WorkerConnection connection(m_dm, TimeOut);
    Common::Error error;
    int rows = 0;
    QElapsedTimer clock;
    clock.start();
    const bool ok = QtConcurrent::run([&] {
                        return connection.read(
                            QString::fromUtf8(GetParam().sql),
                            [&rows](const QStringList &, const QVariantList &) { ++rows; },
                            error);
                    }).result();
    // Ten times the time-out, 5000 ms, leaves room for a slow machine and still catches a read
    // that ignores its limit.
    EXPECT_LT(clock.elapsed(), 10 * TimeOut.count());
    EXPECT_FALSE(ok);
    // The 500 ms limit is reported as 1 second, so the text never speaks of 0 seconds.
    EXPECT_EQ(error.text, u"Veritabanı 1 saniye içinde yanıt vermedi."_s)
        << error.details.toStdString();
    EXPECT_TRUE(workerConnections().isEmpty());
}

// The two rows block in different places: the first waits for a file lock, the second keeps
// computing. The recursive query has no end condition, so COUNT(*) never produces its single row
// and the read cannot stop between rows.
INSTANTIATE_TEST_SUITE_P(
    Reads,
    WorkerTimeOut,
    ::testing::Values(TimeOutCase{"FileLockedByAnotherProgram", true, "select * FROM REKLAM_MEDIA"},
                      TimeOutCase{"StatementThatNeverEnds",
                                  false,
                                  "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                                  "SELECT COUNT(*) FROM n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AdvertisementsOnErp, ClosingTheWindowStopsAReadThatWaitsForALock)
{
    SqliteLock lock(m_file);
    ASSERT_TRUE(lock.isHeld());
    // Held by pointer so that the test can destroy the form at a chosen moment and time it.
    auto form = std::make_unique<Catalogue::TSearchForm>(m_dialogs, m_dm);
    form->startAdvertisementWorker();
    // Waits until the worker has opened its connection; destroying the form earlier would test a
    // read that had not begun.
    ASSERT_TRUE(QTest::qWaitFor([] { return !workerConnections().isEmpty(); }, 5000));
    QTest::qWait(100); // in the wait for the lock by now

    QElapsedTimer clock;
    clock.start();
    form.reset();
    EXPECT_LT(clock.elapsed(), std::chrono::milliseconds(StopBound).count());
    // Stopped, not left behind: its connection is gone with it.
    EXPECT_TRUE(workerConnections().isEmpty()) << qPrintable(workerConnections().join(u", "_s));
    // Runs the event loop a little longer, so that anything still queued from the stopped read
    // would surface as an error dialog before the check.
    QTest::qWait(100);
    EXPECT_TRUE(m_dialogs.errors().isEmpty()) << qPrintable(m_dialogs.errors().join(u'\n'));
}

// A connect the driver cannot interrupt: the server takes the connection and never answers.
TEST(WorkerOnSilentServer, StoppingReturnsWithinItsBoundAndTheThreadEndsAtItsTimeOut)
{
    QTcpServer silent;
    // Port 0 lets the system choose a free port, which is then put into the connection text. The
    // TCP connection succeeds, but nothing is ever sent, so the driver waits for a login reply.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    const std::optional<App::SqlServerDriver> driver = TestSupport::sqlServerDriver();
    ASSERT_TRUE(driver) << "no SQL Server ODBC driver is installed on this computer";
    const QString driverText = *App::ConnectionString::driverText({u"x"_s,
                                                                   u"b2b"_s,
                                                                   u"B2B"_s,
                                                                   u"127.0.0.1,%1"_s.arg(
                                                                       silent.serverPort())},
                                                                  u"BAYI-PC"_s,
                                                                  Data::Backend::SqlServer,
                                                                  nullptr,
                                                                  *driver);
    // Longer than the stop wait, so the stop has to give up on it.
    const auto timeOut = std::chrono::milliseconds(Data::WorkerStopWait) + 2s;
    auto worker = std::make_unique<Data::WorkerRead>(
        Data::WorkerConnection(Data::Backend::SqlServer, driverText, timeOut));
    bool finished = false;
    // Records whether a result is ever announced; a stopped read must not report one.
    QObject::connect(worker.get(), &Data::WorkerRead::finished, [&finished] { finished = true; });
    worker->start([](const Data::WorkerConnection &connection) {
        Common::Error error;
        connection.read(
            AdvertisementPictures::query(), [](const QStringList &, const QVariantList &) {}, error);
    });
    // The connection name is registered before the connect has succeeded, so its presence shows
    // that the worker has reached the driver.
    ASSERT_TRUE(QTest::qWaitFor([] { return !workerConnections().isEmpty(); }, 5000));
    QTest::qWait(100);
    // Confirms that the worker is still stuck in the connect; otherwise the timing below would
    // prove nothing.
    ASSERT_TRUE(worker->isRunning());

    QElapsedTimer clock;
    clock.start();
    // Destroying the worker requests the stop and has to return within the bound even though the
    // thread is still inside the driver.
    worker.reset();
    EXPECT_LT(clock.elapsed(), std::chrono::milliseconds(StopBound).count());

    // Left to itself, it ends at its own time-out, and nothing is delivered.
    EXPECT_TRUE(QTest::qWaitFor([] { return workerConnections().isEmpty(); },
                                int(std::chrono::milliseconds(3 * timeOut).count())));
    // Checked only after the abandoned thread has dropped its connection, so a late announcement
    // would have been seen.
    EXPECT_FALSE(finished);
}

TEST_F(AdvertisementsOnErp, AClickOpensTheAdvertisedProductAndOnlyWhenItIsFound)
{
    Catalogue::TSearchForm form(m_dialogs, m_dm);
    QList<int> chosen;
    QList<int> opened;
    // The two callbacks record different IDs, the advertisement's here and the product's below, so
    // mixing them up would show.
    form.setAdvertisementChosen([&chosen](int id) { chosen << id; });
    form.setProductDetail(
        [&opened](Catalogue::DetailOrigin origin, const Catalogue::ProductRow &product) {
            EXPECT_EQ(origin, Catalogue::DetailOrigin::Advertisement);
            opened << product.value(u"ID"_s).toInt();
            return false;
        });
    form.advertisementClicked(); // nothing read yet: nothing happens
    EXPECT_TRUE(opened.isEmpty());

    form.startAdvertisementWorker();
    // The read delivers through the event loop, so the test has to keep it running until the
    // pictures are loaded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.advertisements().isLoaded(); }, 10000));
    // Taken as a copy, so the expected IDs do not depend on what the form holds later.
    const AdvertisementPictures::Advertisement first = *form.advertisements().current();
    EXPECT_FALSE(form.advertisementArea()->picture().isNull());
    form.advertisementClicked();
    EXPECT_EQ(chosen, QList<int>{first.id});
    EXPECT_EQ(opened, QList<int>{first.productId});

    // A product the procedure does not return: nothing more happens.
    run(u"DELETE FROM STOK WHERE ID=:ID"_s, {{u"ID"_s, first.productId}});
    // The advertisement is still on show but its product is gone. Neither list may grow, so the
    // choice is to be reported only once the product has been found, and a missing product is not
    // an error for the user.
    form.advertisementClicked();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(chosen.size(), 1);
    EXPECT_TRUE(m_dialogs.errors().isEmpty()) << qPrintable(m_dialogs.errors().join(u'\n'));
}

} // namespace
