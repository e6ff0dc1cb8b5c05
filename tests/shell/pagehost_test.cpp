#include "shell/pagehost.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Shell::PageHost;

namespace {

// A page with a caption, a disabled box and two boxes; `ownFocus` gives the second its focus
// when shown, as the search window gives its text box.
class Page : public QWidget
{
public:
    explicit Page(bool ownFocus = false)
        : m_ownFocus(ownFocus)
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(u"Sepetim"_s, this));
        auto *disabled = new QLineEdit(this);
        disabled->setEnabled(false);
        layout->addWidget(disabled);
        first = new QLineEdit(this);
        second = new QLineEdit(this);
        layout->addWidget(first);
        layout->addWidget(second);
    }

    QLineEdit *first = nullptr;
    QLineEdit *second = nullptr;

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        if (m_ownFocus)
            second->setFocus();
    }

private:
    bool m_ownFocus;
};

class PageHosting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&m_window);
        m_toolbarBox = new QLineEdit(&m_window);
        layout->addWidget(m_toolbarBox);
        layout->addWidget(m_area = new QWidget(&m_window), 1);
        m_window.resize(800, 600);
        m_window.show();
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_toolbarBox->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), m_toolbarBox);
    }

    QWidget m_window;
    QLineEdit *m_toolbarBox = nullptr;
    QWidget *m_area = nullptr;
};

} // namespace

// Opened by its key, a page takes the keyboard: otherwise the dealer's next keys go to the
// window he left.
TEST_F(PageHosting, AnOpenedPageTakesTheFocusOnItsFirstControl)
{
    PageHost host(*m_area);
    auto *page = static_cast<Page *>(host.open(
        PageHost::Page(0), [] { return new Page; }, PageHost::Opening::New));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), page->first);

    // A page that chose its own control keeps it.
    m_toolbarBox->setFocus();
    auto *own = static_cast<Page *>(host.open(
        PageHost::Page(1), [] { return new Page(true); }, PageHost::Opening::New));
    EXPECT_EQ(QApplication::focusWidget(), own->second);

    // Shown again while the dealer works in it: his place is kept.
    own->first->setFocus();
    host.open(
        PageHost::Page(1), [] { return new Page(true); }, PageHost::Opening::KeepShown);
    EXPECT_EQ(QApplication::focusWidget(), own->first);
}
