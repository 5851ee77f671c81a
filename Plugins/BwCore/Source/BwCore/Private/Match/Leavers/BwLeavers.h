#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Players/BwMatchActions.h"
#include "Text/String.h"

class ABwAIPlayer;
class ABwGameMode;
class ABwPlayerState;
class ABwTowerBase;
class AController;
class FArchive;

// The players who leave a match and come back, on the host. A leaver's seat is kept: an understudy (an AI seat)
// plays their towers and purse when purses are the players' own, otherwise their towers remember their key and
// the game mode keeps their purse; their further keys are linked to their key, and the return secret the host
// gave them is the only proof a joiner may bring to take it all back. A player who says who they are gets their
// key (or one for this match when theirs is taken, isn't one, or belongs to a leaver they can't prove to be), a
// fresh return secret, and what was kept for any of their keys.
//
//   BwLeavers.cpp  a player leaving: the understudy, the kept towers, keys and secret, the moments
//   BwReturns.cpp  a player saying who they are, and what a returning player takes back
class FBwLeavers : public IBwLeaverActions
{
public:
    explicit FBwLeavers(ABwGameMode& InGameMode);

    // ---- A player leaves (the game mode's Logout, after the merges let them go)
    void OnPlayerLeft(AController* Exiting, ABwPlayerState* Leaver);
    // An AI seat that plays the leaver's towers and purse until they're back; null when none can (shared gold,
    // a watched game or a sandbox, the match over, no understudy personality in the rules).
    ABwAIPlayer* CreateUnderstudy(ABwPlayerState* Leaver, const FString& Key);
    // At most as many understudies stand as the host takes players: players who keep leaving and joining as
    // someone new would otherwise gather a seat each. The oldest steps down for a new one; what it played is kept
    // under its player's key, as for a leaver without an understudy, and comes back when they do.
    void MakeRoomForUnderstudy();
    int32 GetMostUnderstudies() const;
    // The moments of a person leaving (and of their understudy taking over), and their keys noted as left.
    void AnnouncePlayerLeft(AController* Exiting, ABwPlayerState* Leaver, AController* Understudy, int32 TowerCount);

    // ---- A player says who they are (BwReturns.cpp)
    void IdentifyPlayer(AController* Controller, const FString& PlayerId, const FString& EpicCode) override;
    // Gives the player a fresh return secret and sends it to them alone, with the match it is for.
    void IssueReturnSecret(AController* Controller, ABwPlayerState& Player) const;
    // A joiner brought a return secret that a seat still in the game holds: that seat's link is closed and the
    // player logged out, so the secret waits for its player as a leaver's does.
    void CloseSeatHoldingSecret(ABwPlayerState& Newcomer, const FString& Secret);
    // What a returning player left behind comes back to them.
    void OnPlayerIdentified(ABwPlayerState* PlayerState);
    // Something is kept under the key for a player who left (a purse, towers, an understudy, merge rights, or
    // the key itself): only a proven return may take it.
    bool IsKeyLeftBehind(const FString& Key) const;

    // ---- Keys, as the match save and a resume point keep them (held lower-case)
    // A player key to the further keys of that player.
    const TMap<FString, TArray<FString>>& GetKeyLinks() const { return KeyLinks; }
    // Adds to the further keys linked to the key.
    void AddKeyLinks(const FString& Key, const TArray<FString>& Others);
    // The further keys linked to the player's own key move onto the player.
    void TakeLinkedKeys(ABwPlayerState& Player);
    // The key belongs to a player who left and hasn't said who they are since.
    bool HasLeft(const FString& Key) const;
    void SerializeKeyLinks(FArchive& Ar);
    void SerializeLeftKeys(FArchive& Ar);

private:
    // Keys are kept lower-case in the maps and sets, so that they compare without case.
    static FString KeyOf(const FString& Key);
    static bool HasAnyKey(const TArray<FString>& Keys, const FString& Key);
    static const char* Plural(int32 Count);
    TArray<ABwTowerBase*> TowersOwnedBy(const ABwPlayerState* Player) const;

    ABwGameMode& GameMode;
    // Keys of players who left.
    TSet<FString> LeftKeys;
    // A player key to the further keys of that player.
    TMap<FString, TArray<FString>> KeyLinks;
    // The understudies made so far: each takes the next number in its key.
    int32 UnderstudyCount = 0;
    // The return secrets the host gave players who left, each to the key that player left under.
    // While a secret is here, a joiner who only says its key (or a key linked to it) gets a fresh key.
    TMap<FString, FString> ReturnSecrets;
};
