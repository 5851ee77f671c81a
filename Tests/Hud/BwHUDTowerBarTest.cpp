/*
 * Draws whole HUD frames between waves and checks the tower bar against the recorded text items,
 * the click areas and the layout the HUD reports. A slot is a position in OnBar, while the rules
 * and the click areas go by the tower index stored there. Tests change gold, settings,
 * definitions, the tower in hand or the cursor and then call Frame() before they read, because
 * items and areas describe the last frame drawn. Looking texts up by slot rectangle keeps equal
 * words elsewhere on the screen from matching.
 */
#include "BwHudRecordingMatch.h"
#include "Hud/BwTraitColour.h"
#include "Players/BwGameState.h"
#include "Players/BwKeyBindings.h"
#include "Players/BwPlayerController.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwTraitTexts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BwHUDTowerBarTest
{
// The tower bar of a match between waves, read back from what a frame drew.
class HudTowerBarTest : public FBwHudRecordingMatch
{
protected:
    // The base goes first because the lines after it use its match. A fatal failure here makes
    // gtest skip the test body, so tests can use OnBar[0] without checking for an empty bar.
    void SetUp() override
    {
        FBwHudRecordingMatch::SetUp();
        RunBetweenWaves();
        OnBar = Match->State()->GetTowersOnBar();
        ASSERT_FALSE(OnBar.empty());
    }
    // Returns a reference into the rules' own definition, so a change to that definition shows
    // through it. The slot isn't range-checked.
    const FBwTowerSpec& SpecOf(const int32 Slot) const { return Match->State()->Rules->Towers[OnBar[Slot]]->Spec; }
    // The last text item that drew the text (the text itself, after its shadow).
    const FCanvasDrawItem* Text(const FString& Wanted) const { return TextItem(Wanted); }
    // The text items drawn inside slot Slot's rectangle.
    TArray<const FCanvasDrawItem*> SlotTexts(const int32 Slot) const
    {
        const FBwTowerBarLayout Layout = Hud->GetTowerBarLayout(static_cast<int32>(OnBar.size()));
        // The bar is centred and each slot starts one width and one gap after the last. On a 1280
        // screen with a total width of 1000, slot width 100 and gap 10, slot 0 starts at 140 and
        // slot 1 at 250.
        const double Left = (Size.X - Layout.TotalWidth) / 2.0 + Slot * (Layout.SlotWidth + Layout.Gap);
        TArray<const FCanvasDrawItem*> Found;
        for (const FCanvasDrawItem* const Item : ItemsOf(ECanvasDrawKind::Text))
        {
            // Only the item's position counts, not how far its text runs. The half pixel at the
            // left and top allows for rounding; the right and bottom edges are exclusive.
            const bool bInside = Item->Position.X >= Left - 0.5 && Item->Position.X < Left + Layout.SlotWidth &&
                                 Item->Position.Y >= Layout.Top - 0.5 &&
                                 Item->Position.Y < Layout.Top + Layout.SlotHeight;
            if (bInside)
            {
                Found.push_back(Item);
            }
        }
        return Found;
    }
    const FCanvasDrawItem* SlotText(const int32 Slot, const FString& Wanted) const
    {
        const FCanvasDrawItem* Found = nullptr;
        for (const FCanvasDrawItem* const Item : SlotTexts(Slot))
        {
            // Later matches replace earlier ones, so the text wins over the shadow drawn before it
            // and colour checks read the real colour. Null when nothing matches.
            Found = Item->Text == Wanted ? Item : Found;
        }
        return Found;
    }

    TArray<int32> OnBar;
};

TEST_F(HudTowerBarTest, SlotsNeverPassTheirWidestAndANarrowScreenShrinksEachSlotAndItsTextsAlike)
{
    const FBwTowerSpec& Spec = SpecOf(0);
    const TOptional<EBwTrait> Primary = Spec.GetPrimaryTrait();
    ASSERT_TRUE(Primary.has_value()) << "the first tower's trait line is measured";
    const FString Price = FText::AsNumber(Spec.Cost).ToString();
    const FString Trait = BwTraitDisplayName(*Primary);
    const int32 Count = static_cast<int32>(OnBar.size());
    const struct
    {
        int32 Width;
        bool bWidest;
    } Cases[] = {{3840, true}, {1920, true}, {1280, false}, {800, false}};
    // Filled by the first width, 3840, and then the reference that the other widths are compared
    // with.
    TOptional<double> PricePerUnit;
    TOptional<double> TraitPerUnit;
    for (const auto& Case : Cases)
    {
        Size = FIntPoint(Case.Width, 720);
        Frame();
        const float S = Hud->UIScale;
        const FBwTowerBarLayout Layout = Hud->GetTowerBarLayout(Count);
        // 153.84616 units is the widest a slot gets: at a UI scale of 1 that is 153.85 pixels wide
        // and, by the 0.82 ratio below, about 126.15 high. The margin covers float rounding.
        EXPECT_LE(Layout.SlotWidth, 153.84616f * S + 1e-3f) << Case.Width;
        // Checks both ways: the wide screens have to reach the cap and the narrow ones have to
        // fall short of it by more than the margin.
        EXPECT_EQ(std::fabs(Layout.SlotWidth - 153.84616f * S) < 1e-3f, Case.bWidest) << Case.Width;
        EXPECT_FLOAT_EQ(Layout.SlotHeight, 0.82f * Layout.SlotWidth) << Case.Width;
        // Every slot a click area of its width, side by side from the centred first.
        const double First = (Case.Width - Layout.TotalWidth) / 2.0;
        for (int32 Slot = 0; Slot < Count; ++Slot)
        {
            // Looked up by the tower's index in the rules, not by the slot number.
            const FBwClickArea* const Area = FindArea(EBwHudAction::PickTowerToBuild, OnBar[Slot]);
            ASSERT_NE(Area, nullptr) << Slot;
            EXPECT_NEAR(Area->Box.Min.X, First + Slot * (Layout.SlotWidth + Layout.Gap), 1e-3) << Case.Width;
            EXPECT_NEAR(Area->Box.GetSize().X, Layout.SlotWidth, 1e-3) << Case.Width;
        }
        // The price and the trait line keep their size in slot units, E = S x k, at every width.
        const double E = S * Layout.SlotScale;
        const FCanvasDrawItem* const PriceText = SlotText(0, Price);
        const FCanvasDrawItem* const TraitText = SlotText(0, Trait);
        ASSERT_NE(PriceText, nullptr) << Case.Width;
        ASSERT_NE(TraitText, nullptr) << Case.Width;
        // The first pass stores its own ratio and so compares with itself; the later ones test
        // something. A text of 0.2 at E = 1 has to be 0.1 at E = 0.5.
        PricePerUnit = PricePerUnit.value_or(PriceText->Value / E);
        TraitPerUnit = TraitPerUnit.value_or(TraitText->Value / E);
        EXPECT_NEAR(PriceText->Value / E, *PricePerUnit, 1e-4) << Case.Width;
        EXPECT_NEAR(TraitText->Value / E, *TraitPerUnit, 1e-4) << Case.Width;
    }
}

TEST_F(HudTowerBarTest, ThePlayersTextScaleLeavesTheBarAloneAndIsBackForTheHintLine)
{
    const FString Price = FText::AsNumber(SpecOf(0).Cost).ToString();
    // Texts are matched whole, so this has to be the drawn line to the letter, including the name
    // of the key bound to the controls.
    const FString Hint = FString::Printf("Right-click: details  |  Right-drag: move a window  |  %s: controls",
                                         *BwKeyNameFor(FName("Controls")));
    TOptional<double> PriceScale;
    for (const float Scale : {1.0f, 1.5f})
    {
        FBwPlayerSettings::Get().TextScale = Scale;
        Frame();
        const float S = Hud->UIScale;
        const FCanvasDrawItem* const PriceText = SlotText(0, Price);
        ASSERT_NE(PriceText, nullptr) << Scale;
        // Keeps the size seen at text scale 1, which the pass at 1.5 has to repeat.
        PriceScale = PriceScale.value_or(PriceText->Value);
        EXPECT_FLOAT_EQ(PriceText->Value, *PriceScale) << "at text scale " << Scale;
        EXPECT_FLOAT_EQ(Hud->TextScale, Scale) << "restored after the slots";
        const FCanvasDrawItem* const HintText = Text(Hint);
        ASSERT_NE(HintText, nullptr) << Scale;
        const FBwTowerBarLayout Layout = Hud->GetTowerBarLayout(static_cast<int32>(OnBar.size()));
        // The hint is first fitted to the screen width less 48 units, and only the fitted size
        // takes the player's text scale.
        const float HintSize = Hud->FitTextSize(Hint, 0.8f, Size.X - 48.0f * S);
        EXPECT_NEAR(HintText->Value, S * BwApplyTextScale(HintSize, Scale) * Hud->Palette.FaceScale, 1e-4)
            << "the hint line takes the player's text scale";
        // The hint's row sits above the slots by the bar's margin and 26 units that go through
        // ScaleWithText. The recorded Y is that top plus the baseline offset of the scaled text.
        const double Top = Layout.Top - Layout.Margin - Hud->ScaleWithText(26.0f, 0.8f);
        EXPECT_NEAR(HintText->Position.Y, Top + BwApplyTextScale(HintSize, Scale) * Hud->FontBaselineOffset * S, 1e-3);
    }
}

TEST_F(HudTowerBarTest, PricesAreWrittenInFullBelowATrillionAndInTheShortScaleFromIt)
{
    UBwTowerDefinition* const Definition = Match->State()->Rules->Towers[OnBar[0]];
    // The test edits the rules' own definition, so the cost is put back at the end. The loop uses
    // only EXPECT, which lets a failing case still reach that line.
    const int64 Kept = Definition->Spec.Cost;
    const struct
    {
        int64 Cost;
        const char* Text;
    } Cases[] = {{999999999999, "999,999,999,999"}, {1000000000000, "1T"}, {1234, "1,234"}};
    for (const auto& Case : Cases)
    {
        Definition->Spec.Cost = Case.Cost;
        Frame();
        EXPECT_NE(SlotText(0, Case.Text), nullptr) << Case.Text;
    }
    Definition->Spec.Cost = Kept;
}

TEST_F(HudTowerBarTest, AShortPurseMutesTheNameAndPriceAndHalvesTheTraitLine)
{
    ABwGameState* const State = Match->State();
    const FBwTowerSpec& Spec = SpecOf(0);
    const FString Name = BwGetTowerDisplayName(Spec, Hud);
    const FString Price = FText::AsNumber(Spec.Cost).ToString();
    // Needs the first tower to have a primary trait, as the optional is read directly.
    const EBwTrait Primary = *Spec.GetPrimaryTrait();
    for (const bool bAfford : {true, false})
    {
        // Tests the exact edge: gold equal to the price is enough, one less is not.
        State->SetGold(bAfford ? Spec.Cost : Spec.Cost - 1);
        Frame();
        const FLinearColor Plain = bAfford ? Hud->TextColor : Hud->MutedTextColor;
        ASSERT_NE(SlotText(0, Name), nullptr);
        ASSERT_NE(SlotText(0, Price), nullptr);
        EXPECT_EQ(SlotText(0, Name)->Color, Plain) << (bAfford ? "affordable" : "short");
        EXPECT_EQ(SlotText(0, Price)->Color, Plain) << (bAfford ? "affordable" : "short");
        const FCanvasDrawItem* const Trait = SlotText(0, BwTraitDisplayName(Primary));
        ASSERT_NE(Trait, nullptr);
        const FLinearColor Full = BwTraitColour(Primary);
        const float Factor = bAfford ? 1.0f : 0.5f;
        // Alpha is halved along with the colour: (1, 0.8, 0.4, 1) becomes (0.5, 0.4, 0.2, 0.5).
        EXPECT_TRUE(Trait->Color.Equals(
            FLinearColor(Full.R * Factor, Full.G * Factor, Full.B * Factor, Full.A * Factor), 1e-5f));
    }
}

TEST_F(HudTowerBarTest, TheTowerInHandShowsItsBuildLevelAndPriceAndAComboInHandPutsNoSlotInHand)
{
    ABwGameState* const State = Match->State();
    const FBwTowerSpec& Spec = SpecOf(0);
    // The gold needed to build straight to level 2 with no way chosen (-1). It has to exceed the
    // first level's cost, or the cases below wouldn't tell the two levels apart.
    const int64 NextCost = Spec.AtTier(2, -1).GetCostToTier(2, State->Rules.Get());
    ASSERT_GT(NextCost, Spec.Cost);
    Controller->PickTowerToBuild(OnBar[0]);
    // Makes sure the pick took, since everything below reads the slot in hand.
    ASSERT_EQ(Controller->BuildTowerIndex, OnBar[0]);
    const struct
    {
        const char* What;
        int64 Gold;
        bool bPlus;
    } Cases[] = {
        {"enough for the next level", NextCost, true},
        {"not even for the first", Spec.Cost - 1, false},
    };
    for (const auto& Case : Cases)
    {
        State->SetGold(Case.Gold);
        Frame();
        const FBwClickArea* const Minus = FindArea(EBwHudAction::BuildLevelDown);
        const FBwClickArea* const Plus = FindArea(EBwHudAction::BuildLevelUp);
        ASSERT_TRUE(Minus && Plus) << Case.What;
        EXPECT_FALSE(Minus->bEnabled) << "no level below 1";
        EXPECT_EQ(Plus->bEnabled, Case.bPlus) << Case.What;
        // Still level 1 in both cases: the test reads the plus button's state but never clicks it.
        const FCanvasDrawItem* const Level = SlotText(0, Spec.LevelLabel(1));
        ASSERT_NE(Level, nullptr) << Case.What;
        EXPECT_EQ(Level->Color, Hud->AccentColor);
        EXPECT_NE(SlotText(0, FText::AsNumber(Controller->GetBuildPrice()).ToString()), nullptr)
            << Case.What << ": the build price, affordable or not";
        EXPECT_TRUE(Hud->TooltipTitleShown.IsEmpty()) << "the slot in hand has no tooltip";
    }

    // A combination in hand: every slot reads as not in hand.
    ASSERT_GE(OnBar.size(), 2u);
    // The tower picked earlier isn't put down here, so the combination has to take precedence over
    // it for the buttons to go.
    Controller->BuildComboParts = {OnBar[0], OnBar[1]};
    Frame();
    EXPECT_EQ(FindArea(EBwHudAction::BuildLevelDown), nullptr);
    EXPECT_EQ(FindArea(EBwHudAction::BuildLevelUp), nullptr);
    EXPECT_EQ(SlotText(0, Spec.LevelLabel(1)), nullptr);
    Controller->BuildComboParts.clear();
}

TEST_F(HudTowerBarTest, TheWayButtonOfTheTowerInHandNamesTheWayAndItsTooltipComparesIt)
{
    const FBwTowerSpec& Spec = SpecOf(0);
    // The cases name ways 0 and 1, so two have to exist.
    ASSERT_GE(Spec.Branches.size(), 2u);
    ASSERT_GE(Spec.BranchTier, 2);
    Controller->PickTowerToBuild(OnBar[0]);
    // The key is part of the button's label but not of the tooltip's title.
    const FString Key = FString::Printf(" (%s)", *BwKeyNameFor(FName("BuildBranch")));
    const FString Name = BwGetTowerDisplayName(Spec, Hud);
    const struct
    {
        int32 Way;
        FString Label;
        FString Title;
    } Cases[] = {
        {-1, "Pick a way" + Key, "Pick a way"},
        {0, Spec.Branches[0].Name.ToString() + Key, Name + " (" + Spec.Branches[0].Name.ToString() + ")"},
        {1, Spec.Branches[1].Name.ToString() + Key, Name + " (" + Spec.Branches[1].Name.ToString() + ")"},
    };
    for (const auto& Case : Cases)
    {
        Controller->BuildBranch = Case.Way;
        // Takes the cursor off the button left by the previous case, so that the first frame can
        // show there is no tooltip.
        Controller->ForcedCursorScreenPoint.reset();
        Frame();
        const FBwClickArea* const Button = FindArea(EBwHudAction::CycleBuildWay);
        ASSERT_NE(Button, nullptr) << Case.Way;
        EXPECT_TRUE(Button->bEnabled);
        const FCanvasDrawItem* const Label = SlotText(0, Case.Label);
        ASSERT_NE(Label, nullptr) << *Case.Label;
        EXPECT_LT(Button->Box.Max.X, FindArea(EBwHudAction::BuildLevelDown)->Box.Min.X) << "left of \"-\"";
        EXPECT_TRUE(Hud->TooltipTitleShown.IsEmpty()) << "not pointed at";

        // The button's place is known only after a frame has drawn it, so hovering takes a second
        // frame.
        Controller->ForcedCursorScreenPoint = Button->Box.GetCenter();
        Frame();
        EXPECT_EQ(Hud->TooltipTitleShown, Case.Title);
        TArray<FString> Lines;
        // Passing false keeps empty lines, so the line count is exact: two ways give three lines.
        Hud->TooltipBodyShown.ParseIntoArray(Lines, "\n", false);
        if (Case.Way < 0)
        {
            ASSERT_EQ(Lines.size(), Spec.Branches.size() + 1) << "a line a way and how to choose";
            EXPECT_TRUE(Lines[0].StartsWith(Spec.Branches[0].Name.ToString()));
            EXPECT_EQ(Lines.back(), FString("Each press moves to the next; its numbers show here."));
        }
        else
        {
            EXPECT_FALSE(Lines.empty()) << "the way's words or \"The tower as it is.\"";
        }
    }
    Controller->ForcedCursorScreenPoint.reset();
}

TEST_F(HudTowerBarTest, HoveringASlotNamesItsAttackAndEachTraitAndTheFirstLetterIsAWholeCharacter)
{
    const FBwClickArea* Area = nullptr;
    Frame();
    Area = FindArea(EBwHudAction::PickTowerToBuild, OnBar[0]);
    ASSERT_NE(Area, nullptr);
    // One hover serves all the names, because the cursor stays forced to this point until the
    // reset at the end.
    Controller->ForcedCursorScreenPoint = Area->Box.GetCenter();
    UBwTowerDefinition* const Definition = Match->State()->Rules->Towers[OnBar[0]];
    const FText Kept = Definition->Spec.DisplayName;
    // A hex escape takes in every hex digit after it, so the literal is split before "clair";
    // joined up, it would read \x89c.
    const struct
    {
        const char* Name;
        const char* Initial;
    } Cases[] = {{"Ember", "E"},
                 {"\xC3\x89"
                  "clair",
                  "\xC3\x89"},
                 {"\xE2\x9C\xA8"
                  "Spark",
                  "\xE2\x9C\xA8"}};
    for (const auto& Case : Cases)
    {
        Definition->Spec.DisplayName = FText::FromString(Case.Name);
        Frame();
        const FString Name = BwGetTowerDisplayName(Definition->Spec, Hud);
        EXPECT_EQ(Hud->TooltipTitleShown, Name);
        TArray<FString> Lines;
        Hud->TooltipBodyShown.ParseIntoArray(Lines, "\n", false);
        // A tower with two traits gives three lines.
        EXPECT_EQ(Lines.size(), 1 + Definition->Spec.GetSortedTraits().size()) << "the attack and a line a trait";
        // The traits are listed in sorted order, so the last line has to open with the last sorted
        // trait's name and a bracket.
        EXPECT_TRUE(Lines.back().StartsWith(
            FString::Printf("%s (", *BwTraitDisplayName(Definition->Spec.GetSortedTraits().back().Trait))))
            << *Lines.back();
        // Without a picture of the theme's the slot shows the name's first character, all of its bytes.
        ASSERT_EQ(Name, FString(Case.Name)) << "no theme names the tower";
        EXPECT_NE(SlotText(0, Case.Initial), nullptr) << Case.Name;
    }
    // The definition belongs to the rules, so the name is put back.
    Definition->Spec.DisplayName = Kept;
    Controller->ForcedCursorScreenPoint.reset();
}
} // namespace BwHUDTowerBarTest
