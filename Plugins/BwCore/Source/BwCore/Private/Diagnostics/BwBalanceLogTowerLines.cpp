#include "Diagnostics/BwBalanceLog.h"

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

namespace BwBalanceLogTowerLinesPrivate
{
constexpr float ReachSampleStep = 25.0f;

// The world's enemy paths, found once per world: the cache is made again when the world changes or a path
// in it is gone.
struct FPathCache
{
    TWeakObjectPtr<UWorld> World;
    TArray<TWeakObjectPtr<ABwEnemyPath>> Paths;
    bool bMade = false;
};

TArray<ABwEnemyPath*> GetEnemyPaths(const ABwTowerBase& Tower)
{
    static FPathCache Cache;
    UWorld* const World = Tower.GetWorld();
    const bool bStale = !Cache.bMade || Cache.World.Get() != World ||
                        std::any_of(Cache.Paths.begin(), Cache.Paths.end(),
                                    [](const TWeakObjectPtr<ABwEnemyPath>& Path) { return !Path.IsValid(); });
    if (bStale)
    {
        Cache.World = World;
        Cache.Paths.clear();
        for (ABwEnemyPath* const Path : BwGetEnemyPaths(&Tower))
        {
            Cache.Paths.emplace_back(Path);
        }
        Cache.bMade = true;
    }
    TArray<ABwEnemyPath*> Paths;
    for (const TWeakObjectPtr<ABwEnemyPath>& Path : Cache.Paths)
    {
        Paths.push_back(Path.Get());
    }
    return Paths;
}

double Thousandths(const double Value)
{
    return std::max(std::floor(Value * 1000.0 + 0.5) / 1000.0, 0.0);
}

// Where along the paths the tower reaches: on the path it covers most, the first and last share of the way
// within its range; over all paths, the share of the samples within range.
TSharedPtr<FJsonObject> MakeReach(const ABwTowerBase& Tower, const TArray<ABwEnemyPath*>& Paths)
{
    const double Range = Tower.GetEffectiveRange();
    const FVector At = Tower.GetActorLocation();
    int32 AllSamples = 0;
    int32 AllInRange = 0;
    int32 BestInRange = 0;
    double BestFrom = 0.0;
    double BestTo = 0.0;
    for (const ABwEnemyPath* const Path : Paths)
    {
        const float Length = Path->GetLength();
        const int32 NumSamples = static_cast<int32>(std::ceil(Length / ReachSampleStep)) + 1;
        int32 InRange = 0;
        double From = 0.0;
        double To = 0.0;
        for (int32 Index = 0; Index < NumSamples; ++Index)
        {
            const float Distance = std::min(static_cast<float>(Index) * ReachSampleStep, Length);
            const FVector Sample = Path->GetLocationAtDistance(Distance);
            const double X = Sample.X - At.X;
            const double Y = Sample.Y - At.Y;
            if (std::sqrt(X * X + Y * Y) > Range)
            {
                continue;
            }
            const double Fraction = Length > 0.0f ? Distance / Length : 0.0;
            From = InRange == 0 ? Fraction : From;
            To = Fraction;
            ++InRange;
        }
        AllSamples += NumSamples;
        AllInRange += InRange;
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
    Reach->SetNumberField("share", Thousandths(static_cast<double>(AllInRange) / AllSamples));
    return Reach;
}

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
    if (Tower.Spec.Delivery == EBwDelivery::None)
    {
        return;
    }
    const TArray<ABwEnemyPath*> Paths = GetEnemyPaths(Tower);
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
    Line->SetStringField("by", bBroken ? FString() : BwBalanceLogTowerLinesPrivate::PlayerName(Controller));
    Line->SetNumberField("refund", static_cast<double>(bBroken ? 0 : Refund));
    WriteLine(Line);
}
