/*
 * Opens the stats window over a two-player match and checks the header, rows and click areas it
 * builds for each scope: the selected tower, the player's own towers, everyone's, the team's
 * coverage and the enemies met. A test changes the towers, players or rules, draws a frame, and
 * reads the content the HUD keeps from that frame. Expected texts are mostly put together with the
 * same naming and number helpers the game offers, so they follow the theme and the rules. The last
 * test calls the attack rate rule by itself, without a window.
 */
#include "BwHudRecordingMatch.h"
#include "Hud/BwNumberRows.h"
#include "Hud/BwNumberTexts.h"
#include "Hud/BwTowerTexts.h"
#include "Hud/BwTraitColour.h"
#include "Players/BwEnemyIntroductions.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwTraitTexts.h"
#include "WorldActors/BwAuraSourceViews.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwHUDStatsWindowTest
{
// The "Stats" window open over a match, read back from the rows it built this frame.
class HudStatsWindowTest : public FBwHudTwoPlayerMatch
{
protected:
    // Sets the flag and the scope directly instead of clicking a tab, then draws, since the rows
    // are built while drawing. Later changes need just another `Frame`, as the window stays open.
    void Show(const int32 Scope)
    {
        Hud->bShowStats = true;
        Hud->StatsScope = Scope;
        Frame();
    }
    // Refers to the HUD's own working copy, which the next frame fills anew, so rows taken from it
    // shouldn't be held across frames.
    const FBwNumberContent& Content() const { return Hud->StatsContentScratch; }
    // Gives the first row with that label, or null when there is none. The pointer is good until
    // the rows are next built.
    const FBwNumberRow* Row(const FString& Label) const
    {
        for (const FBwNumberRow& Row : Content().Rows)
        {
            if (Row.Label == Label)
            {
                return &Row;
            }
        }
        return nullptr;
    }
    TArray<FString> Labels() const
    {
        TArray<FString> Found;
        for (const FBwNumberRow& Row : Content().Rows)
        {
            Found.push_back(Row.Label);
        }
        return Found;
    }
    // Asked of the active theme, because the resource's name changes with it.
    FString Resource() const { return BwResourceName(Hud->GetActiveTheme()); }
    UBwGameRules* Rules() const { return Match->State()->Rules.Get(); }
};

TEST_F(HudStatsWindowTest, TheScopeChoosesTheContentAndFallsBackToYourTowers)
{
    ABwTowerBase* const Tower = BuildTower(0);
    ASSERT_NE(Tower, nullptr);
    // Scope 0 needs a selected tower and scopes 2 and 3 need rules; without them the window shows
    // the player's own towers. A selected tower's rows are shown even without rules.
    struct FCase
    {
        bool bSelected;
        int32 Scope;
        bool bRules;
        const char* Header;
    };
    const char* const Yours = "Your 1 tower by damage; towers that don't hit show what they did.";
    const FCase Cases[] = {
        {true, 0, true, "Each number, and where it comes from."},
        {false, 0, true, Yours},
        {true, 1, true, Yours},
        {true, 4, true, "Everyone's 1 tower by damage, each with its owner; towers that don't hit show what they did."},
        {true, 2, true, "What the team's towers cover and what it lacks. Road no tower reaches is shaded."},
        {true, 3, true, "Enemies met: "},
        {true, 2, false, Yours},
        {true, 3, false, Yours},
        {true, 0, false, "Each number, and where it comes from."},
    };
    // Kept to put the rules back after a case that takes them away, since the cases and frames
    // that follow use them.
    UBwGameRules* const Kept = Rules();
    for (const FCase& Case : Cases)
    {
        if (Case.bSelected)
        {
            Controller->SelectTowers({Tower}, false);
        }
        else
        {
            // The window opened with the tower closes with its selection.
            Controller->ClearSelection();
            // This frame must see the window closed, which works because the case before opened it
            // with a tower selected. `Show` then opens it again.
            Frame();
            EXPECT_FALSE(Hud->bShowStats);
        }
        Show(Case.Scope);
        if (!Case.bRules)
        {
            // The frame draws no window without rules: the window is drawn alone.
            Match->State()->Rules = nullptr;
            Canvas->BeginFrame(Size.X, Size.Y, FSceneView());
            // `Show` has already drawn the window with rules. Its areas are dropped so that the
            // ones found below come from this drawing.
            Hud->ClickAreas.clear();
            Hud->DrawStatsWindow(*Match->State(), *Controller, Case.bSelected ? Tower : nullptr, Hud->GetActiveTheme());
            Match->State()->Rules = Kept;
        }
        const FString& Header = Content().Header;
        // Either end may match, so a case can give just the fixed part of a header, as "Enemies
        // met: " does without its counts.
        EXPECT_TRUE(Header.StartsWith(Case.Header) || Header.EndsWith(Case.Header))
            << Case.Scope << ": " << Header.ToStdString();
        const FBwClickArea* const ThisTower = FindArea(EBwHudAction::SetStatsScope, 0);
        ASSERT_NE(ThisTower, nullptr);
        EXPECT_EQ(ThisTower->bEnabled, Case.bSelected) << "\"This tower\" needs a selected tower";
    }
    // The tabs ask for their scopes, the close button toggles the window, the panel swallows clicks.
    for (const int32 Scope : {0, 1, 4, 2, 3})
    {
        // These are the areas of the last case, which was drawn without rules: the tabs are there
        // even when their content falls back.
        EXPECT_NE(FindArea(EBwHudAction::SetStatsScope, Scope), nullptr) << Scope;
    }
    ASSERT_NE(FindArea(EBwHudAction::ToggleStats), nullptr);
    EXPECT_TRUE(FindArea(EBwHudAction::ToggleStats)->bEnabled);
    const FBwClickArea* const Panel = FindArea(EBwHudAction::ClearSelection);
    ASSERT_NE(Panel, nullptr);
    EXPECT_FALSE(Panel->bEnabled);
}

TEST_F(HudStatsWindowTest, ThisTowersRowsSayWhereEachNumberComesFrom)
{
    ABwTowerBase* const Tower = BuildTower(0);
    ASSERT_NE(Tower, nullptr);
    // A tower without delivery has no attack rows, and the expected labels below start with those
    // four.
    ASSERT_NE(Tower->Spec.Delivery, EBwDelivery::None);
    Controller->SelectTowers({Tower}, false);
    Show(0);
    TArray<FString> Expected = {"ATTACKS", "DAMAGE/HIT", "DAMAGE / SEC", "RANGE"};
    // The trait rows stand between the range and the resource, in the order the spec sorts them.
    for (const FBwTowerTrait& Trait : Tower->Spec.GetSortedTraits())
    {
        Expected.push_back(BwTraitDisplayName(Trait.Trait).ToUpper());
    }
    Expected.push_back("RESOURCE");
    EXPECT_EQ(Labels(), Expected);
    ASSERT_NE(Row("ATTACKS"), nullptr);
    EXPECT_EQ(Row("ATTACKS")->Detail, FString("Its level's rate: no aura or ramp speeds it up now"));
    EXPECT_EQ(Row("DAMAGE/HIT")->Detail, FString("As built"));
    EXPECT_TRUE(Row("DAMAGE / SEC")->Value.Contains(" one enemy, "));
    EXPECT_TRUE(Row("DAMAGE / SEC")->Colour.Equals(Hud->AccentColor));
    EXPECT_EQ(Row("DAMAGE / SEC")->Detail,
              FString("With crits, splash and burn, Ramp at full speed; a group is 5 bunched enemies"));
    EXPECT_EQ(Row("RANGE")->Detail, FString("The range of its level"));
    EXPECT_TRUE(Row("RANGE")->Value.EndsWith(" (cm)"));
    const FBwTowerTrait First = Tower->Spec.GetSortedTraits().front();
    const FBwNumberRow* const Trait = Row(BwTraitDisplayName(First.Trait).ToUpper());
    ASSERT_NE(Trait, nullptr);
    EXPECT_EQ(Trait->Detail, BwTraitTierName(First.Tier) + " trait");
    EXPECT_TRUE(Trait->Colour.Equals(BwTraitColour(First.Trait)));
    // The label already names the trait, so the value must not begin with the name again.
    EXPECT_FALSE(Trait->Value.StartsWith(BwTraitDisplayName(First.Trait) + ": ", ESearchCase::IgnoreCase));
    const FBwNumberRow* const Coin = Row("RESOURCE");
    EXPECT_TRUE(Coin->bCoin);
    EXPECT_EQ(Coin->Detail, FString("Full refund until it first fires (Beacon or Bank: until a wave starts)"));
    EXPECT_TRUE(Coin->Value.StartsWith(Resource() + ": spent " + BwCountText(static_cast<double>(Tower->TotalSpent)) +
                                       ", sells for "));

    // Ramping, tired and held by the Tamed floor: the rest of the rate goes into each hit.
    const FBwTamedScalingRules Tamed = Rules()->Tamed;
    const float Level = 1.0f / Tower->GetStats().FireInterval;
    Rules()->Tamed.bOn = true;
    // Holds the rate at 0.6 of the level's own. With a level rate of 1 a second, the tower would
    // reach 1 x 0.8 x 1.5 = 1.2, is held to 0.6, and the rest makes each hit count x2.0.
    Rules()->Tamed.FireFloorSeconds = 1.0f / (0.6f * Level);
    Tower->RampBonus = 0.5f;
    Tower->Tired = 20;
    // Once the tower has acted, the full refund is over and the resource row gives the share it
    // sells for.
    Tower->bActed = true;
    Frame();
    const FBwTowerStats Stats = Tower->GetStats();
    const float Rate = (1.0f / Stats.FireInterval) * 0.8f * 1.5f;
    const float Shown = 1.0f / Rules()->Tamed.FireFloorSeconds;
    ASSERT_LT(Shown, Rate);
    const FString Held = BwStatNumberText(Shown);
    EXPECT_EQ(Row("ATTACKS")->Value, Held + " a second");
    EXPECT_EQ(Row("ATTACKS")->Detail, BwStatNumberText(1.0f / Stats.FireInterval) +
                                          " a second at its level, +50% ramping up, -20% tired (Fatigue), held to " +
                                          Held + " a second (Tamed scaling), the rest into each hit");
    // The factor is the rate the tower would have over the rate it is held to, so the damage per
    // second isn't lost to the floor.
    EXPECT_EQ(Row("DAMAGE/HIT")->Detail,
              FString::Printf("As built, x%.1f for the attacks past %s a second", Rate / Shown, *Held));
    EXPECT_EQ(Row("RESOURCE")->Detail, FString::Printf("Sells for %.0f%% of everything put into it",
                                                       static_cast<double>(Rules()->SellRefund * 100.0f)));
    Rules()->Tamed = Tamed;

    // A tower without delivery shows only its traits and its resource.
    Tower->Spec.Delivery = EBwDelivery::None;
    Frame();
    // The first four labels are the attack rows. Skipping them leaves the traits and the resource
    // in their old order.
    EXPECT_EQ(Labels(), TArray<FString>(Expected.begin() + 4, Expected.end()));
}

TEST_F(HudStatsWindowTest, TheRankingGoesByDamageWithDeedsOwnersAndBars)
{
    TArray<ABwTowerBase*> Towers;
    for (int32 Kind = 0; Kind < 3; ++Kind)
    {
        Towers.push_back(BuildTower(Kind));
        ASSERT_NE(Towers.back(), nullptr);
    }
    Show(1);
    EXPECT_EQ(Content().Header, FString("Your 3 towers by damage; towers that don't hit show what they did."));
    for (const FBwNumberRow& Row : Content().Rows)
    {
        // Bars are shares of the highest damage. With all damage at zero there is nothing to
        // share, and they stay empty.
        EXPECT_EQ(Row.Bar, 0.0f) << "no tower has dealt damage";
        EXPECT_EQ(Row.Detail, FString("nothing yet"));
    }
    EXPECT_EQ(Labels(), TArray<FString>({"1", "2", "3"}));

    // The third hits hardest, the first half as hard; the second earns nothing but aids and pays.
    Towers[2]->AddDamageByKind(0, 1000.0f);
    Towers[0]->AddDamageByKind(0, 500.0f);
    Towers[0]->Kills = 3;
    // The traits are added to the tower already standing, so its row has deeds to tell although it
    // deals no damage.
    for (const EBwTrait Trait : {EBwTrait::Aura, EBwTrait::Income})
    {
        FBwTowerTrait Extra;
        Extra.Trait = Trait;
        Extra.Tier = EBwTraitTier::Tertiary;
        Towers[1]->Spec.Traits.push_back(Extra);
    }
    Frame();
    const TArray<FBwNumberRow>& Rows = Content().Rows;
    ASSERT_EQ(Rows.size(), 3u);
    // Puts together the name as a row shows it: the themed name, the branch, then the level.
    const auto Named = [this](const ABwTowerBase& Tower)
    {
        return BwGetTowerDisplayName(Tower.Spec, Hud) + Tower.Spec.BranchSuffix() + " " +
               Tower.Spec.LevelLabel(Tower.Tier);
    };
    EXPECT_EQ(Rows[0].Value, Named(*Towers[2]));
    EXPECT_EQ(Rows[1].Value, Named(*Towers[0]));
    EXPECT_FLOAT_EQ(Rows[0].Bar, 1.0f);
    EXPECT_FLOAT_EQ(Rows[1].Bar, 0.5f);
    EXPECT_FLOAT_EQ(Rows[2].Bar, 0.0f);
    EXPECT_EQ(Rows[0].Detail, BwCountText(1000.0) + " damage");
    EXPECT_EQ(Rows[1].Detail, BwCountText(500.0) + " damage; killed 3");
    // With no damage the row leaves the damage part out and starts with the deeds, with the
    // resource's name in lower case.
    EXPECT_EQ(Rows[2].Detail, "speeds up 0 towers, paid 0 " + Resource().ToLower())
        << "an aura that reaches no tower still counts, in the plural";

    // Everyone's: the owner word before each.
    Towers[0]->SetOwningPlayer(nullptr);
    Towers[0]->OwnerName = "Cal";
    Towers[1]->SetOwningPlayer(Bo);
    Towers[2]->SetOwningPlayer(nullptr);
    Towers[2]->OwnerName.Reset();
    Show(4);
    ASSERT_EQ(Content().Rows.size(), 3u);
    EXPECT_TRUE(Content().Rows[0].Value.StartsWith("Nobody: "));
    EXPECT_TRUE(Content().Rows[1].Value.StartsWith("Cal: "));
    EXPECT_TRUE(Content().Rows[2].Value.StartsWith(Bo->GetPlayerName() + ": ") ||
                Content().Rows[2].Value.StartsWith(Towers[1]->OwnerName + ": "));
    // None of the towers is Ana's any more, so her own list is empty and the header tells her how
    // to fill it.
    Show(1);
    EXPECT_EQ(Content().Header, FString("Your towers show here, by the damage they deal, once you build some."));
    EXPECT_TRUE(Content().Rows.empty());
}

TEST_F(HudStatsWindowTest, AnAurasRowCountsTheTowersItSpeedsUp)
{
    int32 Beacon = -1;
    // Looks for the first kind with an aura instead of relying on a fixed index. The loop ends as
    // soon as one is found, and empty entries in the rules are passed over.
    for (int32 Kind = 0; Kind < static_cast<int32>(Rules()->Towers.size()) && Beacon < 0; ++Kind)
    {
        const UBwTowerDefinition* const Definition = Rules()->Towers[Kind];
        Beacon = Definition && Definition->Spec.HasTrait(EBwTrait::Aura) ? Kind : -1;
    }
    ASSERT_GE(Beacon, 0) << "the rules have an aura tower";
    TArray<ABwTowerBase*> Towers = {BuildTower(0), BuildTower(1)};
    ABwTowerBase* const Giver = BuildTower(Beacon);
    ASSERT_TRUE(Towers[0] && Towers[1] && Giver);
    // The match is ticked so that the aura can reach the other towers before their sources are
    // read.
    Match->TickFrames(2);
    int32 Sped = 0;
    for (const ABwTowerBase* const Tower : Towers)
    {
        for (const FBwAuraSourceView& View : Tower->GetAuraSourceViews())
        {
            // Counted from the towers that receive the aura, which checks the giver's row from the
            // other side.
            Sped += View.Tower.Get() == Giver ? 1 : 0;
        }
    }
    ASSERT_GT(Sped, 0) << "the beacon stands beside the others";
    Show(1);
    // Found by the tower's name and not by its place, which the ranking decides.
    const auto Found = std::find_if(Content().Rows.begin(), Content().Rows.end(),
                                    [this, Giver](const FBwNumberRow& Row)
                                    { return Row.Value.StartsWith(BwGetTowerDisplayName(Giver->Spec, Hud)); });
    ASSERT_NE(Found, Content().Rows.end());
    // One tower is written in the singular; other counts, 0 among them, take the plural.
    EXPECT_EQ(Found->Detail, FString::Printf("speeds up %d tower%s", Sped, Sped == 1 ? "" : "s"));
}

TEST_F(HudStatsWindowTest, SortingByDamageKeepsTheOrderOfEqualTowers)
{
    TArray<ABwTowerBase*> Towers;
    for (int32 Kind = 0; Kind < 3; ++Kind)
    {
        Towers.push_back(BuildTower(Kind));
        ASSERT_NE(Towers.back(), nullptr);
    }
    Towers[1]->AddDamageByKind(0, 10.0f);
    Towers[2]->AddDamageByKind(0, 10.0f);
    // The two equal towers go in against their building order and must come out the same way.
    // Sorting ties by age would turn them round.
    TArray<ABwTowerBase*> Sorted = {Towers[0], Towers[2], Towers[1]};
    BwSortTowersByDamage(Sorted);
    EXPECT_EQ(Sorted, TArray<ABwTowerBase*>({Towers[2], Towers[1], Towers[0]}));
}

TEST_F(HudStatsWindowTest, TheTeamWithoutTowersIsUnmeasuredAndABotGetsMoreButtons)
{
    // No tower is built, so the four shares are 0% and the values read "-". An even team has 25%
    // in each, a quarter for every measure.
    for (const bool bBot : {false, true})
    {
        Bo->SetIsABot(bBot);
        Show(2);
        ASSERT_EQ(Labels(), TArray<FString>({"One enemy", "A crowd", "Holding back", "Helping"}));
        const char* const Phrases[] = {"hitting one enemy hard", "hitting many at once", "slowing and chilling",
                                       "speeding up and helping other towers"};
        for (int32 Measure = 0; Measure < 4; ++Measure)
        {
            const FBwNumberRow& Row = Content().Rows[Measure];
            EXPECT_EQ(Row.Value, FString("-"));
            EXPECT_EQ(Row.Detail,
                      FString::Printf("0%% of what the towers do is %s (an even team: 25%%)", Phrases[Measure]));
            // -1 means the row has no button. Otherwise the number is the measure, which the
            // button's click area carries as its index.
            EXPECT_EQ(Row.MoreMeasure, bBot ? Measure : -1);
            EXPECT_EQ(FindArea(EBwHudAction::AskForMore, Measure) != nullptr, bBot) << Measure;
        }
        EXPECT_EQ(Content().Header.EndsWith(" More asks the AI for more of it."), bBot);
    }
}

TEST_F(HudStatsWindowTest, TheBestiaryHidesTheEnemiesNotMetYet)
{
    const TArray<FBwBestiaryEntry> Entries = BwAllEnemyDefinitions(*Rules());
    // One enemy is met and another stays hidden, so two are needed.
    ASSERT_GE(Entries.size(), 2u);
    // Emptied so that the count starts at 0, whatever the match has introduced so far.
    Controller->SeenEnemies.clear();
    Show(3);
    EXPECT_EQ(Content().Header,
              FString::Printf("Enemies met: 0 of %d. A new one's card opens the first time it is next up.",
                              static_cast<int32>(Entries.size())));
    for (const FBwNumberRow& Row : Content().Rows)
    {
        EXPECT_EQ(Row.Label, FString("???"));
        EXPECT_TRUE(Row.Value.StartsWith("Not met yet: it comes from wave "));
    }
    const UBwEnemyDefinition& Met = *Entries[1].Enemy;
    // Enemies are remembered by their `VisualId`, so that is what must be added for the row to
    // open.
    Controller->SeenEnemies.insert(Met.VisualId);
    Frame();
    EXPECT_TRUE(Content().Header.StartsWith("Enemies met: 1 of "));
    // The rows keep the order of `Entries`, so index 1 is the enemy just met, and the row before
    // it must still hide its name.
    const FBwNumberRow& Row = Content().Rows[1];
    EXPECT_EQ(Row.Label, BwGetEnemyDisplayName(Met, Hud).ToUpper());
    EXPECT_EQ(Row.Value, FString::Printf("Health %s, speed %s (cm/s), armour %s", *BwCountText(Met.MaxHealth),
                                         *BwCountText(Met.Speed), *BwCountText(Met.Armor)));
    EXPECT_TRUE(Row.Detail.Contains(FString::Printf("From wave %d", Entries[1].FirstWave)));
    EXPECT_EQ(Content().Rows[0].Label, FString("???"));
}

TEST(BwStatsWindow, TheTamedRateHoldsOnlyAboveItsFloor)
{
    UBwGameRules* const Rules = NewObject<UBwGameRules>();
    struct FCase
    {
        bool bRules;
        bool bOn;
        float Floor;
        float Rate;
        float Expected;
    };
    // A floor of 0.5 seconds allows at most 1 / 0.5 = 2 attacks a second: 4 is held to 2, while 2
    // and 1 pass unchanged. Without rules, with the scaling off, or with a floor of 0, the rate
    // stays 4.
    const FCase Cases[] = {
        {false, true, 0.5f, 4.0f, 4.0f}, {true, false, 0.5f, 4.0f, 4.0f}, {true, true, 0.0f, 4.0f, 4.0f},
        {true, true, 0.5f, 4.0f, 2.0f},  {true, true, 0.5f, 2.0f, 2.0f},  {true, true, 0.5f, 1.0f, 1.0f},
    };
    for (const FCase& Case : Cases)
    {
        Rules->Tamed.bOn = Case.bOn;
        Rules->Tamed.FireFloorSeconds = Case.Floor;
        EXPECT_FLOAT_EQ(BwTamedAttackRate(Case.Rate, Case.bRules ? Rules : nullptr), Case.Expected)
            << Case.Rate << " with a floor of " << Case.Floor;
    }
}
} // namespace BwHUDStatsWindowTest
