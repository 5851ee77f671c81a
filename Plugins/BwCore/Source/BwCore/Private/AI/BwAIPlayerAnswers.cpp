/*
 * Judges requests to merge into or out of an AI seat's towers and holds the seat's replies until a
 * short, randomly drawn delay has passed. A decision is taken at once and stored in PendingAnswers
 * with its line list, blanks and approval; ReleaseDueAnswers later says the line and passes the
 * approval to the match flow without judging again. Plain spoken answers take the same queue with
 * no merge id. Since an answer may wait on match time or on real time, the queue is drained per
 * clock, and its entries are saved as part of the seat's resume state.
 */
#include "AI/BwAIPlayer.h"
#include "AI/BwAIRules.h"
#include "AI/BwAISignaturePlans.h"
#include "AI/BwAITeam.h"
#include "AI/BwMergeGain.h"
#include "BwLog.h"
#include "Engine/World.h"
#include "Players/BwGameState.h"
#include "Players/BwMatchActions.h"
#include "Players/BwMergeTowerList.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwBoundedSerialize.h"
#include "Serialization/Archive.h"
#include "Sim/State/BwSimulationClock.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwMergeReason.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace BwAIPlayerAnswersPrivate
{
// Every answer comes this long after it was decided, and up to this much later.
constexpr double AnswerDelay = 1.2;
// Scaled by a random fraction and added to the fixed delay: a fraction of 0.5 gives 1.2 + 0.8 *
// 0.5 = 1.6 seconds.
constexpr double AnswerSpread = 0.8;

// The numbers matter: the result of JudgeMergeOffer is cast straight to this type, and the value
// then indexes the ByVerdict table of lines. A change in order or number has to be made in all
// three places.
enum class EBwVerdict : uint8
{
    Yes = 0,
    YesOverPlan = 1,
    NoWeak = 2,
    NoStyle = 3,
    NoKept = 4,
};

// Rounds halves upward by flooring after adding 0.5, so 0.125 becomes 13 and -0.125 becomes -12.
// Used for the log only; the spoken gain goes through BwGainWords.
int32 WholePercent(const float Gain)
{
    return static_cast<int32>(std::floor(static_cast<double>(Gain) * 100.0 + 0.5));
}

// A null tower gives an empty name, so a blank can be filled even when one side of the merge has
// no tower.
FString NameOf(const ABwTowerBase* const Tower, const UObject* const Context)
{
    return Tower ? BwGetTowerDisplayName(Tower->Spec, Context) : FString();
}
} // namespace BwAIPlayerAnswersPrivate

// Reading and writing share this one sequence, so the order and types of the fields are the saved
// layout. Adding, dropping or moving a field changes how points already written are read.
void FBwQueuedAnswer::Serialize(FArchive& Ar)
{
    Ar << MergeId;
    Ar << bApprove;
    Ar << Lines;
    BwBoundedSerialize(Ar, Blanks);
    Ar << Location;
    Ar << bAtLocation;
    Ar << DueTime;
    Ar << bOnMatchClock;
    Ar << bEndsProject;
}

// Chooses the clock first and then sets the due time on it; ReleaseDueAnswers compares DueTime
// only with a time of the same clock. The draw comes from AnswerRandom, so each scheduled answer
// moves that stream on by one and leaves the seat's other stream, Random, alone. Without a world,
// real time counts as 0.
double ABwAIPlayer::ScheduleAnswer(FBwQueuedAnswer& Answer)
{
    using namespace BwAIPlayerAnswersPrivate;
    const double Delay = AnswerDelay + AnswerSpread * static_cast<double>(AnswerRandom.GetFraction());
    const ABwGameState* const State = BwGetGameState(GetWorld());
    Answer.bOnMatchClock = State && State->bWatching;
    const double Now = Answer.bOnMatchClock ? UBwSimulationClock::GetSimTime(GetWorld())
                                            : (GetWorld() ? GetWorld()->GetRealTimeSeconds() : 0.0);
    Answer.DueTime = Now + Delay;
    return Answer.DueTime;
}

void ABwAIPlayer::QueueAnswer(const TArray<FText>& Lines, const TMap<FString, FString>& Blanks, const FVector& Location,
                              const FBwAskContext& Ask)
{
    FBwQueuedAnswer& Answer = PendingAnswers.emplace_back();
    // The list is kept as its place among the personality's lists, not as a pointer, so the entry
    // can be saved and looked up again when it is due.
    Answer.Lines = FindLineList(Lines);
    Answer.Blanks = Blanks;
    Answer.Location = Location;
    Answer.AskContext = Ask;
    ScheduleAnswer(Answer);
}

// Relies on QueueAnswer having appended its entry last: the flag is cleared on the back of the
// queue. The zero vector is only a filler, since the location is ignored once bAtLocation is
// false.
void ABwAIPlayer::QueueAnswerNoPlace(const TArray<FText>& Lines, const TMap<FString, FString>& Blanks)
{
    QueueAnswer(Lines, Blanks, FVector::ZeroVector);
    PendingAnswers.back().bAtLocation = false;
}

// Without match actions the queue is left untouched, so answers stay pending for a later call.
// Because delays are random, an answer queued second may fall due first; queue order holds only
// among those due in the same call.
void ABwAIPlayer::ReleaseDueAnswers(const double Now, const bool bMatchClock)
{
    IBwMatchActions* const GameMode = GetMatchActions();
    if (!GameMode)
    {
        return;
    }
    for (size_t Index = 0; Index < PendingAnswers.size();)
    {
        // Only skipped entries advance the index. After an erase the next entry has moved into
        // this position, so advancing there would pass it over.
        if (PendingAnswers[Index].bOnMatchClock != bMatchClock || PendingAnswers[Index].DueTime > Now)
        {
            ++Index;
            continue;
        }
        // Copied and removed before anything is said or approved, so the work below doesn't depend
        // on a reference into the array and can't meet this entry again.
        const FBwQueuedAnswer Answer = PendingAnswers[Index];
        PendingAnswers.erase(PendingAnswers.begin() + static_cast<std::ptrdiff_t>(Index));
        // When no line list is found nothing is said, but the merge approval further down still
        // goes out.
        if (const TArray<FText>* const Lines = GetLineList(Answer.Lines))
        {
            // The answer's ask rides on its line; the seat's own comes back after.
            const FBwAskContext Own = std::exchange(AskContext, Answer.AskContext);
            TrySay(*Lines, Answer.Blanks,
                   Answer.bAtLocation ? TOptional<FVector>(Answer.Location) : TOptional<FVector>(), true);
            AskContext = Own;
        }
        // Asked before the answer: the approval makes the merge at once, and the part it takes no longer stands.
        UBwAITeam* const Team = UBwAITeam::Get(this);
        const bool bEndsProject = Answer.bEndsProject && Team && Team->IsProjectAlive(Team->Project);
        if (Answer.MergeId != -1)
        {
            // A seat never states a reason when it declines.
            GameMode->GetMergeActions().AnswerMergeApproval(this, Answer.MergeId, Answer.bApprove, FBwMergeReason());
        }
        if (bEndsProject)
        {
            Team->EndProject("merged", true);
        }
    }
}

// Sorts a merge against the live team project into at most one of three cases, tested in order:
// bSent, then bOwn, then bTouches. With no live project all three stay false and the gain stays 0.
// Leader is expected to be non-null, as otherwise it would equal an anchor that has gone.
ABwAIPlayer::FBwProjectTouch ABwAIPlayer::TouchesProject(const ABwPlayerState* const Asker,
                                                         const ABwTowerBase* const Leader,
                                                         const TArray<ABwTowerBase*>& Feeders) const
{
    FBwProjectTouch Touch;
    const UBwAITeam* const Team = UBwAITeam::Get(this);
    if (!Team || !Team->IsProjectAlive(Team->Project))
    {
        return Touch;
    }
    const FBwTeamProject& Project = Team->Project;
    const ABwTowerBase* const Anchor = Project.Anchor.Get();
    const ABwTowerBase* const Part = Project.Part.Get();
    const auto Feeds = [&Feeders](const ABwTowerBase* Tower)
    { return Tower && std::find(Feeders.begin(), Feeders.end(), Tower) != Feeders.end(); };
    Touch.Merged = Project.Merged;
    Touch.Gain = Project.Gain;
    Touch.bSent = Project.PartnerAI.Get() == this && Leader == Anchor && Feeds(Part);
    // The person may merge the pair in either direction, anchor into part or part into anchor, but
    // with exactly one feeder. An extra feeder makes it a merge that merely touches the project.
    Touch.bOwn = !Touch.bSent && Project.LeadAI.Get() == this && Asker && Project.Person.Get() == Asker && Part &&
                 Feeders.size() == 1 &&
                 ((Leader == Anchor && Feeders[0] == Part) || (Leader == Part && Feeders[0] == Anchor));
    // What is left is a merge that would use up the anchor or the part in some other way, for
    // example a player feeding the part into a tower outside the project.
    Touch.bTouches =
        !Touch.bSent && !Touch.bOwn && (Leader == Anchor || (Part && Leader == Part) || Feeds(Anchor) || Feeds(Part));
    return Touch;
}

// Measures the gain, finds which of the seat's commitments the merge would cut into, turns that
// into a verdict and queues the reply. Commitments rank in a fixed order: income tower, team
// project, great tower, signature part, own merge plan. The verdict and the Plan text both follow
// it, so the reason spoken matches the one that decided.
void ABwAIPlayer::JudgeMergeRequest(const int32 MergeId, AController* const Requester, ABwTowerBase* const Leader,
                                    const TArray<ABwTowerBase*>& Feeders)
{
    using namespace BwAIPlayerAnswersPrivate;
    const UBwGameRules* const Rules = BwGetRules(this);
    if (!Rules || !GetMatchActions() || !Leader)
    {
        return;
    }
    const ABwPlayerState* const Player = GetAIPlayerState();
    const ABwPlayerState* const Asker = BwGetPlayerState(Requester);
    // The leader and each feeder as they stand now, which the merged tower is measured against.
    TArray<FBwLevelledTower> Parts = {Leader->GetEffectiveSpec()};
    for (const ABwTowerBase* const Feeder : Feeders)
    {
        Parts.push_back(Feeder->GetEffectiveSpec());
    }
    const FBwLevelledTower Merged = BwMergeTowerList(Leader, Feeders, Rules, Asker, nullptr);
    // A damage need of zero or less is taken to mean the needs haven't been worked out yet, as
    // when a request arrives before they are set.
    if (Needs.Damage <= 0.0f)
    {
        Needs = BwAITeamNeeds(WorkingPersonality, GetTeamMix());
    }
    const FBwMeasureGain Gain = BwMergeMeasureGain(WorkingPersonality, Needs, Merged, Parts, Rules);

    const auto IsMine = [Player](const ABwTowerBase* Tower) { return Player && Tower->GetOwningPlayer() == Player; };
    // Each side is named by the leader if it belongs there, else by the first feeder that does. If
    // a person's tower takes two of the seat's towers, Mine is the first of the two.
    const ABwTowerBase* Mine = IsMine(Leader) ? Leader : nullptr;
    const ABwTowerBase* Yours = IsMine(Leader) ? nullptr : Leader;
    for (const ABwTowerBase* const Feeder : Feeders)
    {
        Mine = Mine ? Mine : (IsMine(Feeder) ? Feeder : nullptr);
        Yours = Yours ? Yours : (IsMine(Feeder) ? nullptr : Feeder);
    }
    const FBwProjectTouch Project = TouchesProject(Asker, Leader, Feeders);
    const bool bTouchesPlan =
        MergePlan.First.IsValid() && MergePlan.Second.IsValid() &&
        (MergePlan.First.Get() == Leader || MergePlan.Second.Get() == Leader ||
         std::any_of(Feeders.begin(), Feeders.end(),
                     [this](const ABwTowerBase* Feeder)
                     { return MergePlan.First.Get() == Feeder || MergePlan.Second.Get() == Feeder; }));

    // An income tower among the seat's towers takes over as Mine, even if another of its towers
    // was found first, so the refusal names the tower it is about.
    bool bIncomeKeep = false;
    if (IsMine(Leader) && BwIsAIIncomeTower(Leader))
    {
        Mine = Leader;
        bIncomeKeep = true;
    }
    else
    {
        const auto Income =
            std::find_if(Feeders.begin(), Feeders.end(),
                         [&IsMine](const ABwTowerBase* Feeder) { return IsMine(Feeder) && BwIsAIIncomeTower(Feeder); });
        if (Income != Feeders.end())
        {
            Mine = *Income;
            bIncomeKeep = true;
        }
    }
    // A single feeder sharing the leader's primary trait is let through the great-tower rule, so
    // great towers can still be fed with their own kind.
    const bool bSameKindFeed = Feeders.size() == 1 && Leader->Spec.HasSamePrimaryTrait(Feeders[0]->Spec);
    const bool bGreatKeep = !bIncomeKeep && !Project.bTouches && Mine && IsMine(Mine) && Mine->HasSpec() &&
                            Mine->Spec.Generation >= BwAIGreatGeneration && !bSameKindFeed;

    // A part of the running signature plan is kept unless this very merge brings the signature nearer.
    const bool bSignatureKeep = !bIncomeKeep && !Project.bTouches && Mine && IsKeptForSignature(Mine) &&
                                !(Feeders.size() == 1 && Feeders[0] &&
                                  BwSignatureStepCount(Gain.Merged, Leader->Spec, Feeders[0]->Spec,
                                                       BwSignatureRecipeTraits(SignaturePlan->Fusion)) > 0);
    // The team's own merge is never turned down by the seats that make it.
    const bool bTeamMerge = Project.bSent || Project.bOwn;
    EBwVerdict Verdict = EBwVerdict::Yes;
    if (!bTeamMerge && (bIncomeKeep || bGreatKeep))
    {
        Verdict = EBwVerdict::NoKept;
    }
    else if (!bTeamMerge)
    {
        // A signature part counts as a plan worth 500%: only a merge that gains more takes it.
        constexpr float SignatureKeepWorth = 5.0f;
        // The worth the offer has to compete with, or -1 when nothing stands in its way. Only the
        // first match counts: if a merge touches a project with a gain of 0.4 and also the seat's
        // own merge plan, it is weighed against 0.4.
        const float PlanWorth = Project.bTouches ? Project.Gain
                                : bSignatureKeep ? SignatureKeepWorth
                                : bTouchesPlan   ? MergePlan.Worth
                                                 : -1.0f;
        Verdict = static_cast<EBwVerdict>(WorkingPersonality.JudgeMergeOffer(Gain.Gain, Gain.WeightedGain, PlanWorth));
    }
    const FBwAILines& Lines = Personality.Lines;
    // Indexed by EBwVerdict, so the entries stand in the order of its values.
    const TArray<FText>* const ByVerdict[] = {&Lines.SaysYes, &Lines.SaysYesOverPlan, &Lines.SaysNoWeak,
                                              &Lines.SaysNoStyle, &Lines.SaysNoSaved};
    FString Plan = MergePlan.Label;
    if (bIncomeKeep)
    {
        Plan = "the long game";
    }
    else if (Project.bTouches)
    {
        Plan = "the team's " + Project.Merged;
    }
    else if (bGreatKeep)
    {
        Plan = "my " + NameOf(Mine, this);
    }
    else if (bSignatureKeep)
    {
        Plan = "my " + BwFusionDisplayName(SignaturePlan->Fusion);
    }

    // The verdict is fixed here, but the match flow hears of it only when the queued answer is
    // released.
    FBwQueuedAnswer& Answer = PendingAnswers.emplace_back();
    Answer.MergeId = MergeId;
    Answer.bApprove = Verdict == EBwVerdict::Yes || Verdict == EBwVerdict::YesOverPlan;
    Answer.Lines = FindLineList(Project.bSent ? Lines.Sending : *ByVerdict[static_cast<int32>(Verdict)]);
    Answer.Blanks["player"] = Asker ? Asker->GetPlayerName() : FString();
    Answer.Blanks["mine"] = NameOf(Mine, this);
    Answer.Blanks["yours"] = NameOf(Yours, this);
    Answer.Blanks["merged"] = Project.bSent ? Project.Merged : Gain.Merged.DisplayName.ToString();
    Answer.Blanks["gain"] = BwGainWords(Gain.Gain);
    Answer.Blanks["plan"] = Plan;
    // Placed at the seat's own tower where it has one in the merge, otherwise at the leader, which
    // was checked for null on entry.
    Answer.Location = (Mine ? Mine : Leader)->GetActorLocation();
    Answer.bEndsProject = Project.bOwn;
    const bool bApprove = Answer.bApprove;
    ScheduleAnswer(Answer);
    // The outweighed merge plan is given up at the decision, not when the answer is spoken, so the
    // seat doesn't hold to it during the delay.
    if (Verdict == EBwVerdict::YesOverPlan)
    {
        MergePlan = FBwMergePlan();
    }
    UE_LOG(LogBwCore, Log, "%s (%s) judges %s's merge into %s: %d%% more to anyone, %d%% to it: %s.",
           Player ? *Player->GetPlayerName() : "", *Personality.Id.ToString(),
           Asker ? *Asker->GetPlayerName() : "someone", *Gain.Merged.DisplayName.ToString(), WholePercent(Gain.Gain),
           WholePercent(Gain.WeightedGain), bApprove ? "yes" : "no");
}
