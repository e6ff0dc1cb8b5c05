#pragma once

#include "platform/capslock.h"

// A keyboard whose caps lock the test sets and reads, and which counts what the program did.
class StandInCapsLock : public Platform::ICapsLock
{
public:
    int state() const override { return lockState; }
    void switchOn() override
    {
        lockState |= Platform::CapsLock::On;
        ++switchedOn;
    }
    void switchOff() override
    {
        lockState &= ~Platform::CapsLock::On;
        ++switchedOff;
    }

    int lockState = 0;
    int switchedOn = 0;
    int switchedOff = 0;
};
