/*
 * Checks the generated endless waves and the gold paid for calling a wave early. The escort and
 * twist checks build or spawn the same thing with and without the feature and compare the two,
 * changing the loaded rules or the match's wave figures for a moment and putting them back.
 * CheckWaveCalling starts waves on the real match, so it saves the wave clock, phase and flags
 * first and restores them last. The gold it earns stays until the run's clean-up.
 */
#include "Engine/World.h"
#include "Match/BwGameMode.h"
#include "Match/Waves/BwMatchWaves.h"
#include "Players/BwGameState.h"
#include "Players/BwGoldLedger.h"
#include "Rules/BwEndlessRules.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwWaveContext.h"
#include "Rules/BwWaveTypes.h"
#include "SelfTests/BwEnemySelfTestRun.h"
#include "Sim/State/BwSimulationClock.h"
#include "UObject/Property.h"
#include "UObject/ScriptStruct.h"
#include "Waves/BwWaves.h"

#include <algorithm>
#include <cmath>

namespace BwEnemySelfTestWavesPrivate
{
constexpr int32 FirstEscortWave = 11;
// The check's text spells this wave out as 90, so the two have to change together.
constexpr int32 LastEscortWave = 90;
// A wave that carries no twist of its own, which CheckTwists confirms before using it as the plain
// one. It also multiplies each twist's armour per wave.
constexpr int32 TwistWave = 12;

// Within a thousandth of the expected value, but never tighter than 0.001: 200 allows 0.2 either
// way, while 0.5 or 0 allows 0.001.
bool Near(const double Value, const double Expected)
{
    return std::abs(Value - Expected) <= std::max(std::abs(Expected), 1.0) * 0.001;
}

const char* YesNo(const bool bYes)
{
    return bYes ? "yes" : "NO";
}

bool IsPaladin(const FBwEndlessEscort& Entry)
{
    return Entry.Enemy && Entry.Enemy->DisplayName.ToString().Equals("Paladin", ESearchCase::IgnoreCase);
}

// The twist's wave keeps everything its numbers don't name.
bool TwistedRight(const FBwWave& Plain, const FBwWave& Twisted, const FBwWaveTwist& Twist)
{
    // The twist's name must stay as it was as well: applying a twist is expected to change the
    // numbers without naming the wave after it.
    if (Twisted.Groups.size() != Plain.Groups.size() || Twisted.ClearBonus != Plain.ClearBonus ||
        Twisted.Twist != Plain.Twist ||
        !Near(Twisted.HealthMultiplier, Plain.HealthMultiplier * Twist.HealthMultiplier) ||
        !Near(Twisted.BountyMultiplier, Plain.BountyMultiplier * Twist.BountyMultiplier))
    {
        return false;
    }
    for (size_t Index = 0; Index < Plain.Groups.size(); ++Index)
    {
        const FBwWaveGroup& Was = Plain.Groups[Index];
        const FBwWaveGroup& Now = Twisted.Groups[Index];
        // Rounds halves up and never drops a group: 5 x 1.5 = 7.5 becomes 8, and 1 x 0.4 would
        // round to 0 but stays 1.
        const int32 Count = std::max(1, static_cast<int32>(std::floor(Twist.CountMultiplier * Was.Count + 0.5)));
        if (Now.Enemy != Was.Enemy || Now.bBoss != Was.bBoss || Now.StartDelay != Was.StartDelay ||
            Now.HealthScale != Was.HealthScale || Now.Count != Count ||
            !Near(Now.SpawnInterval, Was.SpawnInterval * Twist.SpawnIntervalMultiplier))
        {
            return false;
        }
    }
    return true;
}

// The twisted stats differ from the plain ones in speed and armour alone, by the twist's numbers.
bool StatsTwistedRight(const FBwEnemyStats& Twisted, const FBwEnemyStats& Plain, const float Speed, const float Armour)
{
    // Walks the struct's reflected properties, so a stat added later as a property is compared
    // without a change here. It must then be identical on both sides unless it gets a case of its
    // own.
    for (const FProperty* const Field : FBwEnemyStats::StaticStruct()->GetProperties())
    {
        const FString& Name = Field->GetName();
        const bool bSame = Name == "Speed"   ? Near(Twisted.Speed, Plain.Speed * Speed)
                           : Name == "Armor" ? Near(Twisted.Armor, Plain.Armor + Armour)
                                             : Field->Identical(Field->ContainerPtrToValuePtr(&Twisted),
                                                                Field->ContainerPtrToValuePtr(&Plain));
        if (!bSame)
        {
            return false;
        }
    }
    return true;
}
} // namespace BwEnemySelfTestWavesPrivate

// Asks for the context afresh on each call. CheckEscorts counts on that: it changes the rules
// between two builds and expects the second to show it.
FBwWave FBwEnemySelfTest::BuildEndlessWave(const int32 Wave) const
{
    return MakeEndlessWave(GameMode->GetWaveContext(), Wave);
}

void FBwEnemySelfTest::CheckEscorts()
{
    using namespace BwEnemySelfTestWavesPrivate;
    // A reference to the loaded rules themselves, so clearing the list below changes what the wave
    // builder sees.
    TArray<FBwEndlessEscort>& Escorts = LoadedRules->Endless.Escorts;
    const auto Found = std::find_if(Escorts.begin(), Escorts.end(), &IsPaladin);
    if (Found == Escorts.end())
    {
        Check(false, "Paladins escort endless groups (the rules' Endless escorts)");
        return;
    }
    // A copy, because the loop clears and refills the list that Found points into.
    const FBwEndlessEscort Escort = *Found;
    const float Stagger = LoadedRules->Endless.GroupStagger;
    int32 Escorted = 0;
    int32 Escortable = 0;
    bool bAsTheyWere = true;
    bool bRightKind = true;
    bool bSpaced = true;
    for (int32 Wave = FirstEscortWave; Wave <= LastEscortWave; ++Wave)
    {
        // The same wave is built with and without escorts. The comparison holds only if generating
        // a wave number twice gives the same groups, and the list must be back before the next
        // wave is built.
        const FBwWave With = BuildEndlessWave(Wave);
        const TArray<FBwEndlessEscort> Kept = Escorts;
        Escorts.clear();
        const FBwWave Without = BuildEndlessWave(Wave);
        Escorts = Kept;
        // The plain wave's own groups without its boss, which is taken to be the last group: 4
        // groups with a boss give 3. In the escorted wave the escorts and the boss are looked for
        // from this index on.
        const size_t Own = Without.Groups.size() - (Without.HasBoss() && !Without.Groups.empty() ? 1 : 0);
        // Once one wave has differed the flag stays false, and later waves are no longer compared.
        if (bAsTheyWere)
        {
            bAsTheyWere = With.Groups.size() >= Without.Groups.size();
            for (size_t Index = 0; bAsTheyWere && Index < Own; ++Index)
            {
                const FBwWaveGroup& A = Without.Groups[Index];
                const FBwWaveGroup& B = With.Groups[Index];
                bAsTheyWere = A.Enemy == B.Enemy && A.Count == B.Count && A.StartDelay == B.StartDelay;
            }
        }
        for (size_t Index = Own; Index < With.Groups.size(); ++Index)
        {
            const FBwWaveGroup& Group = With.Groups[Index];
            if (Group.IsBossGroup())
            {
                continue;
            }
            ++Escorted;
            bRightKind = bRightKind && Wave >= Escort.FirstWave && Group.Count == 1 && Group.Enemy == Escort.Enemy;
            // Groups start at multiples of the stagger and an escort comes Delay after its group,
            // so taking the delay off must leave a multiple. With a stagger of 6 and a delay of
            // 1.5, an escort at 13.5 gives 12 and a remainder of 0. A stagger of 0 skips the
            // division.
            const float Off = Stagger != 0.0f ? std::fmod(Group.StartDelay - Escort.Delay, Stagger) : 0.0f;
            bSpaced = bSpaced && std::abs(Off) <= 0.01f;
        }
        // Only waves that may have escorts count towards the share, and groups of the escort's own
        // kind are left out since they get none.
        if (Wave >= Escort.FirstWave)
        {
            for (size_t Index = 0; Index < Own; ++Index)
            {
                Escortable += Without.Groups[Index].Enemy != Escort.Enemy ? 1 : 0;
            }
        }
    }
    const double Share = Escortable < 1 ? 0.0 : static_cast<double>(Escorted) / Escortable;
    // The share is a matter of chance, so it only has to come within 0.1: for a chance of 0.25, 80
    // escorts for 320 groups is spot on, and anything between 0.15 and 0.35 passes.
    Check(bAsTheyWere && bRightKind && bSpaced && std::abs(Share - Escort.Chance) < 0.1,
          FString::Printf("Paladins escort %d of %d groups from wave %d to 90 (%.0f%%, expected about %.0f%%): the "
                          "groups as they were (%s), none before wave %d or with Paladins (%s), each %.1f s after its "
                          "group's first (%s)",
                          Escorted, Escortable, Escort.FirstWave, Share * 100.0, Escort.Chance * 100.0f,
                          YesNo(bAsTheyWere), Escort.FirstWave, YesNo(bRightKind), Escort.Delay, YesNo(bSpaced)));
}

void FBwEnemySelfTest::CheckTwists()
{
    using namespace BwEnemySelfTestWavesPrivate;
    const FBwEndlessRules& Endless = LoadedRules->Endless;
    const FBwWave Fifth = GameMode->GetWaves().GetWaveGroups(5);
    const FBwWave Fifteenth = BuildEndlessWave(15);
    const FBwWave Twentieth = BuildEndlessWave(20);
    const FBwWave Twelfth = BuildEndlessWave(TwistWave);
    // Wave 5's twist and the number of twists are fixed here, so a change to either in the rules
    // has to be followed in this check.
    Check(Fifth.Twist == FName("Twist.Stampede") && Endless.FindTwist(Fifteenth.Twist) && Twentieth.Twist.IsNone() &&
              Twelfth.Twist.IsNone() && Endless.Twists.size() == 3,
          FString::Printf("twists come on fifth waves: wave 5 is %s (Twist.Stampede), generated wave 15 %s, the boss "
                          "wave 20 %s and wave 12 %s (none); %d twists",
                          *Fifth.Twist.ToString(), *Fifteenth.Twist.ToString(), *Twentieth.Twist.ToString(),
                          *Twelfth.Twist.ToString(), static_cast<int32>(Endless.Twists.size())));

    FBwMatchWaves& Waves = GameMode->GetWaves();
    const FBwWaveFigures FiguresBefore = Waves.GetFigures();
    TArray<FString> Failures;
    for (const FBwWaveTwist& Twist : Endless.Twists)
    {
        // A fresh copy for each twist, or their multipliers would pile up.
        FBwWave Twisted = Twelfth;
        Twist.ApplyToWave(Twisted);
        const bool bWave = TwistedRight(Twelfth, Twisted, Twist);
        // At wave 12, 0.5 armour per wave and 2 added make 8.
        const float Armour = Twist.ArmorPerWave * TwistWave + Twist.ArmorAdd;
        // Starts from the match's figures so that whatever else they hold is the same for both
        // spawns.
        FBwWaveFigures Figures = FiguresBefore;
        Figures.SpeedMultiplier = Twist.SpeedMultiplier;
        Figures.ArmorAdd = Armour;
        // MakeSpawnStats isn't told of the twist; it reaches the stats through these figures, so
        // they must be set before each call.
        Waves.SetFigures(Figures);
        const FBwEnemyStats With = MakeSpawnStats(Grunt, 1.0f, false, {});
        // The plain side uses neutral numbers and not the match's own, since the wave being played
        // may itself have a twist.
        Figures.SpeedMultiplier = 1.0f;
        Figures.ArmorAdd = 0.0f;
        Waves.SetFigures(Figures);
        const FBwEnemyStats Without = MakeSpawnStats(Grunt, 1.0f, false, {});
        if (!bWave || !StatsTwistedRight(With, Without, Twist.SpeedMultiplier, Armour))
        {
            Failures.push_back(Twist.Id.ToString());
        }
    }
    // The match's own twist numbers go back, not just to neutral ones.
    Waves.SetFigures(FiguresBefore);
    Check(Failures.empty(),
          "each twist changes only its listed numbers (counts, spacing, health, gold, speed, armour): " +
              (Failures.empty() ? FString("all three") : "not " + FString::Join(Failures, ", ")));

    const FBwWave BossWave = BuildEndlessWave(20);
    // Stays negative if no boss group turns up, which can't match the middle of a wave.
    double BossTime = -1.0;
    double Length = 0.0;
    for (const FBwWaveGroup& Group : BossWave.Groups)
    {
        if (Group.IsBossGroup())
        {
            BossTime = Group.StartDelay;
            continue;
        }
        // When the group's last enemy spawns: 10 of them 0.5 s apart after a delay of 6 s end at
        // 10.5 s. If that is the latest of all, the boss is due at 5.25 s. The boss's own group is
        // left out of the length.
        Length = std::max(Length,
                          std::max(Group.Count - 1, 0) * static_cast<double>(Group.SpawnInterval) + Group.StartDelay);
    }
    Check(Length > 0.0 && std::abs(BossTime - Length * 0.5) <= 0.01,
          FString::Printf("a generated boss wave's boss comes mid-wave: %.1f s into a wave that takes %.1f s to come",
                          BossTime, Length));
}

void FBwEnemySelfTest::CheckWaveCalling()
{
    ABwGameState* const State = GameMode->GetBwGameState();
    if (!State)
    {
        Check(false, "calling the wave early needs the game state");
        return;
    }
    UWorld* const World = GameMode->GetWorld();
    // The wave clock as the match had it: the checks call and auto-start the next wave for real.
    const EBwMatchPhase Phase = State->Phase;
    const int32 Wave = State->WaveNumber;
    const double NextWaveTime = GameMode->NextWaveTime;
    const bool bAutoStarted = GameMode->bAutoStarted;
    const bool bWaitingMode = GameMode->bWaitingForFirstTower;
    const bool bWaitingState = State->bWaitingForFirstTower;
    const bool bBossWave = State->bBossWave;
    // A match held at its start gate takes no call of a wave: the checks call past the gate, which holds again
    // after them.
    const bool bStartGate = GameMode->bStartGate;
    GameMode->bStartGate = false;

    const int64 G0 = State->Gold;
    // Asked again after the payout with the new gold, this figure must not move: the tempo gold
    // has to be booked as earned and not pass for gold the team began with.
    const int64 Started = State->TeamGoldLedger.GetStartingGold(G0);
    const int64 Tempo = State->TeamGoldLedger.GetAmount(EBwGoldSource::Tempo);
    // Worked out before the call, because the amount depends on the wave and the call moves the
    // match on to the next.
    const int64 Expected = GameMode->GetWaves().GetSkipGold(10.0);
    GameMode->GetWaves().ScheduleNextWave(Wave, 10.0f);
    // Follows the scheduling with no simulation step between, so the full 10 s are still there to
    // be skipped.
    GameMode->GetWaves().CallNextWave(nullptr);
    const int64 G1 = State->Gold;
    const int64 Booked = State->TeamGoldLedger.GetAmount(EBwGoldSource::Tempo) - Tempo;
    const int64 StartedNow = State->TeamGoldLedger.GetStartingGold(G1);
    Check(Expected > 0 && G1 - G0 == Expected && Booked == Expected && StartedNow == Started,
          FString::Printf("calling the wave 10 s early pays %lld gold (expected %lld: 10 x %.0f a second x the wave's "
                          "gold); the ledger counts %lld as waves called early, and what it started with is still "
                          "%lld (%lld)",
                          static_cast<long long>(G1 - G0), static_cast<long long>(Expected),
                          LoadedRules->TempoGoldPerSecond, static_cast<long long>(Booked),
                          static_cast<long long>(StartedNow), static_cast<long long>(Started)));

    // The clock is set far beyond the 40 s given to the auto-start, so a payout reckoned from the
    // clock would stand out from the expected one.
    GameMode->GetWaves().ScheduleNextWave(Wave, 600.0f);
    const int64 G2 = State->Gold;
    const int64 AutoExpected = GameMode->GetWaves().GetSkipGold(40.0);
    GameMode->GetWaves().DebugAutoStartNextWave(Wave, 40.0);
    const int64 G3 = State->Gold;
    // A second call during the countdown must pay nothing, or the same wait would be paid for
    // twice.
    GameMode->GetWaves().CallNextWave(nullptr);
    const int64 G4 = State->Gold;
    Check(AutoExpected > 0 && G3 - G2 == AutoExpected && G4 == G3,
          FString::Printf("auto-start's countdown after a wave pays the tempo for the 40 s it skips (%lld, expected "
                          "%lld), and calling the wave under it pays %lld more",
                          static_cast<long long>(G3 - G2), static_cast<long long>(AutoExpected),
                          static_cast<long long>(G4 - G3)));

    // Back to the match's own clock; the tempo gold and its ledger entries go back with the run's clean-up.
    GameMode->GetWaves().ScheduleNextWave(Wave,
                                          static_cast<float>(NextWaveTime - UBwSimulationClock::GetSimTime(World)));
    // Scheduling takes a float delay from now, so the exact time is written over its result. The
    // flags and phase also follow it, so that nothing the calls above set is left standing.
    GameMode->NextWaveTime = NextWaveTime;
    GameMode->bAutoStarted = bAutoStarted;
    GameMode->bWaitingForFirstTower = bWaitingMode;
    State->bWaitingForFirstTower = bWaitingState;
    State->bBossWave = bBossWave;
    State->SetPhaseAndWave(Phase, Wave);
    GameMode->bStartGate = bStartGate;
}
