/*
 * Tests the notices of the main window over the development database: the scrolling advertisement
 * column, the announcement strip, the reply alerts and the banner. The base fixture logs a dealer
 * in, builds the main window and then the object that opens the other windows. A typical test
 * shows the window, stops the notice timers and calls the ticker's steps directly, so that each
 * tick happens at a known point. Expected values are read from the same tables the ticker reads,
 * and changes to those tables play the part of news arriving. Scripted dialogs stand in for real
 * ones, and many tests end by checking that none was shown. Tests without the window check the
 * pure arithmetic of the column's scrolling and the banner's size.
 */
#include "app/shellwindows.h"
#include "shell/advertisements.h"
#include "shell/b2bmain.h"
#include "shell/fbanner.h"

#include "data/sharedstatements.h"
#include "support/devdbfixture.h"
#include "support/screenshot.h"
#include "support/scripteddialogs.h"
#include "widgets/desktopalert.h"
#include "widgets/desktopalertstack.h"
#include "widgets/marquee.h"
#include "widgets/picturepanel.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Shell::TB2BMain;
using Timer = Shell::NoticeTicker::Timer;

namespace {

constexpr int PanelHeight = 270;
// A panel goes round on the step that would bring its top to the column's y() minus this distance.
// For a column at y 0 that limit is -150, so a top of -149 is the last one seen before the jump.
constexpr int WrapDistance = 150;

void processDeletions()
{
    // The event type is named explicitly because processEvents() can leave objects given to
    // deleteLater() waiting while no event loop returns. Tests call this before checking that a
    // QPointer has become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Encodes a plain picture in memory. JPEG is lossy, so a test should compare a decoded pixel with
// some tolerance and not with the exact colour.
QByteArray jpeg(const QColor &colour, QSize size = {300, 250})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// The main window over the development ERP with the demo dealer logged in. The ticks are driven
// by hand: every notice timer is held unless a test looks at the timers themselves.
class DealerMainWindow : public DevDbTest::SmallErp
{
protected:
    void SetUp() override
    {
        SmallErp::SetUp();
        // A failed ASSERT in the base SetUp() only leaves that function, so it has to be asked
        // about here before its results are used.
        if (HasFatalFailure())
            return;
        logIn();
        m_main = std::make_unique<TB2BMain>(m_dialogs, m_dm, m_dir.path());
        // Takes the main window by reference, so it is made after it and, in TearDown(), released
        // before it.
        m_windows = std::make_unique<App::ShellWindows>(m_dialogs, m_dm, *m_main);
        m_main->resize(1000, 700);
        m_customerId = demoCustomerId();
    }

    void TearDown() override
    {
        m_windows.reset();
        m_main.reset();
    }

    // Reopens the user dataset on exactly one row, user number 1 of the logged-in customer.
    // userName() reads its name from this row, and the reply checks depend on the row being open.
    void logIn()
    {
        logInDemoDealer();
        m_dm.UserLogin->close();
        m_dm.UserLogin->setSql(u"SELECT * FROM TVK_B2BUSERS WHERE CARIID=:C AND SIRANO=1"_s);
        m_dm.UserLogin->setParam(u"C"_s, m_dm.Cari->fieldByName(u"ID"_s).toInt());
        ASSERT_TRUE(m_dm.UserLogin->open());
        ASSERT_EQ(m_dm.UserLogin->recordCount(), 1);
    }

    void show()
    {
        m_main->show();
        // The column scrolls only while it can be seen, so tests wait until the window is really
        // on screen. ASSERT works here because the function returns void.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main.get()));
    }

    // Call this after show(), because the first showing starts the announcement and reply timers.
    // It is not a lasting lock: a later reload sets the visible column scrolling again, and a test
    // that checks whether a timer was stopped must start it first.
    void holdTimers()
    {
        for (const Timer which : {Timer::AdvertisementScroll,
                                  Timer::AdvertisementReload,
                                  Timer::Announcement,
                                  Timer::ReplyCheck})
            m_main->noticeTicker().timer(which).stop();
    }

    QWidget *column() const { return m_main->advertisementColumn(); }
    int wrapAt() const { return column()->y() - WrapDistance; }

    QStringList panelNames() const
    {
        QStringList names;
        for (const Widgets::PicturePanel *panel : m_main->noticeTicker().advertisementPanels())
            names << panel->objectName();
        return names;
    }

    // Only rows with neither a START nor a FINISH belong to the column, so this is the number of
    // panels expected after a reload when every picture decodes.
    int columnAdvertisements()
    {
        return scalar(u"SELECT COUNT(*) FROM TVK_PARAMETRE WHERE START IS NULL AND FINISH IS NULL"_s)
            .toInt();
    }

    QString userName() const { return m_dm.UserLogin->fieldByName(u"ADISOYADI"_s).toString(); }

    // Adds one message; customer 0 stands for the logged-in customer. An answered message gets a
    // reply text and ISNEW = 1, the value that the reply count looks for, while an unanswered one
    // gets ISNEW = 0 and must not raise the count.
    void addMessage(const QString &user, bool answered, int customer = 0)
    {
        run(u"INSERT INTO B2B_ONERI_SIKAYET (CARIID, USERNAME, TARIHSAAT, BASLIK, KONU, CEVAP, "
            u"ISNEW) "
            "VALUES (:C, :U, '2024-06-14 10:00:00', 'Konu başlığı', 'Metin', :R, :N)"_s,
            {{u"C"_s, customer ? customer : m_customerId},
             {u"U"_s, user},
             {u"R"_s, answered ? u"Cevap"_s : QString()},
             {u"N"_s, answered ? 1 : 0}});
    }

    // Declared before the windows that are made with it, so it is destroyed after them.
    ScriptedDialogs m_dialogs;
    std::unique_ptr<TB2BMain> m_main;
    std::unique_ptr<App::ShellWindows> m_windows;
    int m_customerId = 0;
};

} // namespace

// --- timers --------------------------------------------------------------------------------

TEST_F(DealerMainWindow, TimersStartWhereTheirTableSaysAndTakeTheirLongIntervalsAfterTheFirstTick)
{
    // From creation: only the reload, one second away.
    EXPECT_TRUE(m_main->noticeTicker().timer(Timer::AdvertisementReload).isActive());
    // The first interval is one second, so the column fills soon after the start; the tick itself
    // then sets the long interval.
    EXPECT_EQ(m_main->noticeTicker().timer(Timer::AdvertisementReload).interval(), 1000);
    for (const Timer idle : {Timer::AdvertisementScroll, Timer::Announcement, Timer::ReplyCheck})
        EXPECT_FALSE(m_main->noticeTicker().timer(idle).isActive()) << int(idle);

    m_main->noticeTicker().reloadAdvertisements();
    // 900000 ms is fifteen minutes, the pause between reloads once one has succeeded.
    EXPECT_EQ(m_main->noticeTicker().timer(Timer::AdvertisementReload).interval(), 900000);
    // Filled behind the hidden window; it scrolls once it can be seen.
    EXPECT_FALSE(m_main->noticeTicker().timer(Timer::AdvertisementScroll).isActive());
    // One pixel every 20 ms makes about 50 pixels a second.
    EXPECT_EQ(m_main->noticeTicker().timer(Timer::AdvertisementScroll).interval(), 20);

    // The first showing starts the announcement a second later and the reply check.
    show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_main->noticeTicker().timer(Timer::AdvertisementScroll).isActive());
    EXPECT_TRUE(m_main->noticeTicker().timer(Timer::Announcement).isActive());
    // As with the reload, a short first interval is replaced by the handler, here with 180000 ms,
    // or three minutes. The reply check has its one minute from the start, because its first count
    // is already taken at the showing.
    EXPECT_EQ(m_main->noticeTicker().timer(Timer::Announcement).interval(), 1000);
    EXPECT_TRUE(m_main->noticeTicker().timer(Timer::ReplyCheck).isActive());
    EXPECT_EQ(m_main->noticeTicker().timer(Timer::ReplyCheck).interval(), 60000);

    m_main->noticeTicker().refreshAnnouncement();
    EXPECT_TRUE(m_main->noticeTicker().timer(Timer::Announcement).isActive());
    EXPECT_EQ(m_main->noticeTicker().timer(Timer::Announcement).interval(), 180000);
    m_main->noticeTicker().checkReplies();
    EXPECT_TRUE(m_main->noticeTicker().timer(Timer::ReplyCheck).isActive());
    // The texts of the dialogs are printed on failure, so an unexpected error message can be read
    // straight from the test log.
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << qPrintable(m_dialogs.texts().join(u'|'));
}

TEST_F(DealerMainWindow, BeforeTheConnectionIsGivenTheColumnWaitsWithoutAnError)
{
    Data::TDM unconnected;
    TB2BMain early(m_dialogs, unconnected, m_dir.path());
    // Without a connection the reload builds nothing and leaves the interval at one second instead
    // of moving to fifteen minutes, so the column fills at the first tick after the connection is
    // there.
    early.noticeTicker().reloadAdvertisements();
    EXPECT_TRUE(early.noticeTicker().advertisementPanels().isEmpty());
    EXPECT_EQ(early.noticeTicker().timer(Timer::AdvertisementReload).interval(),
              1000); // tries again
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << qPrintable(m_dialogs.texts().join(u'|'));
}

// --- announcement --------------------------------------------------------------------------

TEST_F(DealerMainWindow, AnnouncementNewTextReplacesEqualTextKeepsScrollingNoRowKeepsTheText)
{
    show();
    holdTimers();
    Widgets::Marquee *strip = m_main->announcementStrip();
    EXPECT_FALSE(strip->hasItem());
    const QString first = scalar(u"SELECT REKLAMTEXT FROM REKLAM"_s).toString();
    ASSERT_FALSE(first.isEmpty());

    m_main->noticeTicker().refreshAnnouncement();
    ASSERT_TRUE(strip->hasItem());
    EXPECT_EQ(strip->text(), first);
    EXPECT_TRUE(strip->isRunning());
    // Each advance() moves the text by one. An offset other than 0 is needed here, otherwise a
    // strip that wrongly started again could not be told from one that went on.
    for (int i = 0; i < 7; ++i)
        strip->advance();
    ASSERT_EQ(strip->offset(), 7);

    m_main->noticeTicker().refreshAnnouncement(); // the same text: the strip goes on where it was
    EXPECT_EQ(strip->offset(), 7);
    // Half the strip's width brings the text well into view for the screenshot. The offset reached
    // is then kept through another refresh with the same text.
    for (int i = 0; i < strip->width() / 2; ++i)
        strip->advance();
    EXPECT_FALSE(saveScreenshot(*m_main, m_dir.path(), u"b2b-announcement.png"_s).isEmpty());
    const int scrolled = strip->offset();
    m_main->noticeTicker().refreshAnnouncement();
    EXPECT_EQ(strip->offset(), scrolled);

    // The new text holds markup: text() must return it unchanged, while accessibleName() must give
    // only the words a screen reader should speak. The offset returns to 0, so new text enters
    // from the right.
    run(u"UPDATE REKLAM SET REKLAMTEXT = '<b>Yeni</b> duyuru'"_s);
    m_main->noticeTicker().refreshAnnouncement();
    EXPECT_EQ(strip->text(), u"<b>Yeni</b> duyuru"_s);
    EXPECT_EQ(strip->offset(), 0);
    EXPECT_EQ(strip->accessibleName(), u"Yeni duyuru"_s);

    // An empty table is not an error: the last text stays, and the timer goes on so that a later
    // announcement is still picked up.
    run(u"DELETE FROM REKLAM"_s);
    m_main->noticeTicker().refreshAnnouncement();
    EXPECT_EQ(strip->text(), u"<b>Yeni</b> duyuru"_s);
    EXPECT_TRUE(m_main->noticeTicker().timer(Timer::Announcement).isActive());
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << qPrintable(m_dialogs.texts().join(u'|'));
}

TEST_F(DealerMainWindow, AnnouncementThatFailsIsShownAndEndsTheRefreshes)
{
    show();
    holdTimers();
    // holdTimers() has stopped this timer. It is started again so that finding it inactive
    // afterwards proves that the failed refresh stopped it.
    m_main->noticeTicker().timer(Timer::Announcement).start();
    // Dropping the table makes the query itself fail, unlike the empty table above. One error is
    // shown and the timer stops, so the user doesn't get the same message every three minutes.
    run(u"DROP TABLE REKLAM"_s);
    m_main->noticeTicker().refreshAnnouncement();
    EXPECT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_FALSE(m_main->noticeTicker().timer(Timer::Announcement).isActive());
}

TEST_F(DealerMainWindow, MarqueeTextComesInAtTheRightAndStartsAgainOnceGoneAtTheLeft)
{
    show();
    holdTimers();
    Widgets::Marquee *strip = m_main->announcementStrip();
    strip->setText(u"DUYURU"_s);
    // The text has to cross the whole strip and then its own width before it is gone. With a strip
    // of 1000 and a text of 60 that is 1060 steps.
    const int travel = strip->width() + strip->textWidth();
    // Counting from 1 makes travel - 1 steps, 1059 in the example, which leaves the offset one
    // short of the turn. The single advance() after the loop must then bring it to 0 and not to
    // 1060.
    for (int i = 1; i < travel; ++i)
        strip->advance();
    EXPECT_EQ(strip->offset(), travel - 1);
    strip->advance();
    EXPECT_EQ(strip->offset(), 0);
}

// --- advertisement column ------------------------------------------------------------------

TEST_F(DealerMainWindow, ReloadBuildsAPanelPerAdvertisementBelowTheColumnWithItsCachedPicture)
{
    show();
    holdTimers();
    m_main->noticeTicker().reloadAdvertisements();
    const QList<Widgets::PicturePanel *> panels = m_main->noticeTicker().advertisementPanels();
    ASSERT_EQ(panels.size(), columnAdvertisements());
    ASSERT_GE(panels.size(), 2);

    // Ordered by ID because the panels are expected in that order; row k is compared with panel k
    // below.
    const Data::ResultSet rows = run(
        u"SELECT STOKID, DETAIL, PIC FROM TVK_PARAMETRE WHERE START IS NULL AND FINISH IS NULL ORDER BY ID"_s);
    for (int k = 0; k < panels.size(); ++k) {
        const Widgets::PicturePanel *panel = panels[k];
        const int product = rows.at(k, 0).toInt();
        EXPECT_EQ(panel->objectName(), u"stok%1"_s.arg(product));
        EXPECT_EQ(panel->caption(), rows.at(k, 1).toString());
        EXPECT_EQ(panel->size(), QSize(150, 270));
        // The panels start one below the other, out of sight. In a column 600 high the first top
        // is at 870 and the second at 1140, so the first panel begins a whole panel height below
        // the lower edge.
        EXPECT_EQ(panel->pos(), QPoint(24, column()->height() + (k + 1) * PanelHeight));
        // The cache holds one file per product, named by the product's ID.
        const QString cached = QDir(m_main->tempFolder()).filePath(u"%1.jpg"_s.arg(product));
        QFile file(cached);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(cached);
        // The cached file must hold the table's bytes exactly; a picture decoded and saved again
        // would differ.
        EXPECT_EQ(file.readAll(), rows.at(k, 2).toByteArray());
        EXPECT_EQ(panel->picture(), QImage(cached));
    }

    // Scrolled into view, the column shows the pictures with their captions.
    for (int i = 0; i < column()->height() + PanelHeight - 20; ++i)
        m_main->noticeTicker().scrollAdvertisements();
    // The first panel started at the column's height + 270 and has moved up by the height + 250,
    // so its top is now at 20 and it can be seen whole if the column is high enough.
    EXPECT_FALSE(saveScreenshot(*m_main, m_dir.path(), u"b2b-advertisements.png"_s).isEmpty());
    const QImage shown = column()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int inView = 0;
    for (const Widgets::PicturePanel *panel : panels) {
        // pictureRect() is relative to the panel; moving it by the panel's position gives the
        // place in the grabbed image of the column.
        const QRect picture = panel->pictureRect().translated(panel->pos());
        // The caption area is what remains of the panel under the picture: 270 - 125 = 145 pixels
        // high.
        const QRect caption = QRect(panel->pos(), panel->size()).adjusted(0, picture.height(), 0, 0);
        // Panels cut off by an edge are skipped, because their pixels can't be compared in full.
        if (!shown.rect().contains(picture) || !shown.rect().contains(caption))
            continue;
        ++inView;
        // The panel's own picture, stretched to 150 x 125, where the panel is.
        const QImage expected = panel->picture()
                                    .scaled(picture.size(),
                                            Qt::IgnoreAspectRatio,
                                            Qt::SmoothTransformation)
                                    .convertToFormat(QImage::Format_RGB32);
        const QImage drawn = shown.copy(picture);
        // Adds up the differences of the three colour channels over every pixel. Exact equality
        // would be too strict, since drawing and scaled() may round differently.
        qint64 difference = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor a = drawn.pixelColor(x, y), b = expected.pixelColor(x, y);
                difference += qAbs(a.red() - b.red()) + qAbs(a.green() - b.green())
                              + qAbs(a.blue() - b.blue());
            }
        // Dividing by 3 x width x height gives the mean difference per channel on a scale of 0 to
        // 255. A few stray pixels pass, while a wrong or shifted picture would raise the mean.
        EXPECT_LT(difference / (3 * drawn.width() * drawn.height()), 8)
            << qPrintable(panel->objectName());
        // The caption under it is drawn: text darker than the column behind it.
        const QColor behind = column()->palette().color(QPalette::Window);
        // Counts the pixels more than 80 lightness levels darker than the background. This shows
        // that text was drawn without depending on the font or on its smoothing.
        int ink = 0;
        for (int y = caption.top(); y <= caption.bottom(); ++y)
            for (int x = caption.left(); x <= caption.right(); ++x)
                ink += shown.pixelColor(x, y).lightness() < behind.lightness() - 80;
        EXPECT_GT(ink, 30) << qPrintable(panel->caption());
    }
    // Without this the loop could skip every panel and the test would pass with nothing compared.
    EXPECT_GE(inView, 1);
}

// A lone advertisement leaves the column at the top and comes back directly under itself.
TEST_F(DealerMainWindow, OneAdvertisementComesBackDirectlyUnderItself)
{
    show();
    holdTimers();
    // Leaves a single row, the one with the lowest ID that has no START.
    run(u"DELETE FROM TVK_PARAMETRE WHERE ID <> (SELECT MIN(ID) FROM TVK_PARAMETRE WHERE START IS NULL)"_s);
    m_main->noticeTicker().reloadAdvertisements();
    ASSERT_EQ(m_main->noticeTicker().advertisementPanels().size(), 1);
    const Widgets::PicturePanel *panel = m_main->noticeTicker().advertisementPanels().first();
    const int start = column()->height() + PanelHeight;
    ASSERT_EQ(panel->y(), start);

    // With a column 600 high at y 0 the panel starts at 870 and the limit is -150, so 1019 steps
    // bring it to -149. The next step puts it at -150 + 270 = 120, and the one after that moves on
    // normally to 119.
    for (int step = 0; step < start - wrapAt() - 1; ++step)
        m_main->noticeTicker().scrollAdvertisements();
    ASSERT_EQ(panel->y(), wrapAt() + 1);
    m_main->noticeTicker().scrollAdvertisements();
    EXPECT_EQ(panel->y(), wrapAt() + PanelHeight); // its own top plus its height
    m_main->noticeTicker().scrollAdvertisements();
    EXPECT_EQ(panel->y(), wrapAt() + PanelHeight - 1);
}

// The tops of the panels before and after a single scroll step, in panel order and not in order of
// height on the screen.
struct ScrollCase
{
    const char *name;
    QList<int> before;
    QList<int> after;
};

// GoogleTest finds this overload through the type's namespace and prints the case's name instead
// of its raw bytes.
void PrintTo(const ScrollCase &c, std::ostream *os)
{
    *os << c.name;
}

class ColumnStep : public ::testing::TestWithParam<ScrollCase>
{};

// Panels 270 high that go round at -150.
TEST_P(ColumnStep, MovesEveryPanelUpAndSendsOneThatLeavesUnderThePanelBeforeIt)
{
    // scroll() changes the list in place, so it works on a copy of the parameter.
    QList<int> tops = GetParam().before;
    Shell::Advertisements::scroll(tops, PanelHeight, -WrapDistance);
    EXPECT_EQ(tops, GetParam().after);
}

// The panels move in list order, and one that reaches the limit goes 270 below the current top of
// its predecessor. For {-149, 121, 391} the first is placed from the last, which still stands at
// 391, giving 661. For {391, -149, 121} the predecessor has already moved to 390, giving 660. A
// lone panel is its own predecessor: -150 + 270 = 120.
INSTANTIATE_TEST_SUITE_P(
    Advertisements,
    ColumnStep,
    ::testing::Values(
        ScrollCase{"every panel up a pixel", {700, 970, 1240}, {699, 969, 1239}},
        ScrollCase{"a lone panel under itself", {-149}, {120}},
        // The last panel has not moved yet when the first goes under it: a pixel more between.
        ScrollCase{"the first under the last", {-149, 121, 391}, {661, 120, 390}},
        ScrollCase{"a later one under the one before it", {391, -149, 121}, {390, 660, 120}},
        ScrollCase{"empty column", {}, {}}),
    [](const auto &info) {
        std::string name = info.param.name;
        // GoogleTest takes only letters, digits and underscores in the name of a parameterised
        // test, so the spaces of the readable names are replaced.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// The table is read once per run and a cached picture is never written again.
TEST_F(DealerMainWindow, ASecondReloadShowsTheSameCachedPicturesEvenAfterTheTableChanged)
{
    show();
    holdTimers();
    m_main->noticeTicker().reloadAdvertisements();
    const QStringList names = panelNames();
    QList<QImage> pictures;
    QStringList captions;
    for (const Widgets::PicturePanel *panel : m_main->noticeTicker().advertisementPanels()) {
        pictures << panel->picture();
        captions << panel->caption();
    }
    // The QPointer becomes null when the panel is destroyed. It shows later that the reload built
    // new panels and did not leave the old ones behind.
    QPointer<Widgets::PicturePanel> old = m_main->noticeTicker().advertisementPanels().first();

    const QByteArray red = jpeg(Qt::red);
    // Every existing row gets another picture and caption, and one new row is added. A reload that
    // read the table again would therefore differ in the pictures, the captions and the number of
    // panels.
    run(u"UPDATE TVK_PARAMETRE SET PIC = :P, DETAIL = 'DEĞİŞTİ'"_s, {{u"P"_s, red}});
    const int newProduct = scalar(u"SELECT MAX(ID) FROM STOK"_s).toInt();
    run(u"INSERT INTO TVK_PARAMETRE (STOKID, DETAIL, PIC) VALUES (:S, 'YENİ', :P)"_s,
        {{u"S"_s, newProduct}, {u"P"_s, red}});

    m_main->noticeTicker().reloadAdvertisements(); // fifteen minutes later
    // The old panels may still be waiting for their deferred deletion; without this step the
    // QPointer check could find one alive.
    processDeletions();
    EXPECT_FALSE(old);
    EXPECT_EQ(panelNames(), names);
    for (int k = 0; k < names.size(); ++k) {
        EXPECT_EQ(m_main->noticeTicker().advertisementPanels()[k]->picture(), pictures[k]) << k;
        EXPECT_EQ(m_main->noticeTicker().advertisementPanels()[k]->caption(), captions[k]) << k;
    }

    // Even a run that reads the table anew keeps the pictures it has cached.
    m_dm.Reklam->close();
    // With the dataset closed, the reload has to read the table again, as a new run does. The new
    // captions and the extra row now appear, but products that already have a cached file keep the
    // old picture.
    m_main->noticeTicker().reloadAdvertisements();
    ASSERT_EQ(m_main->noticeTicker().advertisementPanels().size(), names.size() + 1);
    for (int k = 0; k < names.size(); ++k) {
        EXPECT_EQ(m_main->noticeTicker().advertisementPanels()[k]->picture(), pictures[k]) << k;
        EXPECT_EQ(m_main->noticeTicker().advertisementPanels()[k]->caption(), u"DEĞİŞTİ"_s);
    }
    const QImage fresh = m_main->noticeTicker().advertisementPanels().last()->picture();
    // The added product had no cached file, so it shows the table's red picture. The limit of 200
    // instead of 255 allows for the loss in the JPEG.
    EXPECT_GT(QColor(fresh.pixel(10, 10)).red(), 200);
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << qPrintable(m_dialogs.texts().join(u'|'));
}

// Nobody sees the column under a page or in a minimised window: it rests there and goes on
// where it was once it shows again.
TEST_F(DealerMainWindow, TheColumnScrollsOnlyWhileItCanBeSeen)
{
    show();
    holdTimers();
    m_main->noticeTicker().reloadAdvertisements();
    // The second round handles events that were posted while the first was being worked off, such
    // as the follow-up of a hide or a change of window state.
    const auto settle = [] {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    const auto tops = [this] {
        QList<int> y;
        for (const Widgets::PicturePanel *panel : m_main->noticeTicker().advertisementPanels())
            y << panel->y();
        return y;
    };
    settle();
    // holdTimers() ran before the reload, so this also shows that filling a visible column starts
    // its scrolling. The rest of this test needs the real timer to run.
    ASSERT_TRUE(m_main->noticeTicker().isColumnScrolling());
    // Long enough for about five steps of 20 ms.
    QTest::qWait(100);
    const QList<int> before = tops();

    m_main->openProductSearch(); // the page covers the whole work area
    settle();
    EXPECT_FALSE(m_main->noticeTicker().isColumnScrolling());
    // A step that fell due while the page was being made may still have run before the column
    // learnt it is covered (a slower computer takes longer than a step to open it); none after.
    const QList<int> covered = tops();
    // The first panel's top falls by one for each step, so this difference is the number of steps
    // that ran after the positions were noted.
    EXPECT_LE(before.first() - covered.first(), 1);
    QTest::qWait(100);
    EXPECT_EQ(tops(), covered);

    m_main->page(TB2BMain::Page::Search)->hide();
    settle();
    EXPECT_TRUE(m_main->noticeTicker().isColumnScrolling());
    QTest::qWait(100);
    const QList<int> resumed = tops();
    // About five steps fit into the wait. The limit of 20 leaves room for a slow computer but
    // rules out a column that catches up on the time it was covered.
    EXPECT_NE(resumed, before);
    // Where it was: a step at a time from the same place, not from the start.
    EXPECT_LT(before.first() - resumed.first(), 20);

    // Minimising is a separate case from being covered by a page: the column itself isn't hidden,
    // yet scrolling has to stop and start again with the window state.
    m_main->setWindowState(Qt::WindowMinimized);
    settle();
    EXPECT_FALSE(m_main->noticeTicker().isColumnScrolling());
    m_main->setWindowState(Qt::WindowNoState);
    settle();
    EXPECT_TRUE(m_main->noticeTicker().isColumnScrolling());

    m_main->hide();
    settle();
    EXPECT_FALSE(m_main->noticeTicker().isColumnScrolling());
}

// A picture that cannot be shown is never cached, so it cannot come back at every start or
// reload; its advertisement is left out and the others go round.
TEST_F(DealerMainWindow, APictureThatDoesNotDecodeIsNeitherCachedNorShownAndTheOthersGoOn)
{
    show();
    holdTimers();
    const Data::ResultSet rows = run(
        u"SELECT ID, STOKID FROM TVK_PARAMETRE WHERE START IS NULL AND FINISH IS NULL ORDER BY ID"_s);
    // Three rows are needed: row 0 stays good, row 1 loses its picture and row 2 gets bytes that
    // are no picture.
    ASSERT_GE(rows.rowCount(), 3);
    const auto cacheOf = [&](int row) {
        return QDir(m_main->tempFolder()).filePath(u"%1.jpg"_s.arg(rows.at(row, 1).toInt()));
    };
    run(u"UPDATE TVK_PARAMETRE SET PIC = NULL WHERE ID = :I"_s, {{u"I"_s, rows.at(1, 0)}});
    run(u"UPDATE TVK_PARAMETRE SET PIC = :P WHERE ID = :I"_s,
        {{u"P"_s, QByteArray("no picture at all")}, {u"I"_s, rows.at(2, 0)}});

    // Two passes are needed because a bad picture written to the cache by the first would only
    // show its effect when the second looks there. Closing the dataset makes both passes read the
    // table.
    for (int reload = 0; reload < 2; ++reload) {
        m_dm.Reklam->close(); // as a new run reads the table
        m_main->noticeTicker().reloadAdvertisements();
        processDeletions();
        EXPECT_TRUE(m_dialogs.shown().isEmpty()) << qPrintable(m_dialogs.texts().join(u'|'));
        EXPECT_EQ(m_main->noticeTicker().advertisementPanels().size(), rows.rowCount() - 2);
        EXPECT_FALSE(panelNames().contains(u"stok%1"_s.arg(rows.at(1, 1).toInt())));
        EXPECT_FALSE(panelNames().contains(u"stok%1"_s.arg(rows.at(2, 1).toInt())));
        EXPECT_FALSE(QFile::exists(cacheOf(1)));
        EXPECT_FALSE(QFile::exists(cacheOf(2)));
    }

    // A cached file that no longer decodes is replaced by the table's picture.
    QFile broken(cacheOf(0));
    // Overwrites the good cached file with text, so the file still exists. Testing only for its
    // existence would keep the broken picture; it has to be decoded to notice.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("no picture");
    broken.close();
    m_dm.Reklam->close();
    m_main->noticeTicker().reloadAdvertisements();
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << qPrintable(m_dialogs.texts().join(u'|'));
    ASSERT_FALSE(m_main->noticeTicker().advertisementPanels().isEmpty());
    EXPECT_EQ(m_main->noticeTicker().advertisementPanels().first()->objectName(),
              u"stok%1"_s.arg(rows.at(0, 1).toInt()));
    // The file decodes again, so the reload wrote the table's picture back to the cache and did
    // not merely show it from memory.
    EXPECT_FALSE(QImage(cacheOf(0)).isNull());
}

// --- advertisement click -------------------------------------------------------------------

class AdvertisementClick : public DealerMainWindow
{
protected:
    void SetUp() override
    {
        DealerMainWindow::SetUp();
        if (HasFatalFailure())
            return;
        // Takes the place of the product detail window: it notes the product's ID and its
        // discounted price and opens nothing, so a test can check what a click would have shown.
        m_windows->setProductDetail(
            [this](Catalogue::DetailOrigin origin, const Catalogue::ProductRow &product) {
                EXPECT_EQ(origin, Catalogue::DetailOrigin::Advertisement);
                m_opened << product.value(u"ID"_s).toInt();
                m_prices << product.value(u"ISKONTOLUSU"_s).toDouble();
                return false;
            });
    }

    // The price the search gives the customer for the product.
    double searchPrice(int customer, int product)
    {
        // Borrows the search dataset of the data module and leaves it open on the result. The
        // parameter named @carigrupid is given the customer's ID here, not a group's.
        Data::Dataset &search = *m_dm.TESTARA;
        search.close();
        search.setParam(u"@carigrupid"_s, customer);
        search.setParam(u"@SFIELD"_s,
                        scalar(u"SELECT KOD FROM STOK WHERE ID=:I"_s, {{u"I"_s, product}})
                            .toString());
        EXPECT_TRUE(search.open()) << qPrintable(search.lastError().text);
        // The search goes by the product's code and may return further rows, so the wanted one is
        // picked by its ID.
        for (int row = 0; row < search.recordCount(); ++row) {
            if (search.value(row, u"ID"_s).toInt() == product)
                return search.value(row, u"ISKONTOLUSU"_s).toDouble();
        }
        // ASSERT can't be used in a function that returns a value. The failure is recorded here
        // and -1 returned, so the caller's comparison goes on.
        ADD_FAILURE() << "product " << product << " not found by the search";
        return -1;
    }

    // Filled together by the handler set in SetUp(): entry n of both lists belongs to the same
    // opening.
    QList<int> m_opened;
    QList<double> m_prices;
};

TEST_F(AdvertisementClick, AClickOnThePictureOpensTheDetailOfTheProductAtTheDealersPrice)
{
    show();
    holdTimers();
    // An arbitrary mark. The click must open its product without changing the chosen
    // advertisement, so the value is expected unchanged at the end.
    m_windows->setChosenAdvertisement(77);
    m_main->noticeTicker().reloadAdvertisements();
    Widgets::PicturePanel *panel = m_main->noticeTicker().advertisementPanels().at(1);
    // Drops the four letters of "stok" from the panel's name: "stok123" gives product 123.
    const int product = panel->objectName().mid(4).toInt();
    // A reload places the panels below the visible part of the column, so this one is brought to
    // where a user could click it.
    panel->move(24, 10); // in view

    // The picture is 125 high, so y 200 lies in the caption and y 60, in the second click, lies in
    // the picture. Only the picture reacts.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(75, 200)); // the caption: nothing
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_opened.isEmpty());

    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(75, 60));
    // The detail need not open within the mouse event itself, so the test waits up to two seconds
    // while events are processed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_opened.isEmpty(); }, 2000));
    EXPECT_EQ(m_opened, QList<int>{product});
    // The column passes the customer's group to the procedure, while searchPrice() passes the
    // customer's ID to the search. The prices must agree all the same.
    EXPECT_EQ(m_dm.reklamurun->param(u"@carigrupid"_s),
              m_dm.Cari->fieldByName(u"OZELGRUP5"_s).toInt());
    EXPECT_DOUBLE_EQ(m_prices.first(), searchPrice(m_customerId, product));
    EXPECT_EQ(m_windows->chosenAdvertisement(), 77);
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << qPrintable(m_dialogs.texts().join(u'|'));
}

TEST_F(AdvertisementClick, AProductTheProcedureDoesNotReturnOpensNothing)
{
    // No product with this ID is expected, so the procedure returns no row. That is not reported
    // as an error: the handler isn't called and no dialog appears.
    m_main->noticeTicker().openAdvertisement(999999);
    EXPECT_TRUE(m_opened.isEmpty());
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << qPrintable(m_dialogs.texts().join(u'|'));
}

// Both callers of "reklamsearch;1" get the customer's own price, and a customer group's ID
// prices as that group: a click never puts a product in the basket at another price.
enum class Caller { ColumnPassesTheGroup, SearchPicturesPassTheCustomer, AnotherGroup };

struct PricingCase
{
    const char *name;
    Caller caller;
};

void PrintTo(const PricingCase &c, std::ostream *os)
{
    *os << c.name;
}

// The base already is a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second fixture base.
class AdvertisedPrice : public AdvertisementClick, public ::testing::WithParamInterface<PricingCase>
{};

TEST_P(AdvertisedPrice, IsTheSearchPriceOfTheCustomerWhoseGroupItIs)
{
    const int product
        = scalar(u"SELECT STOKID FROM TVK_PARAMETRE WHERE START IS NULL ORDER BY ID"_s).toInt();
    const int discountGroup
        = scalar(u"SELECT OZELGRUP8 FROM STOK WHERE ID=:I"_s, {{u"I"_s, product}}).toInt();
    const int dealerGroup = m_dm.Cari->fieldByName(u"OZELGRUP5"_s).toInt();
    // Any customer from a group other than the dealer's will do. The search price of this customer
    // is the one expected when that group's ID is passed.
    const int otherCustomer = scalar(u"SELECT MIN(ID) FROM CARI WHERE OZELGRUP5 <> :G"_s,
                                     {{u"G"_s, dealerGroup}})
                                  .toInt();
    const int otherGroup
        = scalar(u"SELECT OZELGRUP5 FROM CARI WHERE ID=:I"_s, {{u"I"_s, otherCustomer}}).toInt();
    ASSERT_GT(otherCustomer, 0);
    // Replaces the discounts for the product's group with two known rows, 10 and 5 for the
    // dealer's group and 25 and 0 for the other, so that the result doesn't depend on the demo
    // data.
    run(u"DELETE FROM ISKMATRIS_GRUP WHERE STOKGRUPID=:D"_s, {{u"D"_s, discountGroup}});
    run(u"INSERT INTO ISKMATRIS_GRUP (CARIGRUPID, STOKGRUPID, ISKONTO1, ISKONTO2) VALUES (:A, :D, 10, 5), (:B, :D, 25, 0)"_s,
        {{u"A"_s, dealerGroup}, {u"B"_s, otherGroup}, {u"D"_s, discountGroup}});
    // If both customers paid the same, the comparison below would pass whichever group the
    // procedure had used.
    ASSERT_NE(searchPrice(m_customerId, product), searchPrice(otherCustomer, product));

    int passed = 0;
    // The customer whose search price is expected. It changes only for the foreign group; the
    // dealer's group and the dealer's own ID must both lead to the dealer's price.
    int pricedAs = m_customerId;
    switch (GetParam().caller) {
    case Caller::ColumnPassesTheGroup:
        passed = dealerGroup;
        break;
    case Caller::SearchPicturesPassTheCustomer:
        passed = m_customerId;
        break;
    case Caller::AnotherGroup:
        passed = otherGroup;
        pricedAs = otherCustomer;
        break;
    }
    // The same dataset that a click on the column uses. It is closed first, so that the new
    // parameters take effect when it opens.
    Data::Dataset &advertised = *m_dm.reklamurun;
    advertised.close();
    advertised.setParam(u"@carigrupid"_s, passed);
    advertised.setParam(u"@SFIELD"_s, product);
    ASSERT_TRUE(advertised.open()) << qPrintable(advertised.lastError().text);
    ASSERT_EQ(advertised.recordCount(), 1);
    EXPECT_DOUBLE_EQ(advertised.fieldByName(u"ISKONTOLUSU"_s).toDouble(),
                     searchPrice(pricedAs, product));

    // Only this caller goes through the ticker, so here the whole way from the opening to the
    // price handed to the detail is checked as well.
    if (GetParam().caller == Caller::ColumnPassesTheGroup) {
        m_main->noticeTicker().openAdvertisement(product);
        ASSERT_EQ(m_prices.size(), 1);
        EXPECT_DOUBLE_EQ(m_prices.first(), searchPrice(m_customerId, product));
    }
}

INSTANTIATE_TEST_SUITE_P(
    ReklamSearch,
    AdvertisedPrice,
    ::testing::Values(PricingCase{"ColumnPassesTheDealersGroup", Caller::ColumnPassesTheGroup},
                      PricingCase{"SearchPicturesPassTheDealersId",
                                  Caller::SearchPicturesPassTheCustomer},
                      PricingCase{"AnotherGroupsIdPricesAsThatGroup", Caller::AnotherGroup}),
    [](const auto &info) { return std::string(info.param.name); });

// --- reply alerts --------------------------------------------------------------------------

TEST_F(DealerMainWindow, TheAlertIsRaisedOnlyWhenTheAnsweredCountPassesTheHighestSeen)
{
    show();
    holdTimers();
    // The same count the ticker is expected to make: answered messages of this user at this
    // customer.
    const int answered
        = scalar(u"SELECT COUNT(*) FROM B2B_ONERI_SIKAYET WHERE CARIID=:C AND USERNAME=:U AND ISNEW=1"_s,
                 {{u"C"_s, m_customerId}, {u"U"_s, userName()}})
              .toInt();
    ASSERT_GE(answered, 1);
    // The replies already there become the starting mark, so old answers don't raise an alert at
    // each start.
    EXPECT_EQ(m_main->noticeTicker().seenReplies(), answered); // taken when the window was shown

    m_main->noticeTicker().checkReplies();
    EXPECT_TRUE(m_main->noticeTicker().alerts()->alerts().isEmpty());

    // Another user of the customer, or the same name at another customer: nothing for this user.
    addMessage(u"MEHMET YILMAZ"_s, true);
    // This row matches the user's name but belongs to another customer. Together with the
    // unanswered message after it, each condition of the count is tested by a row that fails it.
    addMessage(userName(), true, scalar(u"SELECT MAX(ID) FROM CARI"_s).toInt());
    addMessage(userName(), false);
    m_main->noticeTicker().checkReplies();
    EXPECT_TRUE(m_main->noticeTicker().alerts()->alerts().isEmpty());
    EXPECT_EQ(m_main->noticeTicker().seenReplies(), answered);

    addMessage(userName(), true);
    m_main->noticeTicker().checkReplies();
    ASSERT_EQ(m_main->noticeTicker().alerts()->alerts().size(), 1);
    EXPECT_EQ(m_main->noticeTicker().seenReplies(), answered + 1);
    const Widgets::DesktopAlert *alert = m_main->noticeTicker().alerts()->alerts().first();
    EXPECT_EQ(alert->header(), u"Kestan Oto Şikayet-Önerinizi cevapladı."_s);
    EXPECT_EQ(alert->text(), u"Görüntülemek için tıklayınız."_s);
    EXPECT_TRUE(m_main->noticeTicker().timer(Timer::ReplyCheck).isActive());

    // A count that falls is not kept: the next answer alerts only past the highest seen.
    run(u"DELETE FROM B2B_ONERI_SIKAYET WHERE ID = (SELECT MAX(ID) FROM B2B_ONERI_SIKAYET)"_s);
    // Had the count started at 3, it would have risen to 4 with the first alert and now be back at
    // 3, while the mark stays at 4. The next answer makes it 4 again and raises nothing; the one
    // after makes it 5 and raises the second alert.
    m_main->noticeTicker().checkReplies();
    EXPECT_EQ(m_main->noticeTicker().seenReplies(), answered + 1);
    addMessage(userName(), true);
    m_main->noticeTicker().checkReplies();
    EXPECT_EQ(m_main->noticeTicker().alerts()->alerts().size(), 1);
    addMessage(userName(), true);
    m_main->noticeTicker().checkReplies();
    EXPECT_EQ(m_main->noticeTicker().alerts()->alerts().size(), 2);
    EXPECT_EQ(m_main->noticeTicker().seenReplies(), answered + 2);
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << qPrintable(m_dialogs.texts().join(u'|'));
}

TEST_F(DealerMainWindow, AReplyCheckThatFailsStopsTheChecksSilently)
{
    show();
    holdTimers();
    // Started by hand because holdTimers() stopped it; otherwise the inactive timer below would
    // prove nothing.
    m_main->noticeTicker().timer(Timer::ReplyCheck).start();
    const int seen = m_main->noticeTicker().seenReplies();
    run(u"DROP TABLE B2B_ONERI_SIKAYET"_s);
    m_main->noticeTicker().checkReplies();
    // Like a failed announcement this ends the timer, but without a dialog, and the mark and the
    // alerts stay as they were.
    EXPECT_FALSE(m_main->noticeTicker().timer(Timer::ReplyCheck).isActive());
    EXPECT_EQ(m_main->noticeTicker().seenReplies(), seen);
    EXPECT_TRUE(m_main->noticeTicker().alerts()->alerts().isEmpty());
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << qPrintable(m_dialogs.texts().join(u'|'));
}

// A representative's login leaves the user row closed: the first count fails, no check runs.
TEST_F(DealerMainWindow, WithoutAUserRowTheReplyChecksNeverStart)
{
    // Must come before show(), because the first showing takes the starting count from this row
    // and starts the timer only if that works.
    m_dm.UserLogin->close();
    show();
    EXPECT_FALSE(m_main->noticeTicker().timer(Timer::ReplyCheck).isActive());
    EXPECT_EQ(m_main->noticeTicker().seenReplies(), 0);
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << qPrintable(m_dialogs.texts().join(u'|'));
}

TEST_F(DealerMainWindow, TheDesktopAlertIsAFramelessPictureWithTextsNearTheCornerThatFadesAway)
{
    show();
    holdTimers();
    Widgets::DesktopAlertStack *stack = m_main->noticeTicker().alerts();
    // Short times keep the test quick; they are set before the first alert is raised so that both
    // alerts use them.
    stack->setDisplayTime(std::chrono::milliseconds{200});
    stack->setFadeTime(std::chrono::milliseconds{100});
    addMessage(userName(), true);
    m_main->noticeTicker().checkReplies();
    addMessage(userName(), true);
    m_main->noticeTicker().checkReplies();
    ASSERT_EQ(stack->alerts().size(), 2);
    // QPointers, because the alerts are destroyed after fading while the test still watches them.
    // The older alert comes first in the list and stands lower on the screen.
    QPointer<Widgets::DesktopAlert> lower = stack->alerts().at(0);
    QPointer<Widgets::DesktopAlert> upper = stack->alerts().at(1);

    EXPECT_TRUE(lower->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(lower->findChildren<QAbstractButton *>().isEmpty());
    EXPECT_FALSE(lower->findChild<QLabel *>()->pixmap().isNull());
    const QRect screen = lower->screen()->availableGeometry();
    // availableGeometry() leaves out the taskbar, so the alert has to sit within 40 pixels of the
    // usable corner and not of the physical one.
    EXPECT_LT(screen.right() - lower->geometry().right(), 40);
    EXPECT_LT(screen.bottom() - lower->geometry().bottom(), 40);
    EXPECT_LE(upper->geometry().bottom(), lower->geometry().top()); // stacked above
    EXPECT_FALSE(saveScreenshot(*lower, m_dir.path(), u"b2b-replyalert.png"_s).isEmpty());

    // The pointer is tested before isFading() is called, because the alert may be destroyed
    // between two polls.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lower && lower->isFading(); }, 2000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Carries out the deferred deletions at each poll, so the pointers can become null
            // while the test waits.
            processDeletions();
            return lower.isNull() && upper.isNull();
        },
        3000));
    EXPECT_TRUE(stack->alerts().isEmpty());
}

// --- banner --------------------------------------------------------------------------------

struct BannerCase
{
    const char *name;
    QSize picture;
    QSize window;
};

void PrintTo(const BannerCase &c, std::ostream *os)
{
    *os << c.name;
}

class BannerSize : public ::testing::TestWithParam<BannerCase>
{};

// On a 1920 x 1080 screen.
TEST_P(BannerSize, KeepsThePicturesProportions)
{
    EXPECT_EQ(Shell::TFBanner::windowSize(GetParam().picture, QSize(1920, 1080)), GetParam().window);
}

// A picture that fits the screen, even exactly, keeps its size. If either side is larger, the
// picture is scaled by the smaller of the two ratios to 1280 x 720, two thirds of the screen. For
// 800 x 1500 the width would fit but the height doesn't: 720 / 1500 = 0.48, which gives 384 x 720.
INSTANTIATE_TEST_SUITE_P(
    Banner,
    BannerSize,
    ::testing::Values(BannerCase{"SmallAtItsOwnSize", {900, 400}, {900, 400}},
                      BannerCase{"AsLargeAsTheScreenAtItsOwnSize", {1920, 1080}, {1920, 1080}},
                      // 2/3 of the height limits: 720 / 2000.
                      BannerCase{"LargeWithinTwoThirds", {3000, 2000}, {1080, 720}},
                      // 2/3 of the width limits: 1280 / 4000.
                      BannerCase{"WideWithinTwoThirdsOfTheWidth", {4000, 500}, {1280, 160}},
                      BannerCase{"TallerThanTheScreenOnly", {800, 1500}, {384, 720}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DealerMainWindow, TheBannerShowsTheFirstBannerPictureBorderlessWithItsCloseButton)
{
    show();
    holdTimers();
    Shell::TFBanner banner;
    // Hands the main window's banner step a window owned by the test, so the test can look at
    // exactly the one that showBanner() shows.
    m_windows->made().banner = &banner;
    m_main->showBanner();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&banner));

    // Decoded apart from the banner, from the row with the lowest ID, to show which of several
    // rows is taken.
    QImage stored;
    ASSERT_TRUE(
        stored.loadFromData(scalar(u"SELECT BANNER FROM IHC_BANNER ORDER BY ID"_s).toByteArray()));
    EXPECT_EQ(banner.picture(), stored);
    // The size depends on the screen the test runs on, so the expected one is calculated with the
    // rule that BannerSize checks.
    EXPECT_EQ(banner.size(), Shell::TFBanner::windowSize(stored.size(), banner.screen()->size()));
    EXPECT_TRUE(banner.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(banner.testAttribute(Qt::WA_TranslucentBackground));
    const QRect close = banner.closeButton()->geometry();
    EXPECT_LT(banner.width() - close.right(), 10);
    EXPECT_LT(close.top(), 10);
    EXPECT_FALSE(saveScreenshot(banner, m_dir.path(), u"b2b-banner.png"_s).isEmpty());
    // The stored picture fills the window, stretched; only the close button covers it.
    const QImage shown = banner.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage expected = stored
                                .scaled(shown.size(),
                                        Qt::IgnoreAspectRatio,
                                        Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_ARGB32);
    // The same mean difference as for the advertisement panels, with alpha as a fourth channel
    // because the window's background is translucent.
    qint64 difference = 0;
    qint64 compared = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            // The close button is drawn over the picture, so its pixels are left out and only the
            // others are counted in the divisor.
            if (close.contains(x, y))
                continue;
            const QColor a = shown.pixelColor(x, y), b = expected.pixelColor(x, y);
            difference += qAbs(a.red() - b.red()) + qAbs(a.green() - b.green())
                          + qAbs(a.blue() - b.blue()) + qAbs(a.alpha() - b.alpha());
            ++compared;
        }
    EXPECT_LT(difference / (4 * compared), 8);

    banner.closeButton()->click();
    EXPECT_FALSE(banner.isVisible());
    // Escape closes it too: the close button takes no focus.
    m_main->showBanner();
    // The same window is shown a second time, so this also checks that a closed banner can be used
    // again.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&banner));
    QTest::keyClick(&banner, Qt::Key_Escape);
    EXPECT_FALSE(banner.isVisible());

    // No banner row: nothing is shown.
    run(u"DELETE FROM IHC_BANNER"_s);
    m_main->showBanner();
    // The banner was already closed by Escape, so staying hidden means that showBanner() returned
    // without showing it; a missing row isn't reported as an error either.
    EXPECT_FALSE(banner.isVisible());
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << qPrintable(m_dialogs.texts().join(u'|'));
}
