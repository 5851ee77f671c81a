/*
 * Checks how the AI team judges merges: the share of a wave a tower can still fight, the cache of
 * worked-out pairs, the refusals it remembers for each person and the one merge a person has
 * already agreed to. Most tests spawn towers in a shared world and write the team's fields
 * directly, then ask the team one question, so they need no running wave. The cache is filled
 * through GetMergedPair, starts again with a new wave and travels in the team's serialized
 * section, which the last test reads back and then damages on purpose.
 */
#include "AI/BwAITeam.h"

#include "AI/BwAIPlayer.h"
#include "AI/BwAIRules.h"
#include "BwSimTestBoard.h"
#include "LogCapture.h"
#include "Rules/BwBoundedSerialize.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "TowerNumbers/BwMergeReason.h"

#include "BwAIPlayerTestWorld.h"

#include <algorithm>

namespace BwAITeamMergesTestPrivate
{
// The AI seat's world with a person, Ann, and two Beacons whose beam runs along the x axis from 0 to 1000.
class TeamMergesWorld : public BwAIPlayerTestWorld::AIPlayerWorld
{
protected:
    // A fatal assertion here keeps the test body from running, so the tests use Ann, Bo and Team
    // without checking them for null again.
    void SetUp() override
    {
        AIPlayerWorld::SetUp();
        GameMode->bWatch = false;
        Ann = LogInPlayer("Ann");
        Bo = LogInPlayer("Bo");
        ASSERT_NE(Ann, nullptr);
        ASSERT_NE(Bo, nullptr);
        // The Beacons have no owner and shoot nothing; they only carry the Aura trait.
        const FBwTowerSpec Beacon = BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Aura}, "Beacon");
        SpawnTower(Beacon, nullptr, FVector(0.0, 0.0, 0.0));
        SpawnTower(Beacon, nullptr, FVector(1000.0, 0.0, 0.0));
        Team = UBwAITeam::Get(World.Get());
        ASSERT_NE(Team, nullptr);
    }

    // Every tower made here stands on the x axis, so an X between 0 and 1000 puts it in the beam
    // between the two Beacons. The trait is the tower's only one, which lets a test tell what a
    // merge would lose.
    ABwTowerBase* Fighter(ABwPlayerState* const Owner, const double X, const char* Name,
                          const EBwTrait Trait = EBwTrait::Splash)
    {
        return SpawnTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {Trait}, Name), Owner, FVector(X, 0.0, 0.0));
    }

    ABwPlayerState* Ann = nullptr;
    ABwPlayerState* Bo = nullptr;
    UBwAITeam* Team = nullptr;
};

// A Point of -1 marks an enemy off the road, which is judged by its distance; any other value is
// judged by its place along the road.
FBwFrontSample Sample(const double X, const float Health, const int32 Point)
{
    FBwFrontSample Made;
    Made.Location = FVector(X, 0.0, 0.0);
    Made.Health = Health;
    Made.Point = Point;
    return Made;
}

// The trait only tells reasons of the Trait kind apart; an Owner reason is logged without it.
FBwMergeReason Reason(const EBwMergeReasonKind Kind, const EBwTrait Trait = EBwTrait::Splash)
{
    FBwMergeReason Made;
    Made.Kind = Kind;
    Made.Trait = Trait;
    return Made;
}
} // namespace BwAITeamMergesTestPrivate

using BwAITeamMergesTestPrivate::TeamMergesWorld;

TEST(BwAITeamMerges, TheShareStillToFightCountsReachOffTheRoadAndRoadPointsNotYetPassed)
{
    using BwAITeamMergesTestPrivate::Sample;
    // A tower at the origin with a range of 100 cm; the furthest road point it reaches is 5.
    struct FCase
    {
        const char* What;
        TArray<FBwFrontSample> Samples;
        int32 Reach;
        float Share;
    };
    // The share is the health still in reach divided by all health. With 3 at point 4 and 1 at
    // point 6, a reach of 5 leaves 3 / 4 = 0.75, and the 5000 cm between them and the tower don't
    // matter on the road. Without any health there is nothing to divide by, and the share is 1, so
    // an empty road never speaks against a tower.
    const FCase Cases[] = {
        {"no samples", {}, 5, 1.0f},
        {"off the road at 99 cm", {Sample(99.0, 1.0f, -1)}, 5, 1.0f},
        {"off the road at 101 cm", {Sample(101.0, 1.0f, -1)}, 5, 0.0f},
        {"on the road before the reach", {Sample(5000.0, 3.0f, 4), Sample(5000.0, 1.0f, 6)}, 5, 0.75f},
        {"on the road at the reach", {Sample(5000.0, 2.0f, 5)}, 5, 1.0f},
        {"on the road, reaching none", {Sample(0.0, 2.0f, 1)}, -1, 0.0f},
        {"no health at all", {Sample(0.0, 0.0f, 9)}, 5, 1.0f},
    };
    for (const FCase& Case : Cases)
    {
        // The range is passed squared, so 100 cm goes in as 100 * 100.
        EXPECT_FLOAT_EQ(BwStillToFight(Case.Samples, Case.Reach, FVector::ZeroVector, 100.0f * 100.0f), Case.Share)
            << Case.What;
    }
}

TEST_F(TeamMergesWorld, AGreatTowerKeepsItsKeyAsItGrowsAndAnOrdinaryOneChangesWithItsLevel)
{
    ABwTowerBase* const Tower = Fighter(Seat, 300.0, "Ember");
    const FBwMeasureKey Before = BwMakeMeasureKey(*Tower, 0);
    EXPECT_EQ(Before.Id, Tower->SimId);
    EXPECT_EQ(Before.Level, 1);
    // Gold paid into an ordinary tower must change its key, or a merge worked out before the
    // payment would be found again for the stronger tower.
    Tower->TotalSpent += 40;
    EXPECT_NE(BwMakeMeasureKey(*Tower, 0).Spent, Before.Spent);

    // At generation 12 the tower counts as great: level and spent gold are replaced by the fixed
    // values -1 and 0, while the extra number is still carried through.
    Tower->Spec.Generation = 12;
    const FBwMeasureKey Great = BwMakeMeasureKey(*Tower, 3);
    EXPECT_EQ(Great.Level, -1);
    EXPECT_EQ(Great.Spent, 0);
    EXPECT_EQ(Great.Extra, 3);
    Tower->TotalSpent += 500;
    Tower->Tier = 4;
    const FBwMeasureKey Grown = BwMakeMeasureKey(*Tower, 3);
    // The key is compared through its ordering. Neither being less than the other means a sorted
    // container treats both as the same entry.
    EXPECT_FALSE(Great < Grown || Grown < Great) << "a great tower is known by its owner and primary trait";
}

TEST_F(TeamMergesWorld, AMergeIsWorkedOutOnceAWavePerPairAndPlayer)
{
    ABwTowerBase* const Leader = Fighter(Seat, 300.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(Ann, 600.0, "Frost", EBwTrait::Slow);
    const std::shared_ptr<const FBwMergeResult> First = Team->GetMergedPair(*Leader, *Feeder, Seat);
    EXPECT_FALSE(First->Merged.Spec.Traits.empty());
    EXPECT_GT(BwMeasureTotal(First->Measures), 0.0f);
    // Comparing the shared pointers proves that the second call returns the very same result and
    // not an equal one worked out again; the work count of 1 confirms it.
    EXPECT_EQ(Team->GetMergedPair(*Leader, *Feeder, Seat), First);
    EXPECT_EQ(Team->GetMergeWorkCount(), 1);
    // Another player, or none, is another entry; the feeder paid into is another key.
    Team->GetMergedPair(*Leader, *Feeder, Ann);
    Team->GetMergedPair(*Leader, *Feeder, nullptr);
    EXPECT_EQ(Team->GetMergeWorkCount(), 3);
    Feeder->TotalSpent += 25;
    Team->GetMergedPair(*Leader, *Feeder, Seat);
    EXPECT_EQ(Team->GetMergeWorkCount(), 4);
    EXPECT_EQ(Team->MergedPairCache.size(), 4u);
    // A new wave starts the cache again, while a caller keeps its result.
    State->WaveNumber += 1;
    Team->GetMergedPair(*Leader, *Feeder, Seat);
    EXPECT_EQ(Team->MergedPairCache.size(), 1u);
    // The cache has dropped its share of this result by now. The shared pointer held since the
    // first call keeps it alive, which is why callers may hold on to a result across waves.
    EXPECT_FALSE(First->Merged.Spec.Traits.empty());
}

TEST_F(TeamMergesWorld, TheFightShareFollowsTheSamplesAndSummonsFightEverywhere)
{
    ABwTowerBase* const Leader = Fighter(Seat, 300.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(Seat, 600.0, "Frost", EBwTrait::Slow);
    EXPECT_TRUE(Team->MergeKeepsFight(*Leader, *Feeder, Seat)) << "no samples";
    const FBwTowerSpec Shooter = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash});
    const FBwTowerSpec Summoner = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Summon});
    const FVector FarOff(-4000.0, 4000.0, 0.0);
    EXPECT_FLOAT_EQ(Team->GetFightShareAt(FarOff, Shooter, 600.0f), 1.0f) << "no samples";
    // One enemy off the road beside the feeder: a tower far from the road and from it has nothing left to fight.
    Team->SampledWave = State->WaveNumber;
    // The enemy is about 6100 cm from FarOff, ten times the range of 600, and the second place is
    // exactly where it stands. Its Point of -1 leaves distance as the only thing that decides.
    Team->FrontSamples = {BwAITeamMergesTestPrivate::Sample(600.0, 10.0f, -1)};
    EXPECT_FLOAT_EQ(Team->GetFightShareAt(FarOff, Shooter, 600.0f), 0.0f);
    EXPECT_FLOAT_EQ(Team->GetFightShareAt(FVector(600.0, 0.0, 0.0), Shooter, 600.0f), 1.0f);
    EXPECT_FLOAT_EQ(Team->GetFightShareAt(FarOff, Summoner, 600.0f), 1.0f) << "summons walk to the enemies";
}

TEST_F(TeamMergesWorld, ARefusalsReasonIsKeptOnceAndLoggedEachTime)
{
    using BwAITeamMergesTestPrivate::Reason;
    const FLogCapture Log;
    // Five refusals come from one person with three different reasons: owner, trait:Splash and
    // trait:Slow. The memory therefore holds one entry for Ann with three reasons, while each
    // repeat still writes its own log line.
    Team->RememberRefusal(Ann, Reason(EBwMergeReasonKind::Owner));
    Team->RememberRefusal(Ann, Reason(EBwMergeReasonKind::Owner));
    Team->RememberRefusal(Ann, Reason(EBwMergeReasonKind::Trait, EBwTrait::Splash));
    Team->RememberRefusal(Ann, Reason(EBwMergeReasonKind::Trait, EBwTrait::Slow));
    Team->RememberRefusal(Ann, Reason(EBwMergeReasonKind::Trait, EBwTrait::Splash));
    ASSERT_EQ(Team->MergeMemory.size(), 1u);
    EXPECT_EQ(Team->MergeMemory[0].second.size(), 3u);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "AI team: Ann turned a merge down for owner: no AI player asks for a merge "
                                            "that loses it again."),
              2);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "for trait:Splash"), 2);
    EXPECT_EQ(Team->GetMemoNote(), "the team remembers why a person turned a merge down");
}

TEST_F(TeamMergesWorld, ARememberedOwnerRefusalHoldsForThatPersonsTowersOnly)
{
    using BwAITeamMergesTestPrivate::Reason;
    ABwTowerBase* const Mine = Fighter(Seat, 300.0, "Ember");
    ABwTowerBase* const Anns = Fighter(Ann, 600.0, "Frost", EBwTrait::Slow);
    ABwTowerBase* const Bos = Fighter(Bo, 700.0, "Flint", EBwTrait::Crit);
    EXPECT_FALSE(Team->RemembersRefusal(*Mine, *Anns)) << "nothing remembered yet";
    Team->RememberRefusal(Ann, Reason(EBwMergeReasonKind::Owner));
    // The first tower leads and its owner keeps the merged one. The order of the two arguments
    // therefore decides whether Ann would lose her tower to another player.
    EXPECT_TRUE(Team->RemembersRefusal(*Mine, *Anns)) << "the merged tower would be the AI's again";
    EXPECT_FALSE(Team->RemembersRefusal(*Mine, *Bos)) << "another person's pairs are untouched";
    EXPECT_FALSE(Team->RemembersRefusal(*Anns, *Mine)) << "Ann would keep her own merged tower";
}

TEST_F(TeamMergesWorld, APlannedMergeIsTheAgreedProjectAskedByItsLeadInEitherOrder)
{
    ABwTowerBase* const Anchor = Fighter(Seat, 300.0, "Ember");
    ABwTowerBase* const Part = Fighter(Ann, 600.0, "Frost", EBwTrait::Slow);
    ABwTowerBase* const Other = Fighter(Ann, 700.0, "Flint", EBwTrait::Crit);
    // The project is written straight into the team, so the test doesn't depend on the search that
    // would choose one.
    Team->Project.LeadAI = AI;
    Team->Project.Anchor = Anchor;
    Team->Project.Person = Ann;
    Team->Project.Part = Part;
    Team->Project.Id = 1;
    struct FCase
    {
        const char* What;
        bool bAgreed;
        const AController* Requester;
        ABwTowerBase* First;
        TArray<ABwTowerBase*> Partners;
        bool bPlanned;
    };
    const FCase Cases[] = {
        {"not agreed", false, AI, Anchor, {Part}, false},
        {"agreed", true, AI, Anchor, {Part}, true},
        {"the other way round", true, AI, Part, {Anchor}, true},
        {"another tower", true, AI, Anchor, {Other}, false},
        {"two partners", true, AI, Anchor, {Part, Other}, false},
        {"someone else asks", true, nullptr, Anchor, {Part}, false},
    };
    for (const FCase& Case : Cases)
    {
        // Only the agreement changes on the project itself; lead, anchor, person and part stay the
        // same for each case.
        Team->Project.bPersonAgreed = Case.bAgreed;
        EXPECT_EQ(Team->IsPlannedMerge(Ann, Case.Requester, Case.First, Case.Partners), Case.bPlanned) << Case.What;
    }
    // The last case left the agreement at true, so the answer here is no because of the person and
    // not because nobody agreed.
    EXPECT_FALSE(Team->IsPlannedMerge(Bo, AI, Anchor, {Part})) << "Bo didn't agree to anything";
}

TEST_F(TeamMergesWorld, TheMergeCacheComesBackFromTheTeamSectionAndAHugeCountIsRefused)
{
    ABwTowerBase* const Leader = Fighter(Seat, 300.0, "Ember");
    ABwTowerBase* const Feeder = Fighter(Ann, 600.0, "Frost", EBwTrait::Slow);
    // One worked-out pair is enough to give the section a cache entry to carry.
    const std::shared_ptr<const FBwMergeResult> Result = Team->GetMergedPair(*Leader, *Feeder, Seat);
    TArray<uint8> Bytes;
    {
        FMemoryWriter Writer(Bytes);
        Team->SerializeTeam(Writer);
    }
    UBwAITeam* const Fresh = NewObject<UBwAITeam>();
    BwClearSerialRefusal();
    {
        FMemoryReader Reader(Bytes);
        Fresh->SerializeTeam(Reader);
        EXPECT_FALSE(Reader.IsError());
    }
    EXPECT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();
    ASSERT_EQ(Fresh->MergedPairCache.size(), 1u);
    // The reading team builds its own result, so the contents are compared and not the pointers.
    // The player hash must match too, since it is part of the key a later lookup uses.
    const FBwMergeResult& Back = *Fresh->MergedPairCache.begin()->second;
    EXPECT_EQ(Back.Merged.Spec.DisplayName.ToString(), Result->Merged.Spec.DisplayName.ToString());
    EXPECT_EQ(Back.Merged.Cost, Result->Merged.Cost);
    EXPECT_FLOAT_EQ(Back.Measures.Damage, Result->Measures.Damage);
    EXPECT_FLOAT_EQ(Back.Merged.Stats.Range, Result->Merged.Stats.Range);
    EXPECT_EQ(Fresh->MergedPairCache.begin()->first.PlayerHash, Team->MergedPairCache.begin()->first.PlayerHash);

    // A point whose cache claims more entries than its bytes could hold is refused with one reason.
    UBwAITeam* const Empty = NewObject<UBwAITeam>();
    // An empty team's section ends with the four bytes of its merge cache count, here zero.
    // Writing 5000000 over them claims entries that no bytes follow. A field written after the
    // cache would move the count away from the end, and this patch would then change the wrong
    // value.
    TArray<uint8> Hostile;
    {
        FMemoryWriter Writer(Hostile);
        Empty->SerializeTeam(Writer);
    }
    const int32 Many = 5000000;
    std::copy(reinterpret_cast<const uint8*>(&Many), reinterpret_cast<const uint8*>(&Many) + 4, Hostile.end() - 4);
    // The refusal is kept outside the reader and the team, so it is cleared first to make sure
    // that what is found below comes from this read.
    BwClearSerialRefusal();
    FMemoryReader Reader(Hostile);
    UBwAITeam* const Victim = NewObject<UBwAITeam>();
    Victim->SerializeTeam(Reader);
    EXPECT_TRUE(BwWasSerialRefused());
    EXPECT_EQ(BwGetSerialRefusalReason(), "a merge cache of 5000000");
    EXPECT_TRUE(Victim->MergedPairCache.empty());
}
