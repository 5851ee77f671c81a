/*
 * Puts popups of chosen ages straight into the popup subsystem, draws one frame and compares the
 * recorded text items with what each age should give. Age is counted back from the world's present
 * time, so no time has to pass. Screen movement is checked by projecting the expected world height
 * through the same canvas. A second frame with doubled text scale then checks that the size stays
 * as it was.
 */
#include "BwHudRecordingMatch.h"
#include "Engine/World.h"
#include "Profile/BwPlayerSettings.h"
#include "WorldActors/Effects/BwPopupSubsystem.h"

#include <gtest/gtest.h>

namespace BwHUDPopupsTest
{
class HudPopupsTest : public FBwHudRecordingMatch
{
protected:
    // The popup's own text items (not their shadows), in drawing order.
    TArray<const FCanvasDrawItem*> Words(const FString& Text) const
    {
        TArray<const FCanvasDrawItem*> Found;
        for (const FCanvasDrawItem& Item : Items())
        {
            // The popups are white, so a red part above 0.5 picks the word itself and leaves out
            // its darker shadow, which has the same text.
            if (Item.Kind == ECanvasDrawKind::Text && Item.Text == Text && Item.Color.R > 0.5f)
            {
                Found.push_back(&Item);
            }
        }
        return Found;
    }
};

TEST_F(HudPopupsTest, AWordRisesAndFadesOverItsDurationAndKeepsItsSizeWithLargeText)
{
    UBwPopupSubsystem* const Popups = Match->GetWorld()->GetSubsystem<UBwPopupSubsystem>();
    ASSERT_NE(Popups, nullptr);
    const float Now = static_cast<float>(Match->GetWorld()->GetTimeSeconds());
    // The HUD reads the world's time through its frozen clock; the subsystem lets go by the world's own.
    ABwHUD::FrozenClock->WorldSeconds = Now;
    const FVector Spot(0.0, 0.0, 100.0);
    const FLinearColor White(1.0f, 1.0f, 1.0f, 1.0f);
    const struct
    {
        const char* Text;
        float Age;
        float Alpha;
        double Rise;
    } Cases[] = {
        {"new", 0.0f, 1.0f, 0.0},
        {"half", 1.0f, 0.5f, 60.0},
        {"late", 1.5f, 0.25f, 90.0},
    };
    for (const auto& Case : Cases)
    {
        Popups->Popups.push_back({Spot, Case.Text, White, 0.0f, Now - Case.Age, 2.0f});
    }
    Popups->Popups.push_back({Spot, "gone", White, 0.0f, Now - 2.1f, 2.0f});
    FrameLookingAt(FVector::ZeroVector);
    const double Ground = Canvas->Project(Spot).Y;
    TArray<float> Sizes;
    for (const auto& Case : Cases)
    {
        const TArray<const FCanvasDrawItem*> Drawn = Words(Case.Text);
        ASSERT_EQ(Drawn.size(), 1u) << Case.Text;
        EXPECT_NEAR(Drawn[0]->Color.A, Case.Alpha, 1e-5f) << Case.Text;
        // The rise is in world units but the items are in screen units, so the expected shift is
        // the difference of two projections. "new" has age 0 and serves as the unmoved baseline.
        const double Expected = Canvas->Project(Spot + FVector(0.0, 0.0, Case.Rise)).Y - Ground;
        const double Moved = Drawn[0]->Position.Y - Words("new")[0]->Position.Y;
        EXPECT_NEAR(Moved, Expected, 0.01) << Case.Text << " rises " << Case.Rise;
        Sizes.push_back(Drawn[0]->Value);
    }
    EXPECT_TRUE(Words("gone").empty()) << "past its duration it is let go";
    EXPECT_EQ(Popups->Popups.size(), 3u);

    FBwPlayerSettings::Get().TextScale = 2.0f;
    FrameLookingAt(FVector::ZeroVector);
    ASSERT_EQ(Words("new").size(), 1u);
    EXPECT_FLOAT_EQ(Words("new")[0]->Value, Sizes[0]) << "popups don't grow with the player's text";
}
} // namespace BwHUDPopupsTest
