#pragma once

#include "common/dialogs.h"

#include <QList>
#include <QMutex>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <optional>

// Dialogs for tests: records everything shown, in order, and answers from queues.
// Unscripted prompts answer like a user who declines: a question with No, an input and a
// save-file or open-file picker with Cancel; the record says so (scripted == false).
// Safe to call from a worker thread.
class ScriptedDialogs : public Common::Dialogs
{
public:
    enum class Kind { Message, Error, Question, Input, SaveFile, OpenFile };

    struct Shown
    {
        Kind kind = Kind::Message;
        QString caption; // question, input, save-file
        QString text;    // message, error, question: the text; input: the prompt;
                         // save-file: the suggested name
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        QString filter;             // save-file, open-file
        Button answer = Button::Ok; // question
        QStringList choices;        // a question of named answers: the buttons' captions
        QString value;              // input: the text returned (the offered one when cancelled);
                                    // save-file, open-file: the path returned
        bool accepted = true;       // input and the pickers: false when cancelled
        bool scripted = true;       // false when the queue was empty
    };

    // --- script --------------------------------------------------------------------------
    void answer(Button button); // the next question's button
    void answerYes() { answer(Button::Yes); }
    void answerNo() { answer(Button::No); }
    void answerInput(const QString &value);   // the next input's text (accepted)
    void cancelInput();                       // the next input is cancelled
    void answerSaveFile(const QString &path); // the next save-file's path; empty cancels
    void answerOpenFile(const QString &path); // the next open-file's path; empty cancels

    // --- what was shown ------------------------------------------------------------------
    QList<Shown> shown() const;
    QList<Shown> shown(Kind kind) const;
    QStringList texts() const;    // every text in order, whatever its kind
    QStringList messages() const; // texts of message()
    QStringList errors() const;   // texts of error()
    QList<Shown> questions() const;
    QString lastMessage() const; // the last message() text; empty when none
    QString lastText() const;    // the last text shown of any kind
    int unscriptedCount() const; // prompts answered without a script
    bool queuesEmpty() const;    // every scripted answer was used
    void clear();                // forgets records and pending answers

    // --- Common::Dialogs -----------------------------------------------------------------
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

private:
    mutable QMutex m_mutex;
    QList<Shown> m_shown;
    QQueue<Button> m_answers;
    QQueue<std::optional<QString>> m_inputs;
    QQueue<QString> m_saveFiles;
    QQueue<QString> m_openFiles;
};
