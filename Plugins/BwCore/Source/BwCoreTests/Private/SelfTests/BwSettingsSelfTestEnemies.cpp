/*
 * Buys skill ranks for a test profile, and checks that trained enemy skills change stats, waves
 * and points by the expected amounts. Ranks sit in a local map; MakeEnemySkillScales reads them
 * through RankOf, and the scales are applied to fresh base stats or to wave groups. The map is
 * never cleared, so the steps depend on their order: the boss step, for one, counts on ranks set
 * earlier. The last two steps leave the map and use a real profile and spending plans. One Tally
 * check at the end reports all eight results.
 */
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwEndlessRules.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemySkillScales.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwSkillTypes.h"
#include "Rules/BwWaveTypes.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSettingsSelfTest.h"
#include "Theme/BwDefaultGameModeRules.h"
#include "TowerNumbers/BwEnemyStatsForWave.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace BwSettingsSelfTestEnemiesPrivate
{
// Gives the first endless enemy with this VisualId, skipping entries that hold no enemy, or null
// when there is no match, so callers must test the result.
UBwEnemyDefinition* FindEndlessEnemy(const UBwGameRules& Rules, const char* VisualId)
{
    for (const FBwEndlessEnemy& Entry : Rules.Endless.Enemies)
    {
        if (Entry.Enemy && Entry.Enemy->VisualId == FName(VisualId))
        {
            return Entry.Enemy.Get();
        }
    }
    return nullptr;
}
} // namespace BwSettingsSelfTestEnemiesPrivate

// Buys one rank at a time in rounds over the tower nodes, so the points spread across the tree,
// until at least Target is spent. The last rank may carry the total past Target. Nothing here
// compares the cost with the points earned, so a profile can end in debt. If the nodes are full or
// Allowed refuses the rest, the 100 passes end with less than Target spent.
void BwSelfTestBuyRanks(UBwPlayerProfile& Profile, const UBwGameRules& Rules, const int32 Target,
                        const TFunction<bool(FName)>& Allowed)
{
    for (int32 Pass = 0; Pass < 100 && Profile.GetSkillPointsSpent(Rules) < Target; ++Pass)
    {
        for (const FBwSkillNode& Node : Rules.SkillNodes)
        {
            // Read again before each node: the outer condition is tested only once a pass, and the
            // rest of the round would otherwise still be bought.
            if (Profile.GetSkillPointsSpent(Rules) >= Target)
            {
                break;
            }
            const int32 Rank = Profile.GetSkillRank(Node.Id);
            // Allowed is asked at the moment of buying, so a rank bought earlier in the same pass
            // can already count for this node.
            if (Rank < Rules.GetSkillMaxRank(Node.Id) && Allowed(Node.Id))
            {
                Profile.SetSkillRank(Node.Id, Rank + 1);
            }
        }
    }
}

void BwSelfTestEnemySkillTree(FBwSelfTestTally& Tally)
{
    using namespace BwSettingsSelfTestEnemiesPrivate;

    FString Error;
    const UBwGameRules* const Rules = BwLoadDefaultRules(Error);
    UBwEnemyDefinition* const Paladin = Rules ? FindEndlessEnemy(*Rules, "Paladin") : nullptr;
    UBwEnemyDefinition* const Grunt = Rules ? FindEndlessEnemy(*Rules, "Grunt") : nullptr;
    UBwEnemyDefinition* const Boss = Rules && !Rules->Endless.Bosses.empty() ? Rules->Endless.Bosses[0].Get() : nullptr;
    if (!Paladin || !Grunt || !Boss)
    {
        // Missing rules or enemies count as a failed check, not a quiet skip, and the return is
        // needed because the code below dereferences all four pointers.
        Tally.Check(false, FString::Printf("the enemies' tree's checks need the rules with a Paladin, a Grunt and a "
                                           "boss (%s)",
                                           *Error));
        return;
    }

    // 1. Nodes of its own.
    bool bOwnNodes = Rules->EnemySkillNodes.size() == 27;
    for (const FBwSkillNode& Node : Rules->EnemySkillNodes)
    {
        // One node without an enemy skill, or one id also found in the tower tree, turns the flag
        // false for the rest of the loop.
        bOwnNodes = bOwnNodes && Node.EnemySkill != EBwEnemySkill::None &&
                    std::none_of(Rules->SkillNodes.begin(), Rules->SkillNodes.end(),
                                 [&Node](const FBwSkillNode& Tower) { return Tower.Id == Node.Id; });
    }

    TMap<FName, int32> Ranks;
    // A node missing from the map has rank 1, which means untrained, so rank 4 stands for three
    // ranks bought. The map is captured by reference: a change to Ranks shows in the next Scales()
    // call, not in scales already made.
    const auto RankOf = [&Ranks](const FName Node)
    {
        const auto Found = Ranks.find(Node);
        return Found == Ranks.end() ? 1 : Found->second;
    };
    const auto Scales = [&Rules, &RankOf] { return Rules->MakeEnemySkillScales(RankOf); };
    const auto BaseStats = [&Rules](const UBwEnemyDefinition* Definition, const bool bBoss)
    {
        return BwMakeEnemyStats(Definition, 1.0f, bBoss, Rules->BossMinFreezeResistance, Rules->LifeCosts,
                                FBwDifficulty());
    };
    // Starts from new base stats on each call, so the effects of two calls never stack and each
    // result can be compared with the base.
    const auto Applied =
        [&BaseStats](const FBwEnemySkillScales& With, const UBwEnemyDefinition* Definition, const bool bBoss)
    {
        FBwEnemyStats Stats = BaseStats(Definition, bBoss);
        With.ApplyToStats(Stats, Definition);
        return Stats;
    };
    const FBwEnemyStats PaladinBase = BaseStats(Paladin, false);
    const FBwEnemyStats GruntBase = BaseStats(Grunt, false);
    const FBwEnemyStats BossBase = BaseStats(Boss, true);

    // 2. Untrained, nothing changes.
    const FBwEnemySkillScales Untrained = Scales();
    const FBwEnemyStats PaladinUntrained = Applied(Untrained, Paladin, false);
    // Floats are compared exactly here: without training the values must come through untouched,
    // not merely close.
    const bool bUntrained = !Untrained.bHasSkills && PaladinUntrained.MaxHealth == PaladinBase.MaxHealth &&
                            PaladinUntrained.Speed == PaladinBase.Speed &&
                            PaladinUntrained.Armor == PaladinBase.Armor &&
                            PaladinUntrained.Guard.MaxGuarded == PaladinBase.Guard.MaxGuarded &&
                            Untrained.GetFrequencyScale(Paladin) == 1.0f;

    // 3. Toughness, and Armour behind its gate.
    Ranks[FName("Enemy.Armour")] = 5;
    // Armour already has its ranks, but Toughness 3 is only two bought, one short of opening it.
    // Health is 1 + 2 * 0.05 = 1.1 times the base, and armour must still equal the base.
    Ranks[FName("Enemy.Toughness")] = 3;
    const FBwEnemyStats Tough3 = Applied(Scales(), Paladin, false);
    // The third bought rank opens the gate. Health becomes 1.15 times the base, and Armour's rank
    // 5, four bought, now adds 4.
    Ranks[FName("Enemy.Toughness")] = 4;
    const FBwEnemyStats Tough4 = Applied(Scales(), Paladin, false);
    const bool bToughness =
        std::fabs(Tough3.MaxHealth - 1.1f * PaladinBase.MaxHealth) <= 0.5f && Tough3.Armor == PaladinBase.Armor &&
        std::fabs(Tough4.MaxHealth - 1.15f * PaladinBase.MaxHealth) <= 0.5f && Tough4.Armor == PaladinBase.Armor + 4.0f;

    // 4. The Paladins' numbers, guards and ward.
    Ranks[FName("Enemy.Paladins")] = 4;
    // With Paladins at 4, three bought, the frequency is 1 + 3 * 0.2 = 1.6. Four bought here add 2
    // guarded, and two of HolyWard stretch FullDamageAtProgress by 1.2, held to at most 1.
    Ranks[FName("Enemy.ShieldWall")] = 5;
    Ranks[FName("Enemy.HolyWard")] = 3;
    const FBwEnemySkillScales PaladinScales = Scales();
    const FBwEnemyStats PaladinWard = Applied(PaladinScales, Paladin, false);
    // The Grunt gets the same scales as a control: its frequency and guarded count must not move.
    const FBwEnemyStats GruntWard = Applied(PaladinScales, Grunt, false);
    const float PaladinFrequency = PaladinScales.GetFrequencyScale(Paladin);
    const bool bPaladins = std::fabs(PaladinFrequency - 1.6f) <= 1e-8f &&
                           std::fabs(PaladinScales.GetFrequencyScale(Grunt) - 1.0f) <= 1e-8f &&
                           PaladinWard.Guard.MaxGuarded == PaladinBase.Guard.MaxGuarded + 2 &&
                           std::fabs(PaladinWard.Guard.FullDamageAtProgress -
                                     std::min(PaladinBase.Guard.FullDamageAtProgress * 1.2f, 1.0f)) <= 1e-8f &&
                           GruntWard.Guard.MaxGuarded == GruntBase.Guard.MaxGuarded;

    // 5. Bosses.
    Ranks[FName("Enemy.Bosses")] = 3;
    // Toughness is still at 4 in the map, so a boss gains from both skills: 1.15 * 1.16 = 1.334
    // times its base health. The tolerance is a thousandth of that base, so it grows with the
    // boss.
    const FBwEnemyStats BossTrained = Applied(Scales(), Boss, true);
    const float BossRatio = BossBase.MaxHealth > 0.0f ? BossTrained.MaxHealth / BossBase.MaxHealth : 0.0f;
    const bool bBosses =
        std::fabs(BossTrained.MaxHealth - 1.15f * 1.16f * BossBase.MaxHealth) <= BossBase.MaxHealth / 1000.0f;

    // 6. Hordes packed into waves.
    Ranks[FName("Enemy.Horde")] = 4;
    Ranks[FName("Enemy.Packed")] = 3;
    TArray<FBwWaveGroup> Groups(2);
    Groups[0].Enemy = Grunt;
    Groups[0].Count = 20;
    Groups[0].SpawnInterval = 1.1f;
    Groups[1].Enemy = Boss;
    Groups[1].Count = 1;
    Groups[1].bBoss = true;
    // Changes the groups in place. The 20 Grunts become 20 * 1.15 = 23 and their interval falls
    // from 1.1 to 1.0, while the boss group must keep its count of one.
    Scales().ApplyToWaveGroups(Groups);
    const bool bHordes =
        Groups[0].Count == 23 && std::fabs(Groups[0].SpawnInterval - 1.0f) <= 1e-8f && Groups[1].Count == 1;

    // 7. Enemy points of their own, through a prestige of the towers' tree.
    const TStrongObjectPtr<UBwPlayerProfile> Profile(NewObject<UBwPlayerProfile>());
    // The max keeps the score above zero even if the rules price a point at 0, and the cast makes
    // the multiplication run in 64 bits.
    Profile->EnemySkillScore = 2000 * static_cast<int64>(std::max(Rules->ScorePerSkillPoint, 1));
    const int32 EnemyEarned = Profile->GetEnemySkillPointsEarned(*Rules);
    const FName Toughness("Enemy.Toughness");
    // Set before the prestige, so that the rank and its cost can be shown to survive it.
    Profile->SetEnemySkillRank(Toughness, 4);
    Profile->AddEarnedAchievement(FName("Test.PrestigePoints"), 2000);
    UBwPlayerProfile* const Own = Profile.Get();
    // Spends the 200 a first prestige asks for, taking only nodes whose gate is open at that
    // moment.
    BwSelfTestBuyRanks(*Own, *Rules, 200,
                       [Own, &Rules](const FName Node) {
                           return Rules->IsSkillNodeOpen(Node, [Own](const FName Id) { return Own->GetSkillRank(Id); });
                       });
    const bool bPrestiged = Profile->TryPrestige(*Rules);
    const int32 ToughnessCost = Rules->GetNodeRankCost(Toughness, 4);
    const int32 EnemyLeft = static_cast<int32>(std::clamp<int64>(
        static_cast<int64>(Profile->GetEnemySkillPointsEarned(*Rules)) - Profile->GetEnemySkillPointsSpent(*Rules),
        std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
    const bool bOwnPoints = EnemyEarned >= 1 && Profile->GetEnemySkillPointsSpent(*Rules) == ToughnessCost &&
                            EnemyLeft == EnemyEarned - ToughnessCost && bPrestiged &&
                            Profile->GetEnemySkillRank(Toughness) == 4;

    // 8. Spending plans stay inside its open nodes.
    bool bPlans = true;
    for (const int32 Points : {25, 100})
    {
        const TArray<FBwSkillRank> Planned = Rules->PlanSkillRanks(Points, 1);
        // The second argument, 1, selects the enemies' tree. FilterOpenRanks drops ranks behind
        // shut gates, so equal sizes mean nothing was dropped; the test for an empty plan stops
        // one from passing without proving anything.
        bPlans =
            bPlans && !Planned.empty() && Rules->FilterOpenRanks(Planned).size() == Planned.size() &&
            std::none_of(Planned.begin(), Planned.end(),
                         [&Rules](const FBwSkillRank& Rank)
                         {
                             return std::any_of(Rules->SkillNodes.begin(), Rules->SkillNodes.end(),
                                                [&Rank](const FBwSkillNode& Node) { return Node.Id == Rank.Node; });
                         });
    }

    const float HealthRatio = PaladinBase.MaxHealth > 0.0f ? Tough4.MaxHealth / PaladinBase.MaxHealth : 0.0f;
    // Each flag is printed beside its numbers, so a failure of this single check still shows which
    // step broke. The two health ratios serve only this text.
    Tally.Check(bOwnNodes && bUntrained && bToughness && bPaladins && bBosses && bHordes && bOwnPoints && bPlans,
                FString::Printf(
                    "the enemies' tree: 27 nodes of its own (%s); untrained, nothing (%s); Toughness +15%% and Armour "
                    "+4 behind its gate (%s: health x%.3f, armour %.0f to %.0f); Paladins x%.2f, 2 more guarded, the "
                    "ward further (%s); a boss x%.3f (%s); a wave of 20 makes %d every %.2fs, its boss one (%s); "
                    "enemy points their own, a prestige leaving them (%s: %d earned, %d left); 25 and 100 points "
                    "spread only into its open nodes (%s)",
                    BwSelfTestYesOrNo(bOwnNodes), BwSelfTestYesOrNo(bUntrained), BwSelfTestYesOrNo(bToughness),
                    HealthRatio, PaladinBase.Armor, Tough4.Armor, PaladinFrequency, BwSelfTestYesOrNo(bPaladins),
                    BossRatio, BwSelfTestYesOrNo(bBosses), Groups[0].Count, Groups[0].SpawnInterval,
                    BwSelfTestYesOrNo(bHordes), BwSelfTestYesOrNo(bOwnPoints), EnemyEarned, EnemyLeft,
                    BwSelfTestYesOrNo(bPlans)));
}
