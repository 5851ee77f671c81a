// The merge self test's Bank merges, skill training, masteries, pure mode and the locker's looks.

#include "Components/InstancedStaticMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Match/BwGameMode.h"
#include "Match/Merges/BwMerges.h"
#include "Materials/StaticMesh.h"
#include "Players/BwGameState.h"
#include "Players/BwMergeTowerList.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwSkillTypes.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "Rules/BwTraining.h"
#include "SelfTests/BwMergeSelfTestRun.h"
#include "Sim/State/BwSimEnemy.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "TowerNumbers/BwTraitTexts.h"
#include "UObject/Object.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerLooksSubsystem.h"

#include <algorithm>
#include <cmath>

namespace BwMergeSelfTestTrainingPrivate
{
// Returns the first skill that trains the stat, or null. With bStatNodeOnly, skills not marked as
// stat nodes are passed over. The pointer leads into the rules' own array, so it must not be kept
// beyond changes to that array.
const FBwSkillNode* FindStatNode(const UBwGameRules& Rules, const EBwStat Stat, const bool bStatNodeOnly)
{
    for (const FBwSkillNode& Node : Rules.SkillNodes)
    {
        if (Node.Stat == Stat && (Node.bStatNode || !bStatNodeOnly))
        {
            return &Node;
        }
    }
    return nullptr;
}

// Null is an ordinary answer here: CheckTraining then adds no gate rank, or skips its mastery
// checks.
const FBwSkillNode* FindNode(const UBwGameRules& Rules, const FName Id)
{
    for (const FBwSkillNode& Node : Rules.SkillNodes)
    {
        if (Node.Id == Id)
        {
            return &Node;
        }
    }
    return nullptr;
}

// Compares field by field, so a cosmetic added to the struct later goes unnoticed until it is
// added here too.
bool SameCosmetics(const FBwCosmetics& A, const FBwCosmetics& B)
{
    return A.Ping == B.Ping && A.Pen == B.Pen && A.Ring == B.Ring && A.Banner == B.Banner && A.Hat == B.Hat &&
           A.TowerLook == B.TowerLook && A.Prestige == B.Prestige;
}

// Gives one entry per plain mesh component, with "none" for a component that has no mesh, so
// callers have to expect that word among the paths.
TArray<FString> MeshPaths(const ABwTowerBase& Tower)
{
    TArray<FString> Paths;
    TArray<UStaticMeshComponent*> Components;
    Tower.GetComponents<UStaticMeshComponent>(Components);
    for (const UStaticMeshComponent* const Component : Components)
    {
        // Instanced components derive from the static mesh component and are therefore found as
        // well; they are left out so that only the tower's individual meshes count.
        if (!Component || Component->IsA<UInstancedStaticMeshComponent>())
        {
            continue;
        }
        const UStaticMesh* const Mesh = Component->GetStaticMesh();
        Paths.push_back(Mesh ? Mesh->GetPathName() : FString("none"));
    }
    return Paths;
}
} // namespace BwMergeSelfTestTrainingPrivate

FBwTowerStats FBwMergeSelfTest::UntrainedStats(const ABwTowerBase& Tower) const
{
    return Tower.GetUntrainedStats();
}

// A rate above 1 shortens the wait: an interval of 4 at rate 2 gives a crit every 2 attacks. A
// rate of practically zero returns the plain interval, which avoids dividing by it.
float FBwMergeSelfTest::AttacksPerCrit(const FBwTowerStats& Stats)
{
    return Stats.CritRate > 0.0001f ? static_cast<float>(Stats.CritInterval) / Stats.CritRate
                                    : static_cast<float>(Stats.CritInterval);
}

// The lambda ignores the skill's name, so each skill gets the same rank, while the mastery rank
// stays at 1 to keep it out of the result. Context only points at Training, which must therefore
// live until the stats are built.
FBwTowerStats FBwMergeSelfTest::StatsWithEveryRank(const FBwTowerSpec& Spec, const int32 Rank) const
{
    const FBwTraining Training = LoadedRules->MakeTraining([Rank](FName) { return Rank; });
    FBwTowerStatContext Context;
    Context.MasteryRank = 1;
    Context.Rules = LoadedRules.Get();
    Context.Training = &Training;
    return BwBuildTowerStatLayers(Spec, 1, Context).TrainedStats;
}

// The engine's basic cone is the sign that the party hat look is showing; CheckLooks reads it
// before, during and after wearing.
bool FBwMergeSelfTest::ShowsCone(const ABwTowerBase& Tower)
{
    const TArray<FString> Paths = BwMergeSelfTestTrainingPrivate::MeshPaths(Tower);
    return std::any_of(Paths.begin(), Paths.end(),
                       [](const FString& Path) { return Path.Contains("BasicShapes/Cone", ESearchCase::IgnoreCase); });
}

// Any mesh other than the basic cylinder counts, and so would the cone of the party hat. That is
// why CheckLooks asks this before it puts the hat on.
bool FBwMergeSelfTest::ShowsThemedModel(const ABwTowerBase& Tower)
{
    const TArray<FString> Paths = BwMergeSelfTestTrainingPrivate::MeshPaths(Tower);
    return std::any_of(Paths.begin(), Paths.end(),
                       [](const FString& Path) {
                           return !Path.Equals("none") &&
                                  !Path.Contains("BasicShapes/Cylinder", ESearchCase::IgnoreCase);
                       });
}

// First merges a Bank and a Marksman in both directions to see what carries over, then piles Banks
// into one Railgun to test the ceiling on leech.
void FBwMergeSelfTest::CheckBankMerges()
{
    ABwTowerBase* const B1 = SpawnTower("Bank", 1);
    ABwTowerBase* const M1 = SpawnTower("Marksman", 1);
    ABwTowerBase* const M2 = SpawnTower("Marksman", 1);
    ABwTowerBase* const B2 = SpawnTower("Bank", 1);
    if (!B1 || !M1 || !M2 || !B2)
    {
        Check(false, "the Bank merge check needs a Bank and a Marksman");
    }
    else
    {
        // The Bank is the tower merged into in the first pair and the one that joins in the
        // second, so its waves must survive from either side. The earned gold must add up instead:
        // 40 + 25 = 65.
        B1->SetWavesStood(12);
        B2->SetWavesStood(7);
        B1->AddGoldEarned(40);
        M1->AddGoldEarned(25);
        ABwTowerBase* T1 = nullptr;
        ABwTowerBase* T2 = nullptr;
        GameMode->GetMerges().MergeOne(nullptr, B1, M1, &T1);
        GameMode->GetMerges().MergeOne(nullptr, M2, B2, &T2);
        // The merges' texts aren't read. A refused merge shows as a null tower, which fails the
        // checks below and prints as -1.
        for (ABwTowerBase* const Merged : {T1, T2})
        {
            if (Merged)
            {
                Towers.push_back(Merged);
            }
        }
        Check(
            T1 && T1->WavesStood == 12 && T2 && T2->WavesStood == 7,
            FString::Printf("a Bank that has stood 12 waves, merged into, makes a tower that has stood %d; a Marksman "
                            "merged with a Bank of 7 waves, %d",
                            T1 ? T1->WavesStood : -1, T2 ? T2->WavesStood : -1));
        Check(T1 && T1->GoldEarned == 65,
              FString::Printf("towers that earned 40 and 25 gold make one that has earned %lld (expected 65)",
                              static_cast<long long>(T1 ? T1->GoldEarned : -1)));
        ABwGameState* const State = GameMode->GetBwGameState();
        if (T2 && State)
        {
            // A made-up enemy with round numbers: 500 damage is half of its 1000 health and so
            // stands for 50 of its 100 bounty.
            FBwEnemyStats EnemyStats;
            EnemyStats.MaxHealth = 1000.0f;
            EnemyStats.Bounty = 100;
            FBwSimEnemy Enemy(EnemyStats);
            Enemy.Health = 1000.0f;
            const float Leech = T2->GetStats().IncomeLeech;
            const int64 G0 = State->GetGold();
            GameMode->OnLeechDamage(Enemy, T2->SimId, 500.0f);
            const int64 G1 = State->GetGold();
            // The second hit is measured together with the first, which tests that fractions carry
            // over. At a leech of 0.25 the first hit pays floor(12.5) = 12 and both together must
            // pay 25, while rounding each hit on its own would give 24.
            GameMode->OnLeechDamage(Enemy, T2->SimId, 500.0f);
            const int64 G2 = State->GetGold();
            const int32 First = static_cast<int32>(std::floor(Leech * 50.0f));
            const int32 Both = static_cast<int32>(std::floor(Leech * 100.0f));
            Check(Leech > 0.0f && G1 - G0 == First && G2 - G0 == Both,
                  FString::Printf("a Marksman with a Bank merged in (leech %.0f%%) earns %lld gold for half a 100-gold "
                                  "enemy's health (expected %d), %lld for all of it (expected %d)",
                                  Leech * 100.0f, static_cast<long long>(G1 - G0), First,
                                  static_cast<long long>(G2 - G0), Both));
        }
    }

    const UBwGameRules* const Rules = LoadedRules.Get();
    ABwTowerBase* const Bank = SpawnTower("Bank", 1);
    ABwTowerBase* Running = SpawnTower("Railgun", 3);
    if (!Bank || !Running)
    {
        Check(false, "the bank leech check needs a Bank and a Railgun");
        return;
    }
    // The two numbers are the level and the mastery rank, so this compares a Bank at level 1 and
    // level 3 without building either.
    const float Lt1 = BwGetTowerStats(Bank->Spec, 1, 1, Rules).IncomeLeech;
    const float Lt3 = BwGetTowerStats(Bank->Spec, 3, 1, Rules).IncomeLeech;
    float First = 0.0f;
    float Most = 0.0f;
    float Deepest = 0.0f;
    // Each result becomes the target of the next merge, so the Banks pile up in one tower. A
    // refused merge ends the loop with Running still at the last tower that worked.
    for (int32 Merge = 0; Merge < 8; ++Merge)
    {
        ABwTowerBase* const Next = MergeInto(Running, SpawnTower("Bank", 3));
        if (!Next)
        {
            break;
        }
        Running = Next;
        const float Leech = Running->GetStats().IncomeLeech;
        First = Merge == 0 ? Leech : First;
        Most = std::max(Most, Leech);
        // Also rates the merged spec at levels the tower hasn't reached, since a ceiling that
        // holds now could still be passed by later upgrades.
        for (const int32 Tier : {1, 10, 30})
        {
            Deepest = std::max(Deepest, BwGetTowerStats(Running->Spec, Tier, 1, Rules).IncomeLeech);
        }
    }
    const float Last = Running->GetStats().IncomeLeech;
    // 0.4001 leaves room for float error above the ceiling of 0.4. The last value must also arrive
    // at 0.4: staying below it throughout would not show that the ceiling is what stops the
    // growth.
    Check(0.0f < Lt1 && Lt1 < Lt3 && Lt3 <= 0.4f && 0.0f < First && First < 0.4f && Most <= 0.4001f &&
              Deepest <= 0.4001f && BwMergeSelfTest::NearlyEqual(Last, 0.4),
          FString::Printf("bank leech: a Bank's tiers leech %.0f%% to %.0f%%, one merged into a Railgun %.0f%%, and "
                          "eight of them at most %.0f%% (at levels 1, 10 and 30 at most %.0f%%), never past the "
                          "ceiling %.0f%%",
                          Lt1 * 100.0f, Lt3 * 100.0f, First * 100.0f, Most * 100.0f, Deepest * 100.0f, 40.0f));
}

// Replaces the first player's skill ranks twice and restores them near the end. No path returns in
// between, and a step added there must keep it that way, or the player would be left with the
// test's ranks.
void FBwMergeSelfTest::CheckTraining()
{
    using namespace BwMergeSelfTest;
    using namespace BwMergeSelfTestTrainingPrivate;
    const UBwGameRules& Rules = *LoadedRules;
    // Crit rate must be a stat node of its own; for chain and slow any skill that trains the stat
    // will do.
    const FBwSkillNode* const CritNode = FindStatNode(Rules, EBwStat::CritRate, true);
    const FBwSkillNode* const ChainNode = FindStatNode(Rules, EBwStat::ChainDamageKept, false);
    const FBwSkillNode* const SlowNode = FindStatNode(Rules, EBwStat::SlowDepth, false);
    const UBwTowerDefinition* const Kind = FindKind("Marksman");
    ABwGameState* const State = GameMode->GetBwGameState();
    ABwPlayerState* const Player =
        State && !State->PlayerArray.empty() ? Cast<ABwPlayerState>(State->PlayerArray.front().Get()) : nullptr;
    if (!CritNode || !ChainNode || !SlowNode || !Kind || !Player)
    {
        Check(false, "the skill tree checks need Crit rate, Chain damage kept and Slow depth skills, a Marksman and a "
                     "player");
        return;
    }
    bSkillTreeReady = true;
    const auto Scale = [&Rules](const FBwSkillNode& Node, const int32 Rank)
    { return Rules.GetSkillRankScale(Node.Id, Rank); };
    const FBwTowerSpec& Spec = Kind->Spec;

    const int32 TraitNodes = static_cast<int32>(std::count_if(
        Rules.SkillNodes.begin(), Rules.SkillNodes.end(), [](const FBwSkillNode& Node) { return Node.bTraitNode; }));
    const float Step = CritNode->ScalePerRankPast;
    const int32 MaxRank = Rules.GetSkillMaxRank(CritNode->Id);
    // Rank 1 gives 85% and each further rank adds one step, so rank 6 has 5 steps and rank 20 has
    // 19. With a step of 0.05 that is 1.10 and 1.80. A maximum of 1000000 is what the message
    // calls unlimited.
    Check(TraitNodes == 0 && Step > 0.0f && NearlyEqual(Scale(*CritNode, 1), 0.85) &&
              NearlyEqual(Scale(*CritNode, 6), 0.85 + 5.0 * Step) && MaxRank == 1000000 &&
              NearlyEqual(Scale(*CritNode, 20), 0.85 + 19.0 * Step),
          FString::Printf(
              "the rules have %d trait nodes (expected none: every number has its own skill since 10/10); "
              "Crit rate untrained %.0f%%, rank %d %.0f%%, rank 20 %.0f%% (expected %.0f%%, a step of %.0f%% "
              "a rank), ranks %s",
              TraitNodes, Scale(*CritNode, 1) * 100.0f, 6, Scale(*CritNode, 6) * 100.0f, Scale(*CritNode, 20) * 100.0f,
              Step * 1900.0f + 85.0f, Step * 100.0f, MaxRank == 1000000 ? "unlimited" : "CAPPED"));

    const TArray<FBwSkillRank> RanksBefore = Player->SkillRanks;
    TArray<FBwSkillRank> Ranks;
    // If Crit rate hangs on another skill, that skill is added first, at the rank which opens the
    // link, so the list is one a player could really hold.
    if (const FBwSkillNode* const Gate = FindNode(Rules, CritNode->LinkedFrom))
    {
        Ranks.push_back({Gate->Id, Rules.GetLinkRankToOpen(*CritNode)});
    }
    Ranks.push_back({CritNode->Id, 6});
    Player->SetSkillRanks(Ranks);
    // U and Other belong to nobody, O1 and O2 to the player. Comparing the pairs separates what
    // the tower has by itself from what its owner's training adds.
    ABwTowerBase* const U = SpawnSpec(Spec, -1, 1, 0);
    ABwTowerBase* const O1 = SpawnSpec(Spec, -1, 1, 0, Player);
    ABwTowerBase* const O2 = SpawnSpec(Spec, -1, 1, 0, Player);
    ABwTowerBase* const Other = SpawnSpec(Spec, -1, 1, 0);
    if (U && O1 && O2 && Other)
    {
        const float Made = U->GetStats().CritRate;
        const float S6 = Scale(*CritNode, 6);
        // Only works out the merged spec and spawns nothing. Both results must match, because a
        // merge that started from trained numbers would bake the training into the spec, where the
        // owner's ranks would scale it again.
        const float Owned = BwMergeTowers(O1, O2, Rules.Merge, Rules.Levels).Spec.Stats.CritRate;
        const float Nobody = BwMergeTowers(U, Other, Rules.Merge, Rules.Levels).Spec.Stats.CritRate;
        const FBwTowerStats Trained = O1->GetStats();
        const float Untrained = UntrainedStats(*O1).CritRate;
        const float PerCrit = AttacksPerCrit(Trained);
        // The made rate is pinned to 1.0, so the trained rate has to equal the scale of rank 6
        // itself.
        Check(NearlyEqual(Trained.CritRate, Made * S6) && NearlyEqual(Untrained, Made) && NearlyEqual(Made, 1.0) &&
                  NearlyEqual(PerCrit, Trained.CritInterval / (Made * S6)) && NearlyEqual(Owned, Nobody),
              FString::Printf("Crit rate rank %d: a player's Marksman crits at rate %.3f, one every %.2f attacks "
                              "(expected rate %.3f; %.2f untrained as made); merging two of them makes rate %.2f, as "
                              "two nobody built (%.2f)",
                              6, Trained.CritRate, PerCrit, Made * S6, Made, Owned, Nobody));
    }
    else
    {
        Check(false, "the Crit rate check's Marksmen didn't spawn");
    }

    // A copy of the Marksman that is given a chain and a slow with known values. Its upgrades are
    // cleared so that nothing but training moves the two numbers.
    FBwTowerSpec S = Spec;
    S.Stats.ChainDamageFalloff = 0.8f;
    S.Stats.SlowMultiplier = 0.6f;
    S.Upgrades.clear();
    for (const EBwTrait Trait : {EBwTrait::Chain, EBwTrait::Slow})
    {
        FBwTowerTrait& Added = S.Traits.emplace_back();
        Added.Trait = Trait;
        Added.Tier = EBwTraitTier::Secondary;
    }
    const FBwTowerStats Untrained = StatsWithEveryRank(S, 1);
    // Training scales the depth of a slow, not the speed left. At a scale of 0.85 the depth 1 -
    // 0.6 = 0.4 becomes 0.34 and leaves 66% speed, and a chain that keeps 80% keeps 68%.
    Check(NearlyEqual(Untrained.ChainDamageFalloff, Scale(*ChainNode, 1) * 0.8) &&
              NearlyEqual(Untrained.SlowMultiplier, 1.0 - Scale(*SlowNode, 1) * 0.4),
          FString::Printf("untrained, a chain keeps %.0f%% a jump (80%% as made) and a slow leaves %.0f%% speed (60%% "
                          "as made)",
                          Untrained.ChainDamageFalloff * 100.0f, Untrained.SlowMultiplier * 100.0f));
    // Starts one rank below the loop's first, so each step has an earlier value to beat. The
    // comparison is strict up to rank 1000, so the numbers must keep closing in on 0.95 and 0.65
    // without getting stuck.
    FBwTowerStats Previous = StatsWithEveryRank(S, 2);
    bool bRising = true;
    TArray<FString> Notes;
    for (const int32 Rank : {3, 7, 18, 50, 200, 1000})
    {
        const FBwTowerStats Current = StatsWithEveryRank(S, Rank);
        bRising = bRising && Current.ChainDamageFalloff > Previous.ChainDamageFalloff &&
                  Current.SlowMultiplier < Previous.SlowMultiplier && Current.ChainDamageFalloff < 0.95f &&
                  1.0f - Current.SlowMultiplier < 0.65f;
        Notes.push_back(FString::Printf("rank %d: keeps %.2f%%, leaves %.2f%%", Rank,
                                        Current.ChainDamageFalloff * 100.0f, Current.SlowMultiplier * 100.0f));
        Previous = Current;
    }
    Check(bRising,
          FString("chain and slow training rise with every rank, under their caps: ") + FString::Join(Notes, "; "));

    const FBwSkillNode* const MasteryNode = FindNode(Rules, Spec.Mastery.SkillNode);
    if (MasteryNode)
    {
        const float Base = Spec.GetStatsAtTier(3).CritMultiplier;
        float Add = 0.0f;
        // A mastery can change several stats, so only its crit multiplier amounts are summed.
        for (const FBwStatModifier& Modifier : Spec.Mastery.Modifiers)
        {
            Add += Modifier.Stat == EBwStat::CritMultiplier ? Modifier.Amount : 0.0f;
        }
        bool bAdds = true;
        TArray<FString> MasteryNotes;
        for (const int32 Rank : {6, 100, 1000})
        {
            const FBwTraining Training = Rules.MakeTraining([Rank](FName) { return Rank; });
            FBwTowerStatContext Context;
            Context.MasteryRank = Rank;
            Context.Rules = &Rules;
            Context.Training = &Training;
            const FBwTowerStats Trained = BwBuildTowerStatLayers(Spec, 3, Context).TrainedStats;
            // The mastery's amount is scaled and then added to the base. With a base of 2, an
            // amount of 1 and a scale of 1.1 that is 3.1. The tolerance is a share of the result
            // because the values grow large at rank 1000.
            const float Expected = Scale(*MasteryNode, Rank) * Add + Base;
            bAdds = bAdds && std::abs(Trained.CritMultiplier - Expected) <= 0.001f * Expected &&
                    Trained.CritRate >= Scale(*CritNode, Rank) - 0.0001f;
            MasteryNotes.push_back(FString::Printf("rank %d in both: x%.2f (expected x%.2f) at rate %.2f", Rank,
                                                   Trained.CritMultiplier, Expected, Trained.CritRate));
        }
        Check(bAdds, FString("Marksman crit with mastery and Crit rate trained adds, never multiplies: ") +
                         FString::Join(MasteryNotes, "; "));
    }

    for (const UBwTowerDefinition* const Definition : Rules.Towers)
    {
        if (!Definition || !HasRankedMastery(Definition->Spec.Mastery))
        {
            continue;
        }
        const FBwTowerSpec& Own = Definition->Spec;
        const int32 Max = Rules.GetSkillMaxRank(Own.Mastery.SkillNode);
        // One modifier that grows with rank is enough to make the mastery ranked; with none, it is
        // treated as a switch.
        const bool bRanked = std::any_of(Own.Mastery.Modifiers.begin(), Own.Mastery.Modifiers.end(),
                                         [](const FBwStatModifier& Modifier) { return Modifier.bScalesWithRank; });
        bool bEvery = true;
        if (Max >= 2)
        {
            // Compares each rank with the next, so 1 to 2, 2 to 3, 3 to 4 and 20 to 21. At least
            // one of the stats the mastery touches has to move each time, or a player would pay
            // for a rank that does nothing.
            for (const int32 Rank : {1, 2, 3, 20})
            {
                const FBwTowerStats Lower = BwGetTowerStats(Own, Own.Mastery.Level, Rank, &Rules);
                const FBwTowerStats Higher = BwGetTowerStats(Own, Own.Mastery.Level, Rank + 1, &Rules);
                bEvery = bEvery && std::any_of(Own.Mastery.Modifiers.begin(), Own.Mastery.Modifiers.end(),
                                               [&](const FBwStatModifier& Modifier) {
                                                   return std::abs(Lower.GetStat(Modifier.Stat) -
                                                                   Higher.GetStat(Modifier.Stat)) > 1e-8f;
                                               });
            }
        }
        // A ranked mastery needs more than one rank and a change at each rank tried; a switch must
        // have exactly one rank. The Max > 1 test matters because bEvery stays true when the loop
        // above is skipped.
        const bool bPassed = bRanked ? Max > 1 && bEvery : Max == 1;
        const int32 Shown = std::min(Max, 999);
        Check(bPassed,
              FString::Printf("%s mastery: %s, %d rank%s", *Own.DisplayName.ToString(),
                              bRanked ? (bEvery ? "every rank changes it" : "SOME RANKS CHANGE NOTHING") : "a switch",
                              Shown, Max == 1 ? "" : "s"));
    }

    bool bRisingBurst = true;
    // Walks from 0 to 6.0 in steps of 0.1 and stops there, since the curve is flat from the cap on
    // and a strict rise would fail.
    for (int32 K = 1; K <= 60; ++K)
    {
        bRisingBurst = bRisingBurst && BwSoftenScale(0.1f * K) > BwSoftenScale(0.1f * (K - 1));
    }
    // The expected counts follow a bend: up to 1.5 counts in full, from there to 3 by half, then
    // by a quarter. So 2 gives 1.5 + 0.25 = 1.75, 5 gives 2.25 + 0.5 = 2.75, and 6 reaches the cap
    // of 3.
    const float Points[] = {0.3f, 1.5f, 2.0f, 3.0f, 5.0f, 6.0f};
    const float Counts[] = {0.3f, 1.5f, 1.75f, 2.25f, 2.75f, 3.0f};
    bool bCounts = NearlyEqual(BwSoftenScale(99.0f), 3.0);
    for (int32 Index = 0; Index < 6; ++Index)
    {
        bCounts = bCounts && NearlyEqual(BwSoftenScale(Points[Index]), Counts[Index]);
    }
    Check(
        bCounts && bRisingBurst,
        FString::Printf("the Detonator's burst: 0.3 counts %.2f, 1.5 counts %.2f, 2 counts %.2f (1.75), 3 counts %.2f "
                        "(2.25), 5 counts %.2f (2.75), the raw ceiling %.2f meets the cap %.2f and no further, rising "
                        "all the way (%s)",
                        BwSoftenScale(0.3f), BwSoftenScale(1.5f), BwSoftenScale(2.0f), BwSoftenScale(3.0f),
                        BwSoftenScale(5.0f), BwSoftenScale(6.0f), 3.0f, bRisingBurst ? "yes" : "NO"));

    const bool bPure = State->bPureMode;
    // The flag belongs to the shared game state, so it is on only for the two readings and goes
    // back to its old value before anything is checked. The player must read as rank 1 meanwhile
    // and as rank 6 afterwards, which shows that the stored ranks weren't touched.
    State->bPureMode = true;
    const int32 PureRank = Player->GetSkillRank(CritNode->Id);
    const float Strength = TrainingStatScale(Player->GetTraining(), EBwStat::CritRate);
    State->bPureMode = bPure;
    const int32 After = Player->GetSkillRank(CritNode->Id);
    Check(PureRank == 1 && NearlyEqual(Strength, Scale(*CritNode, 1)) && After == 6,
          FString::Printf("pure mode: Crit rate rank %d (expected 1), %.0f%% strength; rank %d again after", PureRank,
                          Strength * 100.0f, After));

    if (MasteryNode)
    {
        // This list replaces the earlier one, so Crit rate is no longer trained and any extra crit
        // damage comes from the mastery alone.
        Player->SetSkillRanks({{MasteryNode->Id, 6}});
        ABwTowerBase* const K = SpawnSpec(Spec, -1, 3, 0, Player);
        ABwTowerBase* const Plain = SpawnSpec(Spec, -1, 3, 0);
        if (K && Plain)
        {
            const float Base = Plain->GetStats().CritMultiplier;
            // What a merge starts from must equal the tower nobody owns, so the owner's mastery
            // doesn't get into the merged spec.
            const float MergeStart = UntrainedStats(*K).CritMultiplier;
            Check(
                K->MasteryRank == 6 && K->GetStats().CritMultiplier > Base && NearlyEqual(MergeStart, Base),
                FString::Printf("a Marksman III at mastery rank %d crits x%.2f (x%.2f at rank 1); a merge starts from "
                                "x%.2f",
                                K->MasteryRank, K->GetStats().CritMultiplier, Base, MergeStart));
        }
    }
    // Put back before the looks check, which therefore runs with the player's own ranks.
    Player->SetSkillRanks(RanksBefore);

    CheckLooks(*Player, Spec);
}

// Asks only for a skill and at least one modifier. Whether any modifier grows with rank is left to
// the caller.
bool FBwMergeSelfTest::HasRankedMastery(const FBwTowerMastery& Mastery)
{
    return !Mastery.SkillNode.IsNone() && !Mastery.Modifiers.empty();
}

// A stat beyond the end of the table counts as scale 1, which leaves its value unchanged.
float FBwMergeSelfTest::TrainingStatScale(const FBwTraining& Training, const EBwStat Stat)
{
    const size_t Index = static_cast<size_t>(Stat);
    return Index < Training.StatScales.size() ? Training.StatScales[Index] : 1.0f;
}

// Dresses the player up in two rounds and compares tower numbers, gold and meshes. What the player
// wore is put back on each way out, including the early returns.
void FBwMergeSelfTest::CheckLooks(ABwPlayerState& Player, const FBwTowerSpec& Spec)
{
    using namespace BwMergeSelfTest;
    using namespace BwMergeSelfTestTrainingPrivate;
    const FBwCosmetics Worn = Player.Cosmetics;
    const int64 Gold0 = GameMode->GetBwGameState()->GetGoldFor(&Player);
    // One Marksman is made before the new cosmetics and one after, for the same owner, so a
    // difference in their stats could only come from what is worn.
    ABwTowerBase* const W = SpawnSpec(Spec, -1, 1, 0, &Player);
    FBwCosmetics Choice;
    Choice.Ping = "Crown";
    Choice.Pen = "Rainbow";
    Choice.Ring = "Gilded";
    Choice.Banner = "Completionist";
    Player.SetCosmetics(Choice);
    ABwTowerBase* const W2 = SpawnSpec(Spec, -1, 1, 0, &Player);
    if (!W || !W2)
    {
        Check(false, "the locker's looks check's Marksmen didn't spawn");
        Player.SetCosmetics(Worn);
        return;
    }
    const FBwTowerStats A = W->GetStats();
    const FBwTowerStats B = W2->GetStats();
    const int64 Gold = GameMode->GetBwGameState()->GetGoldFor(&Player);
    Check(SameCosmetics(Player.Cosmetics, Choice) && NearlyEqual(B.Damage, A.Damage) &&
              NearlyEqual(B.FireInterval, A.FireInterval) && NearlyEqual(B.Range, A.Range) &&
              NearlyEqual(B.CritMultiplier, A.CritMultiplier) && Gold == Gold0,
          FString::Printf("the locker's looks change no tower: a Marksman worn with the crown ping and the gilded ring "
                          "does %.1f damage every %.2fs at %.0f (%.1f, %.2fs, %.0f without), gold %lld (was %lld)",
                          B.Damage, B.FireInterval, B.Range, A.Damage, A.FireInterval, A.Range,
                          static_cast<long long>(Gold), static_cast<long long>(Gold0)));

    UBwTowerLooks* const Looks = UBwTowerLooks::Get(GameMode);
    if (!Looks)
    {
        Check(false, "prestige's looks need the tower looks subsystem in a game world");
        Player.SetCosmetics(Worn);
        return;
    }
    // Both must be read before the hat goes on, because the cone would itself count as a themed
    // model.
    const bool bThemed = ShowsThemedModel(*W);
    const bool bConeBefore = ShowsCone(*W);
    Choice.Hat = "TopHat";
    Choice.TowerLook = "PartyHatTower";
    Player.SetCosmetics(Choice);
    // Update is called by hand so that the meshes and hat parts counted right after it already
    // reflect the new choice.
    Looks->Update();
    const int32 Parts = Looks->CountHatInstances();
    // Written as a negated list of failures. The cone is demanded only if the tower showed a
    // themed model before; in a world without one, the right look name and unchanged damage are
    // enough.
    const bool bWorn = !((!ShowsCone(*W) && bThemed) || W->GetOwnerTowerLook() != FName("PartyHatTower") ||
                         !NearlyEqual(W->GetStats().Damage, A.Damage));
    const float WornDamage = W->GetStats().Damage;
    // Taken off before the result is checked, with the worn readings kept in locals. The check
    // then covers both states at once: at least four hat parts while worn, exactly none
    // afterwards, and no cone or look name left on the tower.
    Player.SetCosmetics(Worn);
    Looks->Update();
    const int32 PartsAfter = Looks->CountHatInstances();
    const bool bConeAfter = ShowsCone(*W);
    const FName LookAfter = W->GetOwnerTowerLook();
    Check(
        !bConeBefore && bWorn && Parts >= 4 && PartsAfter == 0 && !bConeAfter && LookAfter.IsNone(),
        FString::Printf("prestige's looks: with the party hat tower and the top hat worn, a Marksman is a party hat "
                        "(%s%s; not one before: %s) doing %.1f damage, %d hat parts drawn; taken off, its model again "
                        "(%s) and %d parts (it shows %s, wearing %s)",
                        bWorn ? "yes" : "NO", bThemed ? "" : ", its look only: no theme in this world",
                        bConeBefore ? "NO" : "yes", WornDamage, Parts, bConeAfter ? "STILL A CONE" : "yes", PartsAfter,
                        *FString::Join(MeshPaths(*W), ", "), *LookAfter.ToString()));
}
