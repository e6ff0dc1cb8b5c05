#pragma once

#include "common/dialogs.h"

#include <QPointer>

class QWidget;

namespace Widgets {

// Dialogs of the running program: message boxes with Turkish button captions, a text prompt
// and the save-file picker. Calls from a worker thread are carried out on the window thread,
// which waits for the answer.
class QtDialogs : public Common::Dialogs
{
public:
    explicit QtDialogs(QWidget *parent = nullptr);

    // The window the boxes are centred on and modal to when no other window of the program is
    // in front (a box stands over the window the user works in); none: the application's.
    void setParent(QWidget *parent) { m_parent = parent; }
    QWidget *parent() const { return m_parent; }

    void message(const QString &text) override;
    void error(const QString &text) override;
    Button question(const QString &text,
                    const QString &caption,
                    Icon icon,
                    Buttons buttons) override;
    int choose(const QString &text,
               const QString &caption,
               Icon icon,
               const QStringList &answers) override;
    bool input(const QString &caption, const QString &prompt, QString &value) override;
    QString saveFile(const QString &caption,
                     const QString &suggestedName,
                     const QString &filter) override;
    QString openFile(const QString &caption, const QString &filter) override;
    // The suffix a typed name without one gets: the filter's first "*.ext".
    static QString defaultSuffix(const QString &filter);
    // Where the file pickers open: the user's documents folder (his home without one). A bare
    // suggested name is put there.
    static QString startFolder();
    static QString inStartFolder(const QString &name);

private:
    QPointer<QWidget> m_parent;
};

} // namespace Widgets
