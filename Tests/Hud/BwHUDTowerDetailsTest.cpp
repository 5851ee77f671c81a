#include "BwHudRecordingMatch.h"
#include "Hud/BwNumberTexts.h"
#include "Hud/BwTowerWindowRows.h"
#include "Input/PlayerInput.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwAffordableLevels.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Sim/Eaters/BwMouthKind.h"
#include "TowerNumbers/BwTowerDps.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "TowerNumbers/BwTraitTexts.h"

#include <gtest/gtest.h>

#include <functional>

namespace BwHUDTowerDetailsTest
{
class HudTowerDetailsTest : public FBwHudRecordingMatch
{
protected:
    // The open tower's details as the last frame built them: header lines, then each row's label, value and lines.
    FString DetailsText() const
    {
        const FBwTowerDetails& Details = Hud->TowerDetailsScratch;
        FString Text;
        for (const FBwTowerWindowLine& Line : Details.HeaderLines)
        {
            Text += Line.Text + "|";
        }
        for (const FBwTowerWindowRow& Row : Details.Rows)
        {
            Text += "#" + Row.Label + "=" + Row.Value + ":" + FString::Join(Row.Lines, "|");
        }
        return Text + FString::Printf("#roles %d", static_cast<int32>(Details.Roles.size()));
    }

    // The rules' tower kind by its name; -1 when they have none.
    int32 KindNamed(const FString& Name) const
    {
        const UBwGameRules* const Rules = Match->State()->Rules.Get();
        for (int32 Index = 0; Index < static_cast<int32>(Rules->Towers.size()); ++Index)
        {
            if (Rules->Towers[Index] && Rules->Towers[Index]->Spec.DisplayName.ToString() == Name)
            {
                return Index;
            }
        }
        return -1;
    }
    // A tower of that kind selected alone, its details in numbers view after a frame.
    ABwTowerBase* OpenTower(const FString& Name)
    {
        const int32 Kind = KindNamed(Name);
        EXPECT_GE(Kind, 0) << *Name;
        ABwGameState* const State = Match->State();
        // The bank is built in endless games only.
        const bool bEndless = State->bEndless;
        State->bEndless = true;
        ABwTowerBase* const Tower = Kind >= 0 ? BuildTower(Kind) : nullptr;
        State->bEndless = bEndless;
        EXPECT_NE(Tower, nullptr) << *Name;
        if (Tower)
        {
            Controller->SelectTowers({Tower}, false);
            Frame();
            Hud->bGraphView = false;
            Frame();
        }
        return Tower;
    }
    const FBwTowerWindowRow* FindRow(const int32 Key) const
    {
        for (const FBwTowerWindowRow& Row : Hud->TowerDetailsScratch.Rows)
        {
            if (Row.Key == Key)
            {
                return &Row;
            }
        }
        return nullptr;
    }
    TArray<FString> Labels() const
    {
        TArray<FString> Found;
        for (const FBwTowerWindowRow& Row : Hud->TowerDetailsScratch.Rows)
        {
            Found.push_back(Row.Label);
        }
        return Found;
    }
    // The text drawn with exactly that string, or null.
    const FCanvasDrawItem* TextItem(const FString& Text) const
    {
        for (const FCanvasDrawItem& Item : Items())
        {
            if (Item.Kind == ECanvasDrawKind::Text && Item.Text == Text)
            {
                return &Item;
            }
        }
        return nullptr;
    }
    void ClickRowKey(const int32 Key)
    {
        const FBwClickArea* const Area = FindArea(EBwHudAction::TowerWindowRow, Key);
        ASSERT_NE(Area, nullptr) << "row " << Key << " is drawn";
        EXPECT_TRUE(Hud->HandleClick(Area->Box.GetCenter()));
        Frame();
    }

    // A change to what the details show, by name.
    struct FChange
    {
        const char* What;
        std::function<void()> Change;
    };
    // Each change must show in the next frame's kept details, or the window would go on showing the tower as it was.
    void ExpectEachChangeShows(const TArray<FChange>& Changes)
    {
        for (const FChange& Case : Changes)
        {
            Frame();
            Frame();
            const FString Before = DetailsText();
            Case.Change();
            Frame();
            EXPECT_NE(DetailsText(), Before) << Case.What;
        }
    }
};

TEST_F(HudTowerDetailsTest, KeptDetailsAreMadeAgainWhenWhatTheyShowChanges)
{
    // The details are kept between frames.
    ABwTowerBase* const Tower = BuildTower(0);
    ASSERT_NE(Tower, nullptr);
    Controller->SelectTowers({Tower}, false);
    // The first frame opens the tower in the view the player keeps (its graph); the numbers are what is read.
    Frame();
    Hud->bGraphView = false;
    ExpectEachChangeShows({
        {"gold earned", [&] { Tower->GoldEarned += 1234; }},
        {"damage dealt", [&] { Tower->DamageByKind.assign(Tower->DamageByKind.size() + 1, 5000.0f); }},
        {"the DPS row unfolded", [&] { Hud->bTowerWindowDpsOpen = !Hud->bTowerWindowDpsOpen; }},
        {"a trait row unfolded", [&] { Hud->TowerWindowOpenRow = static_cast<int32>(EBwTrait::Crit); }},
        {"a fusion group unfolded", [&] { Hud->TowerWindowOpenGroups.insert(2); }},
        {"a level more", [&] { Tower->Tier += 1; }},
        {"graph view", [&] { Hud->bGraphView = true; }},
        {"numbers view again", [&] { Hud->bGraphView = false; }},
    });

    // A change of text scale wraps the lines again: the same rows, the header no longer on one line of the old
    // width's measure.
    Hud->bTowerWindowDpsOpen = true;
    Frame();
    const int32 LinesBefore = static_cast<int32>(Hud->TowerDetailsScratch.Rows.front().Lines.size());
    FBwPlayerSettings::Get().TextScale = 2.0f;
    Frame();
    EXPECT_GT(static_cast<int32>(Hud->TowerDetailsScratch.Rows.front().Lines.size()), LinesBefore)
        << "double text wraps the DPS row's explanation into more lines";
}
TEST_F(HudTowerDetailsTest, AnIncomeTowersBreakEvenLineFollowsTheWave)
{
    // On a joiner the wave moves on by replication alone: the kept details must see it.
    const UBwGameRules* const Rules = Match->State()->Rules.Get();
    int32 Kind = -1;
    for (int32 Index = 0; Index < static_cast<int32>(Rules->Towers.size()) && Kind < 0; ++Index)
    {
        if (Rules->Towers[Index] && Rules->Towers[Index]->Spec.HasTrait(EBwTrait::Income))
        {
            Kind = Index;
        }
    }
    ASSERT_GE(Kind, 0) << "the shipped rules have an income tower";
    // The bank is built in endless games only; the match then reads as a long one of set length.
    ABwGameState* const State = Match->State();
    State->bEndless = true;
    ABwTowerBase* const Tower = BuildTower(Kind);
    ASSERT_NE(Tower, nullptr);
    State->bEndless = false;
    State->NumWaves = 100;
    Controller->SelectTowers({Tower}, false);
    Frame();
    Hud->bGraphView = false;
    Hud->bTowerWindowDpsOpen = true;
    ExpectEachChangeShows({
        {"the next wave", [&] { State->WaveNumber += 1; }},
        {"a match too short for it", [&] { State->NumWaves = 1; }},
        {"an endless one", [&] { State->bEndless = true; }},
        {"shared income", [&] { State->GoldMode = EBwGoldMode::SharedIncome; }},
    });
}
TEST_F(HudTowerDetailsTest, WrappedHeaderLinesKeepTheirLeadingBlanksColourAndFace)
{
    BeginPrimitives();
    const FLinearColor Gold(1.0f, 0.85f, 0.3f, 1.0f);
    const FLinearColor Blue(0.3f, 0.5f, 1.0f, 1.0f);
    const FString Long = "one two three four five six seven eight nine ten eleven twelve";
    const float Width = Hud->MeasureLabel("one two three four five", 0.95f, 0) + 1.0f;
    const TArray<FBwTowerWindowLine> Wrapped =
        Hud->WrapLines({{Long, Gold, 1.0f, false, 3}, {"  " + Long, Blue, 1.0f, true, 4}}, Width, Width);
    TArray<FString> Plain;
    TArray<FString> Indented;
    for (const FBwTowerWindowLine& Line : Wrapped)
    {
        (Line.Tag == 3 ? Plain : Indented).push_back(Line.Text);
        EXPECT_EQ(Line.Color, Line.Tag == 3 ? Gold : Blue);
        EXPECT_EQ(Line.bBold, Line.Tag == 4);
        EXPECT_FLOAT_EQ(Line.Scale, 1.0f);
        EXPECT_LE(Hud->MeasureLabel(Line.Text, 0.95f, 0), Width) << *Line.Text;
    }
    ASSERT_GE(Plain.size(), 3u);
    EXPECT_EQ(Plain.front(), "one two three four five");
    ASSERT_GE(Indented.size(), Plain.size()) << "a bold line wraps to 0.94 of the width less its blanks";
    for (const FString& Line : Indented)
    {
        EXPECT_TRUE(Line.StartsWith("  ") && Line[2] != ' ') << "every piece keeps the two blanks: " << *Line;
    }
    // The first line takes the first width, the others the later one.
    const TArray<FBwTowerWindowLine> Two =
        Hud->WrapLines({{"one two three", Gold, 1.0f, false, 0}, {"one two three", Gold, 1.0f, false, 1}},
                       Hud->MeasureLabel("one", 0.95f, 0) + 1.0f, 10000.0f);
    ASSERT_EQ(Two.size(), 4u);
    EXPECT_EQ(Two[3].Text, "one two three");
}

TEST_F(HudTowerDetailsTest, EachKindOfTowerGetsTheRowsThatFitIt)
{
    // A support tower neither attacks nor pays: no header line, no DPS or Income row; its two traits share a tower
    // word, so both go by their own names.
    ABwTowerBase* const Beacon = OpenTower("Beacon");
    ASSERT_NE(Beacon, nullptr);
    EXPECT_TRUE(Hud->TowerDetailsScratch.HeaderLines.empty());
    EXPECT_EQ(FindRow(900), nullptr);
    EXPECT_EQ(Labels(), (TArray<FString>{BwTraitDisplayName(EBwTrait::Aura), BwTraitDisplayName(EBwTrait::Sunder)}));

    // One trait of its own: its row goes by the tower's word; the DPS row comes first.
    ABwTowerBase* const Mortar = OpenTower("Mortar");
    ASSERT_NE(Mortar, nullptr);
    ASSERT_EQ(Labels(), (TArray<FString>{"DPS", "Mortar"}));
    EXPECT_TRUE(FindRow(900)->Value.EndsWith(" a second"));
    ASSERT_EQ(Hud->TowerDetailsScratch.HeaderLines.size(), 1u);
    // Wrapping takes runs of blanks for one.
    EXPECT_EQ(Hud->TowerDetailsScratch.HeaderLines.front().Text,
              "Earned 0 " + Hud->Palette.ResourceName.ToString() + " | dealt 0 damage");

    // A Ramp tower says how far it has ramped up.
    ABwTowerBase* const Tempest = OpenTower("Tempest");
    ASSERT_NE(Tempest, nullptr);
    Tempest->RampBonus = 0.25f;
    Frame();
    ASSERT_NE(FindRow(static_cast<int32>(EBwTrait::Ramp)), nullptr);
    EXPECT_TRUE(FindRow(static_cast<int32>(EBwTrait::Ramp))->Detail.EndsWith(" (now +25%)"))
        << *FindRow(static_cast<int32>(EBwTrait::Ramp))->Detail;

    // An income tower counts the waves to its first pay, then pays.
    ABwTowerBase* const Bank = OpenTower("Bank");
    ASSERT_NE(Bank, nullptr);
    const int32 Delay = Bank->GetStats().IncomeDelayWaves;
    ASSERT_GE(Delay, 2) << "the bank waits before it pays";
    for (const int32 Stood : {1, Delay, Delay + 1})
    {
        Bank->WavesStood = Stood;
        Frame();
        const FString Expected =
            Stood < Delay ? FString::Printf(" (%d of %d so far)", Stood, Delay) : FString(" (paying)");
        ASSERT_NE(FindRow(static_cast<int32>(EBwTrait::Income)), nullptr);
        EXPECT_TRUE(FindRow(static_cast<int32>(EBwTrait::Income))->Detail.EndsWith(Expected)) << Stood;
    }
}

TEST_F(HudTowerDetailsTest, TheNextLevelLineLooksPastQueuedLevelsAndWhatTheGoldBuys)
{
    ABwTowerBase* const Tower = OpenTower("Marksman");
    ASSERT_NE(Tower, nullptr);
    const UBwGameRules* const Rules = Match->State()->Rules.Get();
    ABwPlayerState* const Player = BwGetPlayerState(Controller);
    // Past any way point, at level 3.
    Tower->Spec.BranchTier = 0;
    Tower->Tier = 3;
    Hud->bTowerWindowDpsOpen = true;
    const auto AloneAt = [&](const int32 Level)
    {
        const FBwTowerStats Stats =
            BwGetTrainedTowerStats(Tower->Spec, Level, Tower->MasteryRank, Rules, &Tower->Training);
        return BwTowerDps(Tower->Spec, Stats, FBwDpsTarget{0.0f, 0.2f, 0.0f, 1.0f}, 1.0f + Tower->GetAuraBonus(), Rules)
            .Single;
    };
    const auto NextLine = [&]
    {
        for (const FString& Line : FindRow(900)->Lines)
        {
            if (Line.StartsWith("Next level ") || Line.StartsWith("Max +"))
            {
                return Line;
            }
        }
        return FString();
    };
    ASSERT_NE(AloneAt(5), AloneAt(4));

    // One level queued in savings: the line shows level 5, one past it.
    FBwSavingFor Queued;
    Queued.Id = 1;
    Queued.bLevelUp = true;
    Queued.Tower = Tower;
    Player->SavingQueue.SetItems({Queued});
    Frame();
    EXPECT_TRUE(NextLine().StartsWith("Next level " + BwStatNumberText(AloneAt(5)) + " alone")) << *NextLine();
    Player->SavingQueue.SetItems({});

    // With the modifier held, as many levels as the gold buys: "Max +3 levels" for three, "Next level" for one.
    if (!Controller->PlayerInput)
    {
        Controller->PlayerInput = NewObject<UPlayerInput>(Controller);
    }
    Controller->PlayerInput->InputKey(FInputKeyParams(EKeys::LeftShift, IE_Pressed));
    ABwGameState* const State = Match->State();
    for (const int32 Levels : {3, 1})
    {
        int64 Gold = 0;
        while (Gold < 10000000 && Tower->Spec.GetAffordableLevels(Tower->Tier, -1, Gold, Rules).Levels < Levels)
        {
            Gold += 5;
        }
        State->SetGold(Gold);
        Player->SetGold(Gold);
        Frame();
        const FString Expected = Levels == 3 ? FString("Max +3 levels ") : FString("Next level ");
        EXPECT_TRUE(NextLine().StartsWith(Expected + BwStatNumberText(AloneAt(3 + Levels)) + " alone"))
            << Levels << ": " << *NextLine();
    }
    Controller->PlayerInput->InputKey(FInputKeyParams(EKeys::LeftShift, IE_Released));
}

TEST_F(HudTowerDetailsTest, AFusionGroupUnfoldsIntoMembersThatOpenOneAtATime)
{
    ABwTowerBase* const Tower = OpenTower("Marksman");
    ASSERT_NE(Tower, nullptr);
    const FBwTowerWindowRow* const Header = FindRow(2002);
    ASSERT_NE(Header, nullptr) << "the Marksman's crit fusions";
    EXPECT_EQ(Header->Label, "Crit fusions");
    EXPECT_FALSE(Header->bOpen);
    ClickRowKey(2002);
    TArray<int32> Members;
    for (const FBwTowerWindowRow& Row : Hud->TowerDetailsScratch.Rows)
    {
        if (Row.bMember)
        {
            Members.push_back(Row.Key);
            EXPECT_EQ(Row.Value, "fusion");
            EXPECT_FALSE(Row.Label.Contains(": "));
            EXPECT_TRUE(Row.Detail.EndsWith(".")) << *Row.Detail;
        }
    }
    ASSERT_FALSE(Members.empty());
    EXPECT_TRUE(FindRow(2002)->bOpen);
    EXPECT_EQ(Hud->TowerWindowScrollToRow, -1) << "the frame after the click brought the group into view";

    // A member unfolds its explanation; a trait row unfolded after it folds it again.
    ClickRowKey(Members.front());
    EXPECT_FALSE(FindRow(Members.front())->Lines.empty());
    ClickRowKey(static_cast<int32>(EBwTrait::Crit));
    EXPECT_TRUE(FindRow(Members.front())->Lines.empty());
    EXPECT_FALSE(FindRow(static_cast<int32>(EBwTrait::Crit))->Lines.empty());
    // Drawn indented under the header.
    const FBwClickArea* const HeaderArea = FindArea(EBwHudAction::TowerWindowRow, 2002);
    const FBwClickArea* const MemberArea = FindArea(EBwHudAction::TowerWindowRow, Members.front());
    ASSERT_NE(HeaderArea, nullptr);
    ASSERT_NE(MemberArea, nullptr);
    EXPECT_NEAR(MemberArea->Box.Min.X - HeaderArea->Box.Min.X, 14.0 * Hud->UIScale, 0.01);
}

TEST_F(HudTowerDetailsTest, TheGraphViewAndTheMouthLine)
{
    ABwTowerBase* const Gourmand = OpenTower("Gourmand");
    ASSERT_NE(Gourmand, nullptr);
    const auto Muted = [&](const FString& Text)
    {
        const FCanvasDrawItem* const Item = TextItem(Text);
        return Item && Item->Color == Hud->MutedTextColor;
    };
    // An empty mouth.
    EXPECT_TRUE(Muted("In its mouth"));
    EXPECT_TRUE(Drew("nothing yet"));

    // Three of a kind held: the row of what it holds, the label in the accent colour.
    FBwMouthKind Held;
    Held.Definition = NewObject<UBwEnemyDefinition>();
    Held.Count = 3;
    Gourmand->Mouth = {Held};
    Frame();
    ASSERT_NE(TextItem("In its mouth"), nullptr);
    EXPECT_EQ(TextItem("In its mouth")->Color, Hud->AccentColor);
    EXPECT_FALSE(Drew("nothing yet"));
    EXPECT_TRUE(Drew("x3"));

    // Graph view: the chart "At a glance" and nothing else.
    Hud->bGraphView = true;
    Frame();
    EXPECT_TRUE(Drew("At a glance"));
    EXPECT_TRUE(Hud->TowerDetailsScratch.Rows.empty());
    EXPECT_TRUE(Hud->TowerDetailsScratch.HeaderLines.empty());
    EXPECT_FALSE(Drew("In its mouth"));
    EXPECT_EQ(FindArea(EBwHudAction::TowerWindowRow, static_cast<int32>(EBwTrait::Eat)), nullptr);
}

TEST_F(HudTowerDetailsTest, WithoutRulesTheWindowStillListsTheTowerAndItsRows)
{
    ABwTowerBase* const Tower = OpenTower("Marksman");
    ASSERT_NE(Tower, nullptr);
    ABwGameState* const State = Match->State();
    UBwGameRules* const Rules = State->Rules.Get();
    State->Rules = nullptr;
    Frame();
    EXPECT_NE(FindArea(EBwHudAction::TowerListEntry, 0), nullptr);
    EXPECT_NE(FindRow(static_cast<int32>(EBwTrait::Crit)), nullptr) << "the trait rows stand without their numbers";
    State->Rules = Rules;
}
} // namespace BwHUDTowerDetailsTest
