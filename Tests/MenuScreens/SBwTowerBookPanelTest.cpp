#include "MenuScreens/SBwTowerBookPanel.h"

#include "BwAllocationCount.h"
#include "BwHeardSounds.h"
#include "BwLog.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/TestWorld.h"
#include "LogCapture.h"
#include "Match/BwMatchSave.h"
#include "MenuScreens/BwViewportWidget.h"
#include "Players/BwMutatorList.h"
#include "Players/BwTowersOnBar.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "UIGoldenSupport.h"
#include "UITestSupport.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/Audio/BwSoundSources.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// The tower book over the shipped rules with twelve of their towers listed and nothing benched; the benched set
// is emptied again afterwards.
class SBwTowerBookPanelTest : public BwUITest::FUITest
{
protected:
    void SetUp() override
    {
        FUITest::SetUp();
        Rules.Reset(LoadObject<UBwGameRules>(nullptr, "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble"));
        ASSERT_TRUE(Rules);
        ASSERT_GE(Rules->Towers.size(), 12u);
        FBwPlayerSettings::Get().BenchedTowers.clear();
    }
    void TearDown() override
    {
        SBwTowerBookPanel::Close(Holder);
        FBwPlayerSettings::Get().BenchedTowers.clear();
        FBwPlayerSettings::Get().Save();
        FUITest::TearDown();
    }
    SBwTowerBookPanel& Open(FBwTowerBookHooks Hooks = FBwTowerBookHooks())
    {
        if (!Holder)
        {
            Holder = MakeShared<FBwTowerBookHandle>();
        }
        Hooks.SendBench = [this] { ++Sent; };
        SBwTowerBookPanel::Show(Holder, Viewport, FLinearColor(1.0f, 0.8f, 0.3f, 1.0f), nullptr, Rules.Get(),
                                {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, std::move(Hooks));
        Paint();
        Paint();
        return static_cast<SBwTowerBookPanel&>(*Holder->Widget);
    }

    static FVector2D Centre(const FSlateDrawElement& Element) { return Element.Position + Element.Size * 0.5; }
    // The first tower skill on a spoke that is bought by ranks, with at least that many; null when none is.
    const FBwSkillNode* FindRankedSpokeNode(const int32 MinRanks) const
    {
        const auto Found = std::find_if(Rules->SkillNodes.begin(), Rules->SkillNodes.end(),
                                        [this, MinRanks](const FBwSkillNode& Node) {
                                            return Node.FixedPrice == 0 &&
                                                   Rules->GetSkillMaxRank(Node.Id) >= MinRanks && !Node.Spoke.IsNone();
                                        });
        return Found != Rules->SkillNodes.end() ? &*Found : nullptr;
    }

    TStrongObjectPtr<UBwGameRules> Rules;
    TSharedPtr<FBwTowerBookHandle> Holder;
    int32 Sent = 0;
};

// Nine of twelve fit on the bar; a tenth is refused; a tower comes off and is benched, saved and sent; three
// always stay.
TEST_F(SBwTowerBookPanelTest, TheBarKeepsThreeToNineTowers)
{
    SBwTowerBookPanel& Book = Open();
    EXPECT_EQ(Book.CountBarTowers(), 9);
    EXPECT_TRUE(Book.IsOnBar(8));
    EXPECT_FALSE(Book.IsOnBar(9));
    Book.ToggleOnBar(9);
    EXPECT_EQ(Book.GetMessage().ToString(), "At most 9 towers fit on your bar: take one off first.");
    EXPECT_FALSE(Book.IsOnBar(9));
    EXPECT_EQ(Sent, 0);

    Book.ToggleOnBar(0);
    EXPECT_TRUE(Book.GetMessage().IsEmpty());
    EXPECT_FALSE(Book.IsOnBar(0));
    EXPECT_TRUE(FBwPlayerSettings::Get().BenchedTowers.contains(BwTowerKindNameAt(*Rules, 0)));
    EXPECT_EQ(Sent, 1);
    // With one benched, the next listed tower comes up onto the bar.
    EXPECT_TRUE(Book.IsOnBar(9));
    for (int32 Index = 1; Index < 12; ++Index)
    {
        Book.ToggleOnBar(Index);
    }
    EXPECT_EQ(Book.CountBarTowers(), 3);
    EXPECT_EQ(Book.GetMessage().ToString(), "At least 3 towers stay on your bar.");
    Paint();
    EXPECT_NE(BwUITest::FindTextElement(Elements, "3 on your bar (3 to 9)"), nullptr);
    EXPECT_TRUE(TapKey(EKeys::Escape));
    EXPECT_FALSE(Holder->IsOpen());
}

// Clicked with the mouse, a tenth tower and the fourth-last one taken off are refused with their sentence and
// "Interface.Denied"; so is a tower in play. An accepted toggle clicks.
TEST_F(SBwTowerBookPanelTest, ARefusedToggleSaysWhyAndSoundsDenied)
{
    FHeardSounds Heard;
    FBwTowerBookHooks Hooks;
    Hooks.GetStandingText = [](const int32 Index)
    { return Index == 1 ? FString("A Frost tower of yours stands: sell it first.") : FString(); };
    SBwTowerBookPanel& Book = Open(std::move(Hooks));
    const auto ClickCard = [&](const int32 Index)
    {
        const FSlateDrawElement* const Card =
            BwUITest::FindTextElement(Elements, *Rules->Towers[Index]->Spec.DisplayName.ToString());
        ASSERT_NE(Card, nullptr) << Index;
        EXPECT_TRUE(Click(Centre(*Card)));
        Paint();
    };
    ClickCard(9);
    EXPECT_FALSE(Book.IsOnBar(9));
    EXPECT_NE(BwUITest::FindTextElement(Elements, "At most 9 towers fit on your bar: take one off first."), nullptr);
    EXPECT_EQ(Heard.Take("Interface.Denied"), 1);
    EXPECT_EQ(Heard.Take("Interface.Click"), 0);

    ClickCard(1);
    EXPECT_TRUE(Book.IsOnBar(1));
    EXPECT_NE(BwUITest::FindTextElement(Elements, "A Frost tower of yours stands: sell it first."), nullptr);
    EXPECT_EQ(Heard.Take("Interface.Denied"), 1);

    ClickCard(0);
    EXPECT_FALSE(Book.IsOnBar(0));
    EXPECT_TRUE(Book.GetMessage().IsEmpty());
    EXPECT_EQ(Heard.Take("Interface.Click"), 1);
    EXPECT_EQ(Heard.Take("Interface.Denied"), 0);
    EXPECT_EQ(Sent, 1);

    // Down to three (the towers from 2 on come off; 1 stands), then the next is refused.
    for (int32 Index = 2; Index < 12 && Book.CountBarTowers() > 3; ++Index)
    {
        Book.ToggleOnBar(Index);
    }
    ASSERT_EQ(Book.CountBarTowers(), 3);
    Heard.Take("Interface.Click");
    Paint();
    const TArray<int32> Bar =
        BwTowersOnBar({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, Rules.Get(), FBwPlayerSettings::Get().BenchedTowers);
    const auto Other = std::find_if(Bar.begin(), Bar.end(), [](const int32 Index) { return Index != 1; });
    ASSERT_NE(Other, Bar.end());
    ClickCard(*Other);
    EXPECT_TRUE(Book.IsOnBar(*Other));
    EXPECT_NE(BwUITest::FindTextElement(Elements, "At least 3 towers stay on your bar."), nullptr);
    EXPECT_EQ(Heard.Take("Interface.Denied"), 1);
}

// The gate's hooks as a test plays them: a lone player who isn't ready, the game's mutators and seats as given.
struct FGateFixture
{
    bool bReady = false;
    int32 Toggles = 0;
    int32 Starts = 0;
    bool bCanStart = false;
    bool bHolding = true;
    TArray<FName> Mutators;
    TArray<FBwTowerBookPlayer> Seats;

    FBwTowerBookHooks MakeHooks()
    {
        FBwTowerBookHooks Hooks;
        Hooks.IsGateHolding = [this] { return bHolding; };
        Hooks.GetGateLine = [this] { return FString(bReady ? "You're ready." : "Press Go when you are."); };
        Hooks.GetReadyLabel = [this] { return FString(bReady ? "Not ready" : "Go"); };
        Hooks.IsReady = [this] { return bReady; };
        Hooks.CanStartNow = [this] { return bCanStart; };
        Hooks.ToggleReady = [this]
        {
            ++Toggles;
            bReady = !bReady;
        };
        Hooks.StartNow = [this] { ++Starts; };
        Hooks.GetMutators = [this](TArray<FName>& Into) { Into = Mutators; };
        Hooks.GetSkillSeats = [this](TArray<FBwTowerBookPlayer>& Into) { Into = Seats; };
        return Hooks;
    }
};

// Plain, the book is titled "Tower book" with Done and no gate buttons; at the gate it is "Pick your towers" with
// the ready button the hooks word, "Look at the map", the gate line, and Start now only while it may be used.
TEST_F(SBwTowerBookPanelTest, TheGateModeCarriesTheGatesButtonsAndLine)
{
    Open();
    EXPECT_NE(BwUITest::FindTextElement(Elements, "Tower book"), nullptr);
    EXPECT_NE(BwUITest::FindTextElement(Elements, "Done"), nullptr);
    EXPECT_EQ(BwUITest::FindTextElement(Elements, "Go"), nullptr);
    EXPECT_EQ(BwUITest::FindTextElement(Elements, "Start now"), nullptr);
    EXPECT_EQ(BwUITest::FindTextElement(Elements, "Mutators in this game"), nullptr);
    EXPECT_FALSE(Holder->bGateMode);
    SBwTowerBookPanel::Close(Holder);

    FGateFixture Gate;
    SBwTowerBookPanel& Book = Open(Gate.MakeHooks());
    EXPECT_TRUE(Book.IsGateMode());
    EXPECT_TRUE(Holder->bGateMode) << "the handle doesn't know its book is the gate's";
    EXPECT_NE(BwUITest::FindTextElement(Elements, "Pick your towers"), nullptr);
    EXPECT_NE(BwUITest::FindTextElement(Elements, "Look at the map"), nullptr);
    EXPECT_NE(BwUITest::FindTextElement(Elements, "Press Go when you are."), nullptr);
    EXPECT_EQ(BwUITest::FindTextElement(Elements, "Start now"), nullptr);
    const FSlateDrawElement* const Go = BwUITest::FindTextElement(Elements, "Go");
    ASSERT_NE(Go, nullptr);
    EXPECT_TRUE(Click(Centre(*Go)));
    Paint();
    EXPECT_EQ(Gate.Toggles, 1);
    EXPECT_EQ(BwUITest::FindTextElement(Elements, "Go"), nullptr);
    EXPECT_NE(BwUITest::FindTextElement(Elements, "Not ready"), nullptr);
    EXPECT_NE(BwUITest::FindTextElement(Elements, "You're ready."), nullptr);
    Gate.bCanStart = true;
    Paint();
    const FSlateDrawElement* const Start = BwUITest::FindTextElement(Elements, "Start now");
    ASSERT_NE(Start, nullptr);
    EXPECT_TRUE(Click(Centre(*Start)));
    EXPECT_EQ(Gate.Starts, 1);
    EXPECT_TRUE(Click(Centre(*BwUITest::FindTextElement(Elements, "Look at the map"))));
    EXPECT_FALSE(Holder->IsOpen());
    EXPECT_FALSE(Holder->bGateMode);
}

// A book kept open once the gate lets the match start keeps its title but offers no ready or start-now button and
// no gate line, so nothing it sends reaches a running match.
TEST_F(SBwTowerBookPanelTest, ABookKeptOpenPastTheGateDropsTheGatesButtons)
{
    FGateFixture Gate;
    Gate.bCanStart = true;
    Open(Gate.MakeHooks());
    ASSERT_NE(BwUITest::FindTextElement(Elements, "Go"), nullptr);
    ASSERT_NE(BwUITest::FindTextElement(Elements, "Start now"), nullptr);
    Gate.bHolding = false;
    Paint();
    EXPECT_NE(BwUITest::FindTextElement(Elements, "Pick your towers"), nullptr);
    EXPECT_EQ(BwUITest::FindTextElement(Elements, "Go"), nullptr);
    EXPECT_EQ(BwUITest::FindTextElement(Elements, "Not ready"), nullptr);
    EXPECT_EQ(BwUITest::FindTextElement(Elements, "Start now"), nullptr);
    EXPECT_EQ(BwUITest::FindTextElement(Elements, "Press Go when you are."), nullptr);
}

// A right click shows a tower's numbers and leaves the bar alone; an accepted left click toggles and then shows
// them; the details of a tower without upgrades have no tier lines.
TEST_F(SBwTowerBookPanelTest, ARightClickShowsTheNumbersAndALeftClickTogglesTheBar)
{
    SBwTowerBookPanel& Book = Open();
    ASSERT_EQ(Book.GetCardLines().size(), 1u);
    EXPECT_EQ(Book.GetCardLines()[0], "Right-click a tower for its numbers.");
    const FString First = Rules->Towers[0]->Spec.DisplayName.ToString();
    const FSlateDrawElement* const Card = BwUITest::FindTextElement(Elements, *First);
    ASSERT_NE(Card, nullptr);
    EXPECT_TRUE(Click(Centre(*Card), EKeys::RightMouseButton));
    Paint();
    EXPECT_TRUE(Book.IsOnBar(0)) << "a right click doesn't toggle";
    ASSERT_GE(Book.GetCardLines().size(), 3u);
    EXPECT_EQ(Book.GetCardLines()[0], First);
    EXPECT_TRUE(Book.GetCardLines()[1].StartsWith(FText::AsNumber(Rules->Towers[0]->Spec.Cost).ToString() +
                                                  " gold  |  level 1, before your skills  |  on your bar"))
        << *Book.GetCardLines()[1];
    const int32 Tiers = static_cast<int32>(std::count_if(Book.GetCardLines().begin(), Book.GetCardLines().end(),
                                                         [](const FString& Line) { return Line.StartsWith("Tier "); }));
    EXPECT_EQ(Tiers, static_cast<int32>(Rules->Towers[0]->Spec.Upgrades.size()));

    EXPECT_TRUE(Click(Centre(*BwUITest::FindTextElement(Elements, *First))));
    Paint();
    EXPECT_FALSE(Book.IsOnBar(0));
    EXPECT_EQ(Sent, 1);
    ASSERT_GE(Book.GetCardLines().size(), 2u);
    EXPECT_TRUE(Book.GetCardLines()[1].EndsWith("off your bar")) << *Book.GetCardLines()[1];

    Book.ShowTowerCardByName(First.ToUpper());
    EXPECT_EQ(Book.GetCardLines()[0], First);
    Book.ShowTowerCard(-1);
    Book.ShowTowerCardByName("No such tower");
    EXPECT_EQ(Book.GetCardLines()[0], "Right-click a tower for its numbers.");
}

// A tower with towers in play stays on the bar with the sentence the match gives, even with more than 3 on it.
TEST_F(SBwTowerBookPanelTest, ATowerInPlayStaysOnTheBar)
{
    FBwTowerBookHooks Hooks;
    Hooks.GetStandingText = [](const int32 Index)
    { return Index == 2 ? FString("2 of your Frost towers stand: sell them first.") : FString(); };
    SBwTowerBookPanel& Book = Open(std::move(Hooks));
    Book.ToggleOnBar(2);
    EXPECT_TRUE(Book.IsOnBar(2));
    EXPECT_EQ(Book.GetMessage().ToString(), "2 of your Frost towers stand: sell them first.");
    EXPECT_EQ(Sent, 0);
    Book.ToggleOnBar(3);
    EXPECT_FALSE(Book.IsOnBar(3));
}

// The mutators section follows the game's list: shown with its heading and names, rebuilt when the list changes
// and gone when it empties.
TEST_F(SBwTowerBookPanelTest, TheMutatorsSectionFollowsTheGame)
{
    ASSERT_GE(BwMutatorList().size(), 2u);
    const FBwMutatorInfo& One = BwMutatorList()[0];
    const FBwMutatorInfo& Two = BwMutatorList()[1];
    FGateFixture Gate;
    Gate.Mutators = {One.Id};
    Open(Gate.MakeHooks());
    EXPECT_NE(BwUITest::FindTextElement(Elements, "Mutators in this game"), nullptr);
    EXPECT_NE(BwUITest::FindTextElement(Elements, *One.Name.ToString()), nullptr);
    EXPECT_EQ(BwUITest::FindTextElement(Elements, *Two.Name.ToString()), nullptr);
    Gate.Mutators = {One.Id, Two.Id, FName("NotAMutator")};
    Paint();
    Paint();
    EXPECT_NE(BwUITest::FindTextElement(Elements, *Two.Name.ToString()), nullptr);
    EXPECT_NE(BwUITest::FindTextElement(Elements, "NotAMutator"), nullptr) << "an unknown id shows as itself";
    Gate.Mutators.clear();
    Paint();
    Paint();
    EXPECT_EQ(BwUITest::FindTextElement(Elements, "Mutators in this game"), nullptr);
}

// My skills: collapsed with its points, expanded with the heading "You" and, with two seats, a "Me" button; the
// other seat's button shows its breakdown; a seat of only rank-1 entries has no skills.
TEST_F(SBwTowerBookPanelTest, MySkillsShowEachSeatsBreakdown)
{
    const FBwSkillNode* const Priced = FindRankedSpokeNode(3);
    ASSERT_NE(Priced, nullptr);
    const int32 Points = Rules->GetNodeRankCost(Priced->Id, 3);
    FGateFixture Gate;
    Gate.Seats = {{"vm", true, false, {{Priced->Id, 3}}}, {"Bea", false, false, {{Priced->Id, 1}}}};
    Open(Gate.MakeHooks());
    const FString Collapsed = FString::Printf("My skills (%d points)", Points);
    const FSlateDrawElement* const Toggle = BwUITest::FindTextElement(Elements, *Collapsed);
    ASSERT_NE(Toggle, nullptr) << *Collapsed;
    EXPECT_TRUE(Click(Centre(*Toggle)));
    Paint();
    Paint();
    EXPECT_NE(BwUITest::FindTextElement(Elements, "Hide my skills"), nullptr);
    const FString Heading = FString::Printf("You: %d skill points in 1 tower.", Points);
    EXPECT_NE(BwUITest::FindTextElement(Elements, *Heading), nullptr) << *Heading;
    const FSlateDrawElement* const Other = BwUITest::FindTextElement(Elements, "Bea");
    ASSERT_NE(BwUITest::FindTextElement(Elements, "Me"), nullptr);
    ASSERT_NE(Other, nullptr);
    EXPECT_TRUE(Click(Centre(*Other)));
    Paint();
    Paint();
    EXPECT_NE(BwUITest::FindTextElement(Elements, "Bea: no skills."), nullptr);
}

// At the gate the book asks every frame whether the seats, mutators or bar changed: while nothing does, a frame's
// check allocates nothing; a seat's new rank, the game's mutators and a benched tower still show on the next frame.
TEST_F(SBwTowerBookPanelTest, TheGateSectionsChangeOnlyWhenTheirSubjectsDo)
{
    const FBwSkillNode* const Priced = FindRankedSpokeNode(4);
    ASSERT_NE(Priced, nullptr);
    FGateFixture Gate;
    Gate.Mutators = {"Fatigue"};
    Gate.Seats = {{"A player with a name longer than a short string holds", true, false, {{Priced->Id, 3}}},
                  {"Bea", false, false, {{Priced->Id, 1}}}};
    SBwTowerBookPanel& Book = Open(Gate.MakeHooks());
    const FGeometry Geometry;
    Book.Tick(Geometry, 0.0, 0.016f);
    const int64 Before = BwAllocationCount();
    for (int32 Frame = 0; Frame < 5; ++Frame)
    {
        Book.Tick(Geometry, 0.0, 0.016f);
    }
    EXPECT_EQ(BwAllocationCount(), Before) << "a frame with nothing changed allocated";

    Gate.Seats[0].SkillRanks[0].Rank = 4;
    Paint();
    Paint();
    const FString Collapsed = FString::Printf("My skills (%d points)", Rules->GetNodeRankCost(Priced->Id, 4));
    EXPECT_NE(BwUITest::FindTextElement(Elements, *Collapsed), nullptr) << *Collapsed;

    EXPECT_NE(BwUITest::FindTextElement(Elements, "9 on your bar (3 to 9)"), nullptr);
    FBwPlayerSettings::Get().BenchedTowers.insert(BwTowerKindNameAt(*Rules, 0));
    FBwPlayerSettings::Get().BenchedTowers.insert(BwTowerKindNameAt(*Rules, 1));
    FBwPlayerSettings::Get().BenchedTowers.insert(BwTowerKindNameAt(*Rules, 2));
    FBwPlayerSettings::Get().BenchedTowers.insert(BwTowerKindNameAt(*Rules, 3));
    Paint();
    Paint();
    EXPECT_NE(BwUITest::FindTextElement(Elements, "8 on your bar (3 to 9)"), nullptr);
}

// The breakdown's rows: ranks capped at the node's highest, rank-1 and unknown entries left out, fixed-price nodes
// named alone, a spoke's row before the all-towers row on equal points; and the heading's words.
TEST(BwSkillsViewRowsTest, RowsGroupTheRanksByTower)
{
    UBwGameRules* const Fixture = NewObject<UBwGameRules>();
    const auto Node = [](const char* Id, const char* Spoke, const int32 FixedPrice, const int32 MaxRank)
    {
        FBwSkillNode Made;
        Made.Id = Id;
        Made.DisplayName = FText::FromString(FString(Id) + " skill");
        Made.Spoke = Spoke;
        Made.FixedPrice = FixedPrice;
        Made.RankScales.assign(static_cast<size_t>(MaxRank), 1.0f);
        return Made;
    };
    Fixture->SkillNodes = {Node("Hub", "", 12, 2), Node("Aim", "Marksman", 12, 2), Node("Cap", "Marksman", 0, 3),
                           Node("Low", "Mortar", 5, 2)};
    const TArray<FBwSkillsViewRow> Rows =
        BwBuildSkillsViewRows(*Fixture, {{"Hub", 2}, {"Aim", 2}, {"Low", 1}, {"Enemy.Speed", 4}, {"Cap", 9}});
    ASSERT_EQ(Rows.size(), 2u);
    EXPECT_EQ(Rows[0].Spoke, FName("Marksman"));
    EXPECT_EQ(Rows[0].Label, "Marksman");
    EXPECT_EQ(Rows[0].Points, 12 + Fixture->GetNodeRankCost("Cap", 3));
    EXPECT_EQ(Rows[0].SkillsText, "Aim skill, Cap skill 2");
    EXPECT_TRUE(Rows[1].Spoke.IsNone());
    EXPECT_EQ(Rows[1].Label, "All towers");
    EXPECT_EQ(Rows[1].Points, 12);
    EXPECT_EQ(Rows[1].SkillsText, "Hub skill");

    struct FCase
    {
        TArray<FBwSkillsViewRow> Rows;
        const char* Expected;
    };
    const FCase Cases[] = {
        {{}, "You: no skills."},
        {{{FName(), "All towers", 1, ""}}, "You: 1 skill point in 0 towers."},
        {{{"Marksman", "Marksman", 12, ""}, {FName(), "All towers", 12, ""}}, "You: 24 skill points in 1 tower."},
        {{{"Marksman", "Marksman", 3, ""}, {"Mortar", "Mortar", 2, ""}}, "You: 5 skill points in 2 towers."},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwSkillsViewBreakdownText(FText::FromString("You"), Case.Rows).ToString(), Case.Expected);
    }
}

// The book plain and at the gate at 1280 x 720: the gate with two mutators, My skills open on the player's own seat
// of two, a tower's numbers in the details and one tower benched (the selected cards' labels read on the panel).
TEST_F(SBwTowerBookPanelTest, PicturesOfThePlainBookAndTheGate)
{
    SetViewportSize(BwUITest::PictureSize.X, BwUITest::PictureSize.Y);
    FBwPlayerSettings::Get().BenchedTowers.insert(BwTowerKindNameAt(*Rules, 1));
    Open();
    EXPECT_TRUE(BwUITest::MatchesUIGolden("TowerBook", Elements, "Tests/MenuScreens/Fixtures"));
    SBwTowerBookPanel::Close(Holder);

    ASSERT_GE(BwMutatorList().size(), 2u);
    FGateFixture Gate;
    Gate.Mutators = {BwMutatorList()[0].Id, BwMutatorList()[1].Id};
    TArray<FBwSkillRank> Ranks;
    for (const FBwSkillNode& Node : Rules->SkillNodes)
    {
        if (Ranks.size() < 4 && Rules->GetSkillMaxRank(Node.Id) >= 3)
        {
            Ranks.push_back({Node.Id, 3});
        }
    }
    Gate.Seats = {{"vm", true, false, Ranks}, {"Bea", false, false, {}}};
    SBwTowerBookPanel& Book = Open(Gate.MakeHooks());
    const TArray<FString> Texts = PaintedTexts();
    const auto Toggle =
        std::find_if(Texts.begin(), Texts.end(), [](const FString& Text) { return Text.StartsWith("My skills ("); });
    ASSERT_NE(Toggle, Texts.end());
    EXPECT_TRUE(Click(Centre(*BwUITest::FindTextElement(Elements, **Toggle))));
    Book.ShowTowerCard(0);
    Paint();
    Paint();
    EXPECT_TRUE(BwUITest::MatchesUIGolden("TowerBookGate", Elements, "Tests/MenuScreens/Fixtures"));
}
} // namespace
