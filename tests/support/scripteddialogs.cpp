/*
 * Plays the user's part for code that opens dialogs: a test queues its replies first, the code
 * under test then calls the prompt methods, and the test reads the record afterwards. A prompt
 * takes the oldest reply of its own queue, or declines when that queue is empty, and appends its
 * entry to m_shown; choose() shares the button queue with question(). One mutex guards the queues
 * and the record. It is not recursive, so a method that holds it must not call another that locks
 * it.
 */
#include "scripteddialogs.h"

#include <QMutexLocker>

#include <algorithm>

void ScriptedDialogs::answer(Button button)
{
    QMutexLocker lock(&m_mutex);
    m_answers.enqueue(button);
}

void ScriptedDialogs::answerInput(const QString &value)
{
    QMutexLocker lock(&m_mutex);
    m_inputs.enqueue(value);
}

// The queue holds optionals so that a cancel (no value) stays distinct from accepting an empty
// text.
void ScriptedDialogs::cancelInput()
{
    // Queued from a named empty value: GCC's -O3 took a temporary one's QString for uninitialised.
    static const std::optional<QString> cancelled;
    QMutexLocker lock(&m_mutex);
    m_inputs.enqueue(cancelled);
}

void ScriptedDialogs::answerOpenFile(const QString &path)
{
    QMutexLocker lock(&m_mutex);
    m_openFiles.enqueue(path);
}

void ScriptedDialogs::answerSaveFile(const QString &path)
{
    QMutexLocker lock(&m_mutex);
    m_saveFiles.enqueue(path);
}

// Hands out a copy made under the lock, so the caller can walk it while a worker thread goes on
// recording.
QList<ScriptedDialogs::Shown> ScriptedDialogs::shown() const
{
    QMutexLocker lock(&m_mutex);
    return m_shown;
}

QList<ScriptedDialogs::Shown> ScriptedDialogs::shown(Kind kind) const
{
    QMutexLocker lock(&m_mutex);
    QList<Shown> result;
    for (const Shown &s : m_shown)
        if (s.kind == kind)
            result.append(s);
    return result;
}

QStringList ScriptedDialogs::texts() const
{
    QMutexLocker lock(&m_mutex);
    QStringList result;
    for (const Shown &s : m_shown)
        result.append(s.text);
    return result;
}

// Takes no lock itself: shown(kind) locks and returns a copy, and locking here first would
// deadlock.
QStringList ScriptedDialogs::messages() const
{
    QStringList result;
    for (const Shown &s : shown(Kind::Message))
        result.append(s.text);
    return result;
}

QStringList ScriptedDialogs::errors() const
{
    QStringList result;
    for (const Shown &s : shown(Kind::Error))
        result.append(s.text);
    return result;
}

QList<ScriptedDialogs::Shown> ScriptedDialogs::questions() const
{
    return shown(Kind::Question);
}

QString ScriptedDialogs::lastMessage() const
{
    const QStringList all = messages();
    return all.isEmpty() ? QString() : all.last();
}

QString ScriptedDialogs::lastText() const
{
    QMutexLocker lock(&m_mutex);
    return m_shown.isEmpty() ? QString() : m_shown.last().text;
}

// Counts prompts alone, because message() and error() leave the flag at its default of true.
int ScriptedDialogs::unscriptedCount() const
{
    QMutexLocker lock(&m_mutex);
    return int(std::count_if(m_shown.cbegin(), m_shown.cend(), [](const Shown &s) {
        return !s.scripted;
    }));
}

bool ScriptedDialogs::queuesEmpty() const
{
    QMutexLocker lock(&m_mutex);
    return m_answers.isEmpty() && m_inputs.isEmpty() && m_saveFiles.isEmpty()
           && m_openFiles.isEmpty();
}

void ScriptedDialogs::clear()
{
    QMutexLocker lock(&m_mutex);
    m_shown.clear();
    m_answers.clear();
    m_inputs.clear();
    m_saveFiles.clear();
    m_openFiles.clear();
}

void ScriptedDialogs::message(const QString &text)
{
    QMutexLocker lock(&m_mutex);
    Shown s;
    s.kind = Kind::Message;
    s.text = text;
    m_shown.append(s);
}

void ScriptedDialogs::error(const QString &text)
{
    QMutexLocker lock(&m_mutex);
    Shown s;
    s.kind = Kind::Error;
    s.text = text;
    s.icon = Icon::Error;
    m_shown.append(s);
}

Common::Dialogs::Button ScriptedDialogs::question(const QString &text,
                                                  const QString &caption,
                                                  Icon icon,
                                                  Buttons buttons)
{
    QMutexLocker lock(&m_mutex);
    Shown s;
    s.kind = Kind::Question;
    s.caption = caption;
    s.text = text;
    s.icon = icon;
    s.buttons = buttons;
    // Read before the dequeue, which needs a queue that is not empty.
    s.scripted = !m_answers.isEmpty();
    s.answer = s.scripted ? m_answers.dequeue() : Button::No;
    m_shown.append(s);
    return s.answer;
}

int ScriptedDialogs::choose(const QString &text,
                            const QString &caption,
                            Icon icon,
                            const QStringList &answers)
{
    // Recorded and answered as a question: Yes the first answer, No the second, Cancel the last.
    const int chosen = Dialogs::choose(text, caption, icon, answers);
    // Locked only now, because question() takes the same mutex while it records the entry that is
    // completed here. With three answers and an empty queue the result is 2, the last index.
    QMutexLocker lock(&m_mutex);
    Shown &shown = m_shown.last();
    shown.choices = answers;
    // Unscripted, the user declines: the last answer, whatever No would have meant.
    return shown.scripted ? chosen : int(answers.size()) - 1;
}

bool ScriptedDialogs::input(const QString &caption, const QString &prompt, QString &value)
{
    QMutexLocker lock(&m_mutex);
    Shown s;
    s.kind = Kind::Input;
    s.caption = caption;
    s.text = prompt;
    s.buttons = Buttons::OkCancel;
    s.scripted = !m_inputs.isEmpty();
    // No value stands for both an empty queue and a scripted cancel; s.scripted tells the two
    // apart.
    const std::optional<QString> reply = s.scripted ? m_inputs.dequeue() : std::nullopt;
    s.accepted = reply.has_value();
    s.answer = s.accepted ? Button::Ok : Button::Cancel;
    if (s.accepted)
        value = *reply;
    // Taken after the assignment above: the scripted text when accepted, else the text the caller
    // offered, which is left untouched.
    s.value = value;
    m_shown.append(s);
    return s.accepted;
}

QString ScriptedDialogs::saveFile(const QString &caption,
                                  const QString &suggestedName,
                                  const QString &filter)
{
    QMutexLocker lock(&m_mutex);
    Shown s;
    s.kind = Kind::SaveFile;
    s.caption = caption;
    s.text = suggestedName;
    s.filter = filter;
    s.scripted = !m_saveFiles.isEmpty();
    s.value = s.scripted ? m_saveFiles.dequeue() : QString();
    // An empty path means cancelled, whether it was scripted or came from an empty queue.
    s.accepted = !s.value.isEmpty();
    s.answer = s.accepted ? Button::Ok : Button::Cancel;
    m_shown.append(s);
    return s.value;
}

QString ScriptedDialogs::openFile(const QString &caption, const QString &filter)
{
    QMutexLocker lock(&m_mutex);
    // No text is set, so texts() holds an empty entry for an open-file picker.
    Shown s;
    s.kind = Kind::OpenFile;
    s.caption = caption;
    s.filter = filter;
    s.scripted = !m_openFiles.isEmpty();
    s.value = s.scripted ? m_openFiles.dequeue() : QString();
    s.accepted = !s.value.isEmpty();
    s.answer = s.accepted ? Button::Ok : Button::Cancel;
    m_shown.append(s);
    return s.value;
}
