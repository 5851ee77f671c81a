/*
 * Checks that enemy health follows the number of players, and that skill ranks in the enemies'
 * tree strengthen enemies and waves. Both checks work the same way: measure a Grunt, change shared
 * state, measure again, put the state back and measure a last time to show that nothing stuck.
 * CheckPlayers changes the player list by spawning and destroying player states; CheckEnemyTree
 * swaps EnemySkillScales and bEnemySkillsRaised, which have to change together.
 */
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerState.h"
#include "Match/BwGameMode.h"
#include "Match/Waves/BwMatchWaves.h"
#include "Players/BwGameState.h"
#include "Rules/BwAITypes.h"
#include "Rules/BwEndlessRules.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemySkillScales.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwSkillTypes.h"
#include "Rules/BwWaveContext.h"
#include "Rules/BwWaveTypes.h"
#include "SelfTests/BwEnemySelfTestRun.h"
#include "WorldActors/BwEnemy.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace BwEnemySelfTestPlayersPrivate
{
constexpr int32 FullMatch = 5;
constexpr int32 TreePoints = 40;
constexpr int32 EnemiesTree = 1;
constexpr int32 TreeWave = 3;
constexpr int32 LongBodyRank = 5;
constexpr int32 LeastCentipedeRank = 4;

// Boss groups are left out, so the count speaks for the ordinary enemies alone.
int32 CountNonBossEnemies(const FBwWave& Wave)
{
    int32 Count = 0;
    for (const FBwWaveGroup& Group : Wave.Groups)
    {
        Count += Group.IsBossGroup() ? 0 : Group.Count;
    }
    return Count;
}

bool IsSegmentedEnemy(const FBwEndlessEnemy& Entry)
{
    return Entry.Enemy && Entry.Enemy->Segments.CountSegments() > 0;
}
} // namespace BwEnemySelfTestPlayersPrivate

void FBwEnemySelfTest::CheckPlayers()
{
    using namespace BwEnemySelfTestPlayersPrivate;
    ABwGameState* const State = GameMode->GetBwGameState();
    UWorld* const World = GameMode->GetWorld();
    const int32 StartPlayers = State ? static_cast<int32>(State->PlayerArray.size()) : 0;
    const float StartHealth = GetGruntHealth();
    TArray<APlayerState*> Added;
    // Fills the match up to five. Added holds just what was spawned here, so the players already
    // present are left alone when these are destroyed.
    for (int32 Count = StartPlayers; Count < FullMatch; ++Count)
    {
        if (APlayerState* const Player = World->SpawnActor<APlayerState>())
        {
            Added.push_back(Player);
        }
    }
    const float FullHealth = GetGruntHealth();
    const int32 Players = State ? static_cast<int32>(State->PlayerArray.size()) : 0;

    const bool bWatchBefore = bWatch;
    // With watching on, just AI players should count towards health. Two added players become
    // bots, which should give the health of a two-player match.
    bWatch = true;
    for (size_t Index = 0; Index < 2 && Index < Added.size(); ++Index)
    {
        Added[Index]->SetIsABot(true);
    }
    const float WatchedHealth = GetGruntHealth();
    bWatch = bWatchBefore;
    for (APlayerState* const Player : Added)
    {
        Player->Destroy();
    }
    const float AfterHealth = GetGruntHealth();

    const float MapShare = GameMode->GetWaveContext().HealthPerExtraPlayer;
    // A negative share from the map means it sets none, so the rules' share applies; a map share
    // of 0 is used as it is.
    const double Share = MapShare >= 0.0f ? MapShare : LoadedRules->HealthPerExtraPlayer;
    // Takes the starting players' share back out to get one player's health. With a share of 0.5,
    // two players and 150 health, Base is 100, and five players are expected to give 300.
    const double Base = StartHealth / ((StartPlayers - 1) * Share + 1.0);
    // The 4 is FullMatch less the first player, and has to change with it.
    const double Expected = (4.0 * Share + 1.0) * Base;
    Check(Players == FullMatch && std::abs(FullHealth - Expected) <= 0.01 &&
              std::abs(static_cast<double>(AfterHealth) - StartHealth) <= 0.01,
          FString::Printf("enemies grow with the players: a Grunt has %.0f health with %d players, %.0f with %d "
                          "(expected %.0f: +%.0f%% each past the first), %.0f again after",
                          StartHealth, StartPlayers, FullHealth, Players, Expected, Share * 100.0, AfterHealth));
    const double TwoPlayers = (Share + 1.0) * Base;
    Check(std::abs(WatchedHealth - TwoPlayers) <= 0.01,
          FString::Printf("watchers add nothing: watching two AI players among %d, a Grunt has %.0f health "
                          "(expected %.0f, as two players)",
                          Players, WatchedHealth, TwoPlayers));
}

void FBwEnemySelfTest::CheckEnemyTree()
{
    using namespace BwEnemySelfTestPlayersPrivate;
    const FBwEnemySkillScales Saved = EnemySkillScales;
    const bool bRaisedBefore = bEnemySkillsRaised;
    const TArray<FBwEndlessEnemy>& Pool = LoadedRules->Endless.Enemies;
    // Takes the first segmented kind in the endless pool, whatever it is called; without one the
    // check at the end fails.
    const auto Segmented = std::find_if(Pool.begin(), Pool.end(), &IsSegmentedEnemy);
    UBwEnemyDefinition* const Centipede = Segmented == Pool.end() ? nullptr : Segmented->Enemy.Get();
    const float Untrained = GetGruntHealth();
    const FBwWave UntrainedWave = GameMode->GetWaves().GetWaveGroups(TreeWave);

    std::map<FName, int32> Ranks;
    const TArray<FBwAISkillStep> NoSteps;
    const TArray<FBwSkillRank> NoWeights;
    for (const FBwSkillRank& Rank : LoadedRules->PlanSkillRanks(TreePoints, EnemiesTree, &NoSteps, &NoWeights))
    {
        Ranks[Rank.Node] = Rank.Rank;
    }
    const FName Centipedes("Enemy.Centipedes");
    // Raises the planned rank to at least 4: a plan of 2 becomes 4, one of 6 stays 6.
    Ranks[Centipedes] = std::max(Ranks.count(Centipedes) ? Ranks[Centipedes] : 0, LeastCentipedeRank);
    Ranks[FName("Enemy.LongBody")] = LongBodyRank;
    EnemySkillScales = LoadedRules->MakeEnemySkillScales(
        [&Ranks](const FName Node)
        {
            // A node the plan left out counts as rank 1, the untrained rank.
            const auto Found = Ranks.find(Node);
            return Found == Ranks.end() ? 1 : Found->second;
        });
    bEnemySkillsRaised = EnemySkillScales.bHasSkills;
    const float Trained = GetGruntHealth();
    const FBwWave TrainedWave = GameMode->GetWaves().GetWaveGroups(TreeWave);

    int32 Trailing = 0;
    int32 Expected = 0;
    if (Centipede && GetPathLength() > 0.0f)
    {
        // Runs before the spawn because the loop below counts each live enemy other than the head
        // as a trailing segment.
        DamageAllEnemies();
        const FBwEnemyStats Stats = MakeSpawnStats(Centipede, 1.0f, false, {});
        TSharedPtr<IBwSimRoute> Route;
        const ABwEnemy* const Head = GameMode->SpawnEnemy(Centipede, Stats, 0.5f * GetPathLength(), Route, -1);
        Expected = Centipede->Segments.CountSegments() + Stats.ExtraSegments;
        for (TActorIterator<ABwEnemy> It(GameMode->GetWorld()); It; ++It)
        {
            Trailing += *It != Head && It->Health > 0.0f ? 1 : 0;
        }
        DamageAllEnemies();
    }
    // Must come before Again is measured, as that has to equal the untrained health exactly.
    EnemySkillScales = Saved;
    bEnemySkillsRaised = bRaisedBefore;
    const float Again = GetGruntHealth();
    const int32 TrainedCount = CountNonBossEnemies(TrainedWave);
    const int32 UntrainedCount = CountNonBossEnemies(UntrainedWave);
    // The 2 is what Long body gives at LongBodyRank, so the two numbers go together.
    Check(!EnemySkillScales.bHasSkills && Trained > Untrained && UntrainedCount < TrainedCount && Centipede &&
              Trailing == Expected && Expected == Centipede->Segments.CountSegments() + 2 && Again == Untrained,
          FString::Printf("the enemies' tree in the game: %d points make a Grunt %.0f health (%.0f untrained) and "
                          "wave %d %d enemies (%d); a Centipede trails %d segments (expected %d, 2 from Long body); "
                          "untrained again, %.0f",
                          TreePoints, Trained, Untrained, TreeWave, TrainedCount, UntrainedCount, Trailing, Expected,
                          Again));
}
