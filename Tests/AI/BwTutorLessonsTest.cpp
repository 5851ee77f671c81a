// The tutor's picks on hand-filled situations, and how a lesson is told.
#include "AI/BwTutorLessons.h"
#include "AI/BwTutorSubsystem.h"
#include "Players/BwDrawingSubsystem.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Players/BwSpeech.h"
#include "Players/BwTutorSituation.h"
#include "Profile/BwInterfaceSettings.h"

#include "../Match/BwEconomyTestWorld.h"
#include "BwSimTestBoard.h"

#include <gtest/gtest.h>

namespace BwTutorLessonsTestPrivate
{
// Lesson numbers in the order in which the picker considers them. The name and text functions take
// the same numbers, so a new order has to be carried through all of them.
constexpr int32 FirstTower = 0;
constexpr int32 BankedGold = 1;
constexpr int32 BeaconBeam = 2;
constexpr int32 Merge = 3;

// A few seconds in, 350 gold, towers at 100 and Beacons at 160 on the bar, nothing built.
FBwTutorSituation Start()
{
    // Fields not set here keep their defaults, so there are no towers, no time of banking and no
    // beam until a case says so.
    FBwTutorSituation Situation;
    // Past the 8 s in which nothing is taught, so the unchanged start already makes the first
    // lesson due.
    Situation.Time = 10.0;
    Situation.WaveNumber = 1;
    Situation.SpendableGold = 350;
    Situation.CheapestAttackerCost = 100;
    Situation.AuraTowerCost = 160;
    return Situation;
}

// The picker knows lessons by name, not by number, so the numbers in the table are translated
// before the call.
TSet<FName> Known(const TArray<int32>& Lessons)
{
    TSet<FName> Names;
    for (const int32 Lesson : Lessons)
    {
        Names.insert(BwTutorLessonName(Lesson));
    }
    return Names;
}

// One call of the picker: the situation and the lessons known before it go in, the pick and the
// newly mastered lessons are expected back.
struct FPickCase
{
    const char* What;
    FBwTutorSituation Situation;
    TArray<int32> KnownBefore;
    // Empty when no lesson is due, which is different from 0, the first tower's lesson.
    TOptional<int32> Picked;
    // Lessons that the board itself shows to be learned, in lesson order, because the arrays are
    // compared element by element. Those already in KnownBefore are not listed again.
    TArray<int32> Mastered;
};
} // namespace BwTutorLessonsTestPrivate

TEST(BwTutorLessons, PicksTheFirstLessonStillWaitingWhenItIsDue)
{
    using namespace BwTutorLessonsTestPrivate;
    // Each case starts from a fresh Start() and changes only its own fields, so no case depends on
    // another.
    const auto With = [](auto Change)
    {
        FBwTutorSituation Situation = Start();
        Change(Situation);
        return Situation;
    };
    const TArray<FPickCase> Cases = {
        {"the first 8 s teach nothing, even with gold for a tower",
         With([](FBwTutorSituation& S) { S.Time = 7.9; }),
         {},
         TOptional<int32>(),
         {}},
        {"a few seconds in with gold for the cheapest fighter", Start(), {}, FirstTower, {}},
        {"without gold for it", With([](FBwTutorSituation& S) { S.SpendableGold = 99; }), {}, TOptional<int32>(), {}},
        {"two towers built before any lesson: the first two count as known",
         With(
             [](FBwTutorSituation& S)
             {
                 S.Towers = 2;
                 S.AttackingTowers = 2;
                 // Still tier 1, so it is the second tower that masters banked gold. The 350 gold
                 // would pay for two Beacons, but on wave 1 the beam lesson isn't due, and nothing
                 // is picked.
                 S.HighestTier = 1;
             }),
         {},
         TOptional<int32>(),
         {FirstTower, BankedGold}},
        {"one tower of tier 2 masters banked gold too",
         With(
             [](FBwTutorSituation& S)
             {
                 S.Towers = 1;
                 S.AttackingTowers = 1;
                 // With a single tower, only the tier can show that gold was put to use.
                 S.HighestTier = 2;
             }),
         {},
         TOptional<int32>(),
         {FirstTower, BankedGold}},
        {"gold held 24 s",
         With(
             [](FBwTutorSituation& S)
             {
                 S.Towers = 1;
                 S.BankedFor = 24.0;
             }),
         {FirstTower},
         TOptional<int32>(),
         {}},
        {"gold held 25 s",
         With(
             [](FBwTutorSituation& S)
             {
                 S.Towers = 1;
                 S.BankedFor = 25.0;
             }),
         {FirstTower},
         BankedGold,
         {}},
        {"two fighters on wave 2 with gold for two Beacons: too early",
         With(
             [](FBwTutorSituation& S)
             {
                 S.Towers = S.AttackingTowers = 2;
                 // Two Beacons at 160 cost exactly 320, so the gold is enough and only the wave
                 // holds the lesson back.
                 S.SpendableGold = 320;
             }),
         {FirstTower, BankedGold},
         TOptional<int32>(),
         {}},
        {"the same on wave 3",
         With(
             [](FBwTutorSituation& S)
             {
                 S.Towers = S.AttackingTowers = 2;
                 S.SpendableGold = 320;
                 S.WaveNumber = 3;
             }),
         {FirstTower, BankedGold},
         BeaconBeam,
         {}},
        {"gold for one Beacon short of two",
         With(
             [](FBwTutorSituation& S)
             {
                 S.Towers = S.AttackingTowers = 2;
                 // One gold under 2 × 160: the price must be covered in full.
                 S.SpendableGold = 319;
                 S.WaveNumber = 3;
             }),
         {FirstTower, BankedGold},
         TOptional<int32>(),
         {}},
        {"one fighter and one Beacon need gold for one more only",
         With(
             [](FBwTutorSituation& S)
             {
                 S.Towers = 2;
                 // The Beacon already standing counts towards the pair, so one more at 160 is all
                 // that is needed.
                 S.AttackingTowers = S.AuraTowers = 1;
                 S.SpendableGold = 160;
                 S.WaveNumber = 3;
             }),
         {FirstTower, BankedGold},
         BeaconBeam,
         {}},
        {"wave 3, a tier-1 fighter, gold for two Beacons, spent a moment ago: banked gold still waits",
         With(
             [](FBwTutorSituation& S)
             {
                 // The beam lesson's own conditions are met here, but the picker stops at the
                 // first lesson that isn't known. Banked gold is that lesson, and with no time of
                 // banking it isn't due, so nothing is picked rather than a later lesson.
                 S.Towers = S.AttackingTowers = S.HighestTier = 1;
                 S.SpendableGold = 320;
                 S.WaveNumber = 3;
             }),
         {FirstTower},
         TOptional<int32>(),
         {}},
        {"two towers, one merged, before any lesson: all four known at once",
         With(
             [](FBwTutorSituation& S)
             {
                 S.Towers = 2;
                 S.AttackingTowers = 2;
                 // A merged tower shows that the steps before it were done too, so it masters the
                 // whole list whatever the other fields say.
                 S.MergedTowers = 1;
             }),
         {},
         TOptional<int32>(),
         {FirstTower, BankedGold, BeaconBeam, Merge}},
        {"a tower in a beam with a partner",
         With(
             [](FBwTutorSituation& S)
             {
                 S.Towers = 4;
                 // Standing in a beam masters the beam lesson, and the same call goes on to pick
                 // the merge lesson because a partner is there.
                 S.bTowerInBeam = S.bCanMergeInBeam = true;
             }),
         {FirstTower, BankedGold},
         Merge,
         {BeaconBeam}},
        {"in a beam without a partner",
         With(
             [](FBwTutorSituation& S)
             {
                 S.Towers = 4;
                 // The beam lesson is mastered as before, but without a partner the merge lesson
                 // keeps waiting.
                 S.bTowerInBeam = true;
             }),
         {FirstTower, BankedGold},
         TOptional<int32>(),
         {BeaconBeam}},
        {"everything known", Start(), {FirstTower, BankedGold, BeaconBeam, Merge}, TOptional<int32>(), {}},
    };
    for (const FPickCase& Case : Cases)
    {
        // A set of its own for each case, because the picker adds to the set it is given.
        TSet<FName> Names = Known(Case.KnownBefore);
        TArray<int32> Mastered;
        EXPECT_EQ(BwPickTutorLesson(Case.Situation, Names, &Mastered), Case.Picked) << Case.What;
        EXPECT_EQ(Mastered, Case.Mastered) << Case.What;
        for (const int32 Lesson : Case.Mastered)
        {
            // Mastered lessons must also land in the known set, or the next call would report them
            // again.
            EXPECT_TRUE(Names.contains(BwTutorLessonName(Lesson))) << Case.What;
        }
    }
}

TEST(BwTutorLessons, FieldNotesComeOnceEachAndDontWaitForLessons)
{
    // The time stays at its default and no lesson is known, neither of which holds a note back.
    FBwTutorSituation Situation;
    Situation.bBossNext = true;
    Situation.LivesLost = 1;
    // Note 0 is wrapped in an optional so that it can't be taken for an empty result.
    EXPECT_EQ(BwPickFieldNote(Situation, {}), TOptional<int32>(0)) << "the boss note before the life lost";
    EXPECT_EQ(BwPickFieldNote(Situation, {"FieldNote.BossNext"}), TOptional<int32>(1));
    EXPECT_EQ(BwPickFieldNote(Situation, {"FieldNote.BossNext", "FieldNote.LifeLost"}), TOptional<int32>());
    // The boss is still next, but that note is known and no life is lost any more, so nothing
    // remains to tell.
    Situation.LivesLost = 0;
    EXPECT_EQ(BwPickFieldNote(Situation, {"FieldNote.BossNext"}), TOptional<int32>()) << "the next boss: no note";
    EXPECT_EQ(BwFieldNoteName(0), FName("FieldNote.BossNext"));
    // Numbers outside the range give an empty name or text: there are two notes, 0 and 1, and four
    // lessons, 0 to 3.
    EXPECT_EQ(BwFieldNoteName(2), FName());
    EXPECT_TRUE(BwFieldNoteText(-1).IsEmpty());
    EXPECT_TRUE(BwTutorLessonText(4).IsEmpty());
}

TEST(BwTutorLessons, BankedGoldWritesTheAmountGroupedOrInTheShortScale)
{
    FBwTutorSituation Situation;
    Situation.SpendableGold = 1234;
    EXPECT_EQ(BwFillLessonText(1, Situation, nullptr),
              FString("You're holding 1,234 gold, and unspent gold defends nothing. Build or upgrade before the next "
                      "wave."));
    // Three million million is shortened to 3T, where 1234 above is written out with a comma.
    Situation.SpendableGold = 3'000'000'000'000;
    EXPECT_TRUE(BwFillLessonText(1, Situation, nullptr).StartsWith("You're holding 3T gold"))
        << *BwFillLessonText(1, Situation, nullptr);
    // Without a tower the line falls back on "Your tower"; with one it names the tower, as the
    // test of the spoken lesson shows.
    EXPECT_EQ(BwFillLessonText(3, Situation, nullptr),
              FString("Your tower stands in a beam: select it, press M, then click another of your towers to merge "
                      "them."));
}

namespace BwTutorLessonsTestPrivate
{
// A hosted match with a local player, a possible teacher and a tower of the host's, for showing
// lessons without the picker.
class TutorShowTest : public BwEconomyTest::EconomyWorld
{
protected:
    void SetUp() override
    {
        EconomyWorld::SetUp();
        Host = LogInPlayer("Ann", false);
        ASSERT_NE(Host, nullptr);
        // The host and the teacher get different colours, so a ping's colour tells whose it is.
        Host->ColorIndex = 2;
        Teacher = LogInPlayer("Hazel");
        ASSERT_NE(Teacher, nullptr);
        Teacher->ColorIndex = 1;
        Tutor = UWorld::GetSubsystem<UBwTutorSubsystem>(World.Get());
        ASSERT_NE(Tutor, nullptr);
        Drawing = UWorld::GetSubsystem<UBwDrawingSubsystem>(World.Get());
        ASSERT_NE(Drawing, nullptr);
        // The name matters: the spoken merge lesson is expected to contain "Spark".
        Tower = SpawnTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit}, "Spark"), Host,
                           FVector(300.0, 200.0, 0.0));
        ASSERT_NE(Tower, nullptr);
    }

    ABwPlayerState* Host = nullptr;
    ABwPlayerState* Teacher = nullptr;
    UBwTutorSubsystem* Tutor = nullptr;
    UBwDrawingSubsystem* Drawing = nullptr;
    ABwTowerBase* Tower = nullptr;
};
} // namespace BwTutorLessonsTestPrivate

using BwTutorLessonsTestPrivate::TutorShowTest;

TEST_F(TutorShowTest, ATeammateSaysTheMergeLessonOverTheTowerAndPingsItInItsColour)
{
    // An empty situation will do, since the merge line takes only the tower's name and no amount
    // of gold.
    BwShowLesson(*Tutor, 3, FBwTutorSituation(), Teacher, Tower);
    ASSERT_EQ(State->SpeechBubbles.size(), 1u);
    const FBwSpeechBubble& Bubble = State->SpeechBubbles.back();
    EXPECT_EQ(Bubble.Speaker, Teacher);
    // Spoken by a teammate, the line is ordinary speech; only a field note carries the lesson
    // mark.
    EXPECT_FALSE(Bubble.bLesson);
    EXPECT_TRUE(Bubble.bOverTower);
    EXPECT_EQ(Bubble.Line, FString("Your Spark stands in a beam: select it, press M, then click another of your "
                                   "towers to merge them."));
    ASSERT_EQ(Drawing->Pings.size(), 1u);
    EXPECT_EQ(Drawing->Pings.back().PlayerId, Teacher->GetPlayerId());
    EXPECT_EQ(Drawing->Pings.back().Colour, BwPlayerColour(Rules->PlayerColors, 1));
    // Showing a lesson stamps the real-time clock, not the world's.
    EXPECT_EQ(Tutor->LastShownTime, World->GetRealTimeSeconds());
}

TEST_F(TutorShowTest, WithoutATeammateALessonIsAFieldNoteAndOnlyTheBeamLessonsPoint)
{
    // The tower is passed on purpose: the first lesson must ignore it and neither hang over it nor
    // ping it.
    BwShowLesson(*Tutor, 0, FBwTutorSituation(), nullptr, Tower);
    ASSERT_EQ(State->SpeechBubbles.size(), 1u);
    EXPECT_EQ(State->SpeechBubbles.back().SpeakerName, FString("Field note"));
    EXPECT_TRUE(State->SpeechBubbles.back().bLesson);
    EXPECT_FALSE(State->SpeechBubbles.back().bOverTower) << "the first tower's lesson has no place";
    EXPECT_TRUE(Drawing->Pings.empty());
    // Shown right after the other lesson: BwShowLesson itself keeps no gap between two lessons.
    BwShowLesson(*Tutor, 2, FBwTutorSituation(), nullptr, Tower);
    EXPECT_TRUE(State->SpeechBubbles.back().bOverTower);
    ASSERT_EQ(Drawing->Pings.size(), 1u);
    EXPECT_EQ(Drawing->Pings.back().PlayerId, Host->GetPlayerId()) << "the local player's ping";
    // Index 2 is the host's colour, so without a teacher both the ping's owner and its colour come
    // from the local player.
    EXPECT_EQ(Drawing->Pings.back().Colour, BwPlayerColour(Rules->PlayerColors, 2));
}
