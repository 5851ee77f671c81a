/*
 * Decides when a computer seat merges towers: its own pairs, feeders into its signature towers,
 * and pairs shared with another player. Each search ranks the candidates, keeps a few, scores
 * pairs through JudgeMergePair and acts on the best. A merge that needs the other player's consent
 * leaves AskLeader, AskFeeder and AskBlanks set until ExplainMergeRefusal takes the answer and
 * clears the two towers, and no new ask starts before then. Offers are only spoken, so they open
 * no such question. Waits in match time, keyed by tower ids, hold back repeated asks and offers.
 */
#include "AI/BwAIPlayer.h"
#include "AI/BwAIRules.h"
#include "AI/BwAISignaturePlans.h"
#include "AI/BwAITeam.h"
#include "AI/BwMergeGain.h"
#include "AI/BwTowerMeasures.h"
#include "BwLog.h"
#include "Engine/World.h"
#include "FrameProfile/BwFrameProfile.h"
#include "Players/BwGameState.h"
#include "Players/BwMatchActions.h"
#include "Players/BwMergePlanning.h"
#include "Players/BwPlayerState.h"
#include "Players/BwSpeech.h"
#include "Rules/BwBoundedSerialize.h"
#include "Rules/BwGameRules.h"
#include "Serialization/Archive.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "Sim/State/BwSimulationClock.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwMergeReason.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerQueries.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace BwAIPlayerMergesPrivate
{
// Waits of match time: between asks, on a refused pair, between unprompted offers and on an offered pair.
constexpr double AskGap = 75.0;
// Counted from the refusal: a pair refused at 300 s stays blocked until 540 s, while asks about
// other pairs resume after AskGap, at 375 s.
constexpr double RefusedPairWait = 240.0;
constexpr double OfferGap = 150.0;
constexpr double OfferedPairWait = 600.0;
// How many towers each side of a merge search weighs.
constexpr int32 MergeCandidates = 8;
// Twice as wide as the seat's own side, since the towers of all the other players compete for
// these places. An ask therefore judges at most 8 x 16 = 128 pairs.
constexpr int32 AskPartners = 16;
// A merge of the seat's own towers must add at least this much, plainly and as the seat weighs it.
constexpr float LeastOwnGain = 0.05f;

// Rounds to the nearest whole percent, with halves going up: 0.126 gives floor(13.1) = 13, and
// -0.126 gives floor(-12.1) = -13. A plain cast would cut towards zero and turn the loss into -12.
int32 WholePercent(const float Gain)
{
    return static_cast<int32>(std::floor(static_cast<double>(Gain) * 100.0 + 0.5));
}

// Gives an empty string for a null tower, so a line or log can be filled in even when a side of
// the pair is absent.
FString NameOf(const ABwTowerBase* const Tower, const UObject* const Context)
{
    return Tower ? BwGetTowerDisplayName(Tower->Spec, Context) : FString();
}

// Pads the id to nine digits, so SimId 42 becomes "000000042". The ids serve as map keys that are
// written out with the seat's state, and equal width makes the text order of ordinary ids match
// their number order.
FString Label(const ABwTowerBase& Tower)
{
    return FString::Printf("%09d", Tower.SimId);
}

// The order of the two matters: leader 42 with feeder 107 is "000000042+000000107", and the
// swapped pair has a key of its own. Asks put the seat's tower first, offers put the other
// player's first, because the tower that leads comes first in both.
FString PairLabel(const ABwTowerBase& Leader, const ABwTowerBase& Feeder)
{
    return Label(Leader) + "+" + Label(Feeder);
}

bool IsGreat(const ABwTowerBase& Tower)
{
    return Tower.HasSpec() && Tower.Spec.Generation >= BwAIGreatGeneration;
}

// Used after a merge call, when a tower the caller still points to may already be on its way out
// of the world.
bool IsLive(const ABwTowerBase* const Tower)
{
    return Tower && !Tower->IsActorBeingDestroyed() && Tower->HasSpec();
}

bool IsPlanTower(const FBwMergePlan& Plan, const ABwTowerBase* const Tower)
{
    return Tower && (Plan.First.Get() == Tower || Plan.Second.Get() == Tower);
}

bool IsPerson(const ABwPlayerState* const Player)
{
    return Player && !Player->IsABot();
}

// A wait ends at its exact time: one stored as 540 blocks at 539.9 but not at 540. The lookup uses
// find, so asking about an unknown pair adds no entry to a map that gets serialized.
bool TimeBlocks(const TMap<FString, double>& Waits, const FString& Key, const double Now)
{
    const auto Found = Waits.find(Key);
    return Found != Waits.end() && Found->second > Now;
}
} // namespace BwAIPlayerMergesPrivate

// Gives null while the world has no game state, so callers check the result before they read any
// merge rule.
const UBwGameRules* ABwAIPlayer::GetRules() const
{
    return BwGetGameState(GetWorld()) ? BwGetRules(this) : nullptr;
}

// Scores merging Other into Leader with the seat's own weights and needs, and hands back the
// merged spec along with the gain. A pair that must not be judged gets a default gain, which
// callers pass through the same thresholds as a real one. bPursuing lifts the ban on spending the
// last tower of a kind; MergeOwnTowers then applies that ban itself to pairs that are no step to
// the signature.
FBwMeasureGain ABwAIPlayer::JudgeMergePair(ABwTowerBase& Leader, ABwTowerBase& Other,
                                           const ABwPlayerState* const Player, const bool bPursuing)
{
    using namespace BwAIPlayerMergesPrivate;
    UBwAITeam* const Team = UBwAITeam::Get(this);
    // Only Other is tested for being the last of its kind. The income and great-tower bans cover
    // both sides, so neither sort is merged away or merged into by way of this search.
    if (!Team || (!bPursuing && Team->IsLastOfKind(&Other)) || BwIsAIIncomeTower(&Leader) ||
        BwIsAIIncomeTower(&Other) || IsGreat(Leader) || IsGreat(Other))
    {
        return FBwMeasureGain();
    }
    BwFrameProfile::AddCount(EBwFrameCounter::AIJudged, 1);
    const std::shared_ptr<const FBwMergeResult> Result = Team->GetMergedPair(Leader, Other, Player);
    FBwMeasureGain Gain = BwMeasureGain(WorkingPersonality, Needs, Result->Measures,
                                        {Team->GetTowerMeasures(Leader), Team->GetTowerMeasures(Other)});
    // BwMeasureGain works from measures alone, so the spec is added here. Callers need it to count
    // signature steps and to name the result in speech.
    Gain.Merged = Result->Merged.Spec;
    return Gain;
}

// Returns at most N towers, strongest first by their total measure, leaving out nulls and great
// towers. It bounds the pair loops: two lists of 8 mean at most 64 judged pairs however many
// towers stand. Without a team there are no measures to rank by, so the first N keep the order
// they came in.
TArray<ABwTowerBase*> ABwAIPlayer::BestTowers(const TArray<ABwTowerBase*>& Towers, const int32 N)
{
    using namespace BwAIPlayerMergesPrivate;
    TArray<std::pair<float, ABwTowerBase*>> Ranked;
    UBwAITeam* const Team = UBwAITeam::Get(this);
    for (ABwTowerBase* const Tower : Towers)
    {
        if (Tower && !(Tower->HasSpec() && Tower->Spec.Generation > BwAIGreatGeneration - 1))
        {
            Ranked.emplace_back(Team ? BwMeasureTotal(Team->GetTowerMeasures(*Tower)) : 0.0f, Tower);
        }
    }
    if (Team)
    {
        // Equal totals fall back to the lower SimId, which makes the ranking independent of the
        // order of the input. With totals 5, 9 and 5 for ids 3, 8 and 1, the result is 8, 1, 3.
        std::stable_sort(Ranked.begin(), Ranked.end(),
                         [](const auto& A, const auto& B)
                         { return A.first != B.first ? A.first > B.first : A.second->SimId < B.second->SimId; });
    }
    TArray<ABwTowerBase*> Best;
    for (const auto& [Worth, Tower] : Ranked)
    {
        if (static_cast<int32>(Best.size()) >= N)
        {
            break;
        }
        Best.push_back(Tower);
    }
    return Best;
}

// Prefers the beams held on the team's board and works them out from the world only when there is
// no team. Without rules the list is empty, and then no tower counts as standing in a beam.
TArray<FBwBeaconBeam> ABwAIPlayer::GetBeams()
{
    if (UBwAITeam* const Team = UBwAITeam::Get(this))
    {
        return Team->GetBoard().Beams;
    }
    const UBwGameRules* const Rules = GetRules();
    return Rules ? BwGetBeaconBeams(this, Rules->Merge) : TArray<FBwBeaconBeam>();
}

// Includes towers of other bots as well as people; callers that want only people filter again.
// Towers without an owner or a spec are left out, so callers may use the owner of a returned
// tower.
TArray<ABwTowerBase*> ABwAIPlayer::GetOthersTowers() const
{
    TArray<ABwTowerBase*> Others;
    const ABwPlayerState* const Player = GetAIPlayerState();
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
    {
        const ABwPlayerState* const Owner = Tower->GetOwningPlayer();
        if (Tower->HasSpec() && Owner && Owner != Player)
        {
            Others.push_back(Tower);
        }
    }
    return Others;
}

// The limits protect people only: a tower that is unowned or belongs to a bot may be asked about
// at any time. For a person, this seat must not have asked about the tower at its present tier,
// and the team must also allow another ask of that owner.
bool ABwAIPlayer::MayAskAbout(const ABwTowerBase* const Tower) const
{
    const ABwPlayerState* const Owner = Tower ? Tower->GetOwningPlayer() : nullptr;
    if (!Owner || Owner->IsABot())
    {
        return true;
    }
    // The tier is part of the key, so an upgrade opens the tower to a new ask: "000000042@2" does
    // not match "000000042@3". NoteAsked must build the key in exactly the same form.
    if (AskedTowers.contains(BwAIPlayerMergesPrivate::Label(*Tower) + FString::Printf("@%d", Tower->Tier)))
    {
        return false;
    }
    const UBwAITeam* const Team = UBwAITeam::Get(this);
    if (!Team)
    {
        return true;
    }
    return Team->MayAsk(Owner);
}

// The counterpart of MayAskAbout: it records the tower for this seat and the owner for the whole
// team, so the other seats' asks count towards the same person. Bots leave no record.
void ABwAIPlayer::NoteAsked(const ABwTowerBase* const Tower)
{
    ABwPlayerState* const Owner = Tower ? Tower->GetOwningPlayer() : nullptr;
    if (!BwAIPlayerMergesPrivate::IsPerson(Owner))
    {
        return;
    }
    AskedTowers.insert(BwAIPlayerMergesPrivate::Label(*Tower) + FString::Printf("@%d", Tower->Tier));
    if (UBwAITeam* const Team = UBwAITeam::Get(this))
    {
        Team->NoteAsked(Owner);
    }
}

bool ABwAIPlayer::TeamRemembersRefusal(ABwTowerBase& Leader, ABwTowerBase& Feeder)
{
    UBwAITeam* const Team = UBwAITeam::Get(this);
    return Team && Team->RemembersRefusal(Leader, Feeder);
}

// ---- The seat's own merges

void ABwAIPlayer::MergeOwnTowers()
{
    using namespace BwAIPlayerMergesPrivate;
    // Tries every allowed pair of the seat's shortlisted towers and merges the single best one, so
    // a call makes at most one merge. Leaders come only from towers standing in a beam, while
    // feeders may stand anywhere as far as this first sort goes; BwCheckMergePair settles whether
    // the two fit.
    IBwMatchActions* const GameMode = GetMatchActions();
    const UBwGameRules* const Rules = GetRules();
    ABwPlayerState* const Player = GetAIPlayerState();
    if (!GameMode || !Rules || !Player)
    {
        return;
    }
    UBwAITeam* const Team = UBwAITeam::Get(this);
    const TArray<FBwBeaconBeam> Beams = GetBeams();
    TArray<ABwTowerBase*> Leaders;
    TArray<ABwTowerBase*> Feeders;
    for (ABwTowerBase* const Tower : GetOwnTowers())
    {
        if (!CanUseTower(Tower))
        {
            continue;
        }
        Feeders.push_back(Tower);
        if (Tower->StandsInBeam(Beams, Rules->Merge))
        {
            Leaders.push_back(Tower);
        }
    }
    // The lists are cut separately, so a strong tower outside the beams cannot push a possible
    // leader off the leaders' list.
    Leaders = BestTowers(Leaders, MergeCandidates);
    Feeders = BestTowers(Feeders, MergeCandidates);
    const bool bPursuing = IsPursuingSignature();
    const TArray<EBwTrait> Wanted = GetWantedTraits();

    ABwTowerBase* BestLeader = nullptr;
    ABwTowerBase* BestFeeder = nullptr;
    FBwMeasureGain Best;
    int32 BestSteps = 0;
    float BestScore = 0.0f;
    for (ABwTowerBase* const Leader : Leaders)
    {
        if (!CanUseTower(Leader))
        {
            continue;
        }
        for (ABwTowerBase* const Feeder : Feeders)
        {
            // BwCheckMergePair returns the reason a pair is not allowed, so an empty text means it
            // may merge. The test comes before JudgeMergePair to spare the costlier judging.
            if (Feeder == Leader || !CanUseTower(Feeder) ||
                !BwCheckMergePair(&Leader->SimRecord, &Feeder->SimRecord, Beams, Rules->Merge).IsEmpty())
            {
                continue;
            }
            const FBwMeasureGain Gain = JudgeMergePair(*Leader, *Feeder, Player, bPursuing);
            const int32 Steps =
                Wanted.empty() ? 0 : BwSignatureStepCount(Gain.Merged, Leader->Spec, Feeder->Spec, Wanted);
            // The order of the conditions matters: SignaturePlan is read only when the seat is
            // pursuing one and the merge is a step towards it.
            const bool bFusion = bPursuing && Steps >= 1 && FusionWorks(Gain.Merged, SignaturePlan->Fusion, Rules);
            // JudgeMergePair skipped its last-of-kind test because bPursuing was passed in. It is
            // made up for here, so that the last of a kind is spent only on a real step to the
            // signature.
            if (bPursuing && Steps == 0 && Team && Team->IsLastOfKind(Feeder))
            {
                continue;
            }
            // A part kept for the signature is merged only as a step towards it.
            if (Steps == 0 && IsKeptForSignature(Feeder))
            {
                continue;
            }
            // Beacons hold the beams up: one that ends a beam stays out of the seat's own merges, unless merging
            // it makes the signature.
            const bool bHoldsBeam = std::any_of(Beams.begin(), Beams.end(),
                                                [Feeder](const FBwBeaconBeam& Beam) {
                                                    return Beam.TowerA == Feeder->SimId || Beam.TowerB == Feeder->SimId;
                                                });
            if (bHoldsBeam && !bFusion)
            {
                continue;
            }
            // While saving towards a signature, a merged tower without a damage primary keeps a
            // quarter of its score: 0.4 becomes 0.1. It can still win, but only over weak rivals.
            const float Use = bPursuing && !Gain.Merged.HasDamagePrimary() ? 0.25f : 1.0f;
            // Two ways to qualify. By gain, both figures must reach 0.05 and the weighted one also
            // AcceptGain: with AcceptGain at 0.02 the bar stays 0.05, with 0.1 the weighted gain
            // needs 0.1. By steps, any progress to a wanted signature will do, even at a loss in
            // plain worth.
            const bool bQualifies =
                (Gain.Gain >= LeastOwnGain && Gain.WeightedGain >= std::max(Personality.AcceptGain, LeastOwnGain)) ||
                Steps > 0;
            // Steps add a fixed amount each on top of the weighted gain. With no steps, a weighted
            // gain of 0.2 and Merging at 1.5 the score is 0.3, or 0.075 when Use is 0.25.
            const float Score =
                (Gain.WeightedGain * Personality.Merging + static_cast<float>(Steps) * BwAISignatureStepScore) * Use;
            // BestScore starts at zero, so a pair whose score is zero or less is never taken, even
            // if it qualifies by steps. On a tie the pair found first stays.
            if (!bQualifies || Score <= BestScore)
            {
                continue;
            }
            // Asked last, only of a pair that would take the lead. A pair held back here leaves
            // BestScore alone, so a lower-scoring pair that keeps the fight going can still be
            // chosen.
            if (Team && !Team->MergeKeepsFight(*Leader, *Feeder, Player))
            {
                UE_LOG(LogBwCore, Verbose,
                       "%s holds the merge of %s into %s: the wave has gone by where it would stand.",
                       *Player->GetPlayerName(), *NameOf(Feeder, this), *NameOf(Leader, this));
                continue;
            }
            BestScore = Score;
            BestLeader = Leader;
            BestFeeder = Feeder;
            Best = Gain;
            BestSteps = Steps;
        }
    }
    if (!BestLeader)
    {
        return;
    }
    // Names, place and plan membership are read before the merge, because afterwards the two
    // towers no longer stand as they were and the spoken line is about the old pair.
    const FString LeaderName = NameOf(BestLeader, this);
    const FString FeederName = NameOf(BestFeeder, this);
    const FVector Where = BestLeader->GetActorLocation();
    const bool bPlanTower = IsPlanTower(MergePlan, BestLeader) || IsPlanTower(MergePlan, BestFeeder);
    if (FString Refusal = GameMode->GetMergeActions().TryMergeTower(this, BestLeader, BestFeeder); !Refusal.IsEmpty())
    {
        UE_LOG(LogBwCore, Verbose, "%s couldn't merge %s and %s: %s", *Player->GetPlayerName(), *LeaderName,
               *FeederName, *Refusal);
        return;
    }
    const FString Merged = Best.Merged.DisplayName.ToString();
    FString Reason = FString::Printf("one tower worth %d%% more than the two apart, and merging costs nothing",
                                     WholePercent(Best.Gain));
    // A step to a signature replaces the percentage as the reason given, since such a merge may
    // have qualified with little or no gain. SignaturePlan is read only in the pursuing case.
    if (BestSteps >= 1)
    {
        Reason = bPursuing ? FString::Printf("it's a step to my %s, the signature tower I'm going for",
                                             *BwFusionRow(SignaturePlan->Fusion)->DisplayName.ToString())
                           : FString("it's a step to a signature tower, this puzzle's goal");
    }
    SayWithReason(FString::Printf("Merging my %s and %s into %s", *LeaderName, *FeederName, *BwWithArticle(Merged)),
                  Where, Reason);
    if (Team)
    {
        ++Team->MergesMade;
    }
    UE_LOG(LogBwCore, Log, "%s (%s): merged %s and %s into %s (%d%% more to anyone, %d%% to it).",
           *Player->GetPlayerName(), *Personality.Id.ToString(), *LeaderName, *FeederName, *Merged,
           WholePercent(Best.Gain), WholePercent(Best.WeightedGain));
    // The plan pointed at a tower this merge has just used, so it is dropped whole. Left in place,
    // it would go on reserving its other tower through IsPlanTower. A refused merge returns
    // earlier and keeps the plan.
    if (bPlanTower)
    {
        MergePlan = FBwMergePlan();
    }
}

// ---- Feeding its signature towers

bool ABwAIPlayer::FeedSignatureTowers()
{
    using namespace BwAIPlayerMergesPrivate;
    // Feeds several towers at once into the first signature tower that will take them. A refusal
    // moves on to the next signature tower; a success ends the call with true, so one call feeds
    // at most one of them.
    IBwMatchActions* const GameMode = GetMatchActions();
    const UBwGameRules* const Rules = GetRules();
    if (MadeSignatures.empty() || !GameMode || !Rules)
    {
        return false;
    }
    const FBwScopedPhaseTimer Timer(EBwFramePhase::AIFeed);
    UBwAITeam* const Team = UBwAITeam::Get(this);
    const TArray<FBwBeaconBeam> Beams = GetBeams();
    for (ABwTowerBase* const Into : GetSignatureTowers())
    {
        // A signature tower that the team's project relies on is left alone, so feeding does not
        // change it under the project.
        if (!CanBeFed(*Into) || !IsOwnTower(Into) || (Team && Team->IsProjectTower(Into)) ||
            !Into->StandsInBeam(Beams, Rules->Merge))
        {
            continue;
        }
        TArray<ABwTowerBase*> Feeders;
        for (ABwTowerBase* const Tower : GetOwnTowers())
        {
            if (CanFeedInto(Into, Tower) && IsFeederWorthAsIs(*Into, *Tower))
            {
                Feeders.push_back(Tower);
            }
        }
        if (Feeders.empty())
        {
            continue;
        }
        // Lowest tier goes first, so the cut to eight spends the least upgraded towers: with ten
        // feeders, the two of highest tier are kept back. Equal tiers go by SimId to keep the
        // choice repeatable.
        std::stable_sort(Feeders.begin(), Feeders.end(),
                         [](const ABwTowerBase* A, const ABwTowerBase* B)
                         { return A->Tier != B->Tier ? A->Tier < B->Tier : A->SimId < B->SimId; });
        if (static_cast<int32>(Feeders.size()) > MergeCandidates)
        {
            Feeders.resize(static_cast<size_t>(MergeCandidates));
        }
        // Taken before the merge uses up the feeders. The one name stands for the whole group in
        // the spoken line and the log.
        const FString IntoName = NameOf(Into, this);
        const FString FeederName = NameOf(Feeders.front(), this);
        const int32 Count = static_cast<int32>(Feeders.size());
        if (FString Refusal = GameMode->GetMergeActions().TryMergeTowers(this, Into, Feeders); !Refusal.IsEmpty())
        {
            UE_LOG(LogBwCore, Verbose, "%s couldn't feed its %s: %s", *GetAIPlayerState()->GetPlayerName(), *IntoName,
                   *Refusal);
            continue;
        }
        UE_LOG(LogBwCore, Log, "%s (%s) fed %d %s into its %s.", *GetAIPlayerState()->GetPlayerName(),
               *Personality.Id.ToString(), Count, *FeederName, *IntoName);
        SayWithReason(FString::Printf("Merging %d more %s into my %s", Count, *FeederName, *IntoName),
                      Into->GetActorLocation(),
                      "the same kind merged into it makes it a mega tower, and merging costs nothing");
        if (Team)
        {
            ++Team->MergesMade;
        }
        return true;
    }
    return false;
}

// ---- Asking another player

bool ABwAIPlayer::AskForMerge()
{
    using namespace BwAIPlayerMergesPrivate;
    // Looks for the best merge of another player's tower into one of the seat's own and puts it
    // forward. True means the merge was accepted for asking or made at once; false means nothing
    // was put forward, and the caller may do something else.
    IBwMatchActions* const GameMode = GetMatchActions();
    const UBwGameRules* const Rules = GetRules();
    ABwPlayerState* const Player = GetAIPlayerState();
    const double Now = UBwSimulationClock::GetSimTime(GetWorld());
    // A live AskLeader means an earlier question is still open. Starting another would overwrite
    // AskFeeder and AskBlanks, and the answer would then be matched to the wrong pair.
    if (AskLeader.IsValid() || Now < NextAskTime || !GameMode || !Rules || !Player)
    {
        return false;
    }
    UBwAITeam* const Team = UBwAITeam::Get(this);
    IBwMergeActions& Merges = GameMode->GetMergeActions();
    const TArray<FBwBeaconBeam> Beams = GetBeams();
    const TArray<ABwTowerBase*> Partners = BestTowers(GetOthersTowers(), AskPartners);
    TArray<ABwTowerBase*> Own;
    for (ABwTowerBase* const Tower : GetOwnTowers())
    {
        // Towers set aside for a merge plan or for the signature are kept out of deals with
        // others. TryOfferMerge and FindMergePartner filter the same way.
        if (CanUseTower(Tower) && !IsPlanTower(MergePlan, Tower) && !IsKeptForSignature(Tower))
        {
            Own.push_back(Tower);
        }
    }
    Own = BestTowers(Own, MergeCandidates);

    ABwTowerBase* BestLeader = nullptr;
    ABwTowerBase* BestFeeder = nullptr;
    FBwMeasureGain Best;
    bool bHaveBest = false;
    for (ABwTowerBase* const Leader : Own)
    {
        if (!CanUseTower(Leader) || IsPlanTower(MergePlan, Leader) || !Leader->StandsInBeam(Beams, Rules->Merge))
        {
            continue;
        }
        for (ABwTowerBase* const Feeder : Partners)
        {
            // The tests that need no judging come first. They drop pairs still waiting after a
            // refusal, people already asked enough, towers without a present owner, towers tied up
            // in a pending merge, and parts of the team's project.
            if (TimeBlocks(AskedPairs, PairLabel(*Leader, *Feeder), Now) || !MayAskAbout(Feeder) ||
                Feeder->IsOrphaned() || !Merges.GetPendingMergeRefusal(Feeder).IsEmpty() ||
                (Team && Team->IsProjectTower(Feeder)) ||
                !BwCheckMergePair(&Leader->SimRecord, &Feeder->SimRecord, Beams, Rules->Merge).IsEmpty())
            {
                continue;
            }
            const FBwMeasureGain Gain = JudgeMergePair(*Leader, *Feeder, Player, false);
            // Among pairs the personality would ask for, the plain gain decides and not the
            // weighted one: the other player is being asked to agree, and the plain figure is what
            // the spoken line quotes.
            if (!WorkingPersonality.WouldAskMerge(Gain.Gain, Gain.WeightedGain) ||
                (bHaveBest && Gain.Gain <= Best.Gain))
            {
                continue;
            }
            if (Team && (!Team->MergeKeepsFight(*Leader, *Feeder, Player) || Team->RemembersRefusal(*Leader, *Feeder)))
            {
                continue;
            }
            bHaveBest = true;
            Best = Gain;
            BestLeader = Leader;
            BestFeeder = Feeder;
        }
    }
    if (!bHaveBest)
    {
        return false;
    }
    ABwPlayerState* const Owner = BestFeeder->GetOwningPlayer();
    const FString LeaderName = NameOf(BestLeader, this);
    const FString FeederName = NameOf(BestFeeder, this);
    const FString Refusal = Merges.TryMergeTower(this, BestLeader, BestFeeder);
    // Set whatever the outcome, so a refused attempt also costs the full wait and the seat does
    // not run the whole search again at once.
    NextAskTime = Now + AskGap;
    if (!Refusal.IsEmpty())
    {
        AskedPairs[PairLabel(*BestLeader, *BestFeeder)] = Now + RefusedPairWait;
        UE_LOG(LogBwCore, Verbose, "%s couldn't ask to merge %s with %s: %s", *Player->GetPlayerName(), *LeaderName,
               *FeederName, *Refusal);
        return false;
    }
    // Only an attempt that went through counts against the owner's tower. A refused one returned
    // above and blocks just the pair, through AskedPairs.
    NoteAsked(BestFeeder);
    MergeInQuestion.Empty();
    // An empty refusal covers two outcomes: the merge was made at once, or it awaits consent. A
    // leader that is still live and has a pending merge marks the second, and only then is there a
    // question to speak and remember.
    if (IsLive(BestLeader) && !Merges.GetPendingMergeRefusal(BestLeader).IsEmpty())
    {
        AskLeader = BestLeader;
        AskFeeder = BestFeeder;
        AskBlanks.clear();
        AskBlanks["player"] = Owner ? Owner->GetPlayerName() : FString();
        AskBlanks["mine"] = LeaderName;
        AskBlanks["yours"] = FeederName;
        AskBlanks["merged"] = Best.Merged.DisplayName.ToString();
        AskBlanks["gain"] = BwGainWords(Best.Gain);
        // The specs' own names, so the memory holds across themes.
        MergeInQuestion = Owner && !Owner->IsABot() && bHasMemory
                              ? BestLeader->Spec.DisplayName.ToString() + "+" + BestFeeder->Spec.DisplayName.ToString()
                              : FString();
        // Asked again about a merge this person turned down before, the seat says so.
        const bool bAgain =
            !MergeInQuestion.IsEmpty() && !Personality.Lines.AsksAgain.empty() &&
            std::find(Memory.Refused.begin(), Memory.Refused.end(), MergeInQuestion) != Memory.Refused.end();
        TrySay(bAgain ? Personality.Lines.AsksAgain : Personality.Lines.AsksToMerge, AskBlanks,
               TOptional<FVector>(BestLeader->GetActorLocation()), true);
    }
    if (Team)
    {
        ++Team->MergeAsks;
    }
    UE_LOG(LogBwCore, Log, "%s (%s) asks to merge its %s with %s's %s (%d%% more to anyone; game time %.0f s).",
           *Player->GetPlayerName(), *Personality.Id.ToString(), *LeaderName,
           Owner ? *Owner->GetPlayerName() : "nobody", *FeederName, WholePercent(Best.Gain), Now);
    return true;
}

// ---- Offering the seat's towers

void ABwAIPlayer::OfferMerge(ABwTowerBase& Into, ABwTowerBase* const From, const FBwMeasureGain& Gain,
                             const bool bAsked, const TArray<FText>* const Lines)
{
    using namespace BwAIPlayerMergesPrivate;
    // Speaks an offer to give From to the owner of Into; no merge is started here. bAsked tells a
    // reply from an offer the seat makes of its own accord, and a null Lines means the
    // personality's usual offer lines.
    ABwPlayerState* const Other = Into.GetOwningPlayer();
    const ABwPlayerState* const Player = GetAIPlayerState();
    if (!Other || !Player)
    {
        return;
    }
    const double Now = UBwSimulationClock::GetSimTime(GetWorld());
    // Blocks the pair for both kinds of offer, so TryOfferMerge does not repeat what was just
    // offered in a reply. At 200 s the pair is closed until 800 s.
    if (From)
    {
        OfferedPairs[PairLabel(Into, *From)] = Now + OfferedPairWait;
    }
    // A reply uses up neither the gap between offers nor the owner's ask allowance, since the
    // other player started the exchange.
    if (!bAsked)
    {
        NextOfferTime = Now + OfferGap;
        NoteAsked(&Into);
    }
    TMap<FString, FString> Blanks;
    Blanks["player"] = Other->GetPlayerName();
    Blanks["mine"] = NameOf(From, this);
    Blanks["yours"] = NameOf(&Into, this);
    Blanks["merged"] = Gain.Merged.DisplayName.ToString();
    Blanks["gain"] = BwGainWords(Gain.Gain);
    // A person is asked to take the offer; a bot hears a plain line.
    FBwAskContext Ask;
    if (!Other->IsABot())
    {
        Ask.AskedOf = Other;
        Ask.Ask = BwAskMerge;
        Ask.Into = &Into;
        Ask.From = From;
    }
    const TArray<FText>& Said = Lines ? *Lines : Personality.Lines.Offer;
    if (bAsked)
    {
        QueueAnswer(Said, Blanks, Into.GetActorLocation(), Ask);
    }
    else
    {
        // TrySay takes no ask argument, so the ask is placed in AskContext for the length of the
        // call and the former value put back afterwards. Without the second step, later lines
        // would carry this offer's ask.
        const FBwAskContext Own = std::exchange(AskContext, Ask);
        TrySay(Said, Blanks, TOptional<FVector>(Into.GetActorLocation()), true);
        AskContext = Own;
    }
    if (UBwAITeam* const Team = UBwAITeam::Get(this))
    {
        ++Team->MergeOffers;
    }
    UE_LOG(LogBwCore, Log, "%s (%s) offers its %s for %s's %s (%d%%%s; game time %.0f s).", *Player->GetPlayerName(),
           *Personality.Id.ToString(), *NameOf(From, this), *Other->GetPlayerName(), *NameOf(&Into, this),
           WholePercent(Gain.Gain), bAsked ? ", asked" : "", Now);
}

// Makes an unprompted offer of one of the seat's towers to a person. Here the other player's tower
// leads and the seat's feeds, the reverse of AskForMerge, so it is the person's tower that must
// stand in a beam.
void ABwAIPlayer::TryOfferMerge()
{
    using namespace BwAIPlayerMergesPrivate;
    const double Now = UBwSimulationClock::GetSimTime(GetWorld());
    IBwMatchActions* const GameMode = GetMatchActions();
    const UBwGameRules* const Rules = GetRules();
    if (Now < NextOfferTime || Personality.Lines.Offer.empty() || !GameMode || !Rules)
    {
        return;
    }
    UBwAITeam* const Team = UBwAITeam::Get(this);
    TArray<ABwTowerBase*> Own;
    for (ABwTowerBase* const Tower : GetOwnTowers())
    {
        if (CanUseTower(Tower) && !IsPlanTower(MergePlan, Tower) && !IsKeptForSignature(Tower))
        {
            Own.push_back(Tower);
        }
    }
    Own = BestTowers(Own, MergeCandidates);
    TArray<ABwTowerBase*> People;
    for (ABwTowerBase* const Tower : GetOthersTowers())
    {
        if (IsPerson(Tower->GetOwningPlayer()))
        {
            People.push_back(Tower);
        }
    }
    const TArray<ABwTowerBase*> Targets = BestTowers(People, MergeCandidates);
    const TArray<FBwBeaconBeam> Beams = GetBeams();
    ABwTowerBase* BestInto = nullptr;
    ABwTowerBase* BestFrom = nullptr;
    FBwMeasureGain Best;
    for (ABwTowerBase* const Into : Targets)
    {
        ABwPlayerState* const Owner = Into->GetOwningPlayer();
        if (!IsPerson(Owner) || !GameMode->GetMergeActions().GetPendingMergeRefusal(Into).IsEmpty() ||
            !Into->StandsInBeam(Beams, Rules->Merge))
        {
            continue;
        }
        for (ABwTowerBase* const From : Own)
        {
            if (TimeBlocks(OfferedPairs, PairLabel(*Into, *From), Now) || !MayAskAbout(Into))
            {
                continue;
            }
            // Judged for Owner, who would lead the merge, though still weighed with this seat's
            // own personality and needs.
            const FBwMeasureGain Gain = JudgeMergePair(*Into, *From, Owner, false);
            if (!WorkingPersonality.WouldAskMerge(Gain.Gain, Gain.WeightedGain) || (BestInto && Gain.Gain <= Best.Gain))
            {
                continue;
            }
            // A remembered refusal leaves the current best untouched, so the search goes on to the
            // next pair.
            if (!Team || !Team->RemembersRefusal(*Into, *From))
            {
                BestInto = Into;
                BestFrom = From;
                Best = Gain;
            }
        }
    }
    if (BestInto)
    {
        OfferMerge(*BestInto, BestFrom, Best, false, nullptr);
    }
}

// Turns a refused ask round: if the owner won't give up Theirs, the seat offers Mine to be merged
// into it. The pair is checked and judged afresh, because legality and gain depend on which tower
// leads.
void ABwAIPlayer::TryOfferMergeBack(ABwTowerBase* const Mine, ABwTowerBase* const Theirs)
{
    using namespace BwAIPlayerMergesPrivate;
    IBwMatchActions* const GameMode = GetMatchActions();
    const UBwGameRules* const Rules = GetRules();
    ABwPlayerState* const Other = Theirs ? Theirs->GetOwningPlayer() : nullptr;
    const ABwPlayerState* const Player = GetAIPlayerState();
    const FBwAILines& Lines = Personality.Lines;
    if (!GameMode || !Rules || !Player || !IsPerson(Other) || (Lines.OffersBack.empty() && Lines.Offer.empty()) ||
        !CanUseTower(Mine) || !GameMode->GetMergeActions().GetPendingMergeRefusal(Theirs).IsEmpty())
    {
        return;
    }
    const TArray<FBwBeaconBeam> Beams = GetBeams();
    if (!Theirs->StandsInBeam(Beams, Rules->Merge) ||
        !BwCheckMergePair(&Theirs->SimRecord, &Mine->SimRecord, Beams, Rules->Merge).IsEmpty())
    {
        return;
    }
    const FBwMeasureGain Gain = JudgeMergePair(*Theirs, *Mine, Other, false);
    if (WorkingPersonality.WouldAskMerge(Gain.Gain, Gain.WeightedGain) && !TeamRemembersRefusal(*Theirs, *Mine))
    {
        // Passed as asked, because it follows on from the person's refusal: it joins the queued
        // answers and leaves NextOfferTime as it is. The usual offer lines stand in when the
        // personality has none for offering back.
        OfferMerge(*Theirs, Mine, Gain, true, Lines.OffersBack.empty() ? &Lines.Offer : &Lines.OffersBack);
        return;
    }
    UE_LOG(LogBwCore, Log, "%s (%s) has no merge to offer %s instead of %s into %s (%d%% more to anyone).",
           *Player->GetPlayerName(), *Personality.Id.ToString(), *Other->GetPlayerName(), *NameOf(Theirs, this),
           *NameOf(Mine, this), WholePercent(Gain.Gain));
}

// Finds which of the seat's towers would best feed into Tower. OutPartner is null on failure;
// OutGain is written only together with a partner, so callers must not read it after false.
bool ABwAIPlayer::FindMergePartner(ABwTowerBase& Tower, ABwTowerBase*& OutPartner, FBwMeasureGain& OutGain)
{
    using namespace BwAIPlayerMergesPrivate;
    OutPartner = nullptr;
    IBwMatchActions* const GameMode = GetMatchActions();
    if (!GameMode || !GameMode->GetMergeActions().GetPendingMergeRefusal(&Tower).IsEmpty())
    {
        return false;
    }
    TArray<ABwTowerBase*> Own;
    for (ABwTowerBase* const Mine : GetOwnTowers())
    {
        if (CanUseTower(Mine) && !IsPlanTower(MergePlan, Mine) && !IsKeptForSignature(Mine))
        {
            Own.push_back(Mine);
        }
    }
    for (ABwTowerBase* const Mine : BestTowers(Own, MergeCandidates))
    {
        const FBwMeasureGain Gain = JudgeMergePair(Tower, *Mine, Tower.GetOwningPlayer(), false);
        // OutGain is compared only once a partner is set, so whatever the caller left in it cannot
        // affect the choice.
        if (WorkingPersonality.WouldAskMerge(Gain.Gain, Gain.WeightedGain) && (!OutPartner || Gain.Gain > OutGain.Gain))
        {
            OutPartner = Mine;
            OutGain = Gain;
        }
    }
    return OutPartner != nullptr;
}

// Answers a player who points at a tower to ask about merging. If it is the seat's own and not an
// income tower, the seat names the pinger's best tower to merge into it; otherwise, or with no
// pair worth asking for, it says there is none. Only speech is queued, with no merge started.
void ABwAIPlayer::AnswerMergePing(ABwTowerBase* const Tower, ABwPlayerState* const Pinger)
{
    using namespace BwAIPlayerMergesPrivate;
    IBwMatchActions* const GameMode = GetMatchActions();
    const ABwPlayerState* const Player = GetAIPlayerState();
    if (!Tower || !Pinger || !Player)
    {
        return;
    }
    ABwTowerBase* Best = nullptr;
    FBwMeasureGain BestGain;
    if (GameMode && IsOwnTower(Tower) && !BwIsAIIncomeTower(Tower))
    {
        TArray<ABwTowerBase*> Theirs;
        for (ABwTowerBase* const Other : GetOthersTowers())
        {
            if (Other->GetOwningPlayer() == Pinger &&
                GameMode->GetMergeActions().GetPendingMergeRefusal(Other).IsEmpty())
            {
                Theirs.push_back(Other);
            }
        }
        for (ABwTowerBase* const Candidate : BestTowers(Theirs, MergeCandidates))
        {
            const FBwMeasureGain Gain = JudgeMergePair(*Tower, *Candidate, Pinger, false);
            if (WorkingPersonality.WouldAskMerge(Gain.Gain, Gain.WeightedGain) && (!Best || Gain.Gain > BestGain.Gain))
            {
                Best = Candidate;
                BestGain = Gain;
            }
        }
    }
    TMap<FString, FString> Blanks;
    Blanks["player"] = Pinger->GetPlayerName();
    if (!Best)
    {
        Blanks["tower"] = NameOf(Tower, this);
        QueueAnswer(Personality.Lines.PingMergeNone, Blanks, Tower->GetActorLocation());
        return;
    }
    Blanks["mine"] = NameOf(Tower, this);
    Blanks["yours"] = NameOf(Best, this);
    Blanks["merged"] = BestGain.Merged.DisplayName.ToString();
    Blanks["gain"] = BwGainWords(BestGain.Gain);
    // Carries the pair along with the queued line, so the ask is about these two towers even if
    // other lines are spoken first.
    FBwAskContext Ask;
    Ask.AskedOf = Pinger;
    Ask.Ask = BwAskMerge;
    Ask.Into = Tower;
    Ask.From = Best;
    QueueAnswer(Personality.Lines.AsksToMerge, Blanks, Tower->GetActorLocation(), Ask);
    UE_LOG(LogBwCore, Log, "%s (%s), asked about its %s, names %s's %s to merge into it (%d%%).",
           *Player->GetPlayerName(), *Personality.Id.ToString(), *NameOf(Tower, this), *Pinger->GetPlayerName(),
           *NameOf(Best, this), WholePercent(BestGain.Gain));
}

// ---- What the match flow tells the seat of merges

void ABwAIPlayer::PraiseMerge(ABwPlayerState* const Merger, ABwTowerBase* const Merged, const double PartsWorth)
{
    // Only a clearly better tower is worth remarking on, whatever the seat asks of its own merges.
    constexpr float LeastPraisedGain = 0.3f;
    // Praises another player's merge when the new tower is clearly worth more than its parts.
    // PartsWorth is handed in because the parts can no longer be measured once merged.
    const UBwGameRules* const Rules = GetRules();
    // The lower limit on PartsWorth keeps the division below from blowing up on parts worth next
    // to nothing.
    if (!Rules || !Merger || !Merged || !Merged->HasSpec() || Merger == GetAIPlayerState() || PartsWorth <= 0.0001)
    {
        return;
    }
    const double Worth = BwMeasureTotal(BwTowerMeasures(Merged->Spec, Merged->GetStats(), Rules));
    // The gain is a share of the parts' worth: parts worth 10 and a tower worth 14 give 0.4. That
    // passes the 0.3 floor, but a personality with AskGain at 0.5 stays silent.
    const double Gain = Worth / PartsWorth - 1.0;
    if (Gain < static_cast<double>(std::max(Personality.AskGain, LeastPraisedGain)))
    {
        return;
    }
    TMap<FString, FString> Blanks;
    Blanks["player"] = Merger->GetPlayerName();
    Blanks["merged"] = Merged->Spec.DisplayName.ToString();
    TrySay(Personality.Lines.GoodMove, Blanks, TOptional<FVector>(Merged->GetActorLocation()));
}

void ABwAIPlayer::ExplainMergeRefusal(const bool bMerged, ABwPlayerState* const DeclinedBy,
                                      const FBwMergeReason& Reason)
{
    using namespace BwAIPlayerMergesPrivate;
    // Closes the open question, whether it ended in a merge or a refusal. The two towers are held
    // in locals for the whole call and may be null by now if they have left the world, so each use
    // below checks them.
    const double Now = UBwSimulationClock::GetSimTime(GetWorld());
    ABwTowerBase* const Leader = AskLeader.Get();
    ABwTowerBase* const Feeder = AskFeeder.Get();
    const TOptional<FVector> Where = Leader ? TOptional<FVector>(Leader->GetActorLocation()) : TOptional<FVector>();
    if (!bMerged && Leader && Feeder)
    {
        AskedPairs[PairLabel(*Leader, *Feeder)] = Now + RefusedPairWait;
    }
    // Keeps the later of the two times, so an answer can lengthen the wait but never shorten it.
    // Asked at 300 s and answered at 340 s, the next ask may come at 415 s and not at 375 s.
    NextAskTime = std::max(NextAskTime, Now + AskGap);
    UBwAITeam* const Team = UBwAITeam::Get(this);
    // The reason counts only when the person who declined still owns the feeder; otherwise it says
    // nothing about this pair and the plain line is used.
    const bool bWithReason = !bMerged && Reason.Kind != EBwMergeReasonKind::None && IsPerson(DeclinedBy) && Leader &&
                             Feeder && Feeder->GetOwningPlayer() == DeclinedBy;
    if (bWithReason)
    {
        // Told to the team before TryOfferMergeBack runs, because that method asks the team about
        // remembered refusals and should take this one into account.
        if (Team)
        {
            Team->RememberRefusal(DeclinedBy, Reason);
        }
        TMap<FString, FString> Blanks = AskBlanks;
        Blanks["reason"] = BwMergeRefusalWords(Reason);
        const FBwAILines& Lines = Personality.Lines;
        const TArray<FText>& List = Lines.TakesReason.empty() ? Lines.TheySayNo : Lines.TakesReason;
        if (!List.empty() && BwGetGameState(GetWorld()) && GetAIPlayerState())
        {
            Say(PickLine(List, Blanks), Where);
        }
        // A project's pair is the team's choice, so its refusal does not lead to a private
        // counter-offer.
        if (!bAskIsProject)
        {
            TryOfferMergeBack(Leader, Feeder);
        }
    }
    else
    {
        TrySay(bMerged ? Personality.Lines.TheySayYes : Personality.Lines.TheySayNo, AskBlanks, Where, true);
    }
    // Empty for bots, for seats without memory and for project merges, and then nothing is
    // remembered. Clearing it keeps one answer from being recorded twice.
    if (!MergeInQuestion.IsEmpty())
    {
        RememberAnswer(bMerged);
        MergeInQuestion.Empty();
    }
    if (bAskIsProject && Team)
    {
        Team->EndProject(bMerged ? "merged" : "its part was kept", bMerged);
    }
    // The state is cleared last, since the steps above still read it. Until AskLeader is empty,
    // AskForMerge and MakeTeamMerge both refuse to start.
    bAskIsProject = false;
    AskLeader = nullptr;
    AskFeeder = nullptr;
}

// The same calls serve reading and writing, so their order is the stored layout: moving or
// inserting one makes existing data read into the wrong fields. The waits are absolute match times
// and make sense only against the same simulation clock.
void ABwAIPlayer::SerializeAsks(FArchive& Ar)
{
    Ar << NextAskTime;
    BwBoundedSerialize(Ar, AskedPairs);
    BwBoundedSerialize(Ar, AskedTowers);
    Ar << NextOfferTime;
    BwBoundedSerialize(Ar, OfferedPairs);
}

// ---- The team's project

void ABwAIPlayer::AnnounceProject(const FString& PartName)
{
    // Tells the players about the team's project. With a person involved but no part standing yet,
    // the line asks that person to build it; in other cases it announces the plan. The anchor may
    // be gone, which leaves its name and the place empty.
    UBwAITeam* const Team = UBwAITeam::Get(this);
    if (!Team)
    {
        return;
    }
    const FBwTeamProject& Project = Team->Project;
    const ABwPlayerState* const Partner = Team->GetProjectPartner(Project);
    TMap<FString, FString> Blanks;
    Blanks["player"] = Partner ? Partner->GetPlayerName() : FString();
    Blanks["mine"] = BwAIPlayerMergesPrivate::NameOf(Project.Anchor.Get(), this);
    Blanks["yours"] = PartName;
    Blanks["merged"] = Project.Merged;
    const bool bAsksToBuild = Project.Person.IsValid() && !Project.Part.IsValid();
    const TOptional<FVector> Where =
        Project.Anchor.IsValid() ? TOptional<FVector>(Project.Anchor->GetActorLocation()) : TOptional<FVector>();
    // The person the project needs is asked to join it; a project without one asks nobody.
    FBwAskContext Ask;
    if (Project.Person.IsValid())
    {
        Ask.AskedOf = Project.Person;
        Ask.Ask = BwAskPlan;
        Ask.PlanId = Project.Id;
    }
    // The same swap as in OfferMerge. A project without a person puts an empty ask in place, so
    // the line does not pick up an ask left from something else.
    const FBwAskContext Own = std::exchange(AskContext, Ask);
    TrySay(bAsksToBuild ? Personality.Lines.PlanWithYou : Personality.Lines.PlanProject, Blanks, Where, true);
    AskContext = Own;
}

// Carries out the project's merge, and only for the seat that leads it, once the part exists and
// no other question is open. False with the project still alive means it can be tried again later;
// a refusal ends the project. True covers a merge made at once as well as one awaiting consent.
bool ABwAIPlayer::MakeTeamMerge()
{
    using namespace BwAIPlayerMergesPrivate;
    UBwAITeam* const Team = UBwAITeam::Get(this);
    IBwMatchActions* const GameMode = GetMatchActions();
    const UBwGameRules* const Rules = GetRules();
    ABwPlayerState* const Player = GetAIPlayerState();
    if (!Team || !GameMode || !Rules || !Player || !Team->IsProjectAlive(Team->Project) ||
        Team->Project.LeadAI.Get() != this || !Team->Project.Part.IsValid() || AskLeader.IsValid())
    {
        return false;
    }
    FBwTeamProject& Project = Team->Project;
    ABwTowerBase* const Anchor = Project.Anchor.Get();
    ABwTowerBase* const Part = Project.Part.Get();
    // Conditions that can change with time, so they put the merge off without ending the project.
    if (!IsOwnTower(Anchor) || !Anchor->StandsInBeam(GetBeams(), Rules->Merge) ||
        !Team->MergeKeepsFight(*Anchor, *Part, Player))
    {
        return false;
    }
    // Checked before the merge is attempted, so an owner who already said no to such a pair is not
    // asked again on the team's behalf.
    if (Team->RemembersRefusal(*Anchor, *Part))
    {
        Team->EndProject("its part's owner turned the merge down", false);
        return false;
    }
    // Copied out, because Project refers to the team's own record and EndProject may run before
    // the last log line uses this name.
    const FString Merged = Project.Merged;
    const FString AnchorName = NameOf(Anchor, this);
    const FString PartName = NameOf(Part, this);
    const ABwPlayerState* const Partner = Team->GetProjectPartner(Project);
    if (FString Refusal = GameMode->GetMergeActions().TryMergeTower(this, Anchor, Part); !Refusal.IsEmpty())
    {
        UE_LOG(LogBwCore, Log, "%s couldn't make the team's %s: %s", *Player->GetPlayerName(), *Merged, *Refusal);
        Team->EndProject("the merge was refused", false);
        return false;
    }
    AskBlanks.clear();
    AskBlanks["player"] = Partner ? Partner->GetPlayerName() : FString();
    AskBlanks["mine"] = AnchorName;
    AskBlanks["yours"] = PartName;
    AskBlanks["merged"] = Merged;
    // The same test as in AskForMerge: a gone leader, or one with nothing pending, means the merge
    // is done and the project ends here. Otherwise bAskIsProject makes ExplainMergeRefusal end the
    // project when the answer comes.
    if (!IsLive(Anchor) || GameMode->GetMergeActions().GetPendingMergeRefusal(Anchor).IsEmpty())
    {
        Team->EndProject("merged", true);
    }
    else
    {
        AskLeader = Anchor;
        AskFeeder = Part;
        bAskIsProject = true;
        // A project's merge is the team's, not one the crew remembers an answer to.
        MergeInQuestion.Empty();
    }
    UE_LOG(LogBwCore, Log, "%s (%s) makes the team's %s: its %s with %s.", *Player->GetPlayerName(),
           *Personality.Id.ToString(), *Merged, *AnchorName, *PartName);
    return true;
}
