/*
 * Calls the controller's intent and saving-marker updates by hand and checks both directions of
 * what two teammates show each other. Outgoing, the cursor or dragged row set on Ana's controller
 * ends up in Ana->Intent; incoming, an intent or saving queue set on Bo's player state ends up as
 * ghost actors held by Ana's controller. Sending and marker updates are held back by due times on
 * the controller, so tests set those to 0 instead of waiting. State carries over from one update
 * to the next within a test, and later checks depend on it.
 */
#include "../Hud/BwHudRecordingMatch.h"
#include "LogCapture.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerIntent.h"
#include "Players/BwPlayerState.h"
#include "Players/BwRows.h"
#include "Players/BwSavingList.h"
#include "WorldActors/BwBuildGhost.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwPlayerControllerIntentsTest
{
// Ana at this machine and Bo beside her: what Ana tells the host of her hand, and Bo's hand as ghosts on her screen.
class PlayerControllerIntentsTest : public FBwHudTwoPlayerMatch
{
protected:
    // Ana holds the first kind over the ground at x.
    void PointAt(const double X)
    {
        Controller->BuildTowerIndex = 0;
        Controller->bCursorOnMap = true;
        FBwPlacementCheck Spot;
        Spot.Location = FVector(X, 0.0, 0.0);
        Spot.Result = EBwPlacement::Ok;
        Spot.bReachesPath = true;
        Controller->PointerSpot = Spot;
    }
    // Bo's intent as the host keeps it.
    void BoHolds(const int32 Kind, const FVector& Where, const int32 RowCount = 0, const TArray<uint8>& Looks = {})
    {
        FBwPlayerIntent Intent;
        Intent.BuildTowerIndex = Kind;
        Intent.Location = Where;
        Intent.bValid = true;
        // RowCount travels beside the packed looks because the bytes alone can't give it: four
        // looks share a byte, so 5 looks take 2 bytes, just as 8 do.
        Intent.RowCount = static_cast<uint8>(RowCount);
        Intent.RowFirst = Where;
        // The ends stay 600 apart whatever the count is, so the checks count ghosts and don't look
        // at their places.
        Intent.RowLast = Where + FVector(600.0, 0.0, 0.0);
        Intent.RowLooks = BwPackRowLooks(Looks);
        Bo->SetIntent(Intent);
    }
    int32 ShownRowGhosts() const
    {
        // Bo's entry exists once an update has seen something in Bo's hand; before that, index 0
        // would be out of range.
        if (Controller->RemoteGhosts.empty())
        {
            return 0;
        }
        const auto& Ghosts = Controller->RemoteGhosts[0].RowGhosts;
        // A ghost in the list may be hidden and waiting for reuse, so the size of the list isn't
        // the number on screen. The weak pointer is tested first, since a destroyed ghost can't be
        // asked whether it's hidden.
        return static_cast<int32>(std::count_if(Ghosts.begin(), Ghosts.end(),
                                                [](const TWeakObjectPtr<ABwBuildGhost>& Ghost)
                                                { return Ghost.IsValid() && !Ghost->IsHidden(); }));
    }
};

TEST_F(PlayerControllerIntentsTest, TheIntentGoesOutWhenItMovesMoreThanTenUnitsAtMostFiveTimesASecond)
{
    PointAt(100.0);
    // The first update sends without a wait, and its 100 is the sent place the cases below are
    // measured from.
    Controller->UpdateIntentAndGhosts(Match->State(), 0.0f);
    ASSERT_EQ(Ana->Intent.BuildTowerIndex, 0);
    EXPECT_DOUBLE_EQ(Ana->Intent.Location.X, 100.0);
    EXPECT_TRUE(Ana->Intent.bValid);

    const struct
    {
        const char* What;
        double X;
        bool bDue;
        double Sent;
    } Cases[] = {
        {"11 units before the 0.2 s mark", 111.0, false, 100.0},
        {"5 units at the mark", 105.0, true, 100.0},
        {"11 units at the mark", 111.0, true, 111.0},
    };
    // The order counts: 105 isn't sent, so the last case is still measured from 100, and 111 - 100
    // = 11 is past the ten units. Had 105 gone out, 111 would be 6 away and stay unsent.
    for (const auto& Case : Cases)
    {
        PointAt(Case.X);
        if (Case.bDue)
        {
            // Makes the next send due now, without waiting out the 0.2 s.
            Controller->NextIntentTime = 0.0;
        }
        Controller->UpdateIntentAndGhosts(Match->State(), 0.0f);
        EXPECT_DOUBLE_EQ(Ana->Intent.Location.X, Case.Sent) << Case.What;
    }
}

TEST_F(PlayerControllerIntentsTest, ARowOfNineSpotsGoesOutAsNineLooksInThreeBytes)
{
    Controller->BuildTowerIndex = 0;
    Controller->bDraggingRow = true;
    for (int32 Index = 0; Index < 9; ++Index)
    {
        FBwRowSpot Spot;
        Spot.Location = FVector(100.0 * Index, 0.0, 0.0);
        Spot.bReachesPath = true;
        Controller->RowPlan.Spots.push_back(Spot);
    }
    Controller->UpdateIntentAndGhosts(Match->State(), 0.0f);
    EXPECT_EQ(Ana->Intent.RowCount, 9);
    ASSERT_EQ(Ana->Intent.RowLooks.size(), 3u) << "the host drops looks that aren't ceil(count / 4) bytes";
    // Spots 0 to 7 fill two bytes, four looks each; the ninth look, 2, is alone in the third
    // byte's lowest bits.
    EXPECT_EQ(Ana->Intent.RowLooks[2], 2) << "the last byte holds one look";
    EXPECT_DOUBLE_EQ(Ana->Intent.RowLast.X, 800.0);
    EXPECT_DOUBLE_EQ(Ana->Intent.Location.X, 800.0) << "the row's last spot";
}

TEST_F(PlayerControllerIntentsTest, ATeammatesGhostComesAndGoesWithTheirHand)
{
    const FLogCapture Log;
    BoHolds(0, FVector(500.0, 200.0, 0.0));
    Controller->UpdateIntentAndGhosts(Match->State(), 0.1f);
    ASSERT_EQ(Controller->RemoteGhostActors.size(), 1u);
    EXPECT_EQ(Controller->RemoteGhosts[0].Player.Get(), Bo);
    EXPECT_FALSE(Controller->RemoteGhostActors[0]->IsHidden());
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Showing Bo's ghost: "), 1);
    Controller->UpdateIntentAndGhosts(Match->State(), 0.1f);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Showing Bo's ghost: "), 1) << "the ghost is kept";

    Bo->SetIntent(FBwPlayerIntent());
    Controller->UpdateIntentAndGhosts(Match->State(), 0.1f);
    EXPECT_TRUE(Controller->RemoteGhostActors.empty());
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "A player's ghost is gone."), 1);
}

TEST_F(PlayerControllerIntentsTest, ATeammatesRowGrowsWithNewGhostsAndShrinksByHidingThem)
{
    BoHolds(0, FVector(500.0, 200.0, 0.0), 3, {2, 1, 2});
    Controller->UpdateIntentAndGhosts(Match->State(), 0.1f);
    ASSERT_EQ(Controller->RemoteGhosts.size(), 1u);
    EXPECT_EQ(ShownRowGhosts(), 3);
    EXPECT_TRUE(Controller->RemoteGhostActors[0]->IsHidden()) << "a row hides the single ghost";

    // Two ghosts join the three kept from the last row, one per spot even where the look shows
    // none: 5 in the list, 3 on screen.
    BoHolds(0, FVector(500.0, 200.0, 0.0), 5, {2, 2, 2, 3, 0});
    Controller->UpdateIntentAndGhosts(Match->State(), 0.1f);
    EXPECT_EQ(Controller->RemoteGhosts[0].RowGhosts.size(), 5u);
    EXPECT_EQ(ShownRowGhosts(), 3) << "looks 3 and 0 show no ghost";

    BoHolds(0, FVector(500.0, 200.0, 0.0), 2, {2, 2});
    Controller->UpdateIntentAndGhosts(Match->State(), 0.1f);
    EXPECT_EQ(Controller->RemoteGhosts[0].RowGhosts.size(), 5u) << "kept for the next row";
    EXPECT_EQ(ShownRowGhosts(), 2);
}

TEST_F(PlayerControllerIntentsTest, SavingsSpotsOfTowersShowMarkersAndLevelUpsNone)
{
    FBwSavingFor Build;
    Build.Id = 1;
    Build.TowerIndex = 0;
    Build.Location = FVector(300.0, 0.0, 0.0);
    // A copy with the same tower and place as Build, so bLevelUp is what keeps it from getting a
    // marker.
    FBwSavingFor LevelUp = Build;
    LevelUp.Id = 2;
    LevelUp.bLevelUp = true;
    Bo->SavingQueue.SetItems({Build, LevelUp});
    Controller->UpdateSavingMarkers();
    ASSERT_EQ(Controller->SavingMarkers.size(), 1u);
    EXPECT_EQ(Controller->SavingMarkers[0].Id, 1);
    ASSERT_TRUE(Controller->SavingMarkers[0].Ghost.IsValid());
    EXPECT_FALSE(Controller->SavingMarkers[0].Ghost->IsHidden());

    Bo->SavingQueue.SetItems({});
    // Makes the marker update due again; called too soon after the first, it would leave the old
    // marker up.
    Controller->NextSavingMarkersTime = 0.0;
    Controller->UpdateSavingMarkers();
    EXPECT_TRUE(Controller->SavingMarkers.empty());
}
} // namespace BwPlayerControllerIntentsTest
