/*
 * Keeps an ordered list of tower builds, combos and level-ups for a player and buys from its front
 * once the purse can pay. The TrySaveFor methods check a request and append it, and
 * WorkSavingLists later walks the players and hands each non-empty list to BuyFromSavingList. The
 * lists live in the player states. While a list has entries, GetSavingHoldRefusal gives the reason
 * other purchases must wait, and NoteSavingBought and DropSavingsAtSpot adjust lists after builds
 * made outside them. The shared flag bBuyingSaving marks a purchase made by a list, so that the
 * hold and the bookkeeping leave it alone.
 */
#include "Match/Savings/BwSavings.h"

#include "BwLog.h"
#include "Engine/World.h"
#include "GameFramework/Controller.h"
#include "Match/BwGameMode.h"
#include "Match/Purses/BwPurses.h"
#include "Players/BwBuildCosts.h"
#include "Players/BwGameState.h"
#include "Players/BwPlacementSubsystem.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Players/BwSavingList.h"
#include "Profile/BwComboKeys.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Theme/BwThemedNames.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>

namespace BwSavingsPrivate
{
// Sets a flag for the length of a scope and puts its old value back afterwards.
class FFlagScope
{
public:
    // The old value is copied in the initialiser list, before the body overwrites the flag, so
    // nested scopes unwind to the outer scope's value and not simply to false.
    FFlagScope(bool& InFlag, const bool bValue) : Flag(InFlag), bOld(InFlag) { Flag = bValue; }
    ~FFlagScope() { Flag = bOld; }
    // A copy would put the old value back a second time, at the end of its own lifetime, so
    // copying is ruled out.
    FFlagScope(const FFlagScope&) = delete;
    FFlagScope& operator=(const FFlagScope&) = delete;

private:
    bool& Flag;
    const bool bOld;
};

// The refusals every save request starts with, in their order; empty when it may go on.
FString CheckCanSave(const ABwGameMode& GameMode, const AController* Controller)
{
    // Player may be null at this point. It is tested only after the watch refusal, so that a
    // watcher gets that reason and not the general one.
    const ABwPlayerState* const Player = BwGetPlayerState(Controller);
    if (FString Refusal = GameMode.GetWatchRefusal(Controller); !Refusal.IsEmpty())
    {
        return Refusal;
    }
    const ABwGameState* const State = GameMode.GetBwGameState();
    if (!GameMode.LoadedRules || !State || !Player)
    {
        return "There's nothing to save with.";
    }
    if (FString Refusal = GameMode.GetMatchOverRefusal(); !Refusal.IsEmpty())
    {
        return Refusal;
    }
    if (State->bSandbox)
    {
        return "Sandbox gold never runs out: there's nothing to save for.";
    }
    // The size is capped before it is narrowed to int32, so a list at or above BwMostSavings is
    // judged as exactly full.
    return BwSavingsFullRefusal(static_cast<int32>(std::min<size_t>(Player->GetSavingQueue().size(), BwMostSavings)));
}

// The refusal of a combo's parts; empty when they make a combo that may be saved for.
FString CheckComboParts(const ABwGameMode& GameMode, const TArray<int32>& Parts)
{
    // The length is tested first so that an overlong combo gets the advice about merging; the
    // later tests would answer only that it isn't a combo.
    if (Parts.size() > static_cast<size_t>(BwMostSavedComboParts))
    {
        return FString::Printf("That combo has %d towers, more than %d can be placed at once: make it by merging.",
                               static_cast<int32>(Parts.size()), BwMostSavedComboParts);
    }
    // Every part must be the first tower of some role. Repeats are allowed: two of the same first
    // tower pass. An empty list would pass all_of as well, which is why the size is tested beside
    // it.
    const TArray<int32> Firsts = BwFirstTowerOfEachRole(*GameMode.LoadedRules);
    const bool bAllFirsts = std::all_of(Parts.begin(), Parts.end(),
                                        [&Firsts](const int32 Part)
                                        { return std::find(Firsts.begin(), Firsts.end(), Part) != Firsts.end(); });
    if (Parts.size() < 2 || !bAllFirsts)
    {
        return "That isn't a combo.";
    }
    // The game state is used without a null test, so CheckCanSave has to have let the request
    // through before this function is called.
    if (BwHasEndlessOnlyTower(Parts, GameMode.LoadedRules) && !GameMode.GetBwGameState()->bEndless)
    {
        return "That combo has a tower that's only in endless mode.";
    }
    return FString();
}

// The message line of a human player; null for an AI seat or the automatic player.
ABwPlayerController* HumanController(ABwPlayerState& Player)
{
    return Cast<ABwPlayerController>(Player.GetOwningController());
}

void Tell(ABwPlayerState& Player, const FString& Message)
{
    if (ABwPlayerController* const Human = HumanController(Player))
    {
        Human->ClientShowMessage(Message);
    }
}
} // namespace BwSavingsPrivate

FBwSavings::FBwSavings(ABwGameMode& InGameMode) : GameMode(InGameMode) {}

// Returns why a purchase must wait for the front entry of the player's list, or an empty string
// when nothing holds it back. An empty list, missing rules or player, and a purchase made by the
// list itself all give the empty string.
FString FBwSavings::GetSavingHoldRefusal(const AController* Controller, const FBwSavingFor* Planned) const
{
    const ABwPlayerState* const Player = BwGetPlayerState(Controller);
    if (bBuyingSaving || !GameMode.LoadedRules || !Player || Player->GetSavingQueue().empty())
    {
        return FString();
    }
    const FBwSavingFor& First = Player->GetSavingQueue().front();
    // Buying by hand exactly what the front entry plans to build is let through. A match further
    // down the list doesn't count, since the gold is being held for the front one.
    if (Planned && First.IsBuild() && First.Matches(*Planned))
    {
        return FString();
    }
    return BwSavingBlockedText(Player->SavingQueue.DescribeItem(0, GameMode.LoadedRules, &GameMode),
                               GameMode.GetPurses().GetPurseGold(Controller),
                               Player->SavingQueue.GetPrice(0, GameMode.LoadedRules));
}

// Returns the refusal, or an empty string once the entry is on the list. No gold is taken here.
// The id and the list are touched only after the last check, so a refused request leaves the
// player as they were.
FString FBwSavings::TrySaveForBuild(AController* Controller, const FVector& Location, const int32 TowerIndex,
                                    const int32 Level, const int32 BranchIndex, const TArray<int32>& ComboParts)
{
    using namespace BwSavingsPrivate;
    if (FString Refusal = CheckCanSave(GameMode, Controller); !Refusal.IsEmpty())
    {
        return Refusal;
    }
    ABwPlayerState* const Player = BwGetPlayerState(Controller);
    UBwPlacementSubsystem* const Placement = UWorld::GetSubsystem<UBwPlacementSubsystem>(GameMode.GetWorld());
    FBwSavingFor Entry;
    FBwPlacementCheck Check;
    if (!ComboParts.empty())
    {
        if (FString Refusal = CheckComboParts(GameMode, ComboParts); !Refusal.IsEmpty())
        {
            return Refusal;
        }
        Entry = BwMakeComboSavingFor(ComboParts);
        const FBwTowerSpec Spec = BwGetSavingForSpec(Entry, GameMode.LoadedRules, &GameMode);
        Check =
            Placement ? Placement->CheckPlacement(GameMode.LoadedRules, Spec, Location, nullptr) : FBwPlacementCheck();
        // The beam is tested only for a spot that is otherwise fine, so an earlier reason isn't
        // overwritten. It is tested at the location the check gave back, which is also the one
        // that gets saved.
        if (Check.Result == EBwPlacement::Ok &&
            !Placement->IsSpotInBeaconBeam(GameMode.LoadedRules, Spec, Check.Location))
        {
            Check.Result = EBwPlacement::NotInBeam;
        }
    }
    else
    {
        // The index is range-checked before the array is read. With 5 towers, 0 to 4 are looked
        // up, while -1 and 5 leave Kind null and get the same answer as a tower from another mode.
        const bool bValid = TowerIndex >= 0 && TowerIndex < static_cast<int32>(GameMode.LoadedRules->Towers.size());
        const UBwTowerDefinition* const Kind = bValid ? GameMode.LoadedRules->Towers[TowerIndex].Get() : nullptr;
        if (!Kind || (Kind->bEndlessOnly && !GameMode.GetBwGameState()->bEndless))
        {
            return "That tower isn't available in this mode.";
        }
        if (!GameMode.GetBwGameState()->IsTowerAvailable(Kind))
        {
            return FString::Printf("%s isn't in this puzzle.", *BwGetTowerDisplayName(Kind->Spec, &GameMode));
        }
        Entry = BwMakeBuildSavingFor(GameMode.LoadedRules, TowerIndex, Level, BranchIndex, BwMostSavedLevel);
        Check = Placement ? Placement->CheckPlacement(GameMode.LoadedRules, Kind->Spec, Location, nullptr)
                          : FBwPlacementCheck();
    }
    if (Check.Result != EBwPlacement::Ok)
    {
        return FString::Printf("Can't build there: %s.", *BwPlacementText(Check.Result).ToString());
    }
    const TArray<FBwSavingFor>& Queue = Player->GetSavingQueue();
    const UBwGameRules* const Rules = GameMode.LoadedRules;
    const float Radius = BwGetSavingForSpec(Entry, Rules, &GameMode).FootprintRadius;
    const auto Footprint = [Rules](const FBwSavingFor& Saved) { return BwSavingForFootprint(Rules, Saved); };
    // Only this player's own list is searched. Two players may save for the same spot;
    // DropSavingsAtSpot settles that when one of them builds.
    if (!BwFindSavingsNear(Queue, Check.Location, Radius, Footprint).empty())
    {
        return "Another tower on your list is saved for that spot.";
    }

    // The checked location replaces the requested one, because BuyFromSavingList checks and builds
    // at the stored spot later on.
    Entry.Location = Check.Location;
    Entry.Id = Player->TakeNextSavingId();
    TArray<FBwSavingFor> Entries = Queue;
    Entries.push_back(Entry);
    Player->SetSavingQueue(Entries);
    UE_LOG(LogBwCore, Log, "%s is saving for %s at (%.0f, %.0f), number %d on their list (%lld of %lld gold).",
           *GameMode.GetActorName(Controller), *BwDescribeSavingFor(Entry, GameMode.LoadedRules, &GameMode),
           Entry.Location.X, Entry.Location.Y, static_cast<int32>(Entries.size()),
           static_cast<long long>(GameMode.GetPurses().GetPurseGold(Controller)),
           static_cast<long long>(Entry.GetBuildPrice(GameMode.LoadedRules)));
    return FString();
}

// Appends one level-up of a standing tower. The same tower may be on the list several times, one
// entry for each level. CheckUpgrade has to stay ahead of the first use of Tower below.
FString FBwSavings::TrySaveForUpgrade(AController* Controller, ABwTowerBase* Tower, const int32 BranchIndex)
{
    using namespace BwSavingsPrivate;
    if (FString Refusal = CheckCanSave(GameMode, Controller); !Refusal.IsEmpty())
    {
        return Refusal;
    }
    {
        // With the flag set, GetSavingHoldRefusal answers with an empty string, so entries already
        // on the list don't count against adding another. The inner block ends the lift as soon as
        // the check is done.
        const FFlagScope Lifted(bBuyingSaving, true);
        if (FString Refusal = GameMode.CheckUpgrade(Controller, Tower, BranchIndex); !Refusal.IsEmpty())
        {
            return Refusal;
        }
    }
    ABwPlayerState* const Player = BwGetPlayerState(Controller);
    const FBwTowerSpec& Spec = Tower->Spec;
    const int32 Saved = Player->SavingQueue.CountLevelUpsFor(Tower);
    // Refuses a level-up that would land on the tier where the tower picks a branch, when earlier
    // saved levels must come first. A tower at tier 2 with 1 level saved and a BranchTier of 4
    // gives 2 + 1 + 1 = 4 and is refused. With nothing saved, CheckUpgrade has already judged the
    // tower as it stands.
    if (Saved > 0 && Spec.ChosenBranch == -1 && Spec.BranchTier >= 2 && Spec.Branches.size() >= 2 &&
        Tower->Tier + Saved + 1 == Spec.BranchTier)
    {
        return FString::Printf("%s chooses its way after the levels you have saved: let it get there, then pick.",
                               *BwGetTowerDisplayName(Spec, &GameMode));
    }

    FBwSavingFor Entry = BwMakeUpgradeSavingFor(Tower, BranchIndex);
    Entry.Id = Player->TakeNextSavingId();
    TArray<FBwSavingFor> Entries = Player->GetSavingQueue();
    Entries.push_back(Entry);
    Player->SetSavingQueue(Entries);
    // DescribeItem and GetPrice take a position in the player's list, so they are called after
    // SetSavingQueue, when the new entry is its last item.
    const int32 Index = static_cast<int32>(Entries.size()) - 1;
    UE_LOG(LogBwCore, Log, "%s is saving for %s, number %d on their list (%lld of %lld gold).",
           *GameMode.GetActorName(Controller),
           *Player->SavingQueue.DescribeItem(Index, GameMode.LoadedRules, &GameMode),
           static_cast<int32>(Entries.size()), static_cast<long long>(GameMode.GetPurses().GetPurseGold(Controller)),
           static_cast<long long>(Player->SavingQueue.GetPrice(Index, GameMode.LoadedRules)));
    return FString();
}

// Gives each player who is saving one attempt at their front entry per call. In sandbox or after
// the match the lists are left as they are, not emptied.
void FBwSavings::WorkSavingLists()
{
    const ABwGameState* const State = GameMode.GetBwGameState();
    if (!GameMode.LoadedRules || !State || GameMode.IsMatchOver() || State->bSandbox)
    {
        return;
    }
    const auto IsSaving = [](const TObjectPtr<APlayerState>& Each)
    {
        const ABwPlayerState* const Player = Cast<ABwPlayerState>(Each.Get());
        return IsValid(Player) && !Player->GetSavingQueue().empty();
    };
    // Most frames nobody is saving: look before copying.
    if (std::none_of(State->PlayerArray.begin(), State->PlayerArray.end(), IsSaving))
    {
        return;
    }
    // A purchase may change the player array (an AI seat's build never does, but stay safe): walk a copy.
    const TArray<TObjectPtr<APlayerState>> Players = State->PlayerArray;
    for (const TObjectPtr<APlayerState>& Each : Players)
    {
        // Asked again inside the loop because a purchase for an earlier player can change a later
        // player's list or state within the same pass.
        if (IsSaving(Each))
        {
            BuyFromSavingList(Cast<ABwPlayerState>(Each.Get()));
        }
    }
}

// Tries the front entry alone, so a cheaper one behind it waits its turn. The attempt ends in one
// of three ways: the entry stays for a later call, is bought, or is dropped with its refusal told
// to the player.
void FBwSavings::BuyFromSavingList(ABwPlayerState* PlayerState)
{
    using namespace BwSavingsPrivate;
    AController* const Controller = PlayerState ? PlayerState->GetOwningController() : nullptr;
    if (!Controller || !GameMode.LoadedRules)
    {
        return;
    }
    // Level-ups of towers that are gone are crossed off first, with one word however many went.
    TArray<FBwSavingFor> Entries = PlayerState->GetSavingQueue();
    const size_t Before = Entries.size();
    // The whole list is swept, not just the front. Builds are kept whatever their Tower holds,
    // since only level-ups need a standing tower. A tower already being destroyed counts as gone
    // even while its pointer still resolves.
    std::erase_if(Entries,
                  [](const FBwSavingFor& Entry)
                  {
                      const ABwTowerBase* const Tower = Entry.Tower.Get();
                      return Entry.bLevelUp && (!IsValid(Tower) || Tower->IsActorBeingDestroyed() || !Tower->HasSpec());
                  });
    if (Entries.size() != Before)
    {
        PlayerState->SetSavingQueue(Entries);
        Tell(*PlayerState, "A tower you saved a level for is gone: crossed off.");
    }
    if (Entries.empty())
    {
        return;
    }

    const FBwSavingList& Queue = PlayerState->SavingQueue;
    // First is a copy, and the label below is made before buying, because the purchase may change
    // the list that Queue refers to.
    const FBwSavingFor First = PlayerState->GetSavingQueue().front();
    if (!BwSavingsReady(GameMode.GetPurses().GetPurseGold(Controller), Queue.GetPrice(0, GameMode.LoadedRules)))
    {
        return;
    }
    const FString Label = Queue.DescribeItem(0, GameMode.LoadedRules, &GameMode);
    if (First.IsBuild())
    {
        UBwPlacementSubsystem* const Placement = UWorld::GetSubsystem<UBwPlacementSubsystem>(GameMode.GetWorld());
        const FBwTowerSpec Spec = BwGetSavingForSpec(First, GameMode.LoadedRules, &GameMode);
        // An enemy on the spot will move on, so the entry waits. Any other placement problem falls
        // through to the purchase, whose refusal then drops the entry.
        if (Placement && Placement->CheckPlacement(GameMode.LoadedRules, Spec, First.Location, nullptr).Result ==
                             EBwPlacement::EnemyInTheWay)
        {
            return;
        }
    }

    FString Refusal;
    bool bShortOfGold = false;
    {
        // While this is set, GetSavingHoldRefusal doesn't block the list's own purchase and
        // NoteSavingBought doesn't cross the entry off as well.
        const FFlagScope Buying(bBuyingSaving, true);
        if (First.bLevelUp)
        {
            Refusal = GameMode.TryUpgradeTower(Controller, First.Tower.Get(), First.Branch);
        }
        else if (!First.ComboParts.empty())
        {
            Refusal = GameMode.TryBuildCombo(Controller, First.Location, First.ComboParts, &bShortOfGold);
        }
        else
        {
            Refusal = GameMode.TryBuildTower(Controller, First.Location, First.TowerIndex, First.Level, First.Branch,
                                             &bShortOfGold);
        }
    }
    // The price was covered above, yet the purchase itself can still report too little gold. The
    // entry then stays, without a message, and is tried again on a later call. Level-ups don't
    // pass this flag, so any refusal of theirs drops the entry.
    if (bShortOfGold)
    {
        return;
    }
    // Removed by id, not by position, and after a refusal too: an entry that can't be bought would
    // otherwise stay at the front and hold up everything behind it.
    PlayerState->RemoveSaving(First.Id);
    const bool bBought = Refusal.IsEmpty();
    Tell(*PlayerState, bBought ? FString::Printf("%s bought.", *Label)
                               : FString::Printf("%s dropped from your list. %s", *Label, *Refusal));
    UE_LOG(LogBwCore, Log, "%s's list: %s%s", *PlayerState->GetPlayerName(), *Label,
           bBought ? " bought." : *FString::Printf(" dropped: %s", *Refusal));
}

void FBwSavings::CancelSaving(AController* Controller, const int32 Id)
{
    ABwPlayerState* const Player = BwGetPlayerState(Controller);
    if (!Player || Player->GetSavingQueue().empty())
    {
        return;
    }
    FBwSavingList Shortened;
    Shortened.Items = Player->GetSavingQueue();
    // One request can cross off several entries, so the ids are worked out against the full list
    // before any are removed.
    const TArray<int32> Ids = BwSavingIdsToCrossOff(Shortened.Items, Id);
    // An id that matches nothing ends here without a change. For -1 an empty answer isn't treated
    // as a miss and goes on to RemoveIds.
    if (Ids.empty() && Id != -1)
    {
        return;
    }
    Shortened.RemoveIds(Ids);
    UE_LOG(LogBwCore, Log, "%s crossed off a saving (%d left on their list).", *GameMode.GetActorName(Controller),
           static_cast<int32>(Shortened.Items.size()));
    Player->SetSavingQueue(Shortened.Items);
}

// The counterpart of the exemption in GetSavingHoldRefusal: when a player builds by hand what
// their front entry planned, that entry is crossed off so that it isn't bought a second time.
void FBwSavings::NoteSavingBought(AController* Controller, const FBwSavingFor& Built)
{
    ABwPlayerState* const Player = BwGetPlayerState(Controller);
    // A list buying its own first entry crosses it off itself.
    if (bBuyingSaving || !Player || Player->GetSavingQueue().empty())
    {
        return;
    }
    const FBwSavingFor& First = Player->GetSavingQueue().front();
    if (!First.IsBuild() || !First.Matches(Built))
    {
        return;
    }
    UE_LOG(LogBwCore, Log, "%s bought what they were saving for.", *GameMode.GetActorName(Controller));
    Player->RemoveSaving(First.Id);
}

// Drops entries of the other players whose footprint meets a newly taken spot. The builder's own
// list is skipped; with a null Builder, every player's list is searched.
void FBwSavings::DropSavingsAtSpot(const FVector& Location, const float Radius, ABwPlayerState* Builder,
                                   const FString& BuilderName)
{
    const ABwGameState* const State = GameMode.GetBwGameState();
    if (!State)
    {
        return;
    }
    const UBwGameRules* const Rules = GameMode.LoadedRules;
    const auto Footprint = [Rules](const FBwSavingFor& Saved) { return BwSavingForFootprint(Rules, Saved); };
    for (const TObjectPtr<APlayerState>& Each : State->PlayerArray)
    {
        ABwPlayerState* const Other = Cast<ABwPlayerState>(Each.Get());
        if (!IsValid(Other) || Other == Builder || Other->GetSavingQueue().empty())
        {
            continue;
        }
        FBwSavingList Kept;
        Kept.Items = Other->GetSavingQueue();
        const TArray<int32> Ids = BwFindSavingsNear(Kept.Items, Location, Radius, Footprint);
        if (Ids.empty())
        {
            continue;
        }
        FString Label;
        // The label must be read before RemoveIds, while positions still match the list. The loop
        // stops at the first dropped entry, which is enough because the message names a tower only
        // when exactly one was dropped; for 3 it gives just the number.
        for (size_t Index = 0; Index < Kept.Items.size() && Label.IsEmpty(); ++Index)
        {
            if (std::find(Ids.begin(), Ids.end(), Kept.Items[Index].Id) != Ids.end())
            {
                Label = Kept.DescribeItem(static_cast<int32>(Index), Rules, &GameMode);
            }
        }
        Kept.RemoveIds(Ids);
        Other->SetSavingQueue(Kept.Items);
        const int32 Dropped = static_cast<int32>(Ids.size());
        UE_LOG(LogBwCore, Log, "%s took the spot %s was saving for (%d dropped from their list).", *BuilderName,
               *Other->GetPlayerName(), Dropped);
        BwSavingsPrivate::Tell(
            *Other, Dropped == 1
                        ? FString::Printf("%s took your spot: %s dropped from your list.", *BuilderName, *Label)
                        : FString::Printf("%s took your spots: %d dropped from your list.", *BuilderName, Dropped));
    }
}
