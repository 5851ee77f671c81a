// The AI team's plan as every player sees it: the line for the player who builds the part and for the others,
// before and after the part stands, the dashes between the towers, and a label that needs the anchor in view.
#include "BwHudRecordingMatch.h"
#include "Engine/SceneView.h"
#include "Hud/BwHUD.h"
#include "Players/BwGameState.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BwHUDTeamPlanTestPrivate
{
// Frames the match shared by Ana and Bo from Ana's side, so the expected words are those her HUD
// shows whichever of the two builds the part.
class BwHUDTeamPlanTest : public FBwHudTwoPlayerMatch
{
protected:
    // The dashes: lines 3 S thick at alpha 0.75 (the rings are lines too).
    int32 Dashes() const
    {
        int32 Count = 0;
        for (const FCanvasDrawItem* const Item : ItemsOf(ECanvasDrawKind::Line))
        {
            // The width is a scaled float and gets a tolerance, while 0.75 is exact in a float and
            // can be compared as it is. At a UI scale of 2 a dash is 6 thick, and a line of
            // another width or alpha adds nothing.
            Count += std::abs(Item->Value - 3.0f * Hud->UIScale) < 1e-3f && Item->Color.A == 0.75f ? 1 : 0;
        }
        return Count;
    }
};
} // namespace BwHUDTeamPlanTestPrivate

using BwHUDTeamPlanTestPrivate::BwHUDTeamPlanTest;

TEST_F(BwHUDTeamPlanTest, EachPlayerReadsTheirShareBeforeAndAfterThePartStands)
{
    ABwTowerBase* const Anchor = BuildTower();
    ABwTowerBase* const Part = BuildTower();
    ASSERT_NE(Anchor, nullptr);
    ASSERT_NE(Part, nullptr);
    Anchor->SetOwningPlayer(Bo);
    // A reference into the live game state: changing it between frames is enough for the next
    // frame to draw the new plan.
    FBwTeamProjectView& Plan = Match->State()->TeamProject;
    Plan.Anchor = Anchor;
    Plan.Owner = Bo;
    Plan.PartKind = "Frost";
    Plan.Merged = "Ice Spire";
    struct FCase
    {
        const char* What;
        bool bAnaBuilds;
        bool bPartStands;
        const char* Starts;
    };
    // Both rows with a standing part begin with "Bo's ", so the beginning can't tell the builders
    // apart. The two Contains checks in the loop do that.
    const FCase Cases[] = {
        {"Ana's part to build", true, false, "Your part: build a Frost, for Bo's "},
        {"Bo builds it himself", false, false, "Bo builds a Frost for Bo's "},
        {"Ana's part stands", true, true, "Bo's "},
        {"Bo's part stands", false, true, "Bo's "},
    };
    for (const FCase& Case : Cases)
    {
        Plan.Contributor = Case.bAnaBuilds ? Ana : Bo;
        // A null part is how the plan says that the part has yet to be built.
        Plan.Part = Case.bPartStands ? Part : nullptr;
        FrameLookingAt(Anchor->GetActorLocation());
        EXPECT_TRUE(Drew("Team plan: an Ice Spire")) << Case.What;
        const FString Line = DrewStarting(Case.Starts);
        EXPECT_FALSE(Line.IsEmpty()) << Case.What;
        if (Case.bPartStands)
        {
            // Comparing the two truth values checks both ways: the advice must be there when Ana
            // builds and must be missing when Bo does.
            EXPECT_EQ(Line.Contains(": say yes when Bo asks"), Case.bAnaBuilds) << Case.What << ": " << *Line;
            EXPECT_EQ(Line.Contains(" + your "), Case.bAnaBuilds) << Case.What << ": " << *Line;
        }
    }
}

TEST_F(BwHUDTeamPlanTest, TheDashesRunEvery160UnitsAndTheLabelNeedsTheAnchorInView)
{
    ABwTowerBase* const Anchor = BuildTower();
    ABwTowerBase* const Part = BuildTower();
    ASSERT_NE(Anchor, nullptr);
    ASSERT_NE(Part, nullptr);
    FBwTeamProjectView& Plan = Match->State()->TeamProject;
    Plan.Anchor = Anchor;
    Plan.Merged = "Ice Spire";
    FrameLookingAt(Anchor->GetActorLocation());
    // With only an anchor there is no second end to run a line to.
    EXPECT_EQ(Dashes(), 0);
    EXPECT_TRUE(Drew("Team plan: an Ice Spire")) << "no owner or contributor: the accent colour stands in";

    Plan.Part = Part;
    FrameLookingAt((Anchor->GetActorLocation() + Part->GetActorLocation()) * 0.5, 3000.0);
    const double Apart = FVector::Distance(Anchor->GetActorLocation(), Part->GetActorLocation());
    // The last stretch gets its dash even when it is short: 400 units give 400 / 160 = 2.5 and so
    // 3 dashes, 320 units give 2.
    EXPECT_EQ(Dashes(), static_cast<int32>(std::ceil(Apart / 160.0))) << Apart << " units apart";

    // Looking away from the anchor: no label.
    FMinimalViewInfo Eye;
    // A yaw of 180 looks along -X, and with the shift below the eye stands 100 units to the -X
    // side of the anchor, so the anchor is behind it.
    Eye.Location = Anchor->GetActorLocation() + FVector(0.0, 0.0, 500.0);
    Eye.Rotation = FRotator(0.0, 180.0, 0.0);
    Eye.FOV = 60.0f;
    Eye.Location += FVector(-100.0, 0.0, 0.0);
    Canvas->BeginFrame(1280, 720, FSceneView(Eye, FIntPoint(1280, 720)));
    Hud->PostRender();
    EXPECT_FALSE(Drew("Team plan: an Ice Spire"));
}
