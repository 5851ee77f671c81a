#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/State/BwSimEnemy.h"

#include <cstring>

namespace BwSimDeterminismCasesPrivate
{
// Twelve enemies of rising health, speed and armour, four abreast at the road's start.
void SpawnTestWave(FBwSimTestBoard& Board)
{
    for (int32 Index = 0; Index < 12; ++Index)
    {
        FBwEnemyStats Stats;
        Stats.MaxHealth = 40.0f + 5.0f * Index;
        Stats.Speed = 150.0f + 17.0f * Index;
        Stats.Armor = static_cast<float>(Index % 3);
        Board.Sim.SpawnEnemy(Board.EnemyDefinition.Get(), Stats, 100.0f * (Index % 4), Board.EnemyCount++, nullptr, 0);
    }
}
} // namespace BwSimDeterminismCasesPrivate

void BwSendTestWave(FBwSimTestBoard& Board)
{
    BwSimDeterminismCasesPrivate::SpawnTestWave(Board);
    Board.Advance(25.0f);
}

TArray<float> BwDeterminismFingerprint()
{
    FBwSimTestBoard Board;
    Board.AddTestTower(1500.0f, 14.0f, 0.5f, 700.0f);
    Board.AddTestTower(3000.0f, 20.0f, 1.1f, 900.0f);
    BwSimDeterminismCasesPrivate::SpawnTestWave(Board);
    if (Board.Sim.WalkingIds.size() > 2)
    {
        Board.Sim.ApplySlow(Board.Sim.WalkingIds[2], 0.6f, 2.0f, false);
    }
    Board.Advance(20.0f);

    TArray<float> Fingerprint;
    for (const int32 Id : Board.Sim.WalkingIds)
    {
        const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(Id);
        Fingerprint.push_back(static_cast<float>(Id));
        Fingerprint.push_back(Enemy ? Enemy->Health : -1.0f);
        Fingerprint.push_back(Enemy ? Enemy->Distance : -1.0f);
    }
    for (size_t Index = 0; Index < Board.Events.Killed.size(); ++Index)
    {
        Fingerprint.push_back(static_cast<float>(Board.Events.Killed[Index]));
        Fingerprint.push_back(static_cast<float>(Board.Events.KilledBy[Index]));
    }
    Fingerprint.push_back(static_cast<float>(Board.Events.Shots));
    return Fingerprint;
}

void Deterministic(FBwSelfTestTally& Tally)
{
    const TArray<float> First = BwDeterminismFingerprint();
    const TArray<float> Second = BwDeterminismFingerprint();
    const bool bSame = First.size() == Second.size() && First.size() > 2 &&
                       std::memcmp(First.data(), Second.data(), First.size() * sizeof(float)) == 0;
    Tally.Check(bSame, FString::Printf("the same match played twice ends the same (%d numbers compared)",
                                       static_cast<int32>(First.size())));
}
