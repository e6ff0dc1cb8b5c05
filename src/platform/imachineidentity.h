#pragma once

#include <QString>

namespace Platform {

// What binds a dealer's user row to one computer. Logic classes take this interface so tests
// can give them a machine of their choosing.
class IMachineIdentity
{
public:
    virtual ~IMachineIdentity() = default;

    // 16 upper-case hexadecimal digits.
    virtual QString processorId() const = 0;
    // 8 upper-case hexadecimal digits.
    virtual QString volumeSerial() const = 0;
};

} // namespace Platform
