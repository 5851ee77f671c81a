/*
 * Turns a group of towers into one: the parts are checked, their running figures folded together,
 * the parts destroyed and a single tower spawned in the first one's place. ExecuteMerge sorts out
 * feeders that can't take part, passes the rest to MergeTowersNow, and afterwards has the AI
 * teammates praise the result. MergeTowersNow does the work in a fixed order: whatever the new
 * tower inherits must be read before the parts are destroyed, and most of it is handed over before
 * spawning finishes. Both return a message for the player, where an empty string means there is
 * nothing to report. FMergeFigures and FMergedBy gather the inherited numbers and the credit.
 */
#include "Match/Merges/BwMerges.h"

#include "AI/BwAIPlayer.h"
#include "AI/BwAIRules.h"
#include "AI/BwTowerMeasures.h"
#include "BwLog.h"
#include "Diagnostics/BwBalanceLog.h"
#include "Engine/World.h"
#include "Match/BwGameMode.h"
#include "Players/BwActionRefusals.h"
#include "Players/BwGameState.h"
#include "Players/BwMergeTowerList.h"
#include "Players/BwMoment.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwPuzzles.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "Sim/State/BwSimState.h"
#include "Theme/BwThemedNames.h"
#include "TimerManager.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwSignatureFusion.h"
#include "TowerNumbers/BwTraitTiersText.h"
#include "UObject/Enum.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerQueries.h"

#include <algorithm>

namespace BwMergeCarryPrivate
{
// A puzzle of this goal kind is won by making a signature tower.
constexpr uint8 SignaturePuzzleKind = 1;

// Null passes through here as not live. A true result also means the spec can be read, which the
// merge relies on for names, traits and stats.
bool IsLive(const ABwTowerBase* Tower)
{
    return IsValid(Tower) && !Tower->IsActorBeingDestroyed() && Tower->HasSpec();
}

// What the merged tower inherits from its parts, folded part by part.
struct FMergeFigures
{
    int64 TotalSpent = 0;
    int64 GoldEarned = 0;
    int64 Slows = 0;
    int64 Freezes = 0;
    int64 Kills = 0;
    TArray<float> DamageByKind;
    // Add leaves this one alone because waves stood aren't summed. MergeTowersNow picks the value
    // from a single part.
    int32 WavesStood = 0;
    bool bActed = false;

    void Add(const ABwTowerBase& Part)
    {
        TotalSpent = BwSaturatingAdd(TotalSpent, Part.TotalSpent);
        GoldEarned = BwSaturatingAdd(GoldEarned, Part.GoldEarned);
        Slows = BwSaturatingAdd(Slows, Part.Slows);
        Freezes = BwSaturatingAdd(Freezes, Part.Freezes);
        Kills = BwSaturatingAdd(Kills, Part.Kills);
        // Parts can hold damage lists of different lengths, so the total grows to the longest and
        // fills with zeros. With {5, 2} so far and a part of {1, 0, 4}, the list becomes {5, 2, 0}
        // and then {6, 2, 4}.
        if (DamageByKind.size() < Part.DamageByKind.size())
        {
            DamageByKind.resize(Part.DamageByKind.size(), 0.0f);
        }
        for (size_t Kind = 0; Kind < Part.DamageByKind.size(); ++Kind)
        {
            DamageByKind[Kind] += Part.DamageByKind[Kind];
        }
        // One part that has acted is enough to make the merged tower count as having acted.
        bActed = bActed || Part.bActed;
    }
};

// Who merged the tower: keys and players of every part, each once, without the new owner's own.
struct FMergedBy
{
    TArray<FString> Keys;
    TArray<ABwPlayerState*> Players;

    // Keys are compared without regard to case, so the same key in two spellings is stored once,
    // in the spelling that came first. Empty keys are dropped.
    void AddKey(const FString& Key)
    {
        const bool bHas =
            std::any_of(Keys.begin(), Keys.end(),
                        [&Key](const FString& Entry) { return Entry.Equals(Key, ESearchCase::IgnoreCase); });
        if (!Key.IsEmpty() && !bHas)
        {
            Keys.push_back(Key);
        }
    }
    void AddPlayer(ABwPlayerState* Player)
    {
        if (Player && std::find(Players.begin(), Players.end(), Player) == Players.end())
        {
            Players.push_back(Player);
        }
    }
    // Credits the part's present owner and also whoever was credited in the merges that made the
    // part, so credit survives a chain of merges.
    void AddPart(const ABwTowerBase& Part, const ABwGameState* State)
    {
        const ABwPlayerState* const Owner = Part.GetOwningPlayer();
        // With no owning player to ask, the key stored on the tower stands in, so an absent owner
        // is still credited by key.
        AddKey(Owner ? Owner->PlayerKey : Part.OwnerKey);
        for (const FString& Key : Part.MergedByKeys)
        {
            AddKey(Key);
        }
        AddPlayer(Part.GetOwningPlayer());
        if (State)
        {
            // Looks for players in the match whose key is among the part's keys. This finds a
            // player who is recorded by key but missing from MergedByPlayers; AddPlayer drops
            // those found both ways.
            for (APlayerState* const Entry : State->PlayerArray)
            {
                ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry);
                const bool bMerged =
                    Player && std::any_of(Part.MergedByKeys.begin(), Part.MergedByKeys.end(),
                                          [Player](const FString& Key) { return Player->HasKey(Key); });
                if (bMerged)
                {
                    AddPlayer(Player);
                }
            }
        }
        for (const TObjectPtr<APlayerState>& Player : Part.MergedByPlayers)
        {
            AddPlayer(Cast<ABwPlayerState>(Player.Get()));
        }
    }
    // Has to run after the last AddPart, since a later part could bring the owner back in. Keys go
    // through HasKey instead of a plain comparison, the same test AddPart uses to match players to
    // keys. Without an owner the lists stay whole.
    void RemoveOwner(const ABwPlayerState* Owner)
    {
        if (!Owner)
        {
            return;
        }
        std::erase_if(Keys, [Owner](const FString& Key) { return Owner->HasKey(Key); });
        std::erase(Players, Owner);
    }
};

// Two names give "A and B", three give "A, B, C", and a single name comes back as it is.
FString JoinPartNames(const TArray<FString>& Names)
{
    if (Names.size() == 2)
    {
        return Names[0] + " and " + Names[1];
    }
    FString Joined;
    for (size_t Index = 0; Index < Names.size(); ++Index)
    {
        Joined += (Index ? ", " : "") + Names[Index];
    }
    return Joined;
}
} // namespace BwMergeCarryPrivate

// Merges whichever feeders are still fit and reports the others. The returned text can be
// non-empty although a merge took place, so a caller that needs to know whether a tower was made
// must look at OutMerged, as CompletePendingMerge does.
FString FBwMerges::ExecuteMerge(AController* Controller, ABwTowerBase* First, const TArray<ABwTowerBase*>& Feeders,
                                ABwTowerBase** OutMerged)
{
    using namespace BwMergeCarryPrivate;
    if (OutMerged)
    {
        *OutMerged = nullptr;
    }
    if (!IsLive(First))
    {
        return "A tower is gone.";
    }
    const UBwGameRules* Rules = BwGetRules(&GameMode);
    Rules = Rules ? Rules : GameMode.LoadedRules.Get();
    if (!Rules)
    {
        return BwActionRefusals::MatchOver;
    }
    // Only the first tower's place is tested here, because the merged tower will stand where it
    // stood.
    if (!First->StandsInBeam(BwGetBeaconBeams(&GameMode, Rules->Merge), Rules->Merge))
    {
        return FString::Printf("%s isn't standing in a Beacon beam.", *First->Spec.DisplayName.ToString());
    }
    const ABwGameState* const State = GameMode.GetBwGameState();
    // Without a game state the gold counts as shared, which lets towers of departed players
    // through the test below.
    const bool bShared = !State || State->GoldMode == EBwGoldMode::Shared;
    // What went in, as the AI teammates weigh towers: their praise compares the merged tower with it.
    double PartsWorth = 0.0;
    // Measured before merging, because the parts no longer exist when the praise is given. The
    // work is skipped when there are no AI seats to use the figure.
    if (!GameMode.AIPlayerSeats.empty())
    {
        PartsWorth += BwMeasureTotal(BwTowerMeasures(First->Spec, First->GetStats(), Rules));
        for (ABwTowerBase* const Feeder : Feeders)
        {
            if (IsLive(Feeder))
            {
                PartsWorth += BwMeasureTotal(BwTowerMeasures(Feeder->Spec, Feeder->GetStats(), Rules));
            }
        }
    }
    TArray<ABwTowerBase*> MergeList;
    TArray<FString> Reasons;
    int32 Skipped = 0;
    for (ABwTowerBase* const Feeder : Feeders)
    {
        FString Reason;
        // Liveness comes first because the later tests read the feeder's members.
        if (!IsLive(Feeder))
        {
            Reason = "A tower is gone.";
        }
        else if (Feeder == First)
        {
            // Letting the first tower in as its own feeder would add its figures twice.
            Reason = "A tower can't merge with itself.";
        }
        else if (!Feeder->GetOwningPlayer() && !Feeder->OwnerName.IsEmpty() && !bShared)
        {
            Reason = FString::Printf("%s left the game.", *Feeder->OwnerName);
        }
        else if (std::find(MergeList.begin(), MergeList.end(), Feeder) != MergeList.end())
        {
            // MergeList holds the feeders accepted so far, so the first mention is merged and only
            // the repeats are skipped.
            Reason = "A tower was named twice.";
        }
        if (Reason.IsEmpty())
        {
            MergeList.push_back(Feeder);
            continue;
        }
        ++Skipped;
        // Each distinct reason is kept once while Skipped counts every feeder. Two lost towers and
        // one repeat give "3 of the merges were skipped: A tower is gone. A tower was named
        // twice."
        if (std::find(Reasons.begin(), Reasons.end(), Reason) == Reasons.end())
        {
            Reasons.push_back(Reason);
        }
    }
    if (!MergeList.empty())
    {
        ABwTowerBase* Merged = nullptr;
        // A refusal here means no merged tower, so it is returned alone and the reasons gathered
        // for skipped feeders are left unsaid.
        if (FString Refusal = MergeTowersNow(Controller, First, MergeList, &Merged); !Refusal.IsEmpty())
        {
            return Refusal;
        }
        if (OutMerged)
        {
            *OutMerged = Merged;
        }
        ABwPlayerState* const Requester = BwGetPlayerState(Controller);
        for (const TWeakObjectPtr<ABwAIPlayer>& Seat : GameMode.AIPlayerSeats)
        {
            ABwAIPlayer* const AI = Seat.Get();
            // The AI that carried out the merge doesn't praise itself, and a merge without a
            // requesting player gets no praise.
            if (Merged && Requester && AI && AI != Controller)
            {
                AI->PraiseMerge(Requester, Merged, PartsWorth);
            }
        }
    }
    // An empty Feeders list also ends here, with an empty string and OutMerged still null.
    if (Skipped == 0)
    {
        return FString();
    }
    FString Joined;
    for (const FString& Reason : Reasons)
    {
        Joined += (Joined.IsEmpty() ? "" : " ") + Reason;
    }
    return FString::Printf("%d of the merges were skipped: %s", Skipped, *Joined);
}

// Goes straight to the merge, without ExecuteMerge's beam test, feeder filtering or praise.
FString FBwMerges::MergeOne(AController* Controller, ABwTowerBase* First, ABwTowerBase* Feeder,
                            ABwTowerBase** OutMerged)
{
    return MergeTowersNow(Controller, First, TArray<ABwTowerBase*>{Feeder}, OutMerged);
}

// Expects Feeders to hold neither First nor the same tower twice; that is sorted out in
// ExecuteMerge, not here. The order of Feeders matters, since the towers are folded in one by one
// and traits are compared with the tower as it stands at each step.
FString FBwMerges::MergeTowersNow(AController* Controller, ABwTowerBase* First, const TArray<ABwTowerBase*>& Feeders,
                                  ABwTowerBase** OutMerged)
{
    using namespace BwMergeCarryPrivate;
    if (OutMerged)
    {
        *OutMerged = nullptr;
    }
    UWorld* const World = GameMode.GetWorld();
    const UBwGameRules* Rules = BwGetRules(&GameMode);
    Rules = Rules ? Rules : GameMode.LoadedRules.Get();
    if (!World || !IsLive(First) || !std::all_of(Feeders.begin(), Feeders.end(), IsLive))
    {
        return "A tower is gone.";
    }
    // The merged tower goes to whoever asked for the merge, even if First belonged to someone
    // else. Only without a controller does it stay with First's owner.
    ABwPlayerState* const NewOwner = Controller ? BwGetPlayerState(Controller) : First->GetOwningPlayer();
    TArray<ABwTowerBase*> Parts = {First};
    Parts.insert(Parts.end(), Feeders.begin(), Feeders.end());
    for (ABwTowerBase* const Part : Parts)
    {
        // Brings the parts up to date before their specs and figures are read below.
        Part->RefreshFromSim();
    }
    TArray<FBwLevelledTower> Steps;
    const FBwLevelledTower Merged = BwMergeTowerList(First, Feeders, Rules, NewOwner, &Steps);
    // Steps holds the tower as it is after each feeder, and the loop below indexes it by feeder.
    // Fewer steps than feeders means the fold stopped early, so the merge is refused while the
    // parts are still standing.
    if (Steps.size() < Feeders.size())
    {
        return "A tower is gone.";
    }
    if (FBwSimState* const Sim = BwGetSimState(&GameMode))
    {
        // Counts feeders, not merges: three towers fed into one add 3. It sits after the last
        // refusal that leaves the parts standing, so those refusals add nothing.
        Sim->ArmsRaceCount = BwSaturatingAdd(Sim->ArmsRaceCount, static_cast<int64>(Feeders.size()));
    }

    // Place, class and targeting are copied out now because First is destroyed along with the
    // other parts.
    const USceneComponent* const Root = First->GetRootComponent();
    const FTransform Transform = Root ? Root->GetComponentTransform() : FTransform::Identity;
    UClass* const Class = First->GetClass();
    const EBwTargetingMode Targeting = First->TargetingMode;
    FMergeFigures Figures;
    Figures.Add(*First);
    Figures.WavesStood = First->WavesStood;
    TArray<FString> PartNames = {First->Spec.DisplayName.ToString()};
    bool bMega = false;
    const FBwTowerSpec* Signature = nullptr;
    for (size_t Index = 0; Index < Feeders.size(); ++Index)
    {
        const ABwTowerBase& Feeder = *Feeders[Index];
        // The tower this feeder joins: First itself for the first feeder, afterwards the result of
        // the previous step.
        const FBwTowerSpec& SoFar = Index == 0 ? First->Spec : Steps[Index - 1].Spec;
        Figures.Add(Feeder);
        // Waves stood follow the part that brings in Income. If First has no Income and stood 7
        // waves, and a feeder with Income stood 3, the result is 3. A later Income feeder changes
        // nothing as long as the tower so far has the trait.
        if (Feeder.Spec.HasTrait(EBwTrait::Income) && !SoFar.HasTrait(EBwTrait::Income))
        {
            Figures.WavesStood = Feeder.WavesStood;
        }
        // One step joining towers with the same primary trait marks the whole merge as mega.
        bMega = bMega || SoFar.HasSamePrimaryTrait(Feeder.Spec);
        // The last step that matches a fusion wins, and it may be an intermediate tower instead of
        // the final one. The pointer aims into Steps, which must stay unchanged until the
        // announcement below.
        if (BwFindFusion(Steps[Index].Spec))
        {
            Signature = &Steps[Index].Spec;
        }
        PartNames.push_back(Feeder.Spec.DisplayName.ToString());
    }
    TArray<int32> MergedFromIds;
    FMergedBy MergedBy;
    const ABwGameState* const State = GameMode.GetBwGameState();
    for (const ABwTowerBase* const Part : Parts)
    {
        MergedFromIds.push_back(Part->SimId);
        MergedBy.AddPart(*Part, State);
    }
    // Done once all the parts are in, so the new owner isn't credited as a helper on their own
    // tower.
    MergedBy.RemoveOwner(NewOwner);
    for (ABwTowerBase* const Part : Parts)
    {
        Part->Destroy();
    }

    // Spawning is deferred so that the spec, owner and inherited figures are in place before
    // FinishSpawning lets the actor begin play. AlwaysSpawn keeps a collision at the spot from
    // blocking it.
    ABwTowerBase* const Tower = World->SpawnActorDeferred<ABwTowerBase>(
        Class, Transform, nullptr, ESpawnActorCollisionHandlingMethod::AlwaysSpawn);
    if (!Tower)
    {
        return "The merged tower couldn't be made.";
    }
    Tower->Setup(Merged.Spec, NewOwner, Figures.TotalSpent);
    Tower->SetMergedFromIds(MergedFromIds);
    Tower->SetWavesStood(Figures.WavesStood);
    for (size_t Kind = 0; Kind < Figures.DamageByKind.size(); ++Kind)
    {
        // The position in the list is the damage kind, so the order built up in FMergeFigures has
        // to be kept.
        Tower->AddDamageByKind(static_cast<uint8>(Kind), Figures.DamageByKind[Kind]);
    }
    Tower->AddEffectCounts(Figures.Slows, Figures.Freezes, Figures.Kills);
    Tower->AddGoldEarned(Figures.GoldEarned);
    Tower->SetMergedBy(MergedBy.Keys, MergedBy.Players);
    Tower->FinishSpawning(Transform);
    Tower->SetTargetingMode(Targeting);
    if (Figures.bActed)
    {
        Tower->MarkActed();
    }

    const FVector Where = Transform.GetLocation();
    GameMode.SendGameEvent(bMega ? FName("Game.MegaMerge") : FName("Game.Merge"), Where);
    ABwPlayerState* const Requester = BwGetPlayerState(Controller);
    if (ABwGameState* const MutableState = GameMode.GetBwGameState())
    {
        // WaveIndex + 1 turns the index into a wave number counted from one: index 0 is reported
        // as wave 1.
        FBwMoment Moment(EBwMoment::MergeMade, GameMode.WaveIndex + 1);
        Moment.Count = static_cast<int32>(Tower->Spec.Recipe.size());
        Moment.Who = Requester;
        Moment.What = BwGetTowerDisplayName(Tower->Spec, &GameMode);
        Moment.Where = Where;
        // For a merge moment this flag carries whether the merge was mega.
        Moment.bBoss = bMega;
        MutableState->MulticastMoment(Moment);
        if (Signature)
        {
            FBwMoment Made(EBwMoment::SignatureMade, GameMode.WaveIndex + 1);
            Made.Who = Requester;
            // Names the tower of the matching step, which can differ from the finished tower when
            // more feeders followed.
            Made.What = BwGetTowerDisplayName(*Signature, &GameMode);
            Made.Where = Where;
            MutableState->MulticastMoment(Made);
            const FBwPuzzle* const Puzzle = MutableState->GetPuzzle();
            if (Puzzle && Puzzle->Kind == SignaturePuzzleKind)
            {
                // The match is ended on the next tick, so the rest of this merge, including its
                // log entries and OutMerged, is finished first. The game mode is held weakly and
                // tested again there, because by then it may be gone or the match already over.
                const TWeakObjectPtr<ABwGameMode> Self(&GameMode);
                GameMode.GetWorldTimerManager().SetTimerForNextTick(
                    [Self]
                    {
                        if (ABwGameMode* const GameMode = Self.Get(); GameMode && !GameMode->IsMatchOver())
                        {
                            GameMode->EndMatch(true);
                        }
                    });
            }
        }
    }
    if (UBwBalanceLog* const BalanceLog = UBwBalanceLog::Get(&GameMode))
    {
        // The signature flag here looks at the finished tower only, unlike the announcement above,
        // which also accepts a step along the way.
        BalanceLog->WriteMergeEvent(*Tower, Controller, PartNames, bMega, BwFindFusion(Tower->Spec) != nullptr,
                                    GameMode.WaveIndex + 1);
    }
    if (OutMerged)
    {
        *OutMerged = Tower;
    }
    const FBwTowerSpec& Spec = Tower->Spec;
    UE_LOG(LogBwCore, Log,
           "%s merged %s into %s (generation %d%s): %s; %.0f damage every %.2f s, range %.0f; sells for %lld; level 2 "
           "costs %lld.",
           *GameMode.GetActorName(Controller), *JoinPartNames(PartNames), *Spec.DisplayName.ToString(), Spec.Generation,
           bMega ? ", mega" : "", *BwDescribeTraitTiers(Spec), Spec.Stats.Damage, Spec.Stats.FireInterval,
           Spec.Stats.Range, static_cast<long long>(Tower->GetSellValue()),
           static_cast<long long>(Tower->GetNextLevelCost(-1)));
    return FString();
}
