/*
 * Plays a match by itself, making one kind of move per turn in a fixed order: fighting towers up
 * to a set number, then income towers, then merges or the Beacons for one, then the cheapest next
 * level. ReadSwitches takes from the command line which of these moves run and how, so it has to
 * come before the first turn for those settings to count. Moves are made through the game mode and
 * its merges, which answer builds and merges with a refusal text that is empty on success. The
 * time of the next turn, the next kind to build and the merges done carry over between turns.
 */
#include "Match/AutoPlay/BwAutoPlayer.h"

#include "BwLog.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "Match/BwGameMode.h"
#include "Match/Merges/BwMerges.h"
#include "Match/Purses/BwPurses.h"
#include "Math/MathUtility.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Players/BwGameState.h"
#include "Players/BwMergePlanning.h"
#include "Players/BwPlacementSubsystem.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwTowerDefinition.h"
#include "Serialization/Archive.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerQueries.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>

namespace BwAutoPlayerPrivate
{
// The automatic player takes a turn every two seconds of match time.
constexpr double TurnSeconds = 2.0;
// It builds income towers while fewer than this many other towers stand.
constexpr int32 IncomeTowers = 2;
// It merges at most this many times in a match.
constexpr int32 MaxAutoMerges = 3;
// Beacon spots are tried at these distances from the tower, in 16 directions.
constexpr double BeaconDistances[] = {300.0, 400.0, 500.0, 600.0, 700.0};
// FindBeaconSpots steps by 22.5 degrees, and 16 such steps make the full circle, so the two
// numbers have to change together.
constexpr int32 BeaconDirections = 16;

// A tower that fights: it delivers attacks, summons, eats or lends an aura.
bool Attacks(const FBwTowerSpec& Spec)
{
    return Spec.Delivery != EBwDelivery::None || Spec.HasTrait(EBwTrait::Summon) || Spec.HasTrait(EBwTrait::Eat) ||
           Spec.HasTrait(EBwTrait::Aura);
}

// The first kind of the rules that delivers nothing and lends an aura, and its index; null without one.
const UBwTowerDefinition* FindBeaconKind(const UBwGameRules& Rules, int32& OutIndex)
{
    // OutIndex is written only when a kind is found; otherwise the caller's value stays.
    for (int32 Index = 0; Index < static_cast<int32>(Rules.Towers.size()); ++Index)
    {
        const UBwTowerDefinition* const Kind = Rules.Towers[Index];
        if (Kind && Kind->Spec.Delivery == EBwDelivery::None && Kind->Spec.HasTrait(EBwTrait::Aura))
        {
            OutIndex = Index;
            return Kind;
        }
    }
    return nullptr;
}

// Height is ignored, so two spots on different levels are as far apart as they look from above.
double GroundDistance(const FVector& A, const FVector& B)
{
    return FVector::Dist2D(A, B);
}

// The Beacon spots around the tower that a Beacon may stand on, direction first, then distance.
TArray<FVector> FindBeaconSpots(const UBwPlacementSubsystem& Placement, const UBwGameRules* Rules,
                                const FBwTowerSpec& Beacon, const FVector& Around)
{
    TArray<FVector> Spots;
    for (int32 Direction = 0; Direction < BeaconDirections; ++Direction)
    {
        const double Angle = FMath::DegreesToRadians(22.5 * static_cast<double>(Direction));
        for (const double Distance : BeaconDistances)
        {
            const FVector Spot(Around.X + Distance * FMath::Cos(Angle), Around.Y + Distance * FMath::Sin(Angle),
                               Around.Z);
            const FBwPlacementCheck Check = Placement.CheckPlacement(Rules, Beacon, Spot, nullptr);
            if (Check.Result == EBwPlacement::Ok)
            {
                // The location the check answers with is kept, not the spot asked about, so the
                // pairs are later measured between the places the check approved. At most 16 x 5 =
                // 80 spots come back.
                Spots.push_back(Check.Location);
            }
        }
    }
    return Spots;
}

// Compares the spec's own display name, not the themed one, as a whole and ignoring case.
bool IsSkipped(const TArray<FString>& Skip, const FBwTowerSpec& Spec)
{
    const FString Name = Spec.DisplayName.ToString();
    return std::any_of(Skip.begin(), Skip.end(),
                       [&Name](const FString& Skipped) { return Skipped.Equals(Name, ESearchCase::IgnoreCase); });
}
TArray<FString> SplitList(const FString& Text)
{
    TArray<FString> Pieces;
    Text.ParseIntoArray(Pieces, ",", true);
    return Pieces;
}
} // namespace BwAutoPlayerPrivate

FBwAutoPlayer::FBwAutoPlayer(ABwGameMode& InGameMode) : GameMode(InGameMode) {}

void FBwAutoPlayer::StepAutoPlay(const double SimSeconds)
{
    using namespace BwAutoPlayerPrivate;
    // With bBotBuildOnce the turns stop as soon as WaveIndex leaves -1. The check for LoadedRules
    // also covers StepAutoMerge, which uses them without asking again.
    if (SimSeconds < NextAutoPlayTime || GameMode.IsMatchOver() ||
        (Switches.bBotBuildOnce && GameMode.WaveIndex != -1) || !GameMode.LoadedRules)
    {
        return;
    }
    // Counted from now rather than from the time that was due, so a late step isn't followed by
    // catch-up turns: a turn at 10.3 puts the next at 12.3. It is set before any move is tried, so
    // a turn that achieves nothing waits as well.
    NextAutoPlayTime = SimSeconds + TurnSeconds;
    const TArray<ABwTowerBase*> Towers = UBwTowerRegistry::GetTowers(&GameMode);
    const int32 Attacking = static_cast<int32>(std::count_if(Towers.begin(), Towers.end(),
                                                             [](const ABwTowerBase* Tower)
                                                             { return Tower->HasSpec() && Attacks(Tower->Spec); }));
    // Everything that doesn't fight lands here, towers still without a spec included, and counts
    // against the income towers.
    const int32 Others = static_cast<int32>(Towers.size()) - Attacking;
    const UBwPlacementSubsystem* const Placement = UWorld::GetSubsystem<UBwPlacementSubsystem>(GameMode.GetWorld());
    AController* const Controller = GetAutoPlayController();
    const TArray<TObjectPtr<UBwTowerDefinition>>& Kinds = GameMode.LoadedRules->Towers;

    if (Attacking < Switches.BotTowers && !Kinds.empty())
    {
        // NextBotTowerIndex only grows and is wrapped here: with 3 kinds, 4 means kind 1.
        const int32 Index = NextBotTowerIndex % static_cast<int32>(Kinds.size());
        const UBwTowerDefinition* const Kind = Kinds[Index];
        // A kind this match never offers (endless-only outside an endless game, left out of a puzzle) would be
        // refused on every turn for the rest of the match: it is passed over like a kind that doesn't attack.
        const ABwGameState* const Game = GameMode.GetBwGameState();
        const bool bBuildable = Kind && Attacks(Kind->Spec) && !IsSkipped(Switches.BotSkip, Kind->Spec) && Game &&
                                Game->IsTowerAvailable(Kind);
        FVector Spot;
        if (bBuildable &&
            GameMode.GetPurses().GetPurseGold(Controller) < Kind->Spec.GetCostToTier(1, GameMode.LoadedRules))
        {
            // The build would be refused for its price and the same kind tried again: the spot can wait too.
            return;
        }
        if (!bBuildable || !Placement || !Placement->FindNearbySpot(GameMode.LoadedRules, Kind->Spec, Spot))
        {
            ++NextBotTowerIndex;
        }
        else if (GameMode.TryBuildTower(Controller, Spot, Index, 1, -1).IsEmpty())
        {
            // Only a successful build moves on to the next kind; after a refusal the same one is
            // tried again next turn.
            ++NextBotTowerIndex;
        }
        // Leaving here whether or not anything was built keeps income towers, merges and levels
        // waiting until enough fighting towers stand.
        return;
    }
    if (Switches.bAutoPlayAll && Others < IncomeTowers && Placement)
    {
        for (int32 Index = 0; Index < static_cast<int32>(Kinds.size()); ++Index)
        {
            FVector Spot;
            if (Kinds[Index] && Kinds[Index]->Spec.HasTrait(EBwTrait::Income) &&
                Placement->FindNearbySpot(GameMode.LoadedRules, Kinds[Index]->Spec, Spot))
            {
                // The answer isn't read: the attempt uses up the turn either way, and the count of
                // standing towers decides whether another follows.
                GameMode.TryBuildTower(Controller, Spot, Index, 1, -1);
                return;
            }
        }
    }
    // StepAutoMerge stands last in the condition because it acts on the match, so it must not run
    // when merging is off or the limit is reached.
    if (Switches.bAutoMerge && AutoMergesDone < MaxAutoMerges && StepAutoMerge(Controller))
    {
        return;
    }
    ABwTowerBase* Cheapest = nullptr;
    int64 CheapestCost = 0;
    for (ABwTowerBase* const Tower : Towers)
    {
        // A spec with 3 upgrades passes this at tiers below 4; with bBotNoLevels a tower from tier
        // 4 on is left alone.
        const bool bWithinUpgrades = Tower->Tier < static_cast<int32>(Tower->Spec.Upgrades.size()) + 1;
        if (!Tower->HasNextLevel() || (Switches.bBotNoLevels && !bWithinUpgrades))
        {
            continue;
        }
        const int64 Cost = Tower->GetNextLevelCost(Switches.BotBranch);
        // The strict comparison keeps the earlier tower when two cost the same.
        if (!Cheapest || Cost < CheapestCost)
        {
            Cheapest = Tower;
            CheapestCost = Cost;
        }
    }
    if (Cheapest)
    {
        // A branch is named only for a tower that is choosing one; -1 stands for no choice. Gold
        // isn't compared here, so the cheapest tower is asked for even when the purse is short.
        GameMode.TryUpgradeTower(Controller, Cheapest, Cheapest->IsChoosingBranch() ? Switches.BotBranch : -1);
    }
}

// Null unless bBotAsHost is set, and callers hand that null on as the one who builds, merges or
// pays.
APlayerController* FBwAutoPlayer::GetAutoPlayController() const
{
    if (!Switches.bBotAsHost || !GameMode.GetWorld())
    {
        return nullptr;
    }
    for (TActorIterator<APlayerController> It(GameMode.GetWorld()); It; ++It)
    {
        // On a listen server the world also holds remote players' controllers, so the first local
        // one is looked for.
        if (It->IsLocalController())
        {
            return *It;
        }
    }
    return nullptr;
}

bool FBwAutoPlayer::StepAutoMerge(AController* Controller)
{
    using namespace BwAutoPlayerPrivate;
    const UBwGameRules* Rules = BwGetRules(&GameMode);
    // The second choice can't be null when StepAutoPlay makes the call, which is what lets Rules
    // be read below without a check.
    Rules = Rules ? Rules : GameMode.LoadedRules.Get();
    const FBwSimTower* Leader = nullptr;
    const FBwSimTower* Feeder = nullptr;
    bool bMergedOnly = false;
    const bool bPair = BwFindAutoMergePair(BwTowerListOf(&GameMode), Rules->Merge, Leader, Feeder, bMergedOnly);
    // In the preview such a pair is left unmerged, and false lets the turn go on to buying a
    // level.
    if (bPair && Switches.bMergePreview && bMergedOnly)
    {
        return false;
    }
    if (bPair)
    {
        const TArray<ABwTowerBase*> Towers = UBwTowerRegistry::GetTowers(&GameMode);
        // The pair comes as sim towers while TryMergeTower takes actors, so both are looked up in
        // the registry's list.
        ABwTowerBase* const LeaderTower = UBwTowerRegistry::FindTowerOf(Towers, Leader);
        ABwTowerBase* const FeederTower = UBwTowerRegistry::FindTowerOf(Towers, Feeder);
        const FString Refusal = GameMode.GetMerges().TryMergeTower(Controller, LeaderTower, FeederTower);
        if (Refusal.IsEmpty())
        {
            ++AutoMergesDone;
        }
        else
        {
            UE_LOG(LogBwCore, Warning, "AutoMerge: couldn't merge %s with %s: %s", *Leader->Spec.DisplayName.ToString(),
                   *Feeder->Spec.DisplayName.ToString(), *Refusal);
        }
        // A refused merge uses up the turn too, but isn't counted towards MaxAutoMerges.
        return true;
    }
    int32 BeaconIndex = INDEX_NONE;
    // Reached only without a pair. A set bMergedOnly rules Beacons out, and BeaconIndex is
    // meaningful only when a kind was found.
    const UBwTowerDefinition* const Beacon = bMergedOnly ? nullptr : FindBeaconKind(*GameMode.LoadedRules, BeaconIndex);
    return Beacon && PlaceBeaconsForMerge(Beacon, BeaconIndex);
}

bool FBwAutoPlayer::PlaceBeaconsForMerge(const UBwTowerDefinition* Beacon, const int32 BeaconIndex)
{
    using namespace BwAutoPlayerPrivate;
    const UBwPlacementSubsystem* const Placement = UWorld::GetSubsystem<UBwPlacementSubsystem>(GameMode.GetWorld());
    const UBwGameRules* Rules = BwGetRules(&GameMode);
    Rules = Rules ? Rules : GameMode.LoadedRules.Get();
    AController* const Controller = GetAutoPlayController();
    // Gold for both Beacons has to be there before the first is placed, since a beam needs two
    // ends.
    if (!Beacon || !Placement || !Rules ||
        GameMode.GetPurses().GetPurseGold(Controller) < BwSaturatingAdd(Beacon->Spec.Cost, Beacon->Spec.Cost))
    {
        return false;
    }
    const FBwMergeRules& Merge = Rules->Merge;
    const TArray<FBwBeaconBeam> Beams = BwGetBeaconBeams(&GameMode, Merge);
    // Each spot was checked on its own, before the other Beacon stands, so the pair needs its own
    // test: with a radius of 50, centres closer than 100 would overlap.
    const double MinApart = 2.0 * static_cast<double>(Beacon->Spec.FootprintRadius);
    for (const ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(&GameMode))
    {
        // Only an unmerged tower with a delivery, not yet standing in a beam, is worth a new one.
        if (!Tower->HasSpec() || Tower->Spec.Delivery == EBwDelivery::None || Tower->Spec.Generation >= 1 ||
            Tower->StandsInBeam(Beams, Merge))
        {
            continue;
        }
        const FVector Location = Tower->GetActorLocation();
        const TArray<FVector> Spots = FindBeaconSpots(*Placement, Rules, Beacon->Spec, Location);
        // The farthest a beam's middle line may pass from the tower's centre and still touch its
        // footprint: a width of 40 and a radius of 50 give 70.
        const double Reach =
            static_cast<double>(Merge.BeamWidth) * 0.5 + static_cast<double>(Tower->Spec.FootprintRadius);
        for (size_t First = 0; First < Spots.size(); ++First)
        {
            // Starting after First tries each pair once, at most 3160 for 80 spots. The first pair
            // that fits is taken, without looking for a better one.
            for (size_t Second = First + 1; Second < Spots.size(); ++Second)
            {
                const FVector& A = Spots[First];
                const FVector& B = Spots[Second];
                const double Apart = GroundDistance(A, B);
                const FVector Ground(Location.X, Location.Y, 0.0);
                // All three points are put at height 0, so the distance is measured flat. The
                // nearest point lies on the segment, so a beam that ends short of the tower
                // doesn't count as crossing it.
                const FVector Nearest =
                    FMath::ClosestPointOnSegment(Ground, FVector(A.X, A.Y, 0.0), FVector(B.X, B.Y, 0.0));
                if (Apart > static_cast<double>(Merge.BeamLinkRange) || Apart < MinApart ||
                    GroundDistance(Nearest, Ground) > Reach)
                {
                    continue;
                }
                UE_LOG(LogBwCore, Log,
                       "AutoMerge: placing Beacons at (%.0f, %.0f) and (%.0f, %.0f) so a beam crosses %s.", A.X, A.Y,
                       B.X, B.Y, *Tower->Spec.DisplayName.ToString());
                GameMode.TryBuildTower(Controller, A, BeaconIndex, 1, -1);
                GameMode.TryBuildTower(Controller, B, BeaconIndex, 1, -1);
                return true;
            }
        }
    }
    return false;
}

void FBwAutoPlayer::ReadSwitches()
{
    const FString CommandLine = FCommandLine::Get();
    Switches.bAutoPlayAll = FParse::Param(*CommandLine, "BwAutoPlayAll");
    Switches.bMergePreview = FParse::Param(*CommandLine, "BwMergePreview");
    // The preview switches merging on by itself, so BwMergePreview works without BwAutoMerge.
    Switches.bAutoMerge = Switches.bMergePreview || FParse::Param(*CommandLine, "BwAutoMerge");
    Switches.bBotNoLevels = FParse::Param(*CommandLine, "BwBotNoLevels");
    Switches.bBotBuildOnce = FParse::Param(*CommandLine, "BwBotBuildOnce");
    FString Skip;
    Switches.BotSkip =
        FParse::Value(*CommandLine, "BwBotSkip=", Skip) ? BwAutoPlayerPrivate::SplitList(Skip) : TArray<FString>();
    // FParse::Value leaves its target alone when the switch is absent, so the default has to be
    // set first; the same goes for BotTowers.
    Switches.BotBranch = 0;
    FParse::Value(*CommandLine, "BwBotBranch=", Switches.BotBranch);
    Switches.BotTowers = 12;
    FParse::Value(*CommandLine, "BwBotTowers=", Switches.BotTowers);
    Switches.bBotAsHost = FParse::Param(*CommandLine, "BwBotAsHost");
}

// Switches that only tune the play, such as BwBotTowers or BwBotSkip, don't make this true on
// their own.
bool FBwAutoPlayer::IsTestBotPlaying() const
{
    return GameMode.bAutoPlay || Switches.bAutoPlayAll || Switches.bAutoMerge || Switches.bMergePreview;
}

// The same lines write and read, depending on the archive, so their order is the saved layout and
// changing it breaks the reading of earlier data. Switches aren't included, as they come from the
// command line.
void FBwAutoPlayer::SerializeTurn(FArchive& Ar)
{
    Ar << NextAutoPlayTime;
    Ar << NextBotTowerIndex;
    Ar << AutoMergesDone;
}
