// The host's side of a joiner's requests, called on the host's copy of the joiner's controller.
#include "BwMatchPairTest.h"
#include "HAL/PlatformProcess.h"
#include "LogCapture.h"
#include "Misc/CommandLine.h"
#include "Players/BwMutatorList.h"
#include "Players/BwPlayerState.h"
#include "Players/BwRandomSkillTree.h"
#include "Players/BwRequestBucket.h"
#include "Players/BwSkillRankGate.h"
#include "Rules/BwGameRules.h"

#include <gtest/gtest.h>

#include <utility>

namespace BwServerCallsTest
{
class ServerCallsTest : public BwMatchPairTest::FBwMatchPair
{
protected:
    void SetUp() override
    {
        FBwMatchPair::SetUp();
        OnHost = Cast<ABwPlayerController>(Pair.JoinerControllerOnHost());
        ASSERT_NE(OnHost, nullptr);
    }

    ABwPlayerController* OnHost = nullptr;
};

// A gate that answers later, as an online check would, and notes whose ranks it was given.
class FLaterGate final : public IBwSkillRankGate
{
public:
    void Apply(ABwPlayerState& Player, const TArray<FBwSkillRank>& Ranks,
               TFunction<void(const TArray<FBwSkillRank>&)> Done) override
    {
        PlayerName = Player.GetPlayerName();
        Pending = [Ranks, Done] { Done(Ranks); };
    }
    FString PlayerName;
    TFunction<void()> Pending;
};
} // namespace BwServerCallsTest

using BwServerCallsTest::ServerCallsTest;

TEST(RequestBucketTest, StartsFullRefillsAtItsRateAndChargesBigArraysMore)
{
    FBwRequestBucket Bucket;
    for (int32 Request = 0; Request < 40; ++Request)
    {
        ASSERT_TRUE(Bucket.TryTake(10.0, 15.0f, 40.0f)) << Request;
    }
    EXPECT_FALSE(Bucket.TryTake(10.0, 15.0f, 40.0f));
    EXPECT_TRUE(Bucket.TryTake(10.0 + 1.0 / 15.0 + 1e-6, 15.0f, 40.0f));
    // A full minute refills no more than the burst.
    EXPECT_TRUE(Bucket.TryTake(70.0, 15.0f, 40.0f, 40.0f));
    EXPECT_FALSE(Bucket.TryTake(70.0, 15.0f, 40.0f));

    EXPECT_EQ(BwRequestCost(0), 1.0f);
    EXPECT_EQ(BwRequestCost(24), 1.0f);
    EXPECT_EQ(BwRequestCost(100), 5.0f);
    EXPECT_EQ(BwRequestCost(500), 21.0f);
}

TEST_F(ServerCallsTest, FortyOneRequestsAtOnceDropTheLastAndWarnOnceEachWay)
{
    FLogCapture Log;
    for (int32 Request = 0; Request < 60; ++Request)
    {
        ASSERT_TRUE(OnHost->ConsumeRequestBudget(true));
    }
    int32 Passed = 0;
    for (int32 Request = 0; Request < 41; ++Request)
    {
        Passed += OnHost->ConsumeRequestBudget(false) ? 1 : 0;
    }
    EXPECT_EQ(Passed, 40);
    // A drop of the chatty bucket counts with the action bucket's.
    EXPECT_FALSE(OnHost->ConsumeRequestBudget(true));
    EXPECT_EQ(OnHost->DroppedRequests, 2);
    // The budget refills on the real clock: on a slow machine it can refill mid-flood and be spent again, so the
    // warning may come more than once.
    EXPECT_GE(Log.Count(ELogVerbosity::Warning, "Joiner is sending requests too fast"), 1);
    FPlatformProcess::Sleep(0.1f);
    EXPECT_TRUE(OnHost->ConsumeRequestBudget(false));
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Joiner is within their budget again: 2 requests were dropped."), 1);
    EXPECT_EQ(OnHost->DroppedRequests, 0);
}

TEST_F(ServerCallsTest, RefusalsAreAllLoggedButShownAtMostEveryHalfSecond)
{
    FLogCapture Log;
    OnHost->ReplyToRequest("", "build");
    OnHost->ReplyToRequest("First.", "build");
    OnHost->ReplyToRequest("Second.", "sell");
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Refused Joiner's build request: First."), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Refused Joiner's sell request: Second."), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Refused Joiner's"), 2);
    ASSERT_TRUE(Pair.TickUntil([this] { return !Joiner->Message.IsEmpty(); }));
    Pair.Tick(5);
    EXPECT_EQ(Joiner->Message, "First.");
    FPlatformProcess::Sleep(0.55f);
    OnHost->ReplyToRequest("Third.", "build");
    ASSERT_TRUE(Pair.TickUntil([this] { return Joiner->Message == "Third."; }));
}

TEST_F(ServerCallsTest, OversizedRowsAndCombosAreRefusedBeforeAnyWorkAndCostTheirSize)
{
    FLogCapture Log;
    HostState->SetGold(100000);
    const TArray<FVector_NetQuantize> Spots(101, FVector_NetQuantize(FVector(3000.0, -1000.0, 0.0)));
    OnHost->ServerBuildRow_Implementation(Spots, 0, 1, -1, {});
    OnHost->ServerBuildRow_Implementation({FVector_NetQuantize(FVector(3000.0, -1000.0, 0.0))}, 0, 1, -1,
                                          TArray<int32>(41, 0));
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Refused Joiner's build request: A row has at most 100 towers."), 2);
    EXPECT_TRUE(UBwTowerRegistry::GetTowers(Pair.HostWorld()).empty());
    // The first row cost 5 tokens and the second 2 of the 40 the bucket starts with.
    EXPECT_NEAR(OnHost->ActionBudget.Tokens, 33.0f, 0.1f);
    OnHost->ServerBuildCombo_Implementation(FVector_NetQuantize(), TArray<int32>(41, 0));
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Refused Joiner's build request: That combo has more than 40 towers."), 1);
}

TEST_F(ServerCallsTest, ClaimedSkillRanksKeepOnlyWhatTheRulesOpenWithinEachNodesHighestRank)
{
    const UBwGameRules* const Rules = HostState->Rules.Get();
    ASSERT_NE(Rules, nullptr);
    const FBwSkillNode* Root = nullptr;
    for (const FBwSkillNode& Node : Rules->SkillNodes)
    {
        if (Node.LinkedFrom.IsNone() && Rules->IsSkillNodeOpen(Node.Id, [](FName) { return 1; }))
        {
            Root = &Node;
            break;
        }
    }
    ASSERT_NE(Root, nullptr);
    const int32 Most = Rules->GetSkillMaxRank(Root->Id);
    OnHost->ServerSetSkillRanks_Implementation({{Root->Id, Most + 50}, {FName("NoSuchNode"), 3}, {Root->Id, 2}});
    const ABwPlayerState* const Player = BwGetPlayerState(OnHost);
    ASSERT_EQ(Player->SkillRanks.size(), 1u);
    EXPECT_EQ(Player->SkillRanks[0].Node, Root->Id);
    EXPECT_EQ(Player->SkillRanks[0].Rank, Most);

    // More than 256 ranks are dropped whole.
    OnHost->ServerSetSkillRanks_Implementation(TArray<FBwSkillRank>(257, FBwSkillRank{Root->Id, 1}));
    EXPECT_EQ(Player->SkillRanks[0].Rank, Most);

    // A gate that answers later applies its answer then, and not at all to a player state that is gone.
    auto Later = std::make_shared<BwServerCallsTest::FLaterGate>();
    BwSetSkillRankGate(Later);
    EXPECT_EQ(&BwGetSkillRankGate(), Later.get());
    OnHost->ServerSetSkillRanks_Implementation({{Root->Id, 1}});
    EXPECT_EQ(Later->PlayerName, Player->GetPlayerName());
    EXPECT_EQ(Player->SkillRanks[0].Rank, Most);
    Later->Pending();
    EXPECT_EQ(Player->SkillRanks[0].Rank, 1);
    BwSetSkillRankGate(nullptr);
    EXPECT_NE(&BwGetSkillRankGate(), Later.get());
}

TEST_F(ServerCallsTest, AnOpenPromptHoldsOnlyTenSecondsAfterTheLastClosed)
{
    const UWorld* const World = Pair.HostWorld();
    const double Opened = World->GetRealTimeSeconds();
    OnHost->ServerSetOpenPrompts_Implementation(1);
    EXPECT_EQ(OnHost->OpenPrompts, 1);
    EXPECT_DOUBLE_EQ(OnHost->PromptHoldUntil, Opened + 22.0);
    OnHost->ServerSetOpenPrompts_Implementation(2);
    EXPECT_EQ(OnHost->OpenPrompts, 2);
    EXPECT_DOUBLE_EQ(OnHost->PromptClosedAt, Opened);

    // Reopened five seconds after it closed: stored without bit 0, and the hold isn't renewed.
    Pair.Tick(5, 1.0f);
    OnHost->ServerSetOpenPrompts_Implementation(0xFF);
    EXPECT_EQ(OnHost->OpenPrompts, 2);
    EXPECT_DOUBLE_EQ(OnHost->PromptHoldUntil, Opened + 22.0);

    // Ten seconds after it closed it holds again, for 22 seconds from now.
    Pair.Tick(6, 1.0f);
    const double Now = World->GetRealTimeSeconds();
    ASSERT_GE(Now - Opened, 10.0);
    OnHost->ServerSetOpenPrompts_Implementation(1);
    EXPECT_EQ(OnHost->OpenPrompts, 1);
    EXPECT_DOUBLE_EQ(OnHost->PromptHoldUntil, Now + 22.0);
}

TEST_F(ServerCallsTest, BenchedTowersAndMapBestsAreBounded)
{
    const ABwPlayerState* const Player = BwGetPlayerState(OnHost);
    OnHost->ServerSetBenchedTowers_Implementation(TArray<FName>(65, FName("Frost")));
    EXPECT_TRUE(Player->BenchedTowers.empty());
    OnHost->ServerSetBenchedTowers_Implementation(TArray<FName>(64, FName("Frost")));
    EXPECT_EQ(Player->BenchedTowers.size(), 64u);
    OnHost->ServerSetMapBests_Implementation(TArray<FBwMapBest>(40, FBwMapBest{FName("Valley"), 5}));
    EXPECT_EQ(Player->MapBests.size(), 32u);
}

TEST_F(ServerCallsTest, PingsChatsAndLinesShareTheDrawingWindowAndReachEveryone)
{
    // Host and joiner share the one loaded rules asset in this process: the test puts its numbers back.
    UBwGameRules* const Rules = HostState->Rules.Get();
    const int32 Lines = std::exchange(Rules->DrawingMaxLinesPerPlayer, 3);
    const int32 PointsPerLine = std::exchange(Rules->DrawingMaxPointsPerLine, 4);
    FLogCapture Log;
    OnHost->ServerPing_Implementation(FVector_NetQuantize(FVector(100.0, 200.0, 0.0)));
    OnHost->ServerQuickChat_Implementation(1, FVector_NetQuantize(), HostState);
    OnHost->ServerQuickChat_Implementation(5, FVector_NetQuantize(), nullptr);
    const TArray<FVector_NetQuantize> Six(6, FVector_NetQuantize(FVector(10.0, 10.0, 0.0)));
    OnHost->ServerDrawPoints_Implementation(7, Six);
    // The window is full: a fourth mark and a new line are ignored, and line 7 has used its four points.
    OnHost->ServerPing_Implementation(FVector_NetQuantize());
    OnHost->ServerDrawPoints_Implementation(8, Six);
    OnHost->ServerDrawPoints_Implementation(7, Six);
    ASSERT_EQ(OnHost->DrawnLines.size(), 3u);
    EXPECT_EQ(OnHost->DrawnLines[2].PointsSent, 4);

    // The host runs each multicast for itself, and the joiner hears the others' ping only.
    const int32 Id = BwGetPlayerState(OnHost)->GetPlayerId();
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, FString::Printf("Ping from player %d at (100, 200).", Id)), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Quick chat from Joiner: Danger!"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, FString::Printf("Drawing from player %d: line 7, 4 points.", Id)), 1);
    Pair.Tick(10);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Quick chat from Joiner: Danger!"), 2);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Ping from player"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Drawing from player"), 1);
    Rules->DrawingMaxLinesPerPlayer = Lines;
    Rules->DrawingMaxPointsPerLine = PointsPerLine;
}

TEST_F(ServerCallsTest, WithTheRandomSkillTreeTheClaimIsIgnoredAndTheSeatRollsItsTree)
{
    HostState->Mutators = {BwRandomSkillTreeId()};
    FLogCapture Log;
    OnHost->ServerSetSkillRanks_Implementation({{HostState->Rules->SkillNodes.front().Id, 3}});
    const ABwPlayerState* const Player = BwGetPlayerState(OnHost);
    EXPECT_TRUE(Player->bRandomSkillTree);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Joiner: random skill tree, seat 1, seed 1: "), 1);
    const FBwRandomSkillTree Tree =
        BwBuildRandomSkillTree(*HostState->Rules,
                               HostState->Rules->ResolveDifficultySkillPoints(
                                   HostState->DifficultyName, HostState->Difficulty, HostState->SkillLevel),
                               1, 1);
    ASSERT_EQ(Player->SkillRanks.size(), Tree.Ranks.size());
    for (size_t Index = 0; Index < Tree.Ranks.size(); ++Index)
    {
        EXPECT_EQ(Player->SkillRanks[Index].Node, Tree.Ranks[Index].Node);
        EXPECT_EQ(Player->SkillRanks[Index].Rank, Tree.Ranks[Index].Rank);
    }
}

TEST_F(ServerCallsTest, AnIntentKeepsItsRowOnlyWithATowerAndLooksThatFitTheCount)
{
    const ABwPlayerState* const Player = BwGetPlayerState(OnHost);
    FBwPlayerIntent Intent;
    Intent.BuildTowerIndex = 2;
    Intent.RowCount = 5;
    Intent.RowLooks = {0x22, 0x02};
    OnHost->ServerSetIntent_Implementation(Intent);
    EXPECT_EQ(Player->Intent.RowCount, 5);
    EXPECT_EQ(Player->Intent.RowLooks.size(), 2u);
    for (const uint8 Count : {uint8{4}, uint8{101}})
    {
        Intent.RowCount = Count;
        OnHost->ServerSetIntent_Implementation(Intent);
        EXPECT_EQ(Player->Intent.RowCount, 0) << Count;
        EXPECT_TRUE(Player->Intent.RowLooks.empty()) << Count;
        EXPECT_EQ(Player->Intent.BuildTowerIndex, 2);
    }
    Intent.RowCount = 5;
    Intent.BuildTowerIndex = -1;
    OnHost->ServerSetIntent_Implementation(Intent);
    EXPECT_EQ(Player->Intent.RowCount, 0);
}

namespace BwServerCallsTest
{
// A joiner playing by itself with -BwAutoPlay -BwFloodRequests (the switches are the process's, read at begin play).
class FloodTest : public BwMatchPairTest::FBwMatchPair
{
protected:
    void SetUp() override
    {
        SavedCommandLine = FCommandLine::Get();
        FCommandLine::Set(SavedCommandLine + " -BwAutoPlay -BwFloodRequests");
        FBwMatchPair::SetUp();
    }
    void TearDown() override
    {
        FCommandLine::Set(SavedCommandLine);
        FBwMatchPair::TearDown();
    }
    FString SavedCommandLine;
};
} // namespace BwServerCallsTest

using BwServerCallsTest::FloodTest;

TEST_F(FloodTest, AJoinerFloodingTheHostHasWhatIsOverItsBudgetDropped)
{
    FLogCapture Log;
    ASSERT_TRUE(Pair.TickUntil(
        [&Log] { return Log.Count(ELogVerbosity::Log, "AutoPlay: sending 200 requests at once.") == 1; }, 600));
    Pair.Tick(10);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "AutoPlay: asking the server to build tower 1 at"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "AutoPlay: trying targeting, upgrade, speed, next wave and sell."), 1);
    // The budget refills on the real clock: on a slow machine it can refill mid-flood and be spent again, so the
    // warning may come more than once.
    EXPECT_GE(Log.Count(ELogVerbosity::Warning, "Joiner is sending requests too fast"), 1);
    const ABwPlayerController* const OnHost = Cast<ABwPlayerController>(Pair.JoinerControllerOnHost());
    ASSERT_NE(OnHost, nullptr);
    // Of the 200 at most the burst passed; the rest were dropped without a word back.
    EXPECT_GE(OnHost->DroppedRequests, 200 - 40);
}
