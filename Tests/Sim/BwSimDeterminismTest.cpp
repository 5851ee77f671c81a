// Guards of what players meet: the same match played from the same seed always ends the same, to the bit, and
// a match resumed from a resume point plays on as if it had never stopped.
//
// The guard boards' digests at every checkpoint are kept in BwSimDeterminism.<map>.golden beside this file. A
// change that is meant to change what the simulation does writes the lists anew:
//     BW_REFRESH_GOLDEN=1 Build/Test/bin/BwTestSim --gtest_filter='BwSimDeterminism.*'
// and the new list is committed with the change.

#include "BwLateGameBoard.h"
#include "BwSimGuardBoard.h"
#include "BwSimStateDigest.h"
#include "BwSimTestBoard.h"
#include "Files/FileHelper.h"
#include "Files/Paths.h"
#include "Rules/BwBoundedSerialize.h"
#include "Rules/BwEnemyDefinition.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "Sim/Movement/BwSimWalking.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace BwSimDeterminismTestPrivate
{
const char* const RefreshCommand = "BW_REFRESH_GOLDEN=1 Build/Test/bin/BwTestSim --gtest_filter='BwSimDeterminism.*'";

FString GoldenPath(const char* const MapName)
{
    return FPaths::Combine(FPaths::ProjectDir(), FString::Printf("Tests/Sim/BwSimDeterminism.%s.golden", MapName));
}

bool ShouldRefresh()
{
    const char* const Value = std::getenv("BW_REFRESH_GOLDEN");
    return Value != nullptr && Value[0] != '\0' && std::strcmp(Value, "0") != 0;
}

// "<step> <digest>" a line, after the comment lines.
FString WriteGolden(const TArray<FString>& Digests)
{
    FString Text =
        FString::Printf("# The determinism guard's digests, a line per checkpoint: step, digest. Written by\n"
                        "#     %s\n",
                        RefreshCommand);
    for (size_t Index = 0; Index < Digests.size(); ++Index)
    {
        Text += FString::Printf("%d %s\n", static_cast<int32>(Index + 1) * FBwSimGuardBoard::CheckpointSteps,
                                *Digests[Index]);
    }
    return Text;
}

// The digests in step order; empty when the file is missing.
TArray<FString> ReadGolden(const FString& Path)
{
    FString Text;
    TArray<FString> Digests;
    if (!FFileHelper::LoadFileToString(Text, Path))
    {
        return Digests;
    }
    TArray<FString> Lines;
    Text.ParseIntoArrayLines(Lines);
    for (const FString& Line : Lines)
    {
        FString Step;
        FString Digest;
        if (!Line.StartsWith("#") && Line.Split(" ", &Step, &Digest))
        {
            Digests.push_back(Digest.TrimStartAndEnd());
        }
    }
    return Digests;
}

// Empty when both lists agree; else the first checkpoint where they part.
FString FirstDifference(const TArray<FString>& Expected, const TArray<FString>& Actual, const int32 FirstStep,
                        const int32 Every = FBwSimGuardBoard::CheckpointSteps)
{
    for (size_t Index = 0; Index < std::min(Expected.size(), Actual.size()); ++Index)
    {
        if (Expected[Index] != Actual[Index])
        {
            return FString::Printf("the state first differs at step %d (checkpoint %d of %d)",
                                   FirstStep + static_cast<int32>(Index) * Every, static_cast<int32>(Index + 1),
                                   static_cast<int32>(Expected.size()));
        }
    }
    if (Expected.size() != Actual.size())
    {
        return FString::Printf("%d checkpoints where %d were expected", static_cast<int32>(Actual.size()),
                               static_cast<int32>(Expected.size()));
    }
    return FString();
}

// Plays the board of the map to its end: what it must cover happened, and every checkpoint meets the golden
// list (or, when refreshing, writes it).
void ExpectGoldenRun(const EBwGuardMap Map, const char* const MapName)
{
    FBwSimGuardBoard Board(Map);
    const TArray<FString> Digests = Board.RunToCheckpoints(FBwSimGuardBoard::RunSteps);
    ASSERT_EQ(Digests.size(), static_cast<size_t>(FBwSimGuardBoard::RunSteps / FBwSimGuardBoard::CheckpointSteps));
    EXPECT_EQ(Board.GetFirstStaleKeptSpeedId(), 0) << "an enemy walked on a kept speed that a fresh one is not";

    // The board plays what the guard is meant to cover; a change of the shipped content that loses one of
    // these leaves a gap in the guard, which is worth a look before refreshing it.
    for (const char* const Event :
         {"OnEnemyKilled", "OnEnemyReachedEnd", "OnEnemySpawnsEnemies", "OnEnemySwallowed", "OnEnemyDigested",
          "OnEnemyThrew", "OnEnemyCured", "OnTowerFired", "OnTowerPierce", "OnTowerBoomerang", "OnTowerIncome",
          "OnTowerSummoned", "OnTowerEat", "OnTowerEarnedLives", "OnSummonEat", "OnSummonClash", "OnNovaFusion",
          "OnFusion", "OnCascadeLink"})
    {
        const auto Found = Board.GetTold().find(Event);
        EXPECT_TRUE(Found != Board.GetTold().end() && Found->second > 0) << Event << " never happened";
    }

    const FString Path = GoldenPath(MapName);
    if (ShouldRefresh())
    {
        ASSERT_TRUE(FFileHelper::SaveStringToFile(WriteGolden(Digests), Path)) << *Path;
        std::printf("Wrote %d digests to %s.\n", static_cast<int32>(Digests.size()), *Path);
        return;
    }
    const TArray<FString> Golden = ReadGolden(Path);
    ASSERT_FALSE(Golden.empty()) << "No golden digests in " << *Path << "; write them with " << RefreshCommand;
    const FString Difference = FirstDifference(Golden, Digests, FBwSimGuardBoard::CheckpointSteps);
    EXPECT_TRUE(Difference.IsEmpty()) << "The fixed-seed board no longer plays as it did: " << *Difference
                                      << ". When the change is meant, refresh the digests with " << RefreshCommand;
}

// The late-game boards of the step benchmark, whose crowds make the longest cascades: the guard of the work that
// makes the step cheaper, which must not change a bit of what it does. A cascade's report goes in whole.
constexpr int32 LateGameCheckpointSteps = 60;
constexpr int32 LateGameRunSteps = 480;

struct FLateGameEvents : public FBwRecordingSimEvents
{
    void OnCascadeLink(const FBwSimTower& Tower, const int32 FusionId, const FVector& Centre,
                       const TArray<FVector>& Shells, const TArray<FVector>& Arcs,
                       const TArray<FVector>& Points) override
    {
        FBwRecordingSimEvents::OnCascadeLink(Tower, FusionId, Centre, Shells, Arcs, Points);
        FString Line = "  at";
        for (const TArray<FVector>* const List : {&Shells, &Arcs, &Points})
        {
            for (const FVector& Point : *List)
            {
                Line += FString::Printf(" %a,%a,%a", Point.X, Point.Y, Point.Z);
            }
            Line += " |";
        }
        Lines.push_back(Line + FString::Printf(" %a,%a", Centre.X, Centre.Y));
    }
};

// The digests of the state and of what it told at every checkpoint, for the plain board or the fusion board.
// The enemies get a definition of a fixed name: the digest counts a definition by its path, and the board's own
// is numbered by how many were made before it in the process.
TArray<FString> RunLateGameBoard(const bool bWithFusions, UBwEnemyDefinition& Definition)
{
    BwLateGameBoard::FBoard Board(200, 1000, bWithFusions);
    Definition.DisplayName = Board.Definition->DisplayName;
    for (const int32 EnemyId : Board.State.WalkingIds)
    {
        Board.State.FindEnemy(EnemyId)->Definition = &Definition;
    }
    FLateGameEvents Events;
    Board.State.Events = &Events;
    TArray<FString> Digests;
    int32 FirstStaleKeptSpeedId = 0;
    for (int32 Step = 1; Step <= LateGameRunSteps; ++Step)
    {
        Board.Step();
        if (FirstStaleKeptSpeedId == 0)
        {
            FirstStaleKeptSpeedId = BwFirstStaleKeptSpeed(Board.State);
        }
        if (Step % LateGameCheckpointSteps == 0)
        {
            FBwSimStateDigest Digest;
            Digest.AddLines(Events.Lines);
            Digest.AddState(Board.State);
            Digests.push_back(Digest.ToString());
            Events.Clear();
        }
    }
    Board.State.Events = nullptr;
    EXPECT_EQ(FirstStaleKeptSpeedId, 0) << "an enemy walked on a kept speed that a fresh one is not";
    return Digests;
}
} // namespace BwSimDeterminismTestPrivate

using namespace BwSimDeterminismTestPrivate;

TEST(BwSimDeterminism, TheLateGameBoardsMeetTheirGoldenDigestAtEveryCheckpoint)
{
    const TStrongObjectPtr<UBwEnemyDefinition> Definition(
        NewObject<UBwEnemyDefinition>(GetTransientPackage(), FName("LateGameGrunt")));
    ASSERT_TRUE(Definition);
    TArray<FString> Digests = RunLateGameBoard(false, *Definition);
    const TArray<FString> WithFusions = RunLateGameBoard(true, *Definition);
    Digests.insert(Digests.end(), WithFusions.begin(), WithFusions.end());
    const FString Path = GoldenPath("LateGame");
    if (ShouldRefresh())
    {
        FString Text = FString::Printf("# The late-game boards' digests, plain then with fusions, a line per %d steps. "
                                       "Written by\n#     %s\n",
                                       LateGameCheckpointSteps, RefreshCommand);
        for (const FString& Digest : Digests)
        {
            Text += "- " + Digest + "\n";
        }
        ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, Path)) << *Path;
        return;
    }
    const TArray<FString> Golden = ReadGolden(Path);
    ASSERT_FALSE(Golden.empty()) << "No golden digests in " << *Path << "; write them with " << RefreshCommand;
    const FString Difference = FirstDifference(Golden, Digests, LateGameCheckpointSteps, LateGameCheckpointSteps);
    EXPECT_TRUE(Difference.IsEmpty()) << "The late-game boards no longer play as they did: " << *Difference
                                      << " (the fusion board's checkpoints follow the plain board's). When the "
                                         "change is meant, refresh the digests with "
                                      << RefreshCommand;
}

TEST(BwSimDeterminism, TheLaneBoardMeetsItsGoldenDigestAtEveryCheckpoint)
{
    ExpectGoldenRun(EBwGuardMap::Lanes, "Lanes");
}

TEST(BwSimDeterminism, TheOpenGroundBoardMeetsItsGoldenDigestAtEveryCheckpoint)
{
    ExpectGoldenRun(EBwGuardMap::OpenGround, "OpenGround");
}

TEST(BwSimDeterminism, ABoardResumedFromItsResumePointPlaysOnAsTheUnbrokenRun)
{
    constexpr int32 StepsPerSecond = 60;
    FBwSimGuardBoard Unbroken;
    // The quiet spell after the fourth wave, before the fifth comes.
    Unbroken.StepTo(static_cast<int32>(FBwSimGuardBoard::WaveStarts[3]) * StepsPerSecond);
    ASSERT_TRUE(Unbroken.StepToQuiet(static_cast<int32>(FBwSimGuardBoard::WaveStarts[4]) * StepsPerSecond))
        << "the fourth wave doesn't end before the fifth: " << *Unbroken.GetState().WhyNotQuiet();
    // What the resume point carries besides the towers is there to carry (burning ground may have burnt out).
    const FBwSimState& Saved = Unbroken.GetState();
    EXPECT_FALSE(Saved.Summons.empty());
    EXPECT_FALSE(Saved.ConfettiPatches.empty());
    EXPECT_GT(Saved.LivesEarnedByEating, 0);
    Unbroken.TakeDigest();

    TArray<uint8> Bytes;
    BwClearSerialRefusal();
    {
        FMemoryWriter Writer(Bytes);
        Unbroken.SerializeResumePoint(Writer);
    }
    ASSERT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();

    // A board made the same way has the same towers under the same ids; the resume point gives them and the
    // simulation their state, the board takes the match's own clock.
    FBwSimGuardBoard Resumed;
    Resumed.TakeClockFrom(Unbroken);
    {
        FMemoryReader Reader(Bytes);
        Resumed.SerializeResumePoint(Reader);
        EXPECT_EQ(Reader.Tell(), static_cast<int64>(Bytes.size())) << "the resume point was not read whole";
    }
    ASSERT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();
    BwClearSerialRefusal();

    const int32 FirstStep =
        (Unbroken.GetSteps() / FBwSimGuardBoard::CheckpointSteps + 1) * FBwSimGuardBoard::CheckpointSteps;
    const TArray<FString> Expected = Unbroken.RunToCheckpoints(FBwSimGuardBoard::RunSteps);
    const TArray<FString> Actual = Resumed.RunToCheckpoints(FBwSimGuardBoard::RunSteps);
    ASSERT_GT(Expected.size(), 1u);
    const FString Difference = FirstDifference(Expected, Actual, FirstStep);
    EXPECT_TRUE(Difference.IsEmpty()) << "The resumed board parts from the unbroken run: " << *Difference;
}
