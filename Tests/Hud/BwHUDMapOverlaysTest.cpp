// The overlays over the map: floating damage numbers by kind and age, and the stretches of the path no tower
// reaches, found by BwRunsBelow.
#include "BwHudRecordingMatch.h"
#include "Engine/SceneView.h"
#include "Hud/BwHUD.h"
#include "Players/BwGameState.h"
#include "Players/BwPlacementSubsystem.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"
#include "WorldActors/Effects/BwDamageNumbersSubsystem.h"

#include <gtest/gtest.h>

#include <utility>

namespace BwHUDMapOverlaysTestPrivate
{
// A run is given by its first and last index, both included: with threshold 1, {0, 0, 3, 0, 0, 0}
// gives {0, 1} and {3, 5}. A lone low value makes no run, since it takes two neighbouring points
// to draw a stretch of path.
TEST(BwRunsBelowTest, FindsEachRunOfTwoOrMoreBelowTheThreshold)
{
    using FRuns = TArray<std::pair<int32, int32>>;
    const struct
    {
        const char* What;
        TArray<int32> Values;
        FRuns Runs;
    } Cases[] = {
        {"nothing", {}, {}},
        {"all covered", {1, 2, 1}, {}},
        {"a lone gap between covered points", {1, 0, 1}, {}},
        {"two neighbours", {1, 0, 0, 1}, {{1, 2}}},
        {"a run at each end", {0, 0, 3, 0, 0, 0}, {{0, 1}, {3, 5}}},
        {"all uncovered", {0, 0, 0}, {{0, 2}}},
        {"a single uncovered point", {0}, {}},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwRunsBelow(Case.Values, 1), Case.Runs) << Case.What;
    }
}

// A match seen from above the origin, where the numbers and the path stand.
class BwHUDMapOverlaysTest : public FBwHudRecordingMatch
{
protected:
    // Draws one overlay by itself in a new canvas frame with the given eye looking down. The rest
    // of the HUD isn't drawn, so its texts and lines can't get into the counts.
    void DrawFrom(const FVector& Eye, const TFunction<void()>& Draw)
    {
        BeginPrimitives();
        FMinimalViewInfo View;
        View.Location = Eye;
        View.Rotation = FRotator(-89.0, 0.0, 0.0);
        View.FOV = 90.0f;
        Canvas->BeginFrame(1280, 720, FSceneView(View, FIntPoint(1280, 720)));
        Draw();
    }
    TArray<const FCanvasDrawItem*> TextsOf(const FString& Text) const
    {
        TArray<const FCanvasDrawItem*> Found;
        for (const FCanvasDrawItem* Item : ItemsOf(ECanvasDrawKind::Text))
        {
            // Only the whole text matches, so a search for "120" doesn't find a crit's "120!".
            if (Item->Text == Text)
            {
                Found.push_back(Item);
            }
        }
        return Found;
    }
};

TEST_F(BwHUDMapOverlaysTest, DamageNumbersTakeTheirKindsLookAndFadeOverTheSecondHalfOfTheirLife)
{
    UBwDamageNumbersSubsystem* const Numbers = UWorld::GetSubsystem<UBwDamageNumbersSubsystem>(Match->GetWorld());
    ASSERT_NE(Numbers, nullptr);
    // Numbers are stamped with this time, and their age is then set by moving the frozen clock, so
    // no real time has to pass.
    const double Now = Match->GetWorld()->GetRealTimeSeconds();
    // A number lives 0.8 s and begins to fade at 0.4 s. The burn at 0.6 s is therefore at (0.8 -
    // 0.6) / 0.4 = 0.5 alpha, the armoured hit at 0.2 s is still at full alpha, and the hit at 0.8
    // s has reached 0.
    const struct
    {
        const char* What;
        EBwDamageNumberKind Kind;
        double Age;
        const char* Text;
        float Factor;
        FLinearColor Colour;
    } Cases[] = {
        {"a plain hit, fresh", EBwDamageNumberKind::Hit, 0.0, "120", 1.0f, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)},
        {"a crit", EBwDamageNumberKind::Crit, 0.0, "120!", 1.35f, FLinearColor(1.0f, 0.85f, 0.2f, 1.0f)},
        {"a burn half gone", EBwDamageNumberKind::Burn, 0.6, "120", 0.8f, FLinearColor(1.0f, 0.55f, 0.15f, 0.5f)},
        {"on armour", EBwDamageNumberKind::Armoured, 0.2, "120", 0.9f, FLinearColor(0.7f, 0.7f, 0.72f, 1.0f)},
        {"poison", EBwDamageNumberKind::Poison, 0.0, "120", 0.8f, FLinearColor(0.55f, 0.95f, 0.25f, 1.0f)},
        {"at the end of its life", EBwDamageNumberKind::Hit, 0.8, "120", 1.0f, FLinearColor(1.0f, 1.0f, 1.0f, 0.0f)},
    };
    for (const auto& Case : Cases)
    {
        // The list is replaced, not added to, so each case draws its own number alone.
        Numbers->Shown = {{FVector(0.0, 0.0, 200.0), 120.0f, Case.Kind, Now, 0.0f}};
        ABwHUD::FrozenClock->RealSeconds = Now + Case.Age;
        DrawFrom(FVector(0.0, 0.0, 3000.0), [this] { Hud->DrawDamageNumbers(nullptr); });
        const TArray<const FCanvasDrawItem*> Drawn = TextsOf(Case.Text);
        // The shadow is drawn first and the number over it, so Drawn[0] is the shadow and Drawn[1]
        // the number. Even at the end of its life, at alpha 0, the number still gives both items.
        ASSERT_EQ(Drawn.size(), 2u) << Case.What << ": a shadow and the number";
        EXPECT_TRUE(Drawn[1]->Color.Equals(Case.Colour, 0.001f)) << Case.What << ": " << *Drawn[1]->Describe();
        EXPECT_NEAR(Drawn[1]->Value, Case.Factor * Hud->UIScale, 0.001f) << Case.What;
        // The shadow fades along with its number: for the burn at alpha 0.5 it is at 0.8 * 0.5 =
        // 0.4.
        EXPECT_NEAR(Drawn[0]->Color.A, 0.8f * Case.Colour.A, 0.001f) << Case.What;
        EXPECT_NEAR(Drawn[0]->Position.X - Drawn[1]->Position.X, 1.5 * Hud->UIScale, 0.01) << Case.What;
    }
    // Behind the eye nothing is drawn.
    Numbers->Shown = {{FVector(0.0, 0.0, 200.0), 120.0f, EBwDamageNumberKind::Hit, Now, 0.0f}};
    ABwHUD::FrozenClock->RealSeconds = Now;
    // The eye is below the number and looks down, so the number at height 200 is behind it.
    DrawFrom(FVector(0.0, 0.0, -3000.0), [this] { Hud->DrawDamageNumbers(nullptr); });
    EXPECT_TRUE(TextsOf("120").empty());
}

TEST_F(BwHUDMapOverlaysTest, ThePathIsMarkedWhereNoTowerReachesIt)
{
    const UBwPlacementSubsystem* const Placement = Match->GetWorld()->GetSubsystem<UBwPlacementSubsystem>();
    ASSERT_NE(Placement, nullptr);
    const TArray<FVector>& Points = Placement->GetPathPoints();
    ASSERT_GE(Points.size(), 3u);
    // The eye stands high above the path's middle point, so that a long stretch of the path is in
    // view.
    const FVector Eye(Points[Points.size() / 2].X, Points[Points.size() / 2].Y, 60000.0);
    // Each call draws the overlay anew and counts the lines of its colour, so the result reflects
    // the towers as they are at that moment.
    const auto Segments = [this, &Eye]
    {
        DrawFrom(Eye, [this] { Hud->DrawUncoveredPath(); });
        int32 Count = 0;
        for (const FCanvasDrawItem* Line : ItemsOf(ECanvasDrawKind::Line))
        {
            Count += Line->Color.Equals(FLinearColor(1.0f, 0.55f, 0.35f, 0.85f), 0.001f) ? 1 : 0;
        }
        return Count;
    };
    // No towers: every segment of the path is drawn (those in view).
    const int32 Bare = Segments();
    EXPECT_GT(Bare, 0);

    // A tower covers the points in its range: fewer segments.
    ABwTowerBase* const Tower = BuildTower(0);
    ASSERT_NE(Tower, nullptr);
    // The tower must deliver something for its range to count; the towers without a delivery come
    // further down.
    ASSERT_NE(Tower->Spec.Delivery, EBwDelivery::None);
    const int32 WithTower = Segments();
    EXPECT_LT(WithTower, Bare);
    // The counts follow the tower from frame to frame: moved far off it covers nothing, back again what it did.
    const FVector Stood = Tower->GetActorLocation();
    // The shift of a million units takes the whole path out of the tower's range without removing
    // the tower, so the coverage has to be worked out again from its position.
    Tower->SetActorLocation(Stood + FVector(1.0e6, 0.0, 0.0));
    EXPECT_EQ(Segments(), Bare) << "moved away";
    Tower->SetActorLocation(Stood);
    EXPECT_EQ(Segments(), WithTower) << "moved back";

    // A tower that delivers nothing but summons covers the whole path.
    Tower->Spec.Delivery = EBwDelivery::None;
    FBwTowerTrait Trait;
    Trait.Trait = EBwTrait::Summon;
    Tower->Spec.Traits = {Trait};
    // The tower stands where it stood, with only its delivery and traits changed, so the full
    // coverage comes from the summoning and not from its range.
    EXPECT_EQ(Segments(), 0);
    // One that neither summons nor eats covers none of it.
    Trait.Trait = EBwTrait::Income;
    Tower->Spec.Traits = {Trait};
    // Delivery is still None, so the trait alone makes the difference between covering everything
    // and covering nothing.
    EXPECT_EQ(Segments(), Bare);
}

TEST_F(BwHUDMapOverlaysTest, TheFrameDrawsThePathOnlyWithTheTeamNumbersOpen)
{
    const auto Orange = [this]
    {
        int32 Count = 0;
        for (const FCanvasDrawItem* Line : ItemsOf(ECanvasDrawKind::Line))
        {
            Count += Line->Color.Equals(FLinearColor(1.0f, 0.55f, 0.35f, 0.85f), 0.001f) ? 1 : 0;
        }
        return Count;
    };
    const UBwPlacementSubsystem* const Placement = Match->GetWorld()->GetSubsystem<UBwPlacementSubsystem>();
    // No tower is built in this test, so the whole path is uncovered and a count of zero can only
    // mean that the overlay wasn't drawn.
    const FVector Middle = Placement->GetPathPoints()[Placement->GetPathPoints().size() / 2];
    FMinimalViewInfo View;
    View.Location = FVector(Middle.X, Middle.Y, 60000.0);
    View.Rotation = FRotator(-89.0, 0.0, 0.0);
    View.FOV = 90.0f;
    // Goes through PostRender instead of calling the overlay directly, because the subject here is
    // whether the frame decides to draw it. The canvas needs its view before the HUD draws on it.
    const auto FrameFromAbove = [this, &View]
    {
        Canvas->BeginFrame(1280, 720, FSceneView(View, FIntPoint(1280, 720)));
        Hud->SetCanvas(Canvas.Get());
        Hud->PostRender();
    };
    Hud->bShowStats = true;
    // The window is open in this first frame too, which shows that an open window isn't enough:
    // the scope has to be the team's, 2.
    Hud->StatsScope = 4;
    FrameFromAbove();
    EXPECT_EQ(Orange(), 0) << "all towers";
    Hud->StatsScope = 2;
    FrameFromAbove();
    EXPECT_GT(Orange(), 0) << "the team";
    // The scope stays at the team's, so closing the window is what takes the lines away.
    Hud->bShowStats = false;
    FrameFromAbove();
    EXPECT_EQ(Orange(), 0) << "the window closed";
}
} // namespace BwHUDMapOverlaysTestPrivate
