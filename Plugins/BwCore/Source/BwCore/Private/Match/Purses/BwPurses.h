#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Players/BwMatchActions.h"
#include "Rules/BwGameTypes.h"
#include "Text/String.h"
#include "UObject/WeakObjectPtr.h"

#include <utility>

class ABwGameMode;
class ABwGameState;
class ABwPlayerState;
class ABwTowerBase;
class AController;
class FArchive;
struct FBwPurseRules;

// One gift of gold taken from a player's purse for a joiner.
struct FBwSplitGift
{
    TWeakObjectPtr<ABwPlayerState> Donor;
    int64 Amount = 0;
};

// The gold split off for each joiner, by joiner, in the order they joined.
using FBwSplitGifts = TArray<std::pair<TWeakObjectPtr<ABwPlayerState>, TArray<FBwSplitGift>>>;

// The match's purses, on the host: the team's shared gold or each player's own (the game state's and the player
// states' Gold), every piece of gold in or out booked by its source, the purses a match starts and a joiner comes
// with, the gold split off other purses for a joiner and given back, the purses kept for players who left, and the
// gifts of gold and towers between players. In a sandbox gold never runs out: the purses hold SandboxGold and
// nothing is booked.
//
//   BwPurses.cpp       whose purse pays, gold in and out, the starting purses, the sandbox, the kept purses
//   BwPurseSplits.cpp  the gold split off for a joiner, and given back when they take their own purse again
//   BwPurseGifts.cpp   a player's gift of gold or of a tower to a teammate
class FBwPurses : public IBwPurseActions
{
public:
    // Every purse of a sandbox match.
    static constexpr int64 SandboxGold = 1'000'000'000;

    explicit FBwPurses(ABwGameMode& InGameMode);

    // ---- Whose purse pays, and what it holds
    // The player state whose purse pays for the controller's action: its own, or the host's without one; null
    // while gold is shared (the team purse pays).
    ABwPlayerState* GetPurseOwner(const AController* Controller) const;
    // The gold of that purse: its own, the host's, or the team's.
    int64 GetPurseGold(const AController* Controller) const override;
    // The rules' starting gold times the difficulty's factor, rounded; 0 without rules.
    int64 GetStartingGold() const;
    // A purse's part of the starting gold under the gold mode's rules.
    int64 GetShareOfStartingGold(const FBwPurseRules& PurseRules) const;
    // The team purse a match starts with: the starting gold, or a sandbox's.
    int64 GetTeamStartingGold() const;
    // Whether a purse (the team's with shared gold, else a player's) holds the price of the cheapest tower the match
    // offers; true too while there is nothing to judge (no rules, or no player yet with purses of their own). False
    // with the reason, so that the first wave need not wait for a tower no one can buy.
    bool CanAnyPurseBuyATower(FString& OutWhyNot) const;
    // "650 gold" with shared gold, else "gold: Ann 300, Bo 250" in player order.
    FString DescribeGold() const;

    // ---- Gold in and out, booked in the purse's ledger by its source (a payment under Spending)
    // Null pays into (or out of) the team purse. Nothing changes in a sandbox.
    void AddGold(ABwPlayerState* PurseOwner, int64 Amount, EBwGoldSource Source);
    // Gold that belongs to everyone: the team purse, or shared out over the players' own purses (in a watched
    // game only the AI seats'), the undivided remainder going round one piece each.
    void AddTeamGold(int64 Amount, EBwGoldSource Source);
    // A tower's earnings, credited to the tower and paid where the gold mode routes a tower's income.
    void PayTowerGold(ABwTowerBase* Tower, int64 Amount, EBwGoldSource Source,
                      const TOptional<FVector>& Where = TOptional<FVector>());
    // Tempo gold for the seconds skipped before the next wave; returns it.
    int64 PaySkipGold(double Seconds, const FString& Who);

    // ---- The purses a match starts and a player joins with
    // A joiner's purse by the gold mode: their own share, split off the others', or more team gold.
    void GiveStartingPurse(ABwPlayerState& Player, ABwGameState& State, size_t NumOthers);
    // A purse of the player's own (Split or SharedIncome): full in a sandbox, else split off or a share.
    void GiveOwnPurse(ABwPlayerState& Player, EBwGoldMode Mode);
    // Fills every purse for a match that carries on as a sandbox.
    void FillForSandbox();

    // ---- Gold split off the others' purses for a joiner (BwPurseSplits.cpp)
    void SplitGoldForJoiner(ABwPlayerState* Joiner, const FBwPurseRules& PurseRules);
    // A player who takes their own purse back gives what was split off for them back to its donors still here.
    void ReturnSplitGold(ABwPlayerState* PlayerState);
    // A player who leaves owes nobody: what was split off for them stays with the ones who have it.
    void ForgetSplitGiftsOf(const ABwPlayerState* Leaver);
    // Read and put back whole by the in-match self tests, which split gold off and must leave the match as it was.
    const FBwSplitGifts& GetSplitGifts() const { return SplitGifts; }
    void SetSplitGifts(const FBwSplitGifts& Gifts) { SplitGifts = Gifts; }

    // ---- Purses kept for players who left, by player key (compared without case)
    const TMap<FString, int64>& GetKeptGold() const { return KeptGold; }
    void KeepGold(const FString& Key, int64 Gold);
    bool HoldsKeptGold(const FString& Key) const;
    // The purse kept under the key, taken out of the keeping; none when nothing is kept there.
    TOptional<int64> TakeKeptGold(const FString& Key);

    // ---- Gifts between players (BwPurseGifts.cpp): refusal texts, empty when done
    FString TryGiveGold(AController* Giver, ABwPlayerState* Receiver, int64 Amount) override;
    FString TryGiveTower(AController* Giver, ABwTowerBase* Tower, ABwPlayerState* Receiver) override;

    // ---- A resume point's parts: the shared gold's turn ("Mode"), the kept purses and the split gifts ("Away")
    void SerializeTeamGoldTurn(FArchive& Ar);
    void SerializeKeptGold(FArchive& Ar);
    void SerializeSplitGifts(FArchive& Ar);

private:
    ABwGameMode& GameMode;
    // Gold kept for players who left, by player key held lower-case.
    TMap<FString, int64> KeptGold;
    FBwSplitGifts SplitGifts;
    // Where the next undivided remainder of shared gold starts.
    int32 TeamGoldTurn = 0;
};
