#pragma once

namespace Platform {

// The keyboard's caps lock as windows use it: the system's, or a stand-in in tests.
class ICapsLock
{
public:
    virtual ~ICapsLock() = default;
    virtual int state() const = 0; // CapsLock::On, CapsLock::Held
    virtual void switchOn() = 0;
    virtual void switchOff() = 0;
    bool isOn() const;
    // The system's keyboard, shared by every window.
    static ICapsLock &system();
};

} // namespace Platform
