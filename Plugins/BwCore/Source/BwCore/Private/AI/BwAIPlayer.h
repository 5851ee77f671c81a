#pragma once

#include "AI/BwAIOption.h"
#include "AI/BwAISignaturePlans.h"
#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "GameFramework/Controller.h"
#include "Math/RandomStream.h"
#include "Math/Vector.h"
#include "Profile/BwCrewMember.h"
#include "Rules/BwAITypes.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"
#include "UObject/WeakObjectPtr.h"

#include <utility>

#include "BwAIPlayer.generated.h"

class ABwGameState;
class ABwPlayerState;
class ABwTowerBase;
class FArchive;
class IBwMatchActions;
class UBwGameRules;
class UBwPlayerProfile;
struct FBwBeaconBeam;
struct FBwMeasureGain;
struct FBwMergeReason;
struct FBwTowerSpec;

// What an AI seat's think did with its gold (ActOrSave).
enum class EBwAIAct : uint8
{
    Nothing = 0,
    Saving = 1,
    Acted = 2,
};

// The ask a line carries for one person: to join the team's plan (BwAskPlan, with its id) or to merge From into
// Into (BwAskMerge). Empty (Ask 0) most of the time.
struct FBwAskContext
{
    TWeakObjectPtr<ABwPlayerState> AskedOf;
    uint8 Ask = 0;
    int32 PlanId = 0;
    TWeakObjectPtr<ABwTowerBase> Into;
    TWeakObjectPtr<ABwTowerBase> From;
};

// An AI answer waiting to be said 1.2 to 2.0 s after it was decided, with the merge approval it gives.
struct FBwQueuedAnswer
{
    // The pending merge it answers; -1 for an answer that is only a line.
    int32 MergeId = -1;
    bool bApprove = false;
    // Which of the personality's line lists the line comes from (its place among them); -1 for none.
    int32 Lines = -1;
    TMap<FString, FString> Blanks;
    FVector Location = FVector::ZeroVector;
    bool bAtLocation = true;
    double DueTime = 0.0;
    // DueTime is match time (a watched game), else the world's real time.
    bool bOnMatchClock = false;
    bool bEndsProject = false;
    // The ask the line carries. Not kept in a resume point: a resumed answer is a plain line.
    FBwAskContext AskContext;

    // Its part of the seat's resume point.
    void Serialize(FArchive& Ar);
};

// A tower kind the build planner weighs: its worth before placement, price, measures at level 1 and aura bonus.
struct FBwBuildCandidate
{
    int32 TowerIndex = -1;
    float Value = 0.0f;
    int64 Cost = 0;
    FBwMeasureMix Measures;
    float AuraBonus = 0.0f;
};

// The merge an AI seat has set up: its towers stay out of its other plans.
struct FBwMergePlan
{
    TWeakObjectPtr<ABwTowerBase> First;
    TWeakObjectPtr<ABwTowerBase> Second;
    // -1 for none.
    float Worth = -1.0f;
    int32 Count = 0;
    FString Label;
};

// How far a signature plan has come over the seat's towers: the plan's roles they hold, whether one makes the
// signature, whether every role stands, and the steps counted (roles held, roles on the best tower, Beacons).
struct FBwSignatureProgress
{
    uint16 RolesPresent = 0;
    bool bMade = false;
    bool bAllRoles = false;
    int32 Progress = 0;
};

// An AI seat of the match: a computer player with a player state of its own (a teammate from the "AI=" option or
// an understudy keeping a leaver's seat). It thinks on a fixed grid of match time, staggered by seat, and acts only
// through the match flow's handlers, as a person's server calls do.
//
// By file: BwAIPlayer.cpp (set-up, the think schedule and one think, gold and towers, the resume part),
// BwAIPlayerSpeech.cpp (lines), BwAIPlayerPlans.cpp (the planners, the save gate and the build action),
// BwAIPlayerSpots.cpp (where to build), BwAIPlayerSignature.cpp (the signature plan and its parts).
UCLASS(NotPlaceable, Transient)
class ABwAIPlayer : public AController
{
    GENERATED_BODY()
public:
    ABwAIPlayer();
    ~ABwAIPlayer() override;

    void Tick(float DeltaSeconds) override;
    // Makes the seat's player state on the host.
    void PostInitializeComponents() override;

    // The seat's set-up: its personality, seat number from 1 and the match's seed; seeds both streams.
    void Setup(const FBwAIPersonality& InPersonality, int32 InSeat, int32 InSeed);
    void SetCrewMember(const FBwCrewMember& Member);
    ABwPlayerState* GetAIPlayerState() const;

    // ---- Thinking (the match flow calls StepThink at every fixed step with the match time after the step)
    void StepThink(double MatchTime);
    // Writes the think trace line of the think about to run at that match time.
    void TraceThink(double MatchTime);

    // ---- Gold and towers
    int64 GetSpendableGold() const;
    int64 GetBossReserve() const;
    int64 GetSpareGold() const;
    TArray<ABwTowerBase*> GetOwnTowers() const;
    bool IsOwnTower(const ABwTowerBase* Tower) const;
    bool CanUseTower(const ABwTowerBase* Tower) const;
    int32 CountFighters() const;
    bool IsHardPressed() const;
    int32 GetLivesLostLastWave() const;
    // The player name of the first person (no bot) of the game state's players; empty when there is none.
    FString GetFirstHumanName() const;
    int64 GetEarnedLastWave() const;
    FBwMeasureMix GetTeamMix() const;
    // Gives gold toward a saving teammate's step when this seat saves too and has it spare; the gold given.
    int64 LendGold(ABwPlayerState* Receiver, int64 Amount);

    // ---- Intent shown to every player
    void ShowBuildIntent(int32 TowerIndex, const FVector& Location);
    void ClearIntent();

    // ---- Speech (BwAIPlayerSpeech.cpp)
    bool TrySay(const TArray<FText>& Lines, const TMap<FString, FString>& Blanks,
                const TOptional<FVector>& Location = TOptional<FVector>(), bool bForce = false);
    FString PickLine(const TArray<FText>& Lines, const TMap<FString, FString>& Blanks);
    void Say(const FString& Text, const TOptional<FVector>& Location = TOptional<FVector>());
    void SayWithReason(const FString& Line, const FVector& Location, const FString& Reason);
    // Real seconds since the seat last spoke.
    double GetSilence() const;
    // The silence's part of the seat's resume part, written after every seat's plans.
    void SerializeSilence(FArchive& Ar);

    // ---- Planning and acting (BwAIPlayerPlans.cpp)
    EBwAIAct ActOrSave(int64& OutPrice);
    void PlanBuilds(TArray<FBwAIOption>& Options);
    void PlanUpgrades(TArray<FBwAIOption>& Options);
    // With merges by value: one of the signature towers could still take the tower in as a feeder.
    bool IsLeftToFeed(const ABwTowerBase& Tower, const TArray<ABwTowerBase*>& Signatures) const;
    void PlanIncome(TArray<FBwAIOption>& Options);
    FString BuildTowerAt(int32 TowerIndex, const FVector& Location);
    // While a person's ask to build holds: the first fighter in value-per-gold order that fits near the spot.
    void AddCoverOption(const TArray<FBwBuildCandidate>& Candidates, TArray<FBwAIOption>& Options);
    // While the team's project waits for this seat to build its part: that build, before anything else.
    void AddProjectPartOption(TArray<FBwAIOption>& Options);
    // Where a tower of the spec would stand and how well it would do there (BwAIPlayerSpots.cpp).
    bool FindBuildSpot(const FBwTowerSpec& Spec, FVector& InOutLocation, float& OutQuality,
                       const TArray<FVector>& MateTowers);
    bool FindSpotNear(const FBwTowerSpec& Spec, const FVector& Location, FVector& OutLocation) const;
    float GetCoveredFighterWorth(const FVector& Point, float RangeSq, int32 FreeBeacons) const;
    bool HasEnoughBeacons(int32& OutOwnBeacons) const;

    // ---- Answers (BwAIPlayerAnswers.cpp): every answer is queued and said when due
    void QueueAnswer(const TArray<FText>& Lines, const TMap<FString, FString>& Blanks, const FVector& Location,
                     const FBwAskContext& Ask = FBwAskContext());
    // Takes on a person's ask to build near a spot when a fighter fits there, and says so; true when taken on.
    bool BuildWhereAsked(ABwPlayerState* Asker, const FVector& Location);
    // Gives about half its spare gold, in fives, to a person who asked for gold; the gold given.
    int64 GiveGoldOnAsk(ABwPlayerState* Asker, const FVector& Location);
    // The same for an answer that belongs to no place: its line is said without a location.
    void QueueAnswerNoPlace(const TArray<FText>& Lines, const TMap<FString, FString>& Blanks);
    double ScheduleAnswer(FBwQueuedAnswer& Answer);
    // Says and carries out the answers on that clock that are due by Now, in queue order.
    void ReleaseDueAnswers(double Now, bool bMatchClock);
    // A request to merge into the seat's towers: judged at once, answered through the merge approvals when due.
    void JudgeMergeRequest(int32 MergeId, AController* Requester, ABwTowerBase* First,
                           const TArray<ABwTowerBase*>& Partners);
    // A teammate's merge worth remarking on; the parts were worth PartsWorth.
    void PraiseMerge(ABwPlayerState* Merger, ABwTowerBase* Merged, double PartsWorth);
    // The outcome of the seat's own merge request.
    void ExplainMergeRefusal(bool bMerged, ABwPlayerState* DeclinedBy, const FBwMergeReason& Reason);
    // What the seat still waits on, which stops a resume point from being written; empty when nothing.
    FString GetPendingAskText() const;

    // ---- Beams (BwAIPlayerBeams.cpp)
    // One or two spots for Beacons that put a tower at Location in a beam; false, with none, when there are none.
    bool FindBeamSpots(const FVector& Location, float Footprint, int32 BeaconIndex, TArray<FVector>& OutSpots);
    // Builds the Beacons that put the tower in a beam; a refusal text, empty when done.
    FString BeamAcross(ABwTowerBase* Tower, int32 BeaconIndex);
    // The fourth planner: Beacons across the team project's anchor, or across a tower to merge another into.
    void PlanBeams(TArray<FBwAIOption>& Options);

    // ---- The signature plan (BwAIPlayerSignature.cpp; its feeding planner with the others, BwAIPlayerPlans.cpp)
    FBwAIPlanContext MakePlanContext() const;
    void ChooseSignaturePlan();
    // Think step 9: counts the plan's steps, notes a signature made or lost, drops a stalled plan, lists PlanParts.
    void PursueSignaturePlan();
    bool MayTakeNewSignature(int32 Wave) const;
    // The gold of the plan's next step (0 when the parts stand in a beam); the largest int64 for none.
    int64 GetNextStepPrice();
    // The plan; the caller has checked that it is set.
    const FBwSignaturePlan& GetSignaturePlan() const;
    FBwSignatureProgress GetSignatureProgress() const;
    // For each made signature, the own tower that makes it, by generation and then SimId.
    TArray<ABwTowerBase*> GetSignatureTowers() const;
    TArray<FVector> GetPlanPartLocations() const;
    // Plan parts in order: more of the plan's roles first, then the lower tier, then the smaller SimId.
    static bool ComparePlanParts(const ABwTowerBase& A, const ABwTowerBase& B, uint16 PlanMask);
    // Builds a plan's part, moved (in up to four tries) to a spot that Beacons could beam; a refusal text.
    FString BuildPartTower(int32 TowerIndex, const FVector& Location);
    // The fifth planner: the plan's missing parts, built near the parts that stand.
    void PlanSignatureParts(TArray<FBwAIOption>& Options);
    // The sixth planner: Beacons, feeders and feeders' levels for the signature towers; keeps FeederIdle.
    void PlanFeeding(TArray<FBwAIOption>& Options);
    int32 FindFeederIndex(const ABwTowerBase& Tower) const;
    void AddGrowBeamOption(ABwTowerBase& Into, const FString& IntoName, const FString& Label, const UBwGameRules& Rules,
                           const ABwGameState& State, TArray<FBwAIOption>& Options, bool& bWork);
    void AddFeederLevelOption(ABwTowerBase& Into, const FString& IntoName, const FString& Label,
                              const TArray<ABwTowerBase*>& Feeders, float Scale, const UBwGameRules& Rules,
                              TArray<FBwAIOption>& Options);
    // A signature tower takes feeders while it is at tier 1 and fires slower than the feeding floor.
    static bool CanBeFed(ABwTowerBase& Into);
    bool CanFeedInto(const ABwTowerBase* Into, const ABwTowerBase* Feeder) const;
    bool IsFeederWorthAsIs(const ABwTowerBase& Into, const ABwTowerBase& Feeder) const;
    // The traits the seat's merges work toward: a signature puzzle's, else the running plan's recipe.
    TArray<EBwTrait> GetWantedTraits() const;
    // The plan runs: it is set and its signature not made yet.
    bool IsPursuingSignature() const { return SignaturePlan.has_value() && !bSignatureMade; }
    // One of the running plan's parts: kept out of upgrades, offers and other players' merges.
    bool IsKeptForSignature(const ABwTowerBase* Tower) const;
    // Think step 10: merges feeders of its own kind into a signature tower standing in a beam; true when it fed one.
    bool FeedSignatureTowers();
    // The plan and its companions' part of the seat's resume part, written after the asks.
    void SerializePlans(FArchive& Ar);

    // ---- Its own merges, asks and offers (BwAIPlayerMerges.cpp)
    const UBwGameRules* GetRules() const;
    // What merging Other into Leader adds, for Player; nothing for income towers, great towers and, unless
    // pursuing a signature, the team's last unmerged fighter of a kind.
    FBwMeasureGain JudgeMergePair(ABwTowerBase& Leader, ABwTowerBase& Other, const ABwPlayerState* Player,
                                  bool bPursuing);
    // The strongest of the towers by the team's measures, great towers left out, at most N.
    TArray<ABwTowerBase*> BestTowers(const TArray<ABwTowerBase*>& Towers, int32 N);
    TArray<FBwBeaconBeam> GetBeams();
    // The other players' towers with a spec, in registry order.
    TArray<ABwTowerBase*> GetOthersTowers() const;
    bool MayAskAbout(const ABwTowerBase* Tower) const;
    void NoteAsked(const ABwTowerBase* Tower);
    bool TeamRemembersRefusal(ABwTowerBase& Leader, ABwTowerBase& Feeder);
    void MergeOwnTowers();
    // The lead seat's merge of the team's project; true when it made or asked for it.
    bool MakeTeamMerge();
    // The lead seat tells the team of its new project.
    void AnnounceProject(const FString& PartName);
    // Asks another player to merge a tower into one of the seat's; true when it asked.
    bool AskForMerge();
    void TryOfferMerge();
    void OfferMerge(ABwTowerBase& Into, ABwTowerBase* From, const FBwMeasureGain& Gain, bool bAsked,
                    const TArray<FText>* Lines);
    void TryOfferMergeBack(ABwTowerBase* Mine, ABwTowerBase* Theirs);
    // The seat's tower that would best merge into the person's tower, with what the merge adds; false for none.
    bool FindMergePartner(ABwTowerBase& Tower, ABwTowerBase*& OutPartner, FBwMeasureGain& OutGain);
    // A person's "Merge this?" ping on one of the seat's towers: names the person's tower it would take.
    void AnswerMergePing(ABwTowerBase* Tower, ABwPlayerState* Pinger);
    // The asks' part of the seat's resume part, written after every seat's own part.
    void SerializeAsks(FArchive& Ar);

    // ---- State
    FBwAIPersonality Personality;
    FBwAIPersonality WorkingPersonality;
    // Per wave number, the lives and the gold earned at this seat's first think of the wave, in wave order.
    TMap<int32, int32> LivesAtWave;
    TMap<int32, int64> EarnedAtWave;
    int32 Seat = 0;
    int32 MatchSeed = 0;
    FRandomStream Random;
    FRandomStream AnswerRandom;
    FBwMeasureMix Needs;
    double NextThinkTime = 0.0;
    double LastLineTime = -1000.0;
    FString LastReason;
    // Per line list (its place in the personality's lines), the shuffled order and the next position in it.
    TMap<int32, TArray<int32>> LineOrders;
    TMap<int32, int32> LineCursors;
    FString SavingKind;
    int32 SavingSinceWave = 0;
    int64 SavingTarget = 0;
    int32 LastBossWarningWave = 0;
    // The last spots the match flow refused a build of this seat at, oldest first.
    TArray<FVector> RefusedSpots;
    // What the player profile remembers of this kind at its kind seat, copied in at the join.
    FBwCrewMember Memory;
    bool bHasMemory = false;
    bool bGreeted = false;
    bool bLearnedFromGame = false;
    TArray<FBwQueuedAnswer> PendingAnswers;
    // A person's open ask to build near a spot: it holds while the match time is below AskedUntil (-1 for none).
    FVector AskedLocation = FVector::ZeroVector;
    TWeakObjectPtr<ABwPlayerState> AskedBy;
    FString AskedByName;
    double AskedUntil = -1.0;
    FBwMergePlan MergePlan;
    // The pending ask: the seat's tower and the other player's tower it asked to merge into it.
    TWeakObjectPtr<ABwTowerBase> AskLeader;
    TWeakObjectPtr<ABwTowerBase> AskFeeder;
    TMap<FString, FString> AskBlanks;
    // The ask the next line carries (a line said while it holds goes out with it).
    FBwAskContext AskContext;
    // What the pending ask is about for the crew's memory of refusals ("Leader+Feeder" by their display names);
    // empty unless a person was asked and the seat remembers its crew.
    FString MergeInQuestion;
    bool bAskIsProject = false;
    // No new ask before this match time; a pair label is not asked or offered again before its time.
    double NextAskTime = 0.0;
    TMap<FString, double> AskedPairs;
    // Other players' towers at a tier ("label@tier") asked or offered about: never again at that tier.
    TSet<FString> AskedTowers;
    double NextOfferTime = 0.0;
    TMap<FString, double> OfferedPairs;
    // The signature the seat goes for and the bookkeeping of its steps; no plan is chosen before NextPlanWave.
    TOptional<FBwSignaturePlan> SignaturePlan;
    bool bSignatureMade = false;
    int32 PlanSteps = 0;
    int32 PlanStepWave = 0;
    TArray<uint8> DroppedSignatures;
    TArray<uint8> MadeSignatures;
    int32 NextPlanWave = 0;
    // The own towers that carry the plan's roles, at most one a role.
    TArray<TWeakObjectPtr<ABwTowerBase>> PlanParts;
    // Thinks in a row in which no signature tower had anything to feed.
    int32 FeederIdle = 0;
    // Which of a think's acting calls is planning now (0 the first); a think's own count, never saved.
    int32 ActingCall = 0;

    // ---- Crew memory (BwAIPlayerLearning.cpp)
    // Folds the finished match into the crew record: games together, best wave, and for a learning kind the
    // humans' taste and skills; saves the profile. Once per match.
    void LearnFromGame();
    // The same into a profile the caller saves; false when there was nothing to learn.
    bool FoldGameInto(UBwPlayerProfile& Profile);
    // "... remembers the game" once the profile is saved, a warning when saving failed.
    void TellRemembered(bool bSaved) const;
    // What the people built, measure by measure, as the team counts it.
    FBwMeasureMix GetHumansBuildMix();
    FBwMeasureMix GetRememberedTaste() const;
    // Every hundredth wave of an endless game a learning kind says what it has seen the people build, and notes
    // it in the run report; the taste itself is learned at the end.
    void NoteTasteAtWave(int32 Wave);
    // A person's answer to the merge in question: a no is remembered (the newest 12), a yes forgets it; saved.
    void RememberAnswer(bool bYes);

private:
    IBwMatchActions* GetMatchActions() const;
    void Think();
    void RefreshWeights();
    void NoteBooks(const ABwGameState& State);
    void WarnOfBoss(const ABwGameState& State);
    // A merge plan whose towers went or are held elsewhere is dropped.
    void DropStaleMergePlan();
    void Greet();
    void SayIdleLine();
    int32 FindLineList(const TArray<FText>& Lines) const;
    const TArray<FText>* GetLineList(int32 Index) const;

    // How a merge request meets the team's running project: the seat sends its part into the anchor, the person
    // merges this seat's own project, or the merge takes one of the project's towers elsewhere.
    struct FBwProjectTouch
    {
        bool bSent = false;
        bool bOwn = false;
        bool bTouches = false;
        FString Merged;
        float Gain = 0.0f;
    };
    FBwProjectTouch TouchesProject(const ABwPlayerState* Asker, const ABwTowerBase* Leader,
                                   const TArray<ABwTowerBase*>& Feeders) const;
};

// One AI player's own part of the resume point's "AI" section: its streams, clocks, wave ledgers, saving, line
// orders, answers waiting, weights, merge plan and the person's open ask to build. Its asks and signature plans
// follow every seat's part (SerializeAsks, SerializePlans, SerializeSilence), so that points written before they were
// kept still read.
void BwSerializeAIPlayerResumeState(ABwAIPlayer& AIPlayer, FArchive& Ar);

// The match's end for the AI crew: every seat folds the game into its crew record, and the profile is saved once.
void BwLearnFromGame(const TArray<TWeakObjectPtr<ABwAIPlayer>>& Seats);

// The first Beacon kind of the rules (no delivery, the Aura trait), when this match may build it; -1 otherwise.
int32 BwFindBeaconIndex(const UBwGameRules& Rules, const ABwGameState& State);

// In a signature puzzle, every trait of the kinds the match may build, each once in table order; else none.
TArray<EBwTrait> BwPuzzleSignatureTraits(const ABwAIPlayer& AI);

// A tower of an AI seat whose primary trait is Income: the seat keeps it out of merges and plain upgrades.
bool BwIsAIIncomeTower(const ABwTowerBase* Tower);
