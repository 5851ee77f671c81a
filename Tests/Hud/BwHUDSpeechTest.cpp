// The lines said as the HUD draws them: bubbles over the map that fade by real time, the recent lines at the
// bottom left, asks only the player asked can answer, and the ask prompt's countdown.
#include "BwAllocationCount.h"
#include "BwHudRecordingMatch.h"
#include "Engine/SceneView.h"
#include "Hud/BwHUD.h"
#include "Players/BwAIHooks.h"
#include "Players/BwGameState.h"
#include "Players/BwSpeech.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwHUDSpeechTestPrivate
{
// The fixture works on real game state: a line goes into `SpeechBubbles` through the multicast
// calls, its time is set back against the frozen clock, then a frame is drawn and its texts and
// click areas are read. Ana is the player the HUD belongs to, and Bo is the one who speaks.
class BwHUDSpeechTest : public FBwHudTwoPlayerMatch
{
protected:
    // Far enough from zero that the oldest line used, 60 seconds old, still gets a positive time
    // of 440.
    static constexpr double Now = 500.0;
    void SetUp() override
    {
        FBwHudTwoPlayerMatch::SetUp();
        // Set after the base's own set-up, so that this time is the one that holds when a test
        // starts.
        ABwHUD::FrozenClock->RealSeconds = Now;
    }
    // The returned reference points into `SpeechBubbles`, so it lasts only until the next line is
    // said or the array is cleared.
    FBwSpeechBubble& Say(const FString& Line, const double Age, const bool bOverTower = false,
                         const bool bAside = false)
    {
        Match->State()->MulticastSay(Bo, Line, FVector::ZeroVector, bOverTower, bAside);
        FBwSpeechBubble& Bubble = Match->State()->SpeechBubbles.back();
        // Replaces the time given when the line was said: an age of 2.9 makes it 497.1. The bubble
        // is taken from the back of the array, where a new line lands.
        Bubble.Time = Now - Age;
        return Bubble;
    }
    // Counts whole texts that match, so a line drawn both as a bubble and in the recent list
    // counts as two.
    int32 CountDrawn(const FString& Text) const
    {
        const TArray<FString> Found = Texts();
        return static_cast<int32>(std::count(Found.begin(), Found.end(), Text));
    }
    // A frame seen from above the origin, where the lines are said.
    void FrameOverOrigin()
    {
        FMinimalViewInfo Eye;
        // 1500 back and 1500 up with a pitch of -45 degrees puts the origin at the middle of the
        // view. Without such a view a bubble at the origin might not land on the canvas.
        Eye.Location = FVector(-1500.0, 0.0, 1500.0);
        Eye.Rotation = FRotator(-45.0, 0.0, 0.0);
        Eye.FOV = 90.0f;
        // The canvas needs its frame and view before the HUD is handed it and draws.
        Canvas->BeginFrame(1280, 720, FSceneView(Eye, FIntPoint(1280, 720)));
        Hud->SetCanvas(Canvas.Get());
        Hud->PostRender();
    }
    // A plan of the AI team's around a tower of Ana's.
    void StartPlan(const int32 Id, const bool bAgreed)
    {
        ABwTowerBase* const Tower = BuildTower();
        // A failed assertion here leaves this helper, not the test that called it.
        ASSERT_NE(Tower, nullptr);
        Match->State()->TeamProject.Anchor = Tower;
        // An ask can be answered while the plan id it carries equals this one, so tests pass 4 in
        // both places and change one of them to make an ask stale.
        Match->State()->TeamProject.Id = Id;
        Match->State()->TeamProject.Merged = "Frost Spire";
        Match->State()->TeamProject.bPersonAgreed = bAgreed;
    }
};
} // namespace BwHUDSpeechTestPrivate

using BwHUDSpeechTestPrivate::BwHUDSpeechTest;

// The ages lie 0.1 seconds either side of the limits: 3 seconds for an aside's bubble and 5 for
// another line's.
TEST_F(BwHUDSpeechTest, BubblesLastThreeOrFiveSecondsAndTheListFourteenButTheNewestStays)
{
    struct FCase
    {
        const char* What;
        double Age;
        bool bAside;
        // A bubble over the map; a line in the recent list.
        bool bBubble;
        bool bListed;
    };
    const FCase Cases[] = {
        {"an aside just said", 2.9, true, true, false},
        {"an aside gone", 3.1, true, false, false},
        {"a line just said", 4.9, false, true, true},
        {"a line past its bubble", 5.1, false, false, true},
    };
    for (const FCase& Case : Cases)
    {
        // With the array emptied, the line of each case is also the newest one. An aside stays out
        // of the list even so.
        Match->State()->SpeechBubbles.clear();
        Say(Case.What, Case.Age, true, Case.bAside);
        FrameOverOrigin();
        // The line aged 4.9 is expected twice, as bubble and list entry, the one aged 5.1 once,
        // and the aside aged 3.1 not at all.
        EXPECT_EQ(CountDrawn(Case.What), (Case.bBubble ? 1 : 0) + (Case.bListed ? 1 : 0)) << Case.What;
    }

    // Not over the map: only the list, and only while young, but for the newest line.
    Match->State()->SpeechBubbles.clear();
    // The ages 15 and 13 stand either side of the list's 14 seconds. Newest means said last, not
    // youngest: the third line is 60 seconds old and still stays.
    Say("old news", 15.0);
    Say("still fresh", 13.0);
    Say("newest", 60.0);
    Frame();
    EXPECT_FALSE(Drew("old news"));
    EXPECT_TRUE(Drew("still fresh"));
    EXPECT_TRUE(Drew("newest")) << "the newest line never fades out";
    // The speaker's name is a text of its own, which is why the lines above are found without it.
    EXPECT_TRUE(Drew("Bo: "));
}

// The suffix and the click area go together: a line that can't be answered has neither, whether it
// was put to somebody else, its plan was replaced, or the game is only watched.
TEST_F(BwHUDSpeechTest, ThePlayerAskedSeesTheAnswerSuffixAndOthersDoNot)
{
    StartPlan(4, false);
    struct FCase
    {
        const char* What;
        bool bToAna;
        int32 PlanId;
        bool bAgreed;
        bool bWatching;
        const char* Suffix;
    };
    const FCase Cases[] = {
        {"asked", true, 4, false, false, "  (click to answer)"},
        {"agreed", true, 4, true, false, "  (you agreed: click to withdraw)"},
        {"asked of Bo", false, 4, false, false, ""},
        {"a plan replaced", true, 5, false, false, ""},
        {"a watched game", true, 4, false, true, ""},
    };
    for (const FCase& Case : Cases)
    {
        Match->State()->SpeechBubbles.clear();
        // Overrides what `StartPlan` set, since the suffix depends on the plan's agreement at the
        // time of drawing and not on the ask.
        Match->State()->TeamProject.bPersonAgreed = Case.bAgreed;
        Match->State()->bWatching = Case.bWatching;
        // The 1 marks an ask about a plan, which carries a plan id and no towers. In the replaced
        // case the ask carries 5 while the team's plan is still 4.
        Match->State()->MulticastSayAsk(Bo, "Join my plan?", FVector::ZeroVector, false, Case.bToAna ? Ana : Bo, 1,
                                        Case.PlanId, nullptr, nullptr);
        Match->State()->SpeechBubbles.back().Time = Now;
        Frame();
        EXPECT_TRUE(Drew(FString("Join my plan?") + Case.Suffix)) << Case.What;
        // An empty suffix has the terminating zero as its first character, so the comparison says
        // whether a click area is expected.
        EXPECT_EQ(FindArea(EBwHudAction::OpenPrompt, 0) != nullptr, *Case.Suffix != '\0') << Case.What;
    }
}

// An ask the player can answer, on screen as a bubble, a recent line or a line of the chat window, keeps its record:
// a steady frame copies nothing, and a new ask in its place is what a click opens.
TEST_F(BwHUDSpeechTest, AnAskOnScreenAddsNothingToASteadyFrameAndItsRecordFollowsTheAsk)
{
    struct FCase
    {
        const char* What;
        bool bChatOpen;
        bool bAgreed;
    };
    const FCase Cases[] = {
        {"a bubble and a recent line", false, false},
        {"a bubble and a recent line of an agreed plan", false, true},
        {"a bubble and a line of the chat window", true, false},
    };
    const FString First = "Join my plan for a Frost Spire by the left lane?";
    const FString Second = "Join my plan for a Frost Spire by the right lane instead?";
    StartPlan(4, false);
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        Match->State()->SpeechBubbles.clear();
        Match->State()->ChatLog.clear();
        Match->State()->TeamProject.bPersonAgreed = Case.bAgreed;
        // `ToggleConversation` flips the window, so it is called only when the state left by the
        // case before differs from the one wanted.
        if (Hud->bConversationOpen != Case.bChatOpen)
        {
            Hud->ToggleConversation();
        }
        const auto Ask = [&](const FString& Line)
        {
            // Said over a tower so that it shows as a bubble too, and put to Ana with the id
            // `StartPlan` used, so that she can answer it.
            Match->State()->MulticastSayAsk(Bo, Line, FVector::ZeroVector, true, Ana, 1, 4, nullptr, nullptr);
            Match->State()->SpeechBubbles.back().Time = Now;
        };
        Ask(First);
        // The first frames may allocate while texts and buffers are made. Five of them go by
        // before one is measured.
        for (int32 Warm = 0; Warm < 5; ++Warm)
        {
            FrameOverOrigin();
        }
        // Nothing but the frame may come between the two readings, or its allocations would be
        // counted as well.
        const int64 Before = BwAllocationCount();
        FrameOverOrigin();
        EXPECT_EQ(BwAllocationCount() - Before, 0);
        ASSERT_NE(FindArea(EBwHudAction::OpenPrompt, 0), nullptr);
        Hud->OpenAskRecord(0);
        ASSERT_TRUE(Hud->OpenAsk.has_value());
        EXPECT_EQ(Hud->OpenAsk->Label, "Bo: " + First);
        // Emptied so that the next check on `OpenAsk` proves a new opening and not the one left
        // from here.
        Hud->OpenAsk.reset();

        // Another ask in its place: the kept record is written again.
        Match->State()->SpeechBubbles.clear();
        // An ask stands in the bubbles and in the chat log. Both are emptied, or the first ask
        // could stay on screen beside the second.
        Match->State()->ChatLog.clear();
        Ask(Second);
        FrameOverOrigin();
        Hud->OpenAskRecord(0);
        ASSERT_TRUE(Hud->OpenAsk.has_value());
        EXPECT_TRUE(Hud->OpenAsk->Label.Equals("Bo: " + Second, ESearchCase::CaseSensitive)) << *Hud->OpenAsk->Label;
        Hud->OpenAsk.reset();
        // No ask on screen: no record to open.
        Match->State()->SpeechBubbles.clear();
        Match->State()->ChatLog.clear();
        FrameOverOrigin();
        // Index 0 was good in the frame before. It has to fail now because the latest frame drew
        // no ask.
        Hud->OpenAskRecord(0);
        EXPECT_FALSE(Hud->OpenAsk.has_value()) << "a record kept from an earlier frame isn't opened";
    }
}

TEST_F(BwHUDSpeechTest, ThePromptCountsDownTwentySecondsAndClosesWithoutAnAnswer)
{
    StartPlan(4, false);
    Match->State()->MulticastSayAsk(Bo, "Join my plan?", FVector::ZeroVector, false, Ana, 1, 4, nullptr, nullptr);
    Match->State()->SpeechBubbles.back().Time = Now;
    Frame();
    const FBwClickArea* const Line = FindArea(EBwHudAction::OpenPrompt, 0);
    ASSERT_NE(Line, nullptr);
    // Clicking the middle of the line's box takes the player's own way to the prompt, through
    // `HandleClick`, where other tests call `OpenAskRecord` or fill `OpenAsk` themselves.
    EXPECT_TRUE(Hud->HandleClick(Line->Box.GetCenter()));
    ASSERT_TRUE(Hud->OpenAsk.has_value());
    EXPECT_EQ(Hud->OpenAsk->Label, FString("Bo: Join my plan?"));
    Frame();
    // The plan's name in the title is the `Merged` text that `StartPlan` put in the team project.
    EXPECT_TRUE(Drew("Join Bo's plan for a Frost Spire?"));
    EXPECT_TRUE(Drew("Not now (20 s)"));
    EXPECT_TRUE(Drew("Yes, I'm in"));

    // A paused or slowed game doesn't hold the countdown: it reads real time.
    ABwHUD::FrozenClock->RealSeconds = Now + 7.5;
    Frame();
    EXPECT_TRUE(Drew("Not now (13 s)"));
    // The limit itself still counts as open: at exactly 20.0 the button reads 0 s, and the prompt
    // closes at 20.1.
    ABwHUD::FrozenClock->RealSeconds = Now + 20.0;
    Frame();
    EXPECT_TRUE(Drew("Not now (0 s)"));
    ABwHUD::FrozenClock->RealSeconds = Now + 20.1;
    Frame();
    EXPECT_FALSE(Hud->OpenAsk.has_value());
    EXPECT_EQ(DrewStarting("Not now"), FString());

    // Opened again, the plan ending closes it.
    Hud->OpenAskRecord(0);
    Match->State()->TeamProject.Id = 9;
    Frame();
    EXPECT_FALSE(Hud->OpenAsk.has_value());
}

// The open prompt keeps its texts: a steady frame adds nothing, and the texts follow the countdown, the
// agreement and, for a merge offer, the towers it names.
TEST_F(BwHUDSpeechTest, AnOpenPromptAddsNothingToASteadyFrameAndFollowsWhatItSays)
{
    ABwTowerBase* const Mine = BuildTower();
    ABwTowerBase* const Theirs = BuildTower();
    ASSERT_NE(Mine, nullptr);
    ASSERT_NE(Theirs, nullptr);
    // Both towers start as Ana's. Giving one to Bo makes the offer one between two players.
    Theirs->SetOwningPlayer(Bo);
    StartPlan(4, false);
    const struct
    {
        const char* What;
        uint8 Ask;
        bool bAgreed;
        const char* Title;
        const char* Second;
        const char* SecondLater;
    } Cases[] = {
        {"a plan", 1, false, "Join Bo's plan for a Frost Spire?", "Not now (20 s)", "Not now (13 s)"},
        {"an agreed plan", 1, true, "You agreed to Bo's plan for a Frost Spire.", "Withdraw agreement (20 s)",
         "Withdraw agreement (13 s)"},
        {"a merge offer", 2, false, "Merge with Bo?", "Not now (20 s)", "Not now (13 s)"},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        // The case before left the clock 7.5 seconds on, which would make the first countdown text
        // wrong.
        ABwHUD::FrozenClock->RealSeconds = Now;
        Match->State()->TeamProject.bPersonAgreed = Case.bAgreed;
        // The record is filled by hand, without a spoken line or a click: kind 1 carries a plan
        // id, kind 2 the two towers and an id of 0.
        Hud->OpenAsk = Case.Ask == 1 ? FBwAskRecord{1, 4, Bo, nullptr, nullptr, "Bo: Join my plan?"}
                                     : FBwAskRecord{2, 0, Bo, Mine, Theirs, "Bo: Merge ours?"};
        // Has to be set along with the record, as no click opens the prompt here and the countdown
        // is measured from this time.
        Hud->AskCloseAt = Now + 20.0;
        for (int32 Warm = 0; Warm < 3; ++Warm)
        {
            Frame();
        }
        EXPECT_TRUE(Drew(Case.Title));
        EXPECT_TRUE(Drew(Case.Second));
        const int64 Before = BwAllocationCount();
        Frame();
        EXPECT_EQ(BwAllocationCount() - Before, 0);
        // The texts kept through the steady frame must now be renewed, since 12.5 seconds left
        // reads as 13.
        ABwHUD::FrozenClock->RealSeconds = Now + 7.5;
        Frame();
        EXPECT_TRUE(Drew(Case.SecondLater));
    }
    // The merge offer names the merge anew when a tower it names changes.
    ABwHUD::FrozenClock->RealSeconds = Now;
    // The merge offer still open is the one from the last case of the loop, so that case has to
    // stay last. Its clock and closing time are put back to the start.
    Hud->AskCloseAt = Now + 20.0;
    // Looks inside the texts, because the tower's name is part of a longer one.
    const auto DrewAWord = [this](const char* const Word)
    {
        const TArray<FString> Found = Texts();
        return std::any_of(Found.begin(), Found.end(), [Word](const FString& Text) { return Text.Contains(Word); });
    };
    Frame();
    ASSERT_FALSE(DrewAWord("Thornwall"));
    Mine->Spec.DisplayName = FText::FromString("Thornwall");
    // The name and the sum spent change together, so this shows that the prompt is renewed after
    // both, not after a new name alone.
    Mine->TotalSpent += 1;
    Frame();
    EXPECT_TRUE(DrewAWord("Thornwall"));
    // Agreeing turns the plan's prompt to its agreed texts at once.
    Hud->OpenAsk = FBwAskRecord{1, 4, Bo, nullptr, nullptr, "Bo: Join my plan?"};
    // The record stays the same over the next two frames. The plan's flag alone turns the buttons
    // from answering to withdrawing.
    Match->State()->TeamProject.bPersonAgreed = false;
    Frame();
    EXPECT_TRUE(Drew("Yes, I'm in"));
    Match->State()->TeamProject.bPersonAgreed = true;
    Frame();
    EXPECT_TRUE(Drew("Agreed"));
    EXPECT_NE(FindArea(EBwHudAction::WithdrawPrompt), nullptr);
}

// The prompt is open before the game turns to a watched one, so the frame has to close it as well
// as leave it undrawn.
TEST_F(BwHUDSpeechTest, AWatchedGameOpensNoPrompt)
{
    StartPlan(4, false);
    Hud->OpenAsk = FBwAskRecord{1, 4, Bo, nullptr, nullptr, "Bo: Join my plan?"};
    Hud->AskCloseAt = Now + 20.0;
    Match->State()->bWatching = true;
    Frame();
    EXPECT_FALSE(Hud->OpenAsk.has_value());
    EXPECT_EQ(DrewStarting("Join Bo's"), FString());
}

TEST_F(BwHUDSpeechTest, AMergeOfferNamesTheTowersByWhoseTheyAreAndGoesWithATower)
{
    ABwTowerBase* const Mine = BuildTower();
    ABwTowerBase* const Theirs = BuildTower();
    ASSERT_NE(Mine, nullptr);
    ASSERT_NE(Theirs, nullptr);
    Theirs->SetOwningPlayer(Bo);
    // Kind 2 needs no plan, so `StartPlan` isn't called and the plan id is 0. The two towers
    // decide whether the offer stands.
    Match->State()->MulticastSayAsk(Bo, "Merge ours?", FVector::ZeroVector, false, Ana, 2, 0, Mine, Theirs);
    Match->State()->SpeechBubbles.back().Time = Now;
    Frame();
    ASSERT_NE(FindArea(EBwHudAction::OpenPrompt, 0), nullptr);
    Hud->OpenAskRecord(0);
    Frame();
    EXPECT_TRUE(Drew("Merge with Bo?"));
    // Only the start is looked for, since the tower's own name follows the owner's.
    EXPECT_NE(DrewStarting("Bo's "), FString()) << "Ana owns the tower merged into: Bo's tower is named as his";
    EXPECT_TRUE(Drew("Yes, merge"));

    // One tower gone takes away both the open prompt and the click area of the spoken line, so the
    // offer can't be opened again.
    Theirs->Destroy();
    Frame();
    EXPECT_FALSE(Hud->OpenAsk.has_value()) << "a tower of the offer went";
    EXPECT_EQ(FindArea(EBwHudAction::OpenPrompt, 0), nullptr);
}

TEST_F(BwHUDSpeechTest, ThePlanPromptsButtonsSendTheAnswerToTheHost)
{
    // The hooks live outside the fixture and the ones set below write to a local string, so the
    // ones found here are kept and put back at the end.
    const TFunction<void(ABwPlayerState*, int32, bool)> KeptAnswer = BwAIHooks().PlanAnswer;
    const TFunction<void(ABwPlayerState*, int32)> KeptWithdraw = BwAIHooks().PlanWithdraw;
    FString Heard;
    BwAIHooks().PlanAnswer = [&Heard](ABwPlayerState* const Person, const int32 PlanId, const bool bYes)
    { Heard = FString::Printf("%s %s %d", *Person->GetPlayerName(), bYes ? "yes" : "no", PlanId); };
    BwAIHooks().PlanWithdraw = [&Heard](ABwPlayerState* const Person, const int32 PlanId)
    { Heard = FString::Printf("%s withdraws %d", *Person->GetPlayerName(), PlanId); };
    const struct
    {
        bool bAgreed;
        EBwHudAction Button;
        const char* Heard;
    } Cases[] = {
        {false, EBwHudAction::AcceptPrompt, "Ana yes 4"},
        {false, EBwHudAction::DeclinePrompt, "Ana no 4"},
        {true, EBwHudAction::WithdrawPrompt, "Ana withdraws 4"},
    };
    StartPlan(4, false);
    for (const auto& Case : Cases)
    {
        // Emptied so that an answer heard in the case before can't pass for this one.
        Heard.Reset();
        // Decides which buttons there are: yes and no before the player has agreed, the withdrawal
        // after.
        Match->State()->TeamProject.bPersonAgreed = Case.bAgreed;
        Hud->OpenAsk = FBwAskRecord{1, 4, Bo, nullptr, nullptr, "Bo: Join my plan?"};
        Hud->AskCloseAt = Now + 20.0;
        // The click needs this frame, which lays out the button's area.
        Frame();
        const FBwClickArea* const Button = FindArea(Case.Button);
        ASSERT_NE(Button, nullptr) << Case.Heard;
        EXPECT_TRUE(Hud->HandleClick(Button->Box.GetCenter()));
        EXPECT_EQ(Heard, FString(Case.Heard));
        EXPECT_FALSE(Hud->OpenAsk.has_value()) << "answered, the prompt closes";
    }
    BwAIHooks().PlanAnswer = KeptAnswer;
    BwAIHooks().PlanWithdraw = KeptWithdraw;
}

// Asks `HasLivePrompt` directly and draws no frame, so the answer comes from the record, the clock
// and the state as set here. An agreed prompt can still be open for withdrawal without being live.
TEST_F(BwHUDSpeechTest, APromptIsLiveUntilItTimesOutOrCanNoLongerBeAnsweredOrIsAgreed)
{
    const struct
    {
        const char* Case;
        double Later;
        bool bAgreed;
        int32 ProjectId;
        bool bWatching;
        bool bLive;
    } Cases[] = {
        {"just opened", 0.0, false, 4, false, true},
        {"at its last second", 20.0, false, 4, false, true},
        {"past its 20 s", 20.1, false, 4, false, false},
        {"agreed: only the withdrawal stands", 1.0, true, 4, false, false},
        {"another plan now", 1.0, false, 9, false, false},
        {"a watched game", 1.0, false, 4, true, false},
    };
    StartPlan(4, false);
    EXPECT_FALSE(Hud->HasLivePrompt(Match->State())) << "none open";
    for (const auto& Case : Cases)
    {
        Match->State()->TeamProject.bPersonAgreed = Case.bAgreed;
        Match->State()->TeamProject.Id = Case.ProjectId;
        Match->State()->bWatching = Case.bWatching;
        Hud->OpenAsk = FBwAskRecord{1, 4, Bo, nullptr, nullptr, "Bo: Join my plan?"};
        Hud->AskCloseAt = Now + 20.0;
        // The prompt closes at 520: a clock of 520.0 is still live and one of 520.1 is not.
        ABwHUD::FrozenClock->RealSeconds = Now + Case.Later;
        EXPECT_EQ(Hud->HasLivePrompt(Match->State()), Case.bLive) << Case.Case;
    }
    ABwHUD::FrozenClock->RealSeconds = Now;
    // The last case left the game watched, which would refuse the merge offer whatever its towers.
    Match->State()->bWatching = false;

    // A merge offer stands while both towers do.
    ABwTowerBase* const Mine = BuildTower();
    ABwTowerBase* const Theirs = BuildTower();
    ASSERT_TRUE(Mine && Theirs);
    Theirs->SetOwningPlayer(Bo);
    Hud->OpenAsk = FBwAskRecord{2, 0, Bo, Mine, Theirs, "Bo: Merge ours?"};
    Hud->AskCloseAt = Now + 20.0;
    EXPECT_TRUE(Hud->HasLivePrompt(Match->State()));
    // The prompt stops being live at once, without a frame in between.
    Theirs->Destroy();
    EXPECT_FALSE(Hud->HasLivePrompt(Match->State()));
}
