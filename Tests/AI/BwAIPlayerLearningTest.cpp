// Crew memory in a hosted match: what a learning AI seat folds into the profile at the end, the notes it makes
// every hundredth wave, and the refusals it remembers.
#include "AI/BwAIPlayer.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Players/BwRunReport.h"
#include "Profile/BwCrewMember.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwTowerDefinition.h"

#include "../Match/BwEconomyTestWorld.h"

#include <gtest/gtest.h>

namespace BwAIPlayerLearningTestPrivate
{
// The host's own player beside one AI seat of a learning kind ("Sprout", crew name "Fern"), in match "m-1",
// on a profile that starts with no crew.
class LearningWorld : public BwEconomyTest::EconomyWorld
{
protected:
    // The order matters: the crew is emptied and saved, and the learning kind added to the rules,
    // before AddAIPlayers seats it, because joining is what gives the seat its record and name.
    void SetUp() override
    {
        EconomyWorld::SetUp();
        // Kept early, because TearDown writes this copy back even when a later step of SetUp
        // fails.
        Settings = FBwPlayerSettings::Get();
        UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
        Profile->Crew.clear();
        ASSERT_TRUE(UBwPlayerProfile::Save(Profile));
        AddGround();
        AddPath(-5000.0, 5000.0);
        Human = LogInPlayer("Ann", false);
        ASSERT_NE(Human, nullptr);
        FBwAIPersonality Sprout = BwEconomyTest::MakeBuilder();
        Sprout.Id = "Sprout";
        Sprout.DisplayName = FText::FromString("Sprout");
        Sprout.bLearns = true;
        // With a single name, and a single line in each list below, the seat has nothing to choose
        // between and the tests can expect exact texts.
        Sprout.CrewNames = {FText::FromString("Fern")};
        Sprout.Lines.NoteSeen = {FText::FromString("{player} builds {taste} towers: {percent}% by wave {wave}.")};
        Sprout.Lines.NoteLearned = {FText::FromString("{player} likes {taste} towers: {before}% to {percent}%.")};
        Rules->AIPlayers.push_back(Sprout);
        GameMode->AIPlayers = "Sprout";
        GameMode->AddAIPlayers();
        ASSERT_EQ(GameMode->AIPlayerSeats.size(), 1u);
        AI = GameMode->AIPlayerSeats[0].Get();
        ASSERT_TRUE(AI->bHasMemory);
        State->MatchId = "m-1";
        State->WaveNumber = 7;
        // Ann's slowing tower: the shipped Frost.
        const UBwTowerDefinition* const Frost = Rules->Towers[2].Get();
        ASSERT_EQ(Frost->Spec.DisplayName.ToString(), FString("Frost"));
        // The one tower that Ann owns, so what the seat learns about her taste comes from it.
        ASSERT_NE(SpawnTower(Frost->Spec, Human, FVector(0.0, 400.0, 0.0)), nullptr);
    }
    void TearDown() override
    {
        // The settings are shared by the whole process, so a test that quiets the chatter would
        // otherwise change the tests after it.
        FBwPlayerSettings::Get() = Settings;
        EconomyWorld::TearDown();
    }

    // Returns a copy, so a record held from before does not change when the seat learns; call it
    // again to see the new state. If the profile has no such member, one is added.
    static FBwCrewMember Record() { return UBwPlayerProfile::Get()->FindOrAddCrewMember("Sprout", 1, {}); }

    ABwPlayerState* Human = nullptr;
    ABwAIPlayer* AI = nullptr;
    FBwPlayerSettings Settings;
};
} // namespace BwAIPlayerLearningTestPrivate

using BwAIPlayerLearningTestPrivate::LearningWorld;

TEST_F(LearningWorld, TheEndFoldsTheGameIntoTheSavedRecordOnceAndLeansTheTasteTowardWhatThePlayerBuilt)
{
    const FBwCrewMember Joined = Record();
    EXPECT_EQ(Joined.Name, FString("Fern"));
    EXPECT_FLOAT_EQ(Joined.TasteControl, 0.25f) << "a new record starts even";
    // Runs for the list of seats, as at the end of a match, where the tests further down call a
    // single seat's LearnFromGame.
    BwLearnFromGame(GameMode->AIPlayerSeats);
    const FBwCrewMember After = Record();
    EXPECT_EQ(After.Games, 1);
    EXPECT_EQ(After.BestWave, 7);
    EXPECT_EQ(After.LastMatchId, FString("m-1"));
    EXPECT_EQ(After.TasteGames, 1);
    // Half way from the even taste toward a build that is mostly slowing.
    EXPECT_GT(After.TasteControl, 0.25f);
    // Even taste is 0.25 for each of four kinds. A build that was nothing but slowing would move
    // it half of the remaining 0.75, to 0.625, so that is the ceiling; the small addition allows
    // for rounding.
    EXPECT_LT(After.TasteControl, 0.625f + 1e-4f);
    for (const float Other : {After.TasteDamage, After.TasteCrowd, After.TasteSupport})
    {
        EXPECT_LT(Other, After.TasteControl) << "slowing leads";
    }
    // The four tastes are shares of one whole, so what slowing gains the others must give up.
    EXPECT_NEAR(After.TasteDamage + After.TasteCrowd + After.TasteControl + After.TasteSupport, 1.0f, 1e-4f);
    EXPECT_EQ(AI->Memory.TasteControl, After.TasteControl) << "the seat's copy is refreshed";
    ASSERT_EQ(State->RunReport.Apprentices.size(), 1u);
    const FBwApprenticeNote& Note = State->RunReport.Apprentices[0];
    EXPECT_EQ(Note.Word, FString("slowing"));
    EXPECT_EQ(Note.Before, 25);
    // Wave 0 marks the note made at the end of a game; the notes made during play carry their
    // wave.
    EXPECT_EQ(Note.Wave, 0);
    EXPECT_EQ(Note.Text, FString::Printf("Ann likes slowing towers: 25%% to %d%%.", Note.Percent));

    // A second end of the same match counts its best wave only.
    State->WaveNumber = 9;
    // The match id still equals the record's LastMatchId, so nothing is folded in again: the best
    // wave rises from 7 to 9, while the games, the taste and the notes stay as they were.
    BwLearnFromGame(GameMode->AIPlayerSeats);
    const FBwCrewMember Again = Record();
    EXPECT_EQ(Again.Games, 1);
    EXPECT_EQ(Again.BestWave, 9);
    EXPECT_EQ(Again.TasteGames, 1);
    EXPECT_EQ(State->RunReport.Apprentices.size(), 1u);
}

TEST_F(LearningWorld, AWatchedGameOrOneWithoutAMatchIdLeavesTheRecordAlone)
{
    State->MatchId.Empty();
    AI->LearnFromGame();
    EXPECT_EQ(Record().Games, 0);
    State->MatchId = "m-2";
    State->bWatching = true;
    AI->LearnFromGame();
    EXPECT_EQ(Record().Games, 0);
    State->bWatching = false;
    // The same id that was turned down while watching counts now, so a refused call must not leave
    // the match marked as learned.
    AI->LearnFromGame();
    EXPECT_EQ(Record().Games, 1);
}

TEST_F(LearningWorld, EveryHundredthWaveTheSeatSaysWhatItHasSeenUnlessQuiet)
{
    // The wave is taken from the argument; the match itself still stands at wave 7.
    AI->NoteTasteAtWave(100);
    ASSERT_EQ(State->RunReport.Apprentices.size(), 1u);
    const FBwApprenticeNote Note = State->RunReport.Apprentices[0];
    EXPECT_EQ(Note.Wave, 100);
    // A note made during play compares with nothing earlier, and -1 says so.
    EXPECT_EQ(Note.Before, -1);
    EXPECT_EQ(Note.Word, FString("slowing"));
    EXPECT_EQ(Note.Text, FString::Printf("Ann builds slowing towers: %d%% by wave 100.", Note.Percent));
    ASSERT_FALSE(State->SpeechBubbles.empty());
    EXPECT_EQ(State->SpeechBubbles.back().Line, Note.Text);
    EXPECT_FLOAT_EQ(Record().TasteControl, 0.25f) << "the taste is learned at the end only";

    FBwPlayerSettings::Get().AIChatter = EBwAIChatter::Quiet;
    const size_t Bubbles = State->SpeechBubbles.size();
    AI->NoteTasteAtWave(200);
    EXPECT_EQ(State->RunReport.Apprentices.size(), 2u) << "noted in the report all the same";
    EXPECT_EQ(State->SpeechBubbles.size(), Bubbles);

    // A seat that does not learn adds nothing, not even to the report, where a quiet one still
    // did.
    AI->Personality.bLearns = false;
    AI->NoteTasteAtWave(300);
    EXPECT_EQ(State->RunReport.Apprentices.size(), 2u);
}

TEST_F(LearningWorld, TheThirteenthRefusalDropsTheOldestAndAYesForgetsOne)
{
    for (int32 Refusal = 1; Refusal <= 13; ++Refusal)
    {
        // RememberAnswer files the answer under MergeInQuestion, so this must be set before the
        // call. The list holds twelve, so the thirteenth refusal pushes out Kind1 and leaves Kind2
        // to Kind13, oldest first.
        AI->MergeInQuestion = FString::Printf("Frost+Kind%d", Refusal);
        AI->RememberAnswer(false);
    }
    TArray<FString> Saved = Record().Refused;
    ASSERT_EQ(Saved.size(), 12u);
    EXPECT_EQ(Saved.front(), FString("Frost+Kind2"));
    EXPECT_EQ(Saved.back(), FString("Frost+Kind13"));
    // Refused again, a merge moves to the newest place, once.
    AI->MergeInQuestion = "Frost+Kind5";
    AI->RememberAnswer(false);
    Saved = Record().Refused;
    EXPECT_EQ(Saved.size(), 12u);
    EXPECT_EQ(Saved.back(), FString("Frost+Kind5"));
    // The merge in question is still Kind5, as RememberAnswer does not clear it, so the yes
    // removes that entry and leaves eleven.
    AI->RememberAnswer(true);
    Saved = Record().Refused;
    EXPECT_EQ(Saved.size(), 11u);
    EXPECT_EQ(std::count(Saved.begin(), Saved.end(), FString("Frost+Kind5")), 0);
    // The seat's working copy must match the saved record, order included.
    EXPECT_EQ(AI->Memory.Refused, Saved);
}
