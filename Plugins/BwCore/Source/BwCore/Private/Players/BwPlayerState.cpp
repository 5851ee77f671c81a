/*
 * Keeps one seat's match figures and hands them to the other machines. Here a replicated value
 * changes only with authority, and the setters for gold, savings and readiness also call
 * ForceNetUpdate, while the rest wait for the actor's next regular update. Reads that depend on
 * the match look up the game state each time and have a fallback for when it or its rules are
 * absent. A rolled skill tree is stored through SetSkillRanks, the same filter that ranks sent by
 * a player pass. The free functions at the end build and recognise the savings texts around one
 * shared prefix.
 */
#include "Players/BwPlayerState.h"

#include "BwLog.h"
#include "GameFramework/Controller.h"
#include "Kismet/GameplayStatics.h"
#include "Net/UnrealNetwork.h"
#include "Players/BwGameState.h"
#include "Players/BwMutatorList.h"
#include "Players/BwRandomSkillTree.h"
#include "Players/BwSavingList.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwSkillPoints.h"
#include "Rules/BwTraining.h"
#include "TowerNumbers/BwNumberText.h"

#include <algorithm>

namespace BwPlayerStateLocal
{
// BwSavingBlockedText2 writes this prefix and BwStartsWithSavingBlocked looks for it; both must
// use the one constant, or refusals would no longer be recognised after a change of wording.
const char* const SavingBlockedPrefix = "Blocked: saving for ";

const ABwGameState* FindGameState(const ABwPlayerState& PlayerState)
{
    // Cast gives null both for no game state and for one of another class, so callers have to test
    // the result before use.
    return Cast<ABwGameState>(UGameplayStatics::GetGameState(&PlayerState));
}

bool ContainsIgnoringCase(const TArray<FString>& List, const FString& Text)
{
    return std::any_of(List.begin(), List.end(),
                       [&Text](const FString& Entry) { return Entry.Equals(Text, ESearchCase::IgnoreCase); });
}
} // namespace BwPlayerStateLocal

ABwPlayerState::ABwPlayerState() = default;

// A UPROPERTY(Replicated) field also needs its line here, or its value does not reach the other
// machines. PlayerKey, OtherKeys, ReturnSecret and the host's further fields have no line, so
// replication does not carry them to joiners.
void ABwPlayerState::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(ABwPlayerState, AIKind);
    DOREPLIFETIME(ABwPlayerState, AIVoice);
    DOREPLIFETIME(ABwPlayerState, DamageDealt);
    DOREPLIFETIME(ABwPlayerState, TowersBuilt);
    DOREPLIFETIME(ABwPlayerState, KillScore);
    DOREPLIFETIME(ABwPlayerState, FavouriteTower);
    DOREPLIFETIME(ABwPlayerState, FavouriteBuilt);
    DOREPLIFETIME(ABwPlayerState, MergesApproved);
    DOREPLIFETIME(ABwPlayerState, SkillRanks);
    DOREPLIFETIME(ABwPlayerState, ColorIndex);
    DOREPLIFETIME(ABwPlayerState, Gold);
    DOREPLIFETIME(ABwPlayerState, GoldLedger);
    DOREPLIFETIME(ABwPlayerState, Intent);
    // Items travel as deltas once the net layer knows fast arrays.
    DOREPLIFETIME(ABwPlayerState, SavingQueue);
    DOREPLIFETIME(ABwPlayerState, Cosmetics);
    DOREPLIFETIME(ABwPlayerState, MapBests);
    DOREPLIFETIME(ABwPlayerState, BenchedTowers);
    DOREPLIFETIME(ABwPlayerState, FocusKillsToGo);
    DOREPLIFETIME(ABwPlayerState, ExtractKillsToGo);
    DOREPLIFETIME(ABwPlayerState, bReadyToStart);
}

int32 ABwPlayerState::GetSkillRank(const FName Node) const
{
    const ABwGameState* const GameState = BwPlayerStateLocal::FindGameState(*this);
    // Pure mode is tested before the list is read: the stored ranks stay as they are and merely
    // count as 1 while the flag is set. Without a game state the stored ranks apply.
    if (GameState && GameState->bPureMode)
    {
        return 1;
    }
    return BwSkillRankIn(SkillRanks, Node);
}

FBwTraining ABwPlayerState::GetTraining() const
{
    const ABwGameState* const GameState = BwPlayerStateLocal::FindGameState(*this);
    if (!GameState || !GameState->Rules)
    {
        return FBwTraining();
    }
    // Ranks are asked for through GetSkillRank, not read from SkillRanks, so that pure mode levels
    // the training as well.
    return BwMakeTraining(*GameState->Rules, [this](const FName Node) { return GetSkillRank(Node); });
}

bool ABwPlayerState::HasKey(const FString& Key) const
{
    // PlayerKey stays empty until the player has identified, so without this test an empty key
    // would match every seat that has not.
    if (Key.IsEmpty())
    {
        return false;
    }
    return PlayerKey.Equals(Key, ESearchCase::IgnoreCase) || BwPlayerStateLocal::ContainsIgnoringCase(OtherKeys, Key);
}

bool ABwPlayerState::MatchesName(const FString& Name) const
{
    // The same guard as in HasKey: an empty name must not match a player whose own name is still
    // empty.
    if (Name.IsEmpty())
    {
        return false;
    }
    return GetPlayerName().Equals(Name, ESearchCase::IgnoreCase) ||
           BwPlayerStateLocal::ContainsIgnoringCase(OtherNames, Name);
}

void ABwPlayerState::SetColorIndex(const int32 Index)
{
    if (HasAuthority())
    {
        ColorIndex = Index;
    }
}

void ABwPlayerState::SetGold(const int64 InGold)
{
    // Clamped before the comparison, so setting -5 on an empty purse counts as no change and sends
    // nothing.
    const int64 NewGold = std::max<int64>(InGold, 0);
    if (!HasAuthority() || NewGold == Gold)
    {
        return;
    }
    Gold = NewGold;
    ForceNetUpdate();
}

// Points of zero or less are ignored, so the score can't fall through this call.
void ABwPlayerState::AddKillScore(const int64 Points)
{
    if (HasAuthority() && Points > 0)
    {
        KillScore = BwSaturatingAdd(KillScore, Points);
    }
}

void ABwPlayerState::AddMergeApproved()
{
    if (HasAuthority())
    {
        MergesApproved = BwSaturatingAdd(MergesApproved, 1);
    }
}

// Counts per name in BuiltPerName, which stays on the host, and replicates only the leader. With
// Cannon built twice, a second Frost leaves Cannon the favourite; a third Frost, 3 against 2,
// takes its place.
void ABwPlayerState::NoteTowerBuilt(const FString& TowerName)
{
    if (!HasAuthority())
    {
        return;
    }
    TowersBuilt = BwSaturatingAdd(TowersBuilt, 1);
    auto Found = std::find_if(BuiltPerName.begin(), BuiltPerName.end(),
                              [&TowerName](const auto& Entry)
                              { return Entry.first.Equals(TowerName, ESearchCase::IgnoreCase); });
    if (Found == BuiltPerName.end())
    {
        BuiltPerName.emplace_back(TowerName, 0);
        // emplace_back may move the array's storage, which makes the old iterator invalid, so
        // Found is set anew. The entry starts at 0 because the increment below serves new and
        // known names alike.
        Found = BuiltPerName.end() - 1;
    }
    ++Found->second;
    // Strictly greater: on a tie the name that reached the count first stays the favourite.
    if (Found->second > FavouriteBuilt)
    {
        // Takes the spelling of this call, while BuiltPerName keeps the spelling first seen;
        // "cannon" and "Cannon" share one count either way.
        FavouriteTower = TowerName;
        FavouriteBuilt = Found->second;
    }
}

void ABwPlayerState::AddKnownKey(const FString& Key)
{
    // Compares without case, as HasKey does, so a key that HasKey already matches is never stored
    // a second time.
    if (!HasAuthority() || Key.IsEmpty() || PlayerKey.Equals(Key, ESearchCase::IgnoreCase) ||
        BwPlayerStateLocal::ContainsIgnoringCase(OtherKeys, Key))
    {
        return;
    }
    OtherKeys.push_back(Key);
}

void ABwPlayerState::AddOtherKey(const FString& Key)
{
    AddKnownKey(Key);
}

void ABwPlayerState::SetSavingQueue(const TArray<FBwSavingFor>& Entries)
{
    if (!HasAuthority())
    {
        return;
    }
    const TArray<FBwSavingFor>& Current = SavingQueue.Items;
    // The sizes are compared first because this form of std::equal reads as many elements from
    // Entries as Current has, and would run past the end of a shorter list. The comparison goes by
    // position, so the same entries in another order count as a change.
    const bool bSame = Current.size() == Entries.size() &&
                       std::equal(Current.begin(), Current.end(), Entries.begin(),
                                  [](const FBwSavingFor& A, const FBwSavingFor& B) { return A.IsSameEntry(B); });
    if (bSame)
    {
        return;
    }
    SavingQueue.SetItems(Entries);
    ForceNetUpdate();
}

bool ABwPlayerState::RemoveSaving(const int32 Id)
{
    // Works on a copy: SetSavingQueue compares the new list with the stored one, so the stored one
    // must still hold the entry for the removal to be seen and sent.
    TArray<FBwSavingFor> Entries = GetSavingQueue();
    const auto Found = std::find_if(Entries.begin(), Entries.end(), [Id](const FBwSavingFor& E) { return E.Id == Id; });
    if (Found == Entries.end())
    {
        return false;
    }
    Entries.erase(Found);
    SetSavingQueue(Entries);
    return true;
}

void ABwPlayerState::SetReadyToStart(const bool bReady)
{
    // Only a real change forces an update, so repeating the same answer costs no traffic.
    if (HasAuthority() && bReadyToStart != bReady)
    {
        bReadyToStart = bReady;
        ForceNetUpdate();
    }
}

void ABwPlayerState::SetFocusKillsToGo(const int32 Kills)
{
    if (HasAuthority())
    {
        FocusKillsToGo = std::max(Kills, 0);
    }
}

void ABwPlayerState::SetExtractKillsToGo(const int32 Kills)
{
    if (HasAuthority())
    {
        ExtractKillsToGo = std::max(Kills, 0);
    }
}

int32 ABwPlayerState::TakeNextSavingId()
{
    // Increments before returning, so with LastSavingId at 0 the first entry gets 1. Since the
    // list is ordered by Id, a later goal sorts behind the earlier ones.
    return ++LastSavingId;
}

// The result depends on the rules, the difficulty's points, the match seed and ColorIndex, so a
// repeated call with the same values gives the same tree. ColorIndex must be set beforehand, as it
// serves as the seat number in the draw.
void ABwPlayerState::RollRandomSkillTree()
{
    const ABwGameState* const State = BwPlayerStateLocal::FindGameState(*this);
    const UBwGameRules* const Rules = State ? State->Rules.Get() : nullptr;
    // Rules is null whenever State is, so the test of Rules has to stand before the search through
    // State->Mutators.
    if (!HasAuthority() || !bRandomSkillTree || !Rules ||
        std::find(State->Mutators.begin(), State->Mutators.end(), BwRandomSkillTreeId()) == State->Mutators.end())
    {
        return;
    }
    const int32 Points =
        Rules->ResolveDifficultySkillPoints(State->DifficultyName, State->Difficulty, State->SkillLevel);
    const FBwRandomSkillTree Tree = BwBuildRandomSkillTree(*Rules, Points, State->Seed, ColorIndex);
    UE_LOG(LogBwCore, Log, "%s: random skill tree, seat %d, seed %d: %s.", *GetPlayerName(), ColorIndex, State->Seed,
           *BwDescribeSpokePoints(*Rules, Tree, Points));
    // Replaces whatever ranks the seat had; the log line above describes the tree as drawn, before
    // SetSkillRanks filters it.
    SetSkillRanks(Tree.Ranks);
}

ABwPlayerState* BwGetPlayerState(const AController* Controller)
{
    return Controller ? Cast<ABwPlayerState>(Controller->PlayerState.Get()) : nullptr;
}

FString BwSavingBlockedText2(const FString& Goal, const int64 Gold, const int64 Price)
{
    return FString::Printf("%s%s (%s / %s)", BwPlayerStateLocal::SavingBlockedPrefix, *Goal,
                           *BwWholeNumberString(static_cast<double>(std::max<int64>(Gold, 0))),
                           *BwWholeNumberString(static_cast<double>(Price)));
}

FString BwSavingForText(const FString& Goal, const int64 Gold, const int64 Price)
{
    // Both formats take the same three arguments in the same order, so only the wording depends on
    // BwSavingsReady. A goal "Cannon" at 300 with 120 in the purse reads "Saving for Cannon: 120 /
    // 300" while the purse is short.
    return FString::Printf(BwSavingsReady(Gold, Price) ? "%s: %s / %s" : "Saving for %s: %s / %s", *Goal,
                           *BwWholeNumberString(static_cast<double>(std::max<int64>(Gold, 0))),
                           *BwWholeNumberString(static_cast<double>(Price)));
}

FString BwSavingBlockedText(const FString& Goal, const int64 Gold, const int64 Price)
{
    return BwSavingBlockedText2(Goal, Gold, Price) + ". Cancel it to spend.";
}

bool BwStartsWithSavingBlocked(const FString& Message)
{
    return Message.StartsWith(BwPlayerStateLocal::SavingBlockedPrefix, ESearchCase::IgnoreCase);
}
