#pragma once

#include "icapslock.h"

namespace Platform {

// Caps lock, which the main window switches on for typing part codes and off again at close.
// The state is the keyboard state byte of Windows: bit 0x01 on, bit 0x80 key held down.
//
// On Linux it works through XKB when the program runs on an X display. Without one (Wayland,
// offscreen, a console) state() reports 0 and toggle() does nothing; the main window asks only
// once at creation and once at close, so nothing repeats.
class CapsLock
{
public:
    static constexpr int On = 0x01;
    static constexpr int Held = 0x80;

    static bool isAvailable();
    static int state();
    static void toggle();

    // Only a released key is touched: on at start when it is fully off, off at close only when it
    // is exactly on. A held key (any state with the 0x80 bit) is left as it is.
    static constexpr bool shouldSwitchOnAtStart(int state) { return state == 0; }
    static constexpr bool shouldSwitchOffAtClose(int state) { return state == On; }

    // The main window's two steps: read the state and toggle when the rule says so.
    static void switchOnAtStart();
    static void switchOffAtClose();
};

// Caps lock on for part codes while the dealer works in the main window, and the dealer's own
// state back when the program ends: switched on only when it was fully off, switched off at the
// end only when this switched it on and it is still just on.
class CapsLockForCodes
{
public:
    explicit CapsLockForCodes(ICapsLock *keys = &ICapsLock::system())
        : m_keys(keys)
    {}
    void setKeys(ICapsLock *keys) { m_keys = keys; }
    void engage();
    void release();
    bool switchedOn() const { return m_switchedOn; }

private:
    ICapsLock *m_keys;
    bool m_engaged = false;
    bool m_switchedOn = false;
};

} // namespace Platform
