/*
 * Settles a cleared wave: OnWaveCleared pays out gold, books the score, writes the logs, tells the
 * clients, then ends the match or schedules the next wave. The clear bonus is booked before the
 * income towers pay, because an income tower's gold share is worked out from its owner's gold at
 * that moment. The helpers take the wave's number counted from 1, while the game mode's WaveIndex
 * counts from 0. Two values outlive a match as function statics: the end-at-wave switch and the
 * damage totals, which let the damage log tell one wave's damage from the next.
 */
#include "AI/BwAIPlayer.h"
#include "Match/Waves/BwMatchWaves.h"

#include "BwLog.h"
#include "Diagnostics/BwBalanceLog.h"
#include "Engine/World.h"
#include "GameFramework/WorldSettings.h"
#include "Match/BwGameMode.h"
#include "Match/Purses/BwPurses.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Players/BwGameState.h"
#include "Players/BwGoldLedger.h"
#include "Players/BwMoment.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwPuzzles.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwTowerStats.h"
#include "TimerManager.h"
#include "UObject/Enum.h"
#include "UObject/WeakObjectPtr.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>
#include <cmath>

namespace BwWaveClearedPrivate
{
// Endless milestones, and the moments every tenth wave.
constexpr int32 MilestoneEvery = 100;
constexpr int32 MomentMilestoneEvery = 10;
// The damage log lists this many towers, the first few with their numbers and kinds.
constexpr size_t DamageLogTowers = 6;
constexpr size_t DamageLogDetailed = 3;
constexpr size_t DamageLogKinds = 3;

// The end-at-wave switch, read once, on the first cleared wave of the process.
int32 EndAtWave()
{
    // Read stays 0 when the switch is absent, which HoldAtEndWave takes as no hold.
    static const int32 Value = []
    {
        int32 Read = 0;
        FParse::Value(*FCommandLine::Get(), "BwEndAtWave=", Read);
        return Read;
    }();
    return Value;
}

// Each tower's total damage when the last damage log was written; it outlives the match, as its towers may.
TArray<std::pair<TWeakObjectPtr<ABwTowerBase>, double>>& LoggedDamage()
{
    // Weak pointers, so an entry whose tower has been destroyed resolves to null and matches no
    // living tower.
    static TArray<std::pair<TWeakObjectPtr<ABwTowerBase>, double>> Map;
    return Map;
}

// One tower's damage since the last damage log. The raw pointer is meant for use within a single
// LogWaveDamage call; what is kept between waves goes into LoggedDamage.
struct FTowerDamage
{
    ABwTowerBase* Tower = nullptr;
    double Damage = 0.0;
};

// "Physical 60%, Fire 30%": the tower's largest kinds of damage.
FString DescribeKinds(const ABwTowerBase& Tower)
{
    TArray<std::pair<int32, float>> Kinds;
    double Sum = 0.0;
    // Sum takes in every tally, not just the kinds listed, so the shares may add up to less than
    // 100: tallies of 60, 30, 6 and 4 read 60%, 30% and 6%. Unlike the damage in LogWaveDamage,
    // these tallies aren't reduced by what the last log saw.
    for (size_t Index = 0; Index < Tower.DamageByKind.size(); ++Index)
    {
        Sum += Tower.DamageByKind[Index];
        if (Tower.DamageByKind[Index] > 0.0f)
        {
            Kinds.emplace_back(static_cast<int32>(Index), Tower.DamageByKind[Index]);
        }
    }
    // Stable, so kinds with equal damage stay in trait order and the text doesn't vary between
    // runs.
    std::stable_sort(Kinds.begin(), Kinds.end(), [](const auto& A, const auto& B) { return A.second > B.second; });
    FString Text;
    for (size_t Index = 0; Index < std::min(Kinds.size(), DamageLogKinds); ++Index)
    {
        // The tallies are kept by trait, the way the simulation books them.
        const FString Name = StaticEnum<EBwTrait>()->GetNameStringByValue(Kinds[Index].first);
        Text += FString::Printf("%s%s %.0f%%", Index == 0 ? "" : ", ", *Name,
                                Kinds[Index].second * 100.0 / std::max(Sum, 1.0));
    }
    return Text;
}

// Without the Crit or Splash trait the text reads crit x1.0 or splash 0, whatever the tower's
// stats hold in those fields.
FString DescribeNumbers(ABwTowerBase& Tower)
{
    const FBwTowerStats& Stats = Tower.GetStats();
    const float Crit = Tower.Spec.HasTrait(EBwTrait::Crit) ? Stats.CritMultiplier : 1.0f;
    const float Splash = Tower.Spec.HasTrait(EBwTrait::Splash) ? Stats.SplashRadius : 0.0f;
    return FString::Printf(" [%s; hits %.3g every %.2f s, crit x%.1f, splash %.0f, pierces %d, %d shots]",
                           *DescribeKinds(Tower), Stats.Damage, Stats.FireInterval, Crit, Splash, Stats.PierceCount,
                           Stats.ShotCount);
}
} // namespace BwWaveClearedPrivate

void FBwMatchWaves::OnWaveCleared()
{
    using namespace BwWaveClearedPrivate;
    ABwGameState* const State = GameMode.GetBwGameState();
    const int32 WaveNumber = GameMode.WaveIndex + 1;
    GameMode.GetPurses().AddTeamGold(GameMode.CurrentWave.ClearBonus, EBwGoldSource::WaveBonus);
    PayIncomeTowers(WaveNumber);
    // Widened before the multiplication, so that a high wave number times the rule's score can't
    // overflow 32 bits.
    State->AddScore(static_cast<int64>(WaveNumber) * GameMode.LoadedRules->ScorePerWaveCleared);
    // The running total after this wave, not the wave's own gain; it has to follow AddScore to
    // include it.
    State->WaveScores.push_back(State->Score);
    UE_LOG(LogBwCore, Log, "Wave %d cleared: +%d gold (%s, %d lives, %lld score).", WaveNumber,
           GameMode.CurrentWave.ClearBonus, *GameMode.GetPurses().DescribeGold(), State->Lives,
           static_cast<long long>(State->Score));
    if (UBwBalanceLog* const BalanceLog = UBwBalanceLog::Get(&GameMode))
    {
        BalanceLog->WriteWaveEvent(WaveNumber, GameMode.CurrentWave.HealthMultiplier);
    }
    // A hold doesn't stop this method: the steps below still run.
    HoldAtEndWave(WaveNumber);
    if (FParse::Param(*FCommandLine::Get(), "BwDamageLog"))
    {
        LogWaveDamage(WaveNumber);
    }
    // Wave 100 of an endless match sends this milestone as well as both moments below; wave 110
    // sends just the two moments.
    if (GameMode.bEndless && WaveNumber % MilestoneEvery == 0)
    {
        State->MulticastMilestone(WaveNumber);
        for (const TWeakObjectPtr<ABwAIPlayer>& Seat : GameMode.AIPlayerSeats)
        {
            if (ABwAIPlayer* const AI = Seat.Get())
            {
                AI->NoteTasteAtWave(WaveNumber);
            }
        }
    }
    State->MulticastMoment(FBwMoment(EBwMoment::WaveCleared, WaveNumber));
    if (WaveNumber % MomentMilestoneEvery == 0)
    {
        State->MulticastMoment(FBwMoment(EBwMoment::Milestone, WaveNumber));
    }
    // Comes last because it may end the match; the gold, the score and the logs of this wave are
    // done by then.
    ScheduleAfterClear(WaveNumber);
}

void FBwMatchWaves::PayIncomeTowers(const int32 WaveNumber)
{
    const ABwGameState* const State = GameMode.GetBwGameState();
    int64 Paid = 0;
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(&GameMode))
    {
        int64 Income = Tower->PayIncome();
        // A tower without base income is skipped before the share is looked at, so a gold share
        // alone pays nothing.
        if (Income <= 0)
        {
            continue;
        }
        const FBwTowerStats& Stats = Tower->GetStats();
        // The owner's gold is read afresh for each tower, after the towers before it were paid, so
        // the registry's order can affect the shares.
        if (Stats.IncomeGoldShare > 0.0f && WaveNumber >= Stats.IncomeShareFromWave)
        {
            Income = BwIncomeWithGoldShare(Income, State->GetGoldFor(Tower->OwningPlayer.Get()), Stats.IncomeGoldShare);
        }
        GameMode.GetPurses().PayTowerGold(Tower, Income, EBwGoldSource::Income);
        // Saturates rather than wraps on overflow. This sum feeds the log line alone; each tower
        // has been paid by itself above.
        Paid = BwSaturatingAdd(Paid, Income);
    }
    if (Paid > 0)
    {
        UE_LOG(LogBwCore, Log, "Income towers paid %lld gold.", static_cast<long long>(Paid));
    }
}

void FBwMatchWaves::HoldAtEndWave(const int32 WaveNumber)
{
    const int32 EndAt = BwWaveClearedPrivate::EndAtWave();
    const ABwGameState* const State = GameMode.GetBwGameState();
    // With the switch at 20, waves 1 to 19 return here and wave 20 or any later one holds. A team
    // with no lives left isn't reported as held.
    if (EndAt <= 0 || WaveNumber < EndAt || State->Lives <= 0)
    {
        return;
    }
    UE_LOG(LogBwCore, Log, "Held at wave %d with %d lives (-BwEndAtWave).", WaveNumber, State->Lives);
    if (UBwBalanceLog* const BalanceLog = UBwBalanceLog::Get(&GameMode))
    {
        BalanceLog->WriteEndEvent(true, WaveNumber, "held");
    }
    // The exit waits on a timer instead of happening here, so the rest of OnWaveCleared, the
    // damage log included, runs first.
    GameMode.SetRealTimer(3.0f, [] { RequestEngineExit("BwEndAtWave"); });
}

void FBwMatchWaves::LogWaveDamage(const int32 WaveNumber) const
{
    using namespace BwWaveClearedPrivate;
    const TArray<ABwTowerBase*> Towers = UBwTowerRegistry::GetTowers(&GameMode);
    auto& Logged = LoggedDamage();
    TArray<std::pair<TWeakObjectPtr<ABwTowerBase>, double>> Now;
    TArray<FTowerDamage> Dealt;
    double Sum = 0.0;
    for (ABwTowerBase* const Tower : Towers)
    {
        const double Total = Tower->GetTotalDamage();
        // A tower missing from the last log counts from 0. One logged at 500 that now stands at
        // 800 dealt 300 this time, and a total below the logged one counts as 0.
        const auto Before = std::find_if(Logged.begin(), Logged.end(),
                                         [Tower](const auto& Entry) { return Entry.first.Get() == Tower; });
        const double Damage = std::max(0.0, Total - (Before == Logged.end() ? 0.0 : Before->second));
        Sum += Damage;
        Dealt.push_back({Tower, Damage});
        Now.emplace_back(Tower, Total);
    }
    // Replaced only after the loop, which still reads the old totals. Taking the new list whole
    // also drops the entries of towers no longer in the registry.
    Logged = std::move(Now);
    std::stable_sort(Dealt.begin(), Dealt.end(),
                     [](const FTowerDamage& A, const FTowerDamage& B) { return A.Damage > B.Damage; });
    FString Text;
    // The list is sorted by damage, so the first tower with none ends it: with four towers that
    // dealt damage, four are listed. The index is tested before Dealt is read, which covers an
    // empty list.
    for (size_t Index = 0; Index < std::min(Dealt.size(), DamageLogTowers) && Dealt[Index].Damage > 0.0; ++Index)
    {
        ABwTowerBase& Tower = *Dealt[Index].Tower;
        const FVector Where = Tower.GetActorLocation();
        Text += FString::Printf("%s%s L%d (%s, at %.0f %.0f) %.0f%%", Index == 0 ? "" : "; ",
                                *Tower.Spec.DisplayName.ToString(), Tower.Tier, *Tower.OwnerName, Where.X, Where.Y,
                                Dealt[Index].Damage * 100.0 / std::max(Sum, 1.0));
        if (Index < DamageLogDetailed)
        {
            Text += DescribeNumbers(Tower);
        }
    }
    // Sum and the tower count cover all towers in the registry, not just those named in the text.
    UE_LOG(LogBwCore, Log, "Wave %d damage (%.3g by %d towers): %s.", WaveNumber, Sum,
           static_cast<int32>(Towers.size()), *Text);
}

// The puzzle's goal is tested first, so it ends the match even when that is endless or the rules
// hold more waves. An endless match without a puzzle never ends here.
void FBwMatchWaves::ScheduleAfterClear(const int32 WaveNumber)
{
    const ABwGameState* const State = GameMode.GetBwGameState();
    if (const FBwPuzzle* const Puzzle = State->GetPuzzle(); Puzzle && WaveNumber >= Puzzle->Waves)
    {
        // Lasting to the goal wave wins; a signature tower made in time has won already.
        GameMode.EndMatch(Puzzle->Kind == 0);
        return;
    }
    if (!GameMode.bEndless && WaveNumber >= static_cast<int32>(GameMode.LoadedRules->Waves.size()))
    {
        GameMode.EndMatch(true);
        return;
    }
    // A TimeBetweenWaves of 20 with a WaveGap of 0.5 would give a Gap of 10 seconds.
    const float Gap = GameMode.LoadedRules->TimeBetweenWaves * GameMode.Difficulty.WaveGap;
    if (State->bAutoStartWaves)
    {
        ScheduleNextWave(WaveNumber + 1, GameMode.LoadedRules->AutoStartSeconds);
        // Paid for the whole Gap; AutoStartSeconds isn't taken off.
        GameMode.GetPurses().PaySkipGold(Gap, "Auto-start called the next wave early");
        GameMode.bAutoStarted = true;
    }
    else
    {
        ScheduleNextWave(WaveNumber + 1, Gap);
    }
}
