// The tower picker as the frame draws it: its rows and shortcuts by whose the towers are, a click on its own
// background kept, one outside closing it, a row's pick, and a long list that stops growing at the screen's edges.
#include "BwHudRecordingMatch.h"
#include "Hud/BwHUD.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

namespace BwHUDTowerPickerTestPrivate
{
// In these tests "yours" means Ana's, and Bo is the teammate. Each test opens the picker, draws a
// frame and then reads or clicks the areas that frame registered.
class BwHUDTowerPickerTest : public FBwHudTwoPlayerMatch
{
protected:
    // Towers of Ana's, the first Count of them given to Bo.
    TArray<ABwTowerBase*> BuildTowers(const int32 Count, const int32 ForBo = 0)
    {
        TArray<ABwTowerBase*> Towers;
        for (int32 Index = 0; Index < Count; ++Index)
        {
            ABwTowerBase* const Tower = BuildTower();
            if (!Tower)
            {
                break;
            }
            if (Index < ForBo)
            {
                Tower->SetOwningPlayer(Bo);
            }
            Towers.push_back(Tower);
        }
        return Towers;
    }
    void OpenAndDraw(const TArray<ABwTowerBase*>& Towers)
    {
        // The click point is fixed because the placement check expects the window at an offset
        // from (300, 200).
        Controller->OpenTowerPicker(Towers, FVector2D(300.0, 200.0));
        Frame();
    }
    // The area with that action whose box holds the point; null when none.
    const FBwClickArea* AreaAt(const EBwHudAction Action) const
    {
        for (const FBwClickArea& Clicked : Hud->ClickAreas)
        {
            // Areas are searched in the order they were registered and the first match wins. The
            // pointer leads into Hud->ClickAreas, so it is good only until that list changes.
            if (Clicked.Action == static_cast<uint8>(Action))
            {
                return &Clicked;
            }
        }
        return nullptr;
    }
};
} // namespace BwHUDTowerPickerTestPrivate

using BwHUDTowerPickerTestPrivate::BwHUDTowerPickerTest;

// The same three towers serve every case, with ownership and selection set anew each time.
// Selecting all needs at least two of yours; adding needs a selected tower and at least one of
// yours.
TEST_F(BwHUDTowerPickerTest, ShortcutsFollowHowManyOfTheRowsAreYoursAndWhetherATowerIsSelected)
{
    const TArray<ABwTowerBase*> Towers = BuildTowers(3);
    ASSERT_EQ(Towers.size(), 3u);
    const struct
    {
        const char* What;
        int32 ForBo;
        bool bSelected;
        const char* Replace;
        const char* Add;
    } Cases[] = {
        {"three of yours, one selected", 0, true, "Select all 3 of yours", "Add all 3 of yours to the selection"},
        {"three of yours, none selected", 0, false, "Select all 3 of yours", nullptr},
        {"one of yours, one selected", 2, true, nullptr, "Add yours to the selection"},
        {"one of yours, none selected", 2, false, nullptr, nullptr},
        {"none of yours", 3, true, nullptr, nullptr},
    };
    for (const auto& Case : Cases)
    {
        for (int32 Index = 0; Index < 3; ++Index)
        {
            // Both owners are written each time, so nothing carries over from the case before.
            // With ForBo at 2, towers 0 and 1 go to Bo and tower 2 is Ana's.
            Towers[Index]->SetOwningPlayer(Index < Case.ForBo ? Bo : Ana);
        }
        Controller->SelectedTower = Case.bSelected ? Towers[2] : nullptr;
        OpenAndDraw(Towers);
        EXPECT_TRUE(Drew("3 towers: pick one")) << Case.What;
        // Index 0 is the shortcut that replaces the selection, 1 the one that adds to it. A null
        // text in the case means the area must be absent.
        EXPECT_EQ(FindArea(EBwHudAction::SelectOwnListedTowers, 0) != nullptr, Case.Replace != nullptr) << Case.What;
        EXPECT_EQ(FindArea(EBwHudAction::SelectOwnListedTowers, 1) != nullptr, Case.Add != nullptr) << Case.What;
        for (const char* const Text : {Case.Replace, Case.Add})
        {
            if (Text)
            {
                EXPECT_TRUE(Drew(Text)) << Case.What;
            }
        }
        // A teammate's rows carry the teammate's name; the player's own carry none.
        EXPECT_EQ(Drew("Bo"), Case.ForBo > 0) << Case.What;
    }
}

TEST_F(BwHUDTowerPickerTest, AnUnownedTowerIsYoursUnlessItRemembersAPlayerWhoLeft)
{
    const TArray<ABwTowerBase*> Towers = BuildTowers(2);
    ASSERT_EQ(Towers.size(), 2u);
    Towers[0]->SetOwningPlayer(nullptr);
    Towers[1]->SetOwningPlayer(nullptr);
    OpenAndDraw(Towers);
    EXPECT_TRUE(Drew("Select all 2 of yours")) << "nobody's towers are the player's to use";

    // The owner stays null; only the remembered builder is new. That takes the count of yours from
    // two to one, too few for the select-all shortcut.
    Towers[1]->SetLeftBuilder("Cy", "cy-key");
    OpenAndDraw(Towers);
    EXPECT_TRUE(Drew("Cy")) << "the name of the player who left";
    EXPECT_EQ(FindArea(EBwHudAction::SelectOwnListedTowers, 0), nullptr) << "only one of them is yours now";
}

TEST_F(BwHUDTowerPickerTest, ItsBackgroundKeepsItOpenAndAClickOutsideClosesItWithoutReachingTheWorld)
{
    const TArray<ABwTowerBase*> Towers = BuildTowers(2);
    ASSERT_EQ(Towers.size(), 2u);
    OpenAndDraw(Towers);
    // Modal: the whole screen closes it, registered first, and no window under it takes a click.
    ASSERT_FALSE(Hud->ClickAreas.empty());
    // The panel lies within this whole-screen area, so the clicks below come out right only if
    // areas registered later win over it.
    EXPECT_EQ(Hud->ClickAreas.front().Action, static_cast<uint8>(EBwHudAction::ClearMultiSelection));
    EXPECT_EQ(FindArea(EBwHudAction::CallNextWave), nullptr);
    const FBwClickArea* const Panel = AreaAt(EBwHudAction::Panel);
    ASSERT_NE(Panel, nullptr);
    const float S = Hud->UIScale;
    EXPECT_FLOAT_EQ(Panel->Box.Min.X, 300.0f + 12.0f * S) << "beside the click";
    EXPECT_FLOAT_EQ(Panel->Box.Min.Y, 200.0f + 12.0f * S);

    // Three pixels in from the corner is background rather than a row. HandleClick returns true
    // here and for the click outside: the HUD uses up both, whether or not the picker closes.
    EXPECT_TRUE(Hud->HandleClick(Panel->Box.Min + FVector2D(3.0, 3.0)));
    EXPECT_EQ(Controller->TowerPicker.size(), 2u) << "the window's own background";
    EXPECT_TRUE(Hud->HandleClick(FVector2D(5.0, 700.0)));
    EXPECT_TRUE(Controller->TowerPicker.empty()) << "outside it";
}

TEST_F(BwHUDTowerPickerTest, PickingARowSelectsThatTowerAndEndsTheHandTheSelectionAndTheMerge)
{
    const TArray<ABwTowerBase*> Towers = BuildTowers(3);
    ASSERT_EQ(Towers.size(), 3u);
    Controller->BuildTowerIndex = 0;
    // Towers[1] is in neither the selection nor the merge, so it can end up selected only through
    // its row.
    Controller->MultiSelection = {Towers[0], Towers[2]};
    Controller->MergeSourceTower = Towers[0];
    OpenAndDraw(Towers);
    const FBwClickArea* const Row = FindArea(EBwHudAction::SelectListedTower, 1);
    ASSERT_NE(Row, nullptr);
    EXPECT_TRUE(Hud->HandleClick(Row->Box.GetCenter()));
    EXPECT_TRUE(Controller->TowerPicker.empty());
    EXPECT_EQ(Controller->SelectedTower.Get(), Towers[1]);
    EXPECT_EQ(Controller->BuildTowerIndex, -1);
    EXPECT_TRUE(Controller->MultiSelection.empty());
    EXPECT_FALSE(Controller->MergeSourceTower.IsValid()) << "the merge being set up ends with the pick";

    // A row whose tower has gone since only closes the picker.
    Controller->SelectedTower = nullptr;
    OpenAndDraw(Towers);
    // The tower goes after the picker was drawn, so entry 1 still stands for it. SelectedTower was
    // cleared first; otherwise the earlier pick would spoil the last check.
    Towers[1]->Destroy();
    Match->TickFrames(1);
    Controller->PickFromTowerPicker(1);
    EXPECT_TRUE(Controller->TowerPicker.empty());
    EXPECT_EQ(Controller->SelectedTower.Get(), nullptr);
}

TEST_F(BwHUDTowerPickerTest, ManyTowersStopTheWindowTenUnitsFromTheEdgesAndTheRowsScroll)
{
    const TArray<ABwTowerBase*> Towers = BuildTowers(24);
    ASSERT_EQ(Towers.size(), 24u);
    // A low screen: 24 rows are taller than it.
    Size = FIntPoint(1280, 400);
    // The click is 10 pixels from the right and bottom edges, where a window placed beside it as
    // usual would leave the screen.
    Controller->OpenTowerPicker(Towers, FVector2D(1270.0, 390.0));
    Frame();
    const FBwClickArea* const Panel = AreaAt(EBwHudAction::Panel);
    ASSERT_NE(Panel, nullptr);
    const float S = Hud->UIScale;
    // At a scale of 1 the window would run from y = 10 to y = 390, with its right edge at x =
    // 1270.
    EXPECT_FLOAT_EQ(Panel->Box.Min.Y, 10.0f * S) << "as tall as the screen allows";
    EXPECT_FLOAT_EQ(Panel->Box.Max.Y, 400.0f - 10.0f * S);
    EXPECT_FLOAT_EQ(Panel->Box.Max.X, 1280.0f - 10.0f * S) << "pushed in from the right edge";
    EXPECT_NE(FindArea(EBwHudAction::SelectListedTower, 0), nullptr);
    // A row outside the visible part has no click area, so it cannot be clicked until it is
    // scrolled in.
    EXPECT_EQ(FindArea(EBwHudAction::SelectListedTower, 23), nullptr) << "the last rows wait below the fold";
}
