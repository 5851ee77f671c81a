// What a joiner has open reaches the host: sent when it changes, and again every two seconds (wall clock) while it
// stays, so a call the host dropped is mended.
#include "BwMatchPairTest.h"
#include "Players/BwMatchScreens.h"

#include <gtest/gtest.h>

namespace BwOpenPromptsTest
{
class OpenPromptsTest : public BwMatchPairTest::FBwMatchPair
{
protected:
    void SetUp() override
    {
        FBwMatchPair::SetUp();
        OnHost = Cast<ABwPlayerController>(Pair.JoinerControllerOnHost());
        ASSERT_NE(OnHost, nullptr);
        Kept = BwMatchScreenHooks();
    }
    void TearDown() override
    {
        BwMatchScreenHooks() = Kept;
        FBwMatchPair::TearDown();
    }
    // The host's copy holds that value after the joiner's frames.
    bool HostHears(const uint8 Value)
    {
        return Pair.TickUntil([this, Value] { return OnHost->OpenPrompts == Value; });
    }

    ABwPlayerController* OnHost = nullptr;
    FBwMatchScreenHooks Kept;
};
} // namespace BwOpenPromptsTest

using BwOpenPromptsTest::OpenPromptsTest;

TEST_F(OpenPromptsTest, TheMenuIsSentOpenThenClosedAndAgainEveryTwoSecondsWhileItStays)
{
    Joiner->bOptionsOpen = true;
    ASSERT_TRUE(HostHears(2));
    EXPECT_EQ(Joiner->LastOpenPrompts, 2);
    // Held open, nothing is sent within the two seconds: a value put on the host's copy (a dropped call) stays...
    OnHost->OpenPrompts = 0;
    Pair.Tick(10);
    EXPECT_EQ(OnHost->OpenPrompts, 0);
    // ...until the next resend, two seconds on the wall clock later, puts it right.
    Joiner->OpenPromptsSentAt -= 2.0;
    Pair.Tick(2);
    EXPECT_EQ(OnHost->OpenPrompts, 2);
    // Closed: sent at once, and a lost "closed" is mended the same way, so the match is never held for good.
    Joiner->bOptionsOpen = false;
    ASSERT_TRUE(HostHears(0));
    EXPECT_EQ(Joiner->LastOpenPrompts, 0);
    OnHost->OpenPrompts = 2;
    Pair.Tick(10);
    EXPECT_EQ(OnHost->OpenPrompts, 2);
    Joiner->OpenPromptsSentAt -= 2.0;
    Pair.Tick(2);
    EXPECT_EQ(OnHost->OpenPrompts, 0);
}

TEST_F(OpenPromptsTest, APanelOverTheMatchOrTheReportDialogKeepsThePlayerBusy)
{
    const struct
    {
        const char* Case;
        bool bPanel;
        bool bReport;
        bool bInMode;
    } Cases[] = {
        {"a panel (settings, combos, tower book, skills)", true, false, true},
        {"the report dialog", false, true, false},
    };
    for (const auto& Case : Cases)
    {
        const bool bPanel = Case.bPanel;
        const bool bReport = Case.bReport;
        BwMatchScreenHooks().IsPanelOpen = [bPanel](const ABwPlayerController&) { return bPanel; };
        BwMatchScreenHooks().IsReportPromptOpen = [bReport](const ABwPlayerController&) { return bReport; };
        EXPECT_EQ(Joiner->IsInMode(), Case.bInMode) << Case.Case;
        EXPECT_TRUE(Joiner->IsInModeOrReportOpen()) << Case.Case;
        EXPECT_TRUE(HostHears(2)) << Case.Case;
        BwMatchScreenHooks().IsPanelOpen = nullptr;
        BwMatchScreenHooks().IsReportPromptOpen = nullptr;
        EXPECT_TRUE(HostHears(0)) << Case.Case;
    }
}
