/*
 * Runs scripted checks of how summons behave on the simulated field, and of the tether effect's
 * timeline. Each summon case builds a small board, adds a summoner and enemies, advances simulated
 * time, then reads the board's summons, enemies and kill events and reports to the tally. Enemies
 * and switches have to be set up before the steps that depend on them, and pointers to summons are
 * looked up again after the board advances. The tether case needs no board: it evaluates one style
 * at chosen times and compares the results.
 */
#include "Rules/BwTowerSpec.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/Summons/BwSimSummon.h"
#include "Text/Text.h"
#include "WorldActors/Effects/BwShotVisuals.h"

#include <algorithm>
#include <cmath>

namespace BwSimSummonFieldCasesPrivate
{
// Builds a tower that fires nothing itself, so damage on these boards comes from its summons or
// from whatever else the case adds. The caller picks the summon numbers; the range is fixed at
// 800. Returns the new tower's id.
int32 AddSummoner(FBwSimTestBoard& Board, const FVector& Location, const float Health, const int32 MaxCount,
                  const float Interval, const float Speed)
{
    FBwTowerSpec Spec;
    Spec.DisplayName = FText::FromString("Test summoner");
    Spec.Delivery = EBwDelivery::None;
    Spec.Traits.push_back({EBwTrait::Summon, EBwTraitTier::Primary, {}});
    Spec.Stats.Range = 800.0f;
    Spec.Stats.SummonHealth = Health;
    Spec.Stats.SummonMaxCount = MaxCount;
    Spec.Stats.SummonInterval = Interval;
    Spec.Stats.SummonSpeed = Speed;
    return Board.AddTower(Spec, Location);
}

// Returns null when no summon is out. The pointer refers to an element of the board's own array,
// so fetch it again after each advance: summons coming or going can move or remove the element.
const FBwSimSummon* FirstSummon(const FBwSimTestBoard& Board)
{
    return Board.Sim.Summons.empty() ? nullptr : &Board.Sim.Summons.front();
}

// Ignores height, so a difference in Z alone counts as no distance.
double GroundDistance(const FVector& A, const FVector& B)
{
    return std::sqrt(FVector::DistSquared2D(A, B));
}

// Kills is the board's running total and not a number of new kills: a board that already has one
// kill needs 2 here to wait for the next. Limit ends the loop when the kill never comes, and the
// caller's check then fails instead of hanging.
void StepUntilKills(FBwSimTestBoard& Board, const size_t Kills, const int32 Limit,
                    const TFunction<void()>& Watch = nullptr)
{
    for (int32 Step = 0; Step < Limit && Board.Events.Killed.size() < Kills; ++Step)
    {
        Board.Advance(FBwSimTestBoard::StepSeconds);
        // Watch runs after each step, including the one that brings the last kill; an empty
        // function is skipped.
        if (Watch)
        {
            Watch();
        }
    }
}

// A summoner at (1100, 200, 0) whose summon kills an enemy at 500 and stands; then a second enemy at 100.
struct FHoldBoard
{
    // The switch is set before the first step so that the whole run goes by it. The summon's 50
    // health against the enemy's 25 is what lets it outlast its first fight.
    explicit FHoldBoard(const bool bHold)
    {
        Board.Rules->bSummonsHold = bHold;
        AddSummoner(Board, FVector(1100.0f, 200.0f, 0.0f), 50.0f, 1, 1.0f, 1000.0f);
        Board.AddEnemy(25.0f, 0.0f, 500.0f, 0.0f);
        StepUntilKills(Board, 1, 600);
    }

    FBwSimTestBoard Board;
};
} // namespace BwSimSummonFieldCasesPrivate

void SummonsWaitForEaten(FBwSelfTestTally& Tally)
{
    using namespace BwSimSummonFieldCasesPrivate;
    FBwSimTestBoard Board;
    AddSummoner(Board, FVector(2100.0f, 200.0f, 0.0f), 50.0f, 1, 1.0f, 1000.0f);
    const int32 Enemy = Board.AddEnemy(25.0f, 0.0f, 500.0f, 0.0f);
    // The size test comes first and guards the index into the array.
    const auto IsAfter = [&Board, Enemy]
    { return Board.Sim.Summons.size() == 1 && Board.Sim.Summons[0].TargetId == Enemy; };
    // Stops at the first step where the summon has its target, so the enemy is still alive when
    // the Gourmand is added.
    for (int32 Step = 0; Step < 300 && !IsAfter(); ++Step)
    {
        Board.Advance(FBwSimTestBoard::StepSeconds);
    }
    Tally.Check(IsAfter(), "a summon is out with the enemy for its target");
    Board.AddGourmand(1, 4.0f, 10.0f, 12, 700.0f);
    Board.Advance(18.0f / 60.0f);
    const FBwSimEnemy* const Held = Board.Sim.FindEnemy(Enemy);
    Tally.Check(Held && Held->bHeld, "the Gourmand has the enemy in its mouth");
    // The location is copied out before the next advance, since the summon it came from may move
    // or go.
    const FVector Before = FirstSummon(Board) ? FirstSummon(Board)->Location : FVector::ZeroVector;
    Board.Advance(1.0f);
    const FBwSimSummon* const Summon = FirstSummon(Board);
    // A missing summon gives -1, which the check below rejects through Moved >= 0.
    const double Moved = Summon ? GroundDistance(Summon->Location, Before) : -1.0;
    const bool bKept = Summon && Summon->TargetId == Enemy;
    Tally.Check(Board.Sim.Summons.size() == 1 && bKept && Moved >= 0.0 && Moved < 0.01 && Board.Events.Killed.empty(),
                FString::Printf("it waits where it is for the eaten enemy, keeping it for its target (%d summons, "
                                "target %s, moved %.1f)",
                                static_cast<int32>(Board.Sim.Summons.size()), bKept ? "kept" : "LOST", Moved));
    Board.Advance(3.0f);
    // Comparing the whole list asks for exactly one kill, and for it to be this enemy.
    Tally.Check(Board.Events.Killed == TArray<int32>{Enemy}, "the enemy dies in the Gourmand's mouth");
    // Both outcomes are accepted: the summon may be gone, or it may be out with another target or
    // none.
    Tally.Check(!FirstSummon(Board) || FirstSummon(Board)->TargetId != Enemy,
                "and its summon is no longer waiting for it");
}

void SummonsHold(FBwSelfTestTally& Tally)
{
    using namespace BwSimSummonFieldCasesPrivate;
    FHoldBoard First(true);
    FBwSimTestBoard& Board = First.Board;
    const FBwSimSummon* Summon = FirstSummon(Board);
    // A TargetId of 0 stands for no target.
    Tally.Check(Board.Events.Killed.size() == 1 && Summon && Summon->TargetId == 0 && Summon->bArrived,
                "(setup) the summon killed its enemy and has none to go after");
    const FVector Stood = Summon ? Summon->Location : FVector::ZeroVector;
    // The distance to the rally has to be over 200 below; otherwise standing still could just mean
    // that the summon was already home.
    const double FromRally = Summon ? GroundDistance(Summon->Location, Summon->Goal) : -1.0;
    // With an interval of 1 s and at most one summon out, five seconds would be time for more if
    // the standing one didn't fill the place.
    Board.Advance(5.0f);
    Summon = FirstSummon(Board);
    const double Moved = Summon ? GroundDistance(Summon->Location, Stood) : -1.0;
    Tally.Check(
        Board.Sim.Summons.size() == 1 && Moved >= 0.0 && Moved < 0.01 && FromRally > 200.0,
        FString::Printf("with none left it stands where it fought, %.0f from its rally, for 5 s (moved %.1f, %d "
                        "summons: the one counts towards its most out)",
                        FromRally, Moved, static_cast<int32>(Board.Sim.Summons.size())));
    // The new enemy is at 100, on the far side of the summon from its tower at X 1100, so going
    // after it should lower X and going home would raise it.
    Board.AddEnemy(20.0f, 0.0f, 100.0f, 0.0f);
    // Starts at the standing X, so the result is never below it and measures only movement back
    // towards the tower; the check allows 120 of that.
    double Furthest = Stood.X;
    StepUntilKills(Board, 2, 600,
                   [&]
                   {
                       if (const FBwSimSummon* const Now = FirstSummon(Board))
                       {
                           Furthest = std::max(Furthest, Now->Location.X);
                       }
                   });
    Tally.Check(Board.Events.Killed.size() == 2 && Furthest <= Stood.X + 120.0,
                FString::Printf("a new enemy calls it out from where it stood, and it kills it (%d killed) without "
                                "going back towards its tower (%.0f at most, from %.0f)",
                                static_cast<int32>(Board.Events.Killed.size()), Furthest, Stood.X));

    // The second board goes through the same steps as the first: hold on, 5 s of waiting, an enemy
    // at 100, stop at the second kill. The first board's watcher only reads, so it makes no
    // difference between the two runs.
    FHoldBoard Second(true);
    Second.Board.Advance(5.0f);
    Second.Board.AddEnemy(20.0f, 0.0f, 100.0f, 0.0f);
    StepUntilKills(Second.Board, 2, 600);
    const FBwSimSummon* const A = FirstSummon(Board);
    const FBwSimSummon* const B = FirstSummon(Second.Board);
    // Health is compared exactly, because two equal runs should give the same float; only the
    // location has a small tolerance.
    Tally.Check(A && B && GroundDistance(A->Location, B->Location) <= 0.01 && A->Health == B->Health &&
                    Board.Events.Killed.size() == Second.Board.Events.Killed.size(),
                "the same game again ends with the summon in the same place with the same health");

    // The same start with the switch off, which shows that the standing above comes from the
    // switch.
    FHoldBoard Back(false);
    Back.Board.Advance(5.0f);
    const FBwSimSummon* const Walker = FirstSummon(Back.Board);
    const double Home = Walker ? GroundDistance(Walker->Location, Walker->Goal) : -1.0;
    Tally.Check(Walker && Home <= 25.0,
                FString::Printf("with the switch off it walks back to its rally (%.0f from it)", Home));

    // A board with no enemies. The first summon has to be out after 0.1 s although the interval is
    // 1 s, so it doesn't wait a full interval.
    FBwSimTestBoard Alone;
    AddSummoner(Alone, FVector(1100.0f, 200.0f, 0.0f), 50.0f, 1, 1.0f, 1000.0f);
    Alone.Advance(0.1f);
    const FBwSimSummon* Fresh = FirstSummon(Alone);
    Tally.Check(Fresh && !Fresh->bArrived && GroundDistance(Fresh->Location, Fresh->Goal) > 20.0,
                "a summon just made is not out yet: it has its rally to walk to");
    Alone.Advance(3.0f);
    Fresh = FirstSummon(Alone);
    Tally.Check(Fresh && Fresh->bArrived && GroundDistance(Fresh->Location, Fresh->Goal) <= 25.0,
                "and with nothing to fight it walks out to its rally and is out there");
}

void SummonsMarked(FBwSelfTestTally& Tally)
{
    using namespace BwSimSummonFieldCasesPrivate;
    FBwSimTestBoard Board;
    // One-health summons against enemies of 1,000,000 leave both enemies alive for the whole case,
    // so a change of target can't be put down to a death.
    AddSummoner(Board, FVector(500.0f, 200.0f, 0.0f), 1.0f, 2, 0.5f, 400.0f);
    const int32 A = Board.AddEnemy(1000000.0f, 0.0f, 500.0f, 0.0f);
    const int32 B = Board.AddEnemy(1000000.0f, 0.0f, 900.0f, 0.0f);
    const auto AllAfter = [&Board](const int32 Id)
    {
        const TArray<FBwSimSummon>& Summons = Board.Sim.Summons;
        // The empty test is needed because all_of is true for an empty range, which would pass
        // with no summon out.
        return !Summons.empty() && std::all_of(Summons.begin(), Summons.end(),
                                               [Id](const FBwSimSummon& Summon) { return Summon.TargetId == Id; });
    };
    Board.Advance(1.5f);
    // Read before the mark is set: without it, the summons should be after the enemy at 500, level
    // with their tower, and not the one at 900.
    const bool bNearest = AllAfter(A);
    Board.Sim.MarkEnemy(B, 6.0f, 0.25f, 0);
    Board.Advance(0.5f);
    const bool bMarked = AllAfter(B);
    Tally.Check(
        bNearest && bMarked,
        FString::Printf("summons fighting the nearest (%s) go for a marked enemy in their Summoner's reach (%s, "
                        "%d out)",
                        bNearest ? "yes" : "NO", bMarked ? "yes" : "NO", static_cast<int32>(Board.Sim.Summons.size())));
}

void TetherTimeline(FBwSelfTestTally& Tally)
{
    // The style gives three phases: reach from 0 to 0.2 s, hold to 0.3 s, pull to 0.6 s. The
    // samples at 0.1, 0.25 and 0.45 s fall in the middle of each.
    FBwTetherStyle Style;
    Style.ReachSeconds = 0.2f;
    Style.HoldSeconds = 0.1f;
    Style.PullSeconds = 0.3f;
    const FVector Mouth(0.0f, 0.0f, 100.0f);
    const FVector Grabbed(1000.0f, 0.0f, 100.0f);
    const auto At = [&](const double Time) { return FBwTetherLook::Evaluate(Style, Mouth, Grabbed, Time); };
    const auto Near = [](const FVector& A, const FVector& B)
    { return BwNear(A.X, B.X, 0.01) && BwNear(A.Y, B.Y, 0.01) && BwNear(A.Z, B.Z, 0.01); };
    const FBwTetherTiming Start = At(0.0);
    Tally.Check(!Start.bFinished && Near(Start.Tip, Mouth) && Start.Reach == 0.0f && Start.Pull == 0.0f,
                "the tip starts in the mouth");
    const FBwTetherTiming Reaching = At(0.1);
    // A steady reach would be at exactly 0.5 here, so a value above that shows the fast start.
    Tally.Check(
        Reaching.Reach > 0.5f && Reaching.Reach < 1.0f && Reaching.Pull == 0.0f,
        FString::Printf("it is more than half out at half the reach time (it starts fast): %.2f", Reaching.Reach));
    const FBwTetherTiming Holding = At(0.25);
    Tally.Check(Near(Holding.Tip, Grabbed) && Holding.Reach == 1.0f && Holding.Pull == 0.0f,
                "it holds on the grabbed enemy");
    const FBwTetherTiming Pulling = At(0.45);
    Tally.Check(Pulling.Pull > 0.0f && Pulling.Pull < 1.0f && Pulling.Tip.X > 0.0 && Pulling.Tip.X < 1000.0,
                FString::Printf("halfway through the pull it is part of the way home: pull %.2f, x %.0f", Pulling.Pull,
                                Pulling.Tip.X));
    // The look's times are single precision: its end is 0.6 as a float, a hair past 0.6 as a double.
    Tally.Check(At(0.6f).bFinished, "it is over once it is home");
    // A time before the start reports bFinished as well, so the flag alone doesn't tell a tether
    // that is over from one yet to begin.
    Tally.Check(At(-0.1).bFinished, "it has not started before its time");
}
