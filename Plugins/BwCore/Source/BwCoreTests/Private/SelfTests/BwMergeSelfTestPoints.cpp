// The merge self test's skill points, difficulties, a Bank's payback, permissions and placement order.

#include "Engine/World.h"
#include "Match/BwGameMode.h"
#include "Match/Merges/BwMerges.h"
#include "Players/BwGameState.h"
#include "Players/BwPermissions.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwLevelRules.h"
#include "Rules/BwSkillTypes.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "SelfTests/BwMergeSelfTestRun.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "UObject/Object.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>
#include <cmath>

namespace BwMergeSelfTestPointsPrivate
{
// These checks test the loaded rules and the running game mode, and each result goes to Check as a
// pass condition with a text that prints the measured numbers. The skill point and difficulty
// checks compare the rules' answers with sums worked out here, using profiles created just for the
// test. The permission and placement checks act on the live world: they spawn players and towers,
// change ownership or order, and read back what the game says. The skill point checks run only
// when bSkillTreeReady is already set. The placement checks start by destroying the towers on the
// suite's list, so towers that other checks still need must not be on it by then.
const FBwSkillNode* FindCritRateNode(const UBwGameRules& Rules)
{
    for (const FBwSkillNode& Node : Rules.SkillNodes)
    {
        if (Node.bStatNode && Node.Stat == EBwStat::CritRate)
        {
            return &Node;
        }
    }
    return nullptr;
}
} // namespace BwMergeSelfTestPointsPrivate

// An empty name leaves the player state with whatever name it starts with. The result can be null,
// and the player is not put on a clean-up list, so the caller has to destroy it.
ABwPlayerState* FBwMergeSelfTest::SpawnTestPlayer(const FString& Name)
{
    FActorSpawnParameters Parameters;
    // Test players are spawned without a location of their own, so an overlap there must not stop
    // the spawn.
    Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    ABwPlayerState* const Player = GameMode->GetWorld()->SpawnActor<ABwPlayerState>(Parameters);
    if (Player && !Name.IsEmpty())
    {
        Player->SetPlayerName(Name);
    }
    return Player;
}

// A node missing from the plan counts as rank 1, the rank a node has before anything is bought. If
// a node were listed twice, its first entry would win.
int32 FBwMergeSelfTest::PlanRank(const TArray<FBwSkillRank>& Plan, const FName Node)
{
    for (const FBwSkillRank& Entry : Plan)
    {
        if (Entry.Node == Node)
        {
            return Entry.Rank;
        }
    }
    return 1;
}

int64 FBwMergeSelfTest::IncomeAtTier(const FBwTowerSpec& Spec, const int32 Tier) const
{
    return BwGetTowerStats(Spec, Tier, 1, LoadedRules.Get()).IncomePerWave;
}

// Takes the income at LastTier and adds the gold spent beyond it, divided by the payback waves and
// rounded half up. For example, costs of 500 at LastTier and 1250 at Tier with a payback of 20
// waves give 750 / 20 = 37.5, so 38 is added.
int64 FBwMergeSelfTest::ExpectedIncomeAtTier(const FBwTowerSpec& Spec, const int32 LastTier, const int32 Tier) const
{
    const UBwGameRules* const Rules = LoadedRules.Get();
    const double Extra = static_cast<double>(Spec.GetCostToTier(Tier, Rules) - Spec.GetCostToTier(LastTier, Rules));
    return static_cast<int64>(std::floor(Extra / Rules->Levels.IncomePaybackWaves + 0.5)) +
           IncomeAtTier(Spec, LastTier);
}

FString FBwMergeSelfTest::PermissionLetters(const ABwTowerBase& Tower, const ABwPlayerState* Player,
                                            const bool bOwnPurses)
{
    FString Letters;
    // The position in the string is the action's enum value, so reordering EBwTowerAction changes
    // the meaning of the strings that CheckPermissions compares with.
    for (int32 Action = 0; Action <= 4; ++Action)
    {
        const FBwPermission Verdict =
            BwPermissions::CheckOwner(static_cast<EBwTowerAction>(Action), &Tower, Player, bOwnPurses);
        // The message is tested first: a verdict that carries one is a refusal whatever its kind,
        // and only a silent NeedsApproval becomes "?".
        Letters += !Verdict.Message.IsEmpty() ? "n" : Verdict.Kind == EBwPermissionKind::NeedsApproval ? "?" : "y";
    }
    return Letters;
}

// Matches the letter "y" of PermissionLetters. A verdict with a message is neither this nor
// IsQuietKindTwo.
bool FBwMergeSelfTest::IsAllowed(const FBwPermission& Verdict)
{
    return Verdict.Message.IsEmpty() && Verdict.Kind != EBwPermissionKind::NeedsApproval;
}

// Matches the letter "?": the action is not refused, but somebody has to approve it first.
bool FBwMergeSelfTest::IsQuietKindTwo(const FBwPermission& Verdict)
{
    return Verdict.Message.IsEmpty() && Verdict.Kind == EBwPermissionKind::NeedsApproval;
}

void FBwMergeSelfTest::CheckSkillPoints()
{
    using namespace BwMergeSelfTestPointsPrivate;
    const UBwGameRules& Rules = *LoadedRules;
    const FBwSkillNode* const CritNode = FindCritRateNode(Rules);
    if (!CritNode || !bSkillTreeReady)
    {
        // Covered by the skill tree group's one failed check.
        return;
    }
    const int64 Sps = Rules.ScorePerSkillPoint;
    // F turns a game's score into skill score, not into points; dividing its result by Sps gives
    // points.
    const auto F = [&Rules](const int64 Score) { return Rules.GetSkillPointsForScore(Score); };

    UBwPlayerProfile* const Fresh = NewObject<UBwPlayerProfile>(GameMode);
    // One short of three points' worth must still count as two, and the single score added next
    // must tip it to three.
    Fresh->SkillScore = 3 * Sps - 1;
    const int32 E1 = Fresh->GetSkillPointsEarned(Rules);
    Fresh->SkillScore += 1;
    const int32 Earned = Fresh->GetSkillPointsEarned(Rules);
    Fresh->SetSkillRank(CritNode->Id, 3);
    // Ranks on a node the rules don't know must cost nothing, so Spent3 has to be the price of the
    // crit node alone.
    Fresh->SetSkillRank("NoSuchNode", 4);
    const int32 Spent3 = Fresh->GetSkillPointsSpent(Rules);
    Fresh->SetSkillRank(CritNode->Id, 20);
    const int32 Tier = Rules.GetSkillPriceTier(CritNode->Id);
    double Expected = 0.0;
    // Rank 1 is free, so rank 20 takes 19 purchases, K from 0 to 18, each costing the tier times
    // the growth to the power K. The sum is rounded once at the end, as rounding every rank could
    // drift from it.
    for (int32 K = 0; K <= 18; ++K)
    {
        Expected += Tier * std::pow(static_cast<double>(Rules.SkillRankCostGrowth), K);
    }
    const int32 Spent20 = Fresh->GetSkillPointsSpent(Rules);
    // E1 has to equal both 2 and the crit node's price tier, which pins that tier at 2. Rank 3 is
    // then two purchases, 2 and 2 times the growth, expected to total 4.
    Check(
        E1 == 2 && Earned == 3 && E1 == Tier && Spent3 == 4 &&
            Spent20 == static_cast<int32>(std::floor(Expected + 0.5)),
        FString::Printf("points: %d just short of 3 x %lld score, then %d; Crit (tier %d) rank 3 costs %d (an unknown "
                        "node nothing); rank 20 costs %d (expected %.0f)",
                        E1, static_cast<long long>(Sps), Earned, Tier, Spent3, Spent20, Expected));

    // Without a rate table the checks expect score to pay one for one, over a span of one skill
    // point.
    const double Rate0 = Rules.SkillPointRates.empty() ? 1.0 : Rules.SkillPointRates.front().Rate;
    const int64 Span = Rules.SkillPointRates.empty() ? Sps : Rules.SkillPointRates.front().Score;
    // Within the first band pay is proportional, so half the span pays half. The slack covers
    // rounding and an odd span: at rate 1 a span of 5 pays 5, while twice F(2) is 4.
    Check(std::llabs(F(Span) - static_cast<int64>(std::floor(Span * Rate0 + 0.5))) <= 1 &&
              std::llabs(F(Span) - 2 * F(Span / 2)) <= 2,
          FString::Printf("a game's first %lld score pays %lld skill score at the rate %.4f (half of it %lld)",
                          static_cast<long long>(Span), static_cast<long long>(F(Span)), Rate0,
                          static_cast<long long>(F(Span / 2))));

    bool bNeverFalls = true;
    bool bNeverRises = true;
    int64 PreviousPoints = 0;
    double PreviousRate = Rate0 + 1e-9;
    // Tripling covers the whole range in few steps. The limit keeps the last multiplication far
    // below the int64 maximum, and scores this size still convert to double exactly.
    for (int64 Score = 1000; Score < 4000000000000000; Score *= 3)
    {
        const int64 Points = F(Score);
        const double Rate = static_cast<double>(Points) / static_cast<double>(Score);
        bNeverFalls = bNeverFalls && Points >= PreviousPoints;
        bNeverRises = bNeverRises && Rate <= PreviousRate + 1e-9;
        PreviousPoints = Points;
        PreviousRate = Rate;
    }
    const int64 Late = F(40000000000000);
    const int64 Plateau = F(540000000) - F(40000000);
    // The plateau spans 500 million score and must pay less than 50 million would at the starting
    // rate. From 6 to 18 million the curve must still pay over 40% of that rate: 4.8 of 12
    // million.
    Check(
        bNeverFalls && bNeverRises && F(4000000000000) < Late && F(18000000) < F(40000000) &&
            static_cast<double>(Plateau) < Rate0 * 50000000.0 &&
            static_cast<double>(F(18000000) - F(6000000)) > Rate0 * 4800000.0,
        FString::Printf("the pay curve: never falls (%s), pay per score never rises (%s), still rises at 40 trillion "
                        "score (%lld), %lld at 18 million and %lld at 40 million; 40 to 540 million score pays under a "
                        "tenth of the start's rate (%lld)",
                        bNeverFalls ? "yes" : "NO", bNeverRises ? "yes" : "NO", static_cast<long long>(Late),
                        static_cast<long long>(F(18000000)), static_cast<long long>(F(40000000)),
                        static_cast<long long>(Plateau)));

    const auto PointsOf = [&](const int64 Score) { return static_cast<double>(F(Score)) / static_cast<double>(Sps); };
    // These samples keep their fraction, while GetFlatSkillPointsForScore must drop it: something
    // between 4.4 and 4.8 has to come out as 4. The windows are tied to the rate table and
    // ScorePerSkillPoint, so retuning either may mean moving them.
    const double Hundred = PointsOf(5800000);
    const double Thirty = PointsOf(300000);
    const double Pellan = PointsOf(1056137);
    Check(Rules.GetFlatSkillPointsForScore(F(5800000)) == 4 && 4.4 < Hundred && Hundred < 4.8 && 0.1 < Thirty &&
              Thirty < 0.4 && 0.6 < Pellan && Pellan < 1.0,
          FString::Printf("a wave-100 game (5.8m) pays %.2f points, a wave-30 one (0.3m) %.2f, Pellan's wave-72 Easy "
                          "game (1,056,137) %.2f",
                          Hundred, Thirty, Pellan));

    bool bBackwards = Rules.GetScoreForSkillPoints(0) == 0;
    for (const int64 Target : {int64{1}, Sps / 2, Sps, 3 * Sps, 30 * Sps, 400 * Sps})
    {
        const int64 Score = Rules.GetScoreForSkillPoints(Target);
        // The score found must reach the target, and one a millionth lower, by at least 1, must
        // not exceed it: 5,000,000 is tested against 4,999,995. Equality is allowed because
        // rounding lets neighbouring scores pay the same. Scores of 0 and 1 skip the second test.
        bBackwards = bBackwards && F(Score) >= Target &&
                     (Score <= 1 || F(Score - std::max<int64>(1, Score / 1000000)) <= Target);
    }
    Check(bBackwards, "the score a game needs for a skill score is the pay curve run backwards (just enough, to a part "
                      "in a million)");

    UBwPlayerProfile* const Older = NewObject<UBwPlayerProfile>(GameMode);
    // Only the lifetime score is set and SkillScore stays as created, so earning 7 points shows
    // that the old total still counts after TidyAfterLoad.
    Older->LifetimeScore = 7 * Sps;
    Older->TidyAfterLoad();
    const int32 Kept = Older->GetSkillPointsEarned(Rules);
    Check(Kept == 7, FString::Printf("an older profile with 7 points' worth of lifetime score keeps %d points", Kept));
}

void FBwMergeSelfTest::CheckDifficultiesAndPayback()
{
    const UBwGameRules& Rules = *LoadedRules;
    const FBwDifficultyPreset* const Easy = Rules.FindDifficultyPreset("Easy");
    const FBwDifficultyPreset* const Medium = Rules.FindDifficultyPreset("Medium");
    const FBwDifficultyPreset* const Hard = Rules.FindDifficultyPreset("Hard");
    const bool bTuned =
        Easy && Medium && Hard && Easy->SkillPoints == 0 && Medium->SkillPoints == 25 && Hard->SkillPoints == 100;
    // The fallback lets the plan be worked out even without a Medium preset; bTuned then fails the
    // check below.
    const int32 Points = Medium ? Medium->SkillPoints : 25;
    const TArray<FBwSkillRank> Plan = Rules.PlanSkillRanks(Points, 0);
    const auto RankOf = [&Plan](const FName Node) { return PlanRank(Plan, Node); };
    int32 Spent = 0;
    // If no open node can take another rank, Cheapest stays at this maximum and any leftover
    // points are accepted.
    int32 LowestOpen = 2147483647;
    int32 Cheapest = 2147483647;
    int32 HighestOpen = 1;
    for (const FBwSkillNode& Node : Rules.SkillNodes)
    {
        const int32 Rank = PlanRank(Plan, Node.Id);
        Spent += Rules.GetNodeRankCost(Node.Id, Rank);
        // Only an open node below its top rank could still take points. The plan is complete when
        // what is left can't pay for the cheapest of these: with 23 of 25 spent, that rank must
        // cost 3 or more.
        if (Rank < Rules.GetSkillMaxRank(Node.Id) && Rules.IsSkillNodeOpen(Node.Id, RankOf))
        {
            LowestOpen = std::min(LowestOpen, Rank);
            Cheapest = std::min(Cheapest, Rules.GetSkillRankPrice(Node.Id, Rank));
            HighestOpen = std::max(HighestOpen, Rank);
        }
    }
    // FilterOpenRanks drops ranks on closed nodes, so an unchanged size means the plan bought none
    // of those.
    const bool bAllOpen = Rules.FilterOpenRanks(Plan).size() == Plan.size();
    Check(bTuned && Points >= Spent && Points - Spent < Cheapest && bAllOpen && Rules.PlanSkillRanks(0, 0).empty(),
          FString::Printf("difficulties are tuned for 0, 25 and 100 skill points (%s); 25 spread into open nodes (%s) "
                          "spend %d (open ranks %d to %d, %d left, the next rank costing %d), and none buys nothing",
                          bTuned ? "they are" : "NOT", bAllOpen ? "yes" : "NO", Spent, LowestOpen, HighestOpen,
                          Points - Spent, Cheapest));

    const UBwTowerDefinition* Bank = nullptr;
    for (const UBwTowerDefinition* const Kind : Rules.Towers)
    {
        // The kind is recognised by its leading trait and not by its name, so renaming it doesn't
        // affect the check. Empty entries in the list are passed over.
        const TOptional<EBwTrait> Primary = Kind ? Kind->Spec.GetPrimaryTrait() : TOptional<EBwTrait>();
        if (Primary && *Primary == EBwTrait::Income)
        {
            Bank = Kind;
            break;
        }
    }
    if (!Bank)
    {
        Check(false, "the Bank check needs a tower led by Income");
        return;
    }
    const FBwTowerSpec& Spec = Bank->Spec;
    // Tier 1 comes before the first listed upgrade, so three upgrades end at tier 4. The payback
    // formula starts from this tier's income.
    const int32 Last = static_cast<int32>(Spec.Upgrades.size()) + 1;
    const float Waves = Rules.Levels.IncomePaybackWaves;
    const int64 At10 = IncomeAtTier(Spec, 10);
    const int64 At30 = IncomeAtTier(Spec, 30);
    const int64 Expected10 = ExpectedIncomeAtTier(Spec, Last, 10);
    const int64 Expected30 = ExpectedIncomeAtTier(Spec, Last, 30);
    // A difference of one gold is allowed for rounding.
    Check(Waves > 0.0f && std::llabs(Expected10 - At10) <= 1 && std::llabs(Expected30 - At30) <= 1,
          FString::Printf("a Bank's levels pay back their cost over %g waves: %lld a wave at tier %d, %lld at level 10 "
                          "(%lld expected), %lld at level 30 (%lld expected)",
                          Waves, static_cast<long long>(IncomeAtTier(Spec, Last)), Last, static_cast<long long>(At10),
                          static_cast<long long>(Expected10), static_cast<long long>(At30),
                          static_cast<long long>(Expected30)));
}

// The order matters: the letters for an owner who is present are collected before Anna is
// destroyed, and those for an absent owner afterwards, on the same tower.
void FBwMergeSelfTest::CheckPermissions()
{
    const UBwTowerDefinition* const Kind = FindKind("Marksman");
    ABwPlayerState* Anna = SpawnTestPlayer("Anna");
    ABwPlayerState* const Ben = SpawnTestPlayer(FString());
    ABwTowerBase* const T = Kind && Anna ? SpawnSpec(Kind->Spec, -1, 1, 0, Anna) : nullptr;
    if (!Kind || !Anna || !Ben || !T)
    {
        Check(false, "the permission checks need a Marksman and two players");
        // Either player may be the one that failed to spawn, so each is tested before it is
        // destroyed.
        for (ABwPlayerState* const Player : {Anna, Ben})
        {
            if (Player)
            {
                Player->Destroy();
            }
        }
        return;
    }
    const FString Shared = PermissionLetters(*T, Ben, false);
    const FString Purses = PermissionLetters(*T, Ben, true);
    bool bHers = true;
    for (int32 Action = 0; Action <= 4; ++Action)
    {
        const EBwTowerAction Which = static_cast<EBwTowerAction>(Action);
        // Separate purses are the stricter setting, and even then the owner and a null player,
        // which stands for the game itself, may do all five actions.
        bHers = bHers && IsAllowed(BwPermissions::CheckOwner(Which, T, Anna, true)) &&
                IsAllowed(BwPermissions::CheckOwner(Which, T, nullptr, true));
    }

    if (ABwGameState* const State = GameMode->GetBwGameState())
    {
        // The match is still running, so its own flag is saved here and put back once the three
        // verdicts are in.
        const bool bWatching = State->bWatching;
        State->bWatching = true;
        const FBwPermission A = BwPermissions::CheckTowerAction(EBwTowerAction::Upgrade, T, Anna);
        // At other times Ben's merge would only ask for approval. While watching it has to be an
        // outright refusal, which is why B is also tested against the quiet request.
        const FBwPermission B = BwPermissions::CheckTowerAction(EBwTowerAction::Merge, T, Ben);
        State->bWatching = false;
        const FBwPermission C = BwPermissions::CheckTowerAction(EBwTowerAction::Upgrade, T, Anna);
        State->bWatching = bWatching;
        Check(!IsAllowed(A) && !IsAllowed(B) && !IsQuietKindTwo(B) && IsAllowed(C),
              FString::Printf("watching the AI play, a person may do nothing to a tower, even their own (\"%s\"), and "
                              "may again after",
                              *A.Message));
    }

    if (ABwPlayerState* const Third = SpawnTestPlayer(FString()))
    {
        // Three owners contribute one tower each. The first merge joins Anna's and Ben's, the
        // second adds the third player's, so M2 shows whether rights survive a merge of a merge.
        ABwTowerBase* const N1 = SpawnSpec(Kind->Spec, -1, 1, 0, Anna);
        ABwTowerBase* const N2 = SpawnSpec(Kind->Spec, -1, 1, 0, Ben);
        ABwTowerBase* const N3 = SpawnSpec(Kind->Spec, -1, 1, 0, Third);
        ABwTowerBase* M1 = nullptr;
        ABwTowerBase* M2 = nullptr;
        GameMode->GetMerges().MergeOne(nullptr, N1, N2, &M1);
        const bool bBen = M1 && IsAllowed(BwPermissions::CheckOwner(EBwTowerAction::Upgrade, M1, Ben, true)) &&
                          IsAllowed(BwPermissions::CheckOwner(EBwTowerAction::ChooseWay, M1, Ben, true));
        if (M1)
        {
            // This tower comes from MergeOne and not from SpawnSpec, so it is listed by hand. M2
            // is never listed and is destroyed below instead.
            Towers.push_back(M1);
            GameMode->GetMerges().MergeOne(nullptr, N3, M1, &M2);
        }
        const bool bBoth = M2 && IsAllowed(BwPermissions::CheckOwner(EBwTowerAction::Upgrade, M2, Ben, true)) &&
                           IsAllowed(BwPermissions::CheckOwner(EBwTowerAction::Upgrade, M2, Anna, true));
        Check(bBen && bBoth, FString::Printf("Ben may upgrade (and choose the way of) the tower his Marksman went into "
                                             "(%s), and he and Anna the one that went into next (%s)",
                                             bBen ? "yes" : "no", bBoth ? "yes" : "no"));
        if (M2)
        {
            M2->Destroy();
        }
        Third->Destroy();
    }

    // Anna leaves: her tower stays, with her name on it.
    Anna->Destroy();
    // Clears the pointer so that nothing further down can use the destroyed player.
    Anna = nullptr;
    const FString AwayShared = PermissionLetters(*T, Ben, false);
    const FString AwayPurses = PermissionLetters(*T, Ben, true);
    // With Anna present and shared gold, Ben may upgrade and ask to merge; with separate purses he
    // may only ask. Once she is gone, shared gold also opens targeting, selling and merging to him
    // but not the way, while separate purses refuse him everything.
    Check(Shared.Equals("ynnn?", ESearchCase::IgnoreCase) && Purses.Equals("nnnn?", ESearchCase::IgnoreCase) &&
              AwayShared.Equals("ynyyy", ESearchCase::IgnoreCase) &&
              AwayPurses.Equals("nnnnn", ESearchCase::IgnoreCase) && bHers,
          FString::Printf(
              "Anna's Marksman to Ben (upgrade, way, targeting, sell, merge): shared gold %s, purses %s; Anna "
              "away: %s, %s; always hers and the game's",
              *Shared, *Purses, *AwayShared, *AwayPurses));
    Ben->Destroy();
}

void FBwMergeSelfTest::CheckPlacementOrder()
{
    // Only the suite's own towers go: the match's stay where the guard will look for them.
    const TArray<ABwTowerBase*> Standing = Towers;
    for (ABwTowerBase* const Tower : Standing)
    {
        DestroyTower(Tower);
    }
    const UBwTowerDefinition* Kind = nullptr;
    // Any kind will do here, since only the order of the towers is tested.
    for (const UBwTowerDefinition* const Entry : LoadedRules->Towers)
    {
        if (Entry)
        {
            Kind = Entry;
            break;
        }
    }
    if (!Kind)
    {
        Check(false, "placement order can't be checked: the rules have no tower kind to build");
        return;
    }
    TArray<ABwTowerBase*> Four;
    for (int32 Index = 0; Index < 4; ++Index)
    {
        if (ABwTowerBase* const Tower = SpawnSpec(Kind->Spec, -1, 1, 0))
        {
            Four.push_back(Tower);
        }
    }
    // Failed spawns were left out of the list, so its size shows them. The fixed indices below
    // need all four.
    if (Four.size() < 4)
    {
        Check(false, "placement order can't be checked: four towers didn't spawn");
        return;
    }
    DestroyTower(Four[1]);
    ABwTowerBase* const Fifth = SpawnSpec(Kind->Spec, -1, 1, 0);
    // The towers left must keep their order and the new one must come last. If it took over the
    // freed place instead, the list would read first, fifth, third, fourth and the check would
    // fail.
    const TArray<ABwTowerBase*> Expected = {Four[0], Four[2], Four[3], Fifth};
    TArray<ABwTowerBase*> Listed;
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(GameMode))
    {
        // The registry can also hold the match's own towers, so only the expected ones are kept,
        // in the order the registry gives them.
        if (std::find(Expected.begin(), Expected.end(), Tower) != Expected.end())
        {
            Listed.push_back(Tower);
        }
    }
    Check(Listed == Expected, FString::Printf("after the second of four is sold, a fifth steps last (%d towers in "
                                              "placement order)",
                                              static_cast<int32>(Listed.size())));
}
