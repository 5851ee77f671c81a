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
// The base class draws with a frozen clock, so no test here waits: a notice gets its age from a
// time set before Now(), or the clock itself is moved and another frame drawn.
class BwHUDNoticesTest : public FBwHudRecordingMatch
{
protected:
    // Wall seconds age the tower notices, toasts and banner; the message line counts PlaySeconds
    // instead. FrozenClock is dereferenced unchecked, so it must be set before this is called.
    double Now() const { return ABwHUD::FrozenClock->WallSeconds; }
    void Lose(const FString& Tower, const FVector& Where, const double Time)
    {
        FBwTowerLostNotice Lost;
        Lost.TowerName = Tower;
        Lost.Line = "Enemies broke through to it.";
        Lost.Where = Where;
        Lost.Time = Time;
        // Going through BwNoteTowerLost, and not adding to TowersLost directly, is what lets the
        // merging of close losses take part in these tests.
        BwNoteTowerLost(Controller->TowersLost, Lost);
    }
    // Seen from 1500 behind and over the map's middle.
    void FrameOverTheMap() { FrameLookingAt(FVector::ZeroVector); }
    // Returns copies, since the recorded items are replaced by the next frame and a caller may
    // want to compare two frames.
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
    // Each of these three comes one second after the one before, so they share a notice. Railgun
    // comes three seconds after Blaze, which is past the two-second limit, and starts its own.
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
    // The notices start at 0.12 of the screen height, 86.4 of 720, and the text sits 6 scaled
    // pixels inside. The tolerance of 1.5 leaves room for the font's own offset.
    EXPECT_NEAR(Shared->Position.Y, 0.12 * 720.0 + 6.0 * Hud->UIScale, 1.5);
    EXPECT_GT(Single->Position.Y, Shared->Position.Y + Hud->LineHeight(1.3f));
    EXPECT_FALSE(Drew("Your Blaze was destroyed"));

    // Eight seconds after its last tower a notice is gone.
    ABwHUD::FrozenClock->WallSeconds += 5.0;
    // The age runs from the newest loss and the limit itself counts as over: Blaze was 3 seconds
    // old, and 3 + 5 makes exactly 8. Railgun is only 5 seconds old and stays.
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
        // All the losses in this loop have the same time, so without clearing they would merge
        // into one notice and the later cases would not start from a single tower.
        Controller->TowersLost.clear();
        Lose("Frost", Where, Now());
        FrameOverTheMap();
        const FCanvasDrawItem* const Mark = TextItem("!");
        ASSERT_NE(Mark, nullptr) << *Where.ToString();
        // The recorded position is the left edge of the text, so half the label's width is added
        // to get the marker's centre.
        const double Centre = Mark->Position.X + Hud->MeasureLabel("!", 1.2f, 1) / 2.0;
        // Z is positive in front of the eye. Behind it the projection mirrors X: a point with Z
        // below zero that lands at X 900 gives true == false, so bRight is false and the marker
        // belongs on the left.
        const FVector Projected = Canvas->Project(Where);
        // In front of the eye the marker stands on the side the tower projects to; behind it, the other side.
        const bool bRight = (Projected.X > 640.0) == (Projected.Z > 0.0);
        EXPECT_EQ(Centre > 640.0, bRight) << *Where.ToString();
        // The exact inset of 36 scaled pixels is checked only for towers in front; for the one
        // behind the eye just the side is.
        if (Projected.Z > 0.0)
        {
            EXPECT_NEAR(Centre, bRight ? 1280.0 - 36.0 * S : 36.0 * S, 0.5) << *Where.ToString();
        }
    }

    // A tower in view has its ring but no marker.
    Controller->TowersLost.clear();
    // The origin is the point FrameOverTheMap looks at, so this tower is surely in view.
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
        // The ring is drawn at an age of 0.1 s and again at 0.25 s. Calm must give identical lines
        // at both ages, pulsing must not.
        Lose("Frost", FVector::ZeroVector, Now() - 0.1);
        FrameOverTheMap();
        const TArray<FCanvasDrawItem> Early = Lines();
        ABwHUD::FrozenClock->WallSeconds += 0.15;
        FrameOverTheMap();
        // Put back so that both settings are tried from the same clock time.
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
    // A toast lasts six seconds and fades over the last half. At 5.75 s old it has 0.25 s left,
    // and 0.25 / 0.5 gives the alpha of 0.5 expected below.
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
    // The step from one toast to the next is the first one's height, a title line plus 20, and a
    // gap of 8. A larger step would mean room was kept for a body it doesn't have.
    EXPECT_NEAR(Second->Position.Y - First.Position.Y, Hud->LineHeight(1.3f) + 20.0f * S + 8.0f * S, 0.5)
        << "a toast without a body is one line high";
    EXPECT_NEAR(First.Color.A, 0.5f, 1e-3) << "a quarter second left: half faded";
    EXPECT_EQ(First.Color.R, 1.0f);
    EXPECT_NEAR(First.Color.G, 0.55f, 1e-4) << "a leaving is in the toast orange";
    EXPECT_EQ(Second->Color, Hud->AccentColor) << "a hand-over is in the accent colour";
    EXPECT_TRUE(Drew("It plays their 3 towers and gold until they come back"));

    // 5.75 + 0.25 reaches six seconds exactly, which already counts as expired. Drawing the frame
    // also removes the entry from PlayerNotices.
    ABwHUD::FrozenClock->WallSeconds += 0.25;
    Frame();
    EXPECT_FALSE(Drew("Bo left the game"));
    EXPECT_EQ(Hud->PlayerNotices.size(), 1u);
    const FCanvasDrawItem* const Moved = TextItem("Cy's towers are now run by AI");
    ASSERT_NE(Moved, nullptr);
    // Both titles have the same size, so the font's offset is the same for both and the comparison
    // can be exact.
    EXPECT_EQ(Moved->Position.Y, First.Position.Y) << "the next moves up into its place";
}

TEST_F(BwHUDNoticesTest, TheMessageLineStaysThreeSecondsOfUndilatedPlayAboveTheTowerBar)
{
    Controller->ShowMessage("Not enough gold.");
    Frame();
    const float S = Hud->UIScale;
    const FCanvasDrawItem* const Line = TextItem("Not enough gold.");
    ASSERT_NE(Line, nullptr);
    const float Width = Hud->MeasureLabel("Not enough gold.", 1.2f, 1) + 30.0f * S;
    // The box ends 50 scaled pixels below the top of the reserved strip. It is one line plus 20
    // high with the text 10 inside, hence the - 20 + 10 further down.
    const float Bottom = 720.0f - Hud->GetBottomReserve(Match->State()) + 50.0f * S;
    EXPECT_NEAR(Line->Position.X, (1280.0f - Width) / 2.0f + 15.0f * S, 0.01);
    EXPECT_NEAR(Line->Position.Y, Bottom - Hud->LineHeight(1.2f) - 20.0f * S + 10.0f * S, 1.5);
    EXPECT_EQ(Line->Color, FLinearColor(1.0f, 0.55f, 0.35f, 1.0f));
    // TextItem hands back a single item, so a shadow copy with the same words would go unnoticed
    // unless all items are counted.
    int32 Copies = 0;
    for (const FCanvasDrawItem& Item : Items())
    {
        Copies += Item.Kind == ECanvasDrawKind::Text && Item.Text == "Not enough gold." ? 1 : 0;
    }
    EXPECT_EQ(Copies, 1) << "drawn without the label shadow";

    // Game time runs ten times as fast at 10x and stands still while paused; the line counts play that is neither.
    const struct
    {
        const char* What;
        double World;
        double Play;
        bool bShown;
    } Cases[] = {
        {"a long pause", 0.0, 0.0, true},
        {"at 10x, 2.9 s of play", 29.0, 2.9, true},
        {"past 3 s of play", 31.0, 3.1, false},
    };
    const FBwHudClock Start = *ABwHUD::FrozenClock;
    for (const auto& Case : Cases)
    {
        // Wall time is ten minutes on in each case, so a line timed by it would be gone even in
        // the pause. Likewise 29 world seconds at 10x are only 2.9 of play, and the line must
        // still show.
        ABwHUD::FrozenClock->WallSeconds = Start.WallSeconds + 600.0;
        ABwHUD::FrozenClock->WorldSeconds = Start.WorldSeconds + Case.World;
        ABwHUD::FrozenClock->PlaySeconds = Start.PlaySeconds + Case.Play;
        Frame();
        EXPECT_EQ(Drew("Not enough gold."), Case.bShown) << Case.What;
    }
    Controller->ShowMessage("Pick a spot.");
    Frame();
    EXPECT_TRUE(Drew("Pick a spot.")) << "a new message starts its own three seconds";
}

TEST_F(BwHUDNoticesTest, ToastsShrinkToTheScreenStackAndAtMostSixStay)
{
    Frame();
    const float S = Hud->UIScale;
    const FString Wide = FString("Achievement: ") + FString::ChrN(200, 'W');
    Hud->AddToast({"Short", Now() + 5.0, FString(), FString()});
    Hud->AddToast({Wide, Now() + 5.0, FString(), FString()});
    Frame();
    const FCanvasDrawItem* const Short = TextItem("Short");
    const FCanvasDrawItem* const Long = TextItem(Wide);
    ASSERT_NE(Short, nullptr);
    ASSERT_NE(Long, nullptr);
    EXPECT_FLOAT_EQ(Short->Value, 1.3f * S) << "a toast that fits is never larger than 1.3";
    EXPECT_LT(Long->Value, 1.3f * S);
    // The recorded value includes the UI scale, while MeasureLabel takes the unscaled size, so the
    // scale is divided out first.
    const float Size = Long->Value / S;
    EXPECT_NEAR(Hud->MeasureLabel(Wide, Size, 0), 1280.0f - 88.0f * S, 0.02f * 1280.0f) << "it fills the room it has";
    EXPECT_NEAR(Short->Position.Y, 0.22 * 720.0 + 6.0 * S, 1.5);
    // A toast is at least 40 scaled pixels high, or its line plus 6 above and below if that is
    // more; a gap of 8 follows.
    const float ShortHeight = std::max(40.0f * S, Hud->LineHeight(1.3f) + 12.0f * S);
    EXPECT_NEAR(Long->Position.Y - Short->Position.Y, ShortHeight + 8.0f * S, 0.01);

    // With the two already there this makes ten toasts. Six stay, which are numbers 2 to 7. No
    // frame is drawn before the check, so AddToast itself must do the trimming.
    for (int32 Index = 0; Index < 8; ++Index)
    {
        Hud->AddToast({FString::Printf("Toast %d", Index), Now() + 5.0, FString(), FString()});
    }
    ASSERT_EQ(Hud->Toasts.size(), 6u);
    EXPECT_EQ(Hud->Toasts.front().Text, FString("Toast 2")) << "the oldest go first";
    ABwHUD::FrozenClock->WallSeconds += 5.0;
    Frame();
    EXPECT_TRUE(Hud->Toasts.empty()) << "a toast goes when its time is up";
}

TEST_F(BwHUDNoticesTest, AToastBeingReadStaysAndGoesTwoSecondsAfterThePointerLeaves)
{
    Frame();
    // Only half a second is left, so at the 1.5 s step the toast would be gone if the pointer did
    // not hold it.
    Hud->AddToast({"Achievement: Hedge maze", Now() + 0.5, "Hedge maze", "Build twenty towers."});
    Frame();
    const FCanvasDrawItem* const Text = TextItem("Achievement: Hedge maze");
    ASSERT_NE(Text, nullptr);
    // Worked out before the next frame, which replaces the item Text points to.
    const FVector2D Over = Text->Position + FVector2D(4.0, 4.0);
    Controller->ForcedCursorScreenPoint = Over;
    const double Start = Now();
    // Each frame under the pointer moves the expiry to two seconds from then, and the steps of 1.5
    // s stay within that.
    for (const double Later : {0.0, 1.5, 3.0, 4.5, 6.0})
    {
        ABwHUD::FrozenClock->WallSeconds = Start + Later;
        Frame();
        EXPECT_TRUE(Drew("Build twenty towers.")) << Later << " s on: its tooltip shows";
        ASSERT_EQ(Hud->Toasts.size(), 1u) << Later;
        EXPECT_EQ(Hud->Toasts[0].ExpiresAt, Now() + 2.0);
    }
    Controller->ForcedCursorScreenPoint = FVector2D(5.0, 5.0);
    // The last frame under the pointer was at 6 s, so the toast expires at 8: still there at 7.9,
    // gone at 8.
    ABwHUD::FrozenClock->WallSeconds += 1.9;
    Frame();
    EXPECT_FALSE(Drew("Build twenty towers."));
    EXPECT_EQ(Hud->Toasts.size(), 1u);
    ABwHUD::FrozenClock->WallSeconds += 0.1;
    Frame();
    EXPECT_TRUE(Hud->Toasts.empty());
}

TEST_F(BwHUDNoticesTest, TheBannerIsItsLinesAndTwentyFourMoreHighAndHidesDuringACelebration)
{
    Frame();
    const float S = Hud->UIScale;
    const struct
    {
        const char* Subtitle;
        float Height;
    } Cases[] = {
        {"", Hud->LineHeight(2.6f) + 24.0f * S},
        {"Ogres", Hud->LineHeight(2.6f) + Hud->LineHeight(1.1f) + 24.0f * S},
    };
    for (const auto& Case : Cases)
    {
        Hud->BannerTitle = "BANNER";
        Hud->BannerSubtitle = Case.Subtitle;
        // One second in, the banner is past its 0.2 s of growing and not yet fading, so size and
        // place are at rest.
        Hud->BannerStart = Now() - 1.0;
        Hud->BannerSeconds = 2.2f;
        Hud->BannerTitleSize = 2.6f;
        Frame();
        const FCanvasDrawItem* const Title = TextItem("BANNER");
        ASSERT_NE(Title, nullptr) << Case.Subtitle;
        EXPECT_FLOAT_EQ(Title->Value, 2.6f * S) << "grown in after 0.2 s";
        // The banner is centred on 0.3 of the height, 216 of 720, with 12 scaled pixels above the
        // title. A subtitle makes it taller, which lifts the title by half of that line.
        EXPECT_NEAR(Title->Position.Y, 0.3 * 720.0 - Case.Height / 2.0 + 12.0 * S, 1.5) << Case.Subtitle;
    }
    Hud->StartCelebration(7);
    Frame();
    EXPECT_FALSE(Drew("BANNER")) << "a milestone's celebration hides it";
    EXPECT_GE(Hud->BannerStart, 0.0) << "without ending it";
    ABwHUD::FrozenClock->WallSeconds += 6.0;
    // Started afresh, because its 2.2 seconds ran out while the clock moved past the celebration.
    Hud->BannerStart = Now() - 1.0;
    Frame();
    Frame();
    EXPECT_TRUE(Drew("BANNER"));

    // The fade gives the alpha itself: a theme's half-clear accent and text still show whole, then fade from there.
    const struct
    {
        double Age;
        // At 1.95 of 2.2 seconds, 0.25 s of a half-second fade is left, so alpha is 0.5.
        // Multiplying by the colours' own alpha of 0.5 would give 0.5 and 0.25 instead, and fail.
        float Alpha;
    } Fades[] = {{1.0, 1.0f}, {1.95, 0.5f}};
    for (const auto& Fade : Fades)
    {
        BeginPrimitives();
        Hud->AccentColor = FLinearColor(0.9f, 0.6f, 0.2f, 0.5f);
        Hud->TextColor = FLinearColor(0.9f, 0.9f, 0.9f, 0.5f);
        Hud->BannerSubtitle = "Ogres";
        Hud->BannerStart = Now() - Fade.Age;
        Hud->DrawBanner();
        const FCanvasDrawItem* const Title = TextItem("BANNER");
        const FCanvasDrawItem* const Subtitle = TextItem("Ogres");
        ASSERT_NE(Title, nullptr) << Fade.Age;
        ASSERT_NE(Subtitle, nullptr) << Fade.Age;
        EXPECT_NEAR(Title->Color.A, Fade.Alpha, 1e-5) << Fade.Age;
        EXPECT_NEAR(Subtitle->Color.A, Fade.Alpha, 1e-5) << Fade.Age;
    }
}

TEST_F(BwHUDNoticesTest, TheHudListensToItsGameStatesEventsOnceAndStopsWhenUnbound)
{
    ABwGameState* const State = Match->State();
    // Broadcasts on the game state's own event, so the count changes only through a handler the
    // HUD has bound there.
    const auto Raise = [State]
    {
        FBwMoment Lost(EBwMoment::LifeLost, 1);
        Lost.Count = 1;
        State->OnMomentNoted.Broadcast(Lost);
    };
    Hud->BindGameEvents(State);
    Hud->BindGameEvents(State);
    Hud->LifeLossCount = 0;
    Raise();
    EXPECT_EQ(Hud->LifeLossCount, 1) << "bound once however often it is asked";
    Hud->BindGameEvents(nullptr);
    Raise();
    EXPECT_EQ(Hud->LifeLossCount, 1) << "unbound, as at the end of play";
    // Binding the same state again after the null must work: one more loss takes the count from 1
    // to 2.
    Hud->BindGameEvents(State);
    Raise();
    EXPECT_EQ(Hud->LifeLossCount, 2);
}
