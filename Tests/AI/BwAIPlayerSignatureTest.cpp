/*
 * Drives an AI seat's signature plan, the three-part fusion it works toward, through choosing,
 * stalling, dropping, making, losing and following it with another. The fixture looks up one
 * shipped tower kind for each part of a Meteor, and the tests build plans and towers from those
 * kinds. They mostly write wave, gold and plan fields straight into the state, call
 * PursueSignaturePlan and read back what it changed. That call has to come before checks on
 * PlanParts or bSignatureMade, because it compares the seat's towers with the plan. Later tests
 * pass the same state to the planners that offer parts and upgrades.
 */
#include "AI/BwAIPlayer.h"

#include "AI/BwAIOption.h"
#include "LogCapture.h"
#include "Match/BwGameMode.h"
#include "Players/BwGameState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerKinds.h"
#include "TowerNumbers/BwFusionTable.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

#include "BwAIPlayerTestWorld.h"

namespace BwAIPlayerSignatureTestPrivate
{
using BwAIPlayerTestWorld::AIPlayerWorld;

// A fusion id, while the three constants after it are role numbers. Both are uint8, so the
// compiler won't notice if one is passed for the other.
constexpr uint8 Meteor = 15;
constexpr uint8 Marksman = 0;
constexpr uint8 Mortar = 1;
constexpr uint8 Blaze = 4;

class AISignatureWorld : public AIPlayerWorld
{
protected:
    // The base SetUp comes first because it provides the AI and Rules used here. A failed ASSERT
    // here keeps the test body from running, so the tests can index Kinds without checking it.
    void SetUp() override
    {
        AIPlayerWorld::SetUp();
        ASSERT_GT(AI->Personality.Merging, 0.0f);
        for (const uint8 Role : {Marksman, Mortar, Blaze})
        {
            const int32 Index = KindOf(Role);
            ASSERT_NE(Index, -1) << "the shipped rules have a kind of role " << static_cast<int32>(Role);
            // Pushed in role order, so Kinds[0] is the Marksman, Kinds[1] the Mortar and Kinds[2]
            // the Blaze; Build and the tests rely on these places.
            Kinds.push_back(Index);
        }
    }

    // Returns the first match in the rules' order, passing over empty entries and kinds that cost
    // nothing, or -1 when no kind has the role.
    int32 KindOf(const uint8 Role) const
    {
        for (int32 Index = 0; Index < static_cast<int32>(Rules->Towers.size()); ++Index)
        {
            const UBwTowerDefinition* const Kind = Rules->Towers[static_cast<size_t>(Index)];
            if (Kind && Kind->Spec.Cost > 0 && BwRoleIndexOfSpec(Kind->Spec) == TOptional<int32>(Role))
            {
                return Index;
            }
        }
        return -1;
    }

    void SetWave(const int32 Wave) { State->SetPhaseAndWave(EBwMatchPhase::Building, Wave); }

    // A Meteor plan of the shipped kinds: a Marksman, a Mortar and a Blaze.
    FBwSignaturePlan MeteorPlan() const
    {
        // Towers and ToBuild get the same three indices, so the plan starts with no part supplied
        // by a tower already standing. The lists run in step: place 1 is the Mortar in Towers,
        // ToBuild and Roles.
        FBwSignaturePlan Plan;
        Plan.Fusion = Meteor;
        for (size_t Part = 0; Part < Kinds.size(); ++Part)
        {
            Plan.Towers.push_back(Kinds[Part]);
            Plan.ToBuild.push_back(Kinds[Part]);
        }
        for (const uint8 Role : {Marksman, Mortar, Blaze})
        {
            Plan.Roles.push_back(Role);
        }
        Plan.Reason = "Meteor";
        return Plan;
    }

    // Part is a place in Kinds (0 to 2), not an index into Rules->Towers. Y is fixed, so callers
    // keep towers apart by X alone.
    ABwTowerBase* Build(const int32 Part, const double X)
    {
        return SpawnTower(Rules->Towers[static_cast<size_t>(Kinds[static_cast<size_t>(Part)])]->Spec, Seat,
                          FVector(X, 600.0, 0.0));
    }

    // A tower that holds the Meteor's three traits, as a merge of the three parts would.
    ABwTowerBase* BuildMeteor(const double X)
    {
        // A copy, so the added traits don't reach the shipped Marksman. Its own trait is the first
        // of the three; Splash and Burn join it as secondary traits.
        FBwTowerSpec Spec = Rules->Towers[static_cast<size_t>(Kinds[0])]->Spec;
        for (const EBwTrait Trait : {EBwTrait::Splash, EBwTrait::Burn})
        {
            FBwTowerTrait& Entry = Spec.Traits.emplace_back();
            Entry.Trait = Trait;
            Entry.Tier = EBwTraitTier::Secondary;
        }
        return SpawnTower(Spec, Seat, FVector(X, 600.0, 0.0));
    }

    TArray<int32> Kinds;
};
} // namespace BwAIPlayerSignatureTestPrivate

using BwAIPlayerSignatureTestPrivate::AISignatureWorld;

TEST_F(AISignatureWorld, AChoiceWithNothingToGoForWaitsFiveWaves)
{
    using namespace BwAIPlayerSignatureTestPrivate;
    const FLogCapture Log;
    // Copied by value before the list is emptied, so the kinds can be put back for the second half
    // of the test.
    const auto Shipped = Rules->Towers;
    Rules->Towers.clear();
    SetWave(7);
    AI->PursueSignaturePlan();
    EXPECT_FALSE(AI->SignaturePlan.has_value());
    // Wave 7 plus the five waves of waiting.
    EXPECT_EQ(AI->NextPlanWave, 12);
    Rules->Towers = Shipped;
    // The kinds are back by now, so only the wait until wave 12 can hold the choice up.
    SetWave(11);
    AI->PursueSignaturePlan();
    EXPECT_FALSE(AI->SignaturePlan.has_value()) << "no choice before wave 12";
    SetWave(12);
    AI->PursueSignaturePlan();
    ASSERT_TRUE(AI->SignaturePlan.has_value());
    EXPECT_EQ(AI->NextPlanWave, 0);
    EXPECT_EQ(AI->PlanStepWave, 12);
    const FString Name = Seat->GetPlayerName();
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, Name + " (Builder) goes for "), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, FString::Printf(": %s.", *AI->SignaturePlan->Reason)), 1);
}

TEST_F(AISignatureWorld, AStalledPlanIsDroppedAfterTwoWavesWithEveryRoleAndThreeWithOneMissing)
{
    using namespace BwAIPlayerSignatureTestPrivate;
    const FLogCapture Log;
    // Plenty of gold, because a plan that is waiting for gold doesn't count as stalled.
    Seat->SetGold(100000);
    for (const bool bAllRoles : {true, false})
    {
        for (ABwTowerBase* const Tower : AI->GetOwnTowers())
        {
            EXPECT_TRUE(GameMode->TrySellTower(AI, Tower).IsEmpty());
        }
        Build(0, -1000.0);
        Build(1, 0.0);
        if (bAllRoles)
        {
            Build(2, 1000.0);
        }
        AI->SignaturePlan = MeteorPlan();
        AI->bSignatureMade = false;
        AI->DroppedSignatures.clear();
        // With 99 steps on record the few towers built here can't count as progress, so the
        // stall's start stays at wave 10.
        AI->PlanSteps = 99;
        AI->PlanStepWave = 10;
        // From wave 10, two waves of patience end at 12 and three at 13. Each pass also looks one
        // wave earlier, at 11 or 12, to pin the exact boundary.
        const int32 DropWave = bAllRoles ? 12 : 13;
        SetWave(DropWave - 1);
        AI->PursueSignaturePlan();
        EXPECT_TRUE(AI->DroppedSignatures.empty()) << "not yet at wave " << DropWave - 1;
        SetWave(DropWave);
        AI->PursueSignaturePlan();
        EXPECT_EQ(AI->DroppedSignatures, TArray<uint8>{Meteor}) << "dropped at wave " << DropWave;
    }
    // The log covers both passes, so one drop in each makes two.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "drops its plan for Meteor, no step done since wave 10."), 2);
}

TEST_F(AISignatureWorld, APlanWaitingForGoldIsNoStallAndAStepIsCounted)
{
    using namespace BwAIPlayerSignatureTestPrivate;
    Seat->SetGold(0);
    Build(0, -1000.0);
    AI->SignaturePlan = MeteorPlan();
    AI->PlanSteps = 99;
    AI->PlanStepWave = 3;
    // The gap from 8 to 20 is far longer than the three waves that would drop a stalled plan; it
    // survives because each call moves PlanStepWave up to the current wave.
    for (const int32 Wave : {4, 8, 20})
    {
        SetWave(Wave);
        AI->PursueSignaturePlan();
        EXPECT_TRUE(AI->DroppedSignatures.empty()) << Wave;
        EXPECT_EQ(AI->PlanStepWave, Wave) << "waiting for gold moves the stall's start on";
    }
    // The Marksman is one role held and the best tower's one: two steps.
    AI->PlanSteps = 0;
    SetWave(21);
    AI->PursueSignaturePlan();
    EXPECT_EQ(AI->PlanSteps, 2);
    // RolesPresent is a bit mask indexed by role number: the Marksman is role 0, so the value is
    // 1.
    EXPECT_EQ(AI->GetSignatureProgress().RolesPresent, 1u << Marksman);
    EXPECT_FALSE(AI->GetSignatureProgress().bAllRoles);
    ASSERT_EQ(AI->PlanParts.size(), 1u);
    EXPECT_EQ(AI->GetPlanPartLocations().size(), 1u);
    // The next step is the cheapest missing part.
    const int64 Mortar = Rules->Towers[static_cast<size_t>(Kinds[1])]->Spec.Cost;
    // This local and the one before it are prices, and from here on they hide the role constants
    // of the same names.
    const int64 Blaze = Rules->Towers[static_cast<size_t>(Kinds[2])]->Spec.Cost;
    EXPECT_EQ(AI->GetNextStepPrice(), std::min(Mortar, Blaze));
}

TEST_F(AISignatureWorld, AMadeSignatureIsNotedOnceLostWhenItGoesAndNotedAgain)
{
    using namespace BwAIPlayerSignatureTestPrivate;
    const FLogCapture Log;
    AI->SignaturePlan = MeteorPlan();
    SetWave(6);
    ABwTowerBase* const Made = BuildMeteor(0.0);
    ASSERT_NE(Made, nullptr);
    ASSERT_TRUE(FusionWorks(Made->Spec, Meteor, Rules.Get())) << "the three traits make a Meteor";
    AI->PursueSignaturePlan();
    // The second call must change nothing: the signature stays listed once and is logged once.
    AI->PursueSignaturePlan();
    EXPECT_TRUE(AI->bSignatureMade);
    EXPECT_EQ(AI->MadeSignatures, TArray<uint8>{Meteor});
    EXPECT_TRUE(AI->PlanParts.empty()) << "a made plan lists no parts";
    EXPECT_EQ(AI->GetSignatureTowers(), TArray<ABwTowerBase*>{Made});
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "has made its Meteor, at wave 6."), 1);

    // Selling the only tower that holds the fusion undoes the made state, but the plan stays, so a
    // second Meteor counts without a new choice.
    EXPECT_TRUE(GameMode->TrySellTower(AI, Made).IsEmpty());
    AI->PursueSignaturePlan();
    EXPECT_FALSE(AI->bSignatureMade);
    EXPECT_TRUE(AI->MadeSignatures.empty());
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "lost its Meteor, and goes for it again."), 1);

    SetWave(8);
    BuildMeteor(500.0);
    AI->PursueSignaturePlan();
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "has made its Meteor, at wave 8."), 1);
}

TEST_F(AISignatureWorld, ANewSignatureComesByWaveFortyAfterTheFirstOrWhenFeedingIdles)
{
    using namespace BwAIPlayerSignatureTestPrivate;
    AI->SignaturePlan = MeteorPlan();
    BuildMeteor(0.0);
    AI->MadeSignatures = {Meteor};
    struct FCase
    {
        int32 Wave;
        int32 FeederIdle;
        bool bMay;
    };
    // Its Meteor hurts and fires slower than 0.05 s: only the wave or an idle feeder opens a new plan.
    const FCase Cases[] = {{39, 0, false}, {40, 0, true}, {12, 19, false}, {12, 20, true}};
    for (const FCase& Case : Cases)
    {
        AI->FeederIdle = Case.FeederIdle;
        EXPECT_EQ(AI->MayTakeNewSignature(Case.Wave), Case.bMay) << Case.Wave << " idle " << Case.FeederIdle;
    }
    AI->FeederIdle = 0;
    // Wave 44 is past forty and would be allowed by itself, so the refusal can only come from
    // NextPlanWave.
    AI->NextPlanWave = 45;
    EXPECT_FALSE(AI->MayTakeNewSignature(44)) << "not before NextPlanWave";
    AI->NextPlanWave = 0;
    AI->MadeSignatures = {Meteor, 8, 13};
    EXPECT_FALSE(AI->MayTakeNewSignature(200)) << "three made: no more";
    AI->MadeSignatures.clear();
    EXPECT_FALSE(AI->MayTakeNewSignature(200)) << "none made: the first plan is chosen by NextPlanWave";
}

TEST_F(AISignatureWorld, MissingPartsAreOfferedFightersFirstAtSevenHundredAndFifty)
{
    using namespace BwAIPlayerSignatureTestPrivate;
    Seat->SetGold(5000);
    SetWave(1);
    AI->Needs = {1.0f, 1.0f, 1.0f, 1.0f};
    AI->SignaturePlan = MeteorPlan();
    TArray<FBwAIOption> Options;
    AI->PlanSignatureParts(Options);
    ASSERT_EQ(Options.size(), 3u);
    for (size_t Place = 0; Place < Options.size(); ++Place)
    {
        // The values come out as 750, 749.9 and 749.8: the small step keeps the parts in order
        // without moving them away from 750.
        EXPECT_FLOAT_EQ(Options[Place].Value, 750.0f - 0.1f * static_cast<float>(Place));
        EXPECT_TRUE(Options[Place].Kind.StartsWith("signature part ")) << *Options[Place].Kind;
        EXPECT_TRUE(Options[Place].Description.EndsWith(", a part of my Meteor")) << *Options[Place].Description;
        EXPECT_EQ(Options[Place].Reason, "it's a part of the Meteor I'm going for");
        EXPECT_TRUE(Options[Place].Subject.EndsWith(" for my Meteor")) << *Options[Place].Subject;
    }
    // Act returns the reason for a refusal, so empty text means the tower was built.
    EXPECT_TRUE(Options[0].Act().IsEmpty()) << "the first part is built through the match";
    EXPECT_EQ(AI->GetOwnTowers().size(), 1u);

    Options.clear();
    // This call takes the new tower into the plan's parts, leaving two of the three to offer.
    AI->PursueSignaturePlan();
    AI->PlanSignatureParts(Options);
    EXPECT_EQ(Options.size(), 2u) << "the part built is offered no more";
    AI->bSignatureMade = true;
    Options.clear();
    AI->PlanSignatureParts(Options);
    EXPECT_TRUE(Options.empty()) << "a made plan builds no parts";
}

TEST_F(AISignatureWorld, ASignatureTowerTakesFeedersOnlyAtTierOneAndSlowerThanTheFeedingFloor)
{
    ABwTowerBase* const Lead = Build(0, 0.0);
    ASSERT_GT(Lead->GetStats().FireInterval, 0.05f) << "the shipped Marksman fires slower than the floor";
    EXPECT_TRUE(ABwAIPlayer::CanBeFed(*Lead));
    Lead->Tier = 2;
    EXPECT_FALSE(ABwAIPlayer::CanBeFed(*Lead)) << "a levelled tower is grown by its levels, not by feeders";
    FBwTowerSpec Quick = Rules->Towers[static_cast<size_t>(Kinds[0])]->Spec;
    // Well under the 0.05 s floor. The assertion on GetStats makes sure the spawned tower really
    // fires that fast before CanBeFed is judged.
    Quick.Stats.FireInterval = 0.02f;
    ABwTowerBase* const Fast = SpawnTower(Quick, Seat, FVector(400.0, 600.0, 0.0));
    ASSERT_LE(Fast->GetStats().FireInterval, 0.05f);
    EXPECT_FALSE(ABwAIPlayer::CanBeFed(*Fast)) << "a tower at the floor gains nothing from another feeder";
}

TEST_F(AISignatureWorld, WithMergesByValueAFighterTheFreshSignatureTowerCouldTakeInIsLeftToBeFed)
{
    Seat->SetGold(5000);
    AI->Needs = {1.0f, 1.0f, 1.0f, 1.0f};
    AI->SignaturePlan = MeteorPlan();
    ABwTowerBase* const Made = BuildMeteor(0.0);
    ABwTowerBase* const Feeder = Build(0, 1200.0);
    // Sets bSignatureMade from the tower standing there; the upgrade planner is asked only after
    // that.
    AI->PursueSignaturePlan();
    ASSERT_TRUE(AI->bSignatureMade);
    ASSERT_TRUE(Rules->Merge.bMegaByValue) << "the shipped rules merge by value";
    // Plans afresh on every call, so it sees the tier and rule just set. An option is matched by
    // its tower's SimId padded to nine digits: id 12 gives "upgrade 000000012".
    const auto Offered = [this](const ABwTowerBase* const Tower)
    {
        TArray<FBwAIOption> Options;
        AI->PlanUpgrades(Options);
        const FString Kind = FString::Printf("upgrade %09d", Tower->SimId);
        return std::any_of(Options.begin(), Options.end(),
                           [&Kind](const FBwAIOption& Option) { return Option.Kind == Kind; });
    };
    struct FCase
    {
        const char* Name;
        int32 MadeTier;
        bool bByValue;
        bool bFeederRaised;
    };
    // The second and third rows each change one condition of the first, and either change is
    // enough for the feeder to be offered its own upgrade again.
    const FCase Cases[] = {
        {"the level-1 signature tower takes it in", 1, true, false},
        {"a levelled signature tower takes no feeders", 2, true, true},
        {"without merges by value nothing waits to be fed", 1, false, true},
    };
    for (const FCase& Case : Cases)
    {
        // Both settings are written on every pass, so no case inherits the tier or merge rule of
        // the one before.
        Made->Tier = Case.MadeTier;
        Rules->Merge.bMegaByValue = Case.bByValue;
        EXPECT_EQ(Offered(Feeder), Case.bFeederRaised) << Case.Name;
        EXPECT_TRUE(Offered(Made)) << Case.Name << ": the signature tower itself is raised";
    }
}
