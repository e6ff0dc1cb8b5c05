#include "app/program.h"
#include "data/tdm.h"
#include "devdb/democredentials.h"
#include "shell/b2bmain.h"
#include "shell/fbanner.h"
#include "support/devdbfixture.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// A program folder holding the shipped kind of b2b.ini (no directory server) and a demo ERP.
class ProgramInEmbeddedDefault : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(QFile::copy(DevDbTest::pristineErp(), m_folder.filePath(u"demo-erp.sqlite"_s)));
        QFile ini(m_folder.filePath(u"b2b.ini"_s));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Directory]\nServer=\n[Fallback]\nDriver=SQLITE\nDataSource=demo-erp.sqlite\n");
    }

    QTemporaryDir m_folder;
};

// Every window is made once, up front, and lives for the whole run: a window opened later is
// there at once and keeps what the dealer left in it. The data module comes first, because the
// windows hold it, and stays closed: nothing reaches the database before the login window runs
// the start-up.
TEST_F(ProgramInEmbeddedDefault, MakesEveryWindowOnceAfterTheClosedDataModule)
{
    App::Program program(m_folder.path());
    const QStringList made = program.creationOrder();
    ASSERT_FALSE(made.isEmpty());
    EXPECT_EQ(made.first(), u"TDM"_s);
    EXPECT_EQ(QSet<QString>(made.cbegin(), made.cend()).size(), made.size()) << "each once";
    for (const QString &window : {u"TB2BMain"_s,
                                  u"TLoginForm"_s,
                                  u"TSearchForm"_s,
                                  u"TBasketForm"_s,
                                  u"TStokIncele"_s,
                                  u"TExtreForm"_s,
                                  u"TCari"_s,
                                  u"TFBanner"_s}) {
        EXPECT_TRUE(made.contains(window)) << qPrintable(window);
    }
    EXPECT_FALSE(program.dataModule().isConnected());
    for (const Data::Dataset *dataset : program.dataModule().datasets())
        EXPECT_FALSE(dataset->isOpen()) << qPrintable(dataset->name());
    // The login banner belongs to the main window: no taskbar entry, never hidden behind it.
    EXPECT_NE(program.mainWindow()->findChild<Shell::TFBanner *>(), nullptr);
}

TEST_F(ProgramInEmbeddedDefault, LoginWindowShowsModalOverTheHiddenMainWindowAndConnects)
{
    ScriptedDialogs dialogs;
    App::Program program(m_folder.path(), &dialogs);
    program.start();
    EXPECT_FALSE(program.mainWindow()->isVisible());
    EXPECT_TRUE(program.loginWindow()->isVisible());
    EXPECT_EQ(program.loginWindow()->windowModality(), Qt::ApplicationModal);

    // Under the offscreen platform activation is delivered as an event.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(program.loginWindow(), &activate);
    ASSERT_TRUE(program.dataModule().isConnected())
        << program.dataModule().lastError().text.toStdString();

    Data::Dataset &count = *program.dataModule().BasketCount;
    count.setSql(u"SELECT COUNT(*) FROM STOK"_s);
    ASSERT_TRUE(count.open());
    EXPECT_GT(count.field(0).toInt(), 0);

    // A second activation with the same answer leaves the open dataset alone.
    QApplication::sendEvent(program.loginWindow(), &activate);
    EXPECT_TRUE(count.isOpen());
}

// Closing a box of the start-up sequence gives the focus back to the login window; that
// activation must not run the sequence again, or the box would come back for ever.
TEST_F(ProgramInEmbeddedDefault, TheStartupsOwnMessageDoesNotRunItAgain)
{
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(u"Test.tn"_s)); // the probe file cannot be written
    ScriptedDialogs dialogs;
    App::Program program(m_folder.path(), &dialogs);
    program.start();
    QEvent activate(QEvent::WindowActivate);
    const QString notWritable = u"Lütfen uygulamayı yönetici olarak çalıştırın"_s;

    QApplication::sendEvent(program.loginWindow(), &activate);
    EXPECT_EQ(dialogs.messages(), QStringList{notWritable});
    QApplication::sendEvent(program.loginWindow(), &activate); // back from that box
    EXPECT_EQ(dialogs.messages().size(), 1);
    QApplication::sendEvent(program.loginWindow(), &activate); // back from anything else
    EXPECT_EQ(dialogs.messages(), (QStringList{notWritable, notWritable}));
}

TEST_F(ProgramInEmbeddedDefault, ATerminateRequestEndsTheProgramOnce)
{
    App::Program program(m_folder.path());
    program.start();
    int terminated = 0;
    QObject::connect(&program, &App::Program::terminated, [&] { ++terminated; });
    program.loginWindow()->close();
    program.terminate();
    EXPECT_EQ(terminated, 1);
    EXPECT_FALSE(program.loginWindow()->isVisible());
}

// The demo dealer on a database built on this very computer logs in through the real windows.
TEST(ProgramOnThisComputer, TheDemoDealerLogsInAndTheMainWindowTakesOver)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    DevDb::DemoGenerator::Options options;
    options.products = 200;
    QString error;
    ASSERT_TRUE(DevDb::createDemoDatabase(folder.filePath(u"demo-erp.sqlite"_s), options, &error))
        << error.toStdString();
    QFile ini(folder.filePath(u"b2b.ini"_s));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Directory]\nServer=\n[Fallback]\nDriver=SQLITE\nDataSource=demo-erp.sqlite\n");
    ini.close();

    ScriptedDialogs dialogs;
    App::Program program(folder.path(), &dialogs);
    program.start();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(program.loginWindow(), &activate);
    ASSERT_TRUE(program.dataModule().isConnected());

    QWidget *login = program.loginWindow();
    login->findChild<QLineEdit *>(u"CariKod"_s)
        ->setText(QString::fromUtf16(DevDb::DemoCredentials::CustomerCode));
    login->findChild<QLineEdit *>(u"Sifre"_s)
        ->setText(QString::fromUtf16(DevDb::DemoCredentials::Password));
    for (QPushButton *button : login->findChildren<QPushButton *>()) {
        if (button->text() == u"Giriş"_s)
            button->click();
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u" | "_s));
    EXPECT_FALSE(login->isVisible());
    auto *main = static_cast<Shell::TB2BMain *>(program.mainWindow());
    ASSERT_TRUE(main->isVisible());
    EXPECT_EQ(main->statusText(0), u"CARİ KODU : 120.01.001"_s);
    EXPECT_TRUE(main->statusText(2).startsWith(u"Güncel Borcunuz : "_s));
    ASSERT_NE(main->page(Shell::TB2BMain::Page::Search), nullptr);
    EXPECT_TRUE(main->page(Shell::TB2BMain::Page::Search)->isVisible());
    if (qEnvironmentVariableIsSet("B2B_SCREENSHOT"))
        main->grab().save(qEnvironmentVariable("B2B_SCREENSHOT"));
}

// A reconnect after a lost link holds the window thread: the wait window is up while it runs.
TEST_F(ProgramInEmbeddedDefault, TheWaitWindowShowsWhileTheDataModuleReconnects)
{
    ScriptedDialogs dialogs;
    App::Program program(m_folder.path(), &dialogs);
    const auto waitWindow = []() -> QWidget * {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->inherits("Shell::TBekle"))
                return window;
        }
        return nullptr;
    };
    ASSERT_NE(waitWindow(), nullptr);
    EXPECT_FALSE(waitWindow()->isVisible());

    Q_EMIT program.dataModule().reconnecting();
    EXPECT_TRUE(waitWindow()->isVisible());
    Q_EMIT program.dataModule().reconnectFinished(false);
    EXPECT_FALSE(waitWindow()->isVisible());
}

// "SANAL POS" is offered only where b2b.ini says the distributor runs the payment site.
TEST_F(ProgramInEmbeddedDefault, OffersTheCardPaymentOnlyWhereTheSettingsSaySo)
{
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        QFile ini(m_folder.filePath(u"b2b.ini"_s));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Directory]\nServer=\n[Fallback]\nDriver=SQLITE\nDataSource=demo-erp.sqlite\n"
                  "[Payment]\nSite=https://odeme.example.com\n");
        ini.write(shown ? "ShowButton=1\n" : "ShowButton=0\n");
        ini.close();
        App::Program program(m_folder.path());
        auto *main = static_cast<Shell::TB2BMain *>(program.mainWindow());
        EXPECT_EQ(main->button(Shell::TB2BMain::Button::VirtualPos)->isVisibleTo(main), shown);
    }
}
