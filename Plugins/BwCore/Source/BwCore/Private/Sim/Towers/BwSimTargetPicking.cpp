#include "Sim/State/BwSimState.h"

#include "FrameProfile/BwFrameProfile.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwEnemyQueries.h"
#include "Sim/State/BwLookups.h"
#include "Sim/Towers/BwNearestNotExcluded.h"
#include "Sim/Towers/BwSimTowers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace BwSimTargetPickingPrivate
{
// Lifts a preferred enemy above every unpreferred one whatever its progress.
constexpr double PreferredBonus = 10000000.0;
constexpr float FirstNearestRadius = 1000.0f;
// The outward search stops once its radius has reached this.
constexpr float LastNearestRadius = 1000000.0f;
// Added to the radius of a search for an enemy nearer than a bound, against the float's rounding of its root.
constexpr float NearerThanMargin = 1.0f;

bool IsBurning(const FBwSimEnemy& Enemy)
{
    return Enemy.Burn.Stacks > 0;
}

bool IsPoisoned(const FBwSimEnemy& Enemy)
{
    return Enemy.Poison.Stacks > 0;
}

bool IsSlowed(const FBwSimEnemy& Enemy)
{
    return Enemy.bSlowed || Enemy.bChilled || !Enemy.TimedSlows.empty();
}

bool IsSundered(const FBwSimEnemy& Enemy)
{
    return Enemy.TowerSunder > 0.0f;
}

// What a tower puts on the enemies it attacks, as far as Unafflicted asks.
struct FAfflictions
{
    bool bBurn = false;
    bool bPoison = false;
    bool bSlow = false;
    bool bSunder = false;

    explicit FAfflictions(const FBwTowerSpec& Spec)
        : bBurn(Spec.HasTrait(EBwTrait::Burn)), bPoison(Spec.HasTrait(EBwTrait::Poison)),
          bSlow(Spec.HasTrait(EBwTrait::Slow) || Spec.HasTrait(EBwTrait::FrostNova)),
          bSunder(Spec.HasTrait(EBwTrait::Sunder))
    {
    }

    // An enemy free of this tower's own statuses or, for a tower that applies none, of every status.
    bool IsUnafflicted(const FBwSimEnemy& Enemy) const
    {
        if (!bBurn && !bPoison && !bSlow && !bSunder)
        {
            return !IsBurning(Enemy) && !IsPoisoned(Enemy) && !IsSlowed(Enemy) && !IsSundered(Enemy);
        }
        return !(bBurn && IsBurning(Enemy)) && !(bPoison && IsPoisoned(Enemy)) && !(bSlow && IsSlowed(Enemy)) &&
               !(bSunder && IsSundered(Enemy));
    }
};

// The enemy chosen so far.
struct FChoice
{
    const FBwSimEnemy* Enemy = nullptr;
    bool bMarked = false;
    double Score = 0.0;
    // No candidate offered in any order had a score that is not a number.
    bool bAllNumbers = true;

    // Whether a candidate of this mark and score wins over the choice when the candidates come in id order: a
    // marked one first, then the higher score; on equal scores the earlier stays.
    bool IsBeatenInTurn(const bool bOtherMarked, const double OtherScore) const
    {
        return !Enemy || (bOtherMarked && !bMarked) || (bOtherMarked == bMarked && OtherScore > Score);
    }
    // The same whatever order the candidates come in: of equals, the lowest id is the one id order meets first.
    // Needs scores that are numbers, which all compare with each other.
    bool IsBeatenInAnyOrder(const bool bOtherMarked, const double OtherScore, const int32 OtherId) const
    {
        return IsBeatenInTurn(bOtherMarked, OtherScore) ||
               (bOtherMarked == bMarked && OtherScore == Score && OtherId < Enemy->Id);
    }
    // A candidate that comes in no set order; past one whose score is not a number none is taken.
    void Offer(const FBwSimEnemy& Candidate, const bool bCandidateMarked, const double CandidateScore)
    {
        if (!bAllNumbers)
        {
            return;
        }
        if (std::isnan(CandidateScore))
        {
            bAllNumbers = false;
        }
        else if (IsBeatenInAnyOrder(bCandidateMarked, CandidateScore, Candidate.Id))
        {
            Take(Candidate, bCandidateMarked, CandidateScore);
        }
    }
    // A candidate that comes in id order.
    void OfferInTurn(const FBwSimEnemy& Candidate, const bool bCandidateMarked, const double CandidateScore)
    {
        if (IsBeatenInTurn(bCandidateMarked, CandidateScore))
        {
            Take(Candidate, bCandidateMarked, CandidateScore);
        }
    }
    void Take(const FBwSimEnemy& Candidate, const bool bCandidateMarked, const double CandidateScore)
    {
        Enemy = &Candidate;
        bMarked = bCandidateMarked;
        Score = CandidateScore;
    }
};

// FChoice for candidates that no mark lifts (their bMarked is always false): the best score, of equals the lowest id.
// Starts below every number and above every id, so that the first candidate in no set order wins without a test of
// its own; a score that is not a number wins no test, and is told on the way out of it.
struct FUnmarkedChoice
{
    const FBwSimEnemy* Enemy = nullptr;
    double Score = -std::numeric_limits<double>::infinity();
    int64 Id = std::numeric_limits<int64>::max();
    bool bAllNumbers = true;

    // Past a score that is not a number the choice is thrown away: the candidates after it may still be offered.
    [[gnu::always_inline]] void Offer(const FBwSimEnemy& Candidate, bool /*bMarked*/, const double CandidateScore)
    {
        // The choice's score is always a number: one that is neither above, equal nor below it is none.
        if (CandidateScore > Score || (CandidateScore == Score && Candidate.Id < Id))
        {
            Take(Candidate, CandidateScore);
        }
        else if (!(CandidateScore <= Score))
        {
            bAllNumbers = false;
        }
    }
    // FChoice::OfferInTurn, its marks left out.
    void OfferInTurn(const FBwSimEnemy& Candidate, bool /*bMarked*/, const double CandidateScore)
    {
        if (!Enemy || CandidateScore > Score)
        {
            Take(Candidate, CandidateScore);
        }
    }
    void Take(const FBwSimEnemy& Candidate, const double CandidateScore)
    {
        Enemy = &Candidate;
        Score = CandidateScore;
        Id = Candidate.Id;
    }
};

// Weighs the grid's candidates around the point, those that pass InRange (a test as BwVisitNearCellRecords takes), with
// Weigh(Enemy, bOutMarked, OutScore) (false to pass one over) into Choice (FChoice, or FUnmarkedChoice where Weigh
// marks no one) as a walk in id order would, counting the search and every enemy the cells held. The cells are weighed
// as they come: of scores that are numbers the best and lowest id wins whatever their order, and on a board where
// enemies die and spawn all the time putting the cells' ids in order costs more than weighing them. A score that is not
// a number compares with nothing and makes the pick hang on order: then the candidates are gathered in id order and
// weighed again in turn.
template <class TChoice, class TInRange, class TWeigh>
void WeighGridCandidates(const FBwSimState& State, const FVector& Point, const float Radius, TInRange&& InRange,
                         TWeigh&& Weigh, TChoice& Choice)
{
    BwFrameProfile::AddCount(EBwFrameCounter::TargetSearches, 1);
    const int64 Scanned = BwVisitNearGridEnemies(State, Point, Radius, InRange,
                                                 [&](const int32, const FBwSimEnemy& Enemy)
                                                 {
                                                     bool bMarked = false;
                                                     double Score = 0.0;
                                                     if (Weigh(Enemy, bMarked, Score))
                                                     {
                                                         Choice.Offer(Enemy, bMarked, Score);
                                                     }
                                                 });
    BwFrameProfile::AddCount(EBwFrameCounter::EnemiesScanned, Scanned);
    if (Choice.bAllNumbers)
    {
        return;
    }
    Choice = TChoice();
    TArray<int32>& Ids = BwCombatScratchOf(State).TargetIds;
    Ids.clear();
    BwGatherGridEnemies(State, Point, Radius, InRange, Ids);
    // Nothing is added or purged while the candidates are weighed.
    const FBwEnemyLookup Lookup(State);
    for (const int32 EnemyId : Ids)
    {
        const FBwSimEnemy& Enemy = *Lookup.Find(EnemyId);
        bool bMarked = false;
        double Score = 0.0;
        if (Weigh(Enemy, bMarked, Score))
        {
            Choice.OfferInTurn(Enemy, bMarked, Score);
        }
    }
}
} // namespace BwSimTargetPickingPrivate

namespace BwSimTargetPickingPrivate
{
// The pick's range test, a test as BwVisitNearCellRecords takes: alive, and not beyond the range by the squared
// distance across the ground. Not beyond rather than within, so that a distance that is no number still passes.
struct FIsInPickRange
{
    FVector Point;
    double RangeSquared = 0.0;

    [[gnu::always_inline]] bool operator()(const FBwSimEnemy& Enemy) const
    {
        return (static_cast<unsigned>(!(BwDistSquared2DOf(Enemy, Point) > RangeSquared)) &
                static_cast<unsigned>(BwIsAliveUnbranched(Enemy))) != 0;
    }

#if defined(__SSE2__)
    // The test of two records at once, so that a batch takes them two at a time: BwDistSquared2DOf's values compared
    // as "not greater", so the same answers as the test of one.
    struct FPair
    {
        using FAnswers = FBwIsLivingWithinRadius::FPair::FAnswers;

        __m128d Point;
        __m128d RangeSquared;

        [[gnu::always_inline]] FAnswers operator()(const FBwSimEnemy& First, const FBwSimEnemy& Second) const
        {
            const unsigned InRange = static_cast<unsigned>(
                _mm_movemask_pd(_mm_cmpngt_pd(BwDistSquared2DPairOf(First, Second, Point), RangeSquared)));
            return {InRange & 1u & static_cast<unsigned>(BwIsAliveUnbranched(First)),
                    (InRange >> 1) & static_cast<unsigned>(BwIsAliveUnbranched(Second))};
        }
    };
    [[gnu::always_inline]] FPair MakePair() const
    {
        return {_mm_loadu_pd(&Point.X), _mm_set1_pd(RangeSquared)};
    }
#endif
};

// What a pick asks of every candidate besides its score.
struct FPickQuery
{
    const FBwSimState& State;
    FVector Point;
    float Range = 0.0f;
    double RangeSquared = 0.0;
    const TArray<int32>* ExcludeIds = nullptr;
    bool bMarkWindow = false;
};

// PickTarget with the score of one targeting mode, ScoreOf(Enemy): the mode is asked once a pick, not once a
// candidate. bPlain: the pick excludes no one and no mark is live, so a candidate is only scored; most picks are
// such, and their candidates then skip the two tests.
template <bool bPlain, class TScore>
int32 PickByScoreOf(const FPickQuery& Query, const TScore& ScoreOf)
{
    const FBwSimState& State = Query.State;
    // Out of range is what turns most of the grid's enemies away, so it comes first, as the cell walk's branch-free
    // first pass. The test's point and range serve the held enemies as well, rather than copies of their own.
    const FIsInPickRange IsInRange{Query.Point, Query.RangeSquared};
    const FVector& Point = IsInRange.Point;
    const double& RangeSquared = IsInRange.RangeSquared;
    const auto Weigh = [&](const FBwSimEnemy& Enemy, bool& bOutMarked, double& OutScore)
    {
        if constexpr (!bPlain)
        {
            if (BwIsExcluded(Query.ExcludeIds, Enemy.Id))
            {
                return false;
            }
            bOutMarked = Query.bMarkWindow && Enemy.MarkEndTime > State.SimTime;
        }
        OutScore = ScoreOf(Enemy);
        return true;
    };
    std::conditional_t<bPlain, FUnmarkedChoice, FChoice> Choice;
    WeighGridCandidates(State, Point, Query.Range, IsInRange, Weigh, Choice);
    // The held ones come after the grid's, in list order.
    BwVisitHeldEnemies(State,
                       [&](const FBwSimEnemy& Enemy)
                       {
                           bool bMarked = false;
                           double Score = 0.0;
                           if (!(FVector::DistSquared2D(Enemy.Location, Point) > RangeSquared) &&
                               Weigh(Enemy, bMarked, Score))
                           {
                               Choice.OfferInTurn(Enemy, bMarked, Score);
                           }
                       });
    return Choice.Enemy ? Choice.Enemy->Id : 0;
}

// PickByScoreOf with exclusions or marks: the fewer picks, kept out of the way of the plain ones' code.
template <class TScore>
[[gnu::cold, gnu::noinline]] int32 PickByScoreAsking(const FPickQuery& Query, const TScore& ScoreOf)
{
    return PickByScoreOf<false>(Query, ScoreOf);
}

template <class TScore>
int32 PickByScore(const FPickQuery& Query, const TScore& ScoreOf)
{
    return !Query.ExcludeIds && !Query.bMarkWindow ? PickByScoreOf<true>(Query, ScoreOf)
                                                   : PickByScoreAsking(Query, ScoreOf);
}

// The modes that score by progress, Progress(Enemy): the way walked or, negated, the way left. Which of the two is
// known once a pick, so that its candidates do not ask. First also stands for a mode that is none of them.
template <class TProgress>
int32 PickByProgress(const FPickQuery& Query, const EBwTargetingMode Mode, const FBwTowerSpec& Spec,
                     const TProgress& Progress)
{
    switch (Mode)
    {
    case EBwTargetingMode::Last:
        return PickByScore(Query, [&Progress](const FBwSimEnemy& Enemy) { return -Progress(Enemy); });
    case EBwTargetingMode::Unafflicted:
    {
        const FAfflictions Afflictions(Spec);
        return PickByScore(Query, [&Progress, &Afflictions](const FBwSimEnemy& Enemy)
                           { return Progress(Enemy) + (Afflictions.IsUnafflicted(Enemy) ? PreferredBonus : 0.0); });
    }
    case EBwTargetingMode::BossFirst:
        return PickByScore(Query, [&Progress](const FBwSimEnemy& Enemy)
                           { return Progress(Enemy) + (Enemy.Stats.bBoss ? PreferredBonus : 0.0); });
    case EBwTargetingMode::GuardedLast:
        return PickByScore(Query, [&Progress](const FBwSimEnemy& Enemy)
                           { return Progress(Enemy) + (Enemy.GuardianId == 0 ? PreferredBonus : 0.0); });
    case EBwTargetingMode::First:
    default:
        return PickByScore(Query, Progress);
    }
}
} // namespace BwSimTargetPickingPrivate

int32 PickTarget(const FBwSimState& State, const FVector& Point, const float Range, const EBwTargetingMode Mode,
                 const TArray<int32>* const ExcludeIds, const FBwTowerSpec& Spec)
{
    using namespace BwSimTargetPickingPrivate;
    const FBwScopedPhaseTimer Timer(EBwFramePhase::DeepTargetSearch);
    const FPickQuery Query{
        .State = State,
        .Point = Point,
        .Range = Range,
        .RangeSquared = static_cast<double>(Range) * static_cast<double>(Range),
        .ExcludeIds = ExcludeIds,
        .bMarkWindow = State.SimTime < State.LatestMarkEnd,
    };
    switch (Mode)
    {
    case EBwTargetingMode::Strongest:
        return PickByScore(Query, [](const FBwSimEnemy& Enemy) { return static_cast<double>(Enemy.Health); });
    case EBwTargetingMode::Closest:
        return PickByScore(Query, [Point](const FBwSimEnemy& Enemy)
                           { return -FVector::DistSquared2D(Enemy.Location, Point); });
    case EBwTargetingMode::Weakest:
        return PickByScore(Query, [](const FBwSimEnemy& Enemy) { return -static_cast<double>(Enemy.Health); });
    case EBwTargetingMode::Fastest:
        return PickByScore(Query, [](const FBwSimEnemy& Enemy) { return Enemy.Stats.Speed * Enemy.GetSpeedFactor(); });
    default:
        break;
    }
    // On open ground or several lanes, routes differ in length: the way left compares across them.
    if (State.GroundGrid != nullptr || State.Lanes.size() > 1)
    {
        return PickByProgress(Query, Mode, Spec,
                              [&State](const FBwSimEnemy& Enemy)
                              { return -static_cast<double>(State.GetDistanceToGoal(Enemy)); });
    }
    return PickByProgress(Query, Mode, Spec,
                          [](const FBwSimEnemy& Enemy) { return static_cast<double>(Enemy.Distance); });
}

FBwSimEnemy* FindNearestTarget(FBwSimState& State, const FVector& Point,
                               const TFunction<bool(const FBwSimEnemy&)>& Filter, float* const OutDistanceSquared)
{
    using namespace BwSimTargetPickingPrivate;
    if (OutDistanceSquared)
    {
        *OutDistanceSquared = std::numeric_limits<float>::max();
    }
    if (State.EnemyGrid.empty())
    {
        return nullptr;
    }
    const FBwSimEnemy* Nearest = nullptr;
    double NearestSquared = 0.0;
    for (float Radius = FirstNearestRadius;; Radius *= 2.0f)
    {
        Nearest = nullptr;
        // The cells come in no set order: of two as near the smaller id wins, as the first in id order would. The
        // filter runs only for an enemy that would win.
        const auto Offer = [&](const int32 EnemyId, const FBwSimEnemy& Enemy)
        {
            if (!Enemy.IsAlive())
            {
                return;
            }
            const double DistanceSquared = FVector::DistSquared2D(Enemy.Location, Point);
            if (Nearest &&
                !(DistanceSquared < NearestSquared || (DistanceSquared == NearestSquared && EnemyId < Nearest->Id)))
            {
                return;
            }
            if (Filter(Enemy))
            {
                Nearest = &Enemy;
                NearestSquared = DistanceSquared;
            }
        };
        const int64 Scanned = BwVisitGridEnemies(State, Point, Radius, Offer);
        BwFrameProfile::AddCount(EBwFrameCounter::EnemiesScanned, Scanned);
        const double RadiusSquared = static_cast<double>(Radius) * static_cast<double>(Radius);
        if ((Nearest && NearestSquared <= RadiusSquared) || Radius >= LastNearestRadius)
        {
            break;
        }
    }
    if (!Nearest)
    {
        return nullptr;
    }
    if (OutDistanceSquared)
    {
        *OutDistanceSquared = static_cast<float>(NearestSquared);
    }
    return State.FindEnemy(Nearest->Id);
}

bool FindTargetNearerThan(const FBwSimState& State, const FVector& Point, const float BelowSquared,
                          float& OutDistanceSquared)
{
    using namespace BwSimTargetPickingPrivate;
    const double Below = static_cast<double>(BelowSquared);
    if (!(Below > 0.0))
    {
        return false;
    }
    // Every enemy nearer than the bound stands within the radius; the margin only widens the cells read.
    const float Radius = static_cast<float>(std::sqrt(Below)) + NearerThanMargin;
    double NearestSquared = Below;
    // The nearest can only come down from the bound: one not nearer than it is never taken.
    const auto IsLivingNearer = [Point, Below](const FBwSimEnemy& Enemy)
    {
        return (static_cast<unsigned>(FVector::DistSquared2D(Enemy.Location, Point) < Below) &
                static_cast<unsigned>(BwIsAliveUnbranched(Enemy))) != 0;
    };
    const int64 Scanned = BwVisitNearGridEnemies(State, Point, Radius, IsLivingNearer,
                                                 [&](const int32 /*EnemyId*/, const FBwSimEnemy& Enemy)
                                                 {
                                                     const double DistanceSquared =
                                                         FVector::DistSquared2D(Enemy.Location, Point);
                                                     if (DistanceSquared < NearestSquared)
                                                     {
                                                         NearestSquared = DistanceSquared;
                                                     }
                                                 });
    BwFrameProfile::AddCount(EBwFrameCounter::EnemiesScanned, Scanned);
    if (!(NearestSquared < Below))
    {
        return false;
    }
    OutDistanceSquared = static_cast<float>(NearestSquared);
    return true;
}

int32 FindNearestEnemy(const FBwSimState& State, const FVector& Point, const float Radius,
                       const TArray<int32>* const ExcludeIds)
{
    return BwFindNearestNotExcluded(State, Point, Radius,
                                    [ExcludeIds](const int32 EnemyId) { return BwIsExcluded(ExcludeIds, EnemyId); });
}

int32 FindNearestEnemy(const FBwSimState& State, const FVector& Point, const float Radius,
                       const BwReflection::TFunctionRef<bool(int32 EnemyId)> IsExcluded)
{
    return BwFindNearestNotExcluded(State, Point, Radius, IsExcluded);
}
