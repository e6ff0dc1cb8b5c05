#pragma once

#include "data/dataset.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace Common {
class Dialogs;
}
namespace Data {
class TDM;
}

namespace Messages {

// The suggestions and complaints of the logged-in user: the list, the checks of a new message
// and its writing. A message belongs to the customer and the user's full name; the distributor
// answers it outside this program.
class Suggestions
{
public:
    Suggestions(Common::Dialogs &dialogs, Data::TDM &dm);

    // The list query; the window's grid shows it.
    Data::Dataset &list() { return m_list; }

    // Reads the user's messages anew. False when it failed (the error was shown).
    bool refresh();

    // Writes a new message of the user (not yet answered) and reads the list anew. False when
    // the database refused it (the error was shown).
    bool write(const QString &subject,
               const QStringList &lines,
               const QDateTime &moment = QDateTime::currentDateTime());

    struct Message
    {
        QString subject;
        QString text; // as the text field shows it
        QString reply;
    };
    Message message(int row) const;

    // --- the text of a message ---------------------------------------------------------------
    // What "Onayla" refuses a new message with, checked in this order: a subject shorter than
    // 5, a text shorter than 20, a subject longer than BASLIK holds, a text longer than KONU
    // holds. Nothing: it can be written.
    static std::optional<QString> refusal(const QString &subject, const QStringList &lines);
    // The lines of a text field's text; an empty field has none.
    static QStringList linesOf(const QString &plainText);
    // The text as KONU stores it: each line followed by a line break.
    static QString storedText(const QStringList &lines);
    // A stored text as the field shows it: its lines, without a break after the last.
    static QString shownText(const QString &stored);

private:
    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
    Data::Dataset m_list;
    Data::Dataset m_insert;
};

} // namespace Messages
