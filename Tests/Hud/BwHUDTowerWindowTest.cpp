#include "BwHudRecordingMatch.h"
#include "Input/PlayerInput.h"
#include "Profile/BwPlayerSettings.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwShortScaleText.h"

#include <gtest/gtest.h>

#include <functional>

namespace BwHUDTowerWindowTest
{
class HudTowerWindowTest : public FBwHudTwoPlayerMatch
{
protected:
    // The listed tower whose row is open this frame (its row holds the details too); -1 when none is.
    int32 OpenRow() const
    {
        const float R = Hud->ScaleWithText(30.0f, 1.0f);
        for (int32 Index = 0; Index < static_cast<int32>(Hud->TowerRowHeights.size()); ++Index)
        {
            if (Hud->TowerRowHeights[Index] > R + 0.5f)
            {
                return Index;
            }
        }
        return -1;
    }
    // A click on the row of the listed tower at that index, then the frame that shows what it did.
    void ClickRow(const int32 Index)
    {
        const FBwClickArea* const Row = FindArea(EBwHudAction::TowerListEntry, Index);
        ASSERT_NE(Row, nullptr) << "row " << Index << " is drawn";
        EXPECT_TRUE(Hud->HandleClick(Row->Box.GetCenter()));
        Frame();
    }
    void HoldModifier(const bool bHeld)
    {
        // The recording match's controller has no local player, so no keys of its own until given some.
        if (!Controller->PlayerInput)
        {
            Controller->PlayerInput = NewObject<UPlayerInput>(Controller);
        }
        Controller->PlayerInput->InputKey(FInputKeyParams(EKeys::LeftShift, bHeld ? IE_Pressed : IE_Released));
    }
    TArray<ABwTowerBase*> BuildTowers(const TArray<int32>& Kinds)
    {
        TArray<ABwTowerBase*> Towers;
        for (const int32 Kind : Kinds)
        {
            Towers.push_back(BuildTower(Kind));
            EXPECT_NE(Towers.back(), nullptr);
        }
        return Towers;
    }
};

TEST_F(HudTowerWindowTest, TheTitleSaysWhoseTowerOrHowManyOfWhichKind)
{
    const TArray<ABwTowerBase*> Towers = BuildTowers({0, 0, 0, 1});
    ASSERT_EQ(Towers.size(), 4u);
    ABwTowerBase* const Own = Towers[0];
    const FString Name = BwGetTowerDisplayName(Own->Spec, Hud);
    struct FCase
    {
        const char* What;
        std::function<void()> Set;
        TArray<ABwTowerBase*> Selected;
        FString Title;
    };
    const FCase Cases[] = {
        {"the player's own", [] {}, {Own}, "Your tower"},
        {"a teammate's", [&] { Own->SetOwningPlayer(Bo); }, {Own}, "Bo's tower"},
        // With purses of their own, a leaver's tower waits for them.
        {"a teammate's who left",
         [&]
         {
             Match->State()->GoldMode = EBwGoldMode::SharedIncome;
             Own->SetLeftBuilder("Bo", "bo-key");
         },
         {Own},
         "Bo's tower (away)"},
        // Anybody may sell a tower nobody built, unless they only watch.
        {"nobody's, to one who only watches",
         [&]
         {
             Own->SetLeftBuilder(FString(), FString());
             Match->State()->bWatching = true;
         },
         {Own},
         "A tower"},
        {"three of a kind",
         [&] { Match->State()->bWatching = false; },
         {Towers[0], Towers[1], Towers[2]},
         "3 " + Name + " selected"},
        {"three of two kinds", [] {}, {Towers[1], Towers[2], Towers[3]}, "3 towers selected"},
    };
    for (const FCase& Case : Cases)
    {
        Case.Set();
        Controller->SelectTowers(Case.Selected, false);
        Frame();
        EXPECT_TRUE(Drew(Case.Title)) << Case.What << ": " << *Hud->TowerWindowTitle;
    }
}

TEST_F(HudTowerWindowTest, RowClicksFoldOneTowerAndOpenOneOfSeveral)
{
    const TArray<ABwTowerBase*> Towers = BuildTowers({0, 1, 2});
    ASSERT_EQ(Towers.size(), 3u);

    // One tower: its row folds and unfolds the details; another tower alone starts unfolded.
    Controller->SelectTowers({Towers[0]}, false);
    Frame();
    EXPECT_EQ(OpenRow(), 0);
    ClickRow(0);
    EXPECT_EQ(OpenRow(), -1) << "folded";
    EXPECT_TRUE(Drew("Your tower")) << "the title row stays";
    ClickRow(0);
    EXPECT_EQ(OpenRow(), 0) << "unfolded";
    ClickRow(0);
    Controller->SelectTowers({Towers[1]}, false);
    Frame();
    EXPECT_EQ(OpenRow(), 0) << "a newly selected tower starts unfolded";

    // The rows' markers are bold, as every marker of the window is.
    for (const FCanvasDrawItem* const Text : ItemsOf(ECanvasDrawKind::Text))
    {
        if (Text->Text == "-" || Text->Text == "+")
        {
            EXPECT_EQ(Text->Font, Hud->Palette.GetFace(true)) << *Text->Text;
        }
    }

    // Several: none is open until its row is clicked, a second click closes it, a modifier click drops it.
    Controller->SelectTowers(Towers, false);
    Frame();
    EXPECT_EQ(OpenRow(), -1);
    ClickRow(1);
    EXPECT_EQ(OpenRow(), 1);
    EXPECT_EQ(Controller->SelectedTower.Get(), Towers[1]);
    ClickRow(1);
    EXPECT_EQ(OpenRow(), -1) << "the open row clicked again";
    ClickRow(2);
    EXPECT_EQ(OpenRow(), 2);
    HoldModifier(true);
    ClickRow(2);
    HoldModifier(false);
    EXPECT_EQ(Hud->TowerWindowList.size(), 2u) << "a modifier click takes the tower out of the selection";
    EXPECT_EQ(OpenRow(), -1);
    EXPECT_EQ(Hud->TowerWindowOpenTower.Get(), nullptr);

    // A row whose tower went since the frame it was drawn in does nothing.
    const FBwClickArea* const Gone = FindArea(EBwHudAction::TowerListEntry, 1);
    ASSERT_NE(Gone, nullptr);
    const FVector2D Point = Gone->Box.GetCenter();
    Towers[1]->Destroy();
    EXPECT_TRUE(Hud->HandleClick(Point));
    EXPECT_EQ(Hud->TowerWindowOpenTower.Get(), nullptr);
    EXPECT_EQ(Hud->TowerWindowList[1].Get(), nullptr) << "the list's entry reads as gone";
}

TEST_F(HudTowerWindowTest, ALongSelectionScrollsAndAClickedRowComesIntoView)
{
    const TArray<ABwTowerBase*> Towers = BuildTowers({0, 1, 2, 4, 5, 6, 8, 11, 12, 0, 1, 2, 4, 5});
    Controller->SelectTowers(Towers, false);
    Frame();
    const int32 Last = static_cast<int32>(Towers.size()) - 1;
    // Scrolled to the bottom and clicked, the last tower opens; its details push it out of view, and the next
    // frame brings it back.
    Hud->ScrollOffsets[FName("Towers")] = static_cast<float>(Last);
    Frame();
    ClickRow(Last);
    EXPECT_EQ(Hud->TowerWindowScrollToTower, -1) << "consumed by the frame after the click";
    EXPECT_GT(Hud->ScrollOffsets[FName("Towers")], 0.0f) << "the list scrolls";
    EXPECT_NE(FindArea(EBwHudAction::TowerListEntry, Last), nullptr) << "the opened row is in view";
    EXPECT_EQ(FindArea(EBwHudAction::TowerListEntry, 0), nullptr) << "the first row is scrolled away";
    // The window took the room it may have: its top is the right column's bottom.
    const FBwClickArea* const Panel = [&]() -> const FBwClickArea*
    {
        for (const FBwClickArea& Area : Hud->ClickAreas)
        {
            if (Area.Action == static_cast<uint8>(EBwHudAction::ClearSelection) && !Area.bEnabled)
            {
                return &Area;
            }
        }
        return nullptr;
    }();
    ASSERT_NE(Panel, nullptr);
    EXPECT_NEAR(Panel->Box.Min.Y, Hud->RightColumnY + 8.0f * Hud->UIScale, 1.0);
}

TEST_F(HudTowerWindowTest, ThePanelTakesStrayClicksUnlessAMergeIsBeingPicked)
{
    ABwTowerBase* const Tower = BuildTower(0);
    ASSERT_NE(Tower, nullptr);
    for (const bool bMergePick : {false, true})
    {
        Controller->SelectTowers({Tower}, false);
        Controller->MergeSourceTower = bMergePick ? Tower : nullptr;
        Frame();
        int32 Disabled = 0;
        FBox2D Panel;
        for (const FBwClickArea& Area : Hud->ClickAreas)
        {
            if (Area.Action == static_cast<uint8>(EBwHudAction::ClearSelection) && !Area.bEnabled)
            {
                ++Disabled;
                Panel = Area.Box;
            }
        }
        EXPECT_EQ(Disabled, bMergePick ? 0 : 1) << (bMergePick ? "merge pick" : "no merge pick");
        if (!bMergePick)
        {
            // The empty stretch left of the title: taken, and the selection stays.
            EXPECT_TRUE(Hud->HandleClick(Panel.Min + FVector2D(3.0, 3.0)));
            EXPECT_EQ(Controller->SelectedTower.Get(), Tower);
        }
    }
}

TEST_F(HudTowerWindowTest, ARowShowsFiguresOnlyForTowersThatFightOrEarn)
{
    const TArray<ABwTowerBase*> Towers = BuildTowers({0, 3});
    ASSERT_EQ(Towers.size(), 2u);
    ABwTowerBase* const Marksman = Towers[0];
    struct FCase
    {
        const char* What;
        ABwTowerBase* Tower;
        int64 Earned;
        FString Shown;
        bool bDps;
    };
    const FCase Cases[] = {
        {"a fighter's earnings in full", Marksman, 1234567, "1,234,567", true},
        {"earnings just below 10^12", Marksman, 999999999999, "999,999,999,999", true},
        {"from 10^12 in short scale", Marksman, 2500000000000, BwShortScaleText(2.5e12, 3), true},
        {"a support tower shows none", Towers[1], 1234567, FString(), false},
    };
    // Both listed, none open: only the rows show figures.
    Controller->SelectTowers(Towers, false);
    for (const FCase& Case : Cases)
    {
        Case.Tower->GoldEarned = Case.Earned;
        Frame();
        if (!Case.Shown.IsEmpty())
        {
            EXPECT_TRUE(Drew(Case.Shown)) << Case.What;
        }
        else
        {
            EXPECT_FALSE(Drew("1,234,567")) << Case.What;
        }
        Case.Tower->GoldEarned = 0;
    }
    Frame();
    // Counted without the shadows drawn under them.
    int32 DpsTexts = 0;
    for (const FCanvasDrawItem* const Text : ItemsOf(ECanvasDrawKind::Text))
    {
        DpsTexts += Text->Text.StartsWith("DPS ", ESearchCase::CaseSensitive) && Text->Color == Hud->MutedTextColor;
    }
    EXPECT_EQ(DpsTexts, 1) << "the Marksman's row, not the Beacon's";
}

// Without a picture a row's icon shows the first letter of the tower's name, whole even where it takes two bytes.
TEST_F(HudTowerWindowTest, AnIconWithoutAPictureShowsTheNamesWholeFirstLetter)
{
    ABwTowerBase* const Tower = BuildTower(0);
    ASSERT_NE(Tower, nullptr);
    Controller->SelectTowers({Tower}, false);
    const FLinearColor Letter(0.05f, 0.05f, 0.05f, 1.0f);
    const auto Letters = [&]
    {
        TArray<FString> Found;
        // The tower bar's buttons letter their kinds too: only the row's icon counts.
        const FBwClickArea* const Row = FindArea(EBwHudAction::TowerListEntry, 0);
        for (const FCanvasDrawItem* const Text : ItemsOf(ECanvasDrawKind::Text))
        {
            if (Row && Text->Color == Letter && Row->Box.IsInside(Text->Position))
            {
                Found.push_back(Text->Text);
            }
        }
        return Found;
    };
    const struct
    {
        const char* Name;
        const char* Shown;
    } Cases[] = {
        {"Sling", "S"},
        {"\u00C9clair", "\u00C9"},
    };
    for (const auto& Case : Cases)
    {
        Tower->Spec.DisplayName = FText::FromString(Case.Name);
        Frame();
        ASSERT_EQ(BwGetTowerDisplayName(Tower->Spec, Hud), FString(Case.Name)) << "no theme names it otherwise";
        EXPECT_EQ(Letters(), TArray<FString>{FString(Case.Shown)}) << Case.Name;
    }
}

TEST_F(HudTowerWindowTest, TheExtraInfoBoxShowsTheSettingAndAClickFlipsIt)
{
    ABwTowerBase* const Tower = BuildTower(0);
    ASSERT_NE(Tower, nullptr);
    Controller->SelectTowers({Tower}, false);
    // At an interface scale of 2.6 the tick box's edges are round(2 s + 0.5) / 2 = 3 pixels wide.
    Size = FIntPoint(3840, 2160);
    Frame();
    ASSERT_NEAR(Hud->UIScale, 2.6f, 0.001f);
    const float S = Hud->UIScale;
    const FBwClickArea* const Box = FindArea(EBwHudAction::ToggleExtraInfo);
    ASSERT_NE(Box, nullptr);
    const double SquareLeft = std::floor(Box->Box.Min.X + 0.5);
    const auto EdgeWidths = [&]
    {
        TArray<double> Widths;
        for (const FCanvasDrawItem& Item : Items())
        {
            if (Item.Kind == ECanvasDrawKind::Box && Item.Color == Hud->Palette.PanelEdge &&
                Item.Position.X == SquareLeft && Item.Size.Y > Item.Size.X && Item.Size.Y < 16.12 * S)
            {
                Widths.push_back(Item.Size.X);
            }
        }
        return Widths;
    };
    const TArray<double> Edges = EdgeWidths();
    ASSERT_FALSE(Edges.empty());
    EXPECT_DOUBLE_EQ(Edges.front(), 3.0);

    ASSERT_FALSE(FBwPlayerSettings::Get().bExtraInfo);
    Hud->ChoicePopupKind = 1;
    EXPECT_TRUE(Hud->HandleClick(Box->Box.GetCenter()));
    EXPECT_TRUE(FBwPlayerSettings::Get().bExtraInfo);
    EXPECT_EQ(Hud->ChoicePopupKind, 0) << "the open pop-up closes";
    Frame();
    // Checked: the tick's two strokes in the accent text colour.
    int32 Ticks = 0;
    for (const FCanvasDrawItem* const Line : ItemsOf(ECanvasDrawKind::Line))
    {
        Ticks += Line->Color == Hud->Palette.AccentText && Line->Value == std::max(2.0f * S, 2.0f) ? 1 : 0;
    }
    EXPECT_EQ(Ticks, 2);
}
} // namespace BwHUDTowerWindowTest
