#include "platform/capslock.h"
#include "support/waituntil.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using Platform::CapsLock;

namespace {

struct RuleCase
{
    const char *name;
    int state;
    bool switchOnAtStart;
    bool switchOffAtClose;
};

void PrintTo(const RuleCase &c, std::ostream *os)
{
    *os << c.name;
}

class CapsLockRuleTest : public ::testing::TestWithParam<RuleCase>
{};

TEST_P(CapsLockRuleTest, TouchesOnlyAReleasedKey)
{
    EXPECT_EQ(CapsLock::shouldSwitchOnAtStart(GetParam().state), GetParam().switchOnAtStart);
    EXPECT_EQ(CapsLock::shouldSwitchOffAtClose(GetParam().state), GetParam().switchOffAtClose);
}

INSTANTIATE_TEST_SUITE_P(
    States,
    CapsLockRuleTest,
    ::testing::Values(RuleCase{"off_and_released", 0, true, false},
                      RuleCase{"on_and_released", CapsLock::On, false, true},
                      RuleCase{"off_and_held", CapsLock::Held, false, false},
                      RuleCase{"on_and_held", CapsLock::Held | CapsLock::On, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Tests run on the offscreen platform: no keyboard to ask, and nothing must happen.
TEST(CapsLockWithoutDisplay, ReadsOffAndChangesNothing)
{
    if (CapsLock::isAvailable())
        GTEST_SKIP() << "a real keyboard is attached to this session";
    EXPECT_EQ(CapsLock::state(), 0);
    CapsLock::switchOnAtStart();
    CapsLock::toggle();
    EXPECT_EQ(CapsLock::state(), 0);
}

} // namespace

namespace {

// Runs only when there is a keyboard to switch (Windows, or tests started on an X display with
// QT_QPA_PLATFORM=xcb); the key is left as it was found. The state may show a synthetic key
// press only after events have been processed, hence the waits.
TEST(CapsLockOnDisplay, SwitchesOnAtStartAndOffAtClose)
{
    if (!CapsLock::isAvailable())
        GTEST_SKIP() << "no keyboard to switch in this session";
    const int before = CapsLock::state();
    if (before & CapsLock::Held)
        GTEST_SKIP() << "caps lock is held down";
    const auto becomes = [](int state) {
        return waitUntil([state] { return CapsLock::state() == state; });
    };
    if (before == CapsLock::On)
        CapsLock::toggle();
    ASSERT_TRUE(becomes(0));

    CapsLock::switchOnAtStart();
    EXPECT_TRUE(becomes(CapsLock::On));
    CapsLock::switchOnAtStart(); // already on: stays on
    EXPECT_TRUE(becomes(CapsLock::On));
    CapsLock::switchOffAtClose();
    EXPECT_TRUE(becomes(0));

    if (before == CapsLock::On)
        CapsLock::toggle();
    EXPECT_TRUE(becomes(before));
}

} // namespace
