#include "Match/Leavers/BwLeavers.h"

#include "AI/BwAIPlayer.h"
#include "BwLog.h"
#include "Engine/NetConnection.h"
#include "GameFramework/PlayerController.h"
#include "Match/BwGameMode.h"
#include "Match/Leavers/BwLinkedKeys.h"
#include "Match/Purses/BwPurses.h"
#include "Misc/CommandLine.h"
#include "Misc/Guid.h"
#include "Misc/Parse.h"
#include "Online/BwPlayerIds.h"
#include "Players/BwGameState.h"
#include "Players/BwMoment.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwReturnSeats.h"
#include "Rules/BwMoneyRounding.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>
#include <cctype>

namespace BwReturnsPrivate
{
constexpr int32 MaxKeyLength = 64;

// 1 to 64 characters, each a letter, a digit or "-".
bool IsValidKey(const FString& Key)
{
    if (Key.IsEmpty() || Key.Len() > MaxKeyLength)
    {
        return false;
    }
    for (int32 Index = 0; Index < Key.Len(); ++Index)
    {
        const unsigned char Character = static_cast<unsigned char>(Key[Index]);
        if (!std::isalnum(Character) && Character != '-')
        {
            return false;
        }
    }
    return true;
}

bool IsKeyTaken(const TArray<ABwPlayerState*>& Others, const FString& Key)
{
    return std::any_of(Others.begin(), Others.end(),
                       [&Key](const ABwPlayerState* Other) { return Other->HasKey(Key); });
}

} // namespace BwReturnsPrivate

void FBwLeavers::IdentifyPlayer(AController* Controller, const FString& PlayerId, const FString& EpicCode)
{
    using namespace BwReturnsPrivate;
    ABwPlayerState* const Player = BwGetPlayerState(Controller);
    ABwGameState* const State = GameMode.GetBwGameState();
    if (!Player || !State || !Player->PlayerKey.IsEmpty())
    {
        return;
    }
    // A joiner whose ticket the online service checked is known by its Epic id; over any other link the reported
    // ids decide.
    const APlayerController* const Person = Cast<APlayerController>(Controller);
    const UNetConnection* const Connection = Person ? Person->NetConnection.Get() : nullptr;
    const FString ConnectionEpicId = Connection ? BwEpicIdOfNetId(BwConnectionNetId(*Connection)) : FString();
    const bool bHost = GameMode.IsHostController(Controller);
    const FString Code = bHost ? BwGetEpicCode(Controller) : EpicCode;
    TArray<FString> FormerIds;
    // What a joiner sends is only their word: a key players left under is theirs again only with the secret the
    // host gave that player. The host's own player and a key from the connection need no proof.
    const bool bTrusted = bHost || !ConnectionEpicId.IsEmpty();
    const bool bSendsSecret = !bTrusted && BwIsReturnSecret(PlayerId);
    if (bSendsSecret)
    {
        CloseSeatHoldingSecret(*Player, PlayerId);
    }
    const auto Secret = bSendsSecret ? ReturnSecrets.find(PlayerId) : ReturnSecrets.end();
    const bool bProven = Secret != ReturnSecrets.end();
    // A secret this match never gave, or gave and took back, is no id: it is never kept as a key.
    const FString Key = bProven        ? Secret->second
                        : bSendsSecret ? FString()
                                       : BwChoosePlayerId(PlayerId, Code, ConnectionEpicId, bHost, FormerIds);
    const auto IsGuarded = [this, bTrusted, bProven](const FString& Claimed)
    { return !bTrusted && !bProven && IsKeyLeftBehind(Claimed); };

    const TArray<ABwPlayerState*> Others = GameMode.GetOtherPlayers(Player);
    const bool bTaken = IsKeyTaken(Others, Key);
    const bool bClaimsLeaver = IsGuarded(Key);
    if (!IsValidKey(Key) || bTaken || bClaimsLeaver)
    {
        Player->PlayerKey = "match-" + FGuid::NewGuid().ToString(EGuidFormats::Digits);
        UE_LOG(LogBwCore, Log, "%s: %s, so they get a key for this match.", *Player->GetPlayerName(),
               bTaken          ? "their id is already in the game"
               : bClaimsLeaver ? "their id is a player's who left, and they didn't bring that player's proof"
               : bSendsSecret  ? "the proof they brought isn't one this match holds"
                               : "their id isn't one");
        IssueReturnSecret(Controller, *Player);
        return;
    }
    if (bProven)
    {
        ReturnSecrets.erase(Secret);
    }
    Player->PlayerKey = Key;
    for (const FString& Former : FormerIds)
    {
        if (IsValidKey(Former) && !IsKeyTaken(Others, Former) && !IsGuarded(Former))
        {
            Player->AddOtherKey(Former);
        }
    }
    IssueReturnSecret(Controller, *Player);
    OnPlayerIdentified(Player);
}

void FBwLeavers::IssueReturnSecret(AController* Controller, ABwPlayerState& Player) const
{
    Player.ReturnSecret = BwMakeReturnSecret();
    if (ABwPlayerController* const Person = Cast<ABwPlayerController>(Controller))
    {
        const ABwGameState* const State = GameMode.GetBwGameState();
        Person->ClientReturnSecret(Player.ReturnSecret, State ? State->MatchId : FString());
    }
}

void FBwLeavers::CloseSeatHoldingSecret(ABwPlayerState& Newcomer, const FString& Secret)
{
    using namespace BwReturnsPrivate;
    const ABwGameState* const State = GameMode.GetBwGameState();
    if (!State || ReturnSecrets.contains(Secret))
    {
        return;
    }
    for (ABwPlayerState* const Other : GameMode.GetOtherPlayers(&Newcomer))
    {
        APlayerController* const Stale = Other->ReturnSecret == Secret ? Other->GetPlayerController() : nullptr;
        // The host's own seat has no link to end.
        if (!Stale || Other->IsABot() || Stale->IsLocalController())
        {
            continue;
        }
        // Only the player the secret was given to has it: their old link is a game that ended without leaving
        // (it would time out in a while). It leaves now, so its seat waits for them as any leaver's does.
        UE_LOG(LogBwCore, Log, "%s is back on a new link: the old one is closed.", *Other->GetPlayerName());
        // What the new link's purse took from the old seat and the others goes back while the old seat stands.
        GameMode.GetPurses().ReturnSplitGold(&Newcomer);
        if (UNetConnection* const Link = Stale->GetNetConnection())
        {
            Link->Close();
        }
        Stale->Destroy();
        // The join may have numbered the name the player asked for while the old seat held it: with that seat gone,
        // they get the name a join gives now.
        APlayerController* const Back = Newcomer.GetPlayerController();
        const FString OwnName = GameMode.GetUniquePlayerName(&Newcomer, Newcomer.AskedName);
        if (Back && !Newcomer.AskedName.IsEmpty() && OwnName != Newcomer.GetPlayerName())
        {
            GameMode.ChangeName(Back, OwnName, false);
        }
        return;
    }
}

void FBwLeavers::OnPlayerIdentified(ABwPlayerState* Player)
{
    if (!Player)
    {
        return;
    }
    // 1. The player's keys, with those linked on an earlier visit: the links found become the player's own keys.
    TArray<FString> OwnKeys{Player->PlayerKey};
    OwnKeys.insert(OwnKeys.end(), Player->OtherKeys.begin(), Player->OtherKeys.end());
    const TArray<FString> Keys = BwExpandLinkedKeys(OwnKeys, KeyLinks);
    for (const FString& Key : Keys)
    {
        if (!HasAnyKey(OwnKeys, Key))
        {
            Player->AddOtherKey(Key);
        }
    }
    std::erase_if(KeyLinks, [&Keys](const auto& Link) { return HasAnyKey(Keys, Link.first); });

    // 2. Understudies hand back what they played.
    int32 FromUnderstudies = 0;
    bool bUnderstudyHandedBack = false;
    for (int32 Index = static_cast<int32>(GameMode.AIPlayerSeats.size()) - 1; Index >= 0; --Index)
    {
        ABwAIPlayer* const Understudy = GameMode.AIPlayerSeats[Index].Get();
        ABwPlayerState* const Seat = BwGetPlayerState(Understudy);
        if (!Seat || Seat->UnderstudyForKey.IsEmpty() || !HasAnyKey(Keys, Seat->UnderstudyForKey))
        {
            continue;
        }
        const TArray<ABwTowerBase*> Owned = TowersOwnedBy(Seat);
        for (ABwTowerBase* const Tower : Owned)
        {
            Tower->SetOwningPlayer(Player);
        }
        const int32 Count = static_cast<int32>(Owned.size());
        FromUnderstudies += Count;
        bUnderstudyHandedBack = true;
        if (!GameMode.bSandbox)
        {
            // The purse split off for the player on joining goes back to its givers: theirs is the understudy's.
            GameMode.GetPurses().ReturnSplitGold(Player);
            Player->SetGold(Seat->Gold);
        }
        UE_LOG(LogBwCore, Log, "%s is back: their understudy hands back %d tower%s and %lld gold.",
               *Player->GetPlayerName(), Count, Plural(Count), static_cast<long long>(Seat->Gold));
        Seat->SetGold(0);
        Seat->UnderstudyForKey.Empty();
        Seat->PlayerKey.Empty();
        GameMode.AIPlayerSeats.erase(GameMode.AIPlayerSeats.begin() + Index);
        const int32 Colour = Seat->ColorIndex;
        Understudy->Destroy();
        Player->SetColorIndex(Colour);
        Player->RollRandomSkillTree();
    }

    // 3. Towers kept under a key, and the merges the player had a hand in.
    const TArray<ABwTowerBase*> Towers = UBwTowerRegistry::GetTowers(&GameMode);
    int32 ByKey = 0;
    for (ABwTowerBase* const Tower : Towers)
    {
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
    const ABwGameState* const State = GameMode.GetBwGameState();
    bool bKeptGold = false;
    int64 KeptTotal = 0;
    if (State && State->GoldMode != EBwGoldMode::Shared)
    {
        for (const FString& Key : Keys)
        {
            if (const TOptional<int64> Kept = GameMode.GetPurses().TakeKeptGold(Key))
            {
                KeptTotal = BwSaturatingAdd(KeptTotal, *Kept);
                bKeptGold = true;
            }
        }
        if (bKeptGold && !GameMode.bSandbox)
        {
            GameMode.GetPurses().ReturnSplitGold(Player);
            Player->SetGold(KeptTotal);
        }
    }

    // 5. to 7. The log, and the moment when a player who left is back.
    const int32 NumKeys = static_cast<int32>(Keys.size());
    UE_LOG(LogBwCore, Log, "%s said who they are (%d key%s).", *Player->GetPlayerName(), NumKeys, Plural(NumKeys));
    const bool bLeftBefore =
        std::any_of(Keys.begin(), Keys.end(), [this](const FString& Key) { return LeftKeys.contains(KeyOf(Key)); });
    if (bLeftBefore)
    {
        for (const FString& Key : Keys)
        {
            LeftKeys.erase(KeyOf(Key));
        }
        if (ABwGameState* const MutableState = GameMode.GetBwGameState())
        {
            FBwMoment Moment(EBwMoment::PlayerBack, GameMode.WaveIndex + 1);
            Moment.What = Player->GetPlayerName();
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

bool FBwLeavers::IsKeyLeftBehind(const FString& Key) const
{
    if (Key.IsEmpty())
    {
        return false;
    }
    const FString Lower = KeyOf(Key);
    if (GameMode.GetPurses().HoldsKeptGold(Lower) || KeyLinks.contains(Lower))
    {
        return true;
    }
    for (const auto& [Secret, LeftUnder] : ReturnSecrets)
    {
        const auto Links = KeyLinks.find(KeyOf(LeftUnder));
        if (LeftUnder.Equals(Key, ESearchCase::IgnoreCase) ||
            (Links != KeyLinks.end() && HasAnyKey(Links->second, Key)))
        {
            return true;
        }
    }
    for (const ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(&GameMode))
    {
        if (Tower->OwnerKey.Equals(Key, ESearchCase::IgnoreCase) || HasAnyKey(Tower->MergedByKeys, Key))
        {
            return true;
        }
    }
    return std::any_of(GameMode.AIPlayerSeats.begin(), GameMode.AIPlayerSeats.end(),
                       [&Key](const TWeakObjectPtr<ABwAIPlayer>& Seat)
                       {
                           const ABwPlayerState* const Player = BwGetPlayerState(Seat.Get());
                           return Player && Player->UnderstudyForKey.Equals(Key, ESearchCase::IgnoreCase);
                       });
}
