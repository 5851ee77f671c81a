#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Profile/BwCrewMember.h"
#include "Profile/BwReturnSeats.h"
#include "Profile/BwRival.h"
#include "Rules/BwCosmetics.h"
#include "Rules/BwSkillTypes.h"
#include "SaveGame/SaveGame.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "Time/DateTime.h"
#include "UObject/ObjectMacros.h"

#include "BwPlayerProfile.generated.h"

class UBwGameRules;

// An achievement the player has earned and the skill points it gave.
USTRUCT()
struct FBwEarnedAchievement
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite) FName Id;
    // At least 1 once earned.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Points = 0;
    // UTC.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FDateTime When;
};

// What a player keeps across matches on this machine, in the profile slot (BwPlayerProfileSlotName). There is
// no shared copy: every Get reads the slot again, the caller changes its copy and saves it. A copy kept while
// another part of the game fetches, changes and saves the profile would, saved later, undo that part's change.
UCLASS()
class UBwPlayerProfile : public USaveGame
{
    GENERATED_BODY()

public:
    // The slot's profile with this version's repairs made (nothing is saved), or a fresh one. Never null.
    static UBwPlayerProfile* Get();
    // This version's repairs of a profile just read: skill score from an older profile's lifetime score, combo
    // keys in their canonical form, the version brought up. Nothing is saved.
    void TidyAfterLoad();
    // Saves through the profile store under the profile slot's name of the moment; true when the slot holds the
    // new bytes (with the store's writes in the background, once they are handed over). Logs nothing itself.
    static bool Save(UBwPlayerProfile* Profile);
    // Save, on the disk before it returns even with the store's writes in the background: for what a crash a
    // moment later must still find.
    static bool SaveAndWait(UBwPlayerProfile* Profile);

    // Brings the stored profile up to the rules' skill tree and prices (keeping a one-time copy of the slot
    // before a new tree is carried in) and saves it when anything changed.
    static void SettleSkillPoints(const UBwGameRules& Rules);
    // Carries the ranks into the rules' newer skill tree, snapshotting what was there; true when it did.
    bool MigrateSkillTree(const UBwGameRules& Rules);
    // Moves the profile to ranks that cost their node's tier, granting what keeps owned ranks paid for; once.
    bool MigrateSkillPricing(const UBwGameRules& Rules);
    // Puts back the ranks from before the last skill-tree migration; true when there was a snapshot. Not saved.
    bool UndoSkillTreeMigration();

    // The player's id on this machine: the switch "BwPlayerId=" when given (the profile untouched), else the
    // profile's, made and saved on first use.
    static FString GetPlayerId();

    // The best progress kept for an achievement; 0 when none.
    float GetAchievementBest(FName Id) const;
    // The points of the first entry with the id that has points; 0 when none. Earned means 1 or more.
    int32 GetAchievementPoints(FName Id) const;
    // Records an earned achievement (at least 1 point, now), unless an entry of it already has points.
    void AddEarnedAchievement(FName Id, int32 InPoints);
    // Raises the best kept for the id to the value when it is higher; whether it changed.
    bool RaiseAchievementBest(FName Id, float Value);
    // Keeps the puzzle's best stars (at most 3); true when the best changed. Not saved.
    bool RecordPuzzleStars(FName PuzzleId, int32 Stars);
    // The crew record of an AI kind's seat: the first with that kind and seat, else a new one named from the
    // crew names at (seat - 1) modulo their number (a seat below 1 counts as 1). Not saved.
    FBwCrewMember& FindOrAddCrewMember(FName Kind, int32 Seat, const TArray<FText>& CrewNames);
    // ---- What a recorded match changes and reads
    // Records a daily run's score: refused (false) for a day before the last one recorded; on the day recorded
    // last, whether the score beat the day's best; on a new day, true.
    bool RecordDaily(int32 Day, int64 Score);
    // Notes a player of the match on the rivals board (BwRecordRival).
    void RecordRival(const FString& Name, const FString& MatchId, const FDateTime& When,
                     const TArray<FBwMapBest>& MapBests);
    // Achievement points, the pricing grant and the flat-rate points of SkillScore, within 0..2147483647.
    int32 GetSkillPointsEarned(const UBwGameRules& Rules) const;
    // The flat-rate points of EnemySkillScore and the enemy pricing grant, within 0..2147483647.
    int32 GetEnemySkillPointsEarned(const UBwGameRules& Rules) const;
    // The cost of the owned ranks of the towers' tree.
    int32 GetSkillPointsSpent(const UBwGameRules& Rules) const;
    // Brings a profile of an earlier version up to this one's (CurrentVersion) and bounds its return seats; a
    // profile of a later version keeps what this one knows. Whether anything changed; not saved.
    bool MigrateVersion();
    // Points earned less the prestige points, within 0..2147483647.
    int32 GetSkillPointsAfterPrestige(const UBwGameRules& Rules) const;
    // Points earned less the prestige points and the points the owned tower ranks cost, within the int32 range:
    // below 0 when more is spent or banked than earned.
    int32 GetSkillPointsToSpend(const UBwGameRules& Rules) const;
    // ---- Ranks of the two trees (BwPlayerProfileSkills.cpp)
    // The rank stored for a node, as stored: 1 when the list doesn't hold it.
    int32 GetSkillRank(FName Node) const;
    int32 GetEnemySkillRank(FName Node) const;
    // Every entry of the node goes and, from rank 2 up, one (node, rank) is appended. Neither capped nor checked,
    // nor saved: the caller checks the change first and saves afterwards. The tower tree's setter returns the rank.
    int32 SetSkillRank(FName Node, int32 Rank);
    void SetEnemySkillRank(FName Node, int32 Rank);
    // The cost of the owned ranks of the enemies' tree.
    int32 GetEnemySkillPointsSpent(const UBwGameRules& Rules) const;
    // Gives up the towers' ranks for a prestige level once 200 x (level + 1) points are spent, banking what was
    // earned; true when it happened. Not saved.
    bool TryPrestige(const UBwGameRules& Rules);
    // Whether the points still to spend on the towers' tree buy some rank now (the title screen's glow).
    bool CanBuyAnyRank(const UBwGameRules& Rules) const;
    // Fits the owned tower ranks to the rules' tree: a rank above its node's highest comes down to it, rank 1 and
    // below (which needs no entry) goes, and of a node listed twice only the first entry counts. Ranks of nodes
    // the rules don't have stay as they are (they cost nothing here, and another tree may have them). True when
    // anything changed; not saved.
    bool FitSkillRanks(const UBwGameRules& Rules);
    // Appends a combo key unless it is empty or known already (ignoring case); whether it did. Not saved.
    bool AddCombo(const FString& Key);
    // Notes a kind of enemy as met; false for no kind or one already met.
    bool AddSeenEnemy(FName Kind);

    // ---- The combos screen's questions and favourites (BwPlayerProfileCombos.cpp); none of them saves.
    // Whether Combos, respectively FavouriteCombos, holds the key (ignoring case).
    bool HasCombo(const FString& Key) const;
    bool IsFavouriteCombo(const FString& Key) const;
    // Appends the key to FavouriteCombos unless it is empty or there already (ignoring case); whether it did.
    bool AddFavouriteCombo(const FString& Key);
    // Takes the key out of FavouriteCombos when it is there (false), else appends it (true): whether it is a
    // favourite now. An empty key is never one.
    bool ToggleFavouriteCombo(const FString& Key);

    UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FBwEarnedAchievement> Achievements;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TMap<FName, float> AchievementBests;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FBwSkillRank> SkillRanks;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FBwSkillRank> EnemySkillRanks;
    // Each a "+"-joined list of tower role names.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FString> Combos;
    // A floor under the count of unlocked combos, kept when duplicates are merged.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 ComboUnlockFloor = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FString> FavouriteCombos;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FName> TutorLessons;
    // The day number of the last daily run played; -1 for none.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 DailyLastDay = -1;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 DailyStreak = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 DailyBestStreak = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int64 DailyBestScore = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TMap<FName, int32> PuzzleStars;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FName> SeenEnemies;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FBwCrewMember> Crew;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FBwRival> Rivals;
    // What the recorded matches have added.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int64 LifetimeScore = 0;
    // The score counted toward skill points; -1 (not kept yet) is repaired on reading.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int64 SkillScore = -1;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int64 EnemySkillScore = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FBwCosmetics Cosmetics;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 PrestigeLevel = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 PrestigePoints = 0;
    // 0: ranks priced the old way; 1: ranks cost their node's tier.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 SkillPricing = 0;
    // Skill points granted (or, through migrations, taken back) so that owned tower ranks stay paid for.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 PricingGrant = 0;
    // The version of the tower skill tree the ranks were last carried into.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 SkillTree = 0;
    // A snapshot from before the last skill-tree migration exists in the fields below.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bSkillTreeSnapshot = false;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FBwSkillRank> SkillRanksBeforeTree;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 PricingGrantBeforeTree = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 SkillPricingBeforeTree = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 SkillTreeBeforeTree = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 EnemyPricingGrant = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FString PlayerId;
    // The name the player shows on the online boards.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FString BoardName;
    // What the profile holds is that of this version of the profile: 0 before versions were kept, 1 once the
    // profile keeps return seats.
    static constexpr int32 CurrentVersion = 1;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Version = 0;
    // The return secrets of the matches the player may come back to, one a host, the newest last; credentials
    // (BwReturnSeats.h).
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FBwReturnSeat> ReturnSeats;
};

// The extra that tiered prices add to the ranks of the given nodes over the base price of 1, capped at the
// int32 maximum. Ranks of other nodes add nothing.
int32 BwSumRankCosts(const UBwGameRules& Rules, const TArray<FBwSkillRank>& Ranks, const TArray<FBwSkillNode>& Nodes);
