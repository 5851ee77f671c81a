/*
 * The planners here fill one list of options for an AI seat, and ActOrSave then picks from it: it
 * either holds the gold for a dearer option or runs the acts in order until one succeeds. Plain
 * builds, levels and feeders are valued as worth per gold so they compare directly, while urgent
 * kinds carry a fixed value that lifts them above those. An act is a closure that reports success
 * with an empty string and a refusal with a text. The planners append to the list, and the match
 * changes only when an act runs. Saving state lives in the seat between calls, and an option's
 * Kind text tells whether the goal is still the same.
 */
#include "AI/BwAIOption.h"
#include "AI/BwAIPlayer.h"
#include "AI/BwAIRules.h"
#include "AI/BwAITeam.h"
#include "AI/BwTowerMeasures.h"
#include "BwLog.h"
#include "Engine/World.h"
#include "FrameProfile/BwFrameProfile.h"
#include "Players/BwGameState.h"
#include "Players/BwMatchActions.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "Sim/State/BwSimulationClock.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwNumberText.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>

namespace BwAIPlayerPlansPrivate
{
// The build planner places its three best kinds per gold.
constexpr int32 BuildOptions = 3;
// Each copy of a never-merged fighter kind on the board makes another one worth less.
constexpr float DuplicateDiscount = 0.35f;
// The whim is keyed by match seed, seat and kind name rather than by the think, so a seat's taste
// does not depend on when it plans.
constexpr float KindWhimSpread = 0.15f;
// In a signature puzzle, a kind that brings a recipe trait none of the seat's towers has yet.
constexpr float MissingTraitFactor = 3.0f;

// The traits of the puzzle's signature recipes that none of the AI's own towers carries yet; empty outside a
// signature puzzle.
TArray<EBwTrait> MissingSignatureTraits(const ABwAIPlayer& AI)
{
    TArray<EBwTrait> Missing;
    const TArray<EBwTrait> PuzzleTraits = BwPuzzleSignatureTraits(AI);
    // No puzzle traits means no recipe to serve, so the empty list leaves the build values in
    // PlanBuilds untouched.
    if (PuzzleTraits.empty())
    {
        return Missing;
    }
    const TArray<ABwTowerBase*> Own = AI.GetOwnTowers();
    for (const EBwTrait Trait : BwSignatureTraitsWithin(PuzzleTraits))
    {
        // One tower with the trait is enough; a second carrier would not bring the recipe any
        // closer.
        const bool bHeld = std::any_of(
            Own.begin(), Own.end(), [Trait](const ABwTowerBase* const Tower) { return Tower->Spec.HasTrait(Trait); });
        if (!bHeld)
        {
            Missing.push_back(Trait);
        }
    }
    return Missing;
}
// The most refused spots a seat remembers.
constexpr int32 MaxRefusedSpots = 12;
// Saving for one kind goes on for this many waves; then the seat acts on what it can afford.
constexpr int32 SavingWaves = 3;
// Without merges by value, feeders are built while fewer than this stand.
constexpr int32 MostFeeders = 8;

// A build option that serves someone else's wish ("for the team's ...", "where ... asked"): its texts name it.
FBwAIOption& AddPlacedBuildOption(TArray<FBwAIOption>& Options, const float Value, const int64 Cost,
                                  const FString& Kind, const FString& Shown, const FVector& Location,
                                  const FString& ForWhom, const FString& Reason, const int32 TowerIndex)
{
    // The returned reference points into Options, so a caller must finish the option before
    // anything else is appended, as growth may move the elements. Act is left unset here, and
    // ActOrSave passes over an option without one, so each caller has to supply it.
    FBwAIOption& Option = Options.emplace_back();
    Option.Value = Value;
    Option.Cost = Cost;
    Option.Kind = Kind;
    Option.Description = FString::Printf("build a %s at (%.0f, %.0f), %s", *Shown, Location.X, Location.Y, *ForWhom);
    Option.Subject = FString::Printf("%s %s", *BwWithArticle(Shown), *ForWhom);
    Option.Announce = "Building " + Option.Subject;
    Option.Reason = Reason;
    Option.Location = Location;
    Option.TowerIndex = TowerIndex;
    return Option;
}

// The ways a tower's next level may take: each branch at a branch point, else none (-1).
TArray<int32> NextLevelBranches(const ABwTowerBase& Tower)
{
    const FBwTowerSpec& Spec = Tower.Spec;
    TArray<int32> Branches;
    // A branch point gives one entry per branch, numbered from 0. With three branches the result
    // is 0, 1, 2.
    if (!Spec.Traits.empty() && Spec.IsBranchPointAt(Tower.Tier))
    {
        for (int32 Branch = 0; Branch < static_cast<int32>(Spec.Branches.size()); ++Branch)
        {
            Branches.push_back(Branch);
        }
    }
    else
    {
        // The single -1 keeps the callers' loops uniform: they run once and pass -1 on as "no
        // branch".
        Branches.push_back(-1);
    }
    return Branches;
}

// The act of raising a tower by a level: the tower may be gone by the time it runs.
TFunction<FString()> MakeUpgradeAct(ABwAIPlayer& AI, ABwTowerBase& Tower, const int32 Branch)
{
    // The tower is held weakly and looked up again when the act runs, so a tower destroyed since
    // planning gives a refusal text instead of a dangling pointer. The seat is captured by plain
    // reference and must therefore outlive the option.
    return [&AI, Weak = TWeakObjectPtr<ABwTowerBase>(&Tower), Branch]() -> FString
    {
        IBwMatchActions* const GameMode = BwMatchActionsOf(AI.GetWorld());
        ABwTowerBase* const Target = Weak.Get();
        if (!Target || Target->IsActorBeingDestroyed())
        {
            return "The tower is gone.";
        }
        // The result of TryUpgradeTower is passed through unchanged, because ActOrSave reads an
        // empty string as success and moves on to the next option on any other text.
        return GameMode ? GameMode->TryUpgradeTower(&AI, Target, Branch) : FString("There is no game.");
    };
}

// One possible investment, in one of two forms: a new tower has TowerIndex set and Tower null,
// while a level of a standing tower has Tower set and TowerIndex left at -1. PlanIncome tells them
// apart by Tower. Return ranks the candidates, PaybackWaves only feeds the texts, and Key settles
// ties.
struct FIncomeCandidate
{
    float Return = 0.0f;
    int64 Cost = 0;
    int32 PaybackWaves = 0;
    int32 TowerIndex = -1;
    ABwTowerBase* Tower = nullptr;
    int32 Branch = -1;
    FString Key;
};

// The number of waves until Cost is earned back, rounded up, plus the waves before the income
// starts. Cost 250 at 100 per wave gives (250 + 99) / 100 = 3, and with 2 waves of waiting the
// answer is 5.
int32 PaybackOf(const int64 Cost, const int64 Gain, const int32 Waiting)
{
    // A payback this far off reads as never.
    constexpr int64 NeverWaves = 999;
    // A gain of zero or less is counted as 1, which avoids a division by zero and lets the cap
    // below deal with the long payback.
    const int64 Per = std::max<int64>(Gain, 1);
    // The cap is applied in 64 bits before the cast, so a huge cost cannot overflow the int32.
    // Waiting is added after it, so the result can pass 999 by that much.
    return static_cast<int32>(std::min((Cost + Per - 1) / Per, NeverWaves)) + Waiting;
}

} // namespace BwAIPlayerPlansPrivate

// ---- The save gate

EBwAIAct ABwAIPlayer::ActOrSave(int64& OutPrice)
{
    using namespace BwAIPlayerPlansPrivate;
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (!State)
    {
        return EBwAIAct::Nothing;
    }
    // Cleared at the start of every plan, so a target from an earlier call cannot linger; it is
    // set again only on the path that returns Saving.
    SavingTarget = 0;
    TArray<FBwAIOption> Options;
    {
        // The timer sits in its own block so that it covers planning and sorting but not the acts
        // that follow.
        const FBwScopedPhaseTimer Timer(EBwFramePhase::AIChoices);
        PlanBuilds(Options);
        PlanUpgrades(Options);
        PlanIncome(Options);
        PlanBeams(Options);
        PlanSignatureParts(Options);
        PlanFeeding(Options);
        // The cap needs the complete list, since it weighs options from different planners, and it
        // comes before the sort so that the order reflects its result.
        BwCapByFeeding(Options);
        BwSortAIOptions(Options);
    }
    const ABwPlayerState* const Player = GetAIPlayerState();
    const FString Name = Player ? Player->GetPlayerName() : FString();
    // The boss reserve is taken off once, here, and both the choice to save and the affordability
    // test in the loop below use this same figure.
    const int64 Gold = GetSpendableGold() - GetBossReserve();
    const FBwSaveChoice Choice = BwChooseSaveOrAct(Options, Gold);
    bool bSave = Choice.bSave;
    const int32 Wave = State->WaveNumber;
    const UBwAITeam* const Team = UBwAITeam::Get(this);
    // Saving is a risk when the defence is thin, so a wish to save can be overruled here. The
    // check needs the switch to be on as well as the option and the choice to qualify.
    if (BwDefenceCheckApplies(Options, Choice, Team && Team->IsSeatFundingOn()) && BwAISwitchOn("BwAISaveGate"))
    {
        // The fighter count matters only through wave 8; later waves pass 0 and rely on the
        // pressure test alone. In wave 1 the seat is not treated as pressed, so there the decision
        // rests on the count.
        const int32 Fighters = Wave > 8 ? 0 : CountFighters();
        const bool bPressed = Wave > 8 ? IsHardPressed() : (Wave >= 2 && IsHardPressed());
        if (!BwAIMaySave(bPressed, Wave, Fighters))
        {
            // Dropping the wish to save also empties SavingKind below, so a later return to the
            // same goal starts its wave count afresh.
            bSave = false;
            UE_LOG(LogBwCore, Verbose,
                   "%s does not save up to %s (%lld gold): its defence is short (%d fighters in wave %d).", *Name,
                   *Options[Choice.Best].Description, static_cast<long long>(Options[Choice.Best].Cost), Fighters,
                   Wave);
        }
    }
    if (bSave)
    {
        const FBwAIOption& Best = Options[Choice.Best];
        // Only a change of goal restarts the wave count and is announced. While the best option
        // keeps its Kind, SavingSinceWave stays, even if the spot or the price has moved in
        // between.
        if (!SavingKind.Equals(Best.Kind, ESearchCase::IgnoreCase))
        {
            SavingKind = Best.Kind;
            SavingSinceWave = Wave;
            UE_LOG(LogBwCore, Log, "%s (%s) saves up to %s (%lld gold).", *Name, *Personality.Id.ToString(),
                   *Best.Description, static_cast<long long>(Best.Cost));
            SayWithReason(FString::Printf("Saving for %s (%s)", *Best.Subject,
                                          *BwWholeNumberString(static_cast<double>(Best.Cost))),
                          Best.Location, "it's worth more than anything I can afford now");
        }
        // An option without a tower index places nothing, so any build intent still shown from
        // before is taken away instead.
        if (Best.TowerIndex == -1)
        {
            ClearIntent();
        }
        else
        {
            ShowBuildIntent(Best.TowerIndex, Best.Location);
        }
        // Saving that began in wave 5 holds through waves 5, 6 and 7; in wave 8 the difference is
        // 3 and control falls through to spending. Team and signature steps have no such limit.
        // SavingKind is kept on that fall-through, so the next think does not start another three
        // waves for the same goal.
        if (Wave - SavingSinceWave < SavingWaves || Best.bTeamStep || Best.bSignatureStep)
        {
            SavingTarget = Best.Cost;
            return EBwAIAct::Saving;
        }
    }
    else
    {
        SavingKind.Empty();
    }
    // Reached both when the seat does not save and when it has saved too long. In the second case
    // this removes the intent that was shown a few steps above.
    ClearIntent();
    // The list is sorted, so the first option that is affordable and accepted wins. A refusal is
    // not final: the loop simply tries the next one, and at most one act succeeds per call.
    for (const FBwAIOption& Option : Options)
    {
        if (Option.Value <= 0.0f || Option.Cost > Gold || !Option.Act)
        {
            continue;
        }
        // The act may change the seat and the board, so everything announced afterwards comes from
        // texts that were composed at planning time.
        const FString Refusal = Option.Act();
        if (Refusal.IsEmpty())
        {
            UE_LOG(LogBwCore, Log, "%s (%s): %s.", *Name, *Personality.Id.ToString(), *Option.Description);
            SayWithReason(Option.Announce, Option.Location, Option.Reason);
            // OutPrice is written on this path alone; a caller may read it only when the result is
            // Acted.
            OutPrice = Option.Cost;
            return EBwAIAct::Acted;
        }
        UE_LOG(LogBwCore, Verbose, "%s couldn't %s: %s", *Name, *Option.Description, *Refusal);
    }
    return EBwAIAct::Nothing;
}

// ---- The build planner

void ABwAIPlayer::PlanBuilds(TArray<FBwAIOption>& Options)
{
    using namespace BwAIPlayerPlansPrivate;
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const UBwGameRules* const Rules = BwGetRules(this);
    const ABwPlayerState* const Player = GetAIPlayerState();
    UBwAITeam* const Team = UBwAITeam::Get(this);
    if (!State || !Rules || !Player)
    {
        return;
    }
    int32 OwnBeacons = 0;
    // The call also fills OwnBeacons, which later divides the worth of another beacon.
    const bool bEnoughBeacons = HasEnoughBeacons(OwnBeacons);
    const FBwTraining Training = Player->GetTraining();
    const TArray<EBwTrait> Missing = MissingSignatureTraits(*this);
    TArray<FBwBuildCandidate> Candidates;
    for (int32 Index = 0; Index < static_cast<int32>(Rules->Towers.size()); ++Index)
    {
        const UBwTowerDefinition* const Kind = Rules->Towers[Index];
        if (!Kind || !State->IsTowerAvailable(Kind))
        {
            continue;
        }
        const FBwTowerSpec& Spec = Kind->Spec;
        const bool bFighter = Spec.IsFighter();
        // Two sorts of kind pass: fighters, and aura towers while the seat still wants beacons.
        // Other kinds, such as pure income towers, are left to their own planners.
        if (!bFighter && (!Spec.HasTrait(EBwTrait::Aura) || bEnoughBeacons))
        {
            continue;
        }
        // Stats are taken at level 1 with this player's skill rank and training, so two seats may
        // rate the same kind differently.
        const FBwTowerStats Stats =
            BwGetTrainedTowerStats(Spec, 1, Player->GetSkillRank(Spec.Mastery.SkillNode), Rules, &Training);
        FBwBuildCandidate Candidate;
        Candidate.TowerIndex = Index;
        Candidate.Measures = BwTowerMeasures(Spec, Stats, Rules);
        const FString KindName = Spec.DisplayName.ToString();
        // Two unmerged copies on the team's board give 1 + 0.35 * 2 = 1.7, which leaves a further
        // one about 59% of its value. Aura kinds keep 1 here, because their repeats are discounted
        // through OwnBeacons instead.
        const float Duplicates =
            bFighter && Team ? 1.0f + DuplicateDiscount * static_cast<float>(Team->GetBoard().CountUnmerged(KindName))
                             : 1.0f;
        const float Whim =
            BwAIWhim(static_cast<uint32>(MatchSeed), FString::Printf("%d %s", Seat, *KindName), KindWhimSpread);
        // One missing trait is enough for the full factor; a kind that brings two is not raised
        // twice.
        const bool bBringsMissing =
            std::any_of(Missing.begin(), Missing.end(), [&Spec](const EBwTrait Trait) { return Spec.HasTrait(Trait); });
        const float TraitFactor = bBringsMissing ? MissingTraitFactor : 1.0f;
        // This is worth for the whole tower, not per gold; the division by cost comes in the sort
        // and again when the option is filled in.
        Candidate.Value = WorkingPersonality.Worth(Candidate.Measures, Needs) * Whim * TraitFactor / Duplicates;
        Candidate.Cost = Spec.Cost;
        Candidate.AuraBonus = Spec.HasTrait(EBwTrait::Aura) ? Stats.FireRateBonus : 0.0f;
        // Requiring a positive cost here is what makes the later divisions by Cost valid.
        if (Candidate.Value > 0.0f && Candidate.Cost > 0)
        {
            Candidates.push_back(Candidate);
        }
    }
    std::stable_sort(Candidates.begin(), Candidates.end(),
                     [](const FBwBuildCandidate& A, const FBwBuildCandidate& B)
                     {
                         const float PerGoldA = A.Value / static_cast<float>(A.Cost);
                         const float PerGoldB = B.Value / static_cast<float>(B.Cost);
                         // Equal worth per gold falls back to the index in the rules, which gives
                         // a fixed order and keeps the comparison consistent.
                         return PerGoldA != PerGoldB ? PerGoldA > PerGoldB : A.TowerIndex < B.TowerIndex;
                     });
    // The call comes after the sort and before the cut to three, since an asked-for tower may be
    // any fighter in the list and the best one that fits should be taken.
    AddCoverOption(Candidates, Options);
    const int32 Placed = std::min(BuildOptions, static_cast<int32>(Candidates.size()));
    for (int32 Place = 0; Place < Placed; ++Place)
    {
        const FBwBuildCandidate& Candidate = Candidates[Place];
        const FBwTowerSpec& Spec = Rules->Towers[Candidate.TowerIndex]->Spec;
        FVector Location = FVector::ZeroVector;
        float Quality = 1.0f;
        // A kind with no spot just drops out; a fourth candidate is not drawn in to replace it.
        if (!FindBuildSpot(Spec, Location, Quality, TArray<FVector>()))
        {
            continue;
        }
        float Worth = Candidate.Value * Quality;
        // For an aura tower the worth is worked out anew: the general support measure is removed
        // and replaced by the fire rate bonus times the quality of the actual spot. The whim and
        // trait factor therefore decide only whether it gets into the best three. Dividing by
        // OwnBeacons + 1 halves the worth when one beacon stands and leaves a third when two do.
        if (!Spec.IsFighter())
        {
            FBwMeasureMix WithoutSupport = Candidate.Measures;
            WithoutSupport.Support = 0.0f;
            Worth = (WorkingPersonality.Worth(WithoutSupport, Needs) +
                     WorkingPersonality.Support * Needs.Support * Candidate.AuraBonus * Quality) /
                    static_cast<float>(OwnBeacons + 1);
        }
        const FString Shown = BwGetTowerDisplayName(Spec, this);
        FBwAIOption& Option = Options.emplace_back();
        Option.Value = Worth / static_cast<float>(Candidate.Cost);
        Option.Cost = Candidate.Cost;
        // The Kind leaves out the location, so saving for a tower continues as one goal when the
        // best spot shifts between thinks.
        Option.Kind = "build " + Spec.DisplayName.ToString();
        Option.Description = FString::Printf("build a %s at (%.0f, %.0f)", *Shown, Location.X, Location.Y);
        Option.Subject = BwWithArticle(Shown);
        Option.Announce = "Building " + Option.Subject;
        Option.Reason = BwAIPlannerReason(Candidate.Measures, Needs, Spec.IsFighter(), Spec.HasTrait(EBwTrait::Income));
        Option.Location = Location;
        Option.TowerIndex = Candidate.TowerIndex;
        // The index and location are copied into the closure because the candidate list is gone by
        // the time the act runs.
        Option.Act = [this, Index = Candidate.TowerIndex, Location]() { return BuildTowerAt(Index, Location); };
    }
    AddProjectPartOption(Options);
}

// Offers the part this seat owes to the team's merge. It applies only while the project is alive,
// this seat is its partner and no part is standing yet, so the option disappears once the part has
// been registered.
void ABwAIPlayer::AddProjectPartOption(TArray<FBwAIOption>& Options)
{
    using namespace BwAIPlayerPlansPrivate;
    // The team's merge comes before any plan of the seat's own, but a seat running its signature plan builds none.
    constexpr float ProjectPartValue = 1000.0f;
    UBwAITeam* const Team = UBwAITeam::Get(this);
    const UBwGameRules* const Rules = BwGetRules(this);
    if (!Team || !Rules || IsPursuingSignature() || !Team->IsProjectAlive(Team->Project) ||
        Team->Project.PartnerAI.Get() != this || Team->Project.Part.IsValid())
    {
        return;
    }
    const int32 Kind = Team->Project.PartDefIndex;
    // The index was stored in the project earlier, so its range and the entry behind it are
    // checked before use.
    if (Kind < 0 || Kind >= static_cast<int32>(Rules->Towers.size()) || !Rules->Towers[Kind])
    {
        return;
    }
    const FBwTowerSpec& Spec = Rules->Towers[Kind]->Spec;
    TArray<FVector> Anchors;
    // The anchor tower's place steers the spot search. If the anchor is gone the list stays empty
    // and the search runs without that hint.
    if (const ABwTowerBase* const Anchor = Team->Project.Anchor.Get())
    {
        Anchors.push_back(Anchor->GetActorLocation());
    }
    FVector Location = FVector::ZeroVector;
    float Quality = 1.0f;
    if (!FindBuildSpot(Spec, Location, Quality, Anchors))
    {
        return;
    }
    const FString Shown = BwGetTowerDisplayName(Spec, this);
    const FString Merged = Team->Project.Merged;
    FBwAIOption& Option = AddPlacedBuildOption(Options, ProjectPartValue, Spec.Cost, "project part", Shown, Location,
                                               "for the team's " + Merged, "it's my part of the team's merge", Kind);
    // A team step may be saved for beyond the usual number of waves, see ActOrSave.
    Option.bTeamStep = true;
    Option.Act = [this, Kind, Location]() -> FString
    {
        // BuildTowerAt reports only a refusal text, not the new tower. The towers are listed
        // before the build so that the one missing from this list afterwards can be recognised as
        // the part.
        const TArray<ABwTowerBase*> Before = GetOwnTowers();
        FString Refusal = BuildTowerAt(Kind, Location);
        if (!Refusal.IsEmpty())
        {
            return Refusal;
        }
        for (ABwTowerBase* const Tower : GetOwnTowers())
        {
            if (std::find(Before.begin(), Before.end(), Tower) == Before.end())
            {
                if (UBwAITeam* const Team = UBwAITeam::Get(this))
                {
                    // Registering the tower fills the project's Part, and that is what stops this
                    // planner from offering a second one.
                    Team->SetProjectPart(Tower);
                }
                break;
            }
        }
        // The build itself went through, so success is reported even if there was no team to
        // register the part with.
        return FString();
    };
}

// Turns a pending ask for help into at most one build option. Candidates must already be sorted
// best first, because the first fighter that fits near the asked place is taken and the rest are
// not looked at.
void ABwAIPlayer::AddCoverOption(const TArray<FBwBuildCandidate>& Candidates, TArray<FBwAIOption>& Options)
{
    using namespace BwAIPlayerPlansPrivate;
    // A person's ask comes before any plan of the seat's own.
    constexpr float CoverValue = 800.0f;
    const UBwGameRules* const Rules = BwGetRules(this);
    // The ask runs out by simulation time, so it follows the clock of the match.
    if (!Rules || UBwSimulationClock::GetSimTime(GetWorld()) >= AskedUntil)
    {
        return;
    }
    for (const FBwBuildCandidate& Candidate : Candidates)
    {
        const FBwTowerSpec& Spec = Rules->Towers[Candidate.TowerIndex]->Spec;
        FVector Location = FVector::ZeroVector;
        // Aura kinds are passed over, as the ask is answered with a fighter. A fighter with no
        // spot near the place gives way to the next best.
        if (!Spec.IsFighter() || !FindSpotNear(Spec, AskedLocation, Location))
        {
            continue;
        }
        const FString Shown = BwGetTowerDisplayName(Spec, this);
        FBwAIOption& Option =
            AddPlacedBuildOption(Options, CoverValue, Candidate.Cost, "cover", Shown, Location,
                                 FString::Printf("where %s asked", *AskedByName),
                                 FString::Printf("%s asked for a tower there", *AskedByName), Candidate.TowerIndex);
        // The name of the person asking is already written into the option's texts, so the act can
        // clear AskedByName and ActOrSave can still announce the build.
        Option.Act = [this, Index = Candidate.TowerIndex, Location]() -> FString
        {
            IBwMatchActions* const GameMode = BwMatchActionsOf(GetWorld());
            if (!GameMode)
            {
                return "There is no game.";
            }
            const FString Refusal = GameMode->TryBuildTower(this, Location, Index, 1, -1);
            if (!Refusal.IsEmpty())
            {
                return Refusal;
            }
            UBwAITeam* const Team = UBwAITeam::Get(this);
            // The helper is noted before AskedBy is reset below, since the call needs it.
            if (Team && AskedBy.IsValid())
            {
                Team->NoteHelper(AskedBy.Get(), this);
            }
            // The ask is cleared only after a successful build. A refusal leaves it standing, so
            // later thinks can try again until it runs out.
            AskedLocation = FVector::ZeroVector;
            AskedBy = nullptr;
            AskedByName.Empty();
            AskedUntil = -1.0;
            return FString();
        };
        return;
    }
}

// ---- The upgrade planner

bool ABwAIPlayer::IsLeftToFeed(const ABwTowerBase& Tower, const TArray<ABwTowerBase*>& Signatures) const
{
    // A signature tower that still takes feeders grows from their gold, so a tower it could take in is kept for it
    // rather than raised.
    return std::any_of(Signatures.begin(), Signatures.end(),
                       [this, &Tower](ABwTowerBase* const Into)
                       { return CanBeFed(*Into) && CanFeedInto(Into, &Tower); });
}

// Adds an option for each worthwhile next level of the seat's own towers, one per branch at a
// branch point. The value is the worth gained over the present level, per gold, scaled by the
// personality's liking for upgrades.
void ABwAIPlayer::PlanUpgrades(TArray<FBwAIOption>& Options)
{
    using namespace BwAIPlayerPlansPrivate;
    const UBwGameRules* const Rules = BwGetRules(this);
    UBwAITeam* const Team = UBwAITeam::Get(this);
    if (!Rules)
    {
        return;
    }
    const TArray<ABwTowerBase*> Signatures = GetSignatureTowers();
    for (ABwTowerBase* const Tower : GetOwnTowers())
    {
        const FBwTowerSpec& Spec = Tower->Spec;
        // A part waiting to be merged, for its plan or its signature, is not raised.
        const bool bMergePlanTower = MergePlan.First.Get() == Tower || MergePlan.Second.Get() == Tower;
        // Towers tied up elsewhere are left out: a team project part belongs to the project, and
        // income towers are weighed by PlanIncome on their payback rather than on fighting worth.
        if (!IsOwnTower(Tower) || (Team && Team->IsProjectTower(Tower)) || !Tower->HasNextLevel() || bMergePlanTower ||
            IsKeptForSignature(Tower) || BwIsAIIncomeTower(Tower))
        {
            continue;
        }
        // When merges count by value, such a tower is raised through AddFeederLevelOption instead,
        // where the gold is judged by what it adds to the signature tower.
        if (Rules->Merge.bMegaByValue && IsLeftToFeed(*Tower, Signatures))
        {
            continue;
        }
        // Worked out once per tower, as all its branches are compared with the same present level.
        // Without a team both this and the gain stay 0, so only the aura case below can still
        // produce an option.
        const float Now = Team ? WorkingPersonality.Worth(Team->GetTowerMeasures(*Tower), Needs) : 0.0f;
        const TArray<int32> Branches = NextLevelBranches(*Tower);
        const FString Shown = BwGetTowerDisplayName(Spec, this);
        const int32 NextLevel = Tower->Tier + 1;
        for (const int32 Branch : Branches)
        {
            const FBwTowerSpec Next = Branch != -1 ? Spec.WithBranch(Branch) : Spec;
            float Gain = 0.0f;
            if (Team)
            {
                // The floor of 0.1 keeps a fighter on a quiet front from losing its gain
                // altogether: it ranks low but can still be raised when nothing better is on
                // offer. Towers that do not fight are not scaled by pressure.
                const float Pressure = Spec.IsFighter() ? std::max(Team->GetFrontPressure(*Tower), 0.1f) : 1.0f;
                Gain = (WorkingPersonality.Worth(Team->GetNextLevelMeasures(*Tower, Branch), Needs) - Now) * Pressure;
            }
            // A tower that does nothing but support has no fire of its own to measure, so its gain
            // is replaced by what the raised aura adds to the fighters it would cover.
            if (Next.Delivery == EBwDelivery::None && !Next.HasTrait(EBwTrait::Summon) &&
                !Next.HasTrait(EBwTrait::Eat) && Next.HasTrait(EBwTrait::Aura))
            {
                const FBwTowerStats Raised =
                    BwGetTrainedTowerStats(Next, NextLevel, Tower->MasteryRank, Rules, &Tower->Training);
                const FBwTowerStats Current = Tower->GetStats();
                // Coverage uses the raised range, so fighters newly reached count too. The bonuses
                // are compared relative to the present effect: going from 0.2 to 0.5 gives 0.3 /
                // 1.2 = 0.25, a quarter more than the fighters have now.
                Gain = GetCoveredFighterWorth(Tower->GetActorLocation(), Raised.Range * Raised.Range, 1) *
                       Needs.Support *
                       (WorkingPersonality.Support *
                        ((Raised.FireRateBonus - Current.FireRateBonus) / (Current.FireRateBonus + 1.0f) +
                         (Raised.RangeBonus - Current.RangeBonus) / (Current.RangeBonus + 1.0f)));
            }
            const int64 Price = Tower->GetNextLevelCost(Branch);
            // A price of zero or less is not an offer, and leaving it out also protects the
            // division below.
            if (Price <= 0 || Gain <= 0.0f)
            {
                continue;
            }
            FBwAIOption& Option = Options.emplace_back();
            Option.Value = Gain / static_cast<float>(Price) * Personality.Upgrading;
            Option.Cost = Price;
            // The id is padded to nine digits, so 42 becomes 000000042 and text order matches
            // number order. The branch is not part of it, so a change of preferred branch does not
            // restart the saving count.
            Option.Kind = "upgrade " + FString::Printf("%09d", Tower->SimId);
            Option.bCappedByFeeding = true;
            // The temporary string for the branch name lives until the end of this whole
            // statement, so the pointer taken from it is still valid while the outer text is
            // formatted.
            Option.Description =
                FString::Printf("upgrade its %s to level %d%s", *Shown, NextLevel,
                                Branch != -1 ? *FString::Printf(" (%s)", *Next.DisplayName.ToString()) : "");
            Option.Announce = FString::Printf("Upgrading my %s to level %d", *Shown, NextLevel);
            Option.Reason = "its next level adds more for the gold than a new tower would";
            Option.Subject = FString::Printf("level %d of my %s", NextLevel, *Shown);
            Option.Location = Tower->GetActorLocation();
            Option.bSignatureTower = std::find(Signatures.begin(), Signatures.end(), Tower) != Signatures.end();
            Option.Act = MakeUpgradeAct(*this, *Tower, Branch);
        }
    }
}

// ---- The feeding planner

void ABwAIPlayer::PlanFeeding(TArray<FBwAIOption>& Options)
{
    using namespace BwAIPlayerPlansPrivate;
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const UBwGameRules* const Rules = BwGetRules(this);
    UBwAITeam* const Team = UBwAITeam::Get(this);
    // Until a signature tower has been made there is nothing to feed, and FeederIdle is left as it
    // was.
    if (MadeSignatures.empty() || !State || !Rules || !Team)
    {
        return;
    }
    const FBwScopedPhaseTimer Timer(EBwFramePhase::AIFeed);
    const TArray<FBwBeaconBeam> Beams = GetBeams();
    // Gathers over all signature towers whether any feeding business remains; it is never set back
    // to false, so one busy tower is enough to keep the count of idle thinks at zero.
    bool bWork = false;
    for (ABwTowerBase* const Into : GetSignatureTowers())
    {
        if (!IsOwnTower(Into))
        {
            // Sold, or waiting on a merge approval: still the signature's business.
            bWork = true;
            continue;
        }
        const FString IntoName = BwGetTowerDisplayName(Into->Spec, this);
        const FString Label = FString::Printf("%09d", Into->SimId);
        // Standing in a beam comes first: until then the only step offered for this tower is
        // placing the beacons, and its feeders are not considered.
        if (!Into->StandsInBeam(Beams, Rules->Merge))
        {
            AddGrowBeamOption(*Into, IntoName, Label, *Rules, *State, Options, bWork);
            continue;
        }
        // A level still to gain counts as work even when the tower can no longer take feeders.
        bWork = bWork || Into->HasNextLevel();
        if (!CanBeFed(*Into))
        {
            continue;
        }
        const int32 FeederKind = FindFeederIndex(*Into);
        TArray<ABwTowerBase*> Feeders;
        // Without a buildable feeder kind the loop runs over an empty list, so Feeders stays empty
        // and neither feeding option is added for this tower.
        for (ABwTowerBase* const Tower : FeederKind != -1 ? GetOwnTowers() : TArray<ABwTowerBase*>())
        {
            if (CanFeedInto(Into, Tower))
            {
                Feeders.push_back(Tower);
            }
        }
        const float Pressure = std::max(Team->GetFrontPressure(*Into), 0.1f);
        // A tower whose primary trait is not damage gets a quarter of the weight, so feeding a
        // damage tower of equal worth comes first.
        const float KindFactor = Into->Spec.HasDamagePrimary() ? 1.0f : 0.25f;
        const float Worth = WorkingPersonality.Worth(Team->GetTowerMeasures(*Into), Needs);
        // Both feeding options multiply their gain by this same scale, which keeps raising a
        // feeder and building a new one comparable.
        const float Scale = Worth * Pressure * KindFactor * Personality.Upgrading;
        const bool bByValue = Rules->Merge.bMegaByValue;
        if (bByValue)
        {
            bWork = bWork || !Feeders.empty();
            AddFeederLevelOption(*Into, IntoName, Label, Feeders, Scale, *Rules, Options);
        }
        if (FeederKind == -1)
        {
            continue;
        }
        const FBwTowerSpec& Feeder = Rules->Towers[static_cast<size_t>(FeederKind)]->Spec;
        FVector Location = FVector::ZeroVector;
        float Quality = 1.0f;
        // With merges by value a new feeder is built only when none stands, because the gold
        // should gather in one tower; otherwise up to eight may stand. The count is tested first,
        // which skips the spot search when no feeder is wanted.
        const bool bSpot = static_cast<int32>(Feeders.size()) < (bByValue ? 1 : MostFeeders) &&
                           FindBuildSpot(Feeder, Location, Quality, {Into->GetActorLocation()});
        // Nothing can be built, nothing waits to be merged and no earlier work was found, so this
        // tower does not count as busy.
        if (!bSpot && !bWork && Feeders.empty())
        {
            continue;
        }
        bWork = true;
        if (!bSpot)
        {
            continue;
        }
        const FString Shown = BwGetTowerDisplayName(Feeder, this);
        const float Gain = Into->GetFeedGain(Feeder.Cost, Rules);
        // The value is the gain from merging in the feeder's price, per gold of that price. The
        // max guards the division.
        FBwAIOption& Option = AddPlacedBuildOption(
            Options, Gain * Scale / static_cast<float>(std::max<int64>(Feeder.Cost, 1)), Feeder.Cost, "feed " + Label,
            Shown, Location, "for my " + IntoName, "merged into it, the same kind makes it a mega tower", FeederKind);
        // The helper's wording is replaced here so that the log says what the tower is for.
        Option.Description = FString::Printf("build a %s at (%.0f, %.0f), to merge into its %s", *Shown, Location.X,
                                             Location.Y, *IntoName);
        Option.bFeeding = true;
        Option.Act = [this, FeederKind, Location]() { return BuildTowerAt(FeederKind, Location); };
    }
    // A think may act several times: only its first planning counts towards the idle thinks.
    if (ActingCall == 0)
    {
        // Any work resets the count to zero; otherwise it grows by one, giving the number of
        // thinks in a row without feeding business.
        FeederIdle = bWork ? 0 : FeederIdle + 1;
    }
}

// Offers to place the one or two beacons that put a signature tower into a beam. bWork is set only
// when there is a beacon kind and room for it, so a tower that cannot be beamed does not keep the
// seat busy.
void ABwAIPlayer::AddGrowBeamOption(ABwTowerBase& Into, const FString& IntoName, const FString& Label,
                                    const UBwGameRules& Rules, const ABwGameState& State, TArray<FBwAIOption>& Options,
                                    bool& bWork)
{
    using namespace BwAIPlayerPlansPrivate;
    constexpr float GrowBeamValue = 735.0f;
    const int32 Beacon = BwFindBeaconIndex(Rules, State);
    TArray<FVector> Spots;
    if (Beacon == -1 || !FindBeamSpots(Into.GetActorLocation(), Into.Spec.FootprintRadius, Beacon, Spots))
    {
        return;
    }
    bWork = true;
    FBwAIOption& Option = Options.emplace_back();
    // The fixed value puts this step above the 500 of an investment and below the 800 of a
    // person's ask and the 1000 of a team part.
    Option.Value = GrowBeamValue;
    Option.bSignatureStep = true;
    // The price covers all beacons still needed, so the seat saves for the complete beam: two
    // spots at 150 gold each make 300.
    Option.Cost = static_cast<int64>(Spots.size()) * Rules.Towers[static_cast<size_t>(Beacon)]->Spec.Cost;
    Option.Kind = "grow beam " + Label;
    const FString Beacons = Spots.size() == 1 ? "a Beacon" : "two Beacons";
    Option.Description = FString::Printf("beam %s across its %s, to feed it", *Beacons, *IntoName);
    Option.Subject = FString::Printf("%s across my %s", *Beacons, *IntoName);
    Option.Announce = "Beaming " + Option.Subject;
    Option.Reason = "a tower standing in a beam can take more merged into it, and feeding it is how it grows";
    // FindBeamSpots must deliver at least one spot when it returns true, because the first one
    // marks the place of the option.
    Option.Location = Spots[0];
    Option.TowerIndex = Beacon;
    // The planned spots are not captured; BeamAcross gets the tower and the beacon kind and does
    // the placing when the act runs.
    Option.Act = [this, Weak = TWeakObjectPtr<ABwTowerBase>(&Into), Beacon]() -> FString
    {
        ABwTowerBase* const Tower = Weak.Get();
        return Tower && !Tower->IsActorBeingDestroyed() ? BeamAcross(Tower, Beacon) : FString("The tower is gone.");
    };
}

// Offers the next level of a single feeder. Among those not yet worth merging it takes the one
// holding the most gold, so successive thinks keep filling the same tower instead of spreading
// levels over many.
void ABwAIPlayer::AddFeederLevelOption(ABwTowerBase& Into, const FString& IntoName, const FString& Label,
                                       const TArray<ABwTowerBase*>& Feeders, const float Scale,
                                       const UBwGameRules& Rules, TArray<FBwAIOption>& Options)
{
    using namespace BwAIPlayerPlansPrivate;
    ABwTowerBase* Raised = nullptr;
    for (ABwTowerBase* const Feeder : Feeders)
    {
        // The strict comparison keeps the first of several feeders with equal gold. Feeders that
        // are ready or fully raised are passed over.
        if (!IsFeederWorthAsIs(Into, *Feeder) && Feeder->HasNextLevel() &&
            (!Raised || Feeder->TotalSpent > Raised->TotalSpent))
        {
            Raised = Feeder;
        }
    }
    if (!Raised)
    {
        return;
    }
    // At a branch point the first branch is taken without comparing, since a feeder matters for
    // the gold in it rather than for how it fights.
    const int32 Branch = NextLevelBranches(*Raised).front() == -1 ? -1 : 0;
    const int64 Price = Raised->GetNextLevelCost(Branch);
    if (Price <= 0)
    {
        return;
    }
    const FString Shown = BwGetTowerDisplayName(Raised->Spec, this);
    const int32 NextLevel = Raised->Tier + 1;
    FBwAIOption& Option = Options.emplace_back();
    // The gold spent on the level is what the signature tower later takes in, so the gain is asked
    // for Price and then set against the same Price.
    Option.Value = Into.GetFeedGain(Price, &Rules) * Scale / static_cast<float>(Price);
    Option.Cost = Price;
    Option.Kind = "feed level " + Label;
    Option.bFeeding = true;
    Option.Description =
        FString::Printf("upgrade its %s to level %d, a feeder for its %s", *Shown, NextLevel, *IntoName);
    Option.Announce = FString::Printf("Upgrading my %s to level %d, to feed my %s", *Shown, NextLevel, *IntoName);
    Option.Reason = "one feeder with the gold in it is one merge where many small ones are hundreds, and a merge is "
                    "worth the gold in it";
    Option.Subject = FString::Printf("level %d of my %s", NextLevel, *Shown);
    Option.Location = Raised->GetActorLocation();
    Option.Act = MakeUpgradeAct(*this, *Raised, Branch);
}

// Finds the cheapest available fighter kind that shares the tower's primary trait, as an index
// into the rules' towers, or -1 when there is none or the tower has no primary trait.
int32 ABwAIPlayer::FindFeederIndex(const ABwTowerBase& Tower) const
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const UBwGameRules* const Rules = BwGetRules(this);
    const TOptional<EBwTrait> Primary = Tower.Spec.GetPrimaryTrait();
    if (!State || !Rules || !Primary)
    {
        return -1;
    }
    int32 Best = -1;
    for (int32 Index = 0; Index < static_cast<int32>(Rules->Towers.size()); ++Index)
    {
        const UBwTowerDefinition* const Kind = Rules->Towers[static_cast<size_t>(Index)];
        if (!Kind || !State->IsTowerAvailable(Kind) || Kind->Spec.Cost <= 0 || !Kind->Spec.IsFighter() ||
            Kind->Spec.GetPrimaryTrait() != Primary)
        {
            continue;
        }
        // Only a strictly lower cost replaces the find, so the lower index wins between kinds of
        // equal price.
        if (Best == -1 || Kind->Spec.Cost < Rules->Towers[static_cast<size_t>(Best)]->Spec.Cost)
        {
            Best = Index;
        }
    }
    return Best;
}

// Feeding stops once the tower has been raised past level 1 or already fires as fast as the floor
// allows.
bool ABwAIPlayer::CanBeFed(ABwTowerBase& Into)
{
    return Into.Tier <= 1 && !BwFiresAtFloor(Into.GetStats().FireInterval);
}

// Decides whether one tower may be merged into another as a feeder: it must be a usable, unmerged
// fighter of the same primary trait that no other plan needs. PlanFeeding and IsLeftToFeed both
// ask here, so a tower kept from upgrades is judged by the same rule as one collected for feeding.
bool ABwAIPlayer::CanFeedInto(const ABwTowerBase* const Into, const ABwTowerBase* const Feeder) const
{
    if (!Into || !Feeder || Into == Feeder || !CanUseTower(Feeder) || Feeder->Spec.Generation != 0 ||
        !Feeder->Spec.IsFighter() || BwIsAIIncomeTower(Feeder))
    {
        return false;
    }
    // Parts of the signature plan are protected only until the signature is made; after that the
    // leftovers may serve as feeders.
    const bool bPlanPart =
        SignaturePlan && !bSignatureMade &&
        std::any_of(PlanParts.begin(), PlanParts.end(),
                    [Feeder](const TWeakObjectPtr<ABwTowerBase>& Part) { return Part.Get() == Feeder; });
    if (bPlanPart || MergePlan.First.Get() == Feeder || MergePlan.Second.Get() == Feeder)
    {
        return false;
    }
    return Into->Spec.HasSamePrimaryTrait(Feeder->Spec);
}

// Tells whether a feeder should be merged now instead of being raised first. When merges do not
// count by value the answer is yes, as extra gold in it would bring nothing.
bool ABwAIPlayer::IsFeederWorthAsIs(const ABwTowerBase& Into, const ABwTowerBase& Feeder) const
{
    const UBwGameRules* const Rules = BwGetRules(this);
    if (!Rules || !BwGetGameState(GetWorld()) || !Rules->Merge.bMegaByValue)
    {
        return true;
    }
    // A feeder holding a tenth of the tower's gold makes one merge worth making.
    return !(Feeder.TotalSpent < BwTenPercentAtLeast(Into.TotalSpent, 0) && Feeder.HasNextLevel());
}

// ---- The income planner

void ABwAIPlayer::PlanIncome(TArray<FBwAIOption>& Options)
{
    using namespace BwAIPlayerPlansPrivate;
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const UBwGameRules* const Rules = BwGetRules(this);
    const ABwPlayerState* const Player = GetAIPlayerState();
    const UBwAITeam* const Team = UBwAITeam::Get(this);
    // A personality with no income share leaves here and plans no investments at all.
    const float Share = Personality.IncomeShare();
    if (!State || !Rules || !Player || Share <= 0.0f)
    {
        return;
    }
    int64 AllGold = 0;
    int64 IncomeGold = 0;
    TArray<ABwTowerBase*> IncomeTowers;
    for (ABwTowerBase* const Tower : GetOwnTowers())
    {
        // The sums saturate instead of wrapping, so very large late totals cannot turn negative
        // and upset the share test below.
        AllGold = BwSaturatingAdd(AllGold, Tower->TotalSpent);
        if (BwIsAIIncomeTower(Tower))
        {
            IncomeGold = BwSaturatingAdd(IncomeGold, Tower->TotalSpent);
            IncomeTowers.push_back(Tower);
        }
    }
    const int32 Ahead = BwAIWavesAhead(State->IsEndless(), State->WaveNumber, State->GetNumWaves());
    TArray<FIncomeCandidate> Candidates;
    // An AI keeps at most this many income towers.
    constexpr size_t MaxIncomeTowers = 3;
    // At the limit no new income tower is considered, but the levels of the standing ones still
    // are.
    if (IncomeTowers.size() < MaxIncomeTowers)
    {
        const FBwTraining Training = Player->GetTraining();
        for (int32 Index = 0; Index < static_cast<int32>(Rules->Towers.size()); ++Index)
        {
            const UBwTowerDefinition* const Kind = Rules->Towers[Index];
            const TOptional<EBwTrait> Primary = Kind ? Kind->Spec.GetPrimaryTrait() : TOptional<EBwTrait>();
            if (!Kind || !Primary || *Primary != EBwTrait::Income || Kind->Spec.Cost <= 0 ||
                !State->IsTowerAvailable(Kind))
            {
                continue;
            }
            const FBwTowerStats Stats = BwGetTrainedTowerStats(
                Kind->Spec, 1, Player->GetSkillRank(Kind->Spec.Mastery.SkillNode), Rules, &Training);
            FIncomeCandidate& Candidate = Candidates.emplace_back();
            Candidate.Return =
                BwAIInvestmentReturn(Stats.IncomePerWave, Kind->Spec.Cost, Stats.IncomeDelayWaves, Ahead);
            Candidate.Cost = Kind->Spec.Cost;
            Candidate.PaybackWaves = PaybackOf(Kind->Spec.Cost, Stats.IncomePerWave, Stats.IncomeDelayWaves);
            Candidate.TowerIndex = Index;
            Candidate.Key = Kind->Spec.DisplayName.ToString();
        }
    }
    for (ABwTowerBase* const Tower : IncomeTowers)
    {
        if (!IsOwnTower(Tower) || (Team && Team->IsProjectTower(Tower)) || !Tower->HasNextLevel())
        {
            continue;
        }
        const FBwTowerStats Current = Tower->GetStats();
        // Only the rest of the delay counts: a delay of 3 waves with 1 already stood leaves 2, and
        // a tower past its delay waits 0.
        const int32 Waiting = std::max(Current.IncomeDelayWaves - Tower->WavesStood, 0);
        for (const int32 Branch : NextLevelBranches(*Tower))
        {
            const int64 Price = Tower->GetNextLevelCost(Branch);
            if (Price <= 0)
            {
                continue;
            }
            const FBwTowerSpec Next = Branch != -1 ? Tower->Spec.WithBranch(Branch) : Tower->Spec;
            // Spent adds up over the levels while Gain is measured from the present income each
            // time. If the first level costs 100 for 5 more per wave and the second 200 for 60
            // more in all, the second step is judged as 300 gold for 60.
            int64 Spent = 0;
            float BestReturn = 0.0f;
            int64 BestSpent = 0;
            int64 BestGain = 0;
            // Levels are weighed up to four ahead: a cheap level may open dearer, better paying ones.
            for (int32 Ahead4 = 1; Ahead4 <= 4; ++Ahead4)
            {
                // The first price comes from the tower itself; later ones are asked by the level
                // they start from, so from level 1 the second step asks for the cost at level 2
                // and the stats of level 3.
                const int64 LevelPrice = Ahead4 == 1 ? Price : Next.GetLevelCost(Tower->Tier + Ahead4 - 1, Rules);
                Spent = BwSaturatingAdd(Spent, LevelPrice);
                const int64 Gain =
                    BwGetTrainedTowerStats(Next, Tower->Tier + Ahead4, Tower->MasteryRank, Rules, &Tower->Training)
                        .IncomePerWave -
                    Current.IncomePerWave;
                const float Return = BwAIInvestmentReturn(Gain, Spent, Waiting, Ahead);
                // The strict comparison prefers the shorter run of levels when two give the same
                // return.
                if (Return > 0.0f && Return > BestReturn)
                {
                    BestReturn = Return;
                    BestSpent = Spent;
                    BestGain = Gain;
                }
            }
            if (BestReturn > 0.0f)
            {
                FIncomeCandidate& Candidate = Candidates.emplace_back();
                Candidate.Return = BestReturn;
                // The cost is the next level alone, because that is all the act buys, while the
                // return and the payback describe the best run of levels it opens.
                Candidate.Cost = Price;
                Candidate.PaybackWaves = PaybackOf(BestSpent, BestGain, Waiting);
                Candidate.Tower = Tower;
                Candidate.Branch = Branch;
                Candidate.Key = FString::Printf("%09d", Tower->SimId);
            }
        }
    }
    std::stable_sort(Candidates.begin(), Candidates.end(),
                     [](const FIncomeCandidate& A, const FIncomeCandidate& B)
                     {
                         // The order is highest return, then lowest cost, then key, so equal
                         // candidates do not depend on the order in which they were collected.
                         if (A.Return != B.Return)
                         {
                             return A.Return > B.Return;
                         }
                         if (A.Cost != B.Cost)
                         {
                             return A.Cost < B.Cost;
                         }
                         return A.Key.Compare(B.Key, ESearchCase::IgnoreCase) < 0;
                     });
    // The best return stands for the whole list here: if even that does not justify investing,
    // given the share of gold already in income and the pressure on the seat, no candidate is
    // looked at.
    if (Candidates.empty() || !BwAIMayInvest(Share, IncomeGold, AllGold, Candidates.front().Return, IsHardPressed()))
    {
        return;
    }
    const int64 Gold = GetSpareGold();
    const int64 Pay = GetEarnedLastWave();
    // The fixed worth of an investment that pays: above every plain build or level.
    constexpr float InvestmentValue = 500.0f;
    for (const FIncomeCandidate& Candidate : Candidates)
    {
        // The list is sorted by return, so the first one below 1.5 ends the search.
        if (Candidate.Return < 1.5f)
        {
            return;
        }
        // A candidate out of reach is skipped rather than waited for, so a cheaper one further
        // down may be taken. Both spare gold and the last wave's earnings count towards reach.
        if (!BwWithinReach(Candidate.Cost, Gold, Pay))
        {
            continue;
        }
        const FString Payback = FString::Printf(
            "pays back in %d waves; %lld of the %lld gold in its towers is in income", Candidate.PaybackWaves,
            static_cast<long long>(IncomeGold), static_cast<long long>(AllGold));
        if (ABwTowerBase* const Tower = Candidate.Tower)
        {
            const FString Shown = BwGetTowerDisplayName(Tower->Spec, this);
            const int32 NextLevel = Tower->Tier + 1;
            FBwAIOption& Option = Options.emplace_back();
            Option.Value = InvestmentValue;
            Option.Cost = Candidate.Cost;
            Option.Kind = "upgrade " + Candidate.Key;
            Option.Description = FString::Printf("upgrade its %s to level %d (%s)", *Shown, NextLevel, *Payback);
            Option.Announce = FString::Printf("Upgrading my %s to level %d", *Shown, NextLevel);
            Option.Reason = FString::Printf("its levels pay their gold back in about %d waves, and keep paying after",
                                            Candidate.PaybackWaves);
            Option.Subject = FString::Printf("level %d of my %s", NextLevel, *Shown);
            Option.Location = Tower->GetActorLocation();
            Option.Act = MakeUpgradeAct(*this, *Tower, Candidate.Branch);
            // One investment per plan: the first candidate that passes becomes the only income
            // option, here and in the build case below.
            return;
        }
        const FBwTowerSpec& Spec = Rules->Towers[Candidate.TowerIndex]->Spec;
        FVector Location = FVector::ZeroVector;
        float Quality = 1.0f;
        // A kind with nowhere to stand gives way to the next candidate instead of ending the
        // search.
        if (!FindBuildSpot(Spec, Location, Quality, TArray<FVector>()))
        {
            continue;
        }
        const FString Shown = BwGetTowerDisplayName(Spec, this);
        FBwAIOption& Option = Options.emplace_back();
        Option.Value = InvestmentValue;
        Option.Cost = Candidate.Cost;
        // This is the same Kind text as in PlanBuilds, so saving for a tower counts as one goal
        // whichever planner proposed it.
        Option.Kind = "build " + Spec.DisplayName.ToString();
        Option.Description =
            FString::Printf("build a %s at (%.0f, %.0f) (%s)", *Shown, Location.X, Location.Y, *Payback);
        Option.Subject = BwWithArticle(Shown);
        Option.Announce = "Building " + Option.Subject;
        Option.Reason = BwAIPlannerReason(FBwMeasureMix(), Needs, false, true);
        Option.Location = Location;
        Option.TowerIndex = Candidate.TowerIndex;
        Option.Act = [this, Index = Candidate.TowerIndex, Location]() -> FString
        {
            IBwMatchActions* const GameMode = BwMatchActionsOf(GetWorld());
            return GameMode ? GameMode->TryBuildTower(this, Location, Index, 1, -1) : FString("There is no game.");
        };
        return;
    }
}

// ---- The build action

FString ABwAIPlayer::BuildTowerAt(const int32 TowerIndex, const FVector& Location)
{
    // Builds through the match actions and returns their refusal text, empty on success. A missing
    // game returns before the spot is recorded, since that says nothing about the spot.
    IBwMatchActions* const GameMode = BwMatchActionsOf(GetWorld());
    if (!GameMode)
    {
        return "There is no game.";
    }
    const FString Refusal = GameMode->TryBuildTower(this, Location, TowerIndex, 1, -1);
    if (!Refusal.IsEmpty())
    {
        // The list keeps the newest twelve refusals: adding a thirteenth drops the oldest at the
        // front.
        RefusedSpots.push_back(Location);
        if (static_cast<int32>(RefusedSpots.size()) > BwAIPlayerPlansPrivate::MaxRefusedSpots)
        {
            RefusedSpots.erase(RefusedSpots.begin());
        }
    }
    return Refusal;
}
