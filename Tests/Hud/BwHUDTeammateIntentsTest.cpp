/*
 * Checks what a player's HUD draws of a teammate's tower in hand and of a merge being planned. A
 * test sets an intent on Bo's player state, then Draw updates the controller and runs the HUD's
 * pass for teammates alone. Pieces counts the recorded items in Bo's colour at one alpha, which is
 * how range ring, footprint and merge ring are told apart.
 */
#include "BwHudRecordingMatch.h"
#include "BwSimTestBoard.h"
#include "Hud/BwHUD.h"
#include "Match/BwGameMode.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerIntent.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwInterfaceSettings.h"
#include "Rules/BwGameRules.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwHUDTeammateIntentsTest
{
// Bo's hand and merge as Ana's HUD draws them.
class HudTeammateIntentsTest : public FBwHudTwoPlayerMatch
{
protected:
    void Draw()
    {
        Controller->UpdateIntentAndGhosts(Match->State(), 0.1f);
        BeginPrimitives();
        Hud->DrawTeammateIntents(*Match->State(), *Controller);
    }
    int32 Pieces(const float Alpha) const
    {
        // The parts of a teammate's intent share the player's colour and differ by alpha, so the
        // match is exact on all four channels.
        FLinearColor Colour = BwPlayerColour(Match->State()->Rules->PlayerColors, Bo->ColorIndex);
        Colour.A = Alpha;
        return static_cast<int32>(std::count_if(
            Items().begin(), Items().end(), [&Colour](const FCanvasDrawItem& Item) { return Item.Color == Colour; }));
    }
    void BoHolds(const bool bValid)
    {
        FBwPlayerIntent Intent;
        Intent.BuildTowerIndex = 0;
        Intent.Location = FVector(500.0, 200.0, 0.0);
        Intent.bValid = bValid;
        Bo->SetIntent(Intent);
    }
};

TEST_F(HudTeammateIntentsTest, APersonsRangeRingFadesOnABadSpotAndAnAITeammateShowsOnlyItsFootprint)
{
    const struct
    {
        const char* What;
        bool bBot;
        bool bValid;
        float RangeAlpha;
        float FootAlpha;
    } Cases[] = {
        {"a person on a good spot", false, true, 0.45f, 0.6f},
        {"a person on a bad spot", false, false, 0.25f, 0.6f},
        {"an AI teammate", true, true, -1.0f, 0.4f},
    };
    for (const auto& Case : Cases)
    {
        Bo->SetIsABot(Case.bBot);
        BoHolds(Case.bValid);
        Draw();
        for (const float Alpha : {0.45f, 0.25f})
        {
            // Exactly one of the two alphas may appear for a person. The AI row's -1 equals
            // neither, so there both must be missing.
            EXPECT_EQ(Pieces(Alpha) > 0, Alpha == Case.RangeAlpha) << Case.What << " " << Alpha;
        }
        EXPECT_GT(Pieces(Case.FootAlpha), 0) << Case.What;
        EXPECT_FALSE(DrewStarting("Bo: ").IsEmpty()) << Case.What;
    }
}

TEST_F(HudTeammateIntentsTest, ATeammatesMergeRingsBothTowersAndLosesItsLineWhenThePartnerGoes)
{
    const FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}, "Ember");
    ABwTowerBase* const Source =
        Match->GameMode->SpawnTower(Spec, nullptr, FVector(500.0, 200.0, 0.0), Bo, 1, -1, -1, false);
    ABwTowerBase* const Partner =
        Match->GameMode->SpawnTower(Spec, nullptr, FVector(800.0, 200.0, 0.0), Bo, 1, -1, -1, false);
    Match->TickFrames(1);
    FBwPlayerIntent Intent;
    Intent.MergeSource = Source;
    Intent.MergePartner = Partner;
    Bo->SetIntent(Intent);
    Draw();
    EXPECT_FALSE(DrewStarting("Bo: merging ").IsEmpty());
    // Counted rather than fixed, as the number of lines that make up a ring is the HUD's own
    // affair.
    const int32 WithPartner = Pieces(0.7f);
    EXPECT_GT(WithPartner, 0);

    Partner->Destroy();
    // Bo's intent is not set again, so it still names the destroyed partner and the drawing has to
    // do without that tower.
    Draw();
    EXPECT_FALSE(DrewStarting("Bo: merging ").IsEmpty());
    EXPECT_LT(Pieces(0.7f), WithPartner) << "only the source's ring stays";
}
} // namespace BwHUDTeammateIntentsTest
