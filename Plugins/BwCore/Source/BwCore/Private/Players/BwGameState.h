#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Delegates/Delegate.h"
#include "Engine/NetSerialization.h"
#include "GameFramework/GameStateBase.h"
#include "Players/BwGoldLedger.h"
#include "Players/BwLifeLog.h"
#include "Players/BwMoment.h"
#include "Players/BwPendingMergeView.h"
#include "Players/BwRunReport.h"
#include "Players/BwSpeech.h"
#include "Players/BwTeamProjectView.h"
#include "Players/BwVote.h"
#include "Profile/BwDuels.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwWaveTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "WorldActors/BwMatchStateView.h"
#include "WorldActors/Effects/BwDamageNumber.h"

#include "BwGameState.generated.h"

class AActor;
class FArchive;
class ABwTowerBase;
class APlayerState;
class UBwGameRules;
class UWorld;
class UBwScoreLedger;
class UBwTowerDefinition;
struct FBwPuzzle;

DECLARE_MULTICAST_DELEGATE_OneParam(FBwOnMomentNoted, const FBwMoment&);
// An AI teammate's line as it reached this machine: the speaker, the line, where, and whether it is an aside.
DECLARE_MULTICAST_DELEGATE_FourParams(FBwOnAISaid, APlayerState*, const FString&, const FVector&, bool);

// The state of the match that every machine sees. The host's match flow writes it through the setters below,
// which act only with authority; the engine replicates every property to the joiners, where the HUD, the
// controllers and the AI read it.
UCLASS(Config = Game)
class ABwGameState : public AGameStateBase, public IBwMatchStateView
{
    GENERATED_BODY()
public:
    ABwGameState();

    void BeginPlay() override;
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

    // Builds the match's rules variant (switches and mutators that change merging and scaling) into Rules.
    void ApplyRuleVariants();
    // Writes or reads the match's shared figures of a resume point's "State" section (BwResumeFields.cpp).
    void SerializeResumeFields(FArchive& Ar);

    // ---- Questions about the match
    UFUNCTION(BlueprintCallable) float GetScoreMultiplier() const;
    // The puzzle being played; null outside one.
    const FBwPuzzle* GetPuzzle() const;
    // A quick game that was won: phase Won, not endless, no puzzle.
    bool IsQuickGameWon() const;
    bool IsTowerAvailable(const UBwTowerDefinition* Tower) const;
    // The indices into the rules' Towers of the towers that can be built in this match.
    TArray<int32> GetAvailableTowers() const;
    // The same into an array whose room is kept (no allocation once it has grown).
    void GetAvailableTowers(TArray<int32>& OutTowers) const;
    // The kinds on the local player's build bar (indices into the rules' Towers): the available towers less the
    // ones the player settings bench (BwTowersOnBar); empty without rules.
    TArray<int32> GetTowersOnBar() const;
    void GetTowersOnBar(TArray<int32>& OutTowers) const;
    // The gold that player can spend: the team purse when gold is shared, else the player's own.
    int64 GetGoldFor(const APlayerState* Player) const;
    // The rules' starting lives times the difficulty's, rounded, at least 1; Lives without rules.
    int32 GetStartingLives() const;
    // The pact the player voted for; none when they haven't.
    FName FindPactVote(const APlayerState* Player) const;
    // The first pending merge whose first tower or partners hold the tower; null when none does or for no tower.
    const FBwPendingMergeView* FindPendingMergeFor(const ABwTowerBase* Tower) const;
    // The players who may vote: set, and neither only spectators, bots nor inactive.
    TArray<APlayerState*> GetVoters() const;
    int32 CountVoters() const { return static_cast<int32>(GetVoters().size()); }
    // The players who vote on pacts: the same seated people.
    TArray<APlayerState*> GetPactVoters() const { return GetVoters(); }
    // The player is one of the voters: a seated person taking part.
    bool IsVoter(const APlayerState* Player) const;
    // The voters and those of them that are ready at the start gate.
    void CountReady(int32& OutPlayers, int32& OutReady) const;

    // ---- The match record
    // RunTags, with WithAI added when a bot plays.
    int32 GetRunTags() const;
    // Enters the match's new score in the ledger and the profile and says so in the summary; the skill points
    // it earned (0 when a save failed).
    int32 AwardSkillPoints(UBwScoreLedger& Ledger, int64 NewScore, FString& OutSummary) const;
    // Whether the player takes part in the end-of-match awards: never a spectator; in a watched game only the AI
    // teammates (BwGatherCrewStats.cpp).
    bool CountsForAwards(const APlayerState* Player) const;

    // ---- The host's setters: each does nothing without authority
    void SetRules(UBwGameRules* InRules, bool bInEndless);
    void SetDifficulty(const FString& Name, const FBwDifficulty& Values, float ScoreMultiplier, int32 InSkillLevel);
    void SetMutators(const TArray<FName>& Ids);
    // False when the text is no ghost (the default ghost is kept).
    bool SetGhostText(const FString& Text);
    void SetGold(int64 InGold);
    void SetGoldMode(EBwGoldMode Mode);
    void SetLives(int32 InLives);
    void SetPhaseAndWave(EBwMatchPhase InPhase, int32 InWaveNumber);
    // Whole seconds, rounded up, never below 0.
    void SetWaveCountdown(float Seconds);
    void SetSecondsUntilNextWave(float Seconds);
    void SetGameSpeed(float Speed);
    void SetPactSecondsLeft(int32 Seconds);
    void SetEndless();
    void SetEndlessAfterVictory();
    void SetSurgeState(int32 KillsToGo, float SecondsLeft);
    void SetMutatorFigures(float Armor, float Regen) override;
    void SetPendingMerges(const TArray<FBwPendingMergeView>& Views);
    // ---- Votes, pauses, pacts, the start gate and the forecast (host only, each sent at once)
    void SetVote(const FBwVote& InVote);
    void SetGamePaused(bool bPaused);
    void SetPactVotes(const TArray<FBwPactVote>& Votes);
    void SetPromptHolds(uint8 Holds);
    void SetForecast(const TArray<FBwForecastWave>& Waves);
    // Adds the points times the score multiplier to Score (none in a sandbox) and returns what was added.
    int64 AddScore(int64 Points);
    // Puts the score back to a kept value, never below 0 (host only).
    void SetScore(int64 InScore);

    // ---- Events every machine runs
    UFUNCTION(NetMulticast, Unreliable)
    void MulticastGameEvent(FName SlotId, FVector_NetQuantize Location, bool bOnScreen);
    UFUNCTION(NetMulticast, Reliable) void MulticastMilestone(int32 Wave);
    UFUNCTION(NetMulticast, Reliable) void MulticastMoment(const FBwMoment& Moment);
    // Merged damage numbers for every machine's own list (BwGameStateDamageNumbers.cpp).
    UFUNCTION(NetMulticast, Unreliable) void MulticastDamageNumbers(const TArray<FBwDamageNumber>& Numbers);
    // Keeps and announces a moment on this machine.
    void NoteMoment(const FBwMoment& Moment);

    // ---- What the world's actors read (BwGameStateActorsView.cpp)
    const UBwGameRules* GetMatchRules() const override;
    bool IsMatchHeld() const override;
    int32 GetMatchWaveNumber() const override;
    float GetSurgeSecondsLeft() const override;
    bool HasConfettiMutator() const override;
    void SendDamageNumbers(const TArray<FBwDamageNumber>& Numbers) override;

    // ---- Players pointing things out to each other (BwGameStateEvents.cpp)
    UFUNCTION(NetMulticast, Reliable)
    void MulticastPing(int32 PlayerId, int32 ColorIndex, FVector_NetQuantize Location);
    UFUNCTION(NetMulticast, Reliable)
    void MulticastQuickChat(APlayerState* Speaker, uint8 Phrase, FVector_NetQuantize Where, AActor* About);
    // The ping's sound at the spot, and another player's ping on the map in their colour.
    void ShowPing(int32 PlayerId, int32 ColorIndex, const FVector& Location);
    UFUNCTION(NetMulticast, Reliable)
    void MulticastDrawingPoints(int32 PlayerId, int32 ColorIndex, int32 LineId,
                                const TArray<FVector_NetQuantize>& Points);

    // ---- AI teammates' lines (BwGameStateSay.cpp): every machine hears them through OnAISaid
    UFUNCTION(NetMulticast, Reliable)
    void MulticastSay(APlayerState* Speaker, const FString& Line, FVector_NetQuantize Where, bool bOverTower,
                      bool bAside);
    FBwOnAISaid OnAISaid;

    // ---- Lines said and their asks, as this machine heard them (BwGameStateSay.cpp)
    // A line with an ask for one player: to join plan PlanId (1) or to merge From into Into (2).
    UFUNCTION(NetMulticast, Reliable)
    void MulticastSayAsk(APlayerState* Speaker, const FString& Line, FVector_NetQuantize Where, bool bOverTower,
                         APlayerState* AskedOf, uint8 Ask, int32 PlanId, ABwTowerBase* Into, ABwTowerBase* From);
    // A bubble (and a line of the conversation) from the speaker, "AI" without one; past the cap the oldest go.
    void AddSpeechBubble(APlayerState* Speaker, const FString& Line, const FVector& Where, bool bOverTower,
                         bool bAside);
    // The tutor's lesson under a label in place of a speaker.
    void AddLessonBubble(const FString& Label, const FString& Line, const FVector& Where, bool bOverTower);
    // The newest bubble said over a tower that isn't an aside: the latest move a player announced; null when none.
    const FBwSpeechBubble* GetLatestMoveBubble() const;
    // The bubbles, oldest first (at most BwMaxSpeechBubbles), and the conversation (at most BwMaxChatLines).
    TArray<FBwSpeechBubble> SpeechBubbles;
    TArray<FBwChatLine> ChatLog;
    int64 NextChatSerial = 0;

    UFUNCTION() void OnRep_GhostText();
    // The first time in a match that the score passes this machine's best for this kind of match, the NewBest
    // moment is noted here (the host's scoring calls it too).
    UFUNCTION() void OnRep_Score();

    // ---- Script getters
    UFUNCTION(BlueprintCallable) float GetGameSpeed() const { return GameSpeed; }
    UFUNCTION(BlueprintCallable) int64 GetGold() const { return Gold; }
    UFUNCTION(BlueprintCallable) EBwGoldMode GetGoldMode() const { return GoldMode; }
    UFUNCTION(BlueprintCallable) int32 GetLives() const { return Lives; }
    UFUNCTION(BlueprintCallable) int32 GetNumWaves() const { return NumWaves; }
    UFUNCTION(BlueprintCallable) EBwMatchPhase GetPhase() const { return Phase; }
    UFUNCTION(BlueprintCallable) int64 GetScore() const { return Score; }
    UFUNCTION(BlueprintCallable) float GetSecondsUntilNextWave() const { return SecondsUntilNextWave; }
    UFUNCTION(BlueprintCallable) int32 GetWaveNumber() const { return WaveNumber; }
    UFUNCTION(BlueprintCallable) bool HasPlayerPurses() const { return GoldMode != EBwGoldMode::Shared; }
    UFUNCTION(BlueprintCallable) bool IsEndless() const { return bEndless; }
    UFUNCTION(BlueprintCallable) bool IsGamePaused() const { return bGamePaused; }

    // ---- Replicated, in this order
    UPROPERTY(Replicated) TObjectPtr<UBwGameRules> Rules;
    // The players' common purse (shared gold).
    UPROPERTY(Replicated) int64 Gold = 0;
    UPROPERTY(Replicated) float MutatorArmor = 0.0f;
    UPROPERTY(Replicated) float MutatorRegen = 0.0f;
    UPROPERTY(Replicated) FBwGoldLedger TeamGoldLedger;
    UPROPERTY(Replicated) EBwGoldMode GoldMode = EBwGoldMode::Shared;
    UPROPERTY(Replicated) FBwDifficulty Difficulty;
    UPROPERTY(Replicated) FString DifficultyName = "Medium";
    UPROPERTY(Replicated) int32 SkillLevel = 0;
    UPROPERTY(Replicated) float DifficultyScoreMultiplier = 1.0f;
    UPROPERTY(Replicated) bool bPureMode = false;
    UPROPERTY(Replicated) bool bSandbox = false;
    // Bits of EBwRunTag.
    UPROPERTY(Replicated) int32 RunTags = 0;
    // -1 when the game is no daily run.
    UPROPERTY(Replicated) int32 DailyDay = -1;
    UPROPERTY(Replicated) FString HostLogName;
    UPROPERTY(Replicated) TArray<FName> Mutators;
    UPROPERTY(Replicated) TArray<FName> Pacts;
    UPROPERTY(Replicated) TArray<FName> PactOffer;
    UPROPERTY(Replicated) TArray<FBwPactVote> PactVotes;
    UPROPERTY(Replicated) FName PuzzleId;
    UPROPERTY(Replicated) int32 Seed = 0;
    UPROPERTY(Replicated) FString RunCode;
    UPROPERTY(ReplicatedUsing = OnRep_GhostText) FString GhostText;
    UPROPERTY(Replicated) FString DuelCode;
    UPROPERTY(Replicated) TArray<int64> WaveScores;
    UPROPERTY(Replicated) bool bWatching = false;
    UPROPERTY(Replicated) EBwMapType MapType = EBwMapType::Valley;
    UPROPERTY(Replicated) int64 Leaks = 0;
    UPROPERTY(Replicated) FBwRunReport RunReport;
    UPROPERTY(Replicated) bool bAutoStartWaves = false;
    UPROPERTY(Replicated) FString MatchId;
    UPROPERTY(Replicated) bool bBossWave = false;
    UPROPERTY(Replicated) FBwTeamProjectView TeamProject;
    UPROPERTY(Replicated) int32 Lives = 0;
    UPROPERTY(Replicated) FBwLifeLog LifeLog;
    UPROPERTY(Replicated) EBwMatchPhase Phase = EBwMatchPhase::Building;
    UPROPERTY(Replicated) int32 WaveNumber = 1;
    // 0 for an endless game.
    UPROPERTY(Replicated) int32 NumWaves = 0;
    UPROPERTY(Replicated) bool bEndless = false;
    UPROPERTY(Replicated) TArray<FBwForecastWave> Forecast;
    UPROPERTY(Replicated) TArray<FBwPendingMergeView> PendingMerges;
    UPROPERTY(ReplicatedUsing = OnRep_Score) int64 Score = 0;
    UPROPERTY(Replicated) float GameSpeed = 1.0f;
    UPROPERTY(Replicated) float SecondsUntilNextWave = 0.0f;
    UPROPERTY(Replicated) bool bWaitingForFirstTower = false;
    UPROPERTY(Replicated) int32 SurgeKillsToGo = 0;
    // In tenths of a second.
    UPROPERTY(Replicated) float SurgeSecondsLeft = 0.0f;
    UPROPERTY(Replicated) bool bGamePaused = false;
    // The reasons the game is held, as flags.
    UPROPERTY(Replicated) uint8 PromptHolds = 0;
    UPROPERTY(Replicated) int32 PactSecondsLeft = 0;
    UPROPERTY(Replicated) FBwVote Vote;

    // ---- Kept by each machine for itself
    FBwOnMomentNoted OnMomentNoted;
    // The last 32 moments noted, oldest first.
    TArray<FBwMoment> RecentMoments;
    // The score at the end of each wave (index = wave - 1); -1 for a wave without a record.
    TArray<int64> ScoreAfterWave;
    int64 LastWaveEndScore = 0;
    // The duel ghost read from GhostText.
    FBwDuelGhost DuelGhost;

private:
    // A wave's start (and a won game's end) keeps the score the last wave ended with.
    void NoteWaveEndScore(const FBwMoment& Moment);

    // This machine's best score of this kind of match, looked up with the first positive score (-1 until then),
    // so a best recorded during the match doesn't move the bar; and whether the NewBest moment was noted.
    int64 CachedBestScore = -1;
    bool bNewBestNoted = false;
};

// Moves up to Amount gold from one purse to another without passing the int64 limit; returns what moved.
int64 BwTransferGold(int64& From, int64& To, int64 Amount);

// The world's game state when it is the game's own; null otherwise and without a world.
ABwGameState* BwGetGameState(const UWorld* World);
