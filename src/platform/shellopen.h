#pragma once

#include <QString>

namespace Platform {

// Hands an address to the user's default browser.
class ShellOpen
{
public:
    // False when the address is empty or invalid, or no program took it.
    static bool open(const QString &address);
};

} // namespace Platform
