/*
 * Puts one centred label into a window: the heading, if any, above a fixed sentence.
 */
#include "pendingnote.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace Widgets {

void addPendingNote(QWidget *window, const QString &heading)
{
    // Installs itself on the window, which must not have a layout yet.
    auto *layout = new QVBoxLayout(window);
    const QString text = heading.isEmpty() ? u"Bu pencere hazırlanıyor."_s
                                           : heading + u"\n\nBu pencere hazırlanıyor."_s;
    auto *note = new QLabel(text, window);
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(note, 1);
}

} // namespace Widgets
