#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "GameFramework/PlayerState.h"
#include "Players/BwGoldLedger.h"
#include "Players/BwPlayerIntent.h"
#include "Players/BwSavingList.h"
#include "Profile/BwRival.h"
#include "Rules/BwCosmetics.h"
#include "Rules/BwSkillTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"
#include "WorldActors/BwTowerOwner.h"

#include <utility>

#include "BwPlayerState.generated.h"

class AController;
class FArchive;
struct FBwTraining;

// One seat of a match, a person's or an AI teammate's: purse and ledger, figures for the end screen, skill
// ranks, cosmetics, what they are about to build and their savings goals. The host changes it through the
// setters below, which act only with authority; every machine reads it.
UCLASS(NotPlaceable)
class ABwPlayerState : public APlayerState, public IBwTowerOwner
{
    GENERATED_BODY()
public:
    ABwPlayerState();

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
    // Writes or reads this player's record of a resume point's "Players" section; a restored player is sent to
    // the joiners at once (BwResumeFields.cpp).
    void SerializeResumeFields(FArchive& Ar);

    // ---- Reads
    // 1 in a pure game; otherwise the node's rank, 1 when the player has none.
    int32 GetSkillRank(FName Node) const override;
    // The player's training from the game state's rules and their skill ranks; empty without rules.
    FBwTraining GetTraining() const override;
    // The savings list ordered by Id, first goal first: the order every machine shows and buys in.
    const TArray<FBwSavingFor>& GetSavingQueue() const { return SavingQueue.GetOrderedItems(); }
    // The key matches the player's key or one of their further keys, ignoring case.
    bool HasKey(const FString& Key) const override;
    // The name matches the player's match name or a further name, ignoring case.
    bool MatchesName(const FString& Name) const;

    // ---- What a tower reads of its owner, besides the reads above
    const FBwCosmetics& GetChosenCosmetics() const override { return Cosmetics; }
    void AddDamageDealt(const double Amount) override { DamageDealt += Amount; }

    // ---- The host's setters: each does nothing without authority
    void SetColorIndex(int32 Index);
    void SetGold(int64 InGold);
    void AddKillScore(int64 Points);
    void AddMergeApproved();
    void NoteTowerBuilt(const FString& TowerName);
    // Another key of the same player (an id they had before): never the player's own key, never twice.
    void AddKnownKey(const FString& Key);
    void AddOtherKey(const FString& Key);
    // Keeps the rules' nodes once each, in order, each rank within 1 and the node's highest, and only nodes open
    // given the list.
    void SetSkillRanks(const TArray<FBwSkillRank>& Ranks);
    // Replaces the savings entries (nothing when they are the same entries) and sends the change at once.
    void SetSavingQueue(const TArray<FBwSavingFor>& Entries);
    // Removes the entry with that Id; false when there is none.
    bool RemoveSaving(int32 Id);
    // The number the next savings entry takes: one above the last handed out.
    int32 TakeNextSavingId();
    void SetReadyToStart(bool bReady);
    // The kills to go before Focus Mark and the tower extractor are charged again, never below 0.
    void SetFocusKillsToGo(int32 Kills);
    void SetExtractKillsToGo(int32 Kills);
    // ---- Setters the player's own requests reach (BwPlayerStateRequests.cpp)
    // The first 64 names.
    void SetBenchedTowers(const TArray<FName>& Benched);
    // The first 32 entries.
    void SetMapBests(const TArray<FBwMapBest>& Bests);
    // What the player says they wear, with every slot that names no known item cleared and the prestige within
    // 0..1000; the host can't see their unlocks.
    void SetCosmetics(const FBwCosmetics& Chosen);
    // A row only with a tower chosen and its looks packed one two-bit cell per spot; sent at once.
    void SetIntent(const FBwPlayerIntent& InIntent);
    // The ranks a player sends, on the host: a random tree instead with the RandomSkillTree mutator, else
    // SetSkillRanks.
    void ApplySkillRanks(const TArray<FBwSkillRank>& Ranks);
    // Gives this seat a random skill tree when the RandomSkillTree mutator is on.
    void RollRandomSkillTree();

    // ---- Replicated, in this order
    // The AI persona that plays this seat; empty for a person.
    UPROPERTY(Replicated) FString AIKind;
    UPROPERTY(Replicated) FString AIVoice;
    UPROPERTY(Replicated) double DamageDealt = 0.0;
    UPROPERTY(Replicated) int64 TowersBuilt = 0;
    UPROPERTY(Replicated) int64 KillScore = 0;
    UPROPERTY(Replicated) FString FavouriteTower;
    UPROPERTY(Replicated) int32 FavouriteBuilt = 0;
    UPROPERTY(Replicated) int64 MergesApproved = 0;
    // A node not in the list has rank 1.
    UPROPERTY(Replicated) TArray<FBwSkillRank> SkillRanks;
    // The colour slot, which is also the seat number.
    UPROPERTY(Replicated) int32 ColorIndex = 0;
    // The player's own purse (never below 0); with shared gold the game state's purse is spent instead.
    UPROPERTY(Replicated) int64 Gold = 0;
    UPROPERTY(Replicated) FBwGoldLedger GoldLedger;
    UPROPERTY(Replicated) FBwPlayerIntent Intent;
    UPROPERTY(Replicated) FBwSavingList SavingQueue;
    UPROPERTY(Replicated) FBwCosmetics Cosmetics;
    // At most 32 entries.
    UPROPERTY(Replicated) TArray<FBwMapBest> MapBests;
    // At most 64 entries.
    UPROPERTY(Replicated) TArray<FName> BenchedTowers;
    UPROPERTY(Replicated) int32 FocusKillsToGo = 0;
    UPROPERTY(Replicated) int32 ExtractKillsToGo = 0;
    UPROPERTY(Replicated) bool bReadyToStart = false;

    // ---- The host's own
    // The player's key in this match (at most 64 letters, digits or "-"); empty until they identified.
    FString PlayerKey;
    // Further keys of the same player.
    TArray<FString> OtherKeys;
    // On an understudy's seat, the key of the player it stands in for.
    FString UnderstudyForKey;
    // The secret the host gave this player (and only them): sent back as their id on a return, it proves they are
    // the player who left under PlayerKey.
    FString ReturnSecret;
    // Further names that count as this player.
    TArray<FString> OtherNames;
    // The name the player asked for on joining, before the join numbered it to tell it from a name in the game.
    FString AskedName;
    // Towers built per tower name, names compared without case, in the order first built.
    TArray<std::pair<FString, int32>> BuiltPerName;
    // The seat plays a random skill tree (the RandomSkillTree mutator).
    bool bRandomSkillTree = false;
    // The last number handed to a savings entry.
    int32 LastSavingId = 0;
};

// The controller's player state when it is an ABwPlayerState, else null.
ABwPlayerState* BwGetPlayerState(const AController* Controller);

// The refusal while a savings goal holds the gold: "Blocked: saving for <goal> (<gold> / <price>). Cancel it to
// spend.", both amounts as whole numbers, a negative gold amount as 0.
FString BwSavingBlockedText(const FString& Goal, int64 Gold, int64 Price);
// The savings line of a goal: "Saving for <goal>: <gold> / <price>" while the purse is short, else
// "<goal>: <gold> / <price>"; a negative purse shows as 0.
FString BwSavingForText(const FString& Goal, int64 Gold, int64 Price);
// The same without ". Cancel it to spend.", for the HUD's savings line.
FString BwSavingBlockedText2(const FString& Goal, int64 Gold, int64 Price);
// The message begins with "Blocked: saving for ", ignoring case.
bool BwStartsWithSavingBlocked(const FString& Message);
