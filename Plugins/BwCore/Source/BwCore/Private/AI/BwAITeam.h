#pragma once

#include "AI/BwAIBoard.h"
#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwAITypes.h"
#include "Rules/BwGameTypes.h"
#include "Subsystems/WorldSubsystem.h"
#include "Text/String.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwMergeReason.h"
#include "UObject/ObjectMacros.h"
#include "UObject/WeakObjectPtr.h"

#include <map>
#include <memory>
#include <utility>

#include "BwAITeam.generated.h"

class ABwAIPlayer;
class FBwAIRoadGrid;
class AController;
class ABwPlayerState;
class AActor;
class ABwTowerBase;
class FArchive;
class UBwGameRules;
class UObject;
struct FBwNamingRules;
struct FBwMoment;

// One live enemy at a sample of the front.
struct FBwFrontSample
{
    FVector Location = FVector::ZeroVector;
    float Health = 0.0f;
    int32 Point = -1;
};

// The identity of a tower for the measure caches: its id, level, gold in it and what else the entry depends on.
struct FBwMeasureKey
{
    int32 Id = 0;
    int32 Level = 0;
    int64 Spent = 0;
    int32 Extra = 0;

    bool operator<(const FBwMeasureKey& Other) const;
};
FBwMeasureKey BwMakeMeasureKey(const ABwTowerBase& Tower, int32 Extra);

// A merge the team has worked out this wave: the leader's and the feeder's keys and the player it was for.
struct FBwMergeKey
{
    FBwMeasureKey Leader;
    FBwMeasureKey Feeder;
    int32 PlayerHash = 0;

    bool operator<(const FBwMergeKey& Other) const;
};

// What a merge makes and what the merged tower does. Never changed once stored, so a caller may keep it while
// the cache empties.
struct FBwMergeResult
{
    FBwLevelledTower Merged;
    FBwMeasureMix Measures;
};

// The road point nearest the location: every fourth point first, then the three either side of the best.
int32 BwNearestRoadPoint(const TArray<FVector>& Road, const FVector& Location);
// Spreads per-point sums over a window of HalfWindow points each side, keeps the most at or beyond each point,
// and lays it as a share of the largest over the front, which fades by Decay.
void BwSpreadAIFront(const TArray<float>& Values, int32 HalfWindow, float Decay, TArray<float>& Front);

// What merging Part into Anchor would make for Player (may be null): the merged spec at tier 1, its stats with
// the player's ranks and training, and the gold of both.
FBwLevelledTower BwPlanMergedTower(const FBwLevelledTower& Anchor, const FBwLevelledTower& Part,
                                   const UBwGameRules& Rules, const FBwNamingRules* Naming,
                                   const ABwPlayerState* Player);

// One merge cache entry of a resume point's "Team" section: the key's numbers, the merged tower, its measures.
void BwSerializeMergedPair(FArchive& Ar, FBwMergeKey& Key, FBwMergeResult& Result);

// The share of the sampled front's health that a tower at Location with the squared range still has to fight:
// samples off the road within reach, and those on the road not yet past ReachPoint, the furthest road point it
// reaches (-1 for none). 1 without samples or health.
float BwStillToFight(const TArray<FBwFrontSample>& Samples, int32 ReachPoint, const FVector& Location, float RangeSq);

// The AI team's running merge project.
struct FBwTeamProject
{
    TWeakObjectPtr<ABwAIPlayer> LeadAI;
    TWeakObjectPtr<ABwTowerBase> Anchor;
    TWeakObjectPtr<ABwAIPlayer> PartnerAI;
    TWeakObjectPtr<ABwPlayerState> Person;
    TWeakObjectPtr<ABwTowerBase> Part;
    int32 PartDefIndex = -1;
    FString Merged;
    float Gain = 0.0f;
    int32 StartWave = 0;
    int32 Id = 0;
    bool bPersonAgreed = false;
};

// The project record as the resume point's "Team" section holds it: the lead AI player, the anchor tower, the
// partner AI player, the person, the part tower (references as places in the pointer table), then the part's
// tower kind, what it merged into, the gain, the start wave, the id and whether the person agreed.
void BwSerializeAITeamProject(FArchive& Ar, FBwTeamProject& Project);

// The gold an AI seat held at the wave changes so far.
struct FBwGoldAtWaves
{
    int64 Sum = 0;
    int32 Count = 0;
};

// The world's AI players, those with a game player state, lowest seat first.
TArray<ABwAIPlayer*> BwGetAIPlayers(const UObject* WorldContextObject);

// The shared brain of a match's AI players: their seat order and leans, the board they read, the measure caches,
// seat funding, moments and the thinking statistics. It decides nothing on a timer of its own: its upkeep runs
// inside the AI players' thinks. Maps keyed by players are kept in seat or first-met order, so the same match
// always walks and writes them alike.
UCLASS()
class UBwAITeam : public UWorldSubsystem
{
    GENERATED_BODY()
public:
    ~UBwAITeam() override;

    // The world's AI team; null without a world.
    static UBwAITeam* Get(const UObject* WorldContextObject);

    // ---- Upkeep (once per think interval for the whole team, inside the first AI think that comes)
    void Upkeep();
    // Samples the live enemies along the road (BwAITeamFront.cpp); a finished wave's sums become the front.
    void SampleFront();
    void FinishFront();
    // Moves gold between AI seats that save toward what they can't yet afford.
    void FundSavingSeats(const TArray<ABwAIPlayer*>& Players);
    // Whether the upkeep moves gold between saving seats in this game: the switch BwAIFund=, else the rules' wish,
    // and never while gold is shared.
    bool IsSeatFundingOn() const;
    bool IsProjectAlive(const FBwTeamProject& InProject) const;
    ABwPlayerState* GetProjectPartner(const FBwTeamProject& InProject) const;
    bool IsProjectTower(const ABwTowerBase* Tower) const;

    // ---- Team projects (BwAITeamProjects.cpp)
    // Ends the running project for the reason given; no project starts for 30 s and two waves after.
    void EndProject(const FString& Reason, bool bMerged);
    // Writes the project into the game state's view, which every machine shows.
    void PublishProject();
    // Looks for the best merge between an AI's tower and a partner's and starts it as the team's project.
    void ChooseProject(const TArray<ABwAIPlayer*>& Players, const UBwGameRules& Rules);
    // Ends a project whose towers went or which drags on, and starts one when none runs and it is time.
    void FollowProject(const TArray<ABwAIPlayer*>& Players);
    // The asked person's yes (more time) or no (the end) to the running project, and a yes taken back.
    void HandlePlanAnswer(ABwPlayerState* Person, int32 PlanId, bool bYes);
    void HandlePlanWithdraw(ABwPlayerState* Person, int32 PlanId);
    // Notes the part a person built for the project: their new tower of the part's kind nearest the anchor.
    void WatchPartBuilt();
    // Makes a tower the project's part, once its partner has built it.
    void SetProjectPart(ABwTowerBase* Tower);
    // The people an AI may ask now: none in a watched game.
    TArray<ABwPlayerState*> GetAskablePeople() const;
    // Notes that the person was asked just now.
    void NoteAsked(ABwPlayerState* Person);
    // No AI asked the person anything in the last 180 s.
    bool MayAsk(const ABwPlayerState* Person) const;

    // ---- Seats and leans
    // The AI player's place in the seat order, -1 when it has none yet.
    int32 GetSeatIndex(const ABwAIPlayer* Player) const;
    int32 GetSeatCount() const { return static_cast<int32>(SeatIndex.size()); }
    // Gives each AI player its lean for the coming waves.
    void UpdateLeans(const TArray<ABwAIPlayer*>& Players);
    // The lean the team gives the AI for each measure: all 1 when it gives none.
    FBwMeasureMix GetLean(const ABwAIPlayer* Player) const;
    void GetSeatRoad(const ABwAIPlayer* Player, int32 Points, int32& OutFirst, int32& OutLast) const;

    // ---- The board and the measures
    const FBwAIBoard& GetBoard();
    // The road's grid for a reach, made once for each reach while the road stands as it is.
    std::shared_ptr<const FBwAIRoadGrid> GetRoadGrid(const TArray<FVector>& Road, double Reach);
    bool HasEnoughBeacons();
    FBwMeasureMix GetTowerMeasures(ABwTowerBase& Tower);
    FBwMeasureMix GetNextLevelMeasures(ABwTowerBase& Tower, int32 Branch);
    float GetFrontPressure(ABwTowerBase& Tower) const;
    // Rolls the team over to a new wave: the last wave's thinking is logged, each AI's purse noted, and the
    // measure caches and think counters start again. Nothing happens for the wave it is already in.
    void NoteWave(int32 Wave);
    // The game state's wave number, 0 without a game state.
    int32 GetCurrentWave() const;
    // How often a tower's measures were worked out rather than found in the caches.
    int32 GetMeasureWorkCount() const { return MeasureWork; }
    // How often the board was read afresh from the towers.
    int32 GetBoardWorkCount() const { return BoardWork; }

    // ---- Merges (BwAITeamMerges.cpp)
    // What merging Feeder into Leader makes for Player (may be null), worked out once a wave.
    std::shared_ptr<const FBwMergeResult> GetMergedPair(ABwTowerBase& Leader, ABwTowerBase& Feeder,
                                                        const ABwPlayerState* Player);
    // False when the merged tower would stand where the wave has gone by while the stronger part still fights.
    bool MergeKeepsFight(ABwTowerBase& Leader, ABwTowerBase& Feeder, const ABwPlayerState* Player);
    float GetFightShareAt(const FVector& Location, const FBwTowerSpec& Spec, float Range) const;
    // The merge needs no asking: it is the team's project the person agreed to, asked by its contributor.
    bool IsPlannedMerge(const ABwPlayerState* Owner, const AController* Requester, const ABwTowerBase* First,
                        const TArray<ABwTowerBase*>& Partners) const;
    // The team's last never-merged fighter of its kind.
    bool IsLastOfKind(const ABwTowerBase* Tower);
    // Keeps a person's reason for turning an AI's merge down, for the rest of the match.
    void RememberRefusal(ABwPlayerState* Person, const FBwMergeReason& Reason);
    // A reason the person gave before holds again for this pair.
    bool RemembersRefusal(ABwTowerBase& Leader, ABwTowerBase& Feeder);
    // The same for a kind the person would build as a project's part, merged into another player's Merged.
    bool RemembersRefusalOfKind(const ABwPlayerState* Person, const FBwLevelledTower& Part,
                                const FBwLevelledTower& Merged) const;
    // How often a merge was worked out rather than found in the merge cache.
    int32 GetMergeWorkCount() const { return MergeWork; }

    // ---- Quick chat (BwAITeamQuickChat.cpp): one AI player answers a person's phrase, and acts when asked
    void HandleQuickChat(ABwPlayerState* Asker, uint8 Phrase, const FVector& Where, AActor* About);
    ABwAIPlayer* PickRichestAI(const TArray<ABwAIPlayer*>& Players);
    // "Merge this?" on a tower: its AI owner names a partner, else the AI with the best tower offers it.
    void AnswerMergePing(ABwPlayerState* Asker, ABwTowerBase* Tower, const TArray<ABwAIPlayer*>& Players,
                         TMap<FString, FString>& Blanks);
    ABwAIPlayer* NextSpeaker(const TArray<ABwAIPlayer*>& Players);
    // A person's ask for more of a measure (0 damage, 1 crowd, 2 control, 3 support): its weight grows by a
    // quarter, up to 2, for the rest of the match, and an AI player says it heard, at most once in 4 real seconds.
    void HandleAskForMore(ABwPlayerState* Asker, int32 Measure);
    // The AI player that last helped the person: it answers the person's thanks.
    void NoteHelper(ABwPlayerState* Asker, ABwAIPlayer* Helper);

    // ---- Match moments: one AI player reacts, by turns
    void HandleMoment(const FBwMoment& Moment);
    void BindMoments();

    // ---- Thinking statistics
    void CountThink(double Seconds);

    // ---- The resume point's "Team" section, and what stops a point from being written
    void SerializeTeam(FArchive& Ar);
    // The board reading and the time it was read, written after the rest of the section. Reading takes it as the
    // reading of the towers as they stand now, so the team goes on with it until its next think interval.
    void SerializeBoardReading(FArchive& Ar);
    FString GetMemoNote() const;

    // ---- State (SerializeTeam writes what a resume point keeps of it, in its own order; the moments, the
    // quick-chat memory and the merge memory stay out)
    double LastUpkeepTime = -1.0;
    bool bMomentsBound = false;
    int32 MomentTurn = 0;
    TArray<std::pair<TWeakObjectPtr<ABwPlayerState>, TArray<FBwMergeReason>>> MergeMemory;
    TArray<std::pair<TWeakObjectPtr<ABwPlayerState>, double>> LastAskedAt;
    TArray<std::pair<EBwMoment, double>> LastMomentAt;
    int32 SpeakerTurn = 0;
    TArray<std::pair<uint8, double>> LastPhraseAnswer;
    int32 LastProjectId = 0;
    FBwMeasureMix AskWeights = {1.0f, 1.0f, 1.0f, 1.0f};
    double LastAskAnswerTime = -1000.0;
    TArray<std::pair<TWeakObjectPtr<ABwPlayerState>, TWeakObjectPtr<ABwAIPlayer>>> LastHelper;
    TArray<std::pair<TWeakObjectPtr<ABwPlayerState>, int32>> GoldGivenWave;
    // In seat order.
    TArray<std::pair<TWeakObjectPtr<ABwAIPlayer>, int32>> SeatIndex;
    TArray<std::pair<TWeakObjectPtr<ABwAIPlayer>, FBwMeasureMix>> Leans;
    FBwTeamProject Project;
    double NextProjectTime = 0.0;
    int32 NextProjectWave = 0;
    int32 ProjectCount = 0;
    TMap<FBwMeasureKey, FBwMeasureMix> MeasureCache;
    TMap<FBwMeasureKey, FBwMeasureMix> NextLevelCache;
    std::map<FBwMergeKey, std::shared_ptr<const FBwMergeResult>> MergedPairCache;
    // Most recently used last.
    TArray<std::shared_ptr<const FBwAIRoadGrid>> RoadGrids;
    int32 StatsWave = 0;
    int32 MergesMade = 0;
    int32 MergeAsks = 0;
    int32 MergeOffers = 0;
    int32 ProjectsStarted = 0;
    int32 ProjectsMerged = 0;
    int32 ProjectsDropped = 0;
    int32 LastStatsWave = 0;
    int32 LastThinkCount = 0;
    double LastAverageMs = 0.0;
    double MaxThinkMs = 0.0;
    TArray<std::pair<TWeakObjectPtr<ABwAIPlayer>, FBwGoldAtWaves>> GoldAtWaveStarts;
    FBwAIBoard Board;
    int64 BoardVersion = 0;
    double BoardTime = -1.0;
    TArray<FBwFrontSample> FrontSamples;
    int32 SampledWave = -1;
    double LastSampleTime = -1.0;
    TArray<float> HealthByPoint;
    int32 HealthWave = -1;
    TArray<float> Front;
    int32 ThinkCount = 0;
    double ThinkSeconds = 0.0;
    double ThinkMaxSeconds = 0.0;

private:
    void RemakeBoard(const UBwGameRules& Rules);
    void RebuildSeatIndex(const TArray<ABwAIPlayer*>& Players);
    void SerializeFrontSamples(FArchive& Ar);
    void SerializeMeasureCache(FArchive& Ar, TMap<FBwMeasureKey, FBwMeasureMix>& Cache);
    void SerializeMergedPairs(FArchive& Ar);
    double GetMatchTime() const;

    int32 MeasureWork = 0;
    int32 MergeWork = 0;
    int32 BoardWork = 0;
};
