/*
 * Sets a player up on joining and lets the match tidy up when one leaves. PostLogin gives the
 * newcomer a name and colour that nobody else has, then a starting purse, and finally announces
 * the join. The lookups here work from the game state's player array and return a plain fallback
 * while there is no game state.
 */
#include "BwLog.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "Match/BwGameMode.h"
#include "Match/Leavers/BwLeavers.h"
#include "Match/Merges/BwMerges.h"
#include "Match/Purses/BwPurses.h"
#include "Match/Votes/BwVotes.h"
#include "Online/BwPlayerIds.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"

namespace BwGameModeJoinsPrivate
{
// A machine name's generated suffix: a dash and at least this many hexadecimal digits.
constexpr int32 GeneratedSuffixDigits = 6;

// "Desk-7f3a9c01" becomes "Desk": the suffix that a machine name was given is no part of a player's name.
FString WithoutGeneratedSuffix(const FString& Name)
{
    // Searched from the end so that only the last part can go: "Desk-A-7f3a9c01" becomes "Desk-A".
    const int32 Dash = Name.Find("-", ESearchCase::IgnoreCase, ESearchDir::FromEnd);
    if (Dash == INDEX_NONE)
    {
        return Name;
    }
    const FString Suffix = Name.RightChop(Dash + 1);
    // Both tests must hold, so "Anna-Lee" and "Desk-cafe" stay whole: the first suffix is not
    // hexadecimal, the second has only 4 digits.
    return Suffix.Len() >= GeneratedSuffixDigits && BwIsHexDigits(Suffix) ? Name.Left(Dash) : Name;
}

// Upper and lower case count as the same, so "anna" is taken once "Anna" plays.
bool IsNameTaken(const TArray<ABwPlayerState*>& Others, const FString& Name)
{
    for (const ABwPlayerState* const Other : Others)
    {
        if (Other->GetPlayerName().Equals(Name, ESearchCase::IgnoreCase))
        {
            return true;
        }
    }
    return false;
}

// Counts up from 2 until a name is free: with "Anna" and "Anna 2" in the match the next one
// becomes "Anna 3".
FString MakeUniqueName(const TArray<ABwPlayerState*>& Others, const FString& Base)
{
    FString Candidate = Base;
    for (int32 Number = 2; IsNameTaken(Others, Candidate); ++Number)
    {
        Candidate = FString::Printf("%s %d", *Base, Number);
    }
    return Candidate;
}

// Finds the lowest index nobody uses, so the colour of a player who left is given out again: with
// 0, 1 and 3 in use the answer is 2.
int32 FirstFreeColour(const TArray<ABwPlayerState*>& Others)
{
    int32 Index = 0;
    while (std::any_of(Others.begin(), Others.end(),
                       [&Index](const ABwPlayerState* Other) { return Other->ColorIndex == Index; }))
    {
        ++Index;
    }
    return Index;
}

} // namespace BwGameModeJoinsPrivate

// The steps build on each other: name, colour and watcher role are settled before the log line and
// the purse, and the join event comes last so that its listeners meet a finished player.
void ABwGameMode::PostLogin(APlayerController* NewPlayer)
{
    using namespace BwGameModeJoinsPrivate;
    Super::PostLogin(NewPlayer);
    ABwPlayerState* const Player = BwGetPlayerState(NewPlayer);
    ABwGameState* const State = GetBwGameState();
    if (!Player || !State)
    {
        return;
    }
    const TArray<ABwPlayerState*> Others = GetOtherPlayers(Player);

    // Keeps the name without the number that MakeUniqueName may add, so the wish is still known
    // after the shown name changes.
    Player->AskedName = WithoutGeneratedSuffix(Player->GetPlayerName());
    ChangeName(NewPlayer, MakeUniqueName(Others, Player->AskedName), false);
    Player->SetColorIndex(FirstFreeColour(Others));
    const bool bSpectator = MakeWatcher(Player);
    UE_LOG(LogBwCore, Log, "%s joined (colour %d)%s.", *Player->GetPlayerName(), Player->ColorIndex,
           bSpectator ? ", as a spectator watching the AI play" : "");

    if (LoadedRules)
    {
        // The count leaves the newcomer out, so it is 0 for the first player.
        GetPurses().GiveStartingPurse(*Player, *State, Others.size());
    }
    BwPlayerJoinedEvent().Broadcast(this, NewPlayer);
}

FString ABwGameMode::GetUniquePlayerName(const ABwPlayerState* Player, const FString& Base) const
{
    using namespace BwGameModeJoinsPrivate;
    const ABwGameState* const State = GetBwGameState();
    return State ? MakeUniqueName(GetOtherPlayers(Player), Base) : Base;
}

int32 ABwGameMode::GetFreeColourIndex(const ABwPlayerState* Player) const
{
    using namespace BwGameModeJoinsPrivate;
    const ABwGameState* const State = GetBwGameState();
    return State ? FirstFreeColour(GetOtherPlayers(Player)) : 0;
}

// Prefers the player at this machine. Where no controller is local, as on a dedicated server, the
// first entry of the player array is used, and null is returned if there is none.
ABwPlayerState* ABwGameMode::GetHostPlayerState() const
{
    UWorld* const World = GetWorld();
    if (!World)
    {
        return nullptr;
    }
    for (TActorIterator<APlayerController> It(World); It; ++It)
    {
        if (It->IsLocalController())
        {
            return BwGetPlayerState(*It);
        }
    }
    const ABwGameState* const State = GetBwGameState();
    if (!State || State->PlayerArray.empty())
    {
        return nullptr;
    }
    return Cast<ABwPlayerState>(State->PlayerArray.front());
}

// A null Except leaves nobody out, so the result is then the whole list of players.
TArray<ABwPlayerState*> ABwGameMode::GetOtherPlayers(const ABwPlayerState* Except) const
{
    TArray<ABwPlayerState*> Others;
    const ABwGameState* const State = GetBwGameState();
    if (!State)
    {
        return Others;
    }
    for (APlayerState* const Entry : State->PlayerArray)
    {
        ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry);
        if (Player && Player != Except)
        {
            Others.push_back(Player);
        }
    }
    return Others;
}

// Merges, leavers and votes deal with the departure before the engine's own logout, all with the
// player state that was read once at the top.
void ABwGameMode::Logout(AController* Exiting)
{
    ABwPlayerState* const Leaver = BwGetPlayerState(Exiting);
    GetMerges().DropPlayerWhoLeft(Exiting, Leaver);
    GetLeavers().OnPlayerLeft(Exiting, Leaver);
    GetVotes().ResolvePactVote(Leaver);
    Super::Logout(Exiting);
}
