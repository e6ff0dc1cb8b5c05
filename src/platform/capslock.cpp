/*
 * Reads and switches the caps lock key, by simulated key presses on Windows and through XKB on an
 * X display; elsewhere the state reads 0 and switching does nothing. CapsLockForCodes drives it
 * through ICapsLock: engage() comes first and remembers whether it switched the key on, and
 * release() goes by that memory.
 */
#include "capslock.h"

#include <QGuiApplication>

#include <memory>

#if defined(Q_OS_WIN)
#  include <qt_windows.h>
#elif defined(B2B_HAVE_X11)
// After the Qt headers: Xlib defines macros such as None and Bool.
#  include <X11/XKBlib.h>
#  include <X11/keysym.h>
#endif

using namespace Qt::StringLiterals;

namespace Platform {

namespace {

#if defined(Q_OS_WIN)

// The key's scan code only tells the press apart; the virtual key does the work.
constexpr BYTE SwitchOnScanCode = 1;
// toggle() sends this code in both directions; only switchOnAtStart() sends the other.
constexpr BYTE SwitchOffScanCode = 0;

void pressAndRelease(BYTE scanCode)
{
    // The press flips the lock; without the release after it the key would count as held down.
    keybd_event(VK_CAPITAL, scanCode, KEYEVENTF_EXTENDEDKEY, 0);
    keybd_event(VK_CAPITAL, scanCode, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
}

#elif defined(B2B_HAVE_X11)

struct DisplayCloser
{
    void operator()(Display *display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

// A connection of our own for each step: the steps are rare, and Qt's connection stays untouched.
DisplayHandle openDisplay()
{
    // Under Wayland an X server may still answer, but the window does not get its keys from it.
    if (QGuiApplication::platformName() != u"xcb"_s)
        return nullptr;
    return DisplayHandle(XOpenDisplay(nullptr));
}

int stateOf(Display *display)
{
    XkbStateRec xkbState{};
    if (XkbGetState(display, XkbUseCoreKbd, &xkbState) != Success)
        return 0;
    int state = (xkbState.locked_mods & LockMask) ? CapsLock::On : 0;
    const KeyCode key = XKeysymToKeycode(display, XK_Caps_Lock);
    char keys[32] = {};
    // The key map holds one bit for each key code: code 66 is bit 2 of byte 8. A code of 0 means
    // no key carries Caps Lock.
    if (key != 0 && XQueryKeymap(display, keys) && (keys[key / 8] & (1 << (key % 8))))
        state |= CapsLock::Held;
    return state;
}

void flip(Display *display)
{
    const bool on = stateOf(display) & CapsLock::On;
    // The mask limits the change to caps lock, so Num Lock keeps its state.
    XkbLockModifiers(display, XkbUseCoreKbd, LockMask, on ? 0 : LockMask);
    // Waits until the server has handled the request, so that the next reading, on another
    // connection, sees the change.
    XSync(display, False);
}

#endif

} // namespace

bool CapsLock::isAvailable()
{
#if defined(Q_OS_WIN)
    return true;
#elif defined(B2B_HAVE_X11)
    return openDisplay() != nullptr;
#else
    return false;
#endif
}

int CapsLock::state()
{
#if defined(Q_OS_WIN)
    const SHORT keyState = GetKeyState(VK_CAPITAL);
    // The high bit means held and the low bit on: 0x8001 gives 0x81, which neither switching rule
    // accepts.
    return ((keyState & 0x8000) ? Held : 0) | ((keyState & 1) ? On : 0);
#elif defined(B2B_HAVE_X11)
    const DisplayHandle display = openDisplay();
    return display ? stateOf(display.get()) : 0;
#else
    return 0;
#endif
}

void CapsLock::toggle()
{
#if defined(Q_OS_WIN)
    pressAndRelease(SwitchOffScanCode);
#elif defined(B2B_HAVE_X11)
    if (const DisplayHandle display = openDisplay())
        flip(display.get());
#endif
}

void CapsLock::switchOnAtStart()
{
    if (!shouldSwitchOnAtStart(state()))
        return;
#if defined(Q_OS_WIN)
    pressAndRelease(SwitchOnScanCode);
#else
    toggle();
#endif
}

void CapsLock::switchOffAtClose()
{
    if (shouldSwitchOffAtClose(state()))
        toggle();
}

namespace {

class SystemCapsLock final : public ICapsLock
{
public:
    int state() const override { return CapsLock::state(); }
    void switchOn() override { CapsLock::switchOnAtStart(); }
    void switchOff() override { CapsLock::switchOffAtClose(); }
};

} // namespace

bool ICapsLock::isOn() const
{
    return state() & CapsLock::On;
}

ICapsLock &ICapsLock::system()
{
    // Built at the first call and kept until the program ends, so callers may hold the pointer
    // without owning it.
    static SystemCapsLock keys;
    return keys;
}

void CapsLockForCodes::engage()
{
    if (m_engaged || !m_keys)
        return;
    // Set before the state is looked at, so a second call does nothing even when the first found
    // the key already on.
    m_engaged = true;
    if (!CapsLock::shouldSwitchOnAtStart(m_keys->state()))
        return;
    m_keys->switchOn();
    // Read back rather than assumed: without an X display switchOn() has no effect, this stays
    // false and release() leaves the key alone.
    m_switchedOn = m_keys->isOn();
}

void CapsLockForCodes::release()
{
    if (!m_switchedOn || !m_keys)
        return;
    // Cleared first, so a second release() cannot touch a key the dealer has set since.
    m_switchedOn = false;
    if (CapsLock::shouldSwitchOffAtClose(m_keys->state()))
        m_keys->switchOff();
}

} // namespace Platform
