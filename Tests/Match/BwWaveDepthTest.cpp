/*
 * Spawns enemies in a test match, marks them dead by hand and checks what the wave depth counts.
 * Depth is gathered by polling: an Update while the enemy lives takes note of it, and a later
 * Update that finds it out of play adds it to the figures of its wave. The tests therefore call
 * Update before and after each change. The enemies are never moved, so their deaths count as
 * deaths at the door.
 */
#include "Diagnostics/BwWaveDepth.h"
#include "BwMatchTestWorld.h"
#include "EngineUtils.h"
#include "Players/BwGameState.h"
#include "Rules/BwEnemyDefinition.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwEnemyRegistry.h"
#include "Json/JsonObject.h"

#include <algorithm>

// The wave depth reads enemy actors in a match, so its test stands with the match's.
TEST(BwWaveDepth, AnEnemyThatFallsAtTheDoorCountsAsADeathAtTheDoor)
{
    FBwMatchTestWorld Match;
    UBwWaveDepth* const Depth = UBwWaveDepth::Get(Match.GetWorld());
    ASSERT_NE(Depth, nullptr);
    // Asked before the first Update, when nothing has been counted: the fields must still be there
    // and read zero.
    const TSharedPtr<FJsonObject> None = BwWaveDeathStatsJson(Depth, 1);
    for (const char* const Field : {"deepest", "meanDeath", "deaths", "atTheDoor", "through"})
    {
        EXPECT_EQ(None->GetNumberField(Field), 0.0) << Field;
    }

    const UBwEnemyDefinition* const Kind = Match.Rules->Waves.front().Groups.front().Enemy.Get();
    Match.GameMode->SpawnEnemiesByName(Kind->DisplayName.ToString(), 1, 1.0f, false);
    TActorIterator<ABwEnemy> It(Match.GetWorld());
    // The iterator is checked before it is dereferenced, as a spawn that failed would leave it at
    // its end.
    ASSERT_TRUE(static_cast<bool>(It));
    ABwEnemy* const Enemy = *It;
    // Nothing covered yet: no depth.
    EXPECT_EQ(Enemy->GetDepth(), 0.0f);
    EXPECT_GT(Enemy->GetDistanceToGoal(), 0.0f);
    // This pass meets the enemy alive; the death is counted by the pass after the flag is set.
    Depth->Update();
    Enemy->bDied = true;
    Depth->Update();
    const FBwWaveDepthStats* const Stats = Depth->FindWave(Match.State()->WaveNumber);
    ASSERT_NE(Stats, nullptr);
    EXPECT_EQ(Stats->Deaths, 1);
    EXPECT_EQ(Stats->AtTheDoor, 1);
    EXPECT_EQ(Stats->Through, 0);
    EXPECT_EQ(BwWaveDeathStatsJson(Depth, Match.State()->WaveNumber)->GetNumberField("deaths"), 1.0);
}

TEST(BwWaveDepth, OnlyTheEnemiesThatLeftPlayAreCountedAndEachOnce)
{
    FBwMatchTestWorld Match;
    UBwWaveDepth* const Depth = UBwWaveDepth::Get(Match.GetWorld());
    ASSERT_NE(Depth, nullptr);
    const UBwEnemyDefinition* const Kind = Match.Rules->Waves.front().Groups.front().Enemy.Get();
    Match.GameMode->SpawnEnemiesByName(Kind->DisplayName.ToString(), 3, 1.0f, false);
    TArray<ABwEnemy*> Enemies;
    for (TActorIterator<ABwEnemy> It(Match.GetWorld()); It; ++It)
    {
        Enemies.push_back(*It);
    }
    ASSERT_EQ(Enemies.size(), 3u);
    const int32 Wave = Match.State()->WaveNumber;
    // Which enemies leave play before each pass, and the deaths counted after it.
    struct FPass
    {
        TArray<size_t> Leaving;
        // A running total, not the deaths of this pass: one leaves and then two, so the totals go
        // 0, 1, 1, 3, 3. The passes in which nobody leaves show that an enemy already counted
        // isn't counted again.
        int32 Deaths;
    };
    // The second pass on meets them in the other order: each is still found and counted once.
    const FPass Passes[] = {{{}, 0}, {{1}, 1}, {{}, 1}, {{0, 2}, 3}, {{}, 3}};
    UBwEnemyRegistry* const Registry = UWorld::GetSubsystem<UBwEnemyRegistry>(Match.GetWorld());
    ASSERT_NE(Registry, nullptr);
    for (const FPass& Pass : Passes)
    {
        for (const size_t Index : Pass.Leaving)
        {
            Enemies[Index]->bDied = true;
        }
        Depth->Update();
        // Turned round after each pass, so an enemy's place in the registry can't be what
        // identifies it from one pass to the next.
        std::reverse(Registry->Enemies.begin(), Registry->Enemies.end());
        const FBwWaveDepthStats* const Stats = Depth->FindWave(Wave);
        ASSERT_NE(Stats, nullptr);
        EXPECT_EQ(Stats->Deaths, Pass.Deaths);
        EXPECT_EQ(Stats->AtTheDoor, Pass.Deaths);
        EXPECT_EQ(Stats->Through, 0);
    }
}

TEST(BwWaveDepth, EnemiesOfWavesInTurnAreEachCountedForTheirOwnWave)
{
    FBwMatchTestWorld Match;
    UBwWaveDepth* const Depth = UBwWaveDepth::Get(Match.GetWorld());
    ASSERT_NE(Depth, nullptr);
    const UBwEnemyDefinition* const Kind = Match.Rules->Waves.front().Groups.front().Enemy.Get();
    ABwGameState* const State = Match.State();
    const EBwMatchPhase Phase = State->GetPhase();
    // Each enemy is first seen in its wave: in the registry's order the waves go 2, 3, 2.
    const int32 Waves[] = {2, 3, 2};
    TArray<ABwEnemy*> Enemies;
    for (const int32 Wave : Waves)
    {
        // Only the wave changes; the phase is passed back as it was.
        State->SetPhaseAndWave(Phase, Wave);
        Match.GameMode->SpawnEnemiesByName(Kind->DisplayName.ToString(), 1, 1.0f, false);
        for (TActorIterator<ABwEnemy> It(Match.GetWorld()); It; ++It)
        {
            // The iterator's order isn't relied on: just the newcomer is added in each round, so
            // Enemies[i] is the enemy spawned for Waves[i].
            if (std::find(Enemies.begin(), Enemies.end(), *It) == Enemies.end())
            {
                Enemies.push_back(*It);
            }
        }
        // Has to stay inside the loop. After it the state would stand at wave 2 for all three
        // enemies, and none would be noted for wave 3.
        Depth->Update();
    }
    ASSERT_EQ(Enemies.size(), 3u);
    ASSERT_NE(Depth->FindWave(2), nullptr);
    ASSERT_NE(Depth->FindWave(3), nullptr);
    // The last enemy, of wave 2, leaves play, then the one of wave 3.
    struct FLeaving
    {
        size_t Enemy;
        int32 DeathsOfWave2;
        int32 DeathsOfWave3;
    };
    // Enemies[2] belongs to wave 2, giving 1 and 0; Enemies[1] belongs to wave 3, giving 1 and 1.
    // Enemies[0] stays in play, so wave 2 never reaches 2. The state is still at wave 2 when the
    // enemy of wave 3 falls, so the wave noted earlier must decide.
    for (const FLeaving& Leaving : {FLeaving{2, 1, 0}, FLeaving{1, 1, 1}})
    {
        Enemies[Leaving.Enemy]->bDied = true;
        Depth->Update();
        EXPECT_EQ(Depth->FindWave(2)->Deaths, Leaving.DeathsOfWave2);
        EXPECT_EQ(Depth->FindWave(3)->Deaths, Leaving.DeathsOfWave3);
    }
}
