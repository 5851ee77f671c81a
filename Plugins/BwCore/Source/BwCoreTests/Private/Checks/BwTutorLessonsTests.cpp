/*
 * Checks which tutor lesson or field note a player is given at a given moment in a match. The
 * lessons test keeps one situation and changes a few fields between steps. Each lesson picked
 * joins the known set, so later answers depend on earlier ones and the steps can't be reordered.
 * The field notes test works the same way with its own set, to which it adds the names itself.
 */
#include "AI/BwTutorLessons.h"
#include "AutomationTest.h"
#include "Players/BwTutorSituation.h"
#include "Profile/BwPlayerSettings.h"

#include <algorithm>

// Walks one player through a made-up match and asks which lesson the tutor teaches at each moment.
class FBwTutorLessonsTest : public FAutomationTestBase
{
    // The class is written out, not made by the simple macro, so that it can hold state and a
    // helper method. It therefore also needs its own GetTests and the instance defined below.
    BW_AUTOMATION_TEST_MEMBERS(FBwTutorLessonsTest, "Brambleward.AI.TutorLessons",
                               EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                   EAutomationTestFlags::ProductFilter,
                               false)
    void GetTests(TArray<FString>& OutBeautifiedNames, TArray<FString>& OutTestCommands) const override
    {
        // Both lists must grow together, one command for each name. The single command is empty
        // because RunTest makes no use of its parameter.
        OutBeautifiedNames.push_back(GetBeautifiedTestName());
        OutTestCommands.push_back(FString());
    }

    // Expects the tutor's pick now; a lesson picked becomes known and joins the list of lessons given, as the
    // tutor has it when it shows one.
    void ExpectLesson(const FString& Description, TOptional<int32> Expected);

    FBwTutorSituation Situation;
    // Known lessons are held by name, while Given keeps the indices in the order they were picked.
    TSet<FName> Known;
    TArray<int32> Given;
};

namespace
{
// Constructing this object is what registers the test with the automation framework.
FBwTutorLessonsTest FBwTutorLessonsTestAutomationTestInstance("FBwTutorLessonsTest");
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwFieldNotesTest, "Brambleward.AI.FieldNotes",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

void FBwTutorLessonsTest::ExpectLesson(const FString& Description, const TOptional<int32> Expected)
{
    const TOptional<int32> Picked = BwPickTutorLesson(Situation, Known);
    const FString Outcome = Expected ? BwTutorLessonName(*Expected).ToString() : FString("no lesson");
    // Two empty optionals compare equal and an empty one never equals a lesson, so this one
    // comparison also covers the steps that expect no lesson.
    TestTrue(FString::Printf("%s: %s", *Description, *Outcome), Picked == Expected);
    // Records what was really picked, not what was expected, so one wrong pick can make later
    // steps fail too.
    if (Picked)
    {
        Known.insert(BwTutorLessonName(*Picked));
        Given.push_back(*Picked);
    }
}

bool FBwTutorLessonsTest::RunTest(const FString& Parameters)
{
    static_cast<void>(Parameters);
    // The test object outlives a run, so whatever an earlier run left behind has to be cleared
    // first.
    Situation = FBwTutorSituation();
    Known.clear();
    Given.clear();
    Situation.Time = 2.0;
    Situation.WaveNumber = 1;
    Situation.SpendableGold = 350;
    Situation.CheapestAttackerCost = 100;
    Situation.AuraTowerCost = 160;
    ExpectLesson("as the match starts, nothing yet", TOptional<int32>());
    Situation.Time = 10.0;
    ExpectLesson("a few seconds in with nothing built", 0);
    // Only Known has changed since the last call: it now holds lesson 0, which is enough to stop
    // it coming again.
    ExpectLesson("the same moment again", TOptional<int32>());
    Situation.BankedFor = 5.0;
    Situation.AttackingTowers = 1;
    Situation.Towers = 1;
    Situation.HighestTier = 1;
    Situation.SpendableGold = 250;
    ExpectLesson("a tower built, gold just come in", TOptional<int32>());
    // The gold stays at 250 and only the time it has been held changes, from 5 to 30, so that
    // alone brings lesson 1.
    Situation.BankedFor = 30.0;
    ExpectLesson("gold held through a wave", 1);
    Situation.AttackingTowers = 2;
    Situation.Towers = 2;
    Situation.SpendableGold = 400;
    Situation.WaveNumber = 2;
    ExpectLesson("wave 2 with gold for Beacons: too soon", TOptional<int32>());
    // Two Beacons cost 2 x 160 = 320 and the 400 gold covers them in both steps, so the wave
    // number is what held lesson 2 back.
    Situation.WaveNumber = 3;
    ExpectLesson("wave 3 with gold for two Beacons", 2);
    Situation.AuraTowers = 2;
    Situation.Towers = 4;
    Situation.bTowerInBeam = true;
    Situation.bCanMergeInBeam = true;
    ExpectLesson("a tower in a beam and a spare beside it", 3);
    Situation.MergedTowers = 1;
    ExpectLesson("a merge made: nothing left to teach", TOptional<int32>());
    TestTrue("each lesson once, in order", Given == TArray<int32>{0, 1, 2, 3});

    // With 350 gold and nothing built after 60 seconds, lesson 0 would be due. Known still holds
    // the four lessons from the walk above, so nothing is picked.
    FBwTutorSituation Again;
    Again.Time = 60.0;
    Again.SpendableGold = 350;
    Again.BankedFor = 60.0;
    Again.CheapestAttackerCost = 100;
    TestFalse("a second game on the profile gives none again", BwPickTutorLesson(Again, Known).has_value());

    FBwTutorSituation TwoBuilt;
    TwoBuilt.Time = 20.0;
    TwoBuilt.WaveNumber = 1;
    TwoBuilt.SpendableGold = 50;
    TwoBuilt.CheapestAttackerCost = 100;
    TwoBuilt.AuraTowerCost = 160;
    TwoBuilt.Towers = 2;
    TwoBuilt.AttackingTowers = 2;
    TwoBuilt.HighestTier = 1;
    TSet<FName> Fresh;
    TArray<int32> Learned;
    // The pick also marks lessons whose aim the player has already met: it adds their names to
    // Fresh and their indices to Learned, without returning them as a lesson to show.
    const bool bNothing = !BwPickTutorLesson(TwoBuilt, Fresh, &Learned).has_value();
    TestTrue("a player who builds two towers is told nothing, and the first two lessons count as learned",
             bNothing && Learned == TArray<int32>{0, 1} && Fresh.size() == 2);
    // Lessons 0 and 1 count as learned again, but lesson 2 still waits, with 50 gold in wave 1. It
    // blocks lesson 3 even though a merge is now possible.
    TwoBuilt.bCanMergeInBeam = true;
    TSet<FName> Empty;
    TestFalse("no later lesson jumps ahead of one still waiting", BwPickTutorLesson(TwoBuilt, Empty).has_value());

    const FBwPlayerSettings Defaults;
    TestTrue("as the game comes, a player is taught", Defaults.ShowsTutorLessons());
    FBwPlayerSettings Off;
    Off.bTutorLessons = false;
    TestFalse("Tutor lessons off: no lessons", Off.ShowsTutorLessons());
    FBwPlayerSettings Quiet;
    Quiet.AIChatter = EBwAIChatter::Quiet;
    TestFalse("AI chatter on Quiet: no lessons either", Quiet.ShowsTutorLessons());
    // Goes through whatever kinds the tutor lists, so a lesson added there without a name or a
    // text fails here.
    for (const int32 Lesson : BwTutorLessonKinds())
    {
        const FName Name = BwTutorLessonName(Lesson);
        TestTrue(FString::Printf("%s has a name and a line", *Name.ToString()),
                 !Name.IsNone() && !BwTutorLessonText(Lesson).IsEmpty());
    }
    return true;
}

bool FBwFieldNotesTest::RunTest(const FString& Parameters)
{
    static_cast<void>(Parameters);
    FBwTutorSituation Situation;
    TSet<FName> Notes;
    TestFalse("no boss and no life lost: no note", BwPickFieldNote(Situation, Notes).has_value());
    Situation.bBossNext = true;
    TestTrue("a boss next: its note", BwPickFieldNote(Situation, Notes) == TOptional<int32>(0));
    // The name is spelled out, so it has to match the one that BwPickFieldNote looks up for note
    // 0.
    Notes.insert("FieldNote.BossNext");
    TestFalse("the next boss, once seen: no note", BwPickFieldNote(Situation, Notes).has_value());
    // bBossNext is still true, so note 1 is reached only because note 0 is already in the set.
    Situation.LivesLost = 2;
    TestTrue("a life lost: its note", BwPickFieldNote(Situation, Notes) == TOptional<int32>(1));
    Notes.insert("FieldNote.LifeLost");
    TestFalse("both seen: none again", BwPickFieldNote(Situation, Notes).has_value());

    // No tower is built here, which is the state in which the first tutor lesson would still be
    // open: notes do not wait for lessons.
    FBwTutorSituation BossOnly;
    BossOnly.bBossNext = true;
    TestTrue("a note comes before the first tower's lesson is done",
             BwPickFieldNote(BossOnly, TSet<FName>()).has_value());

    // Quiet chatter silences the tutor's lessons but not the notes, while turning bTutorLessons
    // off stops both.
    FBwPlayerSettings Quiet;
    Quiet.AIChatter = EBwAIChatter::Quiet;
    TestTrue("Quiet AI chatter leaves the notes on", Quiet.ShowsFieldNotes());
    FBwPlayerSettings Off;
    Off.bTutorLessons = false;
    TestFalse("lessons off: no notes", Off.ShowsFieldNotes());
    for (const int32 Note : BwFieldNoteKinds())
    {
        const FName Name = BwFieldNoteName(Note);
        TestTrue(FString::Printf("%s has a name and a line", *Name.ToString()),
                 !Name.IsNone() && !BwFieldNoteText(Note).IsEmpty());
    }
    return true;
}
