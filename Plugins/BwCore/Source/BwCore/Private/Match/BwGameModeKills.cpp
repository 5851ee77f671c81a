/*
 * Turns what the simulation reports about enemies into match results: gold, score, lives, lost
 * towers, newly spawned enemies and the messages players see. The event handlers look up the tower
 * by its simulation id, which may find nothing, so they cope with a null tower. EnemiesAlive goes
 * down when an enemy is killed, gets through or is gone after breaking something. Leech income
 * gathers in fractions per tower until a whole coin can be paid, and the loss of the last life
 * ends the match from here.
 */
#include "BwLog.h"
#include "Diagnostics/BwBalanceLog.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Match/BwGameMode.h"
#include "Match/Purses/BwPurses.h"
#include "Match/Waves/BwMatchWaves.h"
#include "Players/BwGameState.h"
#include "Players/BwMoment.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwAchievementTracker.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwTowerStats.h"
#include "Sim/Hits/BwCombatRules.h"
#include "Sim/Movement/BwSimRoute.h"
#include "Sim/State/BwSimState.h"
#include "Theme/BwThemedNames.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwMapLayout.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace BwGameModeKillsPrivate
{
// Blocker keys from here on are foliage pieces; below, the key is a tower's simulation id.
constexpr uint64 FoliageKeys = uint64(1) << 40;
// Room between enemies that a summoner calls up one after another.
constexpr float SummonSpacing = 80.0f;
constexpr int32 MostSpawnedByName = 100;
// The warning about low lives is sent when the count falls from above this mark to it or below,
// but not to 0.
constexpr int32 LowLivesMark = 5;

// The plain name from the definition, meant for log lines; players see the one from
// ThemedEnemyName.
FString EnemyName(const FBwSimEnemy& Enemy)
{
    return Enemy.Definition ? Enemy.Definition->DisplayName.ToString() : FString("?");
}

// The enemy's name as the players see it: a boss by its boss name.
FString ThemedEnemyName(const FBwSimEnemy& Enemy, const UObject* Context)
{
    if (!Enemy.Definition)
    {
        return FString("?");
    }
    return Enemy.Stats.bBoss ? BwGetBossName(*Enemy.Definition, Context)
                             : BwGetEnemyDisplayName(*Enemy.Definition, Context);
}

// An id of 0 stands for no tower. The result is also null when the tower has gone since the
// simulation noted its id.
ABwTowerBase* FindTower(const UObject* Context, const int32 TowerId)
{
    const UBwSimSubsystem* const Subsystem = UBwSimSubsystem::Get(Context);
    return Subsystem && TowerId != 0 ? Cast<ABwTowerBase>(Subsystem->FindTowerBySimId(TowerId)) : nullptr;
}

template <class FunctionType>
void ForEachPlayerController(UWorld* World, FunctionType&& Function)
{
    if (!World)
    {
        return;
    }
    for (TActorIterator<ABwPlayerController> It(World); It; ++It)
    {
        Function(**It);
    }
}

// Income alone is not enough: the tower must also have a delivery, or summon, or eat. Only
// OnLeechDamage asks this question.
bool LeechCounts(const FBwTowerSpec& Spec)
{
    if (!Spec.HasTrait(EBwTrait::Income))
    {
        return false;
    }
    return Spec.Delivery != EBwDelivery::None || Spec.HasTrait(EBwTrait::Summon) || Spec.HasTrait(EBwTrait::Eat);
}
} // namespace BwGameModeKillsPrivate

int32 ABwGameMode::GetCurrentWaveNumber() const
{
    // WaveIndex counts from 0, so index 4 is wave 5. Before the first wave, at -1, the answer is
    // still 1.
    return std::max(WaveIndex + 1, 1);
}

void ABwGameMode::OnEnemyKilled(const FBwSimEnemy& Enemy)
{
    using namespace BwGameModeKillsPrivate;
    // Counted before the early return, so the number of living enemies stays right even once the
    // match is over.
    EnemiesAlive = std::max(EnemiesAlive - 1, 0);
    ABwGameState* const State = GetBwGameState();
    if (!State || IsMatchOver())
    {
        return;
    }
    ABwTowerBase* const Tower = FindTower(this, Enemy.KillerTowerId);
    const int64 Bounty = Enemy.Stats.Bounty;
    GetPurses().PayTowerGold(Tower, Bounty, EBwGoldSource::Kills, Enemy.Location);
    CountPowerKills(Tower);

    const FString ByWhom = Tower ? FString::Printf("%s's %s", Tower->OwnerName.IsEmpty() ? "nobody" : *Tower->OwnerName,
                                                   *Tower->Spec.DisplayName.ToString())
                                 : FString("no tower");
    UE_LOG(LogBwCore, Verbose, "%s killed by %s: +%lld gold (%s).", *EnemyName(Enemy), *ByWhom,
           static_cast<long long>(Bounty), *GetPurses().DescribeGold());

    // The owner is credited with the amount AddScore returns, not with the enemy's raw value, so
    // the player's score and the match score grow alike.
    const int64 Scored = State->AddScore(Enemy.Stats.ScoreValue);
    if (ABwPlayerState* const Owner = Tower ? Tower->GetOwningPlayer() : nullptr)
    {
        Owner->AddKillScore(Scored);
    }
    if (!Enemy.Stats.bBoss)
    {
        return;
    }

    SendGameEvent("Game.BossDefeated");
    FBwMoment Moment(EBwMoment::BossDown, GetCurrentWaveNumber());
    Moment.What = ThemedEnemyName(Enemy, this);
    Moment.bBoss = true;
    State->MulticastMoment(Moment);
    ForEachPlayerController(GetWorld(), [](ABwPlayerController& Controller)
                            { Controller.ClientDeed(static_cast<uint8>(EBwDeed::DefeatedBoss)); });

    const UBwSimSubsystem* const Subsystem = UBwSimSubsystem::Get(this);
    // Without the simulation the time falls back to the spawn time, and the log line then shows 0
    // seconds.
    const double Now = Subsystem ? Subsystem->Sim.SimTime : Enemy.SpawnTime;
    // Distance divided by the length of EnemyPath means something only when there is a single path
    // and the enemy has no route of its own. At 1500 of 6000 the share is 25%; otherwise the
    // simulation works out the fraction.
    const bool bOnePath = EnemyPath && EnemyLanes.size() <= 1 && !Enemy.Route;
    const double Share = bOnePath ? static_cast<double>(Enemy.Distance) * 100.0 /
                                        std::max(1.0, static_cast<double>(EnemyPath->GetLength()))
                         : Subsystem ? static_cast<double>(Subsystem->Sim.GetEnemyWayFraction(Enemy)) * 100.0
                                     : 0.0;
    UE_LOG(LogBwCore, Log, "%s (boss) defeated %.0f s after it came, %.0f%% of the way along.", *EnemyName(Enemy),
           Now - Enemy.SpawnTime, Share);
}

// Lowers the kill counts that the powers wait for. Any kill helps the surge, while focus and
// extraction advance only for the owner of the tower that made the kill.
void ABwGameMode::CountPowerKills(const ABwTowerBase* Tower)
{
    ABwGameState* const State = GetBwGameState();
    if (!LoadedRules || !State)
    {
        return;
    }
    if (State->SurgeKillsToGo > 0)
    {
        // The setter keeps the seconds in whole tenths, rounded up.
        State->SetSurgeState(State->SurgeKillsToGo - 1, State->SurgeSecondsLeft);
    }
    if (ABwPlayerState* const Owner = Tower ? Tower->GetOwningPlayer() : nullptr)
    {
        // The setters keep the counts at 0 or above.
        if (Owner->FocusKillsToGo > 0)
        {
            Owner->SetFocusKillsToGo(Owner->FocusKillsToGo - 1);
        }
        if (Owner->ExtractKillsToGo > 0)
        {
            Owner->SetExtractKillsToGo(Owner->ExtractKillsToGo - 1);
        }
    }
}

// Takes the lives an enemy costs, tells the players and ends the match at 0. In a sandbox the leak
// is counted and logged, but no lives are lost.
void ABwGameMode::OnEnemyGotThrough(const FBwSimEnemy& Enemy)
{
    using namespace BwGameModeKillsPrivate;
    EnemiesAlive = std::max(EnemiesAlive - 1, 0);
    ABwGameState* const State = GetBwGameState();
    if (!State || IsMatchOver())
    {
        return;
    }
    ++State->Leaks;
    SendGameEvent("Combat.LifeLost", Enemy.Location);
    const char* const Verb = MapLayout && MapLayout->MapType == EBwMapType::Chaos ? "reached the core" : "got through";
    if (State->bSandbox)
    {
        UE_LOG(LogBwCore, Log, "%s %s (sandbox: %lld so far).", *EnemyName(Enemy), Verb,
               static_cast<long long>(State->Leaks));
        return;
    }

    // What it carries costs lives too, unless it already got out on its own.
    int64 Cost = Enemy.Stats.LivesCost;
    const UBwSimSubsystem* const Subsystem = UBwSimSubsystem::Get(this);
    if (const FBwSimEnemy* const Carried =
            Subsystem && Enemy.SwallowedId != 0 ? Subsystem->Sim.FindEnemy(Enemy.SwallowedId) : nullptr)
    {
        // The swallowed enemy adds its cost only while it is alive and still held. A carrier that
        // costs 1 with an enemy inside that costs 5 takes 6 lives.
        if (!Carried->bDead && Carried->bHeld && Carried->Definition)
        {
            Cost += Carried->Stats.LivesCost;
        }
    }
    const int32 OldLives = State->Lives;
    // Worked out in 64 bits and stopped at 0: with 3 lives and a cost of 5 the result is 0, not
    // -2.
    const int64 NewLives = std::max<int64>(static_cast<int64>(OldLives) - Cost, 0);
    State->SetLives(static_cast<int32>(NewLives));
    const int32 LivesLeft = State->Lives;

    FBwMoment Lost(EBwMoment::LifeLost, GetCurrentWaveNumber());
    // Reports the lives that were there to lose, not the full cost: with 3 lives and a cost of 5
    // the players are told of 3.
    Lost.Count = static_cast<int32>(std::clamp<int64>(Cost, 0, std::max(OldLives, 0)));
    Lost.What = ThemedEnemyName(Enemy, this);
    Lost.Where = Enemy.Location;
    Lost.bBoss = Enemy.Stats.bBoss;
    State->MulticastMoment(Lost);
    if (HasAuthority())
    {
        State->LifeLog.Add(GetCurrentWaveNumber(), -Lost.Count, Lost.What);
    }
    // Sent only when the mark is crossed: a fall from 7 to 4 warns, the next from 4 to 3 does not,
    // and a fall straight to 0 skips the warning.
    if (LivesLeft >= 1 && LivesLeft <= LowLivesMark && OldLives > LowLivesMark)
    {
        State->MulticastMoment(FBwMoment(EBwMoment::LowLives, GetCurrentWaveNumber()));
    }
    // Independent of the warning above, so a fall from 6 to 1 sends both moments.
    if (LivesLeft == 1 && OldLives > 1)
    {
        State->MulticastMoment(FBwMoment(EBwMoment::LastLife, GetCurrentWaveNumber()));
    }

    const FString Health = Enemy.Stats.bBoss
                               ? FString::Printf(" with %.0f%% of its health",
                                                 static_cast<double>(Enemy.Health) * 100.0 /
                                                     std::max(1.0, static_cast<double>(Enemy.Stats.MaxHealth)))
                               : FString();
    UE_LOG(LogBwCore, Log, "%s%s %s%s: %d lives left.", *EnemyName(Enemy), Enemy.Stats.bBoss ? " (boss)" : "", Verb,
           *Health, LivesLeft);
    // Left to the end so that the moments, the life log and the log line for the last enemy go out
    // before the match closes.
    if (LivesLeft < 1)
    {
        EndMatch(false);
    }
}

// Handles an enemy that destroys a tower or a foliage piece in its way. With bGone set, the enemy
// itself leaves the count of the living as well.
void ABwGameMode::OnEnemyBrokeThrough(const FBwSimEnemy& Enemy, const uint64 TargetId, const bool bGone)
{
    using namespace BwGameModeKillsPrivate;
    if (bGone)
    {
        EnemiesAlive = std::max(EnemiesAlive - 1, 0);
    }
    FString TowerName;
    FString Victim;
    FVector Place = FVector::ZeroVector;
    const ABwPlayerState* Owner = nullptr;
    // One 64-bit key serves both kinds of target: foliage starts at 2^40, far above what a 32-bit
    // tower id can reach, so the two ranges never meet.
    if (TargetId >= FoliageKeys)
    {
        // Owner stays null for foliage, so everybody gets the same caption and the event at that
        // place is sent.
        Victim = BreakThroughFoliage(TargetId, Place);
        if (Victim.IsEmpty())
        {
            return;
        }
    }
    else
    {
        ABwTowerBase* const Tower = FindTower(this, static_cast<int32>(TargetId));
        if (!Tower)
        {
            return;
        }
        // Name, place and owner, and the balance log entry too, are taken before Destroy because
        // the messages below still need them.
        TowerName = BwGetTowerDisplayName(Tower->Spec, this);
        Victim = FString::Printf("%s's %s", *Tower->OwnerName, *TowerName);
        Place = Tower->GetActorLocation();
        Owner = Tower->GetOwningPlayer();
        if (UBwBalanceLog* const BalanceLog = UBwBalanceLog::Get(this))
        {
            BalanceLog->WriteTowerGoneEvent(*Tower, nullptr, 0, true, GetCurrentWaveNumber());
        }
        Tower->Destroy();
    }

    // For a tower with an owner this event is left out; the place goes to that owner's controller
    // with ClientTowerLost.
    if (!Owner)
    {
        SendGameEvent("Game.Sell", Place);
    }
    const FString Breaker = ThemedEnemyName(Enemy, this);
    const FString Caption = BwGetCaption("BrokeThrough", {FText::FromString(Breaker), FText::FromString(Victim)}, this);
    // The owner reads "your" and the tower's name, while the others read the owner's name. It is
    // never sent for foliage, where TowerName is empty.
    const FString Yours =
        BwGetCaption("BrokeThrough", {FText::FromString(Breaker), FText::FromString("your " + TowerName)}, this);
    UE_LOG(LogBwCore, Log, "%s", *Caption);
    ForEachPlayerController(GetWorld(),
                            [&](ABwPlayerController& Controller)
                            {
                                if (Owner && BwGetPlayerState(&Controller) == Owner)
                                {
                                    Controller.ClientTowerLost(TowerName, Yours, Place);
                                }
                                else
                                {
                                    Controller.ClientShowMessage(Caption);
                                }
                            });
}

// Spawns what a summoner calls up, on the summoner's lane. The log line and the event come before
// the check, so they appear even when the count or kind leaves nothing to spawn.
void ABwGameMode::OnEnemySummons(const FBwSimEnemy& Summoner, UBwEnemyDefinition* Kind, const int32 Count,
                                 const bool bAtStart)
{
    using namespace BwGameModeKillsPrivate;
    UE_LOG(LogBwCore, Log, "%s summons %d %s%s.", *EnemyName(Summoner), Count,
           Kind ? *Kind->DisplayName.ToString() : "?", bAtStart ? " at the start of the path" : "");
    SendGameEvent("Combat.Summon", Summoner.Location);
    if (Count < 1 || !Kind)
    {
        return;
    }
    for (int32 Index = 0; Index < Count; ++Index)
    {
        // The summoned take the current wave's health multiplier and are not made as bosses.
        const FBwEnemyStats Stats = MakeSpawnStats(Kind, GetWaves().GetFigures().HealthMultiplier, false, {}, {});
        TSharedPtr<IBwSimRoute> Route = bAtStart ? nullptr : Summoner.Route;
        // At the start of the path they are laid out forwards at 0, 80, 160. Otherwise they line
        // up behind the summoner: from 1000 they stand at 920, 840, 760. Close to the start the
        // distance stops at 0, so several may share that point.
        const float Distance = bAtStart
                                   ? static_cast<float>(Index) * SummonSpacing
                                   : std::max(Summoner.Distance - static_cast<float>(Index + 1) * SummonSpacing, 0.0f);
        SpawnEnemy(Kind, Stats, Distance, Route, Summoner.Lane);
    }
}

// Spawns copies of a swallowed enemy behind the one that ate it. They take over the swallowed
// enemy's own stats, so their health is not worked out anew for the current wave.
void ABwGameMode::OnEnemySpitsOut(const FBwSimEnemy& Eater, const FBwSimEnemy* Swallowed)
{
    using namespace BwGameModeKillsPrivate;
    if (!Swallowed || !Swallowed->Definition)
    {
        return;
    }
    FBwEnemyStats Stats = Swallowed->Stats;
    Stats.bSpatOut = true;
    // Each copy is worth only a fraction of the original: a bounty of 20 with a fraction of 0.25
    // leaves 5 per copy.
    Stats.Bounty =
        BwRoundToInt64(static_cast<double>(Stats.Bounty) * static_cast<double>(Eater.Stats.Swallow.CopyBountyFraction));
    const int32 Copies = Eater.Stats.Swallow.Copies;
    UE_LOG(LogBwCore, Log, "%s spits out %d %s.", *EnemyName(Eater), Copies, *EnemyName(*Swallowed));
    // Counting from 1 puts the first copy one spacing behind the eater: at 500 with a spacing of
    // 60 the copies stand at 440, 380 and so on, never below 0.
    for (int32 Index = 1; Index <= Copies; ++Index)
    {
        TSharedPtr<IBwSimRoute> Route = Eater.Route;
        const float Distance =
            std::max(Eater.Distance - static_cast<float>(Index) * Eater.Stats.Swallow.SpitSpacing, 0.0f);
        SpawnEnemy(Swallowed->Definition, Stats, Distance, Route, Eater.Lane);
    }
}

// Saves up fractions of gold per tower and pays whole coins only. Three amounts of 0.4 pay nothing
// twice, then 1 gold, and about 0.2 is carried over.
void ABwGameMode::AddLeechGold(ABwTowerBase& Tower, const FBwSimEnemy& Enemy, const double Amount)
{
    // A reference, so that both the adding and the subtracting change the stored amount and the
    // remainder lasts until the next call.
    double& Gathered = LeechGold[Tower.SimId];
    Gathered += Amount;
    if (Gathered < 1.0)
    {
        return;
    }
    const double Whole = std::floor(Gathered);
    Gathered -= Whole;
    GetPurses().PayTowerGold(&Tower, BwRoundToInt64(Whole), EBwGoldSource::Leech, Enemy.Location);
}

// Pays a tower for damage as a share of the enemy's bounty. Enemies without maximum health are
// turned away, since the share divides by it.
void ABwGameMode::OnLeechDamage(const FBwSimEnemy& Enemy, const int32 TowerId, const float Damage)
{
    using namespace BwGameModeKillsPrivate;
    ABwTowerBase* const Tower = FindTower(this, TowerId);
    if (!Tower || IsMatchOver() || !LeechCounts(Tower->Spec) || Enemy.Stats.MaxHealth <= 0.0f)
    {
        return;
    }
    const FBwTowerStats& Stats = Tower->GetStats();
    const double Leech = Stats.IncomeLeech;
    const double Racket = BwProtectionRacketKillMultiplier(Tower->Spec, Tower->Training, Stats, BwGetRules(this));
    // Written as a negated comparison so that a product that is not a number is turned away along
    // with zero and negative ones.
    if (!(Leech * Racket > 0.0))
    {
        return;
    }
    // Capped at 1, so one huge hit earns no more than a hit for full health. Damage of 50 against
    // 200 health is 0.25; with a bounty of 20, a leech of 0.4 and a multiplier of 1, that adds 2
    // gold.
    const double Share = std::min(1.0, static_cast<double>(Damage) / static_cast<double>(Enemy.Stats.MaxHealth));
    AddLeechGold(*Tower, Enemy, static_cast<double>(Enemy.Stats.Bounty) * Leech * Racket * Share);
}

// Here the share of the bounty arrives ready-made, so neither the tower's traits nor its leech
// figures enter into it, and the share is not capped.
void ABwGameMode::OnLeechShare(const FBwSimEnemy& Enemy, const int32 TowerId, const float Share)
{
    ABwTowerBase* const Tower = BwGameModeKillsPrivate::FindTower(this, TowerId);
    if (!Tower || IsMatchOver() || !(Share > 0.0f))
    {
        return;
    }
    AddLeechGold(*Tower, Enemy, static_cast<double>(Enemy.Stats.Bounty) * static_cast<double>(Share));
}

// Adds lives during a running match; a sandbox, a finished match or a count below 1 changes
// nothing.
void ABwGameMode::GiveLives(const int32 InLives, const FString& Source)
{
    ABwGameState* const State = GetBwGameState();
    if (InLives < 1 || !State || State->bSandbox || IsMatchOver())
    {
        return;
    }
    const int32 OldLives = State->Lives;
    const int64 Sum = static_cast<int64>(OldLives) + InLives;
    // The sum is formed in 64 bits and clamped, so a very large gift cannot wrap round to a
    // negative number of lives.
    State->SetLives(static_cast<int32>(
        std::clamp<int64>(Sum, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max())));
    if (HasAuthority())
    {
        // Logs the change that the setter really made, which need not equal the number asked for.
        State->LifeLog.Add(GetCurrentWaveNumber(), State->Lives - OldLives, Source);
    }
    UE_LOG(LogBwCore, Log, "%s gives %d %s back: %d lives.", *Source, InLives, InLives == 1 ? "life" : "lives",
           State->Lives);
}

void ABwGameMode::OnLivesGivenBack(const int32 TowerId, const int32 InLives)
{
    const ABwTowerBase* const Tower = BwGameModeKillsPrivate::FindTower(this, TowerId);
    // The tower may be gone by the time the lives arrive; the fixed name then stands as their
    // source.
    GiveLives(InLives, Tower && Tower->HasSpec() ? BwGetTowerDisplayName(Tower->Spec, this) : FString("Gourmand"));
}

// Spawns enemies on request and returns a sentence in every case, so an empty string is not the
// sign of success that it is in the Try methods.
FString ABwGameMode::SpawnEnemiesByName(const FString& KindName, const int32 Count, const float HealthMultiplier,
                                        const bool bBoss)
{
    using namespace BwGameModeKillsPrivate;
    const FBwSimState* const Sim = BwGetSimState(this);
    // On a map other than a valley the simulation's ground grid can stand in for a path, so a
    // missing EnemyPath is no obstacle there.
    const bool bGridRoute = MapLayout && MapLayout->MapType != EBwMapType::Valley && Sim && Sim->GroundGrid;
    if (!LoadedRules || (!EnemyPath && !bGridRoute))
    {
        return "Enemies can't come yet: the rules or the route aren't ready.";
    }
    if (Count < 1 || Count > MostSpawnedByName)
    {
        return FString::Printf("Can't spawn %d enemies: 1 to %d at a time.", Count, MostSpawnedByName);
    }

    UBwEnemyDefinition* Kind = nullptr;
    bool bAsBoss = bBoss;
    // The word "boss" is tested before the kind names. It picks a boss for the current wave and
    // makes it one whatever bBoss says.
    if (KindName.Equals("boss", ESearchCase::IgnoreCase))
    {
        Kind = GetWaves().PickBoss(GetCurrentWaveNumber());
        if (!Kind)
        {
            return "These rules have no boss kinds.";
        }
        bAsBoss = true;
    }
    else
    {
        TArray<UBwEnemyDefinition*> Kinds;
        // Kinds turn up in several waves and lists; noting each once keeps the choice, and the
        // list of names in the refusal, free of repeats.
        const auto Note = [&Kinds](UBwEnemyDefinition* Definition)
        {
            if (Definition && std::find(Kinds.begin(), Kinds.end(), Definition) == Kinds.end())
            {
                Kinds.push_back(Definition);
            }
        };
        for (const FBwWave& Wave : LoadedRules->Waves)
        {
            for (const FBwWaveGroup& Group : Wave.Groups)
            {
                Note(Group.Enemy.Get());
            }
        }
        for (const FBwEndlessEnemy& Entry : LoadedRules->Endless.Enemies)
        {
            Note(Entry.Enemy.Get());
        }
        for (const FBwEndlessEscort& Entry : LoadedRules->Endless.Escorts)
        {
            Note(Entry.Enemy.Get());
        }
        for (const TObjectPtr<UBwEnemyDefinition>& Boss : LoadedRules->Endless.Bosses)
        {
            Note(Boss.Get());
        }
        const auto Found =
            std::find_if(Kinds.begin(), Kinds.end(),
                         [&KindName](const UBwEnemyDefinition* Definition)
                         {
                             // Either the displayed name or the object's own name will do, in any
                             // case; if several kinds match, the first one noted wins.
                             return Definition->DisplayName.ToString().Equals(KindName, ESearchCase::IgnoreCase) ||
                                    Definition->GetName().Equals(KindName, ESearchCase::IgnoreCase);
                         });
        if (Found == Kinds.end())
        {
            TArray<FString> Names;
            for (const UBwEnemyDefinition* const Definition : Kinds)
            {
                Names.push_back(Definition->DisplayName.ToString());
            }
            return FString::Printf("No enemy kind is called %s. The kinds: %s, or boss.", *KindName,
                                   *FString::Join(Names, ", "));
        }
        Kind = *Found;
    }

    // A multiplier of 0 or less means that none was given, and the waves' current one applies.
    const float Multiplier = HealthMultiplier > 0.0f ? HealthMultiplier : GetWaves().GetFigures().HealthMultiplier;
    const FBwEnemyStats Stats = MakeSpawnStats(Kind, Multiplier, bAsBoss, {}, {});
    int32 Spawned = 0;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        TSharedPtr<IBwSimRoute> Route;
        // Only spawns that succeeded are counted, so the reply may name fewer enemies than were
        // asked for.
        if (SpawnEnemy(Kind, Stats, 0.0f, Route, -1))
        {
            ++Spawned;
        }
    }
    return FString::Printf("%d %s%s walked on with %.0f health each.", Spawned, *Kind->DisplayName.ToString(),
                           bAsBoss ? " (boss)" : "", static_cast<double>(Stats.MaxHealth));
}
