#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace Common {

// The one way the program talks to the user in message boxes and file pickers.
// Logic classes get a Dialogs& so every handler runs in tests with scripted answers.
class Dialogs
{
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum class Button { Ok, Yes, No, Cancel };
    enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel };

    virtual ~Dialogs() = default;

    // A plain message box with an OK button (the system's "ShowMessage").
    virtual void message(const QString &text) = 0;
    // The platform's error box for failures a handler does not handle itself.
    virtual void error(const QString &text) = 0;
    // A question box; returns the button pressed.
    virtual Button question(const QString &text, const QString &caption, Icon icon, Buttons buttons)
        = 0;
    // Asks for one line of text; false when cancelled.
    virtual bool input(const QString &caption, const QString &prompt, QString &value) = 0;
    // Asks for a file to save to; an empty string when cancelled. The filter is in Qt's form,
    // for example "PDF Dosyası (*.pdf)".
    virtual QString saveFile(const QString &caption,
                             const QString &suggestedName,
                             const QString &filter)
        = 0;
    // Asks for an existing file to read; an empty string when cancelled.
    virtual QString openFile(const QString &caption, const QString &filter) = 0;

    // A question whose answers the asker names ("Ekle", "Değiştir", "İptal"), so that no Yes or
    // No has to mean something the box does not say. Two or three answers; the first is the
    // default, the last is what Escape and the close box answer. Returns the index pressed.
    virtual int choose(const QString &text,
                       const QString &caption,
                       Icon icon,
                       const QStringList &answers)
    {
        const Buttons buttons = answers.size() > 2 ? Buttons::YesNoCancel : Buttons::YesNo;
        switch (question(text, caption, icon, buttons)) {
        case Button::Yes:
        case Button::Ok:
            return 0;
        case Button::No:
            return 1;
        case Button::Cancel:
            break;
        }
        return int(answers.size()) - 1;
    }

    // Shorthand for the Yes/No boxes of the system: true only for Yes.
    bool confirm(const QString &text, const QString &caption, Icon icon = Icon::Question)
    {
        return question(text, caption, icon, Buttons::YesNo) == Button::Yes;
    }
};

} // namespace Common
