#pragma once

#include "data/dataset.h"

#include <QImage>
#include <QString>

#include <optional>

namespace Common {
class Dialogs;
}
namespace Data {
class TDM;
}

namespace Shell {

// What the main window reads for the announcement strip, the banner and the reply alerts.
class Notices
{
public:
    Notices(Common::Dialogs &dialogs, Data::TDM &dm);

    // Whether there is anything to read from yet (the start-up sequence gave the data module
    // its connection).
    bool canRead() const;

    struct AnnouncementRead
    {
        bool failed = false;         // the error was shown
        std::optional<QString> text; // nothing when REKLAM has no row
    };
    // The announcement: REKLAMTEXT of the first row of REKLAM.
    AnnouncementRead announcement();

    // The picture of the first IHC_BANNER row; nothing when there is none or it cannot be read
    // (that was shown).
    std::optional<QImage> bannerPicture();

    // --- replies ---------------------------------------------------------------------------
    enum class ReplyCheck {
        NewReply, // more answered messages than seen: `seen` now holds their number
        NoNewReply,
        Failed, // nothing was shown; the caller stops watching for the rest of the run
    };
    // The count when the main window first shows: `seen` takes it as it is. False on a failure
    // (a representative has no user row).
    bool takeReplyCount(int &seen);
    // One look for new replies of the current user; `seen` only grows.
    ReplyCheck checkReplies(int &seen);

private:
    // The user's answered messages; nothing on any failure, which is not shown.
    std::optional<int> answeredCount();

    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
    Data::Dataset m_banner;
};

} // namespace Shell
