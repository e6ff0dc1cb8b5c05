#pragma once

#include <QString>

namespace Common {

// A failure as the program passes it on: a message the user can be shown as it stands, and the
// technical details (driver text, statement, address, code) that go to the log only.
struct Error
{
    QString text;    // what the user sees
    QString details; // for the log

    bool isNull() const { return text.isEmpty(); }
};

} // namespace Common
