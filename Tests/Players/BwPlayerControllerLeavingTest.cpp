/*
 * Checks how players are told that others left, came back or lost towers, and how a joiner leaves
 * when its host does. The first two tests call the notice functions directly, with no world: one
 * folds tower losses into a list, the other turns a moment into a title and detail. The other two
 * run a connected host and joiner: the host's own controller announces its leaving, and ticking
 * the pair carries the news until the joiner's bLeaving is set.
 */
#include "BwMatchPairTest.h"
#include "Config/GameMapsSettings.h"
#include "EngineUtils.h"
#include "LogCapture.h"
#include "Misc/App.h"
#include "Players/BwMoment.h"
#include "Players/BwPlayerNotice.h"

#include <gtest/gtest.h>

namespace BwLeavingTest
{
using LeavingTest = BwMatchPairTest::FBwMatchPair;

// Filled by position, so the values must follow the order of the struct's fields. The closing 1 is
// Count: a fresh notice stands for one tower.
FBwTowerLostNotice Lost(const char* Name, const double Time)
{
    return {Name, "An Ogre broke through.", FVector::ZeroVector, Time, 1};
}

// These kinds give the general fields their own meaning: What is the player's name, Other the name
// put in brackets after AI, and bBoss on PlayerBack picks the wording about an AI understudy
// handing the towers back.
FBwMoment Notice(const EBwMoment Kind, const char* Who, const int32 Count, const char* Other, const bool bBoss)
{
    FBwMoment Moment(Kind, 3);
    Moment.What = Who;
    Moment.Count = Count;
    Moment.Other = Other;
    Moment.bBoss = bBoss;
    return Moment;
}
} // namespace BwLeavingTest

using BwLeavingTest::LeavingTest;

TEST(BwPlayerNoticeTest, TowersLostCloseTogetherMakeOneNoticeAndOldOnesGo)
{
    using BwLeavingTest::Lost;
    TArray<FBwTowerLostNotice> Notices;
    BwNoteTowerLost(Notices, Lost("Frost", 10.0));
    BwNoteTowerLost(Notices, Lost("Mortar", 11.5));
    BwNoteTowerLost(Notices, Lost("Blaze", 13.0));
    // The gaps are 1.5 s and 1.5 s, so the three fold into one notice, which carries the latest
    // name. Poison, 3 s after Blaze, starts a notice of its own.
    ASSERT_EQ(Notices.size(), 1u);
    EXPECT_EQ(Notices[0].Count, 3);
    EXPECT_EQ(Notices[0].TowerName, "Blaze");
    BwNoteTowerLost(Notices, Lost("Poison", 16.0));
    ASSERT_EQ(Notices.size(), 2u);
    EXPECT_EQ(Notices[1].Count, 1);
    // Eight seconds after the first notice's last tower, it goes when the next arrives.
    BwNoteTowerLost(Notices, Lost("Railgun", 21.0));
    // 21 - 13 = 8 takes out Blaze's notice, while Poison, 5 s old, stays and moves to index 0.
    // Railgun is too far from it to join, so the size is 2 again.
    ASSERT_EQ(Notices.size(), 2u);
    EXPECT_EQ(Notices[0].TowerName, "Poison");
    EXPECT_EQ(Notices[1].TowerName, "Railgun");
}

TEST(BwPlayerNoticeTest, PlayersComingAndGoingReadAsTheirNotices)
{
    using BwLeavingTest::Notice;
    struct FCase
    {
        FBwMoment Moment;
        const char* Title;
        const char* Detail;
    };
    // Count sets the wording: 1 gives the singular, 2 or more the plural. With neither name nor
    // towers the title falls back to "A player" and the detail is empty.
    const FCase Cases[] = {
        {Notice(EBwMoment::PlayerLeft, "Ann", 1, "", false), "Ann left the game",
         "Their tower waits for them to come back"},
        {Notice(EBwMoment::PlayerLeft, "", 0, "", false), "A player left the game", ""},
        {Notice(EBwMoment::PlayerLeft, "Ann", 4, "", false), "Ann left the game",
         "Their 4 towers wait for them to come back"},
        {Notice(EBwMoment::PlayerTakenOver, "Bo", 2, "", false), "Bo's towers are now run by AI",
         "It plays their 2 towers and gold until they come back"},
        {Notice(EBwMoment::PlayerTakenOver, "Bo", 1, "Builder", false), "Bo's towers are now run by AI (Builder)",
         "It plays their 1 tower and gold until they come back"},
        {Notice(EBwMoment::PlayerBack, "Cy", 3, "", true), "Cy is back",
         "Their AI understudy handed back their 3 towers"},
        {Notice(EBwMoment::PlayerBack, "Cy", 1, "", false), "Cy is back", "They have their 1 tower again"},
    };
    for (const FCase& Case : Cases)
    {
        FString Title;
        FString Detail;
        ASSERT_TRUE(FBwPlayerNotice::Text(Case.Moment, Title, Detail)) << Case.Title;
        EXPECT_EQ(Title, Case.Title);
        EXPECT_EQ(Detail, Case.Detail);
    }
    // Filled beforehand so that an untouched title can be told from a cleared one: a moment of
    // another kind returns false and leaves it alone.
    FString Title = "kept";
    FString Detail = "kept";
    EXPECT_FALSE(FBwPlayerNotice::Text(FBwMoment(EBwMoment::WaveStart, 2), Title, Detail));
    EXPECT_EQ(Title, "kept");
    EXPECT_EQ(BwHostLeftGameText().ToString(), "The host left, so the game ended. Your score so far is counted.");
}

TEST_F(LeavingTest, AHostThatLeavesTellsItsJoinerWhichLeavesToo)
{
    ABwPlayerController* HostOwn = nullptr;
    for (TActorIterator<ABwPlayerController> It(Pair.HostWorld()); It; ++It)
    {
        // The host's world also has the joiner's controller, which isn't local there; the
        // announcement must come from the host's own.
        HostOwn = It->IsLocalController() ? *It : HostOwn;
    }
    ASSERT_NE(HostOwn, nullptr);
    FLogCapture Log;
    HostOwn->AnnounceHostLeaving();
    // The repeat must tell nobody again, so the log line still counts 1.
    HostOwn->AnnounceHostLeaving();
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "The host is leaving: told 1 player(s)."), 1);
    // The news crosses the connection, so the pair needs frames before the joiner knows.
    ASSERT_TRUE(Pair.TickUntil([this] { return Joiner->bLeaving; }));
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Leaving the game for "), 1);
}

TEST_F(LeavingTest, WithoutADefaultMapTheJoinerOfAHostThatLeavesSaysWhyAndClosesTheGame)
{
    Pair.SetConfig(FGameMapsSettings::SectionName, "GameDefaultMap", "");
    ABwPlayerController* HostOwn = nullptr;
    for (TActorIterator<ABwPlayerController> It(Pair.HostWorld()); It; ++It)
    {
        HostOwn = It->IsLocalController() ? *It : HostOwn;
    }
    ASSERT_NE(HostOwn, nullptr);
    // The exit request belongs to the whole process: one left over from before would let the check
    // below pass for nothing.
    ClearEngineExitRequest();
    FLogCapture Log;
    HostOwn->AnnounceHostLeaving();
    ASSERT_TRUE(Pair.TickUntil([this] { return Joiner->bLeaving; }));
    EXPECT_EQ(Log.Count(ELogVerbosity::Log,
                        "The host is leaving: The host left, so the game ended. Your score so far is counted."),
              1);
    EXPECT_EQ(
        Log.Count(ELogVerbosity::Log, "Leaving the game: no GameDefaultMap is set to go back to, so the game closes."),
        1);
    EXPECT_TRUE(IsEngineExitRequested());
    EXPECT_EQ(GetRequestedExitCode(), 0);
    // Withdrawn again, or the tests after this one would run with the engine's exit requested.
    ClearEngineExitRequest();
}
