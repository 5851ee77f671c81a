#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "GameFramework/GameModeBase.h"
#include "Match/BwPendingMerge.h"
#include "Math/RandomStream.h"
#include "Math/Vector.h"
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
class IBwSimRoute;
class UBwEnemyDefinition;
class UBwGameRules;
class UBwMatchSave;
class UBwSimSubsystem;
class UBwTowerDefinition;
class UClass;
class UWorld;
struct FBwEnemyStats;
struct FBwPurseRules;
struct FBwSavingFor;
struct FBwSimEnemy;
struct FBwSpawnContext;
struct FBwTakeApartPlan;
struct FBwTowerSpec;
struct FBwWaveContext;
struct FBwWaveGroup;

// Spawn progress of one group of the running wave.
struct FBwGroupSpawn
{
    // Enemies of the group spawned so far.
    int32 Spawned = 0;
    // Simulation time of the group's next spawn.
    double NextSpawnTime = 0.0;
    // Simulation time at which the group began.
    double StartTime = 0.0;
};

// One gift of gold taken from a player's purse for a joiner.
struct FBwSplitGift
{
    TWeakObjectPtr<ABwPlayerState> Donor;
    int64 Amount = 0;
};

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
// rules, runs the fixed-step loop and carries out every player action. Its behaviour is split by feature over
// the BwGameMode*.cpp files beside this one.
UCLASS(Config = Game)
class ABwGameMode : public AGameModeBase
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

    // ---- Helpers the handlers share
    // The game state is won or lost.
    bool IsMatchOver() const;
    ABwGameState* GetBwGameState() const;
    void SendGameEvent(FName Event, const TOptional<FVector>& Location = TOptional<FVector>()) const;
    // The controller is the host's own.
    static bool IsHostController(const AController* Controller);
    // The acting player's name for log lines and messages: "AutoPlay" without a controller or player state.
    static FString GetActorName(const AController* Controller);
    // The test bot plays: any of -BwAutoPlay, -BwAutoPlayAll, -BwAutoMerge, -BwMergePreview.
    bool IsTestBotPlaying() const;
    // In a watched game, makes a person a spectator.
    bool MakeWatcher(ABwPlayerState* PlayerState) const;
    // Deals the next lane from the bag: every lane once before any again.
    int32 NextLane();
    // The lane for an enemy about to spawn.
    int32 PickLane();
    // The refusal while the player's gold is set aside for their first savings goal; empty otherwise.
    FString GetSavingHoldRefusal(const AController* Controller, const FBwSavingFor* Planned = nullptr) const;

    // ---- Set-up
    // Run tag and rules patch; false when the match must not go on.
    bool ApplyRulesPatchSwitch();
    // Resolves the requested difficulty into Difficulty, DifficultyName and DifficultySkillLevel.
    void ResolveDifficulty();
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

    // ---- Waves
    void ScheduleNextWave(int32 WaveNumber, float DelaySeconds);
    // A player (null: the automatic player) calls the next wave now.
    void CallNextWave(AController* Controller);
    int64 GetSkipGold(double Seconds) const;
    void DebugAutoStartNextWave(int32 WaveNumber, double SecondsSkipped);
    void StartWave();
    void StepWave(double Time);
    FBwWave GetWaveGroups(int32 WaveNumber) const;
    UBwEnemyDefinition* PickBoss(int32 WaveNumber) const;
    // Seconds after the group's start at which its k-th enemy (from 0) spawns: evenly, or in the wave's clumps.
    double GetSpawnOffset(const FBwWaveGroup& Group, int32 Index) const;
    void OnWaveCleared();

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
    FString TryContinueAfterVictory(AController* Controller);
    FString TryKeepPlayingInSandbox(AController* Controller);
    // Turns the running match into a sandbox match.
    void SwitchToSandbox();
    FString MakeRestartURL(bool bSameWaves) const;
    void RestartMatch(AController* Controller, bool bSameWaves);
    FString TravelToNewGame(const FString& Address);

    // ---- Players, purses and gold
    void IdentifyPlayer(AController* Controller, const FString& PlayerId, const FString& EpicCode);
    // The name, made unique against the other players ("%s %d" from 2, compared without case).
    FString GetUniquePlayerName(const ABwPlayerState* Player, const FString& Base) const;
    // The smallest colour index no other player holds.
    int32 GetFreeColourIndex(const ABwPlayerState* Player) const;
    // Gives the player a fresh return secret and sends it to them alone, with the match it is for.
    void IssueReturnSecret(AController* Controller, ABwPlayerState& Player) const;
    // A joiner brought a return secret that a seat still in the game holds: that seat's link is closed and the
    // player logged out, so the secret waits for its player as a leaver's does.
    void CloseSeatHoldingSecret(ABwPlayerState& Newcomer, const FString& Secret);
    // What a returning player left behind comes back to them.
    void OnPlayerIdentified(ABwPlayerState* PlayerState);
    ABwPlayerState* GetHostPlayerState() const;
    // The player state whose purse pays for the controller's action; null when the team purse pays.
    ABwPlayerState* GetPurseOwner(const AController* Controller) const;
    // The rules' starting gold times the difficulty's factor, rounded; 0 without rules.
    int64 GetStartingGold() const;
    void AddGold(ABwPlayerState* PurseOwner, int64 Amount, EBwGoldSource Source);
    void AddTeamGold(int64 Amount, EBwGoldSource Source);
    void PayTowerGold(ABwTowerBase* Tower, int64 Amount, EBwGoldSource Source,
                      const TOptional<FVector>& Where = TOptional<FVector>());
    // Pays tempo gold for the seconds skipped; returns it.
    int64 PaySkipGold(double Seconds, const FString& Who);
    void SplitGoldForJoiner(ABwPlayerState* Joiner, const FBwPurseRules& PurseRules);
    void ReturnSplitGold(ABwPlayerState* PlayerState);
    FString TryGiveGold(AController* Giver, ABwPlayerState* Receiver, int64 Amount);
    FString TryGiveTower(AController* Giver, ABwTowerBase* Tower, ABwPlayerState* Receiver);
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
                          int32 BranchIndex, bool* bOutShortOfGold = nullptr);
    FString TryBuildRow(AController* Controller, const TArray<FVector>& Locations, int32 TowerIndex, int32 Level,
                        int32 BranchIndex, const TArray<int32>& ComboParts, int32* OutBuilt = nullptr);
    FString TryBuildCombo(AController* Controller, const FVector& Location, const TArray<int32>& TowerIndices,
                          bool* bOutShortOfGold = nullptr);
    // Pays an upgrade and raises the tower one level, taking the branch at a branch point.
    void PayAndLevelUpTower(AController* Controller, ABwTowerBase* Tower, int64 Cost, int32 BranchIndex);
    FString CheckUpgrade(AController* Controller, ABwTowerBase* Tower, int32 BranchIndex) const;
    FString TryUpgradeTower(AController* Controller, ABwTowerBase* Tower, int32 BranchIndex);

    // ---- Tower actions (BwGameModeTowerActions.cpp)
    // "You're watching the AI play: they build, you watch." for a person in a watched game; empty otherwise.
    FString GetWatchRefusal(const AController* Controller) const;
    FString TryMoveTower(AController* Controller, ABwTowerBase* Tower, const FVector& Location);
    FString TrySellTower(AController* Controller, ABwTowerBase* Tower);
    FString TrySellBatch(AController* Controller, const TArray<ABwTowerBase*>& Towers);
    // As far as the purse goes; OutLevels gets the levels bought.
    FString TryUpgradeTowerBy(AController* Controller, ABwTowerBase* Tower, int32 BranchIndex,
                              int32* OutLevels = nullptr);
    // Up to Count levels (1 to 25).
    FString TryUpgradeTowerTimes(AController* Controller, ABwTowerBase* Tower, int32 BranchIndex, int32 Count);
    // Each tower one level, or with bMax as far as the gold goes; a branch index picks that way for all.
    FString TryUpgradeBatch(AController* Controller, const TArray<ABwTowerBase*>& Towers, bool bMax, int32 BranchIndex);
    FString TrySetTargeting(AController* Controller, ABwTowerBase* Tower, EBwTargetingMode Mode);
    // "%s is waiting on a merge approval." while the tower waits in a merge; empty otherwise.
    FString GetPendingMergeRefusal(const ABwTowerBase* Tower) const;

    // ---- Merges and their approvals (BwGameModeMerges.cpp, BwGameModeMergeCarry.cpp)
    // A merge of the partners into First: carried out at once, or stored and its other owners asked.
    FString TryMergeTowers(AController* Controller, ABwTowerBase* First, const TArray<ABwTowerBase*>& Partners);
    FString TryMergeTower(AController* Controller, ABwTowerBase* Leader, ABwTowerBase* Feeder);
    // A person says yes to a merge an AI teammate offered them.
    FString TryAcceptMergeAsk(AController* Controller, ABwPlayerState* Asker, ABwTowerBase* Into, ABwTowerBase* From);
    void AnswerMergeApproval(AController* Controller, int32 MergeId, bool bApprove, const FBwMergeReason& Reason);
    void WithdrawMerge(AController* Controller, int32 MergeId);
    // The stored request holding the tower as First or partner, or null.
    const FBwPendingMerge* FindPendingMergeWith(const ABwTowerBase* Tower) const;
    // Takes a player (or, for null, only vanished towers) out of a request; true while the merge still stands.
    bool DropFromPendingMerge(int32 MergeId, ABwPlayerState* Player, const FString& Verb);
    void CompletePendingMerge(int32 MergeId);
    // Removes a request and tells its approvers and requester; an empty outcome tells the requester nothing.
    void CloseMergeRequest(int32 MergeId, const FString& Outcome);
    // Drops the requests whose real-time deadline has passed (every frame, paused or not).
    void TimeOutMergeRequests();
    // Copies the requests into the game state's replicated views.
    void PublishPendingMerges();
    // The merge itself after screening the feeders: a refusal, a note on skipped feeders, or empty.
    FString ExecuteMerge(AController* Controller, ABwTowerBase* First, const TArray<ABwTowerBase*>& Feeders,
                         ABwTowerBase** OutMerged = nullptr);
    // The merge of screened feeders: empty on success, else a refusal.
    FString MergeTowersNow(AController* Controller, ABwTowerBase* First, const TArray<ABwTowerBase*>& Feeders,
                           ABwTowerBase** OutMerged = nullptr);
    FString MergeOne(AController* Controller, ABwTowerBase* First, ABwTowerBase* Feeder,
                     ABwTowerBase** OutMerged = nullptr);

    // An AI player with its player state, spawned whatever collides; null when it can't have a seat.
    ABwAIPlayer* SpawnAISeat();

    // ---- Leaves, understudies and returns (BwGameModeLeaves.cpp)
    ABwAIPlayer* CreateUnderstudy(ABwPlayerState* Leaver, const FString& Key);
    // Something is kept under the key for a player who left (a purse, towers, an understudy, merge rights, or
    // the key itself): only a proven return may take it.
    bool IsKeyLeftBehind(const FString& Key) const;
    void AnnouncePlayerLeft(AController* Exiting, ABwPlayerState* Leaver, AController* Understudy, int32 TowerCount);
    // ---- Votes and match controls (refusal texts, empty when done or when nothing needs saying)
    FString AskVote(APlayerController* Requester, EBwVoteKind Kind, float Speed);
    void AnswerVote(APlayerController* Requester, int32 VoteId, bool bYes);
    FString TrySetAutoStart(AController* Requester, bool bOn);
    FString TrySetGameSpeed(AController* Requester, float Speed);
    FString TryTogglePause(AController* Requester);
    FString TryRestartFromFirstWave(AController* Requester);
    // The speed within the rules' bounds (a speed that isn't a number at the lowest); 1 without rules.
    float ClampGameSpeed(float Speed) const;

    // ---- Pacts
    // Takes the pact for the rest of the game; Who is the chooser the log line names.
    void ChoosePact(FName PactId, const FString& Who);
    // Chooses the pact once every voter (less the one leaving) has voted.
    void ResolvePactVote(const APlayerState* Leaving);
    FString TryVotePact(APlayerController* Requester, FName PactId);

    // ---- Powers (refusal texts, empty when done)
    FString TryMarkEnemy(AController* Requester, ABwEnemy* Enemy);
    FString TrySurge(AController* Requester);
    // Takes every part of one kind out of a merged tower and places them at the location as a tower of their
    // own; the rest stays where the merged tower stood. The out towers are null unless it was done.
    FString TryExtractTower(AController* Requester, ABwTowerBase* Tower, uint8 PartKind, const FVector& Location,
                            ABwTowerBase** OutPiece = nullptr, ABwTowerBase** OutRest = nullptr);
    // The extraction once every check passed.
    FString ExtractTowerPart(AController* Requester, ABwTowerBase* Tower, const FBwTakeApartPlan& Plan,
                             const FVector& Location, ABwTowerBase** OutPiece, ABwTowerBase** OutRest);

    // ---- The start gate
    FString TrySetReady(APlayerController* Requester, bool bReady);
    FString TryStartNow(APlayerController* Requester);
    // Lowers the gate when it is up, logging the reason.
    void ReleaseStartGate(const FString& Reason);
    // The voters, and those of them ready at the gate.
    void CountReady(int32& OutPlayers, int32& OutReady) const;

    // ---- Savings lists
    FString TrySaveForBuild(AController* Controller, const FVector& Location, int32 TowerIndex, int32 Level,
                            int32 BranchIndex, const TArray<int32>& ComboParts);
    FString TrySaveForUpgrade(AController* Controller, ABwTowerBase* Tower, int32 BranchIndex);
    // Buys the player's first entry once their purse holds its price.
    void BuyFromSavingList(ABwPlayerState* PlayerState);
    // -1 crosses off every entry after the first, 0 the last, another value the entry with that Id.
    void CancelSaving(AController* Controller, int32 Id);
    // A build by hand of exactly the first entry crosses it off.
    void NoteSavingBought(AController* Controller, const FBwSavingFor& Built);

    // ---- Phrases of the match log
    // A phrase for the purses.
    FString DescribeGold() const;
    // A phrase for the wave's groups.
    FString DescribeWaveGroups(const FBwWave& Wave) const;

    // ---- The automatic player
    void StepAutoPlay(double SimSeconds);
    APlayerController* GetAutoPlayController() const;
    // The gold of the purse that pays for the controller's action: its own, the host's, or the team's.
    int64 GetPurseGold(const AController* Controller) const;
    bool PlaceBeaconsForMerge(const UBwTowerDefinition* Beacon, int32 BeaconIndex);
    // The turn's merge, or the Beacons ordered for one; true when the turn ends with it.
    bool StepAutoMerge(AController* Controller);

    // ---- Services of the match's later parts, called at their places in the flow
    void UpdateVotes();
    void EndVote(bool bCarried, const FString& Message);
    void UpdatePactVote();
    void EndPactVoteNow(const FString& Reason);
    // Puts the wave's pacts to the players' vote (true), or takes the first at once when nobody can vote.
    bool OfferPacts(int32 WaveNumber);
    void UpdateStartHolds();
    void SetUpStartGate();
    void WorkSavingLists();
    void DropSavingsAtSpot(const FVector& Location, float Radius, ABwPlayerState* Builder, const FString& BuilderName);
    void UpdateSurgeTimer(double Time);
    void UpdateForecast();
    void ScatterFoliage();
    // Rebuilds the match from the save at the start of play.
    void ContinueSavedMatch(const UBwMatchSave& Save);
    void AddAIPlayers();
    // Writes the match save of the running match (at the start of each wave).
    void SaveMatch();
    void FinishMatchSave();
    void ReadResumeSwitches();
    // At the start of each fixed step: takes a resume point just before a wave starts; true holds the match.
    bool CheckResumePoint(float StepSeconds);
    // Resumes from -BwResumeFrom= at the end of the start of play; true when there was nothing to do or it did.
    bool ResumeFromFile();
    // Why no resume point may be taken now; empty when one may.
    FString WhyNoResumePoint() const;
    // The level, seed, modes, difficulty, AI, mutators, rules patch and game switches, as one line.
    FString GetResumeFingerprint() const;
    // Writes or reads the whole match state of a resume point.
    void SerializeResumeState(FArchive& Ar);

    // ---- Foliage
    // A player's clearing of a patch: a refusal text, or empty when it is cleared.
    FString TryClearFoliage(AController* Requester, ABwFoliage* Foliage);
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
    void ReadAutoPlaySwitches();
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

    // ---- The steps of a wave's start
    void ApplyTwistAndPacts(int32 WaveNumber);
    void CheckForecast(int32 WaveNumber) const;
    void PlanSpawns(int32 WaveNumber, double StartTime);
    float StartPack();
    void RestartFromWaveSwitch(int32 WaveNumber);
    void SpawnGroupEnemy(int32 GroupIndex);

    // ---- The steps of a cleared wave
    void PayIncomeTowers(int32 WaveNumber);
    void HoldAtEndWave(int32 WaveNumber);
    void LogWaveDamage(int32 WaveNumber) const;
    void ScheduleAfterClear(int32 WaveNumber);
    // Sets a one-shot timer of so many real seconds, whatever the game speed.
    void SetRealTimer(float RealSeconds, TFunction<void()> Callback);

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

    // ---- Set-up and automation
    // The applied rules patch's description.
    FString RulesPatchText;
    // The run's label for the balance log.
    FString RunTag;
    bool bAutoPlay = false;
    bool bAutoPlayAll = false;
    bool bAutoMerge = false;
    bool bMergePreview = false;
    bool bBotNoLevels = false;
    bool bBotBuildOnce = false;
    bool bBotAsHost = false;
    TArray<FString> BotSkip;
    int32 BotBranch = 0;
    int32 BotTowers = 12;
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
    // A savings list is buying its first entry: its own hold lets it through.
    bool bBuyingSaving = false;
    // The start gate is up: the match waits until its players are ready.
    bool bStartGate = false;

    // ---- Lanes
    // The lane indices not yet dealt.
    TArray<int32> LaneBag;
    FRandomStream LaneStream;
    // The lane every enemy of the current wave takes; -1 when lanes are dealt per enemy.
    int32 WaveLane = -1;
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
    // Spawn progress of each group of CurrentWave.
    TArray<FBwGroupSpawn> WaveSpawns;
    int32 WaveClumpSize = 1;
    float WaveClumpGapFraction = 0.3f;
    float WaveClumpMinGap = 0.15f;
    float WaveHealthMultiplier = 1.0f;
    float WaveBountyMultiplier = 1.0f;
    float WaveKillScoreMultiplier = 1.0f;
    float WaveSpeedMultiplier = 1.0f;
    float WaveArmorAdd = 0.0f;
    bool bPackLeaderSpawned = false;
    // Enemies spawned and not yet gone.
    int32 EnemiesAlive = 0;
    // Per tower's simulation id, the fraction of a gold piece its leech has gathered so far.
    TMap<int32, double> LeechGold;
    // The order number of the next enemy spawned.
    int32 NextSpawnSerial = 0;

    // ---- Votes (host only, not saved); times are the world's real time
    double VoteEndsAt = 0.0;
    // For each player whose last vote didn't carry, the time before which they may not ask again.
    TArray<std::pair<TWeakObjectPtr<APlayerState>, double>> VoteCooldowns;

    // ---- Pacts
    int32 PactOfferedFor = 0;
    double PactDeadline = 0.0;

    // ---- Enemy skill tree
    FBwEnemySkillScales EnemySkillScales;
    bool bEnemySkillsRaised = false;

    // ---- Merges
    // The requests waiting for approvals, oldest first.
    TArray<FBwPendingMerge> PendingMerges;
    int32 NextMergeId = 1;
    // Set only while TryAcceptMergeAsk runs the merge an AI asked for.
    TWeakObjectPtr<ABwPlayerState> PreApprovedBy;

    // ---- Players
    // Gold kept for players who left, by player key (compared without case).
    TMap<FString, int64> KeptGold;
    // The gold split off for each joiner.
    TArray<std::pair<TWeakObjectPtr<ABwPlayerState>, TArray<FBwSplitGift>>> SplitGifts;
    // Keys of players who left.
    TSet<FString> LeftKeys;
    // A player key to the further keys of that player.
    TMap<FString, TArray<FString>> KeyLinks;
    int32 UnderstudyCount = 0;
    // The AI players of the match, teammates and understudies alike, in the order they came.
    TArray<TWeakObjectPtr<ABwAIPlayer>> AIPlayerSeats;
    // The return secrets the host gave players who left, each to the key that player left under.
    // While a secret is here, a joiner who only says its key (or a key linked to it) gets a fresh key.
    TMap<FString, FString> ReturnSecrets;
    // Where the next undivided remainder of shared gold starts.
    int32 TeamGoldTurn = 0;

    // ---- Resume points
    FString ResumeSavePath;
    FString ResumeFromPath;
    // Stop after the point for this wave or a later one; 0: only the ".stop" marker stops.
    int32 ResumeStopAt = 0;
    // The wave the match was resumed at; 0 before any resume.
    int32 ResumedWave = 0;
    // The last wave a point was considered for.
    int32 ResumeWaveConsidered = 0;
    // A resume stop or a failed resume happened: the match never steps again.
    bool bResumeStopped = false;

    // ---- The automatic player
    double NextAutoPlayTime = 0.0;
    int32 NextBotTowerIndex = 0;
    int32 AutoMergesDone = 0;

private:
    // The number of the wave being played or last played, from 1 (1 before the first wave).
    int32 GetCurrentWaveNumber() const;
    // Books leeched gold: the tower's fraction grows and its whole pieces are paid.
    void AddLeechGold(ABwTowerBase& Tower, const FBwSimEnemy& Enemy, double Amount);
    // A joiner's purse by the gold mode: their own share, split off the others', or more team gold.
    void GiveStartingPurse(ABwPlayerState& Player, ABwGameState& State, size_t NumOthers);
    // A purse of the player's own (Split or SharedIncome): full in a sandbox, else split off or a share.
    void GiveOwnPurse(ABwPlayerState& Player, EBwGoldMode Mode);
};

// Timer callbacks of automated checks: carry a won quick game on, or a lost game on in sandbox.
void BwContinueTestCarryOn(TWeakObjectPtr<ABwGameMode> GameMode);
void BwSandboxTestCarryOn(TWeakObjectPtr<ABwGameMode> GameMode);

// The process-wide batch flag: a watched offline game started with -BwBatch, while it runs.
bool BwIsBatchRun();
void BwSetBatchRun(bool bBatch);
// Lets the audio subsystem fall silent while a batch run has cosmetics off; installed at start-up.
void BwInstallBatchRunSoundSource();

// The world's authority game mode when it is the game's own; null on a joiner and without a world.
ABwGameMode* BwGetGameMode(const UWorld* World);
