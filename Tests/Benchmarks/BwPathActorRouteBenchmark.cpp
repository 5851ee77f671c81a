// The places a lane over a level's path keeps, in two layouts side by side: the lane as it stands (places in the
// order they were first worked out, found through a small index and the distances asked lately) and pairs of slots
// by a hash of the distance, each holding its place, as the lane first kept them. A quick game of L_Meadow is
// played once with its lanes noting every place the walk asks for, with the asker's cursor where it keeps one; the
// replay then asks a fresh lane of each kind for them all, in the game's order, alternating which goes first, the
// game's lane both without the cursors and with them. The whole game is played again with each kind
// of lane, alternated too, so that the rest of a step stands between the asks as it does in a match. Each reports
// the median of its runs, and the replays check that both answer every ask alike.
#include "BwBenchmarkGame.h"
#include "Components/SplineComponent.h"
#include "HAL/PlatformTime.h"
#include "Math/Quat.h"
#include "Players/BwGameState.h"
#include "Sim/Movement/BwSimRoute.h"
#include "Sim/State/BwSimState.h"
#include "UObject/GarbageCollection.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwPathActorRoute.h"
#include "WorldActors/BwSimSubsystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <memory>
#include <utility>

namespace BwPathActorRouteBenchmarkPrivate
{
constexpr float FrameSeconds = 1.0f / 30.0f;
// An hour of match time: a game that can't end stops here.
constexpr int32 MaxFrames = 30 * 3600;
constexpr int32 ReplayRuns = 11;
constexpr int32 GameRuns = 5;

// A lane of a path that keeps its places in pairs of slots by a hash of the distance's bits, each slot holding its
// distance and its place; the place worked out last takes the first slot of its pair and moves the one there to
// the second. 32,768 pairs, as the lane had them.
class FPairedSlotsLane : public IBwSimRoute
{
public:
    explicit FPairedSlotsLane(const ABwEnemyPath& InPath) : Path(InPath) {}

    float GetLength() const override { return Path.GetLength(); }
    FVector GetLocationAtDistance(const float Distance) const override { return Path.GetLocationAtDistance(Distance); }
    FRotator GetRotationAtDistance(const float Distance) const override
    {
        return FRotator(0.0, Path.GetRotationAtDistance(Distance).Yaw, 0.0);
    }
    void GetPlaceAtDistance(const float Distance, FVector& OutLocation, FRotator& OutRotation) const override
    {
        const USplineComponent& Spline = *Path.Spline;
        if (&Spline != KnownSpline || Spline.GetWorldCurveVersion() != KnownCurve)
        {
            Slots.assign(size_t{2} << PairBits, FSlot());
            KnownSpline = &Spline;
            KnownCurve = Spline.GetWorldCurveVersion();
        }
        const uint32 Bits = std::bit_cast<uint32>(Distance);
        FSlot* const Pair = &Slots[static_cast<size_t>((Bits * 0x9E3779B1u) >> (32 - PairBits)) * 2];
        const FSlot* Known = &Pair[0];
        if (!Pair[0].bKept || Pair[0].DistanceBits != Bits)
        {
            if (Pair[1].bKept && Pair[1].DistanceBits == Bits)
            {
                Known = &Pair[1];
            }
            else
            {
                Pair[1] = Pair[0];
                FQuat Rotation;
                Path.GetPlaceAtDistance(Distance, Pair[0].Location, Rotation);
                Pair[0] = {Bits, true, Pair[0].Location, Rotation.GetRotatorYaw()};
            }
        }
        OutLocation = Known->Location;
        OutRotation = FRotator(0.0, Known->Yaw, 0.0);
    }

private:
    static constexpr uint32 PairBits = 15;
    struct FSlot
    {
        uint32 DistanceBits = 0;
        bool bKept = false;
        FVector Location = FVector::ZeroVector;
        double Yaw = 0.0;
    };

    const ABwEnemyPath& Path;
    mutable TArray<FSlot> Slots;
    mutable const USplineComponent* KnownSpline = nullptr;
    mutable uint32 KnownCurve = 0;
};

// One place the walk asked a lane for, and the asker's cursor as it came and as it left where the asker kept one.
struct FAsk
{
    int32 Lane = 0;
    float Distance = 0.0f;
    bool bWithCursor = false;
    FBwRouteCursor CursorIn;
    FBwRouteCursor CursorOut;
};

// A lane of the game that notes each place asked of it and answers as the lane it stands for.
class FNotingLane : public IBwSimRoute
{
public:
    FNotingLane(TSharedPtr<IBwSimRoute> InLane, const int32 InIndex, TArray<FAsk>& InAsks)
        : Lane(std::move(InLane)), Index(InIndex), Asks(InAsks)
    {
    }

    float GetLength() const override { return Lane->GetLength(); }
    FVector GetLocationAtDistance(const float Distance) const override { return Lane->GetLocationAtDistance(Distance); }
    FRotator GetRotationAtDistance(const float Distance) const override
    {
        return Lane->GetRotationAtDistance(Distance);
    }
    void GetPlaceAtDistance(const float Distance, FVector& OutLocation, FRotator& OutRotation) const override
    {
        Asks.push_back({Index, Distance, false, {}, {}});
        Lane->GetPlaceAtDistance(Distance, OutLocation, OutRotation);
    }
    void GetPlaceAtDistanceFrom(FBwRouteCursor& Cursor, const float Distance, FVector& OutLocation,
                                FRotator& OutRotation) const override
    {
        FAsk Ask{Index, Distance, true, Cursor, {}};
        Lane->GetPlaceAtDistanceFrom(Cursor, Distance, OutLocation, OutRotation);
        Ask.CursorOut = Cursor;
        Asks.push_back(Ask);
    }

private:
    TSharedPtr<IBwSimRoute> Lane;
    int32 Index;
    TArray<FAsk>& Asks;
};

using FMakeLane = std::function<TSharedPtr<IBwSimRoute>(const ABwEnemyPath& Path, int32 Index)>;

struct FPlayedGame
{
    double WallSeconds = 0.0;
    int64 Score = -1;
};

FWorldCreationParams QuickGameParams()
{
    FWorldCreationParams Params;
    Params.Map = "/Game/Maps/L_Meadow";
    Params.Options = "?Seed=1";
    return Params;
}

// Plays the quick game in the world with each of its lanes made again by MakeLane.
FPlayedGame PlayQuickGame(FTestWorld& World, const FMakeLane& MakeLane)
{
    FPlayedGame Played;
    ABwGameMode* const GameMode = BwStartBenchmarkGame(World, QuickGameParams());
    FBwSimState* const Sim = BwGetSimState(World.Get());
    if (!GameMode || !Sim)
    {
        return Played;
    }
    for (size_t Index = 0; Index < Sim->Lanes.size(); ++Index)
    {
        const FBwPathActorRoute* const Lane = static_cast<const FBwPathActorRoute*>(Sim->Lanes[Index].get());
        Sim->Lanes[Index] = MakeLane(*Lane->GetPath(), static_cast<int32>(Index));
    }
    const double Started = FPlatformTime::Seconds();
    for (int32 Frame = 0; Frame < MaxFrames && !GameMode->IsMatchOver(); ++Frame)
    {
        World.TickFrames(1, FrameSeconds);
        CollectGarbageIfDue();
    }
    Played.WallSeconds = FPlatformTime::Seconds() - Started;
    Played.Score = GameMode->GetBwGameState() ? GameMode->GetBwGameState()->Score : -1;
    return Played;
}

FPlayedGame PlayQuickGame(const FMakeLane& MakeLane)
{
    FTestWorld World(QuickGameParams(), false);
    return PlayQuickGame(World, MakeLane);
}

double Median(TArray<double> Values)
{
    std::sort(Values.begin(), Values.end());
    return Values.empty() ? 0.0 : Values[Values.size() / 2];
}

// The quick game's world, kept for its paths, and the places its walk asked for.
struct FNotedGame
{
    std::unique_ptr<FTestWorld> World;
    TArray<const ABwEnemyPath*> Paths;
    TArray<FAsk> Asks;
};

void NoteQuickGame(FNotedGame& Noted)
{
    Noted.World = std::make_unique<FTestWorld>(QuickGameParams(), false);
    PlayQuickGame(*Noted.World,
                  [&Noted](const ABwEnemyPath& Path, const int32 Index) -> TSharedPtr<IBwSimRoute>
                  {
                      Noted.Paths.push_back(&Path);
                      return MakeShared<FNotingLane>(BwMakePathActorRoute(const_cast<ABwEnemyPath*>(&Path)), Index,
                                                     Noted.Asks);
                  });
    // The lanes stop noting: the world stays only for its paths.
    if (FBwSimState* const Sim = BwGetSimState(Noted.World->Get()))
    {
        Sim->Lanes.clear();
    }
}

// Asks fresh lanes of one kind for every noted place in order, with the asker's cursor as it came where it kept
// one and the lane is asked with cursors: the seconds it took, and a sum of the answers.
double Replay(const FNotedGame& Noted, const FMakeLane& MakeLane, const bool bWithCursors, double& OutSum)
{
    TArray<TSharedPtr<IBwSimRoute>> Lanes;
    for (size_t Index = 0; Index < Noted.Paths.size(); ++Index)
    {
        Lanes.push_back(MakeLane(*Noted.Paths[Index], static_cast<int32>(Index)));
    }
    double Sum = 0.0;
    const double Started = FPlatformTime::Seconds();
    for (const FAsk& Ask : Noted.Asks)
    {
        FVector Location;
        FRotator Rotation;
        const IBwSimRoute& Lane = *Lanes[static_cast<size_t>(Ask.Lane)];
        if (bWithCursors && Ask.bWithCursor)
        {
            FBwRouteCursor Cursor = Ask.CursorIn;
            Lane.GetPlaceAtDistanceFrom(Cursor, Ask.Distance, Location, Rotation);
        }
        else
        {
            Lane.GetPlaceAtDistance(Ask.Distance, Location, Rotation);
        }
        Sum += Location.X + Location.Y + Location.Z + Rotation.Yaw;
    }
    const double Seconds = FPlatformTime::Seconds() - Started;
    OutSum = Sum;
    return Seconds;
}

TSharedPtr<IBwSimRoute> MakePairedSlotsLane(const ABwEnemyPath& Path, int32)
{
    return MakeShared<FPairedSlotsLane>(Path);
}

TSharedPtr<IBwSimRoute> MakeGameLane(const ABwEnemyPath& Path, int32)
{
    return BwMakePathActorRoute(const_cast<ABwEnemyPath*>(&Path));
}

// The game's lane of a path behind one more call, asked with the asker's cursor or as if it kept none.
template <bool bWithCursors>
class TForwardingLane : public IBwSimRoute
{
public:
    explicit TForwardingLane(const ABwEnemyPath& Path) : Lane(BwMakePathActorRoute(const_cast<ABwEnemyPath*>(&Path))) {}

    float GetLength() const override { return Lane->GetLength(); }
    FVector GetLocationAtDistance(const float Distance) const override { return Lane->GetLocationAtDistance(Distance); }
    FRotator GetRotationAtDistance(const float Distance) const override
    {
        return Lane->GetRotationAtDistance(Distance);
    }
    void GetPlaceAtDistance(const float Distance, FVector& OutLocation, FRotator& OutRotation) const override
    {
        Lane->GetPlaceAtDistance(Distance, OutLocation, OutRotation);
    }
    void GetPlaceAtDistanceFrom(FBwRouteCursor& Cursor, const float Distance, FVector& OutLocation,
                                FRotator& OutRotation) const override
    {
        if constexpr (bWithCursors)
        {
            Lane->GetPlaceAtDistanceFrom(Cursor, Distance, OutLocation, OutRotation);
        }
        else
        {
            Lane->GetPlaceAtDistance(Distance, OutLocation, OutRotation);
        }
    }

private:
    TSharedRef<FBwPathActorRoute> Lane;
};

template <bool bWithCursors>
TSharedPtr<IBwSimRoute> MakeForwardingLane(const ABwEnemyPath& Path, int32)
{
    return MakeShared<TForwardingLane<bWithCursors>>(Path);
}
} // namespace BwPathActorRouteBenchmarkPrivate

// The noted asks replayed against a fresh lane of each kind, alternated: paired slots, the game's lane asked as a
// summon asks (no cursor), and the game's lane asked as the game asks (with each enemy's cursor).
static void BM_ReplayQuickGameAsks(benchmark::State& Bench)
{
    using namespace BwPathActorRouteBenchmarkPrivate;
    FNotedGame Noted;
    NoteQuickGame(Noted);
    if (Noted.Asks.empty() || Noted.Paths.empty())
    {
        Bench.SkipWithError("the quick game asked for no places");
        return;
    }
    const struct
    {
        FMakeLane MakeLane;
        bool bWithCursors;
    } Kinds[] = {{MakePairedSlotsLane, false}, {MakeGameLane, false}, {MakeGameLane, true}};
    constexpr size_t KindCount = std::size(Kinds);
    TArray<double> Seconds[KindCount];
    for (auto _ : Bench)
    {
        for (int32 Run = 0; Run < ReplayRuns; ++Run)
        {
            double Sums[KindCount] = {};
            for (size_t Turn = 0; Turn < KindCount; ++Turn)
            {
                const size_t Kind = (Turn + static_cast<size_t>(Run)) % KindCount;
                Seconds[Kind].push_back(Replay(Noted, Kinds[Kind].MakeLane, Kinds[Kind].bWithCursors, Sums[Kind]));
            }
            if (Sums[0] != Sums[1] || Sums[1] != Sums[2])
            {
                Bench.SkipWithError("the kinds of lane answered differently");
                return;
            }
        }
    }
    // The asks a cursor answered: those left on the cursor's place or one of the few after it that the lane tries.
    constexpr int32 PlacesTriedAfterCursor = 5;
    int64 WithCursor = 0;
    int64 NearCursor = 0;
    for (const FAsk& Ask : Noted.Asks)
    {
        const int32 Moved = int32{Ask.CursorOut.Place} - int32{Ask.CursorIn.Place};
        WithCursor += Ask.bWithCursor ? 1 : 0;
        NearCursor += Ask.bWithCursor && Moved >= 0 && Moved <= PlacesTriedAfterCursor ? 1 : 0;
    }
    const double Asks = static_cast<double>(Noted.Asks.size());
    const double Paired = Median(Seconds[0]);
    const double Plain = Median(Seconds[1]);
    const double Cursors = Median(Seconds[2]);
    Bench.counters["asks"] = Asks;
    Bench.counters["with_cursor"] = static_cast<double>(WithCursor) / Asks;
    Bench.counters["near_cursor"] = static_cast<double>(NearCursor) / Asks;
    Bench.counters["paired_ns/ask"] = Paired * 1e9 / Asks;
    Bench.counters["lane_ns/ask"] = Plain * 1e9 / Asks;
    Bench.counters["cursor_ns/ask"] = Cursors * 1e9 / Asks;
    Bench.counters["lane/cursor"] = Plain / Cursors;
}
BENCHMARK(BM_ReplayQuickGameAsks)->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole quick game played with each kind of lane, alternated: ones of paired slots, and the game's own lanes
// asked as the walk asks them, with the enemies' cursors, and without them. The game's lanes are asked through a
// forwarding lane either way, so that both pay the same extra call.
static void BM_QuickGameWithEachLane(benchmark::State& Bench)
{
    using namespace BwPathActorRouteBenchmarkPrivate;
    const FMakeLane Kinds[] = {MakePairedSlotsLane, MakeForwardingLane<true>, MakeForwardingLane<false>};
    constexpr size_t KindCount = std::size(Kinds);
    TArray<double> Seconds[KindCount];
    for (auto _ : Bench)
    {
        for (int32 Run = 0; Run < GameRuns; ++Run)
        {
            int64 Scores[KindCount] = {};
            for (size_t Turn = 0; Turn < KindCount; ++Turn)
            {
                const size_t Kind = (Turn + static_cast<size_t>(Run)) % KindCount;
                const FPlayedGame Played = PlayQuickGame(Kinds[Kind]);
                CollectGarbage();
                Scores[Kind] = Played.Score;
                Seconds[Kind].push_back(Played.WallSeconds);
            }
            if (Scores[0] != Scores[1] || Scores[1] != Scores[2] || Scores[0] < 0)
            {
                Bench.SkipWithError("the games with the kinds of lane ended differently");
                return;
            }
        }
    }
    Bench.counters["paired_s"] = Median(Seconds[0]);
    Bench.counters["cursor_s"] = Median(Seconds[1]);
    Bench.counters["lane_s"] = Median(Seconds[2]);
    Bench.counters["paired/cursor"] = Median(Seconds[0]) / Median(Seconds[1]);
    Bench.counters["lane/cursor"] = Median(Seconds[2]) / Median(Seconds[1]);
}
BENCHMARK(BM_QuickGameWithEachLane)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int ArgC, char** ArgV)
{
    return BwRunHeadlessGameBenchmarks(ArgC, ArgV, "BwPathActorRouteBenchmark");
}
