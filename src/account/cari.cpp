/*
 * Lets the user search for customers by text and pick one of them in a dialog. search() fills the
 * dataset of m_selection, which is also the grid's model, and moves the focus to the grid; from
 * there choose() closes the dialog as accepted or rejected. Key presses in the search box go
 * through eventFilter() first, which turns Enter into a search and typed letters into upper case.
 */
#include "cari.h"

#include "data/dataset.h"
#include "widgets/grid/datagrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Account {

namespace {

constexpr QSize WindowSize{760, 440};

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QList<Widgets::GridColumn> customerColumns()
{
    using Widgets::GridColumn;
    return {
        GridColumn::text(u"Cari Kodu"_s, u"KODU"_s),
        GridColumn::text(u"Cari Adı"_s, u"ADI"_s),
        GridColumn::text(u"Para Birimi"_s, u"PARA_BIRIMI"_s),
    };
}

} // namespace

// The window flags leave out the close button, so the user ends the dialog through its buttons, a
// choice in the grid, or Escape, which QDialog turns into reject().
TCari::TCari(Common::Dialogs &dialogs, Data::TDM &dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_selection(dialogs, dm)
{
    setObjectName(u"Cari"_s);
    setWindowTitle(u"Cari"_s);
    setFixedSize(WindowSize);

    auto *layout = new QVBoxLayout(this);
    auto *searchRow = new QHBoxLayout;
    auto *label = new QLabel(u"Arama : "_s, this);
    m_search = new QLineEdit(this);
    label->setBuddy(m_search);
    m_search->setAccessibleName(label->text().trimmed());
    m_search->installEventFilter(this);
    m_searchButton = new QPushButton(u"Ara"_s, this);
    searchRow->addWidget(label);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_searchButton);
    layout->addLayout(searchRow);

    m_grid = new Widgets::DataGrid(this);
    m_grid->setAccessibleName(windowTitle());
    m_grid->setColumns(customerColumns());
    m_grid->setModel(&m_selection.result());
    layout->addWidget(m_grid, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_chooseButton = new QPushButton(u"Seç"_s, this);
    m_cancelButton = new QPushButton(u"Vazgeç"_s, this);
    buttons->addWidget(m_chooseButton);
    buttons->addWidget(m_cancelButton);
    layout->addLayout(buttons);
    // Enter belongs to the search box and the grid, never to a default button.
    for (QPushButton *button : {m_searchButton, m_chooseButton, m_cancelButton}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, so an Enter that the
        // focused widget lets through would click one of them.
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    connect(m_searchButton, &QPushButton::clicked, this, &TCari::search);
    // The button, the double-click and Enter in the grid all end in the same slot, which asks the
    // grid for its current row itself.
    connect(m_chooseButton, &QPushButton::clicked, this, &TCari::choose);
    connect(m_cancelButton, &QPushButton::clicked, this, &TCari::reject);
    connect(m_grid, &Widgets::DataGrid::rowDoubleClicked, this, &TCari::choose);
    connect(m_grid, &Widgets::DataGrid::keyPressed, this, [this](int key, Qt::KeyboardModifiers) {
        if (isEnter(key))
            choose();
    });
}

void TCari::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *shown = screen())
        move(shown->availableGeometry().center() - rect().center());
}

void TCari::search()
{
    if (!m_selection.search(m_search->text()))
        return;
    m_grid->bestFitColumns();
    // When nobody is found the focus stays where it is, so that the text can be changed and
    // searched again.
    if (m_selection.hasChoice()) {
        // Enter picks the first customer at once.
        m_grid->setCurrentRow(m_grid->sourceRow(0));
        // The focus goes to the table inside the grid, so a second Enter arrives as the grid's
        // keyPressed and chooses instead of searching again.
        m_grid->view()->setFocus();
    }
}

void TCari::choose()
{
    // Only the row the representative sees focused is a choice: a filter that hides every row,
    // or no focused row, chooses nobody, as an empty search does.
    if (m_selection.choose(m_grid->currentRow()))
        accept();
    else
        reject();
}

bool TCari::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the key before the line edit does: true swallows it, false lets the line
    // edit handle it as usual.
    if (watched == m_search && event->type() == QEvent::KeyPress)
        return typeInSearchBox(static_cast<QKeyEvent *>(event));
    return QDialog::eventFilter(watched, event);
}

// Every character is upper-cased before it goes in, wherever the caret stands; Enter searches.
bool TCari::typeInSearchBox(QKeyEvent *key)
{
    if (isEnter(key->key())) {
        search();
        return true;
    }
    const QString typed = key->text();
    // Keys without text, such as the arrows, and Ctrl or Meta shortcuts such as copy and paste
    // stay with the line edit.
    if (typed.isEmpty() || key->modifiers().testAnyFlags(Qt::ControlModifier | Qt::MetaModifier))
        return false;
    for (const QChar c : typed) {
        // Backspace and Escape carry a control character as their text, so the test for empty text
        // does not catch them; they are handed on here.
        if (!c.isPrint())
            return false;
    }
    const QString upper = CustomerSelection::upperTyped(typed);
    // Text that upper-casing does not change, such as "A" or "7", is typed in the normal way; "i"
    // becomes "İ" and is inserted below.
    if (upper == typed)
        return false;
    // insert() replaces a selection and writes at the caret, as typing would; returning true then
    // keeps the original letter out.
    m_search->insert(upper);
    return true;
}

} // namespace Account
