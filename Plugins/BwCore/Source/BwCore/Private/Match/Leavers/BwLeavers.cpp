/*
 * Handles the leaving half of a player's absence: their towers, gold, further keys and return
 * secret are put where OnPlayerIdentified and IdentifyPlayer look for them later. OnPlayerLeft
 * drives it, first trying CreateUnderstudy, which makes room among the standing understudies, and
 * keeping towers and gold under the player's key when that gives none. The moments go out last,
 * once it is known who plays the towers. The seats themselves live in the game mode's
 * AIPlayerSeats, whose order decides which understudy steps down.
 */
#include "Match/Leavers/BwLeavers.h"

#include "AI/BwAIPlayer.h"
#include "BwLog.h"
#include "Engine/World.h"
#include "IpNetDriver.h"
#include "Match/BwGameMode.h"
#include "Match/Purses/BwPurses.h"
#include "Players/BwGameState.h"
#include "Players/BwMoment.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwBoundedSerialize.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Serialization/Archive.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>

namespace BwLeaversPrivate
{
// The personality an understudy plays with.
const FName UnderstudyPersonality = "Builder";

void SetWithAITag(ABwGameMode& GameMode, ABwGameState& State)
{
    // The tag's enum value is the bit's place: a value of 3 would give 8. The game mode and the
    // game state each hold a copy, so both are set.
    const int32 Bit = 1 << static_cast<int32>(EBwRunTag::WithAI);
    GameMode.RunTags |= Bit;
    State.RunTags |= Bit;
}
} // namespace BwLeaversPrivate

// Each lookup in LeftKeys or KeyLinks has to go through this, or a key in capitals misses its
// entry. ReturnSecrets keeps its keys as spelled, so those are compared without case instead.
FString FBwLeavers::KeyOf(const FString& Key)
{
    return Key.ToLower();
}

const char* FBwLeavers::Plural(const int32 Count)
{
    return Count == 1 ? "" : "s";
}

bool FBwLeavers::HasAnyKey(const TArray<FString>& Keys, const FString& Key)
{
    return std::any_of(Keys.begin(), Keys.end(),
                       [&Key](const FString& Entry) { return Entry.Equals(Key, ESearchCase::IgnoreCase); });
}

TArray<ABwTowerBase*> FBwLeavers::TowersOwnedBy(const ABwPlayerState* Player) const
{
    TArray<ABwTowerBase*> Owned;
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(&GameMode))
    {
        // Without the null test, a null Player would match each tower that has no owner. The
        // result is a separate list, so callers can change owners while they walk it.
        if (Player && Tower->OwningPlayer.Get() == Player)
        {
            Owned.push_back(Tower);
        }
    }
    return Owned;
}

FBwLeavers::FBwLeavers(ABwGameMode& InGameMode) : GameMode(InGameMode) {}

void FBwLeavers::OnPlayerLeft(AController* Exiting, ABwPlayerState* Leaver)
{
    using namespace BwLeaversPrivate;
    // Taken before CreateUnderstudy, which moves the towers to the new seat; afterwards a search
    // by leaver would miss them and the announced count would be wrong.
    const TArray<ABwTowerBase*> Owned = TowersOwnedBy(Leaver);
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
            // This replaces links already held under the key, where AddKeyLinks appends to them.
            KeyLinks[KeyOf(Key)] = Leaver->OtherKeys;
        }
        // With an understudy, towers and gold are already on its seat; keeping them here too would
        // hand them back twice.
        if (!Understudy)
        {
            for (ABwTowerBase* const Tower : Owned)
            {
                Tower->OwnerKey = Key;
            }
            const ABwGameState* const State = GameMode.GetBwGameState();
            if (State && State->GoldMode != EBwGoldMode::Shared)
            {
                GameMode.GetPurses().KeepGold(Key, Leaver->Gold);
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
    // Outside the key test, so it also runs for a leaver who never got a key.
    GameMode.GetPurses().ForgetSplitGiftsOf(Leaver);
    if (Exiting)
    {
        AnnouncePlayerLeft(Exiting, Leaver, Understudy, TowerCount);
    }
}

ABwAIPlayer* FBwLeavers::CreateUnderstudy(ABwPlayerState* Leaver, const FString& Key)
{
    using namespace BwLeaversPrivate;
    UWorld* const World = GameMode.GetWorld();
    ABwGameState* const State = GameMode.GetBwGameState();
    const FBwAIPersonality* Personality = nullptr;
    if (GameMode.LoadedRules)
    {
        for (const FBwAIPersonality& Candidate : GameMode.LoadedRules->AIPlayers)
        {
            if (Candidate.Id == UnderstudyPersonality)
            {
                Personality = &Candidate;
                break;
            }
        }
    }
    // These tests come before MakeRoomForUnderstudy, so that a leaver who can't have an understudy
    // doesn't cost another player theirs.
    if (!Leaver || !Personality || !State || State->GoldMode == EBwGoldMode::Shared || GameMode.bWatch ||
        GameMode.bSandbox || !World || World->IsTearingDown() || GameMode.IsMatchOver())
    {
        return nullptr;
    }
    MakeRoomForUnderstudy();
    ABwAIPlayer* const Understudy = GameMode.SpawnAISeat();
    ABwPlayerState* const Seat = BwGetPlayerState(Understudy);
    if (!Seat)
    {
        return nullptr;
    }
    // The seat's number is the count before it is added, plus one: with two AI seats standing,
    // this one is number 3. Setup therefore comes before emplace_back.
    Understudy->Setup(*Personality, static_cast<int32>(GameMode.AIPlayerSeats.size()) + 1, GameMode.Seed);
    GameMode.AIPlayerSeats.emplace_back(Understudy);
    SetWithAITag(GameMode, *State);
    GameMode.ChangeName(Understudy, FString::Printf("%s's understudy", *Leaver->GetPlayerName()), false);
    Seat->SetColorIndex(Leaver->ColorIndex);
    // Not lowered when an understudy goes, so a later one doesn't reuse its key.
    ++UnderstudyCount;
    Seat->PlayerKey = FString::Printf("understudy-%d", UnderstudyCount);
    // This key marks the seat as an understudy: MakeRoomForUnderstudy counts seats by it, and
    // OnPlayerIdentified finds the seat to hand back by it.
    Seat->UnderstudyForKey = Key;
    Seat->AIKind = Personality->Id.ToString();
    Seat->AIVoice = Personality->Id.ToString();
    Seat->SetSkillRanks(Leaver->SkillRanks);
    Seat->SetGold(Leaver->Gold);
    const TArray<ABwTowerBase*> Owned = TowersOwnedBy(Leaver);
    for (ABwTowerBase* const Tower : Owned)
    {
        Tower->SetOwningPlayer(Seat);
    }
    const int32 Count = static_cast<int32>(Owned.size());
    UE_LOG(LogBwCore, Log, "%s left: their understudy plays their %d tower%s and %lld gold until they're back.",
           *Leaver->GetPlayerName(), Count, Plural(Count), static_cast<long long>(Leaver->Gold));
    return Understudy;
}

int32 FBwLeavers::GetMostUnderstudies() const
{
    const UWorld* const World = GameMode.GetWorld();
    const UIpNetDriver* const Driver = World ? Cast<UIpNetDriver>(World->GetNetDriver()) : nullptr;
    // The floor of 1 matters to MakeRoomForUnderstudy: with a limit of 0 its loop would go on with
    // no understudy left to find.
    return std::max(Driver ? Driver->MaxClients : UIpNetDriver::DefaultMaxClients, 1);
}

// Leaves one place free below the limit: with a limit of 4 and 4 standing, one steps down and 3
// remain. Each pass erases one seat, so the loop ends.
void FBwLeavers::MakeRoomForUnderstudy()
{
    const auto IsUnderstudy = [](const TWeakObjectPtr<ABwAIPlayer>& Seat)
    {
        const ABwPlayerState* const State = BwGetPlayerState(Seat.Get());
        // A seat counts only if it has a player state, which is why the loop below uses the found
        // seat without null tests.
        return State && !State->UnderstudyForKey.IsEmpty();
    };
    const int32 Most = GetMostUnderstudies();
    // AIPlayerSeats holds the seats in the order they came: the first understudy found is the oldest.
    while (std::count_if(GameMode.AIPlayerSeats.begin(), GameMode.AIPlayerSeats.end(), IsUnderstudy) >= Most)
    {
        const auto Oldest = std::find_if(GameMode.AIPlayerSeats.begin(), GameMode.AIPlayerSeats.end(), IsUnderstudy);
        ABwAIPlayer* const Understudy = Oldest->Get();
        ABwPlayerState* const Seat = BwGetPlayerState(Understudy);
        const FString Key = Seat->UnderstudyForKey;
        const TArray<ABwTowerBase*> Played = TowersOwnedBy(Seat);
        for (ABwTowerBase* const Tower : Played)
        {
            Tower->SetLeftBuilder(Tower->OwnerName, Key);
        }
        FBwPurses& Purses = GameMode.GetPurses();
        // Gold already kept under the key is taken out and joined with the seat's, then kept as
        // one sum: 300 kept and 450 on the seat make 750.
        const int64 Kept = BwSaturatingAdd(Purses.TakeKeptGold(Key).value_or(0), Seat->Gold);
        Purses.KeepGold(Key, Kept);
        const int32 Count = static_cast<int32>(Played.size());
        UE_LOG(LogBwCore, Log,
               "%s steps down to make room for another (at most %d stand): its %d tower%s and %lld gold are kept "
               "for when their player is back.",
               *Seat->GetPlayerName(), Most, Count, Plural(Count), static_cast<long long>(Seat->Gold));
        // The seat is emptied before it is destroyed, after the log has read its gold. With no
        // PlayerKey left, OnPlayerLeft would keep nothing for it.
        Seat->SetGold(0);
        Seat->UnderstudyForKey.Empty();
        Seat->PlayerKey.Empty();
        // Erasing ends the iterator's use; the understudy's pointer was taken from it earlier for
        // the Destroy below.
        GameMode.AIPlayerSeats.erase(Oldest);
        Understudy->Destroy();
    }
}

void FBwLeavers::AnnouncePlayerLeft(AController* Exiting, ABwPlayerState* Leaver, AController* Understudy,
                                    const int32 TowerCount)
{
    using namespace BwLeaversPrivate;
    ABwGameState* const State = GameMode.GetBwGameState();
    const UWorld* const World = GameMode.GetWorld();
    // Returning here also skips noting the keys as left, so these leavers get no PlayerBack moment
    // on account of this leaving.
    if (!State || !World || World->IsTearingDown() || !Exiting || Exiting->IsLocalController() || !Leaver ||
        Leaver->IsSpectator() || Leaver->IsOnlyASpectator() || Leaver->IsABot() || GameMode.IsMatchOver())
    {
        return;
    }
    FBwMoment Left(EBwMoment::PlayerLeft, GameMode.WaveIndex + 1);
    Left.What = Leaver->GetPlayerName();
    // The towers are counted in one moment only: with 5 towers and an understudy, PlayerLeft says
    // 0 and PlayerTakenOver 5; without one, PlayerLeft says 5.
    Left.Count = Understudy ? 0 : TowerCount;
    State->MulticastMoment(Left);
    if (ABwPlayerState* const Seat = BwGetPlayerState(Understudy))
    {
        FBwMoment Taken(EBwMoment::PlayerTakenOver, GameMode.WaveIndex + 1);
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

void FBwLeavers::AddKeyLinks(const FString& Key, const TArray<FString>& Others)
{
    // Makes an empty entry when the key has none. Repeats may gather in the list;
    // BwExpandLinkedKeys lists each key once.
    TArray<FString>& Known = KeyLinks[KeyOf(Key)];
    Known.insert(Known.end(), Others.begin(), Others.end());
}

void FBwLeavers::TakeLinkedKeys(ABwPlayerState& Player)
{
    const auto Found = KeyLinks.find(KeyOf(Player.PlayerKey));
    if (Found == KeyLinks.end())
    {
        return;
    }
    // Copied, because erasing the entry destroys the list it holds. Only links under PlayerKey
    // itself are followed, not chains of them.
    const TArray<FString> Keys = Found->second;
    KeyLinks.erase(Found);
    for (const FString& Key : Keys)
    {
        Player.AddOtherKey(Key);
    }
}

bool FBwLeavers::HasLeft(const FString& Key) const
{
    // AnnouncePlayerLeft adds keys to this set, and OnPlayerIdentified removes them when the
    // player is back.
    return LeftKeys.contains(KeyOf(Key));
}

void FBwLeavers::SerializeKeyLinks(FArchive& Ar)
{
    BwBoundedSerialize(Ar, KeyLinks);
}

void FBwLeavers::SerializeLeftKeys(FArchive& Ar)
{
    BwBoundedSerialize(Ar, LeftKeys);
}
