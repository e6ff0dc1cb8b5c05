/*
 * Exercises the change of a dealer's password: first through App::PasswordChange alone, then with
 * the user's row altered in the database after the login, and last through the window with its
 * three boxes. A base fixture opens UserLogin on the demo user's row, and the other fixtures
 * derive from it. The confirmation is asked inside the call under test, so its answer has to be
 * scripted beforehand. A result is judged by the returned outcome, by what the dialogs recorded
 * and by the password read back from the table, in several tests also by the one in the open row.
 */
#include "app/passwordchange.h"
#include "app/sifredegistir.h"
#include "common/credentialcodec.h"
#include "devdb/democredentials.h"
#include "support/devdbfixture.h"
#include "support/screenshot.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

using namespace Qt::StringLiterals;
using App::PasswordChange;
using Outcome = App::PasswordChange::Outcome;

namespace {

// The case table below writes this same password out as a literal, so the two have to be changed
// together.
const auto OldPassword = QString::fromUtf16(DevDb::DemoCredentials::Password);
constexpr char16_t Question[] = u"Şifre Değiştirme Talebi İşleme Alınıyor. Onaylıyor Musunuz?";
// A plain char16_t array, because ChangeCase keeps its expected texts as pointers.
constexpr char16_t Changed[] = u"Şifreniz Başarıyla Değiştirildi.";

// The demo dealer logged in: UserLogin holds the user's row, as the login leaves it.
class LoggedInDealer : public DevDbTest::SmallErp
{
protected:
    // An ASSERT that fails in here makes googletest skip the test body, so no test goes on without
    // exactly one open user row.
    void SetUp() override
    {
        SmallErp::SetUp();
        m_dm.UserLogin->setSql(
            u"SELECT * FROM TVK_B2BUSERS WHERE CARIID=:CAR AND SIRANO=:SR AND DURUM=1"_s);
        m_dm.UserLogin->setParam(u"CAR"_s, demoCustomerId());
        m_dm.UserLogin->setParam(u"SR"_s, DevDb::DemoCredentials::UserNumber);
        ASSERT_TRUE(m_dm.UserLogin->open());
        ASSERT_EQ(m_dm.UserLogin->recordCount(), 1);
    }

    // Asks the table with a query of its own instead of reading UserLogin. It therefore shows what
    // was really written, and it still works in the test that closes UserLogin.
    QString storedPassword()
    {
        return Common::CredentialCodec::decode(
            scalar(u"SELECT PASSWORD FROM TVK_B2BUSERS WHERE CARIID=:C AND SIRANO=:S"_s,
                   {{u"C"_s, demoCustomerId()}, {u"S"_s, DevDb::DemoCredentials::UserNumber}})
                .toString());
    }

    ScriptedDialogs m_dialogs;
    // Has to stay below m_dialogs: members are built in the order of declaration, and this one is
    // handed the dialogs when it is built.
    PasswordChange m_change{m_dm, m_dialogs};
};

// One call of change() and everything it should leave behind. Outcome and asked are separate
// because a refusal can come on either side of the confirmation: a password that is too short is
// Refused with asked false, a wrong current password is Refused with asked true.
struct ChangeCase
{
    const char *name;
    const char16_t *current;
    const char16_t *newPassword;
    const char16_t *repetition;
    bool answerYes; // the confirmation's answer, when it is asked
    Outcome outcome;
    bool asked;              // the confirmation was asked
    const char16_t *message; // nullptr: none
};

// googletest finds this overload through the argument's namespace and prints the case's name in a
// failure instead of the raw bytes of the struct.
void PrintTo(const ChangeCase &c, std::ostream *os)
{
    *os << c.name;
}

// Test names may hold only ASCII letters, digits and underscores, so everything else becomes an
// underscore: "blanks count" turns into "blanks_count". Two cases of one suite must still differ
// after that, since googletest rejects duplicate names. The cast is needed because isalnum is
// undefined for negative char values.
std::string caseName(const char *name)
{
    std::string out;
    for (const char *p = name; *p; ++p)
        out += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return out;
}

class PasswordChangeCases : public LoggedInDealer, public ::testing::WithParamInterface<ChangeCase>
{};

TEST_P(PasswordChangeCases, CheckInOrder)
{
    const ChangeCase &c = GetParam();
    // Scripted for every case, even those that should be refused before the question; whether it
    // was asked is checked separately below.
    if (c.answerYes)
        m_dialogs.answerYes();
    else
        m_dialogs.answerNo();

    EXPECT_EQ(m_change.change(QString::fromUtf16(c.current),
                              QString::fromUtf16(c.newPassword),
                              QString::fromUtf16(c.repetition)),
              c.outcome);

    const auto questions = m_dialogs.questions();
    // Fatal on purpose: questions[0] is read next and must exist.
    ASSERT_EQ(questions.size(), c.asked ? 1 : 0);
    if (c.asked) {
        EXPECT_EQ(questions[0].text, QString::fromUtf16(Question));
        EXPECT_EQ(questions[0].caption, u"Onayınız Gerekli"_s);
        EXPECT_EQ(questions[0].icon, Common::Dialogs::Icon::None);
        EXPECT_EQ(questions[0].buttons, Common::Dialogs::Buttons::YesNo);
    }
    EXPECT_EQ(m_dialogs.messages(),
              c.message ? QStringList{QString::fromUtf16(c.message)} : QStringList());
    EXPECT_TRUE(m_dialogs.errors().isEmpty());
    // Whatever the outcome, only Changed may alter the password; Refused and Cancelled must leave
    // the old one.
    const QString expected = c.outcome == Outcome::Changed ? QString::fromUtf16(c.newPassword)
                                                           : OldPassword;
    EXPECT_EQ(storedPassword(), expected);
    // The open row has to agree with the table, or the rest of the session would go on with a
    // password the database no longer holds.
    EXPECT_EQ(Common::CredentialCodec::decode(m_dm.UserLogin->fieldByName(u"PASSWORD"_s).toString()),
              expected);
}

// Cases with two mistakes fix the order of the checks, because the message tells which check came
// first. With a wrong current password, "ab" and "xy", the length is reported and nothing is
// asked; with "1235", "abcd" and "abce", the current password is reported and not the repetition.
// The limits are tested from just outside: three characters are too few, and the long one has 38
// where 37 are allowed. Blanks count towards the length, so " a  " makes four.
INSTANTIATE_TEST_SUITE_P(
    PasswordChange,
    PasswordChangeCases,
    ::testing::Values(
        ChangeCase{"four characters accepted",
                   u"1234",
                   u"abcd",
                   u"abcd",
                   true,
                   Outcome::Changed,
                   true,
                   Changed},
        ChangeCase{"blanks count", u"1234", u" a  ", u" a  ", true, Outcome::Changed, true, Changed},
        ChangeCase{"Turkish letters",
                   u"1234",
                   u"Işık-şğü",
                   u"Işık-şğü",
                   true,
                   Outcome::Changed,
                   true,
                   Changed},
        ChangeCase{"three characters refused before asking",
                   u"1234",
                   u"abc",
                   u"abc",
                   true,
                   Outcome::Refused,
                   false,
                   u"Lütfen en az 4 karakter içeren bir şifre belirleyiniz"},
        ChangeCase{"length checked before the current password",
                   u"yanlış",
                   u"ab",
                   u"xy",
                   true,
                   Outcome::Refused,
                   false,
                   u"Lütfen en az 4 karakter içeren bir şifre belirleyiniz"},
        ChangeCase{"No changes nothing",
                   u"1234",
                   u"abcd",
                   u"abcd",
                   false,
                   Outcome::Cancelled,
                   true,
                   nullptr},
        ChangeCase{"No before the current password is compared",
                   u"yanlış",
                   u"abcd",
                   u"abcd",
                   false,
                   Outcome::Cancelled,
                   true,
                   nullptr},
        ChangeCase{"wrong current password",
                   u"1235",
                   u"abcd",
                   u"abcd",
                   true,
                   Outcome::Refused,
                   true,
                   u"Mevcut şifrenizi yanlış girdiniz. Lütfen tekrar deneyiniz."},
        ChangeCase{"current password compared before the repetition",
                   u"1235",
                   u"abcd",
                   u"abce",
                   true,
                   Outcome::Refused,
                   true,
                   u"Mevcut şifrenizi yanlış girdiniz. Lütfen tekrar deneyiniz."},
        ChangeCase{"repetition differs",
                   u"1234",
                   u"abcd",
                   u"abcD",
                   true,
                   Outcome::Refused,
                   true,
                   u"Yeni şifreleriniz birbiriyle uyuşmuyor. Lütfen tekrar yazınız."},
        ChangeCase{"new password longer than the column holds",
                   u"1234",
                   u"12345678901234567890123456789012345678",
                   u"12345678901234567890123456789012345678",
                   true,
                   Outcome::Refused,
                   false,
                   u"Şifreniz en fazla 37 karakter olabilir."}),
    [](const auto &info) { return caseName(info.param.name); });

// Three changes in one session. The second offers the original password again and must be refused,
// which leaves "yeni1" in force for the third. Each call reaches the confirmation, so each gets
// its own Yes.
TEST_F(LoggedInDealer, SecondChangeComparesWithTheNewPassword)
{
    m_dialogs.answerYes();
    ASSERT_EQ(m_change.change(OldPassword, u"yeni1"_s, u"yeni1"_s), Outcome::Changed);
    m_dialogs.answerYes();
    EXPECT_EQ(m_change.change(OldPassword, u"yeni2"_s, u"yeni2"_s), Outcome::Refused);
    m_dialogs.answerYes();
    EXPECT_EQ(m_change.change(u"yeni1"_s, u"yeni2"_s, u"yeni2"_s), Outcome::Changed);
    EXPECT_EQ(storedPassword(), u"yeni2"_s);
}

TEST_F(LoggedInDealer, PasswordOutsideTheCodePageIsRefusedWithItsReason)
{
    QString reason;
    // The codec itself supplies the expected text, so the test needs no copy of the wording and
    // also proves that the character really cannot be encoded.
    ASSERT_FALSE(Common::CredentialCodec::canEncode(u"şifre✓"_s, &reason));
    EXPECT_EQ(m_change.change(OldPassword, u"şifre✓"_s, u"şifre✓"_s), Outcome::Refused);
    EXPECT_EQ(m_dialogs.messages(), QStringList{reason});
    // No answer was scripted, since the refusal has to come before the confirmation.
    EXPECT_TRUE(m_dialogs.questions().isEmpty());
}

TEST_F(LoggedInDealer, WithoutAUserRowTheErrorBoxSaysSo)
{
    // A sales representative's login opens no user row.
    m_dm.UserLogin->close();
    m_dialogs.answerYes();
    EXPECT_EQ(m_change.change(OldPassword, u"abcd"_s, u"abcd"_s), Outcome::Failed);
    EXPECT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_EQ(storedPassword(), OldPassword);
}

// --- the user row in the database --------------------------------------------------------------

// What became of the open user row in the ERP between the login and the change.
enum class RowChange {
    DeletedMeanwhile,    // the distributor removed the user
    IdHeldTwice,         // a copy of the table without its key holds the row twice
    SameNumberOnTwoRows, // a second row of the same customer and user number
};

// The expected passwords are a list because the number of rows is part of the result: none after a
// deletion, two after a duplicate.
struct RowCase
{
    const char *name;
    RowChange change;
    Outcome outcome;
    QStringList passwords; // the customer's rows of that user number afterwards, in row order
};

void PrintTo(const RowCase &c, std::ostream *os)
{
    *os << c.name;
}

class PasswordChangeOnTheRow : public LoggedInDealer, public ::testing::WithParamInterface<RowCase>
{
protected:
    // Reads all rows of the user number, where storedPassword() yields a single value. Sorting by
    // rowid puts the row from the login before the one a test inserts later, so the lists can be
    // compared position by position.
    QStringList passwordsOfTheUserNumber()
    {
        const Data::ResultSet rows
            = run(u"SELECT PASSWORD FROM TVK_B2BUSERS WHERE CARIID=:C AND SIRANO=:S ORDER BY rowid"_s,
                  {{u"C"_s, demoCustomerId()}, {u"S"_s, DevDb::DemoCredentials::UserNumber}});
        QStringList passwords;
        for (int row = 0; row < rows.rowCount(); ++row)
            passwords << Common::CredentialCodec::decode(rows.at(row, 0).toString());
        return passwords;
    }
};

TEST_P(PasswordChangeOnTheRow, ChangesThatOneRowOrSaysItCouldNot)
{
    const RowCase &c = GetParam();
    // Taken from the open row before the table is altered; UserLogin is not reopened, so it stands
    // for a login that knows nothing of the alteration.
    const QVariant id = m_dm.UserLogin->fieldByName(u"ID"_s);
    ASSERT_FALSE(id.isNull());
    switch (c.change) {
    case RowChange::DeletedMeanwhile:
        run(u"DELETE FROM TVK_B2BUSERS WHERE ID=:ID"_s, {{u"ID"_s, id}});
        break;
    case RowChange::IdHeldTwice:
        // CREATE TABLE AS SELECT copies the columns and rows but neither keys nor unique
        // constraints. Only in such a copy can the same ID be inserted a second time.
        run(u"ALTER TABLE TVK_B2BUSERS RENAME TO TVK_B2BUSERS_KEYED"_s);
        run(u"CREATE TABLE TVK_B2BUSERS AS SELECT * FROM TVK_B2BUSERS_KEYED"_s);
        run(u"INSERT INTO TVK_B2BUSERS SELECT * FROM TVK_B2BUSERS_KEYED WHERE ID=:ID"_s,
            {{u"ID"_s, id}});
        break;
    case RowChange::SameNumberOnTwoRows:
        // The index goes first so that a second row with the same CARIID and SIRANO can be added.
        // The insert names no ID, so the ID of the open row still points to the first row alone.
        run(u"DROP INDEX TVK_B2BUSERS_CARI_SIRA"_s);
        run(u"INSERT INTO TVK_B2BUSERS (CARIID, SIRANO, MAC, HDDSERIAL, PASSWORD, DURUM, "
            u"ADISOYADI) "
            "VALUES (:C, :S, 'BFEBFBFF000806EC', '99887766', :P, 1, 'AYŞE KAYA')"_s,
            {{u"C"_s, demoCustomerId()},
             {u"S"_s, DevDb::DemoCredentials::UserNumber},
             {u"P"_s, Common::CredentialCodec::encode(u"başka"_s)}});
        break;
    }
    m_dialogs.answerYes();

    EXPECT_EQ(m_change.change(OldPassword, u"abcd"_s, u"abcd"_s), c.outcome);

    // Compared for every outcome, so a failure that had already written to one of the rows would
    // show up here.
    EXPECT_EQ(passwordsOfTheUserNumber(), c.passwords);
    if (c.outcome == Outcome::Changed) {
        EXPECT_EQ(m_dialogs.messages(), QStringList{QString::fromUtf16(Changed)});
        EXPECT_TRUE(m_dialogs.errors().isEmpty());
    } else {
        // Never the success message, and the context keeps what the database holds.
        EXPECT_TRUE(m_dialogs.messages().isEmpty()) << qPrintable(m_dialogs.messages().join(u'|'));
        EXPECT_EQ(m_dialogs.errors().size(), 1);
        EXPECT_EQ(Common::CredentialCodec::decode(
                      m_dm.UserLogin->fieldByName(u"PASSWORD"_s).toString()),
                  OldPassword);
    }
}

// The row held twice expects the old password in both places: a change that matches two rows must
// not stick in either. With two rows sharing a user number, only the first becomes "abcd" and the
// inserted one keeps its own password.
INSTANTIATE_TEST_SUITE_P(PasswordChange,
                         PasswordChangeOnTheRow,
                         ::testing::Values(RowCase{"row deleted since the login",
                                                   RowChange::DeletedMeanwhile,
                                                   Outcome::Failed,
                                                   {}},
                                           RowCase{"row held twice changes neither",
                                                   RowChange::IdHeldTwice,
                                                   Outcome::Failed,
                                                   {OldPassword, OldPassword}},
                                           RowCase{"only the open row of a user number held twice",
                                                   RowChange::SameNumberOnTwoRows,
                                                   Outcome::Changed,
                                                   {u"abcd"_s, u"başka"_s}}),
                         [](const auto &info) { return caseName(info.param.name); });

// --- the window --------------------------------------------------------------------------------

class PasswordWindow : public LoggedInDealer
{
protected:
    // Sets the texts directly, without key events, so filling the boxes does not move the focus.
    void fill(const QString &current, const QString &newPassword, const QString &repetition)
    {
        m_window.currentBox()->setText(current);
        m_window.newBox()->setText(newPassword);
        m_window.repetitionBox()->setText(repetition);
    }
    bool boxesEmpty() const
    {
        return m_window.currentBox()->text().isEmpty() && m_window.newBox()->text().isEmpty()
               && m_window.repetitionBox()->text().isEmpty();
    }

    // Built on the fixture's own m_change, so the window's questions and messages land in
    // m_dialogs like those of the direct calls.
    App::TSifreDegistir m_window{m_change};
};

// Runs through a refusal, a No and a success in one window. The boxes are emptied each time and
// must be filled again, while the window closes only after the success. The first round scripts no
// answer because "abc" is refused for its length before the question.
TEST_F(PasswordWindow, BoxesAreEmptiedWhateverTheOutcome)
{
    m_window.show();
    fill(OldPassword, u"abc"_s, u"abc"_s);
    m_window.confirmClicked();
    EXPECT_TRUE(boxesEmpty());
    EXPECT_TRUE(m_window.isVisible());

    fill(OldPassword, u"abcd"_s, u"abcd"_s);
    m_dialogs.answerNo();
    m_window.confirmClicked();
    EXPECT_TRUE(boxesEmpty());
    EXPECT_TRUE(m_window.isVisible());
    EXPECT_EQ(storedPassword(), OldPassword);

    fill(OldPassword, u"abcd"_s, u"abcd"_s);
    m_dialogs.answerYes();
    m_window.confirmClicked();
    EXPECT_TRUE(boxesEmpty());
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_EQ(storedPassword(), u"abcd"_s);
}

TEST_F(PasswordWindow, CancelEmptiesTheBoxesAndCloses)
{
    m_window.show();
    // These values would be refused if they were checked, so the empty dialog record below shows
    // that cancelling skips the checks altogether.
    fill(u"a"_s, u"b"_s, u"c"_s);
    m_window.cancelClicked();
    EXPECT_TRUE(boxesEmpty());
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

TEST_F(PasswordWindow, EnterWalksThroughTheBoxesToOnaylaWithoutClicking)
{
    m_window.show();
    // A widget gets the keyboard focus only in the active window, so this has to come before
    // setFocus().
    QApplication::setActiveWindow(&m_window);
    fill(OldPassword, u"abcd"_s, u"abcd"_s);
    m_window.currentBox()->setFocus();
    QTest::keyClick(m_window.currentBox(), Qt::Key_Return);
    EXPECT_EQ(m_window.focusWidget(), m_window.newBox());
    QTest::keyClick(m_window.newBox(), Qt::Key_Return);
    EXPECT_EQ(m_window.focusWidget(), m_window.repetitionBox());
    // Key_Enter is the key on the numeric pad and Key_Return the one on the main keyboard; the
    // walk has to work with both.
    QTest::keyClick(m_window.repetitionBox(), Qt::Key_Enter);
    EXPECT_EQ(m_window.focusWidget(), m_window.confirmButton());
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    // A click on the button would have emptied the boxes, so the remaining text proves that Enter
    // only moved the focus there.
    EXPECT_EQ(m_window.newBox()->text(), u"abcd"_s);
}

TEST_F(PasswordWindow, ShowsItsCaptionsUnclipped)
{
    m_window.show();
    EXPECT_EQ(m_window.windowTitle(), u"Şifre Değiştir"_s);
    QStringList labels;
    for (QLabel *label : m_window.findChildren<QLabel *>()) {
        labels << label->text();
        // A label narrower than its size hint cuts off its text. The widths are final only once
        // the window has been shown and laid out.
        EXPECT_GE(label->width(), label->sizeHint().width()) << qPrintable(label->text());
    }
    EXPECT_EQ(labels,
              (QStringList{u"Mevcut Şifreniz :"_s, u"Yeni Şifre :"_s, u"Yeni Şifre (Tekrar) :"_s}));
    fill(u"1234"_s, u"abcd"_s, QString());
    // One asterisk for each of the four characters: the box must hide what is typed, with this
    // very sign.
    EXPECT_EQ(m_window.currentBox()->displayText(), u"****"_s);
    ASSERT_FALSE(saveScreenshot(m_window, m_dir.path(), u"b2b-sifredegistir.png"_s).isEmpty());
}

} // namespace
