#include "notices.h"

#include "noticeconstants.h"

#include "common/dialogs.h"
#include "data/errorreport.h"
#include "data/logincontext.h"
#include "data/tdm.h"

using namespace Qt::StringLiterals;

namespace Shell {

Notices::Notices(Common::Dialogs &dialogs, Data::TDM &dm)
    : m_dialogs(dialogs)
    , m_dm(dm)
    , m_banner(dm, u"Banner"_s, Data::Dataset::Kind::Query, Statements::Banner)
{}

bool Notices::canRead() const
{
    return !m_dm.connectionString().isEmpty();
}

Notices::AnnouncementRead Notices::announcement()
{
    AnnouncementRead read;
    Data::Dataset &query = *m_dm.ReklamQuery;
    query.close();
    query.setSql(Statements::Announcement);
    if (!Data::openOrReport(query, m_dialogs))
        read.failed = true;
    else if (!query.isEmpty())
        read.text = query.value(0, u"REKLAMTEXT"_s).toString();
    return read;
}

std::optional<QImage> Notices::bannerPicture()
{
    m_banner.close();
    if (!Data::openOrReport(m_banner, m_dialogs) || m_banner.isEmpty())
        return std::nullopt;
    QImage picture;
    if (!picture.loadFromData(m_banner.value(0, u"BANNER"_s).toByteArray())) {
        m_dialogs.error(u"Banner resmi okunamadı."_s);
        return std::nullopt;
    }
    return picture;
}

bool Notices::takeReplyCount(int &seen)
{
    if (!m_dm.Cari->isOpen())
        return true;
    const std::optional<int> count = answeredCount();
    if (!count)
        return false;
    seen = *count;
    return true;
}

Notices::ReplyCheck Notices::checkReplies(int &seen)
{
    if (!m_dm.Cari->isOpen())
        return ReplyCheck::NoNewReply;
    const std::optional<int> count = answeredCount();
    // A lost link is not the end of the watch: the next tick counts again after the reconnect.
    if (!count)
        return m_dm.isLinkLost() ? ReplyCheck::NoNewReply : ReplyCheck::Failed;
    // A count that fell (messages removed) is not kept: an answer then alerts only once the
    // count passes the highest one seen.
    if (*count <= seen)
        return ReplyCheck::NoNewReply;
    seen = *count;
    return ReplyCheck::NewReply;
}

std::optional<int> Notices::answeredCount()
{
    // A representative's login leaves the user row closed: there is no user to watch for.
    const std::optional<int> customer = Data::currentCustomerId(m_dm);
    const std::optional<QString> user = Data::currentUserName(m_dm);
    if (!customer || !user)
        return std::nullopt;
    Data::Dataset &count = *m_dm.Oneri_Sikayet_Kontrol;
    count.close();
    count.setSql(Statements::AnsweredMessages);
    count.setParam(u"ID"_s, *customer);
    count.setParam(u"NM"_s, *user);
    if (!count.open() || count.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int answered = count.field(0).toInt(&ok);
    return ok ? std::optional<int>(answered) : std::nullopt;
}

} // namespace Shell
