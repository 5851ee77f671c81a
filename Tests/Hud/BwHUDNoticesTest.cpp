// The notices in the upper half of the screen: the tower-lost notices with their ring and edge marker, and the
// player toasts of players leaving, handed to the AI and coming back.
#include "BwHudRecordingMatch.h"
#include "Engine/SceneView.h"
#include "Hud/BwHUD.h"
#include "Players/BwMoment.h"
#include "Players/BwPlayerController.h"
#include "Profile/BwPlayerSettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BwHUDNoticesTestPrivate
{
class BwHUDNoticesTest : public FBwHudRecordingMatch
{
protected:
    double Now() const { return ABwHUD::FrozenClock->WallSeconds; }
    void Lose(const FString& Tower, const FVector& Where, const double Time)
    {
        FBwTowerLostNotice Lost;
        Lost.TowerName = Tower;
        Lost.Line = "Enemies broke through to it.";
        Lost.Where = Where;
        Lost.Time = Time;
        BwNoteTowerLost(Controller->TowersLost, Lost);
    }
    // Seen from 1500 behind and over the map's middle.
    void FrameOverTheMap() { FrameLookingAt(FVector::ZeroVector); }
    TArray<FCanvasDrawItem> Lines() const
    {
        TArray<FCanvasDrawItem> Found;
        for (const FCanvasDrawItem* const Item : ItemsOf(ECanvasDrawKind::Line))
        {
            Found.push_back(*Item);
        }
        return Found;
    }
};
} // namespace BwHUDNoticesTestPrivate

using BwHUDNoticesTestPrivate::BwHUDNoticesTest;

TEST_F(BwHUDNoticesTest, TowersLostWithinTwoSecondsShareANoticeAndALaterOneStandsBelowIt)
{
    Lose("Frost", FVector(0, 0, 0), Now() - 5.0);
    Lose("Mortar", FVector(100, 0, 0), Now() - 4.0);
    Lose("Blaze", FVector(200, 0, 0), Now() - 3.0);
    ASSERT_EQ(Controller->TowersLost.size(), 1u);
    EXPECT_EQ(Controller->TowersLost[0].Where, FVector(200, 0, 0)) << "it points at the last of them";
    Lose("Railgun", FVector(300, 0, 0), Now());
    FrameOverTheMap();
    const FCanvasDrawItem* const Shared = TextItem("3 of your towers were destroyed");
    const FCanvasDrawItem* const Single = TextItem("Your Railgun was destroyed");
    ASSERT_NE(Shared, nullptr);
    ASSERT_NE(Single, nullptr);
    EXPECT_NEAR(Shared->Position.Y, 0.12 * 720.0 + 6.0 * Hud->UIScale, 1.5);
    EXPECT_GT(Single->Position.Y, Shared->Position.Y + Hud->LineHeight(1.3f));
    EXPECT_FALSE(Drew("Your Blaze was destroyed"));

    // Eight seconds after its last tower a notice is gone.
    ABwHUD::FrozenClock->WallSeconds += 5.0;
    FrameOverTheMap();
    EXPECT_FALSE(Drew("3 of your towers were destroyed"));
    EXPECT_TRUE(Drew("Your Railgun was destroyed"));
}

TEST_F(BwHUDNoticesTest, ATowerOutOfViewGetsAMarkerOnTheEdgeTowardsIt)
{
    FrameOverTheMap();
    const float S = Hud->UIScale;
    // Far to either side of the view, and far behind the eye.
    const FVector Places[] = {FVector(0, 40000, 0), FVector(0, -40000, 0), FVector(-40000, 6000, 0)};
    for (const FVector& Where : Places)
    {
        Controller->TowersLost.clear();
        Lose("Frost", Where, Now());
        FrameOverTheMap();
        const FCanvasDrawItem* const Mark = TextItem("!");
        ASSERT_NE(Mark, nullptr) << *Where.ToString();
        const double Centre = Mark->Position.X + Hud->MeasureLabel("!", 1.2f, 1) / 2.0;
        const FVector Projected = Canvas->Project(Where);
        // In front of the eye the marker stands on the side the tower projects to; behind it, the other side.
        const bool bRight = (Projected.X > 640.0) == (Projected.Z > 0.0);
        EXPECT_EQ(Centre > 640.0, bRight) << *Where.ToString();
        if (Projected.Z > 0.0)
        {
            EXPECT_NEAR(Centre, bRight ? 1280.0 - 36.0 * S : 36.0 * S, 0.5) << *Where.ToString();
        }
    }

    // A tower in view has its ring but no marker.
    Controller->TowersLost.clear();
    Lose("Frost", FVector::ZeroVector, Now());
    FrameOverTheMap();
    EXPECT_EQ(TextItem("!"), nullptr);
    EXPECT_FALSE(Lines().empty());
}

TEST_F(BwHUDNoticesTest, WithCalmFlashesTheRingKeepsItsSize)
{
    for (const bool bCalm : {true, false})
    {
        FBwPlayerSettings::Get().bCalmFlashes = bCalm;
        Controller->TowersLost.clear();
        Lose("Frost", FVector::ZeroVector, Now() - 0.1);
        FrameOverTheMap();
        const TArray<FCanvasDrawItem> Early = Lines();
        ABwHUD::FrozenClock->WallSeconds += 0.15;
        FrameOverTheMap();
        ABwHUD::FrozenClock->WallSeconds -= 0.15;
        ASSERT_FALSE(Early.empty());
        EXPECT_EQ(Early == Lines(), bCalm) << (bCalm ? "calm" : "pulsing");
    }
}

TEST_F(BwHUDNoticesTest, PlayerToastsStackFromBelowTheMiddleFadeInTheirLastHalfSecondAndGoAtSix)
{
    Frame();
    const float S = Hud->UIScale;
    FBwMoment Left(EBwMoment::PlayerLeft, 2);
    Left.What = "Bo";
    // No towers wait: a toast of its title alone.
    Left.Count = 0;
    FBwMoment TakenOver(EBwMoment::PlayerTakenOver, 2);
    TakenOver.What = "Cy";
    TakenOver.Count = 3;
    Hud->HandleMoment(Left, Now() - 5.75);
    Hud->HandleMoment(TakenOver, Now());
    Frame();
    const FCanvasDrawItem* const FirstItem = TextItem("Bo left the game");
    ASSERT_NE(FirstItem, nullptr);
    // Kept: the next frame's items replace it.
    const FCanvasDrawItem First = *FirstItem;
    const FCanvasDrawItem* const Second = TextItem("Cy's towers are now run by AI");
    ASSERT_NE(Second, nullptr);
    // Within the font's own offset of its line's top.
    EXPECT_NEAR(First.Position.Y, 0.4 * 720.0 + 8.0 * S, 1.5);
    EXPECT_NEAR(Second->Position.Y - First.Position.Y, Hud->LineHeight(1.3f) + 20.0f * S + 8.0f * S, 0.5)
        << "a toast without a body is one line high";
    EXPECT_NEAR(First.Color.A, 0.5f, 1e-3) << "a quarter second left: half faded";
    EXPECT_EQ(First.Color.R, 1.0f);
    EXPECT_NEAR(First.Color.G, 0.55f, 1e-4) << "a leaving is in the toast orange";
    EXPECT_EQ(Second->Color, Hud->AccentColor) << "a hand-over is in the accent colour";
    EXPECT_TRUE(Drew("It plays their 3 towers and gold until they come back"));

    ABwHUD::FrozenClock->WallSeconds += 0.25;
    Frame();
    EXPECT_FALSE(Drew("Bo left the game"));
    EXPECT_EQ(Hud->PlayerNotices.size(), 1u);
    const FCanvasDrawItem* const Moved = TextItem("Cy's towers are now run by AI");
    ASSERT_NE(Moved, nullptr);
    EXPECT_EQ(Moved->Position.Y, First.Position.Y) << "the next moves up into its place";
}
