// The screenshot helper of the window tests: a picture is only taken for a window a person would
// find right, so that "the screenshot was saved" says something about the window.

#include "support/screenshot.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// What is done to the one window that all cases share. Good and NotShown leave its widgets as they
// are; NotShown also skips show().
enum class Window {
    Good,
    LabelCut,
    ButtonCut,
    CheckBoxCut,
    WrappedLabelCut,
    NothingDrawn,
    NotShown
};

struct FaultCase
{
    // Also the end of the test's name, so it must be unique among the cases and use only letters,
    // digits and underscores.
    const char *name;
    Window window;
    const char *fault; // the start of the one fault named; nullptr: none
};

void PrintTo(const FaultCase &c, std::ostream *os)
{
    *os << c.name;
}

class ScreenshotFaults : public ::testing::TestWithParam<FaultCase>
{};

TEST_P(ScreenshotFaults, NameWhatAPersonWouldSeeAndNothingElse)
{
    const FaultCase &c = GetParam();
    QWidget window;
    window.resize(360, 200);
    auto *layout = new QVBoxLayout(&window);
    auto *label = new QLabel(u"Yeni Şifre (Tekrar) :"_s, &window);
    auto *button = new QPushButton(u"Değiştir"_s, &window);
    auto *box = new QCheckBox(u"Şifreyi Hatırla"_s, &window);
    auto *note
        = new QLabel(u"Kayıt için cari kodunuzu ve kullanıcı numaranızı giriniz; bilgileriniz "
                     "yetkiliye iletilecektir."_s,
                     &window);
    // With wrapping the text can be cut in height as well as in width, which the WrappedLabelCut
    // case needs.
    note->setWordWrap(true);
    // The casts give the list a single element type; with four different pointer types the loop
    // would not compile.
    for (QWidget *widget : {static_cast<QWidget *>(label),
                            static_cast<QWidget *>(button),
                            static_cast<QWidget *>(box),
                            static_cast<QWidget *>(note)}) {
        layout->addWidget(widget);
    }
    // Squeezed below what the text needs, as a tight layout would do it.
    switch (c.window) {
    case Window::LabelCut:
        // A fixed width sets both minimum and maximum, so the layout cannot stretch the label back
        // to the room it needs.
        label->setFixedWidth(label->sizeHint().width() / 2);
        break;
    case Window::ButtonCut:
        button->setFixedWidth(button->sizeHint().width() / 2);
        break;
    case Window::CheckBoxCut:
        // Only ten pixels short, where the label and the button lose half: a small cut has to be
        // noticed too.
        box->setFixedWidth(box->sizeHint().width() - 10);
        break;
    case Window::WrappedLabelCut:
        // One line's height, while the note needs several lines in a window 360 wide.
        note->setFixedHeight(QFontMetrics(note->font()).height());
        break;
    case Window::NothingDrawn:
        // The window itself stays visible, so the fault to be named is the empty picture and not a
        // window that is not shown.
        for (QWidget *widget : window.findChildren<QWidget *>())
            widget->hide();
        break;
    default:
        break;
    }
    if (c.window != Window::NotShown) {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // What the window tests call, with the failures it reports caught here.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Removed for the whole process and not put back, so a value set for the test run cannot reach
    // the call below.
    qunsetenv("B2B_SCREENSHOTS");
    ::testing::TestPartResultArray reported;
    // Declared outside the block because the checks need it afterwards. The block ends the
    // interception: failures of the EXPECT lines below must count as this test's own and not land
    // in `reported`.
    QString path;
    {
        const ::testing::ScopedFakeTestPartResultReporter
            catcher(::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                    &reported);
        path = saveScreenshot(window, dir.path(), u"pencere.png"_s);
    }

    EXPECT_TRUE(QFile::exists(dir.filePath(u"pencere.png"_s))); // kept for a person to look at
    if (!c.fault) {
        EXPECT_EQ(path, dir.filePath(u"pencere.png"_s));
        EXPECT_EQ(reported.size(), 0);
        return;
    }
    EXPECT_TRUE(path.isEmpty());
    // Must stop the test on a wrong count, as GetTestPartResult aborts the program when the index
    // is out of range.
    ASSERT_EQ(reported.size(), 1);
    const QString message = QString::fromUtf8(reported.GetTestPartResult(0).message());
    // Each fault stands on its own line, indented by two spaces. For LabelCut the message must
    // contain such a line starting with `QLabel "Yeni Şifre (Tekrar) :" is`, and the next check
    // allows no second indented line.
    EXPECT_TRUE(message.contains(u"\n  "_s + QString::fromUtf8(c.fault))) << message.toStdString();
    EXPECT_EQ(message.count(u"\n  "_s), 1) << "one fault only: " << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Windows,
    ScreenshotFaults,
    ::testing::Values(
        FaultCase{"EveryTextFits", Window::Good, nullptr},
        FaultCase{"LabelCutShort", Window::LabelCut, "QLabel \"Yeni Şifre (Tekrar) :\" is"},
        FaultCase{"ButtonCutShort", Window::ButtonCut, "QPushButton \"Değiştir\" is"},
        FaultCase{"CheckBoxCutShort", Window::CheckBoxCut, "QCheckBox \"Şifreyi Hatırla\" is"},
        FaultCase{"WrappedLabelCutShort", Window::WrappedLabelCut, "QLabel \"Kayıt için"},
        FaultCase{"NothingDrawn", Window::NothingDrawn, "the picture is all one colour"},
        FaultCase{"NotShown", Window::NotShown, "the window is not shown"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
