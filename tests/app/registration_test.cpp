/*
 * Exercises the registration logic and its window against a demo ERP database, with scripted
 * dialog answers in place of a user. Each test first puts the demo customer's user rows into a
 * known state, then calls the logic directly or through the modal window, and finally checks two
 * things: what the dialogs recorded and what the table holds. The fixture writes and reads
 * TVK_B2BUSERS with its own SQL, so the outcome is judged independently of the code under test.
 * Answers have to be scripted before the call that asks the question. Window checks run from a
 * zero timer, because opening the window blocks until it closes.
 */
#include "app/registration.h"
#include "app/terminalkayit.h"
#include "common/credentialcodec.h"
#include "devdb/democredentials.h"
#include "support/devdbfixture.h"
#include "support/modalguard.h"
#include "support/screenshot.h"
#include "support/scripteddialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

using namespace Qt::StringLiterals;
using App::Registration;

namespace {

const auto Code = QString::fromUtf16(DevDb::DemoCredentials::CustomerCode);
// The expected texts are UTF-16 arrays so that they can be constexpr; the tests turn them into
// QString where they compare them.
constexpr char16_t NotFound[] = u"Girilen bigiler sistemde bulunamadı";
constexpr char16_t NewUserQuestion[] = u"Ad-Soyad bilgileriniz ve şifreniz kaydedilecektir. "
                                       u"Bilgilerin doğruluğunu onaylıyor musunuz?";
constexpr char16_t TerminalQuestion[] = u"Terminal değişikliği için Ad-Soyad bilgisini ve Şifre "
                                        u"bilgisini doğru girdiğinizden emin misiniz?";

// The demo customer with exactly the user rows a test puts there.
class RegistrationOnDemoErp : public DevDbTest::SmallErp
{
protected:
    // Leaves the customer with no user rows, so the tests can state absolute results, such as a
    // count of 1 or free numbers 1, 4 and 5, whatever the demo data contained.
    void SetUp() override
    {
        // The base set-up has to come first: the customer lookup and the DELETE below both use the
        // database.
        SmallErp::SetUp();
        m_customer = demoCustomerId();
        run(u"DELETE FROM TVK_B2BUSERS WHERE CARIID=:C"_s, {{u"C"_s, m_customer}});
    }

    // One stored row as the tests compare it. The password is already in plain text, so it can be
    // checked directly against what was typed.
    struct UserRow
    {
        QString mac;
        QString hdd;
        QString password; // decoded
        int state = -1;
        QString name;
    };

    // Inserts a row directly, bypassing the registration rules, so a test can create states such
    // as an active user on another computer. A customer of 0 stands for the demo customer.
    void putUser(int number,
                 int state,
                 const Platform::IMachineIdentity &machine,
                 const QString &name,
                 const QString &password,
                 int customer = 0)
    {
        // The middle literal has no u prefix but takes it from its neighbours when they are
        // joined, so the _s suffix still makes one QString of the whole statement.
        run(u"INSERT INTO TVK_B2BUSERS (CARIID, SIRANO, MAC, HDDSERIAL, PASSWORD, DURUM, "
            u"ADISOYADI) "
            "VALUES (:C, :S, :M, :H, :P, :D, :A)"_s,
            {{u"C"_s, customer ? customer : m_customer},
             {u"S"_s, number},
             {u"M"_s, machine.processorId()},
             {u"H"_s, machine.volumeSerial()},
             {u"P"_s, Common::CredentialCodec::encode(password)},
             {u"D"_s, state},
             {u"A"_s, name}});
    }
    // Yields a value only when exactly one row has this number: a missing row and a duplicate both
    // give nullopt. Checking has_value() therefore also checks that the number is unique for the
    // customer.
    std::optional<UserRow> user(int number, int customer = 0)
    {
        const Data::ResultSet rows = run(
            u"SELECT MAC, HDDSERIAL, PASSWORD, DURUM, ADISOYADI FROM TVK_B2BUSERS WHERE CARIID=:C AND SIRANO=:S"_s,
            {{u"C"_s, customer ? customer : m_customer}, {u"S"_s, number}});
        if (rows.rowCount() != 1)
            return std::nullopt;
        // The cells are read by position, so this order must follow the SELECT list: 0 is MAC, 1
        // HDDSERIAL, 2 PASSWORD, 3 DURUM, 4 ADISOYADI.
        return UserRow{rows.at(0, 0).toString(),
                       rows.at(0, 1).toString(),
                       Common::CredentialCodec::decode(rows.at(0, 2).toString()),
                       rows.at(0, 3).toInt(),
                       rows.at(0, 4).toString()};
    }
    // Counts the demo customer's rows only; rows written for another customer do not show here.
    int userCount()
    {
        return scalar(u"SELECT COUNT(*) FROM TVK_B2BUSERS WHERE CARIID=:C"_s, {{u"C"_s, m_customer}})
            .toInt();
    }

    // The same identity that m_registration is built with, so a row put with it counts as
    // registered from the computer running the test.
    const Platform::IMachineIdentity &thisComputer() const { return DevDbTest::testMachine(); }
    // Stands for the computer a user was registered on before. A row that still carries these
    // values has not been moved.
    const Platform::FixedMachineIdentity m_oldComputer{u"BFEBFBFF000806EC"_s, u"99887766"_s};

    int m_customer = 0;
    ScriptedDialogs m_dialogs;
    // Members are built in declaration order, so this must stay below m_dialogs, which its
    // initialiser uses. It is also built before SetUp() runs, hence before the customer's rows are
    // cleared.
    Registration m_registration{m_dm, m_dialogs, DevDbTest::testMachine()};
};

// --- opening ---------------------------------------------------------------------------------

TEST_F(RegistrationOnDemoErp, OpeningNeedsAKnownCustomerCode)
{
    const QString pickNumber
        = u"Lütfen cari kodunuzu giriniz ve kayıt yapmak istediğiniz kullanıcı numarasını seçiniz."_s;
    // An empty code with a valid number and a code with number 0 get the same message. The third
    // call has a number and a well-formed code that no customer has, which gets a different one.
    EXPECT_EQ(m_registration.checkOpening(QString(), 1), Registration::Opening::Refused);
    EXPECT_EQ(m_registration.checkOpening(u"ADMIN"_s, 0), Registration::Opening::Refused);
    EXPECT_EQ(m_registration.checkOpening(u"999.99.999"_s, 1), Registration::Opening::Refused);
    // The messages of the three calls accumulate in order, so this also shows that each refusal
    // produced exactly one.
    EXPECT_EQ(m_dialogs.messages(),
              (QStringList{pickNumber,
                           pickNumber,
                           u"lütfen Cari Kodunuzu Doğru Bir Şekilde Giriniz."_s}));
}

TEST_F(RegistrationOnDemoErp, UsersTwoAndThreeLeaveOneFourFiveAndANewUserBecomesOne)
{
    putUser(2, 1, m_oldComputer, u"MEHMET ÖZDEMİR"_s, u"parola2"_s);
    // State 0 is a user still waiting for approval. Such a row occupies its number as well, which
    // is why 3 is missing from the free numbers below.
    putUser(3, 0, m_oldComputer, u"ZEYNEP ÖZDEMİR"_s, u"parola3"_s);

    EXPECT_EQ(m_registration.checkOpening(Code, 4), Registration::Opening::BothChoices);
    ASSERT_TRUE(m_registration.loadFreeNumbers(Code));
    EXPECT_EQ(m_registration.freeNumbers(), (QList<int>{1, 4, 5}));

    m_dialogs.answerYes();
    // The login window shows user 4: the new user still takes the lowest free number.
    EXPECT_EQ(m_registration.registerTerminal(Registration::Choice::NewUser,
                                              Code,
                                              4,
                                              u"AYŞE KAYA"_s,
                                              u"şifre1"_s),
              Registration::Outcome::Done);

    // Stops the test here if nothing was asked, since the next lines index the first question.
    ASSERT_EQ(m_dialogs.questions().size(), 1);
    EXPECT_EQ(m_dialogs.questions()[0].text, QString::fromUtf16(NewUserQuestion));
    EXPECT_EQ(m_dialogs.questions()[0].caption, u"Onay"_s);
    EXPECT_EQ(m_dialogs.questions()[0].icon, Common::Dialogs::Icon::Question);
    EXPECT_EQ(
        m_dialogs.lastMessage(),
        u"Terminal kaydı tamamlandı. Lütfen onay işlemi için Avrel Otomotiv ile irtibata geçiniz."_s);
    const auto row = user(1);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->mac, thisComputer().processorId());
    EXPECT_EQ(row->hdd, thisComputer().volumeSerial());
    EXPECT_EQ(row->password, u"şifre1"_s);
    // A new user starts in state 0 and needs approval before being active.
    EXPECT_EQ(row->state, 0);
    EXPECT_EQ(row->name, u"AYŞE KAYA"_s);
    // The number selected in the login window must not get a row in addition to number 1.
    EXPECT_FALSE(user(4).has_value());
}

TEST_F(RegistrationOnDemoErp, FiveRowsAllowOnlyATerminalChange)
{
    // Odd numbers become active and even ones inactive, giving states 1, 0, 1, 0, 1. All five
    // numbers count as taken regardless of state.
    for (int number = 1; number <= 5; ++number)
        putUser(number, number % 2, m_oldComputer, u"KULLANICI %1"_s.arg(number), u"parola"_s);
    EXPECT_EQ(m_registration.checkOpening(Code, 1), Registration::Opening::TerminalChangeOnly);
    ASSERT_TRUE(m_registration.loadFreeNumbers(Code));
    EXPECT_TRUE(m_registration.freeNumbers().isEmpty());
}

TEST_F(RegistrationOnDemoErp, TerminalChangeMovesTheActiveUserToThisComputerAndWaitsForApproval)
{
    // The password holds a dotless ı, an ş and a blank, so the match also depends on these
    // surviving the stored form.
    putUser(2, 1, m_oldComputer, u"MEHMET ÖZDEMİR"_s, u"Işıl 42"_s);
    m_dialogs.answerYes();
    EXPECT_EQ(m_registration.registerTerminal(Registration::Choice::TerminalChange,
                                              Code,
                                              2,
                                              u"MEHMET ÖZDEMİR"_s,
                                              u"Işıl 42"_s),
              Registration::Outcome::Done)
        << qPrintable(m_dialogs.texts().join(u'|'));
    ASSERT_EQ(m_dialogs.questions().size(), 1);
    EXPECT_EQ(m_dialogs.questions()[0].text, QString::fromUtf16(TerminalQuestion));
    EXPECT_EQ(m_dialogs.questions()[0].caption, u"Onay"_s);
    EXPECT_EQ(m_dialogs.lastMessage(), u"Terminal Değişikliği Gerçekleşti"_s);
    const auto row = user(2);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->mac, thisComputer().processorId());
    EXPECT_EQ(row->hdd, thisComputer().volumeSerial());
    // The row began in state 1: moving to another computer withdraws the approval.
    EXPECT_EQ(row->state, 0);
    EXPECT_EQ(row->password, u"Işıl 42"_s);
    // The existing row is changed in place; a second row for the new computer would make this 2.
    EXPECT_EQ(userCount(), 1);
}

// One attempt at a terminal change against a stored row with number 2, name "MEHMET ÖZDEMİR" and
// password "parola2". Each case departs from a valid request in a single point, so a refusal can
// be traced to that point.
struct RefusedChange
{
    const char *name;
    int state;
    int number; // the number selected in the login window
    const char16_t *typedName;
    const char16_t *typedPassword;
};

// GoogleTest finds this through the struct's namespace and prints the case name in reports instead
// of the raw bytes of the struct.
void PrintTo(const RefusedChange &c, std::ostream *os)
{
    *os << c.name;
}

// GoogleTest accepts only letters, digits and underscores in parameter names, so anything else
// becomes an underscore: "other name" turns into "other_name". Names must also stay unique after
// this replacement.
std::string caseName(const char *name)
{
    std::string out;
    // The cast matters because isalnum() is undefined for negative values, which a plain char can
    // have for non-ASCII bytes.
    for (const char *p = name; *p; ++p)
        out += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return out;
}

class TerminalChangeRefused : public RegistrationOnDemoErp,
                              public ::testing::WithParamInterface<RefusedChange>
{};

TEST_P(TerminalChangeRefused, WithoutAskingAndWithoutWriting)
{
    // The stored row always has number 2, while the selected number comes from the case; with 3
    // the lookup finds no row at all.
    putUser(2, GetParam().state, m_oldComputer, u"MEHMET ÖZDEMİR"_s, u"parola2"_s);
    EXPECT_EQ(m_registration.registerTerminal(Registration::Choice::TerminalChange,
                                              Code,
                                              GetParam().number,
                                              QString::fromUtf16(GetParam().typedName),
                                              QString::fromUtf16(GetParam().typedPassword)),
              Registration::Outcome::Refused);
    // The refusal is the only text recorded, so the confirmation question was not reached. The
    // same text serves all cases and does not tell which detail was wrong.
    EXPECT_EQ(m_dialogs.texts(), QStringList{QString::fromUtf16(NotFound)});
    const auto row = user(2);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->mac, m_oldComputer.processorId());
    EXPECT_EQ(row->state, GetParam().state);
}

// The comparison is exact: O for Ö, one trailing blank or a capital P is enough to be refused. The
// first case has everything right except that the row is inactive.
INSTANTIATE_TEST_SUITE_P(
    Registration,
    TerminalChangeRefused,
    ::testing::Values(
        RefusedChange{"inactive row", 0, 2, u"MEHMET ÖZDEMİR", u"parola2"},
        RefusedChange{"other name", 1, 2, u"MEHMET OZDEMIR", u"parola2"},
        RefusedChange{"name with a trailing blank", 1, 2, u"MEHMET ÖZDEMİR ", u"parola2"},
        RefusedChange{"other password", 1, 2, u"MEHMET ÖZDEMİR", u"Parola2"},
        RefusedChange{"number without a row", 1, 3, u"MEHMET ÖZDEMİR", u"parola2"}),
    [](const auto &info) { return caseName(info.param.name); });

TEST_F(RegistrationOnDemoErp, NoAtTheConfirmationWritesNothing)
{
    putUser(2, 1, m_oldComputer, u"MEHMET ÖZDEMİR"_s, u"parola2"_s);
    ASSERT_TRUE(m_registration.loadFreeNumbers(Code));
    // Each attempt gets its own scripted answer, set just before the call that will ask for it.
    m_dialogs.answerNo();
    EXPECT_EQ(m_registration.registerTerminal(Registration::Choice::TerminalChange,
                                              Code,
                                              2,
                                              u"MEHMET ÖZDEMİR"_s,
                                              u"parola2"_s),
              Registration::Outcome::Cancelled);
    m_dialogs.answerNo();
    EXPECT_EQ(m_registration.registerTerminal(Registration::Choice::NewUser,
                                              Code,
                                              1,
                                              u"AYŞE KAYA"_s,
                                              u"şifre1"_s),
              Registration::Outcome::Cancelled);
    // Cancelling is silent: the questions are recorded apart from the messages, and no message
    // follows a No.
    EXPECT_EQ(m_dialogs.messages(), QStringList());
    EXPECT_EQ(user(2)->mac, m_oldComputer.processorId());
    EXPECT_EQ(userCount(), 1);
}

TEST_F(RegistrationOnDemoErp, ThisComputerRegistersOncePerCustomer)
{
    // The row is in state 0 and under another number and name than the attempt below, so it is the
    // computer alone that blocks it, even before approval.
    putUser(4, 0, thisComputer(), u"AYŞE KAYA"_s, u"şifre1"_s);
    ASSERT_TRUE(m_registration.loadFreeNumbers(Code));
    EXPECT_EQ(m_registration.registerTerminal(Registration::Choice::NewUser,
                                              Code,
                                              1,
                                              u"ALİ KAYA"_s,
                                              u"şifre2"_s),
              Registration::Outcome::Refused);
    EXPECT_EQ(m_dialogs.texts(),
              QStringList{
                  u"Bu terminal zaten kayıtlıdır. Lütfen başka bir bilgisayardan deneyiniz."_s});
    EXPECT_EQ(userCount(), 1);

    // Another customer takes the same computer.
    const QString otherCode = scalar(u"SELECT KOD FROM CARI WHERE ID<>:C ORDER BY ID"_s,
                                     {{u"C"_s, m_customer}})
                                  .toString();
    // The ID is looked up from the code just read, so the rows cleared and checked below belong to
    // the same customer that the registration finds by that code.
    const int otherId = scalar(u"SELECT ID FROM CARI WHERE KOD=:K"_s, {{u"K"_s, otherCode}}).toInt();
    // SetUp() clears only the demo customer. Without this, number 1 might already be taken and the
    // new user would land elsewhere.
    run(u"DELETE FROM TVK_B2BUSERS WHERE CARIID=:C"_s, {{u"C"_s, otherId}});
    ASSERT_TRUE(m_registration.loadFreeNumbers(otherCode));
    m_dialogs.answerYes();
    EXPECT_EQ(m_registration.registerTerminal(Registration::Choice::NewUser,
                                              otherCode,
                                              1,
                                              u"ALİ KAYA"_s,
                                              u"şifre2"_s),
              Registration::Outcome::Done);
    EXPECT_EQ(user(1, otherId)->mac, thisComputer().processorId());
}

TEST_F(RegistrationOnDemoErp, PasswordTheStoredFormCannotHoldIsRefusedWithItsReason)
{
    ASSERT_TRUE(m_registration.loadFreeNumbers(Code));
    // The first password holds characters the codec rejects, the second is one character longer
    // than the 37 that fit.
    for (const QString &password : {u"şifre€✓"_s, QString(38, u'a')}) {
        // Drops the previous password's message, so the count of 1 below applies to this round
        // alone.
        m_dialogs.clear();
        EXPECT_EQ(m_registration.registerTerminal(Registration::Choice::NewUser,
                                                  Code,
                                                  1,
                                                  u"AYŞE KAYA"_s,
                                                  password),
                  Registration::Outcome::Refused);
        ASSERT_EQ(m_dialogs.messages().size(), 1);
        QString reason;
        // The expected text is taken from the codec itself, which ties the dialog to the codec's
        // reason without repeating its wording here.
        ASSERT_FALSE(Common::CredentialCodec::canEncode(password, &reason));
        EXPECT_EQ(m_dialogs.messages().first(), reason);
        EXPECT_TRUE(m_dialogs.questions().isEmpty());
    }
    EXPECT_EQ(userCount(), 0);
    // 37 characters still fit the column.
    m_dialogs.answerYes();
    // The upper limit from the accepting side: 37 characters pass where 38 were refused above.
    EXPECT_EQ(m_registration.registerTerminal(Registration::Choice::NewUser,
                                              Code,
                                              1,
                                              u"AYŞE KAYA"_s,
                                              QString(37, u'a')),
              Registration::Outcome::Done);
}

// --- the window --------------------------------------------------------------------------------

TEST_F(RegistrationOnDemoErp, WindowOpensWithTheChoicesTheCustomerHas)
{
    // Built while the customer still has no rows. The choices checked below can therefore only be
    // right if openFor() reads the table, not the constructor.
    App::TTerminalKayit window(m_registration);
    for (int number = 1; number <= 5; ++number)
        putUser(number, 1, m_oldComputer, u"KULLANICI %1"_s.arg(number), u"parola"_s);

    // Proves that the timer's checks ran; if they were skipped, their expectations would pass
    // unnoticed.
    bool inspected = false;
    // Queued before openFor(), which blocks in its own event loop; the timer fires inside that
    // loop, once the window is up.
    QTimer::singleShot(0, &window, [&] {
        // Closes the window when the lambda ends, including when a failed ASSERT leaves it early.
        // Otherwise openFor() would not return and the test would hang.
        const ModalGuard closeAtEnd(&window);
        inspected = true;
        EXPECT_EQ(window.windowTitle(), u"Kullanıcı Kaydı"_s);
        EXPECT_FALSE(window.isNewUserEnabled());
        EXPECT_TRUE(window.isTerminalChangeSelected());
        ASSERT_FALSE(saveScreenshot(window, m_dir.path(), u"b2b-terminalkayit.png"_s).isEmpty());
        // A label lower than its text needs at its current width would cut off wrapped lines.
        for (QLabel *label : window.findChildren<QLabel *>())
            EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                << qPrintable(label->text());
        for (QRadioButton *radio : window.findChildren<QRadioButton *>())
            EXPECT_GE(radio->width(), radio->sizeHint().width()) << qPrintable(radio->text());
    });
    // True means the window was shown, not that anything was registered: here it is closed without
    // an attempt.
    EXPECT_TRUE(window.openFor(Code, 1));
    EXPECT_TRUE(inspected);

    // Frees one number and reopens the same window object, so choices left over from the first
    // opening would be noticed.
    run(u"DELETE FROM TVK_B2BUSERS WHERE CARIID=:C AND SIRANO=5"_s, {{u"C"_s, m_customer}});
    QTimer::singleShot(0, &window, [&] {
        const ModalGuard closeAtEnd(&window);
        EXPECT_TRUE(window.isNewUserEnabled());
        // The test has not called loadFreeNumbers() itself; the list was filled by opening the
        // window.
        EXPECT_EQ(m_registration.freeNumbers(), QList<int>{5});
    });
    EXPECT_TRUE(window.openFor(Code, 1));

    // A refused opening shows no window.
    QTimer::singleShot(0, &window, [&] {
        // When the opening is refused no event loop runs, so this shot stays pending and is
        // dropped with the window, its context object. If the window did appear, the guard would
        // still close it after the failure is recorded.
        const ModalGuard closeAtEnd(&window);
        ADD_FAILURE() << "window shown";
    });
    EXPECT_FALSE(window.openFor(QString(), 1));
}

TEST_F(RegistrationOnDemoErp, EnterInTheBoxesRegistersNothingButAFocusedTamamAnswersIt)
{
    App::TTerminalKayit window(m_registration);
    QTimer::singleShot(0, &window, [&] {
        const ModalGuard closeAtEnd(&window);
        const auto boxes = window.findChildren<QLineEdit *>();
        // The boxes are told apart by position, name first and password second, so a third box or
        // another creation order breaks these tests.
        ASSERT_EQ(boxes.size(), 2);
        boxes[0]->setText(u"AYŞE KAYA"_s);
        boxes[1]->setText(u"şifre1"_s);
        // Return and the keypad's Enter are different keys in Qt, so both are tried in both boxes.
        // With the boxes filled in, a triggered registration would show a dialog.
        for (QLineEdit *box : boxes) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClick(box, Qt::Key_Enter);
        }
        EXPECT_TRUE(m_dialogs.shown().isEmpty()) << qPrintable(m_dialogs.texts().join(u'|'));
        EXPECT_TRUE(window.isVisible());

        QPushButton *ok = nullptr;
        // The button is found by its caption; if that changes, the pointer stays null and the
        // assertion below ends the lambda.
        for (QPushButton *button : window.findChildren<QPushButton *>())
            if (button->text() == u"Tamam"_s)
                ok = button;
        ASSERT_NE(ok, nullptr);
        ok->setFocus();
        // Has to precede the key press, because the question is asked while keyClick() is still
        // running.
        m_dialogs.answerNo();
        QTest::keyClick(ok, Qt::Key_Return);
        // One question in total: it comes from the button, as the four key presses in the boxes
        // asked nothing.
        EXPECT_EQ(m_dialogs.questions().size(), 1);
    });
    EXPECT_TRUE(window.openFor(Code, 3));
    EXPECT_EQ(userCount(), 0);
}

TEST_F(RegistrationOnDemoErp, WindowClosesOnlyWhenTheRegistrationIsDone)
{
    App::TTerminalKayit window(m_registration);
    QTimer::singleShot(0, &window, [&] {
        const ModalGuard closeAtEnd(&window);
        auto boxes = window.findChildren<QLineEdit *>();
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_TRUE(boxes[0]->text().isEmpty());
        boxes[0]->setText(u"AYŞE KAYA"_s);
        boxes[1]->setText(u"şifre1"_s);
        m_dialogs.answerNo();
        // The No leaves the window open with its contents; the second attempt below succeeds
        // without the boxes being filled again.
        window.okClicked();
        EXPECT_TRUE(window.isVisible());
        m_dialogs.answerYes();
        window.okClicked();
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_TRUE(window.openFor(Code, 3));
    // The window was opened with number 3, yet the row is under 1, the lowest free number.
    EXPECT_EQ(user(1)->name, u"AYŞE KAYA"_s);
}

} // namespace
