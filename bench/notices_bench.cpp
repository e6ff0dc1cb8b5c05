// What the main window costs while the dealer does nothing: the announcement strip running, the
// campaign button blinking and 20 advertisements scrolling up the column a pixel every 20 ms,
// as a share of one processor core over 10 seconds under the offscreen platform. The floor is
// the same window with the column stopped. Then the same window with a page over the column, and
// minimised, where it must rest by itself. Pairs alternate (subject, floor, subject, ...) and
// the medians are reported; the closing line is "NAME ratio R (goal G)", R being processor
// time over elapsed time.

#include "benchdialogs.h"
#include "pairedrun.h"

#include "common/dialogs.h"
#include "data/sharedstatements.h"
#include "data/tdm.h"
#include "devdb/demogenerator.h"
#include "devdb/embeddedprocedures.h"
#include "shell/b2bmain.h"
#include "widgets/picturepanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int Advertisements = 20;
constexpr int IdleMs = 10000;
constexpr double Goal = 0.03;

double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Processor time over elapsed time while the event loop runs on its own for `ms`.
double idleShare(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    QElapsedTimer elapsed;
    const double start = processSeconds();
    elapsed.start();
    loop.exec();
    return (processSeconds() - start) / (double(elapsed.nsecsElapsed()) / 1e9);
}

bool run(Data::TDM &dm, const QString &sql, const QList<QPair<QString, QVariant>> &params = {})
{
    Data::ResultSet result;
    Common::Error error;
    if (dm.run(sql, params, result, error))
        return true;
    std::fprintf(stderr, "%s\n%s\n", qPrintable(error.text), qPrintable(sql));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int pairs = 1;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--pairs") == 0)
            pairs = std::max(1, std::atoi(argv[i + 1]));
    }

    QTemporaryDir folder;
    const QString erp = folder.filePath(u"erp.sqlite"_s);
    DevDb::DemoGenerator::Options options;
    options.products = 300;
    QString failure;
    if (!DevDb::createDemoDatabase(erp, options, &failure)) {
        std::fprintf(stderr, "demo ERP not built: %s\n", qPrintable(failure));
        return 1;
    }
    Data::TDM dm;
    dm.setSqliteConnection(u"Provider=SQLOLEDB.1;Data Source="_s + erp + u";"_s);
    if (!dm.open())
        return 1;
    DevDb::registerEmbeddedProcedures(dm.standIns());

    // Twenty advertisements of twenty products, with the demo's pictures.
    if (!run(dm,
             u"INSERT INTO TVK_PARAMETRE (ISSTOK, STOKID, DETAIL, PIC) "
             "SELECT 1, S.ID, S.ADI, (SELECT PIC FROM TVK_PARAMETRE WHERE PIC IS NOT NULL ORDER BY "
             "ID LIMIT 1) "
             "FROM STOK S WHERE S.ID NOT IN (SELECT STOKID FROM TVK_PARAMETRE) ORDER BY S.ID LIMIT :N"_s,
             {{u"N"_s, Advertisements}})
        || !run(dm,
                u"DELETE FROM TVK_PARAMETRE WHERE ID NOT IN (SELECT ID FROM TVK_PARAMETRE "
                "WHERE START IS NULL AND FINISH IS NULL ORDER BY ID DESC LIMIT :N)"_s,
                {{u"N"_s, Advertisements}}))
        return 1;

    dm.Cari->setSql(Data::Statements::CustomerByCode);
    dm.Cari->setParam(u"CODE"_s, u"120.01.001"_s);
    dm.UserLogin->setSql(
        u"SELECT * FROM TVK_B2BUSERS WHERE CARIID=(SELECT ID FROM CARI WHERE KOD=:K) AND SIRANO=1"_s);
    dm.UserLogin->setParam(u"K"_s, u"120.01.001"_s);
    if (!dm.Cari->open() || !dm.UserLogin->open())
        return 1;

    BenchDialogs dialogs;
    Shell::TB2BMain main(dialogs, dm, folder.path());
    main.resize(1280, 800);
    main.show();
    main.noticeTicker().reloadAdvertisements();
    main.noticeTicker().refreshAnnouncement();
    if (main.noticeTicker().advertisementPanels().size() != Advertisements || dialogs.shown() > 0) {
        std::fprintf(stderr,
                     "%lld advertisements in the column\n",
                     static_cast<long long>(main.noticeTicker().advertisementPanels().size()));
        return 1;
    }
    QTimer &scroll = main.noticeTicker().timer(Shell::NoticeTicker::Timer::AdvertisementScroll);
    // Into view first, then once round the warm-up.
    for (int i = 0; i < main.advertisementColumn()->height(); ++i)
        main.noticeTicker().scrollAdvertisements();
    idleShare(1000);

    std::vector<double> subject;
    std::vector<double> floor;
    for (int pair = 0; pair < pairs; ++pair) {
        scroll.start();
        subject.push_back(idleShare(IdleMs));
        scroll.stop();
        floor.push_back(idleShare(IdleMs));
    }
    const double share = Bench::median(subject);
    const double floorShare = Bench::median(floor);
    std::printf("\nProcessor share of one core, main window idle %d s (median of %d):\n",
                IdleMs / 1000,
                pairs);
    std::printf("  %d advertisements scrolling   %6.2f %%\n", Advertisements, 100 * share);
    std::printf("  column stopped (floor)        %6.2f %%\n", 100 * floorShare);
    std::printf("  the scrolling itself          %6.2f %%\n\n", 100 * (share - floorShare));
    std::printf("main_window_idle_20_advertisements ratio %.4f (goal %.2f)\n", share, Goal);

    // Nobody sees the column under a page or in a minimised window: the window must rest by
    // itself (nothing here stops a timer).
    scroll.start();
    auto *page = new QWidget(main.workArea());
    page->setAutoFillBackground(true);
    page->resize(main.workArea()->size());
    page->show();
    page->raise();
    std::vector<double> covered;
    for (int run = 0; run < pairs; ++run)
        covered.push_back(idleShare(IdleMs));
    delete page;
    main.setWindowState(Qt::WindowMinimized);
    std::vector<double> minimised;
    for (int run = 0; run < pairs; ++run)
        minimised.push_back(idleShare(IdleMs));
    std::printf("\n  column covered by a page      %6.2f %%\n", 100 * Bench::median(covered));
    std::printf("  window minimised              %6.2f %%\n\n", 100 * Bench::median(minimised));
    std::printf("main_window_idle_covered ratio %.4f (goal %.2f)\n", Bench::median(covered), Goal);
    std::printf("main_window_idle_minimised ratio %.4f (goal %.2f)\n",
                Bench::median(minimised),
                Goal);
    return dialogs.shown() > 0 ? 1 : 0;
}
