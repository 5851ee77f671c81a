/*
 * Checks two records kept on each tower: how many kills it made, and whether it has acted. Both
 * cases place towers with enemies in or out of their reach, advance the board, then look the
 * towers up by id and compare.
 */
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwTowerSpec.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/State/BwSimTower.h"
#include "Text/Text.h"

void KillsCounted(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    FBwTowerSpec Blaze = BwMakeTestSpec({EBwTrait::Burn});
    Blaze.Stats.Range = 400.0f;
    Blaze.Stats.Damage = 5.0f;
    Blaze.Stats.FireInterval = 0.2f;
    // With 12 health, a hit of 5 leaves 7, which a burn of 20 per second takes off in about 0.35
    // s, so a kill may come from the burn and still has to count for the Blaze.
    Blaze.Stats.BurnDamagePerSecond = 20.0f;
    Blaze.Stats.BurnDuration = 5.0f;
    FBwTowerSpec Other = BwMakeTestSpec({EBwTrait::ArmorPierce});
    Other.Stats.Range = 300.0f;
    Other.Stats.Damage = 50.0f;
    Other.Stats.FireInterval = 0.2f;
    const int32 BlazeId = Board.AddTower(Blaze, FVector(500.0f, 200.0f, 0.0f));
    // The towers stand 2500 apart with ranges of 400 and 300, so neither can take the other's
    // kills.
    const int32 OtherId = Board.AddTower(Other, FVector(3000.0f, 200.0f, 0.0f));
    for (const float At : {400.0f, 500.0f, 600.0f})
    {
        FBwEnemyStats Stats;
        Stats.MaxHealth = 12.0f;
        Stats.Speed = 0.0f;
        // Spawned straight into the sim with its own stats, so the board's enemy counter has to be
        // moved on here to keep the numbers distinct.
        Board.Sim.SpawnEnemy(Board.EnemyDefinition.Get(), Stats, At, Board.EnemyCount++, nullptr, 0);
    }
    Board.AddEnemy(20.0f, 0.0f, 3000.0f, 0.0f);
    Board.Advance(5.0f);
    const FBwSimTower* const BlazeRecord = Board.Sim.FindTower(BlazeId);
    const FBwSimTower* const OtherRecord = Board.Sim.FindTower(OtherId);
    // A missing tower gives -1, which can't be mistaken for a tower without kills.
    const int64 BlazeKills = BlazeRecord ? BlazeRecord->Kills : -1;
    const int64 OtherKills = OtherRecord ? OtherRecord->Kills : -1;
    const int32 Killed = static_cast<int32>(Board.Events.Killed.size());
    Tally.Check(BlazeRecord && OtherRecord && BlazeKills == 3 && OtherKills == 1 && Killed == 4,
                FString::Printf("towers count their kills: the Blaze %lld (3), the other %lld (1), of %d killed (4)",
                                static_cast<long long>(BlazeKills), static_cast<long long>(OtherKills), Killed));
}

void Acted(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    const int32 Shooter = Board.AddTestTower(500.0f, 10.0f, 1.0f, 600.0f);
    FBwTowerSpec Aura;
    Aura.DisplayName = FText::FromString("Test aura");
    Aura.Delivery = EBwDelivery::None;
    Aura.Traits.push_back({EBwTrait::Aura, EBwTraitTier::Primary, {}});
    const int32 AuraId = Board.AddTower(Aura, FVector(800.0f, 200.0f, 0.0f));
    // Far outside the shooter's reach, so there is an enemy on the board but nothing to fire at.
    Board.AddEnemy(100000.0f, 0.0f, 5000.0f, 0.0f);
    Board.Advance(2.0f);
    Board.Sim.OnWaveStart();
    const FBwSimTower* ShooterRecord = Board.Sim.FindTower(Shooter);
    const FBwSimTower* const AuraRecord = Board.Sim.FindTower(AuraId);
    // A missing shooter would pass this check, but the last one requires its record. The aura
    // tower never fires, so the start of a wave is what marks it as having acted.
    Tally.Check((!ShooterRecord || !ShooterRecord->bActed) && AuraRecord && AuraRecord->bActed,
                "with nothing in reach a shooter hasn't acted, even once a wave starts; an aura tower has, once one "
                "starts");
    Board.AddEnemy(100000.0f, 0.0f, 500.0f, 0.0f);
    Board.Advance(1.5f);
    // Looked up again, because the board has changed and advanced since the first lookup.
    ShooterRecord = Board.Sim.FindTower(Shooter);
    Tally.Check(ShooterRecord && ShooterRecord->bActed, "the shooter has acted once it fires");
}
