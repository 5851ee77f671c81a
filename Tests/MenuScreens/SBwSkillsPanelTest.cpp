#include "MenuScreens/SBwSkillsPanel.h"

#include "Files/Paths.h"
#include "MenuScreens/BwViewportWidget.h"
#include "MenuScreens/SBwSkillTree.h"
#include "Misc/CommandLine.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwSkillTypes.h"
#include "Rules/BwTowerDefinition.h"
#include "UIGoldenSupport.h"
#include "UITestSupport.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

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
        SBwSkillsPanel::Show(Holder, Viewport, FLinearColor(1.0f, 0.8f, 0.3f, 1.0f), Rules.Get(), {}, std::move(View));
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

// The menu's switches open the screen where they point: a node of either tree (an enemy node on the enemies'
// tree), the overview graph; a node neither tree has leaves the first tower node.
TEST_F(SBwSkillsPanelTest, TheMenuSwitchesPickTheTreeTheNodeAndTheOverview)
{
    const FString Before = FCommandLine::Get();
    const struct
    {
        const char* Switches;
        const char* Selected;
        bool bEnemies;
        bool bOverview;
    } Cases[] = {
        {"-BwMenuSkills=Enemy.Armour", "Enemy.Armour", true, false},
        {"-BwMenuSkills=Mastery.Marksman -BwSkillsOverview", "Mastery.Marksman", false, true},
        {"-BwMenuSkills=Nowhere", "Hub.Damage", false, false},
    };
    for (const auto& Case : Cases)
    {
        FCommandLine::Set(Before + " " + Case.Switches);
        SBwSkillsPanel& Panel = Open();
        EXPECT_EQ(Panel.GetSelectedNode(), FName(Case.Selected)) << Case.Switches;
        EXPECT_EQ(Panel.IsEnemyTree(), Case.bEnemies) << Case.Switches;
        EXPECT_EQ(Panel.GetSkillTree()->IsEnemyTree(), Case.bEnemies) << Case.Switches;
        EXPECT_EQ(Panel.IsShowingOverview(), Case.bOverview) << Case.Switches;
        SBwSkillsPanel::Close(Holder);
    }
    FCommandLine::Set(Before);
}

// A row is found by the name its text makes: the first of the rows that share it, none for a name no row has.
TEST(SBwSkillsPanelRows, FindRowByNameTakesTheFirstRowOfThatName)
{
    TArray<FBwSkillNode> Rows(3);
    Rows[0].Id = "Hub.Damage";
    Rows[1].Id = "Enemy.Armour";
    Rows[1].FixedPrice = 1;
    Rows[2].Id = "Enemy.Armour";
    const struct
    {
        const char* Text;
        int32 Row;
    } Cases[] = {{"Hub.Damage", 0}, {"Enemy.Armour", 1}, {"enemy.armour", 1}, {"Enemy", -1}, {"", -1}};
    for (const auto& Case : Cases)
    {
        const FBwSkillNode* const Found = SBwSkillsPanel::FindRowByName(Rows, FText::FromString(Case.Text));
        EXPECT_EQ(Found, Case.Row < 0 ? nullptr : &Rows[Case.Row]) << Case.Text;
    }
    EXPECT_EQ(SBwSkillsPanel::FindRowByName({}, FText::FromString("Hub.Damage")), nullptr);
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
// A small tree of one tower kind, Spray: an every-tower damage node of twelve ranks, the tower's mastery of
// eleven, three stat nodes and two unique skills behind the spoke's gates of 10 and 20 points.
class SBwSkillsPanelListTest : public SBwSkillsPanelTest
{
protected:
    void SetUp() override
    {
        SBwSkillsPanelTest::SetUp();
        Tower.Reset(NewObject<UBwTowerDefinition>());
        Tower->Spec.DisplayName = FText::FromString("Spray");
        FBwTowerTrait Splash;
        Splash.Trait = EBwTrait::Splash;
        Tower->Spec.Traits = {Splash};
        Tower->Spec.Mastery.SkillNode = "Mastery.Spray";
        Made.Reset(NewObject<UBwGameRules>());
        Made->Towers = {Tower.Get()};
        FBwSkillNode Hub = Node("Hub.Damage", NAME_None, 12);
        Hub.bStatNode = true;
        Hub.bAllTowers = true;
        FBwSkillNode Mastery = Node("Mastery.Spray", "Spray", 11);
        FBwSkillNode Modifier = Node("Weight.Spray", "Spray", 3);
        Modifier.bUnique = true;
        Modifier.UniqueSkill = EBwUniqueSkill::Weight;
        Modifier.SpokePointsToOpen = 20;
        FBwSkillNode Focus = Node("Modifier.Spray", "Spray", 2);
        Focus.bUnique = true;
        Focus.UniqueSkill = EBwUniqueSkill::AttackModifier;
        Focus.AttackModifier = EBwAttackModifier::ClusterShell;
        Focus.FixedPrice = 5;
        Focus.SpokePointsToOpen = 10;
        Made->SkillNodes = {Hub, Mastery};
        for (const char* const Id : {"Stat.One", "Stat.Two", "Stat.Three"})
        {
            FBwSkillNode Stat = Node(Id, "Spray", 3);
            Stat.bStatNode = true;
            Stat.Stat = EBwStat::SplashRadius;
            Stat.Trait = EBwTrait::Splash;
            Made->SkillNodes.push_back(Stat);
        }
        // Listed Weight first: the row puts the attack modifier first all the same.
        Made->SkillNodes.push_back(Modifier);
        Made->SkillNodes.push_back(Focus);
    }
    static FBwSkillNode Node(const char* const Id, const FName Spoke, const int32 Ranks)
    {
        FBwSkillNode Made;
        Made.Id = Id;
        Made.DisplayName = FText::FromString(Id);
        Made.Spoke = Spoke;
        Made.RankScales.clear();
        for (int32 Rank = 0; Rank < Ranks; ++Rank)
        {
            Made.RankScales.push_back(1.0f + 0.1f * static_cast<float>(Rank));
        }
        return Made;
    }
    SBwSkillsPanel& OpenMade()
    {
        SetViewportSize(BwUITest::PictureSize.X, BwUITest::PictureSize.Y);
        BwGetHolder(Holder);
        SBwSkillsPanel::Show(Holder, Viewport, FLinearColor(1.0f, 0.8f, 0.3f, 1.0f), Made.Get());
        Paint();
        Paint();
        return static_cast<SBwSkillsPanel&>(*Holder->Widget);
    }
    void Repaint()
    {
        Paint();
        Paint();
    }
    const FSlateDrawElement* Text(const std::string_view Wanted) const
    {
        return BwUITest::FindTextElement(Elements, Wanted);
    }
    // Whether the painted texts hold the words: a wrapped text paints one element a line, so the lines are
    // joined with spaces where they broke.
    bool PaintedWords(const std::string_view Words) const
    {
        std::string All;
        for (const FSlateDrawElement& Element : Elements.GetElements())
        {
            if (Element.TextLength > 0)
            {
                All.append(Elements.GetText(Element)).push_back(' ');
            }
        }
        return All.find(Words) != std::string::npos;
    }
    // Ranks stored before the screen opens, as a player's saved profile holds them.
    void StoreRanks(const std::initializer_list<std::pair<const char*, int32>> Ranks)
    {
        UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
        for (const auto& [Node, Rank] : Ranks)
        {
            Profile->SetSkillRank(Node, Rank);
        }
        ASSERT_TRUE(UBwPlayerProfile::Save(Profile));
    }

    TStrongObjectPtr<UBwTowerDefinition> Tower;
    TStrongObjectPtr<UBwGameRules> Made;
};

// A spoke's tab: its heading and points, the gate bar's count, the unique skills in their order and faded while
// shut; the every-tower tab has no gate row. A card's tag follows the rank bought.
TEST_F(SBwSkillsPanelListTest, TabsGroupTheirCardsBehindTheSpokeGate)
{
    ResetProfile(3);
    SBwSkillsPanel& Panel = OpenMade();
    EXPECT_EQ(Panel.GetSelectedNode(), FName("Hub.Damage"));
    EXPECT_TRUE(PaintedWords("Each of these lifts one kind of number"));
    EXPECT_EQ(Text("Unique skills open with points spent on this tower's skills:"), nullptr);
    EXPECT_NE(Text("rank 0"), nullptr);

    SBwSkillsPanel::Close(Holder);
    StoreRanks({{"Mastery.Spray", 3}});
    SBwSkillsPanel& Spoke = OpenMade();
    Spoke.SelectSpoke("Spray");
    Repaint();
    UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    EXPECT_NE(Text("Unique skills open with points spent on this tower's skills:"), nullptr);
    const int32 Spent =
        Made->GetSpokePointsSpent("Spray", [Profile](const FName Id) { return Profile->GetSkillRank(Id); });
    EXPECT_EQ(Spent, 2);
    EXPECT_NE(Text(*FString::Printf("%d of 20", Spent)), nullptr);
    EXPECT_TRUE(PaintedWords("2 points spent on this tower"));
    EXPECT_NE(Text("rank 2"), nullptr) << "the mastery at stored rank 3";
    EXPECT_NE(Text("not bought"), nullptr) << "the fixed-price modifier";

    // Three grid cards: the third starts a second row under the first.
    const FSlateDrawElement* const One = Text("Stat.One");
    const FSlateDrawElement* const Two = Text("Stat.Two");
    const FSlateDrawElement* const Three = Text("Stat.Three");
    ASSERT_TRUE(One && Two && Three);
    EXPECT_GT(Two->Position.X, One->Position.X + 100.0);
    EXPECT_DOUBLE_EQ(One->Position.Y, Two->Position.Y);
    EXPECT_DOUBLE_EQ(Three->Position.X, One->Position.X);
    EXPECT_GT(Three->Position.Y, One->Position.Y + 50.0);

    // The unique row: the attack modifier first although the rules list it last; both shut, so faded.
    const FSlateDrawElement* const Focus = Text("Modifier.Spray");
    const FSlateDrawElement* const Weight = Text("Weight.Spray");
    ASSERT_TRUE(Focus && Weight);
    EXPECT_LT(Focus->Position.X, Weight->Position.X);
    EXPECT_NEAR(Focus->Color.A, 0.55f, 0.01f);
    EXPECT_NEAR(One->Color.A, 1.0f, 0.01f);

    SBwSkillsPanel::Close(Holder);
    StoreRanks({{"Modifier.Spray", 2}});
    OpenMade().SelectSpoke("Spray");
    Repaint();
    EXPECT_NE(Text("bought"), nullptr);
}

// A right click on a card is left to what lies behind it; a left click selects the card's node.
TEST_F(SBwSkillsPanelListTest, OnlyTheLeftButtonSelectsACard)
{
    SBwSkillsPanel& Panel = OpenMade();
    Panel.SelectSpoke("Spray");
    Repaint();
    const FSlateDrawElement* const Card = Text("Stat.Two");
    ASSERT_NE(Card, nullptr);
    const FVector2D At = Card->Position + Card->Size * 0.5;
    const FName Before = Panel.GetSelectedNode();
    Click(At, EKeys::RightMouseButton);
    EXPECT_EQ(Panel.GetSelectedNode(), Before);
    EXPECT_TRUE(Click(At));
    EXPECT_EQ(Panel.GetSelectedNode(), FName("Stat.Two"));
}

// The details' rank and cost lines: squares up to eleven ranks, a count past that, a once-bought skill's price,
// and what the player is short of.
TEST_F(SBwSkillsPanelListTest, TheDetailsSayTheRankAndWhatTheNextCosts)
{
    struct FCase
    {
        const char* Node;
        int32 StoredRank;
        int32 Points;
        const char* RankLine;
        const char* CostLine;
    };
    const FCase Cases[] = {
        {"Mastery.Spray", 3, 5, "\u25A0\u25A0\u25A1\u25A1\u25A1\u25A1\u25A1\u25A1\u25A1\u25A1",
         "Next rank costs 2 points; each rank costs a fifth more."},
        {"Mastery.Spray", 1, 0, "\u25A1\u25A1\u25A1\u25A1\u25A1\u25A1\u25A1\u25A1\u25A1\u25A1",
         "Next rank costs 1 point; you have 0, 1 short. Each rank costs a fifth more."},
        {"Hub.Damage", 1, 3, "Rank 0", "Next rank costs 1 point; each rank costs a fifth more."},
        {"Hub.Damage", 4, 3, "Rank 3", nullptr},
        {"Modifier.Spray", 1, 2, "Not bought: 5 points once", nullptr},
        {"Modifier.Spray", 2, 0, "Bought", nullptr},
    };
    for (const FCase& Case : Cases)
    {
        ResetProfile(Case.Points);
        StoreRanks({{Case.Node, Case.StoredRank}});
        SBwSkillsPanel& Panel = OpenMade();
        Panel.SelectNode(Case.Node);
        Repaint();
        EXPECT_NE(Text(Case.RankLine), nullptr) << Case.Node << " at " << Case.StoredRank;
        if (Case.CostLine)
        {
            EXPECT_TRUE(PaintedWords(Case.CostLine)) << Case.Node << " at " << Case.StoredRank;
        }
        SBwSkillsPanel::Close(Holder);
    }
}

// A match's view of the skills at text scale 2: the overview's hover tooltip over a node grows with the text and
// says what the node does on its example tower, then its rank; the settings' text scale is put back.
TEST_F(SBwSkillsPanelTest, AMatchsNodeTooltipGrowsWithTheTextScale)
{
    SetViewportSize(BwUITest::PictureSize.X, BwUITest::PictureSize.Y);
    FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
    const float KeptScale = Settings.TextScale;
    Settings.TextScale = 2.0f;
    FBwSkillsView View;
    View.GetRank = [](const FName Node) { return Node == FName("Stat.CritRate") ? 3 : 4; };
    SBwSkillsPanel& Panel = Open(View);
    EXPECT_TRUE(Click(CentreOfText("Overview of all skills")));
    Paint();
    Paint();
    const TSharedPtr<SBwSkillTree>& Tree = Panel.GetSkillTree();
    const FBwSkillNode* const Crit = Rules->FindSkillNode("Stat.CritRate");
    ASSERT_TRUE(Tree && Crit);
    const FGeometry& Geometry = Tree->GetCachedGeometry();
    const FVector2D At =
        Geometry.LocalToAbsolute(Tree->TreeToScreen(FVector2D(Crit->TreeX, Crit->TreeY), Geometry.GetLocalSize()));
    MoveMouse(At);
    Paint();
    AdvanceClock(0.5);
    MoveMouse(At + FVector2D(1.0, 0.0));
    Paint();
    Paint();
    EXPECT_EQ(Tree->GetHoveredNode(), FName("Stat.CritRate"));
    EXPECT_TRUE(Painted("On a Marksman: crit every 4.4 > 4.26 (-0.14)"));
    EXPECT_TRUE(Painted("Rank 2."));
    const bool bMatches = BwUITest::MatchesUIGolden("SkillsTooltipInMatch", Elements, "Tests/MenuScreens/Fixtures");
    Settings.TextScale = KeptScale;
    EXPECT_TRUE(bMatches);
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
