/*
 * Reads, checks and writes the messages of the current customer and user. Both reading and writing
 * look the two up afresh on every call, so a change of customer takes effect at the next one. Text
 * passes through one pair of conversions: lines gain stored line breaks on the way to the table
 * and lose the last one on the way back. The length checks measure that stored form, not the typed
 * one.
 */
#include "suggestions.h"

#include "messagesconstants.h"

#include "common/dialogs.h"
#include "data/errorreport.h"
#include "data/logincontext.h"
#include "data/tdm.h"

using namespace Qt::StringLiterals;

namespace Messages {

Suggestions::Suggestions(Common::Dialogs &dialogs, Data::TDM &dm)
    : m_dialogs(dialogs)
    , m_dm(dm)
    , m_list(dm, u"OneriSikayet"_s, Data::Dataset::Kind::Query, ListQuery)
    , m_insert(dm, u"OneriSikayetYaz"_s, Data::Dataset::Kind::Command, InsertMessage)
{}

bool Suggestions::refresh()
{
    const std::optional<int> customer = Data::currentCustomerId(m_dm);
    const std::optional<QString> user = Data::currentUserName(m_dm);
    // Closed before the check, so rows read for an earlier customer do not stay open when none is
    // selected now.
    m_list.close();
    if (!customer || !user) {
        m_dialogs.error(QString::fromUtf16(NoUserMessage));
        return false;
    }
    m_list.setParam(u"ID"_s, *customer);
    m_list.setParam(u"NM"_s, *user);
    return Data::openOrReport(m_list, m_dialogs);
}

bool Suggestions::write(const QString &subject, const QStringList &lines, const QDateTime &moment)
{
    // A message without its customer and user would belong to nobody and never be answered.
    const std::optional<int> customer = Data::currentCustomerId(m_dm);
    const std::optional<QString> user = Data::currentUserName(m_dm);
    if (!customer || !user) {
        m_dialogs.error(QString::fromUtf16(NoUserMessage));
        return false;
    }
    m_insert.close();
    m_insert.setParam(u"CARIID"_s, *customer);
    m_insert.setParam(u"USERNAME"_s, *user);
    m_insert.setParam(u"TARIHSAAT"_s, moment);
    m_insert.setParam(u"BASLIK"_s, subject);
    m_insert.setParam(u"KONU"_s, storedText(lines));
    // 0 means not answered yet; the window draws it as the waiting clock.
    m_insert.setParam(u"ISNEW"_s, 0);
    if (!Data::executeOrReport(m_insert, m_dialogs))
        return false;
    // The result is ignored on purpose: the message is already stored. Returning false would bring
    // the dialog back and invite the user to send it twice.
    refresh();
    return true;
}

Suggestions::Message Suggestions::message(int row) const
{
    return {m_list.value(row, u"BASLIK"_s).toString(),
            shownText(m_list.value(row, u"KONU"_s).toString()),
            m_list.value(row, u"CEVAP"_s).toString()};
}

std::optional<QString> Suggestions::refusal(const QString &subject, const QStringList &lines)
{
    // Line breaks count here: a single line of 18 characters makes 20 and passes the minimum,
    // while an empty field has no lines and makes 0.
    const qsizetype textLength = storedText(lines).size();
    if (subject.size() < MinimumSubjectLength)
        return QString::fromUtf16(SubjectTooShort);
    if (textLength < MinimumTextLength)
        return QString::fromUtf16(TextTooShort);
    // The table holds no more: refused here, while the typed message is still in the dialog.
    if (subject.size() > MaximumSubjectLength)
        return u"Konu başlığı en fazla %1 karakter olabilir; yazdığınız başlık %2 karakter. "
               "Lütfen kısaltınız."_s.arg(MaximumSubjectLength)
                   .arg(subject.size());
    if (textLength > MaximumTextLength)
        return u"Mesajınız en fazla %1 karakter olabilir (her satır sonu iki karakter sayılır); "
               "yazdığınız mesaj %2 karakter. Lütfen kısaltınız."_s.arg(MaximumTextLength)
                   .arg(textLength);
    return std::nullopt;
}

QStringList Suggestions::linesOf(const QString &plainText)
{
    // Splitting an empty string would give one empty line, which would be stored as a lone line
    // break.
    if (plainText.isEmpty())
        return {};
    QString text = plainText;
    // Pairs are replaced before single carriage returns; the other way round, one stored break
    // would become two and add an empty line.
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    return text.split(u'\n');
}

QString Suggestions::storedText(const QStringList &lines)
{
    QString stored;
    const QString lineBreak = QString::fromUtf16(StoredLineBreak);
    // The last line gets a break too: "ab" and "c" become 7 characters, 2 + 2 + 1 + 2.
    for (const QString &line : lines)
        stored += line + lineBreak;
    return stored;
}

QString Suggestions::shownText(const QString &stored)
{
    QString text = stored;
    text.replace(u"\r\n"_s, u"\n"_s);
    // Just one break is removed, the one storing added; blank lines typed at the end stay.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

} // namespace Messages
