#include "SelfTests/BwEnemySelfTest.h"

#include "BwLog.h"
#include "EngineUtils.h"
#include "Match/BwGameMode.h"
#include "Rules/BwEndlessRules.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwGameTypes.h"
#include "SelfTests/BwEnemySelfTestRun.h"
#include "WorldActors/BwEnemy.h"

UBwEnemyDefinition* FBwEnemySelfTest::FindByName(const FString& Name) const
{
    for (UBwEnemyDefinition* const Kind : LoadedRules->Endless.Bosses)
    {
        if (Kind && Kind->DisplayName.ToString().Equals(Name, ESearchCase::IgnoreCase))
        {
            return Kind;
        }
    }
    return nullptr;
}

FBwEnemyStats FBwEnemySelfTest::MakeSpawnStats(const UBwEnemyDefinition* const Definition, const float HealthScale,
                                               const bool bBoss, const TArray<FName>& Affixes) const
{
    return GameMode->MakeSpawnStats(Definition, HealthScale, bBoss, Affixes, {});
}

void FBwEnemySelfTest::Check(const bool bPassed, const FString& Text)
{
    Tally.Check(bPassed, Text);
}

void FBwEnemySelfTest::DamageAllEnemies()
{
    // A burn, not a hit: armour and guards have no say in it.
    constexpr float KillingBlow = 1e9f;
    for (TActorIterator<ABwEnemy> It(GameMode->GetWorld()); It; ++It)
    {
        It->DebugApplyDamage(KillingBlow, EBwDamageKind::Burn, nullptr, 0);
    }
}

float FBwEnemySelfTest::GetGruntHealth() const
{
    return MakeSpawnStats(Grunt, 1.0f, false, {}).MaxHealth;
}

void FBwEnemySelfTest::CleanUp()
{
    // The iterator leaves out actors already being destroyed.
    for (TActorIterator<ABwEnemy> It(GameMode->GetWorld()); It; ++It)
    {
        It->Destroy();
    }
    EnemiesAlive = 0;
    EnemiesSpawned = 0;
    BwPutBackGold(*GameMode, KeptGold);
}

bool FBwEnemySelfTest::Run()
{
    KeptGold = BwKeepGold(*GameMode);
    RunSeed = Seed;
    for (const int32 TestSeed : {RunSeed, 12345, 777})
    {
        CheckBossChoice(TestSeed);
    }
    bRunEndless = bEndless;
    RunMutators = Mutators;
    bEndless = true;
    for (const int32 TestSeed : {RunSeed, 12345, 777})
    {
        CheckRogueBosses(TestSeed);
    }
    Seed = RunSeed;
    CheckMinibosses();

    Grunt = FindByName("Grunt");
    Glutton = FindByName("Glutton");
    Warlord = FindByName("Warlord");
    if (!Grunt || !Glutton || !Warlord)
    {
        UE_LOG(LogBwCore, Error, "EnemySelfTest: the rules' boss kinds need a Grunt, a Glutton and a Warlord.");
        // Cut short, it still leaves the match as it found it.
        CleanUp();
        return false;
    }
    CheckBossKinds();
    CheckPlayers();
    CheckEnemyTree();

    CleanUp();
    return Tally.Finish("checks passed");
}

bool BwRunEnemySelfTest(ABwGameMode& GameMode)
{
    FBwEnemySelfTest Suite(GameMode);
    return Suite.Run();
}
