#include "BwHudRecordingMatch.h"
#include "Hud/BwTowerWindowRows.h"
#include "Profile/BwPlayerSettings.h"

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
        FString Text = FString::Join(Details.HeaderLines, "|");
        for (const FBwTowerWindowRow& Row : Details.Rows)
        {
            Text += "#" + Row.Label + "=" + Row.Value + ":" + FString::Join(Row.Lines, "|");
        }
        return Text + FString::Printf("#roles %d", static_cast<int32>(Details.Roles.size()));
    }
};

TEST_F(HudTowerDetailsTest, KeptDetailsAreMadeAgainWhenWhatTheyShowChanges)
{
    // The details are kept between frames; each change below must show in the next frame's details, or the
    // window would go on showing the tower as it was.
    ABwTowerBase* const Tower = BuildTower(0);
    ASSERT_NE(Tower, nullptr);
    Controller->SelectTowers({Tower}, false);
    // The first frame opens the tower in the view the player keeps (its graph); the numbers are what is read.
    Frame();
    Hud->bGraphView = false;
    struct FCase
    {
        const char* What;
        std::function<void()> Change;
    };
    const TArray<FCase> Cases = {
        {"gold earned", [&] { Tower->GoldEarned += 1234; }},
        {"damage dealt", [&] { Tower->DamageByKind.assign(Tower->DamageByKind.size() + 1, 5000.0f); }},
        {"the DPS row unfolded", [&] { Hud->bTowerWindowDpsOpen = !Hud->bTowerWindowDpsOpen; }},
        {"a trait row unfolded", [&] { Hud->TowerWindowOpenRow = static_cast<int32>(EBwTrait::Crit); }},
        {"a fusion group unfolded", [&] { Hud->TowerWindowOpenGroups.insert(2); }},
        {"a level more", [&] { Tower->Tier += 1; }},
        {"graph view", [&] { Hud->bGraphView = true; }},
        {"numbers view again", [&] { Hud->bGraphView = false; }},
    };
    for (const FCase& Case : Cases)
    {
        Frame();
        Frame();
        const FString Before = DetailsText();
        Case.Change();
        Frame();
        EXPECT_NE(DetailsText(), Before) << Case.What;
    }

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
} // namespace BwHUDTowerDetailsTest
