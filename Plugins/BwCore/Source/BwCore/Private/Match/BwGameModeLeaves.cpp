/*
 * Carries what a player has in the match across their leaving and coming back. On logout, the
 * merges they take part in are settled first; then their towers, gold and colour go to an AI
 * understudy, or, if none can be made, the towers are marked with the player's key and the gold is
 * kept under it. When a player says who they are, their keys are gathered first, since each later
 * step finds understudies, towers and gold by them. KeyLinks, KeptGold and LeftKeys remember a
 * departure under lower-case keys, and ReturnSecrets maps a secret to the key left under it.
 */
#include "AI/BwAIPlayer.h"
#include "BwLog.h"
#include "Engine/World.h"
#include "Match/BwGameMode.h"
#include "Misc/Guid.h"
#include "Players/BwGameState.h"
#include "Players/BwMoment.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>

namespace BwGameModeLeaves
{
// The personality an understudy plays with.
const FName UnderstudyPersonality = "Builder";

// Keys are kept lower-case in the game mode's maps and sets, so that they compare without case.
FString KeyOf(const FString& Key)
{
    return Key.ToLower();
}

const char* Plural(const int32 Count)
{
    return Count == 1 ? "" : "s";
}

// Returns a list of its own, so callers can hand the towers to someone else while walking it. A
// null player gives an empty list; without that check, towers with no owner would match null.
TArray<ABwTowerBase*> TowersOwnedBy(const UObject* World, const ABwPlayerState* Player)
{
    TArray<ABwTowerBase*> Owned;
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(World))
    {
        if (Player && Tower->OwningPlayer.Get() == Player)
        {
            Owned.push_back(Tower);
        }
    }
    return Owned;
}

// Compares resolved pointers, so a null Item would match an entry whose object is gone. Callers
// check Item first.
template <class T>
bool Holds(const TArray<TWeakObjectPtr<T>>& List, const T* Item)
{
    return std::any_of(List.begin(), List.end(),
                       [Item](const TWeakObjectPtr<T>& Entry) { return Entry.Get() == Item; });
}

bool HasAnyKey(const TArray<FString>& Keys, const FString& Key)
{
    return std::any_of(Keys.begin(), Keys.end(),
                       [&Key](const FString& Entry) { return Entry.Equals(Key, ESearchCase::IgnoreCase); });
}

// The enum value is a bit position, not a mask: a value of 3 would set 8. The game mode and the
// replicated state each hold the tags, so both are changed together; setting the bit twice changes
// nothing.
void SetWithAITag(ABwGameMode& GameMode, ABwGameState& State)
{
    const int32 Bit = 1 << static_cast<int32>(EBwRunTag::WithAI);
    GameMode.RunTags |= Bit;
    State.RunTags |= Bit;
}
} // namespace BwGameModeLeaves

void ABwGameMode::Logout(AController* Exiting)
{
    using namespace BwGameModeLeaves;
    ABwPlayerState* const Leaver = BwGetPlayerState(Exiting);
    // Ids are collected first and acted on after the loop, because closing or completing a merge
    // may change PendingMerges while it is being walked. A merge the leaver asked for is closed,
    // and is not also treated as one they have to approve.
    TArray<int32> Asked;
    TArray<int32> ToApprove;
    for (const FBwPendingMerge& Merge : PendingMerges)
    {
        if (Exiting && Merge.Requester.Get() == Exiting)
        {
            Asked.push_back(Merge.Id);
        }
        else if (Leaver && Holds(Merge.Approvers, Leaver))
        {
            ToApprove.push_back(Merge.Id);
        }
    }
    for (const int32 Id : Asked)
    {
        CloseMergeRequest(Id, FString());
        UE_LOG(LogBwCore, Log, "%s left: the merge they asked for is off.",
               Leaver ? *Leaver->GetPlayerName() : "A player");
    }
    for (const int32 Id : ToApprove)
    {
        if (!DropFromPendingMerge(Id, Leaver, "left the game"))
        {
            continue;
        }
        // The merge is looked up again by id, as the drop may have moved or removed entries. If no
        // one is left in Waiting, nobody else's answer would come to complete it, so it is
        // completed here.
        const auto Still = std::find_if(PendingMerges.begin(), PendingMerges.end(),
                                        [Id](const FBwPendingMerge& Merge) { return Merge.Id == Id; });
        if (Still != PendingMerges.end() && Still->Waiting.empty())
        {
            CompletePendingMerge(Id);
        }
    }

    // Read before the understudy is made: CreateUnderstudy moves the towers to the new seat, and a
    // later count for the announcement would be 0.
    const TArray<ABwTowerBase*> Owned = TowersOwnedBy(this, Leaver);
    const int32 TowerCount = static_cast<int32>(Owned.size());
    ABwAIPlayer* Understudy = nullptr;
    if (Leaver && !Leaver->PlayerKey.IsEmpty())
    {
        const FString& Key = Leaver->PlayerKey;
        if (!Leaver->IsABot())
        {
            Understudy = CreateUnderstudy(Leaver, Key);
        }
        if (!Leaver->OtherKeys.empty())
        {
            // Replaces links stored under this key earlier; OnPlayerIdentified takes them out
            // again.
            KeyLinks[KeyOf(Key)] = Leaver->OtherKeys;
        }
        // Towers and gold are kept by key only when no understudy took them over. Doing both would
        // give the same gold back twice.
        if (!Understudy)
        {
            for (ABwTowerBase* const Tower : Owned)
            {
                Tower->OwnerKey = Key;
            }
            const ABwGameState* const State = GetBwGameState();
            // With a shared purse there is no gold of the player's own to keep.
            if (State && State->GoldMode != EBwGoldMode::Shared)
            {
                KeptGold[KeyOf(Key)] = Leaver->Gold;
                UE_LOG(LogBwCore, Log, "%s left with %lld gold, kept for when they're back.", *Leaver->GetPlayerName(),
                       static_cast<long long>(Leaver->Gold));
            }
        }
        // Only the player the host gave the secret to may take back what is kept under these keys.
        if (!Leaver->ReturnSecret.IsEmpty())
        {
            ReturnSecrets[Leaver->ReturnSecret] = Key;
        }
    }
    // A null Leaver erases nothing; without the check it would match each gift whose player is
    // already gone.
    std::erase_if(SplitGifts, [Leaver](const auto& Entry) { return Leaver && Entry.first.Get() == Leaver; });
    if (Exiting)
    {
        AnnouncePlayerLeft(Exiting, Leaver, Understudy, TowerCount);
    }
    ResolvePactVote(Leaver);
    Super::Logout(Exiting);
}

// Makes an AI seat that takes over the leaver's name, colour, skills, gold and towers. Null means
// no takeover, and Logout then keeps things by key instead. That happens with a shared purse, in
// watch or sandbox games, while the world is torn down, after the match, or when the rules have no
// personality with the understudy's id.
ABwAIPlayer* ABwGameMode::CreateUnderstudy(ABwPlayerState* Leaver, const FString& Key)
{
    using namespace BwGameModeLeaves;
    UWorld* const World = GetWorld();
    ABwGameState* const State = GetBwGameState();
    const FBwAIPersonality* Personality = nullptr;
    if (LoadedRules)
    {
        for (const FBwAIPersonality& Candidate : LoadedRules->AIPlayers)
        {
            if (Candidate.Id == UnderstudyPersonality)
            {
                Personality = &Candidate;
                break;
            }
        }
    }
    if (!Leaver || !Personality || !State || State->GoldMode == EBwGoldMode::Shared || bWatch || bSandbox || !World ||
        World->IsTearingDown() || IsMatchOver())
    {
        return nullptr;
    }
    ABwAIPlayer* const Understudy = SpawnAISeat();
    ABwPlayerState* const Seat = BwGetPlayerState(Understudy);
    if (!Seat)
    {
        return nullptr;
    }
    // The seat number is taken before the seat joins the list: with two AI seats present, this one
    // is number 3.
    Understudy->SetUp(*Personality, static_cast<int32>(AIPlayerSeats.size()) + 1, Seed);
    AIPlayerSeats.emplace_back(Understudy);
    SetWithAITag(*this, *State);
    ChangeName(Understudy, FString::Printf("%s's understudy", *Leaver->GetPlayerName()), false);
    Seat->SetColorIndex(Leaver->ColorIndex);
    ++UnderstudyCount;
    // The seat gets a key of its own, such as understudy-1 and then understudy-2, while
    // UnderstudyForKey holds the human's key. OnPlayerIdentified finds the seat by the latter.
    Seat->PlayerKey = FString::Printf("understudy-%d", UnderstudyCount);
    Seat->UnderstudyForKey = Key;
    Seat->AIKind = Personality->DisplayName.ToString();
    Seat->AIVoice = Personality->Id.ToString();
    Seat->SetSkillRanks(Leaver->SkillRanks);
    Seat->SetGold(Leaver->Gold);
    const TArray<ABwTowerBase*> Owned = TowersOwnedBy(this, Leaver);
    for (ABwTowerBase* const Tower : Owned)
    {
        Tower->SetOwningPlayer(Seat);
    }
    const int32 Count = static_cast<int32>(Owned.size());
    UE_LOG(LogBwCore, Log, "%s left: their understudy plays their %d tower%s and %lld gold until they're back.",
           *Leaver->GetPlayerName(), Count, Plural(Count), static_cast<long long>(Leaver->Gold));
    return Understudy;
}

void ABwGameMode::OnPlayerIdentified(ABwPlayerState* Player)
{
    using namespace BwGameModeLeaves;
    if (!Player)
    {
        return;
    }
    // 1. The player's keys, with those linked on an earlier visit.
    TArray<FString> Keys;
    if (!Player->PlayerKey.IsEmpty())
    {
        Keys.push_back(Player->PlayerKey);
    }
    Keys.insert(Keys.end(), Player->OtherKeys.begin(), Player->OtherKeys.end());
    // Keys grows during this loop, so it goes by index and reads the size anew each time. Links
    // are followed through: if A links to B and B to C, a player with key A ends up with A, B and
    // C. It ends because each link entry is erased once used and a known key is not added again.
    for (size_t Index = 0; Index < Keys.size(); ++Index)
    {
        const auto Linked = KeyLinks.find(KeyOf(Keys[Index]));
        if (Linked == KeyLinks.end())
        {
            continue;
        }
        // Copied because the erase on the next line destroys the stored list.
        const TArray<FString> Links = Linked->second;
        KeyLinks.erase(Linked);
        for (const FString& Link : Links)
        {
            Player->AddOtherKey(Link);
            if (!HasAnyKey(Keys, Link))
            {
                Keys.push_back(Link);
            }
        }
    }

    // 2. Understudies hand back what they played.
    int32 FromUnderstudies = 0;
    bool bUnderstudyHandedBack = false;
    // Walks backwards because seats are erased on the way: erasing index 2 of 4 moves the last
    // seat to 2, and that one has been visited already.
    for (int32 Index = static_cast<int32>(AIPlayerSeats.size()) - 1; Index >= 0; --Index)
    {
        ABwAIPlayer* const Understudy = AIPlayerSeats[Index].Get();
        ABwPlayerState* const Seat = BwGetPlayerState(Understudy);
        // Seats that stand in for nobody have an empty UnderstudyForKey and are passed over.
        if (!Seat || Seat->UnderstudyForKey.IsEmpty() || !HasAnyKey(Keys, Seat->UnderstudyForKey))
        {
            continue;
        }
        const TArray<ABwTowerBase*> Owned = TowersOwnedBy(this, Seat);
        for (ABwTowerBase* const Tower : Owned)
        {
            Tower->SetOwningPlayer(Player);
        }
        const int32 Count = static_cast<int32>(Owned.size());
        FromUnderstudies += Count;
        bUnderstudyHandedBack = true;
        if (!bSandbox)
        {
            // The purse split off for the player on joining goes back to its givers: theirs is the understudy's.
            ReturnSplitGold(Player);
            // Replaces the purse and does not add to it: a player given 100 on joining, whose
            // understudy holds 350, ends with 350.
            Player->SetGold(Seat->Gold);
        }
        UE_LOG(LogBwCore, Log, "%s is back: their understudy hands back %d tower%s and %lld gold.",
               *Player->GetPlayerName(), Count, Plural(Count), static_cast<long long>(Seat->Gold));
        // The seat is emptied only after its gold is paid out and logged. Clearing both keys keeps
        // it from being matched to the player again.
        Seat->SetGold(0);
        Seat->UnderstudyForKey.Empty();
        Seat->PlayerKey.Empty();
        AIPlayerSeats.erase(AIPlayerSeats.begin() + Index);
        // Read before the seat is destroyed, and given to the player afterwards.
        const int32 Colour = Seat->ColorIndex;
        Understudy->Destroy();
        Player->SetColorIndex(Colour);
        Player->RollRandomSkillTree();
    }

    // 3. Towers kept under a key, and the merges the player had a hand in.
    const TArray<ABwTowerBase*> Towers = UBwTowerRegistry::GetTowers(this);
    int32 ByKey = 0;
    for (ABwTowerBase* const Tower : Towers)
    {
        // Only a tower that has no owner now, but still carries an owner's name and key, is given
        // back. The key is then cleared, so the tower is not claimed by it a second time.
        if (!Tower->GetOwningPlayer() && !Tower->OwnerName.IsEmpty() && !Tower->OwnerKey.IsEmpty() &&
            HasAnyKey(Keys, Tower->OwnerKey))
        {
            Tower->SetOwningPlayer(Player);
            Tower->OwnerKey.Empty();
            ++ByKey;
        }
    }
    for (ABwTowerBase* const Tower : Towers)
    {
        for (const FString& Key : Keys)
        {
            Tower->AddMergedByPlayer(Key, Player);
        }
    }

    // 4. Kept gold, when purses are the players' own.
    const ABwGameState* const State = GetBwGameState();
    bool bKeptGold = false;
    int64 KeptTotal = 0;
    if (State && State->GoldMode != EBwGoldMode::Shared)
    {
        for (const FString& Key : Keys)
        {
            if (const auto Kept = KeptGold.find(KeyOf(Key)); Kept != KeptGold.end())
            {
                // Gold under several linked keys adds up, 200 and 50 giving 250, and stops at the
                // type's limit instead of overflowing. Each entry is erased as it is counted, so
                // it is paid once.
                KeptTotal = BwSaturatingAdd(KeptTotal, Kept->second);
                KeptGold.erase(Kept);
                bKeptGold = true;
            }
        }
        // In a sandbox the entries are still used up, but the purse stays as it is.
        if (bKeptGold && !bSandbox)
        {
            ReturnSplitGold(Player);
            Player->SetGold(KeptTotal);
        }
    }

    // 5. to 7. The log, and the moment when a player who left is back.
    const int32 NumKeys = static_cast<int32>(Keys.size());
    UE_LOG(LogBwCore, Log, "%s said who they are (%d key%s).", *Player->GetPlayerName(), NumKeys, Plural(NumKeys));
    // LeftKeys is filled by AnnouncePlayerLeft, so a player whose leaving was not announced gets
    // no moment for coming back.
    const bool bLeftBefore =
        std::any_of(Keys.begin(), Keys.end(), [this](const FString& Key) { return LeftKeys.contains(KeyOf(Key)); });
    if (bLeftBefore)
    {
        // All of the player's keys go, not just the one that matched, so one departure gives one
        // return moment.
        for (const FString& Key : Keys)
        {
            LeftKeys.erase(KeyOf(Key));
        }
        if (ABwGameState* const MutableState = GetBwGameState())
        {
            FBwMoment Moment(EBwMoment::PlayerBack, WaveIndex + 1);
            Moment.What = Player->GetPlayerName();
            // Towers from both ways back are added up: 3 from an understudy and 2 by key are shown
            // as 5. The bBoss field is used here to tell that an understudy handed over.
            Moment.Count = FromUnderstudies + ByKey;
            Moment.bBoss = bUnderstudyHandedBack;
            MutableState->MulticastMoment(Moment);
        }
    }
    if (ByKey > 0 || bKeptGold)
    {
        const FString Gold =
            bKeptGold ? FString::Printf(", and the %lld gold they left with", static_cast<long long>(KeptTotal))
                      : FString();
        UE_LOG(LogBwCore, Log, "%s is back: %d tower%s%s.", *Player->GetPlayerName(), ByKey, Plural(ByKey), *Gold);
    }
}

// Tells whether anything is still kept under this key, compared without case. The direct map
// lookups come first, and the walks over secrets, towers and AI seats follow only if those find
// nothing.
bool ABwGameMode::IsKeyLeftBehind(const FString& Key) const
{
    using namespace BwGameModeLeaves;
    if (Key.IsEmpty())
    {
        return false;
    }
    const FString Lower = KeyOf(Key);
    if (KeptGold.contains(Lower) || KeyLinks.contains(Lower))
    {
        return true;
    }
    for (const auto& [Secret, LeftUnder] : ReturnSecrets)
    {
        // A key also counts when it is merely linked to the key a secret was left under.
        const auto Links = KeyLinks.find(KeyOf(LeftUnder));
        if (LeftUnder.Equals(Key, ESearchCase::IgnoreCase) ||
            (Links != KeyLinks.end() && HasAnyKey(Links->second, Key)))
        {
            return true;
        }
    }
    for (const ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
    {
        if (Tower->OwnerKey.Equals(Key, ESearchCase::IgnoreCase) || HasAnyKey(Tower->MergedByKeys, Key))
        {
            return true;
        }
    }
    return std::any_of(AIPlayerSeats.begin(), AIPlayerSeats.end(),
                       [&Key](const TWeakObjectPtr<ABwAIPlayer>& Seat)
                       {
                           const ABwPlayerState* const Player = BwGetPlayerState(Seat.Get());
                           return Player && Player->UnderstudyForKey.Equals(Key, ESearchCase::IgnoreCase);
                       });
}

// Sends the moments for a departure and notes the player's keys in LeftKeys. The host's own
// controller, spectators, bots and anyone leaving after the match or during teardown are passed
// over, and their keys are not noted either.
void ABwGameMode::AnnouncePlayerLeft(AController* Exiting, ABwPlayerState* Leaver, AController* Understudy,
                                     const int32 TowerCount)
{
    using namespace BwGameModeLeaves;
    ABwGameState* const State = GetBwGameState();
    const UWorld* const World = GetWorld();
    if (!State || !World || World->IsTearingDown() || !Exiting || Exiting->IsLocalController() || !Leaver ||
        Leaver->IsSpectator() || Leaver->IsOnlyASpectator() || Leaver->IsABot() || IsMatchOver())
    {
        return;
    }
    FBwMoment Left(EBwMoment::PlayerLeft, WaveIndex + 1);
    Left.What = Leaver->GetPlayerName();
    // With an understudy, the towers are counted in the takeover moment instead: for 4 towers this
    // count is 0 and the other 4. Without one, this count is 4.
    Left.Count = Understudy ? 0 : TowerCount;
    State->MulticastMoment(Left);
    if (ABwPlayerState* const Seat = BwGetPlayerState(Understudy))
    {
        FBwMoment Taken(EBwMoment::PlayerTakenOver, WaveIndex + 1);
        Taken.What = Leaver->GetPlayerName();
        Taken.Other = Seat->GetPlayerName();
        Taken.Who = Seat;
        Taken.Count = TowerCount;
        State->MulticastMoment(Taken);
    }
    if (!Leaver->PlayerKey.IsEmpty())
    {
        LeftKeys.insert(KeyOf(Leaver->PlayerKey));
        for (const FString& Other : Leaver->OtherKeys)
        {
            LeftKeys.insert(KeyOf(Other));
        }
    }
}
