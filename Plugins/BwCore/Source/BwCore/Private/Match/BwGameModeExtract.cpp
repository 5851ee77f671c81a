/*
 * Takes part of a merged tower out again: the old actor is replaced by two new ones, the piece at
 * the chosen spot and the rest where the merged tower stood. TryExtractTower runs the checks and
 * works out a plan before a tower is spawned or destroyed; ExtractTowerPart then carries that plan
 * out and repeats none of the checks. Both return a message that is empty on success, and hand the
 * new towers back through optional pointers.
 */
#include "BwLog.h"
#include "Diagnostics/BwBalanceLog.h"
#include "Engine/World.h"
#include "GameFramework/Controller.h"
#include "Match/BwGameMode.h"
#include "Match/BwMergePlanningTakeApart.h"
#include "Match/BwTakeOutPlanner.h"
#include "Match/Merges/BwMerges.h"
#include "Players/BwGameState.h"
#include "Players/BwPermissions.h"
#include "Players/BwPlacementSubsystem.h"
#include "Players/BwPlayerState.h"
#include "Players/BwTakeOutOption.h"
#include "Rules/BwGameRules.h"
#include "Sim/State/BwSimState.h"
#include "Theme/BwThemedNames.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerBase.h"

namespace BwGameModeExtractPrivate
{
FString Towers(const int32 Count)
{
    return FString::Printf("%d tower%s", Count, Count == 1 ? "" : "s");
}
} // namespace BwGameModeExtractPrivate

// Asks the cheap questions about the player and the match first and the placement questions last,
// so the first obstacle in that order is the one reported. A null Requester skips the power check
// and is named "The game" in the log.
FString ABwGameMode::TryExtractTower(AController* Requester, ABwTowerBase* Tower, const uint8 PartKind,
                                     const FVector& Location, ABwTowerBase** OutPiece, ABwTowerBase** OutRest)
{
    using namespace BwGameModeExtractPrivate;
    // Cleared before the first check, so a caller that gets a refusal reads null and not whatever
    // its pointer held before.
    for (ABwTowerBase** const Out : {OutPiece, OutRest})
    {
        if (Out)
        {
            *Out = nullptr;
        }
    }
    if (FString Refusal = GetWatchRefusal(Requester); !Refusal.IsEmpty())
    {
        return Refusal;
    }
    const APlayerState* const Asker = Requester ? Requester->PlayerState.Get() : nullptr;
    if (Requester)
    {
        if (const FBwPermission Verdict = BwPermissions::CheckPower(EBwPower::Extract, Asker);
            !Verdict.Message.IsEmpty())
        {
            return Verdict.Message;
        }
    }
    UBwPlacementSubsystem* const Placement = UWorld::GetSubsystem<UBwPlacementSubsystem>(GetWorld());
    // A missing placement subsystem is turned into a refusal here, which is why Placement and
    // LoadedRules are used below without another null check.
    if (FString Refusal = GetMatchOverRefusal(Placement != nullptr); !Refusal.IsEmpty())
    {
        return Refusal;
    }
    // Has to come before the merge, owner and plan steps, which work from the tower and its spec.
    if (!IsValid(Tower) || Tower->IsActorBeingDestroyed() || !Tower->HasSpec())
    {
        return "There's no tower there.";
    }
    if (FString Refusal = GetMerges().GetPendingMergeRefusal(Tower); !Refusal.IsEmpty())
    {
        return Refusal;
    }
    ABwPlayerState* const Player = BwGetPlayerState(Requester);
    if (const FBwPermission Owner = GetOwnerVerdict(EBwTowerAction::Extract, Tower, Requester); Owner.IsRefusal())
    {
        // The verdict may refuse without giving a reason; the sentence is then built from the
        // action's verb and the tower's name.
        return Owner.Message.IsEmpty()
                   ? FString::Printf("Only its owner can %s %s.", BwPermissions::GetVerb(EBwTowerAction::Extract),
                                     *Tower->Spec.DisplayName.ToString())
                   : Owner.Message;
    }
    // CountPowerKills lowers this count as the player's towers kill, and a successful extraction
    // sets it again.
    if (Player && Player->ExtractKillsToGo > 0)
    {
        const int32 Kills = Player->ExtractKillsToGo;
        return FString::Printf("The tower extractor is charging: %d more kill%s by your towers.", Kills,
                               Kills == 1 ? "" : "s");
    }

    // The plan holds spec, class, level, branch and money spent for both halves, so
    // ExtractTowerPart has no figures left to work out.
    const FBwTakeApartPlan Plan = BwTakeApartTower(Tower->Spec, Tower->TotalSpent, static_cast<EBwTowerRole>(PartKind),
                                                   LoadedRules, BwTakeOutRebuilding(*Tower, Player));
    if (!Plan.Refusal.IsEmpty())
    {
        return Plan.Refusal;
    }
    // Each half needs at least one part, otherwise one of the two spawned towers would stand for
    // nothing.
    if (Plan.Taken.PartCount <= 0 || Plan.Rest.PartCount <= 0)
    {
        return "It can't be taken apart.";
    }
    const FBwPlacementCheck Check = Placement->CheckPlacement(LoadedRules, Plan.Taken.Spec, Location, Tower);
    if (Check.Result != EBwPlacement::Ok)
    {
        return FString::Printf("Can't place it there: %s.", *BwPlacementText(Check.Result).ToString());
    }
    const FVector Where = Tower->GetActorLocation();
    // The two halves do not exist yet, so the placement check cannot compare them with each other.
    // Their distance is tested separately, from the checked location, because that is where the
    // piece will really stand.
    if (!BwIsBeyondMoveReach(Plan.Taken.Spec, Plan.Rest.Spec, Check.Location, Where))
    {
        return "Can't place it there: it would overlap what is left of the merged tower.";
    }
    // The rest has its own spec, so it must pass the placement check in its own right even though
    // the merged tower already stands there.
    if (Placement->CheckPlacement(LoadedRules, Plan.Rest.Spec, Where, Tower).Result != EBwPlacement::Ok)
    {
        return "What is left of it wouldn't fit where it stands.";
    }
    return ExtractTowerPart(Requester, Tower, Plan, Check.Location, OutPiece, OutRest);
}

// Expects a valid tower and a plan whose two halves passed the placement checks. The new towers
// are spawned before the old one is destroyed, so a failed spawn leaves the merged tower standing.
FString ABwGameMode::ExtractTowerPart(AController* Requester, ABwTowerBase* Tower, const FBwTakeApartPlan& Plan,
                                      const FVector& Location, ABwTowerBase** OutPiece, ABwTowerBase** OutRest)
{
    using namespace BwGameModeExtractPrivate;
    ABwPlayerState* const Player = BwGetPlayerState(Requester);
    // Both halves go to the requesting player; only without a player state do they stay with the
    // merged tower's owner.
    ABwPlayerState* const Owner = Player ? Player : Tower->GetOwningPlayer();
    if (const UBwSimSubsystem* const Simulation = UBwSimSubsystem::Get(this))
    {
        if (const FBwSimTower* const Record = Simulation->Sim.FindTower(Tower->SimId))
        {
            // Must run before the kills, damage and gold are copied off the actor further down, so
            // that the copies are taken after the sync.
            Tower->SyncFromSim(*Record);
        }
    }
    const FVector Where = Tower->GetActorLocation();
    const FRotator Facing = Tower->GetActorRotation();

    ABwTowerBase* const Rest = SpawnTower(Plan.Rest.Spec, Plan.Rest.TowerClass.Get(), Where, Owner, Plan.Rest.Level,
                                          Plan.Rest.Branch, Plan.Rest.Spent, true);
    // Tried only once the rest exists, so a null Piece covers both failures. Rest is then
    // destroyed if it was made, or two towers would share one place.
    ABwTowerBase* const Piece = Rest ? SpawnTower(Plan.Taken.Spec, Plan.Taken.TowerClass.Get(), Location, Owner,
                                                  Plan.Taken.Level, Plan.Taken.Branch, Plan.Taken.Spent, true)
                                     : nullptr;
    if (!Piece)
    {
        if (Rest)
        {
            Rest->Destroy();
        }
        return "The towers couldn't be made.";
    }

    // Both count as made from the merged tower; the rest carries on its record.
    Rest->SetActorRotation(Facing);
    TArray<APlayerState*> MergedBy;
    for (const TObjectPtr<APlayerState>& By : Tower->MergedByPlayers)
    {
        MergedBy.push_back(By.Get());
    }
    for (ABwTowerBase* const Made : {Rest, Piece})
    {
        Made->SetMergedFromIds({Tower->SimId});
        Made->SetMergedBy(Tower->MergedByKeys, MergedBy);
        Made->SetWavesStood(Tower->WavesStood);
        if (Tower->bActed)
        {
            Made->MarkActed();
        }
    }
    Rest->SetTargetingMode(Tower->TargetingMode);
    // The running totals go to the rest alone, so nothing is counted twice: a merged tower with 12
    // kills passes 12 to the rest and none to the piece.
    for (size_t Kind = 0; Kind < Tower->DamageByKind.size(); ++Kind)
    {
        Rest->AddDamageByKind(static_cast<uint8>(Kind), Tower->DamageByKind[Kind]);
    }
    Rest->AddEffectCounts(Tower->Slows, Tower->Freezes, Tower->Kills);
    Rest->AddGoldEarned(Tower->GoldEarned);

    // The id and the name are copied while the tower still stands, because the balance log and the
    // log line need them after Destroy.
    const int32 OldId = Tower->SimId;
    const FString MergedName = BwGetTowerDisplayName(Tower->Spec, this);
    Tower->Destroy();
    SendGameEvent("Game.Build", Location);
    SendGameEvent("Game.Build", Where);
    if (UBwBalanceLog* const BalanceLog = UBwBalanceLog::Get(this))
    {
        BalanceLog->WriteExtractEvent(*Rest, *Piece, OldId, Requester, GetCurrentWaveNumber());
    }
    if (Player && LoadedRules)
    {
        // The charge starts only after a successful extraction. With ExtractKills at 30, the next
        // attempt is refused until this player's towers have made 30 kills.
        Player->SetExtractKillsToGo(LoadedRules->Powers.ExtractKills);
    }
    if (OutPiece)
    {
        *OutPiece = Piece;
    }
    if (OutRest)
    {
        *OutRest = Rest;
    }
    const APlayerState* const Named = Requester ? Requester->PlayerState.Get() : nullptr;
    UE_LOG(LogBwCore, Log,
           "%s took %s (%s, level %d, worth %lld) out of %s and placed it at (%.0f, %.0f); %s (%s, worth %lld) "
           "stands where it was.",
           Named ? *Named->GetPlayerName() : "The game", *BwGetTowerDisplayName(Piece->Spec, this),
           *Towers(Plan.Taken.PartCount), Piece->Tier, static_cast<long long>(Piece->TotalSpent), *MergedName,
           Location.X, Location.Y, *BwGetTowerDisplayName(Rest->Spec, this), *Towers(Plan.Rest.PartCount),
           static_cast<long long>(Rest->TotalSpent));
    return FString();
}
