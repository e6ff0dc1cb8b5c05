/*
 * Builds the application's objects, connects them and drives the start-up from the login window's
 * activations. ProgramPrivate owns the data module, the services and the windows; the constructor
 * makes them first, then fills in what the main window's buttons open, and then creates the
 * start-up sequence. After start() has shown the login window, an activation runs that sequence
 * through a dialog wrapper that counts boxes, and the count decides whether the following
 * activation is skipped. A terminate request from either window, or from the sequence's outcome,
 * ends in the same method, which takes effect once.
 */
#include "program.h"

#include "ipecho.h"
#include "loginform.h"
#include "loginini.h"
#include "loginservice.h"
#include "passwordchange.h"
#include "processstarter.h"
#include "registration.h"
#include "shellwindows.h"
#include "sifredegistir.h"
#include "startupsequence.h"
#include "terminalkayit.h"

#include "account/bankahesap.h"
#include "account/cari.h"
#include "account/extreform.h"
#include "account/fatdetay.h"
#include "catalogue/detailopener.h"
#include "catalogue/firsatform.h"
#include "catalogue/gorsel.h"
#include "catalogue/searchform.h"
#include "catalogue/stokanaliz.h"
#include "catalogue/stokincele.h"
#include "common/settings.h"
#include "data/signincontext.h"
#include "data/tdm.h"
#include "devdb/embeddedprocedures.h"
#include "messages/onerisikayet.h"
#include "messages/soyaz.h"
#include "orders/basketevents.h"
#include "orders/basketform.h"
#include "orders/myordersform.h"
#include "orders/orderdetailform.h"
#include "platform/machineidentity.h"
#include "platform/secretprotector.h"
#include "shell/aboutbox.h"
#include "shell/b2bmain.h"
#include "shell/bekle.h"
#include "shell/fbanner.h"
#include "shell/themeform.h"
#include "widgets/grid/datagrid.h"
#include "widgets/qtdialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace App {

namespace {

// Counts the boxes the start-up sequence shows: closing one gives the focus back to the login
// window, and that activation must not run the sequence again, or an unwritable folder would
// show its message for ever.
class CountingDialogs : public Common::Dialogs
{
public:
    // The wrapped dialogs are held by reference and must outlive this object.
    explicit CountingDialogs(Common::Dialogs &inner)
        : m_inner(inner)
    {}

    // The count is never reset, so it says something only when compared before and after a run:
    // two boxes take it from 3 to 5, for example.
    int shown() const { return m_shown; }

    void message(const QString &text) override
    {
        // Raised before the call is passed on, so the box is already counted while it is open. The
        // other overrides keep the same order.
        ++m_shown;
        m_inner.message(text);
    }
    void error(const QString &text) override
    {
        ++m_shown;
        m_inner.error(text);
    }
    Button question(const QString &text, const QString &caption, Icon icon, Buttons buttons) override
    {
        ++m_shown;
        return m_inner.question(text, caption, icon, buttons);
    }
    int choose(const QString &text,
               const QString &caption,
               Icon icon,
               const QStringList &answers) override
    {
        ++m_shown;
        return m_inner.choose(text, caption, icon, answers);
    }
    bool input(const QString &caption, const QString &prompt, QString &value) override
    {
        ++m_shown;
        return m_inner.input(caption, prompt, value);
    }
    QString saveFile(const QString &caption,
                     const QString &suggestedName,
                     const QString &filter) override
    {
        ++m_shown;
        return m_inner.saveFile(caption, suggestedName, filter);
    }
    QString openFile(const QString &caption, const QString &filter) override
    {
        ++m_shown;
        return m_inner.openFile(caption, filter);
    }

private:
    Common::Dialogs &m_inner;
    int m_shown = 0;
};

} // namespace

// Members are built in declaration order and destroyed in reverse, and the code relies on both.
// The folder comes before the files located in it, the protector before loginIni, the settings
// before ipEcho, and the data module before the windows that refer to it. A new member belongs
// below everything it is handed at construction.
class ProgramPrivate
{
public:
    // With an empty folder this calls applicationDirPath(), which needs an application object, so
    // the QApplication must exist before a Program is made.
    ProgramPrivate(const QString &folder, Common::Dialogs *injectedDialogs)
        : programFolder(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder)
        , dialogs(injectedDialogs ? *injectedDialogs : qtDialogs)
        , settings(QDir(programFolder).filePath(u"b2b.ini"_s))
        , loginIni(QDir(programFolder).filePath(u"Login.ini"_s), protector)
        , ipEcho(settings.ipEchoSite())
        , startupDialogs(dialogs)
    {}

    QString programFolder;
    Widgets::QtDialogs qtDialogs;
    // Refers to the injected dialogs or, without any, to qtDialogs, which is declared just above
    // so that it is already built when this reference is bound.
    Common::Dialogs &dialogs;
    Common::Settings settings;
    Platform::MachineIdentity machine;
    Platform::SecretProtector protector;
    LoginIni loginIni;
    IpEcho ipEcho;
    ProcessStarter processStarter;
    // Wraps the same dialogs the windows use, but only the start-up sequence is given the wrapper,
    // so boxes shown by the windows are not counted.
    CountingDialogs startupDialogs;
    QStringList creationOrder;

    // The data module exists before the main window because the main window holds a reference
    // to it; it is created closed and does nothing until the start-up sequence connects it.
    std::unique_ptr<Data::TDM> dm;
    // Every basket operation tells it what it did; the main window's counter listens.
    Orders::BasketEvents basketEvents;
    // Who signed in: written by the login, read by the picture lookups.
    Data::SignInContext signIn;
    std::unique_ptr<Shell::TB2BMain> mainWindow;
    std::unique_ptr<Catalogue::TSearchForm> searchForm;
    std::unique_ptr<Orders::TBasketForm> basketForm;
    std::unique_ptr<Account::TExtreForm> extreForm;
    std::unique_ptr<Catalogue::TStokIncele> stokIncele;
    std::unique_ptr<Catalogue::DetailOpener> detailOpener;
    std::unique_ptr<Catalogue::TFirsatForm> firsatForm;
    std::unique_ptr<LoginService> loginService;
    std::unique_ptr<TLoginForm> loginForm;
    std::unique_ptr<Registration> registration;
    std::unique_ptr<TTerminalKayit> terminalKayit;
    std::unique_ptr<Shell::TThemeForm> themeForm;
    std::unique_ptr<Orders::TMyOrdersForm> myOrdersForm;
    std::unique_ptr<Orders::TOrderDetailForm> orderDetailForm;
    std::unique_ptr<Shell::TAboutBox> aboutBox;
    std::unique_ptr<Catalogue::TStokAnaliz> stokAnaliz;
    std::unique_ptr<PasswordChange> passwordChange;
    std::unique_ptr<TSifreDegistir> sifreDegistir;
    std::unique_ptr<Catalogue::TGorsel> gorsel;
    std::unique_ptr<Messages::TOneriSikayet> oneriSikayet;
    std::unique_ptr<Messages::TSO_Yaz> soYaz;
    std::unique_ptr<Account::TBankaHesap> bankaHesap;
    std::unique_ptr<Shell::TFBanner> banner;
    std::unique_ptr<Account::TFatDetay> fatDetay;
    std::unique_ptr<Shell::TBekle> bekle;
    std::unique_ptr<Account::TCari> cari;
    std::unique_ptr<StartupSequence> startup;
    // Last: it leaves the main window before the windows it hands out go.
    std::unique_ptr<ShellWindows> shellWindows;
    // Set when a start-up run has shown at least one box; it makes loginActivated swallow a single
    // activation.
    bool skipNextActivation = false;
    // Never goes back to false: later activations and terminate requests then return at once.
    bool terminating = false;

    // Builds a window (or the data module) and records its class, as the object itself names
    // it, at the moment it is built.
    template<typename Window, typename... Args>
    std::unique_ptr<Window> create(Args &&...args)
    {
        auto object = std::make_unique<Window>(std::forward<Args>(args)...);
        const QString className = QString::fromLatin1(object->metaObject()->className());
        // Keeps what follows the last colon, so "Shell::TB2BMain" is recorded as "TB2BMain". For a
        // name without a colon lastIndexOf gives -1, and mid(0) keeps the whole name.
        creationOrder << className.mid(className.lastIndexOf(u':') + 1);
        return object;
    }
};

Program::Program(const QString &programFolder, Common::Dialogs *dialogs, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<ProgramPrivate>(programFolder, dialogs))
{
    // The windows have to exist before wireShell, which dereferences them and passes their
    // pointers on.
    createWindows();
    wireShell();
    // A reconnect after a lost link holds the window thread up to its time-out: the wait window
    // says why. It is painted at once, without an event loop that could start another statement.
    connect(d->dm.get(), &Data::TDM::reconnecting, this, [this] {
        d->bekle->show();
        d->bekle->repaint();
    });
    connect(d->dm.get(), &Data::TDM::reconnectFinished, this, [this] { d->bekle->hide(); });

    StartupEnvironment environment = StartupEnvironment::current();
    // The program's own folder replaces the one in the environment, so the sequence works in the
    // same folder as b2b.ini and Login.ini.
    environment.programFolder = d->programFolder;
    d->startup = std::make_unique<StartupSequence>(*d->dm,
                                                   d->startupDialogs,
                                                   d->settings,
                                                   d->processStarter,
                                                   environment);

    // Connected only after the sequence has been created, because loginActivated dereferences it
    // without a check.
    connect(d->loginForm.get(), &TLoginForm::activated, this, &Program::loginActivated);
    connect(d->loginForm.get(), &TLoginForm::terminateRequested, this, &Program::terminate);
    connect(d->mainWindow.get(), &Shell::TB2BMain::terminateRequested, this, &Program::terminate);
}

// The data module, then every window once, in the order the program has always made them.
void Program::createWindows()
{
    d->dm = d->create<Data::TDM>();
    // Done before the data module is handed to the first window.
    DevDb::registerEmbeddedProcedures(d->dm->standIns());

    d->mainWindow = d->create<Shell::TB2BMain>(d->dialogs, *d->dm, d->programFolder);
    // The built-in dialogs were constructed before the main window existed, so their parent can be
    // set only now.
    d->qtDialogs.setParent(d->mainWindow.get());
    // The counter is connected before the windows that receive basketEvents are made.
    watchBasket(d->basketEvents, *d->mainWindow);
    d->searchForm = d->create<Catalogue::TSearchForm>(d->dialogs, *d->dm, &d->basketEvents);
    d->basketForm = d->create<Orders::TBasketForm>(d->dialogs, *d->dm, &d->basketEvents);
    d->extreForm = d->create<Account::TExtreForm>(d->dialogs, *d->dm);
    d->stokIncele = d->create<Catalogue::TStokIncele>(d->dialogs,
                                                      *d->dm,
                                                      d->signIn,
                                                      &d->basketEvents);
    d->firsatForm = d->create<Catalogue::TFirsatForm>(d->dialogs, *d->dm);

    // Services such as this one are made with make_unique instead of create(), which keeps them
    // out of the recorded creation order.
    d->loginService = std::make_unique<LoginService>(*d->dm,
                                                     d->dialogs,
                                                     d->machine,
                                                     *d->mainWindow,
                                                     d->signIn,
                                                     d->loginIni,
                                                     d->ipEcho);
    d->loginForm = d->create<TLoginForm>(*d->loginService, d->dialogs);
    d->loginForm->setMakerPage(d->settings.makerPage());
    d->registration = std::make_unique<Registration>(*d->dm, d->dialogs, d->machine);
    d->terminalKayit = d->create<TTerminalKayit>(*d->registration);
    // The login window is made before the registration window, so it gets the pointer through a
    // setter. Passing it to the constructor would mean changing the creation order.
    d->loginForm->setRegistrationWindow(d->terminalKayit.get());
    d->themeForm = d->create<Shell::TThemeForm>(d->loginIni);
    d->myOrdersForm = d->create<Orders::TMyOrdersForm>(d->dialogs, *d->dm);
    d->orderDetailForm = d->create<Orders::TOrderDetailForm>(d->dialogs, *d->dm);
    d->aboutBox = d->create<Shell::TAboutBox>(d->settings.path());
    d->stokAnaliz = d->create<Catalogue::TStokAnaliz>(d->dialogs, *d->dm);
    // Its reorder puts rows into the basket: the main window's button counts them.
    d->stokAnaliz->setBasketEvents(&d->basketEvents);
    d->passwordChange = std::make_unique<PasswordChange>(*d->dm, d->dialogs);
    d->sifreDegistir = d->create<TSifreDegistir>(*d->passwordChange);
    // The member is looked up when the lambda is called, not when it is set. exec() then keeps the
    // password window modal until it closes.
    d->themeForm->setPasswordChange([this] { d->sifreDegistir->exec(); });
    d->gorsel = d->create<Catalogue::TGorsel>(d->dialogs, *d->dm, d->signIn);
    d->oneriSikayet = d->create<Messages::TOneriSikayet>(d->dialogs, *d->dm);
    d->soYaz = d->create<Messages::TSO_Yaz>(d->dialogs);
    d->oneriSikayet->setMessageDialog(d->soYaz.get());
    d->bankaHesap = d->create<Account::TBankaHesap>(d->dialogs, *d->dm);
    // Owned by the main window: no taskbar entry of its own, and never behind it.
    d->banner = d->create<Shell::TFBanner>(d->mainWindow.get());
    d->fatDetay = d->create<Account::TFatDetay>();
    d->bekle = d->create<Shell::TBekle>();
    d->cari = d->create<Account::TCari>(d->dialogs, *d->dm);
}

// What the toolbar opens: the pages anew at each opening, the modal windows made at start.
void Program::wireShell()
{
    // The opener comes before shellWindows, which is given its function further down. The lambda
    // for the advertisement therefore looks at shellWindows at each call and returns 0 while there
    // is none.
    d->detailOpener = std::make_unique<Catalogue::DetailOpener>(
        d->dialogs,
        *d->dm,
        d->signIn,
        &d->basketEvents,
        [this] { return d->shellWindows ? d->shellWindows->chosenAdvertisement() : 0; },
        d->mainWindow.get());
    // Made carries plain pointers to these windows; the unique_ptr members of ProgramPrivate go on
    // owning them.
    ShellWindows::Made made;
    made.themes = d->themeForm.get();
    made.about = d->aboutBox.get();
    made.bankAccounts = d->bankaHesap.get();
    made.suggestions = d->oneriSikayet.get();
    made.customerChoice = d->cari.get();
    made.banner = d->banner.get();
    made.picture = d->gorsel.get();
    made.history = d->stokAnaliz.get();
    made.wait = d->bekle.get();
    made.payment = Account::VirtualPosSettings::from(d->settings);
    made.loginIni = &d->loginIni;
    made.basketEvents = &d->basketEvents;
    // Must follow the assignment of the whole payment structure above, which would otherwise
    // overwrite this path.
    made.payment.pendingFile = QDir(d->programFolder).filePath(u"PendingPayments.json"_s);
    // The payment flow is offered only where the distributor runs the payment site.
    d->mainWindow->button(Shell::TB2BMain::Button::VirtualPos)
        ->setVisible(d->settings.virtualPosShown());
    d->shellWindows = std::make_unique<ShellWindows>(d->dialogs, *d->dm, *d->mainWindow, made);
    d->shellWindows->setProductDetail(d->detailOpener->function());
    // Tied to the login service's signal, so pending payments are taken up after a login and not
    // while the windows are being built.
    connect(d->loginService.get(), &LoginService::loggedIn, this, [this] {
        d->shellWindows->resumePendingPayments();
    });
}

// Defined here because deleting d needs the complete ProgramPrivate, which the header only
// declares.
Program::~Program() = default;

Data::TDM &Program::dataModule() const
{
    return *d->dm;
}

// Does not run the start-up sequence itself; that follows from the login window's activated
// signal.
void Program::start()
{
    d->mainWindow->hide();
    // Has to come before show(), since Qt does not apply a changed modality to a window that is
    // already visible.
    d->loginForm->setWindowModality(Qt::ApplicationModal);
    d->loginForm->show();
    d->loginForm->activateWindow();
}

void Program::loginActivated()
{
    if (d->terminating)
        return;
    // Clearing the flag here limits the skip to one activation. After a run with a box, the next
    // activation returns at this point and the one after it runs the sequence again.
    if (d->skipNextActivation) {
        d->skipNextActivation = false;
        return;
    }
    // The count covers all runs so far, so only the difference matters: 2 before and 3 after sets
    // the flag, 2 and 2 leaves it clear.
    const int shownBefore = d->startupDialogs.shown();
    const StartupOutcome outcome = d->startup->run();
    d->skipNextActivation = d->startupDialogs.shown() != shownBefore;
    if (outcome.terminateRequested)
        terminate();
}

void Program::terminate()
{
    if (d->terminating)
        return;
    // Set before the windows are hidden, because hiding one window can activate another, and
    // loginActivated must ignore that.
    d->terminating = true;
    d->loginForm->hide();
    d->mainWindow->hide();
    // Emitted before quit(), so directly connected receivers run before the event loop is told to
    // end.
    Q_EMIT terminated();
    // main() turns off quitting on the last closed window, so hiding both windows would not end
    // the event loop; this call does.
    QCoreApplication::quit();
}

// The Program keeps ownership: the pointer is valid only as long as the Program lives, and the
// caller must not delete it.
QWidget *Program::mainWindow() const
{
    return d->mainWindow.get();
}

QWidget *Program::loginWindow() const
{
    return d->loginForm.get();
}

// The data module heads the list because it goes through create() as well: "TDM", then "TB2BMain",
// "TSearchForm" and so on.
QStringList Program::creationOrder() const
{
    return d->creationOrder;
}

} // namespace App
