/*
 * Lists the themes by caption and lets the user try one and keep one. Each showing selects the
 * stored theme again; activating an entry applies it to the program, and the close button writes
 * the selected name to the store and accepts the dialog. The two steps are separate: trying a
 * theme does not store it, and storing does not apply it.
 */
#include "themeform.h"

#include "ithemestore.h"
#include "widgets/themes.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Shell {

namespace {
constexpr QSize WindowSize(300, 460);
// Role under which an entry carries the theme's name; its visible text is only the caption.
constexpr int NameRole = Qt::UserRole;
} // namespace

TThemeForm::TThemeForm(IThemeStore &themeStore,
                       std::function<void()> openPasswordChange,
                       QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_themeStore(themeStore)
    , m_openPasswordChange(std::move(openPasswordChange))
{
    setWindowTitle(u"Tema Seçimi"_s);
    auto *layout = new QVBoxLayout(this);

    auto *heading = new QLabel(u"Tema Seçiniz"_s, this);
    heading->setAlignment(Qt::AlignCenter);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.2);
    heading->setFont(headingFont);
    layout->addWidget(heading);

    m_list = new QListWidget(this);
    for (const QString &name : Widgets::Themes::names()) {
        auto *item = new QListWidgetItem(Widgets::Themes::caption(name), m_list);
        item->setData(NameRole, name);
    }
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAccessibleName(heading->text()); // item views take no name from a buddy
    layout->addWidget(m_list, 1);
    // Activated: a double-click, or Enter from the keyboard.
    connect(m_list, &QListWidget::itemActivated, this, &TThemeForm::applySelected);

    auto *buttons = new QHBoxLayout;
    auto *passwordButton = new QPushButton(u"Şifre Değiştir"_s, this);
    auto *closeButton = new QPushButton(u"Kapat"_s, this);
    // Push buttons in a QDialog are auto-default, so Enter in the list would also press one of
    // them. Switched off, Enter only activates a theme.
    passwordButton->setAutoDefault(false);
    closeButton->setAutoDefault(false);
    buttons->addWidget(passwordButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    // The member is read at the click, so a function given later through setPasswordChange is
    // used; an empty one does nothing.
    connect(passwordButton, &QPushButton::clicked, this, [this] {
        if (m_openPasswordChange)
            m_openPasswordChange();
    });
    connect(closeButton, &QPushButton::clicked, this, &TThemeForm::storeAndClose);

    setFixedSize(WindowSize);
}

void TThemeForm::setPasswordChange(std::function<void()> openPasswordChange)
{
    m_openPasswordChange = std::move(openPasswordChange);
}

QString TThemeForm::selectedName() const
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->data(NameRole).toString();
}

void TThemeForm::applySelected()
{
    const QString name = selectedName();
    if (!name.isEmpty())
        Widgets::Themes::apply(name);
}

void TThemeForm::storeAndClose()
{
    // Without Login.ini there is nothing to keep the choice in; after any login it exists.
    if (!m_themeStore.exists())
        return;
    // With nothing selected the stored theme stays as it is and the dialog still closes.
    const QString name = selectedName();
    if (!name.isEmpty())
        m_themeStore.setTheme(name);
    accept();
}

void TThemeForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    selectStoredTheme();
}

void TThemeForm::keyPressEvent(QKeyEvent *event)
{
    // The window is left through its buttons only.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would reject itself on Escape, so the key ends here.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TThemeForm::selectStoredTheme()
{
    // Cleared first, so that a store that does not exist or a name not in the list leaves no entry
    // selected, rather than the choice of the last showing.
    m_list->clearSelection();
    m_list->setCurrentRow(-1);
    if (!m_themeStore.exists())
        return;
    QListWidgetItem *stored = item(m_themeStore.theme());
    if (!stored)
        return;
    m_list->setCurrentItem(stored);
    m_list->scrollToItem(stored, QAbstractItemView::PositionAtCenter);
}

QListWidgetItem *TThemeForm::item(const QString &name) const
{
    // Names match exactly, as Login.ini spells them.
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->data(NameRole).toString() == name)
            return m_list->item(row);
    }
    return nullptr;
}

} // namespace Shell
