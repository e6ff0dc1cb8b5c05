// The progress bar a window shows over its long work: its text, its "İptal", and a click on it
// read at the next step.

#include "widgets/windowprogress.h"

#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QProgressDialog *shownProgress(const QWidget &window)
{
    for (QProgressDialog *dialog : window.findChildren<QProgressDialog *>()) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

TEST(WindowProgress, ShowsTheStepsAndStopsAtTheClickOnIptal)
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Widgets::WindowProgress progress(&window);

    progress.begin(u"Sipariş gönderiliyor…"_s, 500);
    QProgressDialog *dialog = shownProgress(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->labelText(), u"Sipariş gönderiliyor…"_s);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    QPushButton *cancel = dialog->findChild<QPushButton *>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), u"İptal"_s);

    EXPECT_TRUE(progress.advance(125));
    EXPECT_EQ(dialog->findChild<QProgressBar *>()->value(), 125);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(progress.advance(250));

    progress.end();
    EXPECT_EQ(shownProgress(window), nullptr);
    // The next piece of work starts afresh.
    progress.begin(u"Ürünler sepete ekleniyor…"_s, 2);
    EXPECT_TRUE(progress.advance(1));
    progress.end();
}

} // namespace
