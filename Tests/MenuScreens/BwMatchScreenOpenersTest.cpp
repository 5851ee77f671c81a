// The skills screen's view of a seat of the match: an AI teammate's title, line and help, its ranks while it
// stays and rank 1 once it has left, and the player's own seat with only the random tree's notice.
#include "MenuScreens/BwMatchScreenOpeners.h"
#include "../Match/BwHudTestMatch.h"
#include "Players/BwMutatorList.h"
#include "Rules/BwGameRules.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwMatchScreenOpenersTest
{
// A match that an AI player has joined, holding rank 2 in a unique skill. The 2 matters: rank 1 is
// what the view reports in a pure game or for a seat that has left, so starting from 1 couldn't
// tell a real rank from the fallback.
class SkillsSeatViewTest : public FBwHudTestMatch
{
protected:
    void SetUp() override
    {
        FBwHudTestMatch::SetUp();
        const UBwGameRules& Rules = *Match->State()->Rules;
        // The skill is looked up in the rules instead of being named here, so the tests hold for
        // other skill lists as long as one node is unique.
        const auto Unique = std::find_if(Rules.SkillNodes.begin(), Rules.SkillNodes.end(),
                                         [](const FBwSkillNode& Node) { return Node.bUnique; });
        // Has to be fatal: it ends SetUp before Unique is dereferenced.
        ASSERT_NE(Unique, Rules.SkillNodes.end()) << "the shipped rules have a unique skill";
        UniqueNode = Unique->Id;
        UniqueName = Unique->DisplayName.ToString();
        APlayerController* const Joined = Match->LogIn("Hollis");
        ASSERT_NE(Joined, nullptr);
        Hollis = Cast<ABwPlayerState>(Joined->PlayerState.Get());
        ASSERT_NE(Hollis, nullptr);
        Hollis->SetIsABot(true);
        Hollis->AIKind = "Builder";
        Hollis->SkillRanks = {{UniqueNode, 2}};
    }

    // Not owned here: the player state belongs to the match, and one test destroys it.
    ABwPlayerState* Hollis = nullptr;
    // Ranks are asked for by this id, while the summary text is searched for the display name.
    FName UniqueNode;
    FString UniqueName;
};
} // namespace BwMatchScreenOpenersTest

using BwMatchScreenOpenersTest::SkillsSeatViewTest;

TEST_F(SkillsSeatViewTest, AnAITeammatesSeatHasItsTextsAndTheUniqueSkillsOnlyWhenTreesAreOn)
{
    ABwGameState& State = *Match->State();
    const struct
    {
        bool bPure;
        int32 Rank;
        const char* Help;
    } Cases[] = {
        {false, 2,
         "Hollis's towers' ranks this game, fixed when it joined by difficulty. Click a node to see what it "
         "does now and at the next rank."},
        {true, 1,
         "This game is pure: trees are off, so Hollis's towers are built at rank 1. Click a node to see what "
         "it does."},
    };
    for (const auto& Case : Cases)
    {
        // SkillRanks still holds 2 in the pure round, so the rank of 1 there comes from the mode
        // alone.
        State.bPureMode = Case.bPure;
        const FBwSkillsView View = BwMakeSkillsSeatView(State, *Hollis, false);
        EXPECT_EQ(View.bPure, Case.bPure);
        EXPECT_EQ(View.Title.ToString(), FString("Hollis's skills (AI)"));
        EXPECT_EQ(View.Help.ToString(), FString(Case.Help));
        EXPECT_EQ(View.Summary.ToString().Contains(UniqueName), !Case.bPure) << *View.Summary.ToString();
        if (Case.bPure)
        {
            EXPECT_EQ(View.Summary.ToString(),
                      FString("Skill trees are off in this game: every tower is built at rank 1, the AI's too."));
        }
        EXPECT_EQ(View.GetRank(UniqueNode), Case.Rank) << "a pure game builds every tower at rank 1";
    }
}

TEST_F(SkillsSeatViewTest, ASeatThatLeftWhileShownReadsRankOne)
{
    // Built once, before the seat goes. GetRank has to look the seat up at each call, since the
    // same view gives 2 now and 1 afterwards.
    const FBwSkillsView View = BwMakeSkillsSeatView(*Match->State(), *Hollis, false);
    EXPECT_EQ(View.GetRank(UniqueNode), 2);
    // Destroy doesn't reset the fixture's pointer, so nothing below goes through Hollis again.
    Hollis->Destroy();
    Match->TickFrames(1);
    EXPECT_EQ(View.GetRank(UniqueNode), 1);
}

TEST_F(SkillsSeatViewTest, TheOwnSeatGetsOnlyTheRandomTreesNoticeAndNeverInAPureGame)
{
    ABwGameState& State = *Match->State();
    ABwPlayerState* const Ana = BwGetPlayerState(Controller);
    ASSERT_NE(Ana, nullptr);
    // Leaves the seat without ranks, in step with the "0 skill points" of the expected notice.
    Ana->SkillRanks.clear();
    const struct
    {
        bool bRandomTree;
        bool bPure;
        const char* Help;
    } Cases[] = {
        {false, false, ""},
        {true, false,
         "This game's skills are a random tree (the Random skill tree mutator): 0 skill points, the number this "
         "difficulty is designed for, poured into a few towers. Your own skills are untouched. Click a node to see "
         "what it does."},
        {true, true, ""},
    };
    for (const auto& Case : Cases)
    {
        // The state lives on between rounds, so the list is emptied first; otherwise the third
        // round would hold the mutator twice.
        State.Mutators.clear();
        if (Case.bRandomTree)
        {
            State.Mutators.push_back(BwRandomSkillTreeId());
        }
        State.bPureMode = Case.bPure;
        // True asks for the player's own seat, which leaves title and summary empty in all three
        // rounds. The pure round has the mutator on as well, so its empty help shows that the mode
        // outranks the mutator.
        const FBwSkillsView View = BwMakeSkillsSeatView(State, *Ana, true);
        EXPECT_EQ(View.Help.ToString(), FString(Case.Help)) << Case.bRandomTree << Case.bPure;
        EXPECT_TRUE(View.Title.IsEmpty());
        EXPECT_TRUE(View.Summary.IsEmpty());
    }
}
