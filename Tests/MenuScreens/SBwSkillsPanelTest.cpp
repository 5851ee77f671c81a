#include "MenuScreens/SBwSkillsPanel.h"

#include "Files/Paths.h"
#include "MenuScreens/BwViewportWidget.h"
#include "MenuScreens/SBwSkillTree.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwGameRules.h"
#include "UIGoldenSupport.h"
#include "UITestSupport.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace
{
// The skills screen over the shipped rules and this run's profile, which starts with the points of the given
// score, no ranks and no prestige, and is put back so afterwards.
class SBwSkillsPanelTest : public BwUITest::FUITest
{
protected:
    void SetUp() override
    {
        FUITest::SetUp();
        Rules.Reset(LoadObject<UBwGameRules>(nullptr, "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble"));
        ASSERT_TRUE(Rules);
        ResetProfile(0);
    }
    void TearDown() override
    {
        SBwSkillsPanel::Close(Holder);
        ResetProfile(0);
        FUITest::TearDown();
    }
    // The points of a score at the flat rate (50,000 a point), nothing else earned; saved, as every screen reads
    // the stored profile.
    void ResetProfile(const int32 Points, const int32 EnemyPoints = 0)
    {
        UBwPlayerProfile::SettleSkillPoints(*Rules);
        UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
        Profile->SkillRanks.clear();
        Profile->EnemySkillRanks.clear();
        Profile->Achievements.clear();
        Profile->PricingGrant = 0;
        Profile->EnemyPricingGrant = 0;
        Profile->PrestigeLevel = 0;
        Profile->PrestigePoints = 0;
        Profile->SkillScore = static_cast<int64>(Points) * Rules->ScorePerSkillPoint;
        Profile->EnemySkillScore = static_cast<int64>(EnemyPoints) * Rules->ScorePerSkillPoint;
        ASSERT_TRUE(UBwPlayerProfile::Save(Profile));
    }
    SBwSkillsPanel& Open(TOptional<FBwSkillsView> View = {})
    {
        BwGetHolder(Holder);
        SBwSkillsPanel::Show(Holder, Viewport, FLinearColor(1.0f, 0.8f, 0.3f, 1.0f), Rules.Get(), std::move(View));
        Paint();
        Paint();
        return static_cast<SBwSkillsPanel&>(*Holder->Widget);
    }
    bool Painted(const std::string_view Text) const { return BwUITest::FindTextElement(Elements, Text) != nullptr; }
    FVector2D CentreOfText(const std::string_view Text) const
    {
        const FSlateDrawElement* const Element = BwUITest::FindTextElement(Elements, Text);
        EXPECT_NE(Element, nullptr) << "no painted text \"" << Text << "\"";
        return Element ? Element->Position + Element->Size * 0.5 : FVector2D::ZeroVector;
    }
    static int32 ProfileRank(const char* const Node) { return UBwPlayerProfile::Get()->GetSkillRank(FName(Node)); }

    TStrongObjectPtr<UBwGameRules> Rules;
    TSharedPtr<FBwViewportWidget> Holder;
};

TEST_F(SBwSkillsPanelTest, OpensOnTheFirstTowerNodeWithItsTabsCardsAndPoints)
{
    ResetProfile(12);
    SBwSkillsPanel& Panel = Open();
    EXPECT_EQ(Panel.GetSelectedNode(), FName("Hub.Damage"));
    EXPECT_TRUE(Panel.GetSelectedSpoke().IsNone());
    EXPECT_TRUE(Painted("Skills"));
    EXPECT_TRUE(Painted("12 skill points to spend  (12 earned, 1,250,000 score in a game to the next)"));
    EXPECT_TRUE(Painted("Prestige at 200 points spent (0 now): gives up all your skill points for party hat and "
                        "party hat tower in the locker."));
    EXPECT_TRUE(Painted("All towers"));
    EXPECT_TRUE(Painted("Marksman"));
    EXPECT_TRUE(Painted("+ Spend 1 point"));
    EXPECT_TRUE(Painted("Rank 0"));
    EXPECT_FALSE(Panel.GetSkillTree()->IsEnemyTree());
}

// Raising and lowering go into the profile at once, within the points and the node's ranks; nothing is spent
// without the points.
TEST_F(SBwSkillsPanelTest, RanksAreBoughtAndTakenBackIntoTheSavedProfile)
{
    SBwSkillsPanel& Broke = Open();
    EXPECT_FALSE(Broke.CanChangeRank("Hub.Damage", 1));
    EXPECT_FALSE(Broke.CanChangeRank("Hub.Damage", -1));
    Broke.ChangeRank("Hub.Damage", 1);
    EXPECT_EQ(ProfileRank("Hub.Damage"), 1);
    SBwSkillsPanel::Close(Holder);

    ResetProfile(3);
    SBwSkillsPanel& Panel = Open();
    ASSERT_TRUE(Panel.CanChangeRank("Hub.Damage", 1));
    Panel.ChangeRank("Hub.Damage", 1);
    EXPECT_EQ(ProfileRank("Hub.Damage"), 2);
    EXPECT_EQ(Panel.GetPointsToSpend(), 2);
    Panel.ChangeRank("Hub.Damage", 1);
    EXPECT_EQ(ProfileRank("Hub.Damage"), 3);
    // Rank 3 costs 1.2 more than rank 2: a point and a fifth, rounded up to what's left.
    EXPECT_EQ(UBwPlayerProfile::Get()->GetSkillPointsSpent(*Rules), 3 - Panel.GetPointsToSpend());
    Panel.ChangeRank("Hub.Damage", -1);
    EXPECT_EQ(ProfileRank("Hub.Damage"), 2);
    Paint();
    Paint();
    EXPECT_TRUE(Painted("Rank 1"));
}

// A node opens only after the ranks of the node it hangs from, and that node can't be taken below them while
// the child holds ranks.
TEST_F(SBwSkillsPanelTest, LinkedNodesLockAndHoldTheirParents)
{
    ResetProfile(200);
    SBwSkillsPanel& Panel = Open();
    const FBwSkillNode* const Crit = Rules->FindSkillNode("Stat.CritRate");
    ASSERT_NE(Crit, nullptr);
    EXPECT_EQ(Panel.GetLockText(Crit).ToString(), "Locked: opens once Marksman mastery has 3 ranks (0 now).");
    EXPECT_FALSE(Panel.CanChangeRank("Stat.CritRate", 1));
    for (int32 Step = 0; Step < 3; ++Step)
    {
        Panel.ChangeRank("Mastery.Marksman", 1);
    }
    EXPECT_EQ(ProfileRank("Mastery.Marksman"), 4);
    EXPECT_TRUE(Panel.GetLockText(Crit).IsEmpty());
    ASSERT_TRUE(Panel.CanChangeRank("Stat.CritRate", 1));
    Panel.ChangeRank("Stat.CritRate", 1);
    EXPECT_EQ(ProfileRank("Stat.CritRate"), 2);
    EXPECT_EQ(Panel.GetTakeBackRefusal("Mastery.Marksman").ToString(),
              "Crit rate needs these ranks: take its ranks back first.");
    EXPECT_FALSE(Panel.CanChangeRank("Mastery.Marksman", -1));
    Panel.ChangeRank("Mastery.Marksman", -1);
    EXPECT_EQ(ProfileRank("Mastery.Marksman"), 4);
}

// Reset and prestige each need a second click; arming one disarms the other, and a selection disarms both.
TEST_F(SBwSkillsPanelTest, ResetAndPrestigeTakeTwoClicksAndDisarmEachOther)
{
    ResetProfile(3);
    SBwSkillsPanel& Panel = Open();
    Panel.ChangeRank("Hub.Damage", 1);
    Panel.OnResetClicked();
    EXPECT_TRUE(Panel.IsResetArmed());
    Paint();
    EXPECT_TRUE(Painted("Click again to reset all"));
    Panel.OnPrestigeClicked();
    EXPECT_TRUE(Panel.IsPrestigeArmed());
    EXPECT_FALSE(Panel.IsResetArmed());
    Paint();
    EXPECT_TRUE(Painted("Reset all (free)"));
    EXPECT_TRUE(Painted("Click again to prestige"));
    // Too little spent: the second click changes nothing.
    Panel.OnPrestigeClicked();
    EXPECT_EQ(UBwPlayerProfile::Get()->PrestigeLevel, 0);
    Panel.OnResetClicked();
    Panel.SelectNode("Hub.Range");
    EXPECT_FALSE(Panel.IsResetArmed());
    Panel.OnResetClicked();
    Panel.OnResetClicked();
    EXPECT_TRUE(UBwPlayerProfile::Get()->SkillRanks.empty());
}

TEST_F(SBwSkillsPanelTest, TheEnemiesTreeHasItsOwnPointsAndRanks)
{
    SBwSkillsPanel& Broke = Open();
    Broke.OnTreeTabClicked();
    EXPECT_EQ(Broke.GetPointsText().ToString(), "0 enemy skill points to spend  (0 earned in games with mutators)");
    SBwSkillsPanel::Close(Holder);
    ResetProfile(0, 5);
    SBwSkillsPanel& Panel = Open();
    Panel.OnTreeTabClicked();
    EXPECT_TRUE(Panel.IsEnemyTree());
    EXPECT_TRUE(Panel.GetSkillTree()->IsEnemyTree());
    EXPECT_EQ(Panel.GetSelectedNode(), FName("Enemy.Toughness"));
    EXPECT_EQ(Panel.GetPointsText().ToString(), "5 enemy skill points to spend  (5 earned in games with mutators)");
    ASSERT_TRUE(Panel.CanChangeRank("Enemy.Toughness", 1));
    Panel.ChangeRank("Enemy.Toughness", 1);
    EXPECT_EQ(UBwPlayerProfile::Get()->GetEnemySkillRank("Enemy.Toughness"), 2);
    EXPECT_EQ(ProfileRank("Enemy.Toughness"), 1);
    Panel.OnResetClicked();
    Panel.OnResetClicked();
    EXPECT_TRUE(UBwPlayerProfile::Get()->EnemySkillRanks.empty());
}

// A view shows fixed ranks: nothing changes, and the help says the ranks are fixed for the game.
TEST_F(SBwSkillsPanelTest, AViewShowsItsRanksAndChangesNothing)
{
    ResetProfile(50);
    FBwSkillsView View;
    View.GetRank = [](const FName Node) { return Node == FName("Hub.Damage") ? 4 : 1; };
    SBwSkillsPanel& Panel = Open(View);
    EXPECT_EQ(Panel.GetNodeRank("Hub.Damage"), 4);
    EXPECT_FALSE(Panel.CanChangeRank("Hub.Range", 1));
    EXPECT_TRUE(Painted("Your skills in this game"));
    EXPECT_TRUE(Painted("Close"));
    EXPECT_FALSE(Painted("Reset all (free)"));
    EXPECT_TRUE(Painted("Rank 3"));
}

// Escape and the "Skills" key close the screen; the wheel and clicks on the backdrop reach nothing behind it.
TEST_F(SBwSkillsPanelTest, EscapeAndTheSkillsKeyClose)
{
    Open();
    EXPECT_TRUE(Wheel(FVector2D(20.0, 20.0), 1.0f));
    EXPECT_TRUE(Click(FVector2D(5.0, 5.0)));
    EXPECT_TRUE(Holder->IsOpen());
    EXPECT_TRUE(TapKey(EKeys::Escape));
    EXPECT_FALSE(Holder->IsOpen());
    Open();
    EXPECT_TRUE(TapKey(EKeys::K));
    EXPECT_FALSE(Holder->IsOpen());
}

// The tower tabs and the overview of the shipped rules at 1280 x 720, with a few ranks bought.
TEST_F(SBwSkillsPanelTest, PicturesOfTheTabsAndTheOverview)
{
    SetViewportSize(BwUITest::PictureSize.X, BwUITest::PictureSize.Y);
    ResetProfile(40);
    UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    Profile->SetSkillRank("Hub.Damage", 3);
    Profile->SetSkillRank("Mastery.Marksman", 4);
    Profile->SetSkillRank("Stat.CritRate", 2);
    ASSERT_TRUE(UBwPlayerProfile::Save(Profile));
    SBwSkillsPanel& Panel = Open();
    EXPECT_TRUE(BwUITest::MatchesUIGolden("SkillsTabs", Elements, "Tests/MenuScreens/Fixtures"));
    Panel.SelectSpoke("Marksman");
    Paint();
    EXPECT_TRUE(BwUITest::MatchesUIGolden("SkillsMarksman", Elements, "Tests/MenuScreens/Fixtures"));
    EXPECT_TRUE(Click(CentreOfText("Overview of all skills")));
    Paint();
    Paint();
    EXPECT_TRUE(Panel.IsShowingOverview());
    EXPECT_TRUE(BwUITest::MatchesUIGolden("SkillsOverview", Elements, "Tests/MenuScreens/Fixtures"));
    Panel.OnTreeTabClicked();
    Paint();
    Paint();
    EXPECT_TRUE(BwUITest::MatchesUIGolden("SkillsEnemies", Elements, "Tests/MenuScreens/Fixtures"));
}
// Ranks spent by mouse on the screen, in a profile that a played match then takes to its host: the test of
// played matches (SpentRanksReachTheHost.sh) runs this with BW_SKILLS_PROFILE_OUT naming the saved folder to
// leave the profile in.
TEST_F(SBwSkillsPanelTest, SpendsRanksForAPlayedMatch)
{
    const char* const Out = std::getenv("BW_SKILLS_PROFILE_OUT");
    if (!Out)
    {
        GTEST_SKIP() << "only for the played match's test";
    }
    ResetProfile(20);
    Open();
    EXPECT_TRUE(Click(CentreOfText("+ Spend 1 point")));
    Paint();
    EXPECT_TRUE(Click(CentreOfText("+ Spend 1 point")));
    Paint();
    EXPECT_TRUE(Click(CentreOfText("Marksman")));
    Paint();
    EXPECT_TRUE(Click(CentreOfText("+ Spend 1 point")));
    EXPECT_EQ(ProfileRank("Hub.Damage"), 3);
    EXPECT_EQ(ProfileRank("Mastery.Marksman"), 2);
    const std::filesystem::path Into = std::filesystem::path(Out) / "SaveGames";
    std::filesystem::create_directories(Into);
    std::filesystem::copy(std::filesystem::path(*FPaths::ProjectSavedDir()) / "SaveGames", Into,
                          std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
}
} // namespace
