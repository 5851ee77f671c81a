#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Delegates/DelegateHandle.h"
#include "Engine/NetSerialization.h"
#include "GameFramework/PlayerController.h"
#include "Input/InputActionValue.h"
#include "Math/LinearColor.h"
#include "Math/Vector.h"
#include "Players/BwBoxSelect.h"
#include "Players/BwEnemyIntroductions.h"
#include "Players/BwMatchRecorder.h"
#include "Players/BwMergePlanningBatch.h"
#include "Players/BwPlacementSubsystem.h"
#include "Players/BwPlayerIntent.h"
#include "Players/BwRemoteGhost.h"
#include "Players/BwRequestBucket.h"
#include "Players/BwRows.h"
#include "Players/BwSavingList.h"
#include "Players/BwTakeOutOption.h"
#include "Players/BwTowerBookPlayer.h"
#include "Profile/BwRival.h"
#include "Rules/BwCosmetics.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwSkillTypes.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwWaveTypes.h"
#include "Sim/Movement/BwGroundGrid.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "TowerNumbers/BwMergeReason.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"
#include "WorldActors/Audio/BwTowerListener.h"
#include "WorldActors/Audio/BwTowerVolumes.h"

#include "BwPlayerController.generated.h"

class ABwBeaconBeams;
class ABwBuildGhost;
class ABwEnemy;
class ABwEnemyPath;
class ABwFoliage;
class ABwPlayerState;
class ABwTowerBase;
class APlayerState;
class UBwAchievementTracker;
class UBwAudioSubsystem;
class UBwClickTrail;
class UBwEnemyDefinition;
class UBwPlayerProfile;
class UInputAction;
class UInputMappingContext;
class UWorld;
struct FBwControllerAutomation;
struct FInputKeyParams;
struct FKey;
struct FBwPendingMergeView;
struct FBwReportPromptHost;
struct FBwTowerBookHandle;
struct FBwViewportWidget;
struct FBwWaveGroup;
enum class EBwScreenshotMoment : uint8;

// A notice of this player's towers destroyed close together: the last one's name, line and place.
struct FBwTowerLostNotice
{
    FString TowerName;
    FString Line;
    FVector Where = FVector::ZeroVector;
    // High-resolution clock seconds of the last tower lost into it.
    double Time = 0.0;
    int32 Count = 0;
};

// Upgrade clicks on one tower and way not yet sent: a burst goes out as one request.
struct FBwQueuedUpgrade
{
    TWeakObjectPtr<ABwTowerBase> Tower;
    int32 Way = -1;
    // Clicks not yet sent, at most 100.
    int32 Pending = 0;
    // High-resolution clock seconds when the last request went out.
    double LastSent = -1000.0;
};

// A merge into this player's towers that the host asks them to approve; the owning client's own.
struct FBwApprovalAsk
{
    int32 MergeId = 0;
    // The asking player's name as the host sent it.
    FString Asker;
    TWeakObjectPtr<ABwTowerBase> First;
    TArray<TWeakObjectPtr<ABwTowerBase>> Partners;
    // The world's real time when the host stops waiting.
    double ExpiresAt = 0.0;
};

// What merging all the selected towers from the selected one would do (PreviewMergeAll).
struct FBwMergeAllPreview
{
    // A first tower and at least one partner were found.
    bool bCanMerge = false;
    int32 Partners = 0;
    // The first tower, then the partners in selection order.
    TArray<ABwTowerBase*> Towers;
    // No tower that could lead stands in a Beacon beam.
    bool bNeedsBeam = false;
    // One sentence per group of selected towers that can't join.
    TArray<FString> LeftOut;
    // Why no merge can be made; empty when one can.
    FString Refusal;
};

// A player's controller in a match. The host's player actions reach the game mode through its server calls.
UCLASS()
class ABwPlayerController : public APlayerController, public IBwTowerListener
{
    GENERATED_BODY()
public:
    ABwPlayerController();
    ~ABwPlayerController() override;

    void BeginPlay() override;
    void PlayerTick(float DeltaTime) override;

    // The host refused the new game's address: the player sees why.
    UFUNCTION(Client, Reliable) void ClientNewGameRefused(const FString& Why);
    // A message from the host for this player: a refusal, a gift, a teammate's news.
    UFUNCTION(Client, Reliable) void ClientShowMessage(const FString& InMessage);
    // An enemy broke through one of this player's towers.
    UFUNCTION(Client, Reliable)
    void ClientTowerLost(const FString& TowerName, const FString& Line, FVector_NetQuantize Where);
    // A deed of the match (an EBwDeed) that the player's achievements count.
    UFUNCTION(Client, Reliable) void ClientDeed(uint8 Deed);

    // ---- Following the host into a new game (BwPlayerControllerTravel.cpp)
    // Before every client travel: the local player's connection subsystem puts the loading screen up, and on a
    // joiner follows the host to its new game.
    void PreClientTravel(const FString& PendingURL, ETravelType TravelType, bool bIsSeamlessTravel) override;
    // Once the local controller has begun play on a map, the follow (or the host's loading screen) ends.
    void TellArrivalOnce();
    bool bToldArrival = false;

    // ---- Merge approvals
    // The host asks this player to approve a merge into their towers.
    UFUNCTION(Client, Reliable)
    void ClientAskMergeApproval(int32 MergeId, const FString& Asker, ABwTowerBase* First,
                                const TArray<ABwTowerBase*>& Partners, float Seconds);
    // The ask is over: answered by another, withdrawn, carried out or run out.
    UFUNCTION(Client, Reliable) void ClientCloseMergeApproval(int32 MergeId);
    // The outcome of this player's own merge request.
    UFUNCTION(Client, Reliable) void ClientMergeOutcome(int32 MergeId, const FString& Outcome, bool bMerged);

    // ---- Coming back to a match (BwPlayerControllerReturn.cpp)
    // The host's proof of who this player is in its match: sent back as the player id when they come back. A
    // joiner keeps it in the profile until the match is over, so that a game that ends without leaving (a crash)
    // can take its seat back.
    UFUNCTION(Client, Reliable) void ClientReturnSecret(const FString& Secret, const FString& MatchId);
    // The secret the host gave this player, and the match it is for.
    FString ReturnSecret;
    FString ReturnMatchId;
    // The approval asks, oldest first.
    TArray<FBwApprovalAsk> ApprovalAsks;
    // This player's own merge requests still waiting, by id: the world's real time when the host stops waiting.
    TMap<int32, double> MergeDeadlines;
    // The last outcome of this player's merge requests, whether it merged, and the world's real time it came.
    FString LastMergeOutcome;
    bool bLastMergeMerged = false;
    double LastMergeOutcomeTime = -100.0;
    // ---- The match record, on the player's own machine
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    // Records a won or lost match once; a match that goes on again drops the record, so its end records again.
    void RecordFinishedMatch(const ABwGameState* State);
    // Records a running match once as left.
    void RecordLeftMatch();

    // The skill points the local player can spend on the towers' tree, never below 0, and whether fitting the
    // profile's ranks to the match's rules changed them (BwPlayerControllerSkillPoints.cpp). Worked out at the
    // first ask and again once the skills screen over the match has closed; 0 and false without rules.
    int32 GetSpendableSkillPoints();
    bool GetSkillRanksRefitted();
    // Set by the skills screen over the match while it is open.
    bool bSkillsScreenOpen = false;

    // What recording the finished match returned, for the end panel.
    FBwMatchRecordResult FinishedMatchResult;
    bool bMatchRecorded = false;
    bool bLeftMatchRecorded = false;
    // The player's achievement tracker.
    UPROPERTY(EditAnywhere, Instanced) TObjectPtr<UBwAchievementTracker> Achievements;
    // The beams between Beacons as this machine draws them; the player's own controller spawns it.
    UPROPERTY(Transient) TObjectPtr<ABwBeaconBeams> BeaconBeams;

    // ---- Server calls: every action of the player, carried out by the host (BwPlayerControllerServerCalls.cpp)
    UFUNCTION(Server, Reliable)
    void ServerBuildTower(FVector_NetQuantize Location, int32 TowerIndex, int32 Level, int32 Branch);
    UFUNCTION(Server, Reliable)
    void ServerBuildRow(const TArray<FVector_NetQuantize>& Locations, int32 TowerIndex, int32 Level, int32 Branch,
                        const TArray<int32>& ComboParts);
    UFUNCTION(Server, Reliable) void ServerBuildCombo(FVector_NetQuantize Location, const TArray<int32>& Parts);
    UFUNCTION(Server, Reliable) void ServerMergeTowers(ABwTowerBase* First, ABwTowerBase* Second);
    UFUNCTION(Server, Reliable) void ServerGiveGold(ABwPlayerState* To, int64 Amount);
    UFUNCTION(Server, Reliable) void ServerGiveTower(ABwTowerBase* Tower, ABwPlayerState* To);
    UFUNCTION(Server, Reliable) void ServerCallNextWave();
    // ---- The AI team's plan (BwPlayerControllerPlans.cpp): the asked person's yes or no, and a yes taken back
    UFUNCTION(Server, Reliable) void ServerAnswerPlan(int32 PlanId, bool bYes);
    UFUNCTION(Server, Reliable) void ServerWithdrawPlan(int32 PlanId);
    UFUNCTION(Server, Reliable) void ServerContinueAfterVictory();
    UFUNCTION(Server, Reliable) void ServerKeepPlayingInSandbox();
    UFUNCTION(Server, Reliable) void ServerRestart(bool bSameWaves);
    UFUNCTION(Server, Reliable) void ServerIdentify(const FString& PlayerId, const FString& EpicCode);
    UFUNCTION(Server, Reliable) void ServerSetBenchedTowers(const TArray<FName>& Benched);
    UFUNCTION(Server, Reliable) void ServerSetIntent(const FBwPlayerIntent& Intent);
    UFUNCTION(Server, Reliable) void ServerSetMapBests(const TArray<FBwMapBest>& Bests);
    UFUNCTION(Server, Reliable) void ServerSetCosmetics(const FBwCosmetics& Chosen);
    UFUNCTION(Server, Reliable) void ServerSetOpenPrompts(uint8 Open);
    UFUNCTION(Server, Reliable) void ServerSetSkillRanks(const TArray<FBwSkillRank>& Ranks);
    // Clearing a foliage patch (BwPlayerControllerFoliage.cpp).
    UFUNCTION(Server, Reliable) void ServerClearFoliage(ABwFoliage* Foliage);

    // ---- Server calls of tower actions and merges (BwPlayerControllerTowerCalls.cpp)
    UFUNCTION(Server, Reliable) void ServerMoveTower(ABwTowerBase* Tower, FVector_NetQuantize Location);
    // Takes the parts of one kind (an EBwTowerRole) out of a merged tower, placing them at the location.
    UFUNCTION(Server, Reliable) void ServerExtractTower(ABwTowerBase* Tower, uint8 Kind, FVector_NetQuantize Location);
    UFUNCTION(Server, Reliable) void ServerSellTower(ABwTowerBase* Tower);
    UFUNCTION(Server, Reliable) void ServerSellBatch(const TArray<ABwTowerBase*>& Towers);
    UFUNCTION(Server, Reliable) void ServerUpgradeTower(ABwTowerBase* Tower, int32 Branch, bool bMax);
    UFUNCTION(Server, Reliable) void ServerUpgradeTowerBy(ABwTowerBase* Tower, int32 Branch, int32 Levels);
    UFUNCTION(Server, Reliable)
    void ServerUpgradeBatch(const TArray<ABwTowerBase*>& Towers, bool bMax, int32 Branch);
    UFUNCTION(Server, Reliable) void ServerSetTargeting(ABwTowerBase* Tower, EBwTargetingMode Mode);
    UFUNCTION(Server, Reliable)
    void ServerMergeBatch(ABwTowerBase* First, const TArray<ABwTowerBase*>& Partners, int32 Offset, int32 Total);
    UFUNCTION(Server, Reliable)
    void ServerAnswerMergeApproval(int32 MergeId, bool bApprove, const FBwMergeReason& Reason);
    UFUNCTION(Server, Reliable) void ServerCancelMerge(int32 MergeId);
    UFUNCTION(Server, Reliable) void ServerAcceptMergeAsk(APlayerState* Asker, ABwTowerBase* Into, ABwTowerBase* From);
    // A merge request arriving in slices.
    FBwPendingMergeBatch PendingMergeBatch;

    // ---- Server calls of savings, votes, pacts, the start gate, match controls and powers
    // (BwPlayerControllerMatchCalls.cpp)
    UFUNCTION(Server, Reliable)
    void ServerSaveFor(FVector_NetQuantize Location, int32 TowerIndex, int32 Level, int32 Branch,
                       const TArray<int32>& ComboParts);
    UFUNCTION(Server, Reliable) void ServerSaveForUpgrade(ABwTowerBase* Tower, int32 Branch);
    UFUNCTION(Server, Reliable) void ServerCancelSaving(int32 Id);
    UFUNCTION(Server, Reliable) void ServerAnswerVote(int32 VoteId, bool bYes);
    UFUNCTION(Server, Reliable) void ServerPickPact(FName Pact);
    UFUNCTION(Server, Reliable) void ServerSetReadyToStart(bool bReady);
    UFUNCTION(Server, Reliable) void ServerStartNow();
    UFUNCTION(Server, Reliable) void ServerSetAutoStartWaves(bool bOn);
    UFUNCTION(Server, Reliable) void ServerSetGameSpeed(float Speed);
    UFUNCTION(Server, Reliable) void ServerTogglePause();
    UFUNCTION(Server, Reliable) void ServerRestartFromFirstWave();
    UFUNCTION(Server, Reliable) void ServerMarkEnemy(ABwEnemy* Enemy);
    UFUNCTION(Server, Reliable) void ServerSurge();

    // ---- The savings list as the player reads it (on the owning client and the host)
    // The player's entries, first goal first; an empty list without a player state.
    const TArray<FBwSavingFor>& GetSavingQueue() const;
    // The list holds something in a game that saves (no sandbox, no watched game).
    bool HasSavingGoal() const;
    // "Saving for <goal>: <gold> / <price>" for the first entry; empty without one.
    FString GetSavingProgressText() const;
    // "Blocked: saving for <goal> (<gold> / <price>)" for the first entry; empty without one.
    FString GetSavingGoalText() const;
    // Crosses off an entry by its Id, the last with 0, every entry after the first with -1.
    void CrossOffSavings(int32 Id);
    UFUNCTION(Server, Reliable) void ServerPing(FVector_NetQuantize Location);
    // Asks the AI players for more of one of the four measures (0 damage, 1 crowd, 2 control, 3 support).
    UFUNCTION(Server, Reliable) void ServerAskForMore(uint8 Measure);
    UFUNCTION(Server, Reliable) void ServerQuickChat(uint8 Phrase, FVector_NetQuantize Where, AActor* About);
    UFUNCTION(Server, Reliable) void ServerDrawPoints(int32 LineId, const TArray<FVector_NetQuantize>& Points);

    // Sends the player settings' benched towers to the host; the tower book calls it when they change.
    void SendBenchedTowers();
    // Sends what the player wears to the host: the profile's cosmetics as far as the player has unlocked them
    // (or, with -BwWear=hat/look, that hat and tower look), with the profile's prestige.
    void SendWornCosmetics();

    // ---- The combos this player knows, for the HUD's new-combo marks
    // Adds the key: the achievement tracker calls it when the player makes a combo for the first time.
    void AddKnownCombo(const FString& Key);
    // The key names a combo of at most three towers that this player has never made.
    bool IsNewCombo(const FString& Key);
    // The profile's combos, seeded at the first question, and every key added since (canonical keys).
    TSet<FString> KnownCombos;
    bool bKnownCombosSeeded = false;
    // The player's towers in a Beacon beam that some other tower of theirs would make a new combo with; worked
    // out again only when the tower registry's change counter or the known set's size moves.
    const TArray<TWeakObjectPtr<ABwTowerBase>>& GetNewComboTowers();
    TArray<TWeakObjectPtr<ABwTowerBase>> NewComboTowers;
    int64 NewComboRegistryVersion = -1;
    int32 NewComboKnownCount = -1;

    // ---- The tower book's in-play label
    // Why the rules' tower kind at the index is in play for this player ("Marksman is in play: 2 standing. Sell
    // them first."); empty for an index that names no kind, a kind not in play, or without rules or player state.
    FText GetTowerInPlayLabel(int32 TowerIndex) const;

    // Takes a request of that cost from the frequent-call bucket (bChatty) or the action bucket; false means
    // the request is dropped without a reply. A joiner's call has paid its first token before it was read.
    bool ConsumeRequestBudget(bool bChatty, float Cost = 1.0f);
    // A joiner's server call, before its parameters are read: it takes the call's first token from its bucket,
    // and a call over budget is dropped unread, so a flood costs the host no decoding.
    bool AcceptsRemoteCall(const UFunction& Function) override;
    // Answers a request with its handler's text: nothing when empty, else logged, and shown to the player at
    // most once every half second.
    void ReplyToRequest(const FString& Result, const TCHAR* Action);
    // Takes a place in the drawing window for a ping or a quick chat; false while the window is full.
    bool AdmitPingLine();

    // ---- Leaving the match (BwPlayerControllerLeaving.cpp)
    // The host is leaving: on a joiner's own controller, leave too.
    UFUNCTION(Client, Reliable) void ClientHostLeaving();
    // Leaves the match once, telling every joiner first when this machine hosts.
    void AnnounceHostLeaving();
    // Opens the game's default map (the menu).
    void LeaveToMenu();

    // ---- The host's own, for this player's requests
    FBwRequestBucket ActionBudget;
    FBwRequestBucket ChattyBudget;
    // Requests dropped since the player was last within budget, over both buckets.
    int32 DroppedRequests = 0;
    // The bucket whose first token the call being read paid (AcceptsRemoteCall), until its body takes the rest.
    bool bActionTokenPaid = false;
    bool bChattyTokenPaid = false;
    // High-resolution clock seconds when a refusal was last shown to this player.
    double LastReplySeconds = -1000.0;
    // Bit 0: a prompt is open on the player's HUD; bit 1: the player is busy in a mode or a panel.
    uint8 OpenPrompts = 0;
    // World real time until which the open prompt may hold the game.
    double PromptHoldUntil = 0.0;
    // World real time when the prompt last closed.
    double PromptClosedAt = -1000.0;
    // Drawing lines, pings and quick chats within the drawing window, oldest first.
    TArray<FBwPlayerMark> DrawnLines;

    // ---- The HUD's actions and the questions of the selection code (BwPlayerControllerQueries.cpp)
    void GiveTower(ABwTowerBase* Tower, ABwPlayerState* To);
    // The tower's spec has arrived and it is this player's, or nobody's (and nobody left it behind).
    bool IsTowerMineToUse(const ABwTowerBase* Tower) const;
    static bool IsEnemyInPlay(const ABwEnemy* Enemy);
    // The index in the rules' towers of the first kind shown under that name, ignoring case; -1 for none.
    int32 FindTowerDefinitionIndex(const FString& Name) const;
    TArray<int32> FindTowerDefinitionIndices(const TArray<FString>& Names) const;
    // The first group with an enemy that is a boss group; null for none.
    static const FBwWaveGroup* FindFirstBossGroup(const TArray<FBwWaveGroup>& Groups);
    // The world straight below (X, Y) from 5000 down to -5000; (X, Y, 0) when nothing is there.
    FVector GroundPointAt(double X, double Y) const;
    // Nearest to the reference first, by distance over the ground.
    static void SortByGroundDistance(TArray<AActor*>& Actors, const AActor* Reference);

    // ---- Enemy introductions (BwEnemyIntroductions.cpp)
    // Notes the kinds (by look) this player meets for the first time, in the profile too; Known are kinds the
    // caller already knows of.
    void NoteMetEnemies(const TArray<UBwEnemyDefinition*>& Enemies, const TSet<FName>& Known);
    // The same into a profile fetched on the first new kind (left null when there was none), for the caller to save.
    void NoteMetEnemiesIn(const TArray<UBwEnemyDefinition*>& Enemies, const TSet<FName>& Known,
                          UBwPlayerProfile*& Profile);
    // The kinds (by look) this player has met: the profile's list, kept in step with it.
    TSet<FName> SeenEnemies;
    // ---- Introduction cards of notable kinds (BwPlayerControllerIntros.cpp), on the player's own machine
    // Each frame: the met kinds loaded from the profile once, the forecast remembered, the kinds of waves gone by
    // noted as met, and the card of the first notable kind not met yet opened while nothing else is picked.
    void UpdateEnemyIntro(const ABwGameState* State);
    // Copies the forecast's waves from the current one on that the cache doesn't hold yet.
    void TakeInForecast(const ABwGameState& State);
    void NoteMetWaves(const ABwGameState& State);
    void OpenEnemyIntroCard(const ABwGameState& State);
    bool bSeenLoaded = false;
    TSet<FName> IntroducedThisMatch;
    TMap<int32, FBwForecastWave> ForecastCache;
    int32 LastIntroWave = -1;
    FBwIntroductionSearch IntroSearch;
    // The speed ToggleSpeed goes back to.
    float LastGameSpeed = 2.0f;

    // ---- Sound, on the player's own machine
    // Asks for the music of the match's phase: building, a wave (a boss wave's own), or the game over.
    void UpdateMatchMusic(const ABwGameState* State);
    // The game instance's sound, kept once found: the music is asked for every frame.
    TWeakObjectPtr<UBwAudioSubsystem> MatchMusicAudio;
    // The towers and kinds the player turned down for this match.
    FBwTowerVolumes TowerVolumes;
    // What the towers' sounds hear of the player (BwPlayerControllerListener.cpp).
    FBwTowerVolumes& GetTowerVolumes() override;
    const ABwTowerBase* GetSelectedTower() const override;

    // ---- The player's own notices
    // Recent notices of this player's destroyed towers, oldest first; one stands for those lost close together.
    TArray<FBwTowerLostNotice> TowersLost;
    // The controller has started leaving the match.
    bool bLeaving = false;

    // ---- Quick chat (BwPlayerControllerQuickChat.cpp): Alt and the left button open a wheel of phrases about the
    // spot and the tower or enemy there; a click says the phrase aimed at, or over none closes the wheel.
    // Opens the wheel at the cursor; false when the cursor points at no ground.
    bool OpenQuickChat();
    // The phrase the cursor aims at on the open wheel, or 5 for none.
    uint8 GetQuickChatChoice() const;
    // Says the phrase aimed at and closes the wheel; nothing over no phrase.
    void SendQuickChatChoice();
    void SayQuickChat(uint8 Phrase, const FVector& Point, AActor* About);
    // -BwTestQuickChat[=seconds]: says the five phrases 4 s apart, the first that many seconds after begin play
    // (at once without a value).
    void RunQuickChatTest();
    bool bQuickChatOpen = false;
    // The wheel was opened by the left press still held.
    bool bQuickChatFromPress = false;
    FVector2D QuickChatCentre = FVector2D::ZeroVector;
    FVector QuickChatPoint = FVector::ZeroVector;
    TWeakObjectPtr<AActor> QuickChatAbout;

    // ---- The test and automation switches this controller acts on (BwPlayerControllerAutomation.cpp)
    // Reads the switches from the command line.
    void ReadAutomationSwitches();
    // Acts on them, every frame.
    void RunAutomationTick();
    // Screenshots an automated run still takes (-BwScreenshotCount=).
    int32 ScreenshotsLeft = 1;

    // ==== The player's own machine: input, clicks, the tower in hand, the selection and the card
    // (BwPlayerControllerInput.cpp, BwPlayerControllerClicks.cpp, BwPlayerControllerHand.cpp,
    // BwPlayerControllerSelection.cpp, BwPlayerControllerActions.cpp)

    // ---- Input: the actions, made at run time, and their key mappings
    void SetupInputComponent() override;
    // Makes the mapping context "BwInput" and one action per command, then maps their keys.
    void CreateInputActions();
    UInputAction* CreateInputAction(FName Name, EInputActionValueType ValueType);
    // Maps the player's bindings (or the defaults) onto the actions again and asks the input to rebuild.
    void RebuildKeyMappings();
    void MapBoundKeys(UInputAction* Action, FName BindingName, bool bNegate);
    // Shift, Alt (left or right) held on this controller.
    bool IsModifierHeld() const;
    bool IsAltHeld() const;
    // A window that takes the keyboard and mouse is open: the options, a confirmation, a panel over the match.
    bool IsInMode() const;
    // The same, or the report dialog is open over the match.
    bool IsInModeOrReportOpen() const;
    // The forwarding handlers of the actions.
    void OnPanForward(const FInputActionValue& Value);
    void OnPanRight(const FInputActionValue& Value);
    void OnZoom(const FInputActionValue& Value);
    void OnSellPressed();
    void OnUpgradePressed();
    void OnMergePressed();
    void OnCycleTargeting();
    void OnFlipGraph();
    void OnSelectTower(int32 Index);
    void CallNextWave();
    // Speed 1 when the game runs at another speed (remembering it), else the remembered speed.
    void ToggleSpeed();
    // The next game-speed step of the rules above (+1) or below (-1) the speed now.
    void StepGameSpeed(int32 Direction);
    // Asks the host for the game speed (the host alone may set it).
    void SetGameSpeed(float Speed);
    void TogglePause();
    // After a win or a loss, once: the host is asked to restart, with the same waves or new ones.
    void AskRestart(bool bSameWaves);
    void RestartWithNewWaves() { AskRestart(false); }
    void RestartWithSameWaves() { AskRestart(true); }
    void AskSurge();
    // The Focus key: the next click marks an enemy, when the mark is charged; again to stop.
    void BeginFocusMark();
    void ContinueAfterVictory();
    void KeepPlayingInSandbox();
    void ToggleControlsHelp();
    void ToggleStats();
    // Sends the upgrade clicks gathered per tower and way (a burst goes out as one request).
    void FlushQueuedUpgrades(double Now);

    // ---- Clicks, drags and Escape
    void OnClickStarted();
    void OnClickCompleted();
    void OnSecondaryClickStarted();
    void OnSecondaryClickCompleted();
    void OnEscape();
    // A sentence on the player's message line (and in the log as "Message: %s").
    void ShowMessage(const FString& Text);
    // The ground plane at the pawn's height under the mouse.
    bool GetCursorGroundPoint(FVector& OutPoint) const;
    bool GetCursorHitPoint(FVector& OutPoint) const;
    // The live enemy whose screen point is nearest the mouse within MaxPixels; Distance is the best found.
    ABwEnemy* FindEnemyNearCursor(float& OutDistance, float MaxPixels) const;
    // The held press becomes a drag of the view, a box or a row once it moves 8 pixels; a dragged view keeps the
    // grabbed ground point under the cursor.
    void UpdateDrag();
    void UpdateBoxSelection(const FVector2D& Mouse);
    void FinishBoxSelect();
    TArray<ABwTowerBase*> TowersInBoxResult() const;
    // The box being dragged: false without one, else its start and current corners in canvas pixels; its count
    // line beside the pointer.
    bool GetBoxSelectCorners(FVector2D& OutStart, FVector2D& OutCorner) const;
    FString GetBoxSelectText() const;
    void CancelBoxSelect();
    // Closes the tower picker, else the extractor's chooser, else drops the box being dragged; false when none was
    // there.
    bool PutAwayPickers();
    void SelectTowers(const TArray<ABwTowerBase*>& Towers, bool bAdd);
    // ---- The tower picker (a Shift box over several towers): the HUD's list of them
    void OpenTowerPicker(const TArray<ABwTowerBase*>& Towers, const FVector2D& At);
    // The picker's row: that tower alone becomes the selected tower.
    void PickFromTowerPicker(int32 Index);
    // The picker's shortcut: the player's own towers of the list become the selection, or join it.
    void PickAllMineFromTowerPicker(bool bAdd);
    // Empties the picker's list (it closes).
    void CloseTowerPicker();
    int32 CountPickerTowersOfMine() const;
    // ---- Rows dragged with a tower in hand
    void UpdateRowPreview();
    void RequestRowBuild();
    void PutAwayRow();
    // Ends the row's drag and hides its ghosts, saying nothing.
    void EndRowDrag();

    // ---- The tower in hand
    void PickTowerToBuild(int32 TowerIndex);
    void PickComboToBuild(const TArray<int32>& Parts);
    // One build level up or down (never below 1), with the refusals of a combination or a way not yet chosen.
    void ChangeBuildLevel(int32 Delta);
    // The tower in hand takes its next way.
    void CycleBuildBranch();
    // Empties the hand (and puts a dragged row away).
    void CancelBuild();
    // The save-for key: the tower in hand goes on the savings list where the pointer is, or the first entry is
    // crossed off.
    void OnSaveForPressed();
    // Every frame: what is under the pointer, the placement verdict for the spec in hand there, the ghost.
    void UpdateHoverAndPlacement(const ABwGameState* State);
    FBwTowerSpec GetSpecInHand() const;
    bool HasBranchInHand() const;
    int64 GetBuildPrice() const;
    int64 GetSpendableGold() const;
    FBwSavingFor MakeHandSavingFor() const;
    // A click must save for the tower in hand instead of building it.
    bool MustSaveForHand() const;
    // An upgrade of the tower by one level would go to the savings list.
    bool MustSaveForUpgrade(const ABwTowerBase* Tower, int32 Way) const;
    // Despite its name: the savings goal blocks building the tower in hand, because the list's first entry is
    // something else (another tower, another level or way, or a level-up). False with nothing in hand or no goal.
    bool IsSavingForHand() const;
    // Moving the tower must be refused for the savings list.
    bool IsMoveBlockedBySavings(const ABwTowerBase* Tower) const;
    // The player is about to spend what the savings set aside: a row of towers that isn't the first goal being
    // dragged out, or a tower being moved at a cost while goals wait.
    bool IsSettingSavingsAside() const;
    // The savings goal's refusal: the message, its time and "Interface.Denied".
    void ShowSavingsBlock();
    // A left click that no window took: build, move, save, merge or select what is under the pointer.
    void HandleWorldClick();

    // ---- Towers under the pointer and the selection
    TArray<ABwTowerBase*> TowersUnderCursor(const FVector2D& Mouse, ABwTowerBase* HintTower) const;
    ABwTowerBase* CycleTowersUnderCursor(ABwTowerBase* Tower, int32& OutCount, int32& OutIndex);
    void RefineHoveredTower();
    TArray<ABwTowerBase*> GetSameKindTowers(const ABwTowerBase* Tower, bool bWholeMap) const;
    void SelectSameKind(ABwTowerBase* Tower, bool bWholeMap);
    void AddSameKindToMerge(ABwTowerBase* Tower, bool bWholeMap);
    void MergeWithPartner(ABwTowerBase* Source, ABwTowerBase* Partner);
    // A Shift-click: the tower joins the selection or leaves it.
    void ToggleInSelection(ABwTowerBase* Tower);
    void TogglePartner(ABwTowerBase* Tower);
    // The selection's live towers whose spec has arrived, in order.
    TArray<ABwTowerBase*> GetSelectedTowers() const;
    // The same into an array whose room is kept, for what runs every frame.
    void GetSelectedTowers(TArray<ABwTowerBase*>& OutTowers) const;
    void SellSelection(bool bConfirmed);
    void UpgradeSelection(bool bMax, int32 Way);
    // One tower's upgrade: at a way point the way must be chosen; repeated clicks are gathered.
    void UpgradeTower(ABwTowerBase* Tower, int32 Way, bool bMax);
    // The tower window's upgrade (all levels the gold buys with bMax).
    void PickTowerWay(ABwTowerBase* Tower, int32 Way, bool bMax);
    // The tower window's sale, checked here first as the Sell key's is (BwPermissions::CheckSell).
    void SellTower(ABwTowerBase* Tower);
    void SetTowerTargeting(ABwTowerBase* Tower, EBwTargetingMode Mode);
    void BeginMoveTower(ABwTowerBase* Tower);
    // Gives up a move or a take-apart: "%s stays %s.".
    void KeepTowerAsItIs();
    void CancelMoveState();
    void ClearSelection();
    // The tower window's list: a tower of the selection taken out of it, or made the selected one.
    void DeselectListedTower(ABwTowerBase* Tower);
    void FocusListedTower(ABwTowerBase* Tower);
    // ---- The merge being set up from the screen
    void BeginMerge(ABwTowerBase* Tower);
    // Sends the merge set up, in slices the host puts back together; then the setup, the selection and a card that
    // shows one of the merged towers are cleared.
    void ConfirmMerge();
    // The Merge key over a list of partners from a selection or a box: sends it; nothing for any other setup.
    void ConfirmSelectionMerge();
    void MergeSelection();
    // What merging the multi-selection (with the selected tower first) would take; nothing without a game state
    // or rules.
    FBwMergeAllPreview PreviewMergeAll() const;
    // Ends the merge being set up: its source, partners, preview and the scripted preview's partner are forgotten.
    // Right click, Escape, the Merge key and the extractor cancel with it.
    void CancelMergeSetup();
    // The same end, where picking a tower to build, a move, a take-apart, Focus Mark or the merge upkeep ends it.
    void ClearMergeState() { CancelMergeSetup(); }
    // The HUD's "Cancel merge" button (its action 37), which ends the merge the same way.
    void DropTowerInHand() { CancelMergeSetup(); }
    bool IsTowerInBeam(const ABwTowerBase* Tower) const;
    // ---- The card's picks: what the card window shows
    void ResetPickState();
    void PickObject(AActor* Object);
    void PickOther(AActor* Object);
    void PickForecastEnemy(UBwEnemyDefinition* Kind, float HealthScale, int32 Wave, bool bBoss, int32 Count);
    // The same card opened by itself, introducing a kind met for the first time.
    void ShowEnemyCard(UBwEnemyDefinition* Kind, float HealthScale, int32 Wave, bool bBoss, int32 Count);
    void PickBarSlot(int32 Index);
    bool IsCardShown() const;
    // ---- The enemy and summon cards' picks (BwPlayerControllerCards.cpp)
    void PickSummon(ABwTowerBase* Tower, int32 SummonId);
    // The summon whose screen point (90 above its spot) is nearest the mouse within MaxPixels, on any live tower;
    // false when none is. Distance is the best found.
    bool FindSummonNearCursor(float& OutDistance, float MaxPixels, ABwTowerBase*& OutTower, int32& OutId) const;
    // Clears the card's pick when its enemy has died or its summon is no longer on the map; true when it did.
    bool CloseGoneCardSubject();
    // ---- Foliage picked for clearing
    ABwFoliage* GetPickedFoliage() const;
    void ClearPickedFoliage();
    // Asks the host to clear the piece (true), or refuses for the savings goal when clearing costs gold.
    bool ClearFoliage(ABwFoliage* Foliage);

    // ---- The HUD's other buttons and prompts
    void AnswerVote(bool bYes);
    void ToggleReady();
    void StartNow();
    void ToggleAutoStartWaves();
    void PickPact(FName Pact);
    // The numbers window's "More": the measure index, held to 0..255, to the host.
    void AskForMore(int32 Measure);
    void CancelMerge(int32 MergeId);
    void AcceptMergeAsk(APlayerState* Asker, ABwTowerBase* Into, ABwTowerBase* From);
    // The answers to the AI team's plan offer, to the host.
    void AnswerPlan(int32 PlanId, bool bYes);
    void WithdrawPlan(int32 PlanId);
    void RestartFromFirstWave();
    void GiveGold(ABwPlayerState* To, int64 Amount);
    void OpenQuitConfirm();
    // The settings screen over the match, on its page (0 Settings, 1 Controls, 2 Advanced); the options window
    // closes.
    void OpenSettings(uint8 StartPage);
    // "Send a report" over the match (the options window's Report); the options window closes.
    void OpenReportPrompt();
    // Every menu screen the controller opened over the match (its end of play).
    void CloseScreens();
    void AnnounceHostLeavingIfPending();
    void CloseSellConfirm();

    // ---- Input objects (reflected so they live with the controller)
    UPROPERTY(Transient) TObjectPtr<UInputMappingContext> InputMapping;
    UPROPERTY(Transient) TObjectPtr<UInputAction> PanForwardAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> PanRightAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> ZoomAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> ClickAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> SellAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> SecondaryClickAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> UpgradeAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> MergeAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> BuildLevelUpAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> BuildLevelDownAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> BuildBranchAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> SaveForAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> TargetingAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> NextWaveAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> SpeedAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> SpeedDownAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> SpeedUpAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> PauseAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> RestartAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> EscapeAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> ControlsAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> StatsAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> FlipGraphAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> CombosAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> SkillsAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> FocusAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> SurgeAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> ExtractAction;
    UPROPERTY(Transient) TArray<TObjectPtr<UInputAction>> SelectTowerActions;
    // ---- Photo mode's keys: the HUD reads their presses after the frame's input was processed
    UPROPERTY(Transient) TObjectPtr<UInputAction> PhotoModeAction;
    UPROPERTY(Transient) TObjectPtr<UInputAction> PhotoShotAction;
    // The actions noted as pressed by this frame's input (photo mode's), emptied before the next frame's.
    TArray<FName> ActionsPressed;
    void NoteActionPressed(FName Action);
    // ---- The tower extractor (BwPlayerControllerExtract.cpp)
    // The extractor's key: its pick mode on after the power's checks (putting down the hand, a merge set-up and a
    // move), or off with its chooser.
    void TryUsePower();
    // The extractor's click on a merged tower: it becomes the selected tower and is inspected from that screen
    // point, with its take-out options.
    void StartExtract(ABwTowerBase* Tower, const FVector2D& ScreenPoint);
    // The extractor's chooser shows a merged tower's parts.
    bool IsExtractPickerOpen() const;
    void ClearInspected();
    // The chooser's pick: that kind of part of the tower comes out where the player clicks next.
    void BeginTakeApart(ABwTowerBase* Tower, uint8 Part);
    // The spot for the part taken out clears what stays: their footprints don't meet in the ground plane.
    bool ClearsTakenApartTower(const FVector& Spot) const;
    TWeakObjectPtr<ABwTowerBase> InspectedTower;
    FVector2D InspectedAt = FVector2D::ZeroVector;
    TArray<FBwTakeOutOption> TakeOutOptions;
    // While taking apart: the kind that comes out and what taking it out makes.
    uint8 TakeApartPart = 0;
    FBwTakeOutOption TakeApartPlan;
    // ---- The click trail (BwPlayerControllerClickTrail.cpp)
    // Every press of a key or button goes into the game's click trail before the engine handles it.
    bool InputKey(const FInputKeyParams& Params) override;
    // The game's click trail; null without one.
    UBwClickTrail* GetClickTrail() const;
    // One entry: the time, the key, the pointer, what a mouse button hit and what the player is doing.
    void RecordClick(const FKey& Key);
    // What a click at the pointer hit: "hud: " and the HUD's area, a tower, an enemy, "ground" or "nothing".
    FString DescribeClickHit(bool bMouse, const FVector2D& Mouse) const;
    // What the player is doing, in a short line ("building Marksman at level 1"); empty when nothing.
    FString DescribeIntent() const;
    // ---- Watching: the follow camera (BwPlayerControllerWatching.cpp)
    // In a watched game, each frame: picks what to follow when its hold ran out or it is gone, and glides the
    // camera toward it at its own height.
    void UpdateFollowCamera(const ABwGameState* State);
    // The watching banner's button: following on or off, a new pick on the next frame.
    void ToggleFollowing();
    // The player took the camera (keys or a drag): following stops until the banner's button.
    void StopFollowing();
    // Picks the focus: a move a player just announced, else the boss, else the enemy nearest its goal, else the
    // team plan, else nothing for a second.
    void PickWatchFocus(const ABwGameState& GameState, double Now);
    // Logs what the camera follows now, when that changed.
    void NoteFollowChange(const FString& Before) const;
    bool bFollowing = true;
    // What is followed, for the banner: "the boss", "the front of the wave", "the team plan"; empty for nothing.
    FString FollowName;
    TWeakObjectPtr<AActor> FollowTarget;
    bool bFollowPoint = false;
    FVector FollowPoint = FVector::ZeroVector;
    // World real times: the last pick, the next one due, and the AI move last followed.
    double LastFollowSwitchTime = 0.0;
    double NextFollowSwitchTime = 0.0;
    double FollowMoveTime = -1.0;
    // The build ghost and the ghosts of a dragged row.
    UPROPERTY(Transient) TObjectPtr<ABwBuildGhost> Ghost;
    UPROPERTY(Transient) TArray<TObjectPtr<ABwBuildGhost>> DragGhosts;
    // The spec of the combination in hand.
    UPROPERTY(Transient) FBwTowerSpec BuildComboSpec;

    // ---- The press of the left button and what it became
    bool bWorldPressHeld = false;
    bool bDraggingView = false;
    bool bBoxSelectArmed = false;
    bool bBoxSelecting = false;
    EBwBoxKind BoxKind = EBwBoxKind::Select;
    FBwBoxSelection BoxResult;
    TArray<TWeakObjectPtr<ABwTowerBase>> BoxCandidates;
    FVector2D PressScreenPos = FVector2D::ZeroVector;
    FVector PressGroundPoint = FVector::ZeroVector;
    // The box's moving corner (the mouse).
    FVector2D BoxCorner = FVector2D::ZeroVector;
    bool bRowMayStart = false;
    bool bDraggingRow = false;
    FVector RowStart = FVector::ZeroVector;
    FVector RowEnd = FVector::ZeroVector;
    FBwRowPlan RowPlan;
    FBwWallOffCheck RowWallOff;
    uint32 RowHash = 0;
    // Shift was held on the last frame: its release confirms a Shift-queued merge.
    bool bShiftWasHeld = false;

    // ---- Modes and what is under the pointer
    bool bFocusMarkMode = false;
    bool bExtractPickMode = false;
    TWeakObjectPtr<ABwTowerBase> HoveredTower;
    TWeakObjectPtr<ABwFoliage> HoveredFoliage;
    TWeakObjectPtr<ABwTowerBase> SelectedTower;
    // The towers selected together (two or more), in selection order.
    TArray<TWeakObjectPtr<ABwTowerBase>> MultiSelection;
    TArray<TWeakObjectPtr<ABwTowerBase>> TowerPicker;
    FVector2D TowerPickerAt = FVector2D::ZeroVector;
    // The tower being moved.
    TWeakObjectPtr<ABwTowerBase> MovingTower;
    bool bTakingApart = false;
    // Foliage picked for clearing.
    TWeakObjectPtr<ABwFoliage> PickedFoliage;
    // The ground point under the pointer; unset while the pointer is off the world.
    TOptional<FVector> CursorGroundPoint;
    // The placement verdict for the spec in hand at the pointer this frame, and its wall-off figures.
    TOptional<FBwPlacementCheck> PointerSpot;
    FBwWallOffCheck WallOffCheck;
    bool bCursorOnMap = false;
    // A screen point used instead of the mouse (the HUD's pointer override and scripted tests).
    TOptional<FVector2D> ForcedCursorScreenPoint;
    // A ground point used instead of the pointer's trace until it is cleared (-BwGhostAt= and scripted tests), and a
    // tower's display name put in hand on the next frame that has one.
    TOptional<FVector> ForcedBuildLocation;
    FString ForcedBuildTowerName;

    // ---- The tower in hand: its rules index (-1 none), level, way (-1 none) and the parts of a combination
    int32 BuildTowerIndex = -1;
    int32 BuildLevel = 1;
    int32 BuildBranch = -1;
    TArray<int32> BuildComboParts;

    // ---- Picking among stacked towers and double clicks
    TWeakObjectPtr<ABwTowerBase> LastCycledTower;
    FVector2D LastCyclePosition = FVector2D::ZeroVector;
    double LastCycleTime = -1000.0;
    TWeakObjectPtr<ABwTowerBase> LastClickedTower;
    double LastClickTime = -1.0;
    // The hover pick kept between frames: the raw hovered tower, the pick, where and when it was made.
    TWeakObjectPtr<ABwTowerBase> HoverCacheRaw;
    TWeakObjectPtr<ABwTowerBase> HoverCachePick;
    FVector2D HoverCacheMouse = FVector2D(-1.0, -1.0);
    double HoverCacheTime = -1000.0;

    // ---- The merge being set up
    TWeakObjectPtr<ABwTowerBase> MergeSourceTower;
    TArray<TWeakObjectPtr<ABwTowerBase>> MergePartners;
    // The partners came from a selection or a box, whose clicks add and remove towers.
    bool bMergeList = false;

    // ---- What the HUD shows of the merge being set up (BwPlayerControllerMerging.cpp)
    // Per frame: drops vanished partners, ends a set-up whose source left its beam or whose batch is gone, keeps
    // the hovered tower's refusal and the preview of what the merge would make.
    void UpdateMergeState();
    // A partner clicked in: a second click takes it back out; a pair that can't merge is refused on the message
    // line.
    void AddMergePartner(ABwTowerBase* Tower);
    // Forgets the preview, the refusal and the towers shown (the set-up itself ends in CancelMergeSetup).
    void ForgetMergePreview();
    // Seconds before one of this player's pending merges runs out, on this machine's real-time clock from the
    // host's figure when first seen; never below 0.
    float GetMergeSecondsLeft(const FBwPendingMergeView& Merge);
    // Answers the oldest approval ask; approving always sends no reason.
    void AnswerMerge(bool bApprove, const FBwMergeReason& Reason);
    // Why the hovered tower can't join (empty when it can or nothing is hovered).
    FString MergeRefusal;
    // What the merge would make with the towers shown, for the merge window and its preview.
    TOptional<FBwTowerSpec> MergePreviewSpec;
    // The towers the preview takes in besides the source: the partners, and the hovered tower when it may join.
    TArray<TWeakObjectPtr<ABwTowerBase>> MergePartnersShown;
    // Fingerprint of the towers the preview was made from.
    uint32 MergePreviewHash = 0;
    // The partner the scripted merge preview chose: the merge upkeep takes it as the hovered tower.
    TWeakObjectPtr<ABwTowerBase> MergePreviewPartner;
    // The scripted merge preview (-BwMergePreview): the automatic merge's next pair set up as a merge with the
    // feeder hovered, and what merging them would make logged ("MergePreview: ...").
    void RunMergePreviewStep(double Now);

    // ---- Intents shared with teammates, and their ghosts on this machine (BwPlayerControllerIntents.cpp)
    // Per frame: sends this player's intent when a viewer would see it change (at most five times a second), and
    // eases the other players' ghosts and rows toward their intents.
    void UpdateIntentAndGhosts(const ABwGameState* State, float DeltaSeconds);
    // Every 0.25 s: a ghost on each player's savings spot that builds a tower.
    void UpdateSavingMarkers();
    // Another player's dragged row, shown with the record's row ghosts.
    void UpdateRemoteRowGhosts(FBwRemoteGhost& GhostState, const FBwPlayerIntent& Intent, const FBwTowerSpec& Spec,
                               const FLinearColor& Colour, float DeltaSeconds);
    // The intent this player's hand and merge make now.
    FBwPlayerIntent MakeIntent() const;
    FBwPlayerIntent LastSentIntent;
    double NextIntentTime = 0.0;
    TArray<FBwRemoteGhost> RemoteGhosts;
    UPROPERTY(Transient) TArray<TObjectPtr<ABwBuildGhost>> RemoteGhostActors;
    TArray<FBwSavingMarker> SavingMarkers;
    double NextSavingMarkersTime = 0.0;

    // ---- Lines drawn on the ground and pings (BwPlayerControllerDrawing.cpp)
    // Alt and the right button: a stroke begins at the point under the cursor; none without a point.
    bool BeginStroke();
    // Per frame while drawing: a point every 40 units the cursor moves (at most the rules' points per line), and
    // a batch every 0.1 s.
    void UpdateLineDrawing();
    // The pending points shown here at once and sent to the host, at most BwMostDrawBatchPoints a batch; the
    // last point stays to carry the line on; false when there was nothing to send.
    bool SendDrawBatch();
    // The right button let go: a stroke that took no second point is a ping, else its last points go.
    void EndStroke();
    // A ping of this player's at Point on this screen at once; the host's echo of it skips its sender.
    void ShowOwnPing(const FVector& Point) const;
    // The point under the cursor, or the scripted one.
    bool GetDrawPoint(FVector& OutPoint) const;
    // A point that stands in for the one under the cursor while set (-BwDrawTest's line).
    TOptional<FVector> ScriptedDrawPoint;
    // -BwDrawTest: once a second player is listed, a line through fixed ground points drawn through the same steps
    // as the cursor's 3 s later, then a ping 5 s after the start.
    void RunDrawTest();
    bool bDrawing = false;
    int32 DrawLineId = 0;
    TArray<FVector> PendingPoints;
    FVector LastDrawPoint = FVector::ZeroVector;
    FVector DrawStartPoint = FVector::ZeroVector;
    int32 PointsThisLine = 0;
    double NextDrawFlushTime = 0.0;

    // ---- The card: at most one pick at a time
    TWeakObjectPtr<ABwTowerBase> CardTower;
    int32 CardBarIndex = -1;
    TWeakObjectPtr<ABwEnemy> InspectedEnemy;
    TWeakObjectPtr<UBwEnemyDefinition> CardEnemyKind;
    float CardHealthScale = 1.0f;
    int32 CardWave = 0;
    bool bCardBoss = false;
    int32 CardGroupCount = 0;
    bool bCardIntroducesEnemy = false;
    TWeakObjectPtr<ABwTowerBase> CardSummonTower;
    int32 CardSummonId = 0;

    // ---- Windows the controller holds open for the HUD
    bool bOptionsOpen = false;
    // The menu screens over the match, each made on first use (BwMatchScreens).
    TSharedPtr<FBwViewportWidget> SettingsHolder;

    // ---- The skills screen over the match (BwPlayerControllerSkills.cpp)
    // The Skills key and the options window's button: closes an open skills screen, else opens it, as a view of
    // the player's ranks while the match runs and for spending once it has ended.
    void ToggleSkills();
    // The skills screen: editing, or a seat's view (Seat null: the local player's own seat).
    void ShowSkillsPanel(bool bSeatView, ABwPlayerState* Seat);
    // Opens it for editing whatever the phase.
    void OpenSkillsPanel();
    // The players window's AI row: a view of that AI teammate's ranks, unless a mode is on.
    void ShowAISkills(APlayerState* Player);
    TSharedPtr<FBwViewportWidget> SkillsPanel;

    // ---- The combos screen over the match (BwPlayerControllerCombosScreen.cpp)
    // The Combos key: closes an open combos screen, else opens it unless a mode is on.
    void ToggleCombos();
    bool IsCombosOpen() const;
    // -BwOpenCombos[=<key>] (with -BwFavouriteCombos=<count>) and -BwComboHover: read at begin play, run by the tick
    // past 3 s (the hover past 4 s) of game time.
    void ReadCombosSwitches();
    void RunCombosSwitches();
    struct FCombosSwitches
    {
        bool bOpen = false;
        FString CardKey;
        int32 Favourites = 0;
        bool bHover = false;
    };
    FCombosSwitches CombosSwitches;
    TSharedPtr<FBwViewportWidget> CombosOverlay;

    // ---- The tower book over the match (BwPlayerControllerSkills.cpp): the options window's Towers button.
    void OpenTowerBook();
    TSharedPtr<FBwTowerBookHandle> TowerBookHandle;
    // While the start gate waits, opens the tower book once for a playing human who isn't ready; closes it when
    // the gate ends (BwPlayerControllerTowerBook.cpp).
    void UpdateTowerBookGate(const ABwGameState* State);
    // The gate opened the tower book for this player.
    bool bTowerBookAutoOpened = false;
    // Two of the book's hooks at the gate: the game's mutators, and its players (this player's first, then the
    // others in the game state's order, AI teammates left out, no ranks in a pure game). Each fills the list it is
    // given, reusing its entries' room so that a book asking every frame allocates nothing, and holds the
    // controller and the game state weakly: a book that outlives the game gets empty lists.
    TFunction<void(TArray<FName>& Into)> GetTowerBookMutators() const;
    TFunction<void(TArray<FBwTowerBookPlayer>& Into)> GetTowerBookPlayers() const;

    // ---- What the player has open, for the host's holds (BwPlayerControllerOpenPrompts.cpp)
    // Every frame: bit 0 a live ask prompt on the HUD, bit 1 a mode, a panel or the report dialog; sent when it
    // changes, and again every few seconds, since the host drops calls over a player's budget and a lost "closed"
    // would hold the match for good. Now is the frame's reading of the high-resolution clock.
    void ReportOpenPrompts(ABwGameState* State, double Now);
    uint8 LastOpenPrompts = 0;
    double OpenPromptsSentAt = -1000.0;
    // The report dialog, made on first use.
    TSharedPtr<FBwReportPromptHost> ReportPrompt;
    bool bSellConfirmOpen = false;
    bool bQuitConfirmOpen = false;
    bool bShowControls = false;
    // The towers the sell confirmation would sell.
    TArray<TWeakObjectPtr<ABwTowerBase>> TowersToSell;

    // ---- The message line: its text and the world time it was set
    FString Message;
    float MessageTime = -100.0f;
    // World time of the last savings block, which the HUD flashes.
    float SavingBlockTime = -100.0f;

    // ---- Upgrade clicks gathered per tower and way
    TArray<FBwQueuedUpgrade> UpgradeQueue;
    // A restart was asked (once per controller), and with which waves.
    bool bRestartAsked = false;
    bool bRestartSameWaves = false;
    FDelegateHandle SettingsChangedHandle;
    // The mapping context was given to the local player's Enhanced Input.
    bool bGaveInputContext = false;

private:
    // The input's part of the controller's life: at begin play, every frame of the player's own machine (the drag, the
    // previews, the merge upkeep, the Shift release, the ghosts and the savings markers), at the end.
    void BeginPlayInput();
    void TickInput(const ABwGameState* State, float DeltaTime);
    void EndPlayInput();
    // The mapping context goes to the local player's Enhanced Input as soon as both exist, once.
    void GiveInputContextOnce();
    // The selection click on a tower (nothing else in hand) and the clicks while a merge is set up.
    void ClickTowerToSelect(ABwTowerBase* Tower);
    void ClickWhileMerging(ABwTowerBase* Tower);
    // A double click on the same tower within 0.35 s.
    bool IsDoubleClick(const ABwTowerBase* Tower, bool bForgetAfter);
    // The mouse, or the forced pointer; false without either.
    bool GetPointerPosition(FVector2D& OutPosition) const;
    bool IsControlHeld() const;
    void PlayInterfaceSound(FName Sound) const;

    // Once, on the player's own machine: what the host needs to know of the player before any action, then the
    // beams this machine draws.
    void SendPlayerToHost();
    void SpawnBeaconBeams();
    // The profile's skill ranks, or with -BwTrainAll=N every node of the rules at rank N.
    TArray<FBwSkillRank> GetRanksToSend() const;
    // The player's best endless score per map, from this machine's best scores, to the host when there are any.
    void SendMapBests();
    // Copies the profile's combos into KnownCombos once.
    void EnsureKnownCombos();
    // The joiner's automatic player, 6 s after its first build: speed, next wave, and a flood when asked.
    void RunAutoPlaySecondStep();
    // 15 s later: the sale of the first tower standing, as the player's own machine checks it (and with
    // -BwSellViaServer, asked of the host even when it isn't the player's to sell).
    void RunAutoPlayThirdStep();
    // -BwWatchGold's text: the player's gold and, with purses of their own, every other player's.
    FString DescribeGoldForWatch(const ABwGameState& State) const;
    // Leaving, quitting or ending the process at the switches' times; true when one acted this frame.
    bool RunEndingSwitches();
    // -BwMoveTowerTo=, -BwStartMoving, -BwCancelMoveAt=, -BwCameraAt=, the showcases, the foliage switches,
    // -BwShowCard=, -BwShowPanel, -BwTestPause, -BwSpeed=, -BwAnswerVotes=, -BwOpenOptions, -BwSpamPlayAgain and
    // -BwWatchDamageNumbers: a scripted player's moves, pauses, speeds, votes and panels
    // (BwPlayerControllerScriptedTests.cpp).
    void ReadScriptedTestSwitches(const FString& CommandLine);
    void RunMoveAndCameraSwitches();
    void RunPlaySwitches();
    // -BwCancelMergeAt= and -BwSellPendingTest: a merge withdrawn, a waiting part sold; -BwWatchForecast and
    // -BwWatchHealth: the forecast and the enemies' health logged.
    void RunPendingMergeSwitches();
    void RunWatchSwitches();
    // -BwWatchShots: every 5 s of the wall clock, the wave, the enemies, the shot pieces and effects on show and
    // the cosmetic budget's counters.
    void RunWatchShots(const UWorld& World, const ABwGameState& State);
    // The first tower of the registry that this player owns; null for none.
    ABwTowerBase* FindFirstOwnTower() const;
    // The live tower with the most traits, the first such in the registry's order; null for none.
    ABwTowerBase* FindTowerWithMostTraits() const;
    // -BwClearFoliage= or -BwShowFoliage=: a foliage piece named and cleared, or only pointed out.
    void RunFoliageSwitch();
    // -BwEnemyShowcase and -BwHatShowcase: the camera framing the enemies' line-up or the road's middle.
    void RunShowcaseSwitches();
    // -BwEffectsShowcase and -BwEffectsLifetimeTest: the theme's effects played along the first road with their
    // keys above them, and 4.5 s after the lifetime test's play, whether every one of them ended.
    void RunEffectsSwitches();
    void PlayEffectsAlongRoad(const ABwEnemyPath& Path);
    // -BwShowCard=: a tower kind's card, or the map's tower with the most traits, whenever no card shows.
    void RunShowCardSwitch();
    // -BwShowEnemyCard= (a forecast group's, a boss's, a summon's or a walking enemy's card, once it can show)
    // and -BwFollowCardEnemy (the camera on the card's enemy).
    void RunEnemyCardSwitches();
    // The card -BwShowEnemyCard= names, opened; false while there is nothing to show it of.
    bool OpenSwitchEnemyCard(const ABwGameState& State);
    // -BwBatchMergeTest, -BwMergePreview, -BwMergeClickAt= and -BwAnswerMerges=: merges set up, previewed and
    // confirmed as a player would, and the answers to merge asks (BwPlayerControllerMergeTests.cpp); between the
    // preview steps and the batch merge, -BwSelectKindTest.
    void RunMergeTestSwitches();
    // -BwPreviewMergeWith=: a merged tower in a beam previews its merge with an unmerged tower of that name.
    void RunPreviewMergeWithSwitch();
    // -BwSelectKindTest: the first kind with more than four towers standing selected, its upgrade-all plan logged
    // and the selection upgraded by every level the gold buys, once.
    void RunSelectKindTest();
    // With -BwScreenshotAt=merge: the camera between the two towers, the screenshot due 1.5 s later.
    void FrameMergeScreenshot(const ABwTowerBase& Leader, const ABwTowerBase& Partner);
    // -BwScreenshotAt= and its company: the time or moment of the first screenshot, the interval and the count.
    void ReadScreenshotSwitches(const FString& CommandLine, double WorldTime);
    // Asks the engine for the screenshot once its time has come, and schedules the next while any are left.
    void RunScreenshotSwitches(const UWorld& World);
    // Schedules the screenshot that the moment waits for, that many seconds of world time from now.
    void ScheduleScreenshotAt(EBwScreenshotMoment Moment, double Seconds);

    // Once the controller is the player's own: the player settings take effect in the running game.
    void ApplySettingsOnce();

    // Works the skill-point figures out again when they are due.
    void RefreshSkillPoints();
    // What the player says they are on joining: the secret the profile keeps for this host's match, else the
    // player's id.
    FString GetIdToSend() const;
    // Forgets the kept secret once the match is over, and keeps it again should the match go on.
    void FollowMatchWithReturnSeat();
    bool bReturnSeatDropped = false;

    bool bSentPlayerToHost = false;
    bool bAppliedSettings = false;
    TUniquePtr<FBwControllerAutomation> Automation;
    // The skill-point figures' cache: -1 until first worked out.
    int32 SpendableSkillPoints = -1;
    bool bSkillRanksRefitted = false;
    bool bSkillsScreenWasOpen = false;
};

// On the host, tells every joined player that the host is leaving, the call sent at once; returns how many.
int32 BwTellPlayersHostLeaving(UWorld* World);
// Adds a lost tower to the notices: into the last one when that is under 2 s old, else as a new one; notices 8 s
// old or more go.
void BwNoteTowerLost(TArray<FBwTowerLostNotice>& Notices, const FBwTowerLostNotice& Lost);
// The action was pressed in this frame's input (for the actions the controller notes: photo mode's).
bool BwWasActionPressed(const ABwPlayerController& Controller, FName Action);
