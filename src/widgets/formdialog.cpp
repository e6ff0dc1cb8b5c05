/*
 * Stacks a dialog's contents in one vertical layout that starts with the labelled form; addPart
 * appends below it, and placeButtons comes last.
 */
#include "formdialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace Widgets {

FormDialog::FormDialog(const QString &objectName, const QString &title, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(objectName);
    setWindowTitle(title);
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(16, 16, 16, 12);
    m_outer->setSpacing(12);
    m_fields = new QFormLayout;
    m_fields->setLabelAlignment(Qt::AlignRight);
    m_outer->addLayout(m_fields);
}

void FormDialog::addPart(QWidget *part)
{
    m_outer->addWidget(part);
}

void FormDialog::placeButtons(QPushButton *accepting, QPushButton *cancelling)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(accepting);
    buttons->addWidget(cancelling);
    m_outer->addLayout(buttons);
    // The size is taken from the contents at this moment, so fields and parts have to be in place
    // before; later additions would not enlarge the window.
    setFixedSize(sizeHint());
}

} // namespace Widgets
