/*
 * Checks that a match plays out the same when run twice, and when saved and carried on from its
 * bytes. SpawnTestWave gives both tests the same twelve enemies. BwDeterminismFingerprint boils a
 * match down to a list of floats that Deterministic compares bit for bit. ResumePoint saves board
 * A once it is quiet, reads the bytes into board B, sends the same wave through both and expects
 * equal kills, shots and tower records.
 */
#include "Match/BwResumeFile.h"
#include "Rules/BwBoundedSerialize.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Serialization/Archive.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/State/BwSimTower.h"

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
        // Armour repeats every 3 and the offset below every 4, so the twelve enemies cover each
        // pairing of the two once.
        Stats.Armor = static_cast<float>(Index % 3);
        // EnemyCount goes up with each spawn and carries on from wave to wave, so two boards only
        // spawn alike if their counts agree.
        Board.Sim.SpawnEnemy(Board.EnemyDefinition.Get(), Stats, 100.0f * (Index % 4), Board.EnemyCount++, nullptr, 0);
    }
}
} // namespace BwSimDeterminismCasesPrivate

// Runs on for 25 s after the spawn, which ResumePoint needs to be long enough for the board to be
// quiet again.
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
    // The slow goes to the third enemy, so the list must hold at least three before index 2 is
    // read.
    if (Board.Sim.WalkingIds.size() > 2)
    {
        Board.Sim.ApplySlow(Board.Sim.WalkingIds[2], 0.6f, 2.0f, false);
    }
    Board.Advance(20.0f);

    TArray<float> Fingerprint;
    // Three numbers for each enemy still walking, then two for each kill in the order they fell,
    // then the shots. A different order of kills therefore changes the result even when the same
    // enemies die.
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
    // Sizes are compared first so that memcmp can't read past the shorter list. A match with no
    // kill and nobody walking gives just the shot count, one number, so asking for more than 2
    // keeps an empty match from passing.
    const bool bSame = First.size() == Second.size() && First.size() > 2 &&
                       std::memcmp(First.data(), Second.data(), First.size() * sizeof(float)) == 0;
    Tally.Check(bSame, FString::Printf("the same match played twice ends the same (%d numbers compared)",
                                       static_cast<int32>(First.size())));
}

// Used for both saving and loading, with the archive deciding the direction, so the order, towers
// first and then the snapshot, holds for both. It writes no tower ids or count of its own: a board
// being loaded must already hold the same towers, added in the same order, or the bytes are read
// out of step.
void BwSerializeTestBoard(FBwSimTestBoard& Board, FArchive& Ar)
{
    const TArray<int32> TowerIds = Board.Sim.TowerIds;
    for (const int32 Id : TowerIds)
    {
        if (FBwSimTower* const Tower = Board.Sim.FindTower(Id))
        {
            Tower->Serialize(Ar);
        }
    }
    BwSerializeSimSnapshot(Ar, Board.Sim);
}

namespace BwSimDeterminismCasesPrivate
{
// Hits of 100 and 120 are above the 95 health of the wave's toughest enemy. Both boards call this,
// which gives them matching towers before the load.
void AddResumeTowers(FBwSimTestBoard& Board)
{
    Board.AddTestTower(1500.0f, 100.0f, 0.5f, 700.0f);
    Board.AddTestTower(3000.0f, 120.0f, 1.1f, 900.0f);
}

bool SameTowers(const FBwSimTestBoard& A, const FBwSimTestBoard& B)
{
    for (const int32 Id : A.Sim.TowerIds)
    {
        const FBwSimTower* const Left = A.Sim.FindTower(Id);
        const FBwSimTower* const Right = B.Sim.FindTower(Id);
        // The null tests come before any field is read, and the sizes before the bytes. An empty
        // list is skipped because its data pointer may be null, which memcmp doesn't allow.
        if (!Left || !Right || Left->Kills != Right->Kills || Left->AttackCount != Right->AttackCount ||
            Left->DamageByKind.size() != Right->DamageByKind.size() ||
            (!Left->DamageByKind.empty() && std::memcmp(Left->DamageByKind.data(), Right->DamageByKind.data(),
                                                        Left->DamageByKind.size() * sizeof(float)) != 0))
        {
            return false;
        }
    }
    return true;
}
} // namespace BwSimDeterminismCasesPrivate

void ResumePoint(FBwSelfTestTally& Tally)
{
    using namespace BwSimDeterminismCasesPrivate;
    FBwSimTestBoard A;
    AddResumeTowers(A);
    BwSendTestWave(A);
    const FString Busy = A.Sim.WhyNotQuiet();
    Tally.Check(Busy.IsEmpty(),
                FString::Printf("after a wave of towers shooting it is quiet and can be saved (%s)", *Busy));
    // Drops a refusal left over from earlier work, so that the check after the write speaks for
    // this save alone.
    BwClearSerialRefusal();
    TArray<uint8> Bytes;
    BwWriteToBytes(Bytes, [&A](FArchive& Ar) { BwSerializeTestBoard(A, Ar); });
    Tally.Check(!BwWasSerialRefused() && !Bytes.empty(),
                FString::Printf("saved %d bytes (%s)", static_cast<int32>(Bytes.size()), *BwGetSerialRefusalReason()));
    FBwSimTestBoard B;
    AddResumeTowers(B);
    // The clock and the enemy count belong to the board and not to the sim, so they are copied by
    // hand. Without the count B's next wave would be numbered differently from A's.
    B.Clock = A.Clock;
    B.EnemyCount = A.EnemyCount;
    BwReadFromBytes(Bytes, [&B](FArchive& Ar) { BwSerializeTestBoard(B, Ar); });
    Tally.Check(!BwWasSerialRefused(), FString::Printf("and read back whole (%s)", *BwGetSerialRefusalReason()));
    BwClearSerialRefusal();
    Tally.Check(B.Sim.SimTime == A.Sim.SimTime && B.Sim.NextTowerId == A.Sim.NextTowerId,
                "with the clock and the ids where they were");

    // A's events still hold the first wave and B's start empty, so A's earlier kills and shots are
    // noted here and taken off before the two are compared.
    const size_t KillsBefore = A.Events.Killed.size();
    const int32 ShotsBefore = A.Events.Shots;
    BwSendTestWave(A);
    BwSendTestWave(B);
    const TArray<int32> NewKills(A.Events.Killed.begin() + static_cast<std::ptrdiff_t>(KillsBefore),
                                 A.Events.Killed.end());
    Tally.Check(!NewKills.empty() && NewKills == B.Events.Killed,
                FString::Printf("the next wave's kills are the same in both (%d and %d)",
                                static_cast<int32>(NewKills.size()), static_cast<int32>(B.Events.Killed.size())));
    Tally.Check(A.Events.Shots - ShotsBefore == B.Events.Shots,
                FString::Printf("and so are the shots (%d and %d)", A.Events.Shots - ShotsBefore, B.Events.Shots));
    Tally.Check(SameTowers(A, B), "and each tower has done as much");
}
