// The tutor in a hosted match: who tells the lessons, how far apart, and what the profile remembers.
#include "AI/BwTutorSubsystem.h"
#include "AI/BwAIPlayer.h"
#include "AI/BwTutorLessons.h"
#include "Misc/CommandLine.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Players/BwSpeech.h"
#include "Players/BwTutorSituation.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwPlayerSettings.h"

#include "../Match/BwEconomyTestWorld.h"

#include <algorithm>

namespace BwTutorSubsystemTestPrivate
{
using BwEconomyTest::EconomyWorld;

// The host's own player with 500 gold of a shared purse and the shipped towers on the bar; the profile starts
// knowing nothing.
class TutorWorld : public EconomyWorld
{
protected:
    void SetUp() override
    {
        EconomyWorld::SetUp();
        SetProfileLessons({});
        Host = LogInPlayer("Ann", false);
        ASSERT_NE(Host, nullptr);
        SetGoldMode(EBwGoldMode::Shared);
        State->SetGold(500);
        State->SetLives(20);
        Tutor = UWorld::GetSubsystem<UBwTutorSubsystem>(World.Get());
        ASSERT_NE(Tutor, nullptr);
        Settings = FBwPlayerSettings::Get();
    }
    void TearDown() override
    {
        FBwPlayerSettings::Get() = Settings;
        EconomyWorld::TearDown();
    }

    static void SetProfileLessons(const TArray<FName>& Names)
    {
        UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
        ASSERT_NE(Profile, nullptr);
        Profile->TutorLessons = Names;
        ASSERT_TRUE(UBwPlayerProfile::Save(Profile));
    }
    static TArray<FName> ProfileLessons() { return UBwPlayerProfile::Get()->TutorLessons; }

    // An AI seat of a kind of the test's own, explaining or not.
    ABwPlayerState* SeatAI(const bool bExplains)
    {
        FBwAIPersonality Kind = BwEconomyTest::MakeBuilder();
        Kind.Id = "Teacher";
        Kind.DisplayName = FText::FromString("Teacher");
        Kind.bExplains = bExplains;
        Rules->AIPlayers.push_back(Kind);
        GameMode->AIPlayers = "Teacher";
        GameMode->AddAIPlayers();
        EXPECT_EQ(GameMode->AIPlayerSeats.size(), 1u);
        return GameMode->AIPlayerSeats.empty() ? nullptr : GameMode->AIPlayerSeats[0]->GetAIPlayerState();
    }

    // Runs the world on to the world time given, a quarter second a frame (the world and real clocks alike).
    void RunTo(const double Seconds)
    {
        while (World->GetTimeSeconds() < Seconds)
        {
            World.TickFrames(1, 0.25f);
        }
    }

    // The lines the tutor showed or had said, in order: "label: line".
    TArray<FString> Shown() const
    {
        TArray<FString> Lines;
        const TArray<int32> Lessons = BwTutorLessonKinds();
        for (const FBwSpeechBubble& Bubble : State->SpeechBubbles)
        {
            if (Bubble.bLesson || std::any_of(Lessons.begin(), Lessons.end(),
                                              [&Bubble](const int32 Kind)
                                              { return Bubble.Line.StartsWith(BwTutorLessonText(Kind).Left(20)); }))
            {
                Lines.push_back(Bubble.SpeakerName + ": " + Bubble.Line);
            }
        }
        return Lines;
    }

    ABwPlayerState* Host = nullptr;
    UBwTutorSubsystem* Tutor = nullptr;
    FBwPlayerSettings Settings;
};
} // namespace BwTutorSubsystemTestPrivate

using BwTutorSubsystemTestPrivate::TutorWorld;

TEST_F(TutorWorld, WithoutTeammatesLessonsAndNotesComeAsFieldNotes20SecondsApartAndStayInTheProfile)
{
    RunTo(7.5);
    EXPECT_TRUE(Shown().empty()) << "nothing is due in the first 8 s";
    RunTo(8.5);
    ASSERT_EQ(Shown(), TArray<FString>{"Field note: " + BwTutorLessonText(0)});
    EXPECT_EQ(ProfileLessons(), TArray<FName>{"FirstTower"});
    // A life lost at once: its note waits for the gap behind the lesson, and the banked gold lesson, due at 25 s,
    // goes first.
    State->SetLives(19);
    RunTo(27.5);
    EXPECT_EQ(Shown().size(), 1u);
    RunTo(28.5);
    RunTo(47.5);
    EXPECT_EQ(Shown(),
              (TArray<FString>{
                  "Field note: " + BwTutorLessonText(0),
                  "Field note: You're holding 500 gold, and unspent gold defends nothing. Build or upgrade before "
                  "the next wave."}));
    RunTo(48.5);
    ASSERT_EQ(Shown().size(), 3u);
    EXPECT_EQ(State->SpeechBubbles.back().Line, BwFieldNoteText(1));
    EXPECT_EQ(ProfileLessons(), (TArray<FName>{"FirstTower", "BankedGold", "FieldNote.LifeLost"}));

    // A second game on the profile: a fresh tutor reads what the player knows and shows none of it again.
    State->SpeechBubbles.clear();
    Tutor->bKnownLoaded = false;
    Tutor->KnownLessons.clear();
    Tutor->LastShownTime = -1000.0;
    Tutor->StartLives = -1;
    State->SetLives(10);
    RunTo(120.0);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(TutorWorld, SpendingRestartsTheBankedGoldCount)
{
    SetProfileLessons({"FirstTower"});
    RunTo(20.0);
    State->SetGold(400);
    RunTo(44.0);
    EXPECT_TRUE(Shown().empty()) << "spent at 20 s, so 25 s of banking come at 45 s at the soonest";
    RunTo(46.0);
    EXPECT_EQ(Shown(),
              TArray<FString>{"Field note: You're holding 400 gold, and unspent gold defends nothing. Build or upgrade "
                              "before the next wave."});
}

TEST_F(TutorWorld, LessonsOffShowNothingWhateverTheChatter)
{
    FBwPlayerSettings::Get().bTutorLessons = false;
    State->SetLives(15);
    RunTo(60.0);
    EXPECT_TRUE(Shown().empty());
    // Mastered lessons are still recorded.
    EXPECT_TRUE(ProfileLessons().empty());
    FBwPlayerSettings::Get().bTutorLessons = true;
    FBwPlayerSettings::Get().AIChatter = EBwAIChatter::Quiet;
    RunTo(62.0);
    EXPECT_EQ(Shown().size(), 1u) << "without teammates chatter doesn't matter";
}

TEST_F(TutorWorld, AnExplainingTeammateSaysTheLessonsAndNoFieldNoteComesWhileItPlays)
{
    ABwPlayerState* const Teacher = SeatAI(true);
    ASSERT_NE(Teacher, nullptr);
    EXPECT_EQ(Tutor->FindExplainer(), Teacher);
    State->SetLives(19);
    RunTo(40.0);
    TArray<FString> Said;
    for (const FBwSpeechBubble& Bubble : State->SpeechBubbles)
    {
        EXPECT_FALSE(Bubble.bLesson) << *Bubble.Line;
        if (Bubble.Speaker == Teacher && (Bubble.Line == BwTutorLessonText(0) || Bubble.Line.Contains("holding")))
        {
            Said.push_back(Bubble.Line.Left(12));
        }
    }
    EXPECT_EQ(Said, (TArray<FString>{"Pick a tower", "You're holdi"}));
    const TArray<FName> Known = ProfileLessons();
    EXPECT_EQ(std::count(Known.begin(), Known.end(), FName("FieldNote.LifeLost")), 0);
}

TEST_F(TutorWorld, QuietChatterSilencesAnExplainingTeammatesLessons)
{
    FBwPlayerSettings::Get().AIChatter = EBwAIChatter::Quiet;
    ABwPlayerState* const Teacher = SeatAI(true);
    ASSERT_NE(Teacher, nullptr);
    RunTo(40.0);
    for (const FBwSpeechBubble& Bubble : State->SpeechBubbles)
    {
        EXPECT_NE(Bubble.Line, BwTutorLessonText(0));
        EXPECT_FALSE(Bubble.bLesson);
    }
}

TEST_F(TutorWorld, ATeammateThatDoesntExplainKeepsTheTutorSilent)
{
    ASSERT_NE(SeatAI(false), nullptr);
    EXPECT_EQ(Tutor->FindExplainer(), nullptr);
    State->SetLives(15);
    RunTo(60.0);
    for (const FBwSpeechBubble& Bubble : State->SpeechBubbles)
    {
        EXPECT_NE(Bubble.Line, BwTutorLessonText(0));
        EXPECT_FALSE(Bubble.bLesson);
    }
    EXPECT_TRUE(ProfileLessons().empty());
}

TEST_F(TutorWorld, ForgettingEmptiesTheProfileAtTheFirstUpdateOncePerProcess)
{
    SetProfileLessons({"FirstTower", "BankedGold"});
    const FString CommandLine = FCommandLine::Get();
    FCommandLine::Set(CommandLine + " -BwForgetLessons");
    Tutor->UpdateLessons();
    EXPECT_TRUE(ProfileLessons().empty()) << "right after the first update";
    // A later map of the same process keeps what it learns.
    SetProfileLessons({"FirstTower"});
    Tutor->bKnownLoaded = false;
    Tutor->KnownLessons.clear();
    Tutor->UpdateLessons();
    FCommandLine::Set(CommandLine);
    EXPECT_EQ(ProfileLessons(), TArray<FName>{"FirstTower"});
    EXPECT_TRUE(Tutor->KnownLessons.contains("FirstTower"));
}
