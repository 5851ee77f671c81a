/*
 * Runs the AI team's shared project: one planned merge between an AI player's tower, the anchor,
 * and a part from another AI or a person, standing or still to build. FollowProject is the regular
 * step: it binds a part that was built, ends a project that broke or ran too long, and calls
 * ChooseProject once the rest is over. HandlePlanAnswer and HandlePlanWithdraw set whether the
 * person agrees. They all work on the single Project field, which PublishProject copies to the
 * game state. A PartDefIndex of -1 means the part is a standing tower.
 */
#include "AI/BwAIPlayer.h"
#include "AI/BwAIRules.h"
#include "AI/BwAITeam.h"
#include "AI/BwMergeGain.h"
#include "AI/BwTowerMeasures.h"
#include "BwLog.h"
#include "Engine/World.h"
#include "Players/BwMatchActions.h"
#include "Players/BwMergeTowerList.h"
#include "Players/BwTowersOnBar.h"
#include "TowerNumbers/BwMergeTowerSpecs.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "WorldActors/BwTowerRegistry.h"

#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Players/BwTeamProjectView.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Sim/State/BwSimulationClock.h"
#include "Theme/BwThemedNames.h"
#include "WorldActors/BwTowerBase.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace BwAITeamProjectsPrivate
{
// After a project ends, none starts for this long nor before this many waves have begun.
constexpr double ProjectRest = 30.0;
constexpr int32 ProjectRestWaves = 2;
// A project nobody agreed to ends after this many waves; one a person agreed to after twice as many.
constexpr int32 ProjectWaves = 6;
constexpr int32 AgreedProjectWaves = 12;
// How many towers the search weighs: anchors per AI, and standing parts per partner.
constexpr int32 Anchors = 4;
constexpr int32 Parts = 8;
// The team leaves a person this long after asking them anything.
constexpr double AskGap = 180.0;

// One pair the search weighs: the project it would start and its score.
struct FCandidate
{
    FBwTeamProject Project;
    float Score = 0.0f;
    // Set when the anchor already stands in a beam, which spares the final choice the search for a
    // beacon spot.
    bool bAnchorInBeam = false;
};

// A tower is held while a merge it belongs to is pending, which shows as a non-empty refusal text.
// Without a game mode nothing counts as held.
bool IsHeld(const IBwMatchActions* const GameMode, const ABwTowerBase* const Tower)
{
    return GameMode && !GameMode->GetMergeActions().GetPendingMergeRefusal(Tower).IsEmpty();
}

// Goes into the key of the score's whim; nine digits with leading zeros, so SimId 42 becomes
// 000000042.
FString Label(const ABwTowerBase& Tower)
{
    return FString::Printf("%09d", Tower.SimId);
}
} // namespace BwAITeamProjectsPrivate

void UBwAITeam::EndProject(const FString& Reason, const bool bMerged)
{
    using namespace BwAITeamProjectsPrivate;
    // One live pointer is enough to count and log a project that has lost the others; with none
    // left nothing is counted. This must run before the reset, which clears the name.
    if (Project.LeadAI.IsValid() || Project.Anchor.IsValid() || Project.PartnerAI.IsValid() || Project.Person.IsValid())
    {
        UE_LOG(LogBwCore, Log, "AI team project (%s) is over: %s.", *BwWithArticle(Project.Merged), *Reason);
        ++(bMerged ? ProjectsMerged : ProjectsDropped);
    }
    Project = FBwTeamProject();
    // Both limits must pass before the next project. One that ends at 200 seconds in wave 5 lets
    // the next start from 230 seconds on and not before wave 7.
    NextProjectTime = GetMatchTime() + ProjectRest;
    const ABwGameState* const State = BwGetGameState(GetWorld());
    NextProjectWave = (State ? State->WaveNumber : 0) + ProjectRestWaves;
    PublishProject();
}

void UBwAITeam::PublishProject()
{
    ABwGameState* const State = BwGetGameState(GetWorld());
    if (!State)
    {
        return;
    }
    FBwTeamProjectView View;
    // The view is built from scratch, so a project that is over is published as an empty view and
    // clears the last one.
    if (IsProjectAlive(Project))
    {
        const UBwGameRules* const Rules = BwGetRules(this);
        View.Anchor = Project.Anchor.Get();
        View.Part = Project.Part.Get();
        View.Owner = Project.LeadAI->GetAIPlayerState();
        View.Contributor = GetProjectPartner(Project);
        const int32 Kind = Project.PartDefIndex;
        // Only a part still to be built is published by its kind; a standing one is in View.Part.
        if (!View.Part && Rules && Kind >= 0 && Kind < static_cast<int32>(Rules->Towers.size()) && Rules->Towers[Kind])
        {
            View.PartKind = BwGetTowerDisplayName(Rules->Towers[Kind]->Spec, this);
        }
        View.Merged = Project.Merged;
        View.Id = Project.Id;
        View.bPersonAgreed = Project.bPersonAgreed;
    }
    State->TeamProject = View;
}

// Foresees a merge from two specs, for parts that don't stand yet; for standing towers the search
// uses GetMergedPair. With a player the stats include their skill rank and training, without one
// they are the plain level 1 stats.
FBwLevelledTower BwPlanMergedTower(const FBwLevelledTower& Anchor, const FBwLevelledTower& Part,
                                   const UBwGameRules& Rules, const FBwNamingRules* const Naming,
                                   const ABwPlayerState* const Player)
{
    FBwLevelledTower Merged;
    Merged.Spec = BwMergeTowerSpecs(Anchor, Part, Rules.Merge, Naming, &Rules.Levels);
    if (Player)
    {
        const FBwTraining Training = Player->GetTraining();
        Merged.Stats = BwGetTrainedTowerStats(Merged.Spec, 1, Player->GetSkillRank(Merged.Spec.Mastery.SkillNode),
                                              &Rules, &Training);
    }
    else
    {
        Merged.Stats = BwGetTowerStats(Merged.Spec, 1, 1, &Rules);
    }
    Merged.Level = 1;
    const int64 Sum = Anchor.Cost + Part.Cost;
    Merged.Cost = Sum < 0 ? std::numeric_limits<int64>::max() : Sum;
    return Merged;
}

void UBwAITeam::SetProjectPart(ABwTowerBase* const Tower)
{
    if (IsProjectAlive(Project) && !Project.Part.IsValid() && Tower)
    {
        Project.Part = Tower;
        // From here on the project rests on this one tower: with the index at -1, FollowProject
        // ends the project if the tower disappears instead of waiting for another to be built.
        Project.PartDefIndex = -1;
        PublishProject();
    }
}

// Matches by owner, display name without regard to case, and generation 0, so a merged tower isn't
// taken for the part. Of several matches the one nearest the anchor is bound. It does nothing for
// a part an AI partner has to build, as Project.Person is then null.
void UBwAITeam::WatchPartBuilt()
{
    const UBwGameRules* const Rules = BwGetGameState(GetWorld()) ? BwGetRules(this) : nullptr;
    const ABwPlayerState* const Person = Project.Person.Get();
    const int32 Kind = Project.PartDefIndex;
    if (!Rules || !IsProjectAlive(Project) || !Person || Project.Part.IsValid() || Kind < 0 ||
        Kind >= static_cast<int32>(Rules->Towers.size()) || !Rules->Towers[Kind])
    {
        return;
    }
    const FString Name = Rules->Towers[Kind]->Spec.DisplayName.ToString();
    const FVector Anchor = Project.Anchor.IsValid() ? Project.Anchor->GetActorLocation() : FVector::ZeroVector;
    ABwTowerBase* Nearest = nullptr;
    double NearestSq = 0.0;
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
    {
        if (!Tower->HasSpec() || Tower->IsActorBeingDestroyed() || Tower->GetOwningPlayer() != Person ||
            Tower->Spec.Generation != 0 || !Tower->Spec.DisplayName.ToString().Equals(Name, ESearchCase::IgnoreCase))
        {
            continue;
        }
        const double Sq = FVector::DistSquared2D(Tower->GetActorLocation(), Anchor);
        if (!Nearest || Sq < NearestSq)
        {
            Nearest = Tower;
            NearestSq = Sq;
        }
    }
    if (Nearest)
    {
        UE_LOG(LogBwCore, Log, "AI team project (%s): %s built the part, %s.", *BwWithArticle(Project.Merged),
               *Person->GetPlayerName(), *BwWithArticle(Name));
        SetProjectPart(Nearest);
    }
}

void UBwAITeam::NoteAsked(ABwPlayerState* const Person)
{
    // ChooseProject passes null here when the partner is an AI.
    if (!Person)
    {
        return;
    }
    const double Now = GetMatchTime();
    const auto Found = std::find_if(LastAskedAt.begin(), LastAskedAt.end(),
                                    [Person](const auto& Entry) { return Entry.first.Get() == Person; });
    if (Found != LastAskedAt.end())
    {
        Found->second = Now;
    }
    else
    {
        LastAskedAt.emplace_back(Person, Now);
    }
}

// Someone never asked has no entry and may be asked at once. Someone asked at 100 seconds may be
// asked again from 280 on.
bool UBwAITeam::MayAsk(const ABwPlayerState* const Person) const
{
    const double Now = GetMatchTime();
    return std::none_of(LastAskedAt.begin(), LastAskedAt.end(),
                        [Person, Now](const auto& Entry) {
                            return Entry.first.Get() == Person && Now - Entry.second < BwAITeamProjectsPrivate::AskGap;
                        });
}

TArray<ABwPlayerState*> UBwAITeam::GetAskablePeople() const
{
    TArray<ABwPlayerState*> People;
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (!State || State->bWatching)
    {
        return People;
    }
    for (APlayerState* const Entry : State->PlayerArray)
    {
        ABwPlayerState* const Person = Cast<ABwPlayerState>(Entry);
        if (Person && !Person->IsABot() && MayAsk(Person))
        {
            People.push_back(Person);
        }
    }
    return People;
}

void UBwAITeam::FollowProject(const TArray<ABwAIPlayer*>& Players)
{
    using namespace BwAITeamProjectsPrivate;
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const UBwGameRules* const Rules = State ? BwGetRules(this) : nullptr;
    if (!Rules)
    {
        return;
    }
    // Runs before the checks below so that a part just built is bound before the project is
    // judged.
    WatchPartBuilt();
    if (Project.LeadAI.IsValid() || Project.Anchor.IsValid())
    {
        const ABwAIPlayer* const Lead = Project.LeadAI.Get();
        const ABwTowerBase* const Anchor = Project.Anchor.Get();
        const ABwPlayerState* const Partner = GetProjectPartner(Project);
        const ABwTowerBase* const Part = Project.Part.Get();
        // A project breaks when the lead or the anchor is gone, the anchor changed hands, or there
        // is no partner. A known part must still be the partner's; an unknown one is fine only
        // while a kind to build is set.
        const bool bGone = !Lead || !Anchor || Anchor->GetOwningPlayer() != Lead->GetAIPlayerState() || !Partner ||
                           (Part ? Part->GetOwningPlayer() != Partner : Project.PartDefIndex == -1);
        // A project begun in wave 3 ends in wave 9, or in wave 15 once the person agreed.
        const int32 Waves = Project.bPersonAgreed ? AgreedProjectWaves : ProjectWaves;
        if (bGone)
        {
            EndProject("its towers are gone", false);
        }
        else if (IsProjectAlive(Project) && State->WaveNumber - Project.StartWave >= Waves)
        {
            EndProject("it took too long", false);
        }
    }
    // EndProject has just moved both limits ahead when a project ended above, so no new one starts
    // in the same call.
    const bool bTime = GetMatchTime() >= NextProjectTime && State->WaveNumber >= NextProjectWave;
    const bool bPartners = Players.size() >= 2 || (Players.size() == 1 && !GetAskablePeople().empty());
    if (!IsProjectAlive(Project) && bTime && bPartners)
    {
        ChooseProject(Players, *Rules);
    }
}

// Builds a scored candidate for each pair that gains enough, sorts them and takes the best one
// whose anchor can be beamed. Leads and anchors are narrowed down first, as each anchor is weighed
// against the towers and buildable kinds of its possible partners.
void UBwAITeam::ChooseProject(const TArray<ABwAIPlayer*>& Players, const UBwGameRules& Rules)
{
    using namespace BwAITeamProjectsPrivate;
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const IBwMatchActions* const GameMode = BwMatchActionsOf(GetWorld());
    if (!State || !GameMode || Players.empty())
    {
        return;
    }
    const FBwAIBoard& Board = GetBoard();
    // A copy, so later GetBoard calls inside the loops, as in IsLastOfKind, can't change it
    // midway.
    const TArray<FBwBeaconBeam> Beams = Board.Beams;
    const int64 Fighters = static_cast<int64>(Board.Fighters.size());
    const int64 BeaconRoom = 3 * static_cast<int64>(Board.Beacons.size());
    TSet<FString> NamesInPlay;
    const TArray<ABwTowerBase*> Towers = UBwTowerRegistry::GetTowers(this);
    for (const ABwTowerBase* const Tower : Towers)
    {
        if (Tower->HasSpec())
        {
            NamesInPlay.insert(Tower->Spec.DisplayName.ToString().ToLower());
        }
    }
    const uint32 Seed = static_cast<uint32>(Players[0]->MatchSeed);
    const FBwNamingRules* const Naming = BwGetActiveThemeNamingRules(this);
    const TArray<ABwPlayerState*> People = GetAskablePeople();
    const auto TowersOf = [&](const ABwPlayerState* Owner, const auto& Keep)
    {
        TArray<ABwTowerBase*> Owned;
        for (ABwTowerBase* const Tower : Towers)
        {
            if (Tower->HasSpec() && !Tower->IsActorBeingDestroyed() && Tower->GetOwningPlayer() == Owner &&
                !IsHeld(GameMode, Tower) && Keep(*Tower))
            {
                Owned.push_back(Tower);
            }
        }
        return Owned;
    };

    TArray<FCandidate> Candidates;
    for (ABwAIPlayer* const Lead : Players)
    {
        ABwPlayerState* const LeadPlayer = Lead->GetAIPlayerState();
        // Such an AI leads no project, but can still be a partner in another's.
        if (Lead->Personality.Merging < 1.0f || !LeadPlayer)
        {
            continue;
        }
        const TArray<ABwTowerBase*> LeadAnchors = Lead->BestTowers(
            TowersOf(LeadPlayer, [](const ABwTowerBase& Tower)
                     { return Tower.Spec.Delivery != EBwDelivery::None && Tower.Spec.Generation <= 2; }),
            Anchors);
        for (ABwTowerBase* const Anchor : LeadAnchors)
        {
            const bool bInBeam = Anchor->StandsInBeam(Beams, Rules.Merge);
            // An anchor outside a beam is weighed only while there are more than three fighters
            // per beacon: with 2 beacons, 6 fighters skip it and 7 let it through.
            if (!bInBeam && BeaconRoom >= Fighters)
            {
                continue;
            }
            const FBwMeasureMix AnchorMix = GetTowerMeasures(*Anchor);
            TArray<std::pair<ABwAIPlayer*, ABwPlayerState*>> Partners;
            for (ABwAIPlayer* const Other : Players)
            {
                if (Other != Lead && Other->GetAIPlayerState())
                {
                    Partners.emplace_back(Other, Other->GetAIPlayerState());
                }
            }
            for (ABwPlayerState* const Person : People)
            {
                // A null AI marks the partner as a person; the code below branches on it.
                Partners.emplace_back(nullptr, Person);
            }
            for (const auto& Pair : Partners)
            {
                // Named, not bound: the lambda below takes them, and a structured binding can't be captured here.
                auto* const PartnerAI = Pair.first;
                auto* const Partner = Pair.second;
                const TArray<ABwTowerBase*> Standing = Lead->BestTowers(
                    TowersOf(Partner, [](const ABwTowerBase& Tower) { return Tower.Spec.Generation < 12; }), Parts);
                const auto AddCandidate = [&](ABwTowerBase* const Part, const int32 Kind, const FString& Name,
                                              const FString& PartLabel, const FBwMeasureMix& MergedMix,
                                              const FBwMeasureMix& PartMix)
                {
                    const FBwMeasureGain Gain =
                        BwMeasureGain(Lead->WorkingPersonality, Lead->Needs, MergedMix, {AnchorMix, PartMix});
                    if (Gain.Gain < Rules.AIProjectGain)
                    {
                        return;
                    }
                    // ProjectCount goes up when a project starts, so the next search draws its
                    // whims from new keys, while repeated searches in between use the same ones.
                    const FString Key = FString::Printf("%d %s+%s", ProjectCount, *Label(*Anchor), *PartLabel);
                    const float Whim = BwAIWhim(Seed, Key, 0.3f);
                    // A merged tower whose name is already on the board scores 0.6 of one that
                    // would be new.
                    const float Known = NamesInPlay.contains(Name.ToLower()) ? 0.6f : 1.0f;
                    FCandidate& Candidate = Candidates.emplace_back();
                    Candidate.Project.LeadAI = Lead;
                    Candidate.Project.Anchor = Anchor;
                    Candidate.Project.PartnerAI = PartnerAI;
                    Candidate.Project.Person = PartnerAI ? nullptr : Partner;
                    Candidate.Project.Part = Part;
                    Candidate.Project.PartDefIndex = Kind;
                    Candidate.Project.Merged = Name;
                    Candidate.Project.Gain = Gain.Gain;
                    // With a gain of 0.4, a weighted gain of 0.2 and a whim of 1, a standing part
                    // for a beamed anchor and a new name scores 0.6 * 0.75 * 1.5 = 0.675. A part
                    // to build, an anchor outside a beam and a known name score 0.6 * 0.5 * 0.6 =
                    // 0.18. A negative weighted gain counts as 0.
                    Candidate.Score = (Gain.Gain + std::max(Gain.WeightedGain, 0.0f)) * (bInBeam ? 0.75f : 0.5f) *
                                      (Whim * Known * (Part ? 1.5f : 1.0f));
                    Candidate.bAnchorInBeam = bInBeam;
                };
                for (ABwTowerBase* const Part : Standing)
                {
                    // RemembersRefusal may have to build a merged tower, so it is asked last and
                    // only for people.
                    if (IsLastOfKind(Part) || BwIsAIIncomeTower(Part) ||
                        (!PartnerAI && RemembersRefusal(*Anchor, *Part)))
                    {
                        continue;
                    }
                    // The lead's rank and training are used because the merged tower would be the
                    // lead's.
                    const std::shared_ptr<const FBwMergeResult> Merged = GetMergedPair(*Anchor, *Part, LeadPlayer);
                    AddCandidate(Part, -1, Merged->Merged.Spec.DisplayName.ToString(), Label(*Part), Merged->Measures,
                                 GetTowerMeasures(*Part));
                }
                // Kinds the partner could build as the part: a person only what is on their bar and in reach. An
                // AI partner running its signature plan builds no project part, so a kind would wait on it for good.
                if (PartnerAI && PartnerAI->IsPursuingSignature())
                {
                    continue;
                }
                // Left empty for an AI partner, for whom the kind check below looks at income
                // instead.
                TArray<int32> Bar;
                int64 Gold = 0;
                if (!PartnerAI)
                {
                    const TSet<FName> Benched(Partner->BenchedTowers.begin(), Partner->BenchedTowers.end());
                    Bar = BwTowersOnBar(State->GetAvailableTowers(), &Rules, Benched);
                    Gold = State->GetGoldFor(Partner);
                }
                for (int32 Kind = 0; Kind < static_cast<int32>(Rules.Towers.size()); ++Kind)
                {
                    const UBwTowerDefinition* const Definition = Rules.Towers[Kind];
                    if (!Definition || !State->IsTowerAvailable(Definition) ||
                        (PartnerAI ? Definition->Spec.HasTrait(EBwTrait::Income) != nullptr
                                   : !Definition->Spec.MayBeAskedOf(Kind, Gold, Bar)))
                    {
                        continue;
                    }
                    const FBwTowerSpec& Spec = Definition->Spec;
                    const FBwTraining Training = Partner->GetTraining();
                    // The part is measured with its partner's training, the merged tower below
                    // with the lead's, as each would own it.
                    const FBwMeasureMix PartMix =
                        BwTowerMeasures(Spec,
                                        BwGetTrainedTowerStats(Spec, 1, Partner->GetSkillRank(Spec.Mastery.SkillNode),
                                                               &Rules, &Training),
                                        &Rules);
                    FBwLevelledTower PartTower;
                    PartTower.Spec = Spec;
                    PartTower.Stats = BwGetTowerStats(Spec, 1, 1, &Rules);
                    PartTower.Cost = Spec.Cost;
                    const FBwLevelledTower Merged =
                        BwPlanMergedTower(Anchor->GetEffectiveSpec(), PartTower, Rules, Naming, LeadPlayer);
                    if (!PartnerAI && RemembersRefusalOfKind(Partner, PartTower, Merged))
                    {
                        continue;
                    }
                    AddCandidate(nullptr, Kind, Merged.Spec.DisplayName.ToString(), Spec.DisplayName.ToString(),
                                 BwTowerMeasures(Merged.Spec, Merged.Stats, &Rules), PartMix);
                }
            }
        }
    }
    // Equal scores fall back to the name, and equal names keep the search order, so the same
    // candidates in the same order give the same choice.
    std::stable_sort(Candidates.begin(), Candidates.end(),
                     [](const FCandidate& A, const FCandidate& B)
                     {
                         if (A.Score != B.Score)
                         {
                             return A.Score > B.Score;
                         }
                         return A.Project.Merged.Compare(B.Project.Merged, ESearchCase::IgnoreCase) < 0;
                     });
    const int32 BeaconIndex = BwFindBeaconIndex(Rules, *State);
    const FCandidate* Chosen = nullptr;
    // Whether an anchor can be beamed is asked once per anchor in a search: the spot search is the dear part.
    TArray<std::pair<const ABwTowerBase*, bool>> Beamable;
    for (const FCandidate& Candidate : Candidates)
    {
        ABwAIPlayer* const Lead = Candidate.Project.LeadAI.Get();
        ABwTowerBase* const Anchor = Candidate.Project.Anchor.Get();
        const auto Known = std::find_if(Beamable.begin(), Beamable.end(),
                                        [Anchor](const auto& Entry) { return Entry.first == Anchor; });
        // An anchor that failed once stays in the list as false, so its other candidates are
        // dropped without a new search.
        bool bBeamable = Candidate.bAnchorInBeam || (Known != Beamable.end() && Known->second);
        if (!Candidate.bAnchorInBeam && Known == Beamable.end())
        {
            TArray<FVector> Spots;
            // The cheap check comes first: spots are searched only if the anchor stands in none of
            // the lead's beams and there is a beacon to build.
            bBeamable = Anchor->StandsInBeam(Lead->GetBeams(), Rules.Merge) ||
                        (BeaconIndex != -1 && Lead->FindBeamSpots(Anchor->GetActorLocation(),
                                                                  Anchor->Spec.FootprintRadius, BeaconIndex, Spots));
            Beamable.emplace_back(Anchor, bBeamable);
        }
        if (bBeamable)
        {
            Chosen = &Candidate;
            break;
        }
    }
    if (!Chosen)
    {
        // Without this pause the costly search would run again at the next FollowProject call.
        // Only the time is moved; the wave limit stays.
        NextProjectTime = GetMatchTime() + ProjectRest;
        return;
    }
    Project = Chosen->Project;
    // Set after the copy, which would overwrite them. The new id lets HandlePlanAnswer tell this
    // plan from earlier ones.
    Project.StartWave = State->WaveNumber;
    Project.Id = ++LastProjectId;
    ++ProjectCount;
    ++ProjectsStarted;
    NoteAsked(Project.Person.Get());
    const ABwPlayerState* const Partner = GetProjectPartner(Project);
    // With no standing part the index is a checked kind, since candidates carry -1 only together
    // with a part.
    const FString PartName = Project.Part.IsValid()
                                 ? BwGetTowerDisplayName(Project.Part->Spec, this)
                                 : BwGetTowerDisplayName(Rules.Towers[Project.PartDefIndex]->Spec, this);
    UE_LOG(LogBwCore, Log, "AI team project: %s's %s and %s's %s%s into %s (%d%% more than the two apart).",
           *Project.LeadAI->GetAIPlayerState()->GetPlayerName(), *Project.Anchor->Spec.DisplayName.ToString(),
           Partner ? *Partner->GetPlayerName() : "", *PartName, Project.Part.IsValid() ? "" : " (to build)",
           *BwWithArticle(Project.Merged), static_cast<int32>(std::floor(Project.Gain * 100.0f + 0.5f)));
    Project.LeadAI->AnnounceProject(PartName);
}

// Takes an answer only while the person has not agreed, and only from the person the project is
// for; the id turns away an answer to an earlier plan. A yes lengthens the project's time and lets
// IsPlannedMerge accept the merge.
void UBwAITeam::HandlePlanAnswer(ABwPlayerState* const Person, const int32 PlanId, const bool bYes)
{
    const UBwGameRules* const Rules = BwGetGameState(GetWorld()) ? BwGetRules(this) : nullptr;
    ABwAIPlayer* const Lead = Project.LeadAI.Get();
    if (!IsProjectAlive(Project) || PlanId != Project.Id || !Person || Project.Person.Get() != Person ||
        Project.bPersonAgreed || !Lead || !Rules)
    {
        return;
    }
    FString PartName;
    if (const ABwTowerBase* const Part = Project.Part.Get())
    {
        PartName = BwGetTowerDisplayName(Part->Spec, this);
    }
    else if (Project.PartDefIndex >= 0 && Project.PartDefIndex < static_cast<int32>(Rules->Towers.size()) &&
             Rules->Towers[Project.PartDefIndex])
    {
        PartName = BwGetTowerDisplayName(Rules->Towers[Project.PartDefIndex]->Spec, this);
    }
    TMap<FString, FString> Blanks;
    Blanks["player"] = Person->GetPlayerName();
    Blanks["mine"] = BwGetTowerDisplayName(Project.Anchor->Spec, this);
    Blanks["yours"] = PartName;
    Blanks["merged"] = Project.Merged;
    UE_LOG(LogBwCore, Log, "%s %s the team's plan for %s.", *Person->GetPlayerName(), bYes ? "agrees to" : "turns down",
           *BwWithArticle(Project.Merged));
    // The place and the names above are read before EndProject, which clears the project they come
    // from.
    const FVector Where = Project.Anchor->GetActorLocation();
    if (bYes)
    {
        Project.bPersonAgreed = true;
        Lead->QueueAnswer(Lead->Personality.Lines.PlanAgreed, Blanks, Where);
        PublishProject();
        return;
    }
    Lead->QueueAnswer(Lead->Personality.Lines.TheySayNo, Blanks, Where);
    // The gap runs anew from the no, so a person who answers late isn't asked again at once.
    NoteAsked(Person);
    EndProject("the person turned it down", false);
}

// The project lives on and can be agreed to again, but its time limit falls back to the shorter
// one. Begun in wave 3 and withdrawn in wave 10, it has run 7 waves and ends at the next
// FollowProject.
void UBwAITeam::HandlePlanWithdraw(ABwPlayerState* const Person, const int32 PlanId)
{
    if (!IsProjectAlive(Project) || PlanId != Project.Id || !Person || Project.Person.Get() != Person ||
        !Project.bPersonAgreed)
    {
        return;
    }
    UE_LOG(LogBwCore, Log, "%s takes back their yes to the team's plan for %s.", *Person->GetPlayerName(),
           *BwWithArticle(Project.Merged));
    Project.bPersonAgreed = false;
    PublishProject();
}
