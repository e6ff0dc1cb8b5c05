#pragma once

#include "common/dialogs.h"

#include <QString>

#include <cstdio>

// Nobody to ask in a benchmark: a text shown goes to standard error and is counted (in most runs
// it means something went wrong), a question gets the answer set here, a file picker the file.
class BenchDialogs : public Common::Dialogs
{
public:
    explicit BenchDialogs(Button answer = Button::No, QString file = {})
        : m_answer(answer)
        , m_file(std::move(file))
    {}

    // A run that expects a message on every pass (a saved file) keeps it out of the output.
    void setMessagesExpected(bool expected) { m_messagesExpected = expected; }
    int shown() const { return m_shown; }

    void message(const QString &text) override
    {
        if (!m_messagesExpected)
            report(text);
    }
    void error(const QString &text) override { report(text); }
    Button question(const QString &text, const QString &, Icon, Buttons) override
    {
        report(text);
        return m_answer;
    }
    bool input(const QString &, const QString &prompt, QString &) override
    {
        report(prompt);
        return false;
    }
    QString saveFile(const QString &caption, const QString &, const QString &) override
    {
        if (m_file.isEmpty())
            report(caption);
        return m_file;
    }
    QString openFile(const QString &caption, const QString &) override
    {
        report(caption);
        return {};
    }

private:
    void report(const QString &text)
    {
        ++m_shown;
        std::fprintf(stderr, "shown: %s\n", qPrintable(text));
    }

    Button m_answer;
    QString m_file;
    bool m_messagesExpected = false;
    int m_shown = 0;
};
