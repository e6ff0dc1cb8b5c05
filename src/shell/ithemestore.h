#pragma once

#include <QString>

namespace Shell {

// Where the chosen theme is kept between runs. The login's settings file implements it, so the
// shell stays below the sign-in code that owns that file.
class IThemeStore
{
public:
    virtual ~IThemeStore() = default;

    // False before the first login has written the file: nothing is selected or stored then.
    virtual bool exists() const = 0;
    virtual QString theme() const = 0;
    virtual bool setTheme(const QString &theme) = 0;
};

} // namespace Shell
