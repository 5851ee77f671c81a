/*
 * Checks the players' powers, the theme water and the balance log against the running game.
 * CheckPowers gathers the host, game state, simulation and two tower kinds, hands them to
 * CheckWhoMayUsePowers and CheckFocusMark, then puts the surge meter and the host's charge back.
 * From TryMarkEnemy and TrySurge an empty string means success and other text is the refusal; the
 * kill counters run down, with 0 meaning ready. CheckWater and CheckBalanceLog stand alone, and
 * put back the water and the log name they touch.
 */
#include "Diagnostics/BwBalanceLog.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "GameFramework/Controller.h"
#include "GameFramework/PlayerState.h"
#include "Match/BwGameMode.h"
#include "Math/Box.h"
#include "Math/Box2D.h"
#include "Players/BwGameState.h"
#include "Players/BwPermissions.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwTowerDefinition.h"
#include "SelfTests/BwEnemySelfTestRun.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/State/BwSimState.h"
#include "Sim/State/BwSimulationClock.h"
#include "Theme/BwTerrain.h"
#include "Theme/BwThemeWaterSubsystem.h"
#include "UObject/ObjectGlobals.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerBase.h"

#include <cmath>

namespace BwEnemySelfTestPowersPrivate
{
// The two towers stand 200 apart, which must be within the Beacon's reach or CheckFocusMark sees
// no aura to multiply.
const FVector MarksmanPlace(100000.0, 100000.0, 0.0);
const FVector BeaconPlace(100200.0, 100000.0, 0.0);
// Far from the map's own ground, so the water must stretch to reach it.
const FVector NewGroundPlace(400000.0, 400000.0, 0.0);

// Ignores case and skips null entries. The result points at the rules' own definition, or is null
// when nothing matches.
const UBwTowerDefinition* FindTower(const UBwGameRules& Rules, const char* const Name)
{
    for (const UBwTowerDefinition* const Kind : Rules.Towers)
    {
        if (Kind && Kind->Spec.DisplayName.ToString().Equals(Name, ESearchCase::IgnoreCase))
        {
            return Kind;
        }
    }
    return nullptr;
}

// A power's verdict with the game state's watching flag set for the call alone.
FBwPermission CheckWatched(ABwGameState& State, const EBwPower Power, const APlayerState* const Player)
{
    const bool bBefore = State.bWatching;
    State.bWatching = true;
    const FBwPermission Verdict = BwPermissions::CheckPower(Power, Player);
    State.bWatching = bBefore;
    return Verdict;
}
} // namespace BwEnemySelfTestPowersPrivate

void FBwEnemySelfTest::CheckPowers()
{
    using namespace BwEnemySelfTestPowersPrivate;
    ABwPlayerState* const Host = GameMode->GetHostPlayerState();
    AController* const Controller = Host ? Cast<AController>(Host->GetOwner()) : nullptr;
    ABwGameState* const State = GameMode->GetBwGameState();
    UBwSimSubsystem* const Sim = UBwSimSubsystem::Get(GameMode);
    const UBwTowerDefinition* const Marksman = FindTower(*LoadedRules, "Marksman");
    const UBwTowerDefinition* const Beacon = FindTower(*LoadedRules, "Beacon");
    if (!Host || !Controller || !State || !Sim || !Marksman || !Beacon)
    {
        Check(false, "the power checks need the host, a Marksman and a Beacon");
        return;
    }
    // The meter and the host's charge as they were; the checks move both for real.
    const int32 SurgeKillsBefore = State->SurgeKillsToGo;
    const float SurgeSecondsBefore = State->SurgeSecondsLeft;
    const int32 FocusBefore = Host->FocusKillsToGo;
    CheckWhoMayUsePowers(*Host, *State);
    CheckFocusMark(*Host, *Controller, *Marksman, *Beacon, *State, *Sim);
    // CheckFocusMark can return early, but it returns to here, so the restoring happens on those
    // paths too.
    State->SetSurgeState(SurgeKillsBefore, SurgeSecondsBefore);
    Host->SetFocusKillsToGo(FocusBefore);
}

// Asks the permission table about players who may and may not act, then tries MakeWatcher on three
// new player states: a person under watching, a person without it, and an AI player.
void FBwEnemySelfTest::CheckWhoMayUsePowers(ABwPlayerState& Host, ABwGameState& State)
{
    using namespace BwEnemySelfTestPowersPrivate;
    UWorld* const World = GameMode->GetWorld();
    // One has the game's own player state class and is flagged a spectator; the other is a plain
    // APlayerState, which is what makes it a stranger.
    ABwPlayerState* const Spectator = World->SpawnActor<ABwPlayerState>();
    APlayerState* const Stranger = World->SpawnActor<APlayerState>();
    if (Spectator)
    {
        Spectator->SetIsSpectator(true);
    }
    const FBwPermission BySpectator = BwPermissions::CheckPower(EBwPower::MarkEnemies, Spectator);
    const FBwPermission ByStranger = BwPermissions::CheckPower(EBwPower::Surge, Stranger);
    const FBwPermission ByWatcher = CheckWatched(State, EBwPower::MarkEnemies, &Host);
    // A null player stands for the game itself, which may start a surge.
    const bool bOthersMay = !BwPermissions::CheckPower(EBwPower::MarkEnemies, &Host).IsRefusal() &&
                            !BwPermissions::CheckPower(EBwPower::Surge, &Host).IsRefusal() &&
                            !BwPermissions::CheckPower(EBwPower::Surge, nullptr).IsRefusal();
    Check(Spectator && Stranger && BySpectator.IsRefusal() && ByStranger.IsRefusal() && ByWatcher.IsRefusal() &&
              bOthersMay,
          FString::Printf("the table refuses a non-player: a spectator (\"%s\"), a stranger (\"%s\"), someone "
                          "watching the AI (\"%s\"); the host and the game may",
                          *BySpectator.Message, *ByStranger.Message, *ByWatcher.Message));
    for (AActor* const Actor : {static_cast<AActor*>(Spectator), static_cast<AActor*>(Stranger)})
    {
        if (Actor)
        {
            Actor->Destroy();
        }
    }

    ABwPlayerState* const A = World->SpawnActor<ABwPlayerState>();
    ABwPlayerState* const B = World->SpawnActor<ABwPlayerState>();
    ABwPlayerState* const C = World->SpawnActor<ABwPlayerState>();
    if (!A || !B || !C)
    {
        Check(false, "watching the AI seats each person as a spectator: the player states could not be spawned");
        return;
    }
    C->SetIsABot(true);
    // Tried while bWatch is still as the run set it, so this part counts on watching being off at
    // the start.
    const bool bUnwatched = GameMode->MakeWatcher(B) || B->IsSpectator();
    const bool bWatchBefore = bWatch;
    bWatch = true;
    const bool bSeated = GameMode->MakeWatcher(A);
    const bool bAi = GameMode->MakeWatcher(C);
    bWatch = bWatchBefore;
    // MakeWatcher answers to bWatch and the power check to the game state's bWatching, so the
    // second flag is raised here separately.
    const FBwPermission Told = CheckWatched(State, EBwPower::Surge, A);
    Check(!bUnwatched && bSeated && A->IsSpectator() && !A->IsOnlyASpectator() && !bAi && !C->IsSpectator() &&
              Told.IsRefusal() && Told.Message.Contains("watching the AI", ESearchCase::IgnoreCase),
          FString::Printf("watching the AI seats each person as a spectator (seated %d, spectator %d, still a voter "
                          "%d), not an AI player (%d) and not an unwatched game (%d); they're told \"%s\"",
                          bSeated ? 1 : 0, A->IsSpectator() ? 1 : 0, A->IsOnlyASpectator() ? 0 : 1, bAi ? 1 : 0,
                          bUnwatched ? 1 : 0, *Told.Message));
    A->Destroy();
    B->Destroy();
    C->Destroy();
}

// Walks through marking, charging and surging in one sequence. It moves the host's charge, the
// surge meter and the simulation time as it goes, and leaves the two counters for CheckPowers to
// restore.
void FBwEnemySelfTest::CheckFocusMark(ABwPlayerState& Host, AController& Controller, const UBwTowerDefinition& Marksman,
                                      const UBwTowerDefinition& Beacon, ABwGameState& State, UBwSimSubsystem& Sim)
{
    using namespace BwEnemySelfTestPowersPrivate;
    const FBwPlayerPowers& Powers = LoadedRules->Powers;
    const float Far = 0.85f * GetPathLength();
    Host.SetFocusKillsToGo(0);
    const TArray<ABwEnemy*> Marked = SpawnEnemyAt(Grunt, Far, {});
    if (Marked.empty())
    {
        Check(false, "the host marks a Grunt: it could not be spawned");
        return;
    }
    const FString First = GameMode->TryMarkEnemy(&Controller, Marked[0]);
    const FBwSimEnemy* const Record = Sim.Sim.FindEnemy(Marked[0]->SimId);
    // An empty answer isn't enough: the simulation's record must hold a mark that ends in the
    // future, the enemy must name a marker, and the host's charge must start over at FocusKills.
    const bool bMarked = First.IsEmpty() && Record && Record->MarkEndTime > Sim.Sim.SimTime &&
                         Marked[0]->MarkedBy != -1 && Host.FocusKillsToGo == Powers.FocusKills;
    const FString Again = GameMode->TryMarkEnemy(&Controller, Marked[0]);
    Check(bMarked && !Again.IsEmpty(),
          FString::Printf("the host marks a Grunt (%s; %d kills to go, %d expected) and can't again yet (\"%s\")",
                          First.IsEmpty() ? "marked" : *First, Host.FocusKillsToGo, Powers.FocusKills, *Again));

    ABwTowerBase* const Shooter =
        GameMode->SpawnTower(Marksman.Spec, Marksman.TowerClass.Get(), MarksmanPlace, &Host, 1, 0, 0, true);
    if (!Shooter)
    {
        Check(false, "three kills by the host's tower charge their mark: the Marksman could not be built");
        return;
    }
    // Ten to go leaves room for four kills without filling the meter.
    State.SetSurgeState(10, 0.0f);
    for (int32 Index = 0; Index < 3; ++Index)
    {
        for (ABwEnemy* const Enemy : SpawnEnemyAt(Grunt, Far, {}))
        {
            Enemy->DebugApplyDamage(KillingBlow, EBwDamageKind::Hit, Shooter, 0);
        }
    }
    // This kill has no tower behind it, so it counts for the surge meter but not for the host's
    // mark.
    for (ABwEnemy* const Enemy : SpawnEnemyAt(Grunt, Far, {}))
    {
        Kill(Enemy);
    }
    // Three tower kills and one other: a charge of 20 would stand at 17, while the meter goes from
    // 10 to 6.
    Check(Powers.FocusKills == Host.FocusKillsToGo + 3 && State.SurgeKillsToGo == 6,
          FString::Printf("three kills by the host's tower charge their mark (%d to go, %d expected) and fill the "
                          "surge meter with the fourth (%d to go, 6 expected)",
                          Host.FocusKillsToGo, Powers.FocusKills - 3, State.SurgeKillsToGo));

    // A null Light is caught by the check below and not by a return, so the Marksman is still
    // removed.
    ABwTowerBase* const Light =
        GameMode->SpawnTower(Beacon.Spec, Beacon.TowerClass.Get(), BeaconPlace, &Host, 1, 0, 0, true);
    const auto Aura = [&Sim, Shooter]()
    {
        // Looked up afresh for each reading; 0 when the tower has no record, which the A0 > 0 test
        // then rejects.
        const FBwSimTower* const Record = Sim.Sim.FindTower(Shooter->SimId);
        return Record ? Sim.Sim.GetAuraBonus(*Record) : 0.0f;
    };
    // Six kills are still to go, so this must be refused. It has to come before the meter is set
    // to full.
    const FString Filling = GameMode->TrySurge(&Controller);
    State.SetSurgeState(0, 0.0f);
    const float A0 = Aura();
    const FString Surged = GameMode->TrySurge(&Controller);
    const float A1 = Aura();
    const bool bReset = State.SurgeKillsToGo == Powers.SurgeKills && State.SurgeSecondsLeft > 0.0f &&
                        std::abs(State.SurgeSecondsLeft - Powers.SurgeSeconds) <= 0.01f;
    // Has to be tried before the clock moves on, while the surge is still running.
    const FString Stacked = GameMode->TrySurge(&Controller);
    if (UBwSimulationClock* const Clock = UWorld::GetSubsystem<UBwSimulationClock>(GameMode->GetWorld()))
    {
        // Ends the surge without running the seconds: the clock and the simulation's own time are
        // moved together, and the timer is then updated by hand.
        Clock->SimTime += Powers.SurgeSeconds + 0.1;
        Sim.Sim.SimTime = Clock->SimTime;
        GameMode->UpdateSurgeTimer(Clock->SimTime);
    }
    const float A2 = Aura();
    // An aura of 0.2 under a multiplier of 2 must read 0.4 during the surge and 0.2 again after
    // it.
    Check(Light && !Filling.IsEmpty() && Surged.IsEmpty() && A0 > 0.0f &&
              std::abs(A1 - A0 * Powers.SurgeMultiplier) <= 0.001f && bReset && !Stacked.IsEmpty() &&
              std::abs(A2 - A0) <= 0.001f && State.SurgeSecondsLeft <= 0.0f,
          FString::Printf("a surge is refused while the meter fills (\"%s\"); full, it makes a Beacon's aura %.2f -> "
                          "%.2f (x%g) and empties the meter (%s), can't stack (\"%s\"), and ends (%.2f, %s)",
                          *Filling, A0, A1, Powers.SurgeMultiplier, bReset ? "yes" : "NO", *Stacked, A2,
                          State.SurgeSecondsLeft > 0.0f ? "STILL SURGING" : "over"));
    Shooter->Destroy();
    if (Light)
    {
        Light->Destroy();
    }
    Host.SetFocusKillsToGo(0);
}

// The water is laid first and the ground spawned after it, so the sheet has to grow without a
// further call from here.
void FBwEnemySelfTest::CheckWater()
{
    using namespace BwEnemySelfTestPowersPrivate;
    UBwThemeWaterSubsystem* const Subsystem = UBwThemeWaterSubsystem::Get(GameMode);
    UWorld* const World = GameMode->GetWorld();
    if (!Subsystem || !World)
    {
        Check(false, "ground built after the water can't be checked: the world has no theme water");
        return;
    }
    const FBwThemeWater Saved = Subsystem->Water;
    FBwThemeWater Deep = Saved;
    Deep.Depth = 50.0f;
    Subsystem->ApplyWater(Deep);
    ABwTerrain* const Ground = World->SpawnActor<ABwTerrain>(NewGroundPlace, FRotator());
    const FBox2D Rectangle = Ground ? Ground->GetBounds() : FBox2D();
    const bool bShown = Subsystem->WaterLevel.has_value() && Subsystem->Sheet && !Subsystem->Sheet->IsHidden();
    // Copied now, because the ground goes away and the water is laid again before the result is
    // reported.
    const FBox Water = Subsystem->GroundBounds;
    // The water may fall short by up to 1 unit at an edge: ground starting at X 1000 accepts water
    // starting at 1001.
    const bool bCovered = Ground && bShown && Water.IsValid && Water.Min.X <= Rectangle.Min.X + 1.0 &&
                          Water.Max.X >= Rectangle.Max.X - 1.0 && Water.Min.Y <= Rectangle.Min.Y + 1.0 &&
                          Water.Max.Y >= Rectangle.Max.Y - 1.0;
    if (Ground)
    {
        Ground->Destroy();
    }
    // Comes after the new ground is destroyed, so the water is laid again without it.
    Subsystem->ApplyWater(Saved);
    BwPlaceThemeWater(GameMode);
    Check(bCovered, FString::Printf("ground built after the water lays it over itself at once: water %s, over %s, "
                                    "the new ground %s",
                                    bShown ? "shown" : "HIDDEN", *Water.ToString(), *Rectangle.ToString()));
}

// Needs the game's log to be open, but writes and reads a separate one, whose file is deleted
// before the result is reported.
void FBwEnemySelfTest::CheckBalanceLog()
{
    ABwGameState* const State = GameMode->GetBwGameState();
    if (!UBwBalanceLog::Get(GameMode) || !State)
    {
        Check(false, "the game's balance log is open and starts with its start line (NO LOG)");
        return;
    }
    // A log of its own: starting the match's would cut its record short. Only the name the host shows moves, and
    // it goes back.
    const FString HostLogName = State->HostLogName;
    UBwBalanceLog* const Log = NewObject<UBwBalanceLog>(GameMode->GetWorld());
    FBwBalanceLogStart Start;
    Start.Mode = "Endless";
    Start.Difficulty = "SelfTest";
    Start.Wave = 1;
    Log->StartGame(Start, LoadedRules.Get());
    const FString Path = Log->LogPath;
    State->HostLogName = HostLogName;
    FString Text;
    // With an empty path nothing is read or deleted, and bRead stays false, so the check fails.
    const bool bRead = !Path.IsEmpty() && FFileHelper::LoadFileToString(Text, *Path);
    if (!Path.IsEmpty())
    {
        IFileManager::Get().Delete(*Path);
    }
    Check(bRead && Text.StartsWith("{\"event\":\"start\"", ESearchCase::IgnoreCase) &&
              Text.Contains("\"players\":[", ESearchCase::IgnoreCase),
          FString::Printf("the game's balance log is open and starts with its start line (%s)", *Path));
}
