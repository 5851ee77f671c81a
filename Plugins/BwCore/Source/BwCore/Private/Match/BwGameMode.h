#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "GameFramework/GameModeBase.h"
#include "Math/RandomStream.h"
#include "Math/Vector.h"
#include "Players/BwMatchActions.h"
#include "Players/BwPermissions.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwEnemySkillScales.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwWaveTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

#include <utility>

#include "BwGameMode.generated.h"

class ABwAIPlayer;
class ABwEnemy;
class ABwEnemyPath;
class ABwFoliage;
class ABwGameMode;
class ABwGameState;
class ABwMapLayout;
class ABwPlayerState;
class ABwTowerBase;
class AController;
class APlayerController;
class APlayerState;
class FArchive;
class FBwAutoPlayer;
class FBwLeavers;
class FBwMatchSaves;
class FBwMatchWaves;
class FBwMerges;
class FBwPurses;
class FBwSavings;
class FBwVotes;
class IBwSimRoute;
class UBwEnemyDefinition;
class UBwGameRules;
class UBwMatchSave;
class UBwSimSubsystem;
class UBwTowerDefinition;
class UClass;
class UWorld;
struct FBwEnemyStats;
struct FBwOpenPrompts;
struct FBwPurseRules;
struct FBwSavingFor;
struct FBwSimEnemy;
struct FBwSpawnContext;
struct FBwTakeApartPlan;
struct FBwTowerSpec;
struct FBwWaveContext;
struct FBwWaveGroup;

DECLARE_MULTICAST_DELEGATE_OneParam(FBwMatchStartedEvent, ABwGameMode*);
DECLARE_MULTICAST_DELEGATE_TwoParams(FBwPlayerJoinedEvent, ABwGameMode*, APlayerController*);

// The process-wide events the start of play and a join raise; the checks bind them.
FBwMatchStartedEvent& BwMatchStartedEvent();
FBwPlayerJoinedEvent& BwPlayerJoinedEvent();

// One tower of the hat showcase: the kind it was merged from, purely or with other kinds.
struct FBwHatShowcaseRecord
{
    TWeakObjectPtr<ABwTowerBase> Tower;
    FString KindName;
    bool bPure = false;
};

// The server-side authority of a match: exists only on the host, reads the address and switches, loads the
// rules, runs the fixed-step loop and carries out every player action.
//
// The services it owns, each a class with its own state and a header that is its table of contents:
//
//   Purses/BwPurses.h         whose purse pays, gold in and out, the starting and sandbox purses, the gold split
//                             off for joiners, the purses kept for players who left, gifts between players
//   Merges/BwMerges.h         merge requests, their approvals, and the merge carried out
//   Leavers/BwLeavers.h       players who leave and come back: understudies, kept towers, keys, return secrets
//   Votes/BwVotes.h           the players' votes and the pacts a wave offers
//   Savings/BwSavings.h       the savings lists and the hold on a saving player's gold
//   Waves/BwMatchWaves.h      scheduling, calling and starting a wave, its spawn plan, figures, lanes, clearing
//   Saves/BwMatchSaves.h      the match save and Continue, resume points and their payload
//   AutoPlay/BwAutoPlayer.h   the automatic player of the test and batch runs
//
// What stays on the game mode itself, by file:
//
//   BwGameMode.cpp              the services made and ended, the small helpers the handlers share
//   BwGameModeGuards.cpp        the guards every player action opens with (watching, the match over, owners)
//   BwGameModeOptions.cpp       InitGame: the address read into the option fields, and the kinds of game it asks for
//   BwGameModeSetUp.cpp         InitGameState: the rules, the difficulty and the game state set up
//   BwGameModeJoins.cpp         players joining and leaving: names, colours, the host
//   BwGameModeStartPlay.cpp     the start of play, in its named steps
//   BwGameModeStartGate.cpp     the start gate and its ready players
//   BwGameModeLoop.cpp          the frame and the fixed step
//   BwGameModeContexts.cpp      the wave and spawn contexts the rules' functions read
//   BwGameModeSpawning.cpp      enemies and towers spawned
//   BwGameModeKills.cpp         what the simulation's enemies do to the match: kills, leaks, summons, leeches
//   BwGameModeBuild.cpp         building a tower, a row or a combo
//   BwGameModeUpgrade.cpp       one upgrade checked and bought
//   BwGameModeTowerActions.cpp  moving, selling, upgrading by many levels or many towers, targeting
//   BwGameModeExtract.cpp       a kind taken out of a merged tower
//   BwGameModeControls.cpp      auto-start, game speed, pause and restart asked for (through the votes)
//   BwGameModePowers.cpp        the Focus Mark and the Beacon Surge
//   BwGameModeFoliage.cpp       foliage scattered, cleared and broken through
//   BwGameModeForecast.cpp      the wave forecast
//   BwGameModePhrases.cpp       phrases of the match log
//   BwGameModeAISeats.cpp       the AI players' seats
//   BwGameModeEnd.cpp           the end of the match, carrying on after victory or in sandbox
//   BwGameModeRestart.cpp       restarts, new games and the balance log's start
//   BwGameModeLookup.cpp        the world's game mode
UCLASS(Config = Game)
class ABwGameMode : public AGameModeBase, public IBwMatchActions
{
    GENERATED_BODY()
public:
    ABwGameMode();
    ~ABwGameMode() override;

    // ---- The engine's match set-up and frame, in the order they run
    void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage) override;
    void InitGameState() override;
    void PostLogin(APlayerController* NewPlayer) override;
    void Logout(AController* Exiting) override;
    void StartPlay() override;
    void Tick(float DeltaSeconds) override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

    // ---- The services the game mode owns, each with its own state (the header of each is its table of contents)
    FBwPurses& GetPurses() { return *Purses; }
    const FBwPurses& GetPurses() const { return *Purses; }
    FBwMerges& GetMerges() { return *Merges; }
    const FBwMerges& GetMerges() const { return *Merges; }
    FBwLeavers& GetLeavers() { return *Leavers; }
    const FBwLeavers& GetLeavers() const { return *Leavers; }
    FBwVotes& GetVotes() { return *Votes; }
    const FBwVotes& GetVotes() const { return *Votes; }
    FBwSavings& GetSavings() { return *Savings; }
    const FBwSavings& GetSavings() const { return *Savings; }
    FBwAutoPlayer& GetAutoPlayer() { return *AutoPlayer; }
    const FBwAutoPlayer& GetAutoPlayer() const { return *AutoPlayer; }
    FBwMatchWaves& GetWaves() { return *Waves; }
    const FBwMatchWaves& GetWaves() const { return *Waves; }
    FBwMatchSaves& GetSaves() { return *Saves; }
    const FBwMatchSaves& GetSaves() const { return *Saves; }
    // The services as the players' actions reach them (IBwMatchActions).
    IBwMergeActions& GetMergeActions() override;
    const IBwMergeActions& GetMergeActions() const override;
    IBwPurseActions& GetPurseActions() override;
    const IBwPurseActions& GetPurseActions() const override;
    IBwSavingActions& GetSavingActions() override;
    IBwVoteActions& GetVoteActions() override;
    IBwWaveActions& GetWaveActions() override;
    IBwLeaverActions& GetLeaverActions() override;

    // ---- Helpers the handlers share
    // The game state is won or lost.
    bool IsMatchOver() const;
    static bool IsMatchOver(const ABwGameState& State);
    // Sets a one-shot timer of so many real seconds, whatever the game speed.
    void SetRealTimer(float RealSeconds, TFunction<void()> Callback);
    // Asked many times a frame: the cast of the game state last asked about is kept (KeptGameState).
    ABwGameState* GetBwGameState() const
    {
        return KeptGameState.IsKept() && KeptGameState.GetKept().Base == GameState.GetObject()
                   ? KeptGameState.GetKept().State
                   : CastGameState();
    }
    void SendGameEvent(FName Event, const TOptional<FVector>& Location = TOptional<FVector>()) const;
    // The controller is the host's own.
    static bool IsHostController(const AController* Controller);
    // The acting player's name for log lines and messages: "AutoPlay" without a controller or player state.
    static FString GetActorName(const AController* Controller);
    // In a watched game, makes a person a spectator.
    bool MakeWatcher(ABwPlayerState* PlayerState) const;

    // ---- The guards every player action opens with (BwGameModeGuards.cpp): each its one sentence, empty to go on.
    // The third, the hold on a saving player's gold, is the savings' (FBwSavings::GetSavingHoldRefusal).
    // "You're watching the AI play: they build, you watch." for a person (a player controller) in a watched game.
    FString GetWatchRefusal(const AController* Controller) const;
    // "The match is over." once it is won or lost, or without its rules or game state, or without what the action
    // needs besides (bReady false).
    FString GetMatchOverRefusal(bool bReady = true) const;
    // The watch refusal, then the match-over one.
    FString CheckPlayerAction(const AController* Controller, bool bReady = true) const;
    // Who may act on whose tower, the host's way: the watch refusal came first, so only the ownership rule.
    FBwPermission GetOwnerVerdict(EBwTowerAction Action, const ABwTowerBase* Tower,
                                  const AController* Controller) const;

    // ---- Set-up
    // Run tag and rules patch; false when the match must not go on.
    bool ApplyRulesPatchSwitch();
    // Resolves the requested difficulty into Difficulty, DifficultyName and DifficultySkillLevel.
    void ResolveDifficulty();
    // The theme's twist was asked for while the game's theme is still coming in (a game opened straight from its
    // address): once it is in, the game starts again with the twist, as it would have from the menu.
    void WaitForThemeTwist();
    void SetUpEnemySkillTree();
    // The match's wave context (points into this game mode: must not outlive it).
    FBwWaveContext GetWaveContext() const;
    FBwSpawnContext GetSpawnContext() const;
    // Opens the balance log's record of this game.
    void StartBalanceLog(bool bContinued);
    // Warns of every tower kind that finds nowhere on the level to stand and reach the path.
    void WarnTowersWithoutReach() const;

    // ---- The fixed-step loop
    void FixedStep(float StepSeconds);
    // The game speed times the time scale becomes the world's time dilation.
    void ApplyGameSpeed();

    // ---- Spawning
    FBwEnemyStats MakeSpawnStats(const UBwEnemyDefinition* Definition, float HealthScale, bool bBoss,
                                 const TArray<FName>& Affixes, const TArray<EBwDamageType>& Resists) const;
    // The route is handed on (emptied). Lane -1 picks one.
    ABwEnemy* SpawnEnemy(UBwEnemyDefinition* Definition, const FBwEnemyStats& Stats, float StartDistance,
                         TSharedPtr<IBwSimRoute>& Route, int32 Lane);
    void SpawnSegments(UBwEnemyDefinition* Definition, const FBwEnemyStats& Stats, ABwEnemy* Head);
    ABwTowerBase* SpawnTower(const FBwTowerSpec& Spec, UClass* TowerClass, const FVector& Location,
                             ABwPlayerState* Owner, int32 TargetLevel, int32 BranchIndex, int64 TotalSpent, bool bFree);
    // Test and debug spawning of a kind by name; returns what it did.
    FString SpawnEnemiesByName(const FString& KindName, int32 Count, float HealthMultiplier, bool bBoss);

    // ---- The end of the match
    void EndMatch(bool bWon);
    FString TryContinueAfterVictory(AController* Controller) override;
    FString TryKeepPlayingInSandbox(AController* Controller) override;
    // Turns the running match into a sandbox match.
    void SwitchToSandbox();
    FString MakeRestartURL(bool bSameWaves) const;
    void RestartMatch(AController* Controller, bool bSameWaves) override;
    FString TravelToNewGame(const FString& Address);

    // ---- Players, purses and gold
    // The name, made unique against the other players ("%s %d" from 2, compared without case).
    FString GetUniquePlayerName(const ABwPlayerState* Player, const FString& Base) const;
    // The smallest colour index no other player holds.
    int32 GetFreeColourIndex(const ABwPlayerState* Player) const;
    ABwPlayerState* GetHostPlayerState() const;
    // The players of the game state other than the one given, in array order.
    TArray<ABwPlayerState*> GetOtherPlayers(const ABwPlayerState* Except) const;
    void GiveLives(int32 InLives, const FString& Source);

    // ---- What the simulation's enemies do to the match
    void OnEnemyKilled(const FBwSimEnemy& Enemy);
    void OnEnemyGotThrough(const FBwSimEnemy& Enemy);
    void OnEnemyBrokeThrough(const FBwSimEnemy& Enemy, uint64 TargetId, bool bGone);
    void OnEnemySummons(const FBwSimEnemy& Summoner, UBwEnemyDefinition* Kind, int32 Count, bool bAtStart);
    void OnEnemySpitsOut(const FBwSimEnemy& Eater, const FBwSimEnemy* Swallowed);
    void OnLeechDamage(const FBwSimEnemy& Enemy, int32 TowerId, float Damage);
    void OnLeechShare(const FBwSimEnemy& Enemy, int32 TowerId, float Share);
    void OnLivesGivenBack(int32 TowerId, int32 InLives);
    // A kill charges the powers: the Beacon Surge's count, and the killing tower's owner's Focus Mark and
    // tower extractor.
    void CountPowerKills(const ABwTowerBase* Tower);

    // ---- Building and upgrading
    FString TryBuildTower(AController* Controller, const FVector& Location, int32 TowerIndex, int32 Level,
                          int32 BranchIndex, bool* bOutShortOfGold = nullptr) override;
    FString TryBuildRow(AController* Controller, const TArray<FVector>& Locations, int32 TowerIndex, int32 Level,
                        int32 BranchIndex, const TArray<int32>& ComboParts, int32* OutBuilt = nullptr) override;
    FString TryBuildCombo(AController* Controller, const FVector& Location, const TArray<int32>& TowerIndices,
                          bool* bOutShortOfGold = nullptr) override;
    // Pays an upgrade and raises the tower one level, taking the branch at a branch point.
    void PayAndLevelUpTower(AController* Controller, ABwTowerBase* Tower, int64 Cost, int32 BranchIndex);
    FString CheckUpgrade(AController* Controller, ABwTowerBase* Tower, int32 BranchIndex) const;
    FString TryUpgradeTower(AController* Controller, ABwTowerBase* Tower, int32 BranchIndex) override;

    // ---- Tower actions (BwGameModeTowerActions.cpp)
    FString TryMoveTower(AController* Controller, ABwTowerBase* Tower, const FVector& Location) override;
    FString TrySellTower(AController* Controller, ABwTowerBase* Tower) override;
    FString TrySellBatch(AController* Controller, const TArray<ABwTowerBase*>& Towers) override;
    // As far as the purse goes; OutLevels gets the levels bought.
    FString TryUpgradeTowerBy(AController* Controller, ABwTowerBase* Tower, int32 BranchIndex,
                              int32* OutLevels = nullptr) override;
    // Up to Count levels (1 to 25).
    FString TryUpgradeTowerTimes(AController* Controller, ABwTowerBase* Tower, int32 BranchIndex, int32 Count) override;
    // Each tower one level, or with bMax as far as the gold goes; a branch index picks that way for all.
    FString TryUpgradeBatch(AController* Controller, const TArray<ABwTowerBase*>& Towers, bool bMax,
                            int32 BranchIndex) override;
    FString TrySetTargeting(AController* Controller, ABwTowerBase* Tower, EBwTargetingMode Mode) override;

    // An AI player with its player state, spawned whatever collides; null when it can't have a seat.
    ABwAIPlayer* SpawnAISeat();

    // ---- Votes and match controls (refusal texts, empty when done or when nothing needs saying)
    FString TrySetAutoStart(AController* Requester, bool bOn) override;
    FString TrySetGameSpeed(AController* Requester, float Speed) override;
    FString TryTogglePause(AController* Requester) override;
    FString TryRestartFromFirstWave(AController* Requester) override;
    // The speed within the rules' bounds (a speed that isn't a number at the lowest); 1 without rules.
    float ClampGameSpeed(float Speed) const;

    // ---- Powers (refusal texts, empty when done)
    FString TryMarkEnemy(AController* Requester, ABwEnemy* Enemy) override;
    FString TrySurge(AController* Requester) override;
    // Takes every part of one kind out of a merged tower and places them at the location as a tower of their
    // own; the rest stays where the merged tower stood. The out towers are null unless it was done.
    FString TryExtractTower(AController* Requester, ABwTowerBase* Tower, uint8 PartKind, const FVector& Location,
                            ABwTowerBase** OutPiece = nullptr, ABwTowerBase** OutRest = nullptr) override;
    // The extraction once every check passed.
    FString ExtractTowerPart(AController* Requester, ABwTowerBase* Tower, const FBwTakeApartPlan& Plan,
                             const FVector& Location, ABwTowerBase** OutPiece, ABwTowerBase** OutRest);

    // ---- The start gate
    bool IsStartGateUp() const override { return bStartGate; }
    int32 GetEnemyShowcaseCount() const override { return ShowcaseCount; }
    FString TrySetReady(APlayerController* Requester, bool bReady) override;
    FString TryStartNow(APlayerController* Requester) override;
    // Lowers the gate when it is up, logging the reason.
    void ReleaseStartGate(const FString& Reason);
    // The voters, and those of them ready at the gate.
    void CountReady(int32& OutPlayers, int32& OutReady) const;

    // ---- Phrases of the match log
    // A phrase for the wave's groups.
    FString DescribeWaveGroups(const FBwWave& Wave) const;

    // ---- Services of the match's later parts, called at their places in the flow
    void UpdateStartHolds();
    // The same, with what the players have open read already.
    void UpdateStartHolds(const FBwOpenPrompts& Prompts);
    FBwOpenPrompts ReadOpenPrompts() const;
    void SetUpStartGate();
    void UpdateSurgeTimer(double Time);
    void UpdateForecast();
    void ScatterFoliage();
    void AddAIPlayers();

    // ---- Foliage
    // A player's clearing of a patch: a refusal text, or empty when it is cleared.
    FString TryClearFoliage(AController* Requester, ABwFoliage* Foliage) override;
    // The patch numbers cleared so far, in the order they went.
    TArray<int32> ClearedFoliage;
    // A continued or resumed match's patches that were cleared before go again (the same seed scattered the
    // same numbers): counted as cleared, their ground opened, the actors gone. How many went.
    int32 ClearFoliageAgain(const TArray<int32>& Indices);

private:
    // ---- Foliage
    // A route point of a valley and the way across it there, drawn from the foliage stream.
    void PickValleyRoutePoint(FVector& OutPoint, FVector& OutSide);
    bool SpawnFoliage(const FVector& Spot, float Yaw, int32 Index, int32 Look, float Size);
    // Counted as cleared, cleared on every machine, and its ground opened.
    void ClearFoliagePiece(ABwFoliage& Foliage);
    // The patch an enemy broke through, cleared; its name and place, or empty when none stands.
    FString BreakThroughFoliage(uint64 TargetId, FVector& OutPlace);

    // ---- The steps of the start of play
    // Each of the level's paths that enemies can't walk gets its error line.
    void LogRefusedPaths() const;
    void WarnIfNoWayToSpawn() const;
    void SetUpSimulation(UBwSimSubsystem& Simulation, bool bGridMap);
    // A grid map's ground, built from its layout, goes to the simulation.
    void HandOverGround(UBwSimSubsystem& Simulation) const;
    void BindSimulationEvents(UBwSimSubsystem& Simulation);
    void ReadRunSwitches();
    void LogMatchStart() const;
    void ApplyStartSwitches();
    void SpawnEnemyShowcase();
    void EndIfNothingCanSpawn();

    // ---- The steps of a frame and a step
    void SpawnBossAtTime();
    // The most steps a frame may run, and whether a wall-clock budget holds.
    int32 GetStepCap(float StepSeconds, bool& bOutBudget) const;
    bool IsHeld() const;
    bool CanStep() const;
    void StepBuilding(double Time, float StepSeconds);
    // Each AI seat thinks when its turn comes, in the order the seats came.
    void StepAISeats(double Time);

public:
    // ---- Reflected
    // The rules asset this game mode plays.
    UPROPERTY(EditDefaultsOnly, Config) TSoftObjectPtr<UBwGameRules> Rules;
    // The loaded rules of this match.
    UPROPERTY(Transient) TObjectPtr<UBwGameRules> LoadedRules;
    // The level's main path (lane 0).
    UPROPERTY(Transient) TObjectPtr<ABwEnemyPath> EnemyPath;
    // The level's paths in lane order.
    UPROPERTY(Transient) TArray<TObjectPtr<ABwEnemyPath>> EnemyLanes;
    UPROPERTY(Transient) TObjectPtr<ABwMapLayout> MapLayout;
    // The saved game this match continues.
    UPROPERTY(Transient) TObjectPtr<UBwMatchSave> ContinueFrom;

    // ---- Game options (InitGame)
    bool bEndless = false;
    int32 Seed = 0;
    EBwGoldMode GoldMode = EBwGoldMode::Shared;
    FString RequestedDifficulty;
    // With ":" between key and value.
    FString RequestedDifficultyValues;
    bool bHasRequestedValues = false;
    int32 RequestedSkillLevel = 0;
    bool bPure = false;
    bool bSandbox = false;
    // Bits of EBwRunTag.
    int32 RunTags = 0;
    // -1 when the game is no daily run.
    int32 DailyDay = -1;
    FName PuzzleId;
    FString GhostText;
    bool bWatch = false;
    // AI personality ids joined by ",".
    FString AIPlayers;
    TArray<FName> Mutators;

    // ---- Difficulty
    FBwDifficulty Difficulty;
    FString DifficultyName = "Medium";
    int32 DifficultySkillLevel = 0;
    // The address asks for the theme's twist and the theme that has it isn't in yet.
    bool bThemeTwistPending = false;

    // ---- Set-up and automation
    // The applied rules patch's description.
    FString RulesPatchText;
    // The run's label for the balance log.
    FString RunTag;
    bool bAutoPlay = false;
    bool bQuitOnEnd = false;
    bool bRestartOnEnd = false;
    bool bCheckForecast = false;
    int32 RestartFromWave = 0;
    // World time at which a boss walks on; -1 for never.
    float SpawnBossAt = -1.0f;
    int32 ShowcaseCount = 0;
    // ---- The hat showcase (BwHatShowcase.cpp): the towers laid out, and real times (0 for unset) at which the
    // check may run and the game closes.
    BW_NOT_REFLECTED TArray<FBwHatShowcaseRecord> HatShowcaseRecords;
    double CheckTime = 0.0;
    double QuitTime = 0.0;
    // The theme the check's wait began on: a switch starts the wait over.
    BW_NOT_REFLECTED TWeakObjectPtr<UObject> CheckTheme;
    // A restart's travel is under way.
    bool bRestarting = false;
    // The start gate is up: the match waits until its players are ready.
    bool bStartGate = false;

    // ---- Lanes
    // Picks the grid spawn points (seeded on a grid map only).
    FRandomStream MatchStream;
    // Draws the foliage scatter, from the seed alone.
    FRandomStream FoliageStream;

    // ---- Waves and time
    FBwWave CurrentWave;
    // The 0-based index of the last wave started.
    int32 WaveIndex = -1;
    // Simulation time at which the next wave starts.
    double NextWaveTime = 0.0;
    // The next wave was scheduled by auto-start, whose skip gold is already paid.
    bool bAutoStarted = false;
    bool bWaitingForFirstTower = false;
    // Per wave number, the wave's text when first forecast.
    TMap<int32, FString> FirstForecasts;
    float GameSpeed = 1.0f;
    float TimeScale = 1.0f;
    // World seconds received and not yet stepped.
    float StepAccumulator = 0.0f;
    // Enemies spawned and not yet gone.
    int32 EnemiesAlive = 0;
    // Per tower's simulation id, the fraction of a gold piece its leech has gathered so far.
    TMap<int32, double> LeechGold;
    // The order number of the next enemy spawned.
    int32 NextSpawnSerial = 0;

    // ---- Enemy skill tree
    FBwEnemySkillScales EnemySkillScales;
    bool bEnemySkillsRaised = false;

    // ---- Players
    // The AI players of the match, teammates and understudies alike, in the order they came.
    TArray<TWeakObjectPtr<ABwAIPlayer>> AIPlayerSeats;

private:
    // The services, made with the game mode.
    TUniquePtr<FBwPurses> Purses;
    TUniquePtr<FBwMerges> Merges;
    TUniquePtr<FBwLeavers> Leavers;
    TUniquePtr<FBwVotes> Votes;
    TUniquePtr<FBwSavings> Savings;
    TUniquePtr<FBwAutoPlayer> AutoPlayer;
    TUniquePtr<FBwMatchWaves> Waves;
    TUniquePtr<FBwMatchSaves> Saves;
    // The world's simulation, found once: every step asks for it.
    BW_NOT_REFLECTED mutable TWeakObjectPtr<UBwSimSubsystem> KeptSimulation;
    // The game state's last cast: while no object has been freed or marked since, the same address is still the
    // same actor and casts the same.
    struct FKeptGameState
    {
        const UObject* Base = nullptr;
        ABwGameState* State = nullptr;
    };
    BW_NOT_REFLECTED mutable TKeptWhileNothingFreed<FKeptGameState> KeptGameState;
    ABwGameState* CastGameState() const;

    // The number of the wave being played or last played, from 1 (1 before the first wave).
    int32 GetCurrentWaveNumber() const;
    UBwSimSubsystem* GetSimulation() const;
    // Books leeched gold: the tower's fraction grows and its whole pieces are paid.
    void AddLeechGold(ABwTowerBase& Tower, const FBwSimEnemy& Enemy, double Amount);
};

// The world's authority game mode when it is the game's own; null on a joiner and without a world.
ABwGameMode* BwGetGameMode(const UWorld* World);
