/*
 * Writes the tower lines of the balance log: built, upgraded, sold and broken. They share the same
 * tower fields, and for a tower that delivers something these include how much of the enemy paths
 * lies within its range. That reach is measured against points sampled along each path, which a
 * static cache keeps between calls, so while the paths stay put a line costs only distance checks.
 * Each event begins its line with BeginEvent, fills it and hands it to WriteLine last.
 */
#include "Diagnostics/BwBalanceLog.h"

#include "Components/SplineComponent.h"
#include "Engine/World.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwTowerSpec.h"
#include "UObject/WeakObjectPtr.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwTowerBase.h"
#include "Json/JsonObject.h"
#include "Json/JsonValue.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace BwBalanceLogTowerLinesPrivate
{
constexpr float ReachSampleStep = 25.0f;

// A place along a path every ReachSampleStep, and the last at its end.
struct FReachSample
{
    float Distance = 0.0f;
    FVector Location = FVector::ZeroVector;
};

// One path's samples, kept while its curve and its place in the world stay as they were: every tower's reach
// is measured against the same samples at every wave's end.
struct FPathSamples
{
    TWeakObjectPtr<ABwEnemyPath> Path;
    uint32 WorldCurveVersion = 0;
    float Length = 0.0f;
    TArray<FReachSample> Samples;
};

// The world's enemy paths, found once per world, with their samples: the cache is made again when the world
// changes or a path in it is gone, and a path's samples when its curve or place changed.
struct FPathCache
{
    TWeakObjectPtr<UWorld> World;
    TArray<FPathSamples> Paths;
    bool bMade = false;
};

// A path of length 60 gives ceil(60 / 25) + 1 = 4 samples, at 0, 25, 50 and 60: the min cuts the
// last step short so that the end itself is sampled. A path of length 0 still gives one sample, at
// 0.
void SamplePath(const ABwEnemyPath& Path, FPathSamples& OutSamples)
{
    const float Length = Path.GetLength();
    const int32 NumSamples = static_cast<int32>(std::ceil(Length / ReachSampleStep)) + 1;
    OutSamples.Length = Length;
    OutSamples.Samples.clear();
    OutSamples.Samples.reserve(static_cast<size_t>(std::max(NumSamples, 0)));
    for (int32 Index = 0; Index < NumSamples; ++Index)
    {
        const float Distance = std::min(static_cast<float>(Index) * ReachSampleStep, Length);
        OutSamples.Samples.push_back(FReachSample{Distance, Path.GetLocationAtDistance(Distance)});
    }
}

// The pointers returned lead into the static cache: use them before the next call, which may clear
// it and fill it again. They hold while this call gathers them, since the second loop resamples
// entries in place and adds none.
TArray<const FPathSamples*> GetSampledPaths(const ABwTowerBase& Tower)
{
    static FPathCache Cache;
    UWorld* const World = Tower.GetWorld();
    // Without bMade, a cache never filled would pass for a current one when the tower has no
    // world, as both sides would be null.
    const bool bStale = !Cache.bMade || Cache.World.Get() != World ||
                        std::any_of(Cache.Paths.begin(), Cache.Paths.end(),
                                    [](const FPathSamples& Path) { return !Path.Path.IsValid(); });
    if (bStale)
    {
        Cache.World = World;
        Cache.Paths.clear();
        for (ABwEnemyPath* const Path : BwGetEnemyPaths(&Tower))
        {
            FPathSamples Samples;
            Samples.Path = Path;
            Samples.WorldCurveVersion = Path->Spline->GetWorldCurveVersion();
            SamplePath(*Path, Samples);
            Cache.Paths.push_back(std::move(Samples));
        }
        Cache.bMade = true;
    }
    TArray<const FPathSamples*> Paths;
    for (FPathSamples& Samples : Cache.Paths)
    {
        const ABwEnemyPath& Path = *Samples.Path.Get();
        // A path that was moved or reshaped is measured again alone; the other paths keep their
        // samples.
        if (const uint32 Version = Path.Spline->GetWorldCurveVersion(); Version != Samples.WorldCurveVersion)
        {
            Samples.WorldCurveVersion = Version;
            SamplePath(Path, Samples);
        }
        Paths.push_back(&Samples);
    }
    return Paths;
}

// Rounds to the nearest thousandth and lifts anything negative to 0: 0.1236 gives floor(123.6 +
// 0.5) / 1000 = 0.124.
double Thousandths(const double Value)
{
    return std::max(std::floor(Value * 1000.0 + 0.5) / 1000.0, 0.0);
}

// Where along the paths the tower reaches: on the path it covers most, the first and last share of the way
// within its range; over all paths, the share of the samples within range.
TSharedPtr<FJsonObject> MakeReach(const ABwTowerBase& Tower, const TArray<const FPathSamples*>& Paths)
{
    const double Range = Tower.GetEffectiveRange();
    const FVector At = Tower.GetActorLocation();
    int32 AllSamples = 0;
    int32 AllInRange = 0;
    int32 BestInRange = 0;
    double BestFrom = 0.0;
    double BestTo = 0.0;
    for (const FPathSamples* const Path : Paths)
    {
        const float Length = Path->Length;
        int32 InRange = 0;
        double From = 0.0;
        double To = 0.0;
        for (const FReachSample& Sample : Path->Samples)
        {
            // Only X and Y count, so a difference in height between tower and path does not
            // shorten the reach. A sample exactly at Range is within it.
            const double X = Sample.Location.X - At.X;
            const double Y = Sample.Location.Y - At.Y;
            if (std::sqrt(X * X + Y * Y) > Range)
            {
                continue;
            }
            const double Fraction = Length > 0.0f ? Sample.Distance / Length : 0.0;
            // The first sample in range sets From while InRange is still 0, so the count may go up
            // only afterwards; each later one moves To along. On a path of length 100 with the
            // samples at 25 and 50 in range, From is 0.25 and To is 0.5. A stretch out of range
            // between the two does not show in them.
            From = InRange == 0 ? Fraction : From;
            To = Fraction;
            ++InRange;
        }
        AllSamples += static_cast<int32>(Path->Samples.size());
        AllInRange += InRange;
        // On a tie the earlier path stays. If no path has a sample in range, all three figures are
        // still written, as 0.
        if (InRange > BestInRange)
        {
            BestInRange = InRange;
            BestFrom = From;
            BestTo = To;
        }
    }
    if (AllSamples == 0)
    {
        return nullptr;
    }
    TSharedPtr<FJsonObject> Reach = MakeShared<FJsonObject>();
    Reach->SetNumberField("from", Thousandths(BestFrom));
    Reach->SetNumberField("to", Thousandths(BestTo));
    // The cast keeps this from being a whole-number division: 2 samples of 5 give 0.4, not 0.
    Reach->SetNumberField("share", Thousandths(static_cast<double>(AllInRange) / AllSamples));
    return Reach;
}

// The name is empty when the controller leads to no player state.
FString PlayerName(const AController* Controller)
{
    const ABwPlayerState* const Player = BwGetPlayerState(Controller);
    return Player ? Player->GetPlayerName() : FString();
}
} // namespace BwBalanceLogTowerLinesPrivate

void UBwBalanceLog::WriteTowerFields(FJsonObject& Line, const ABwTowerBase& Tower) const
{
    using namespace BwBalanceLogTowerLinesPrivate;
    Line.SetNumberField("tower", Tower.SimId);
    Line.SetStringField("kind", Tower.Spec.DisplayName.ToString());
    Line.SetNumberField("level", Tower.Tier);
    // A tower that delivers nothing has no reach to tell, so its line ends here and the paths are
    // not looked up.
    if (Tower.Spec.Delivery == EBwDelivery::None)
    {
        return;
    }
    const TArray<const FPathSamples*> Paths = GetSampledPaths(Tower);
    if (const TSharedPtr<FJsonObject> Reach = Paths.empty() ? nullptr : MakeReach(Tower, Paths))
    {
        Line.SetObjectField("reach", Reach);
    }
}

void UBwBalanceLog::WriteBuildEvent(const ABwTowerBase& Tower, const AController* Controller, const int64 Cost,
                                    const int32 Wave)
{
    const TSharedRef<FJsonObject> Line = BeginEvent("build", Wave);
    WriteTowerFields(*Line, Tower);
    Line->SetStringField("by", BwBalanceLogTowerLinesPrivate::PlayerName(Controller));
    // A tower without a root component has no place of its own and is written at 0, 0.
    const FVector Where = Tower.GetRootComponent() ? Tower.GetActorLocation() : FVector::ZeroVector;
    Line->SetNumberField("x", std::round(Where.X));
    Line->SetNumberField("y", std::round(Where.Y));
    Line->SetNumberField("cost", static_cast<double>(Cost));
    // What it deals from here on is told apart from what it had dealt when built.
    TowerDamageAtLastLine[Tower.SimId] = Tower.GetTotalDamage();
    WriteLine(Line);
}

void UBwBalanceLog::WriteUpgradeEvent(const ABwTowerBase& Tower, const AController* Controller, const int64 Cost,
                                      const int32 Wave)
{
    const TSharedRef<FJsonObject> Line = BeginEvent("upgrade", Wave);
    WriteTowerFields(*Line, Tower);
    Line->SetStringField("by", BwBalanceLogTowerLinesPrivate::PlayerName(Controller));
    Line->SetNumberField("cost", static_cast<double>(Cost));
    WriteLine(Line, true);
}

void UBwBalanceLog::WriteTowerGoneEvent(const ABwTowerBase& Tower, const AController* Controller, const int64 Refund,
                                        const bool bBroken, const int32 Wave)
{
    const TSharedRef<FJsonObject> Line = BeginEvent(bBroken ? "broken" : "sell", Wave);
    WriteTowerFields(*Line, Tower);
    // For a broken tower the name stays empty and the refund is 0, whatever the caller passed in.
    Line->SetStringField("by", bBroken ? FString() : BwBalanceLogTowerLinesPrivate::PlayerName(Controller));
    Line->SetNumberField("refund", static_cast<double>(bBroken ? 0 : Refund));
    WriteLine(Line);
}
