#include "BwHudRecordingMatch.h"
#include "Hud/BwCardLine.h"
#include "Hud/BwCardSearchHooks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwHUDTowerCardTest
{
// The tower card with a search box that stands in for the menu screens' one: it types what the test says and
// counts the frames that place it.
class HudTowerCardTest : public FBwHudRecordingMatch
{
protected:
    void SetUp() override
    {
        FBwHudRecordingMatch::SetUp();
        Saved = BwCardSearchHooks();
        FBwCardSearchHooks& Hooks = BwCardSearchHooks();
        Hooks = FBwCardSearchHooks();
        Hooks.Show = [this](TSharedPtr<FBwViewportWidget>&, UGameViewportClient*, const FBox2D&, const FVector2D&, bool)
        { ++Placed; };
        Hooks.GetText = [this](const TSharedPtr<FBwViewportWidget>&) { return Typed; };
    }
    void TearDown() override
    {
        BwCardSearchHooks() = Saved;
        FBwHudRecordingMatch::TearDown();
    }
    float CardScroll() const
    {
        const auto Found = Hud->ScrollOffsets.find(FName("Card"));
        return Found == Hud->ScrollOffsets.end() ? 0.0f : Found->second;
    }

    FBwCardSearchHooks Saved;
    FString Typed;
    int32 Placed = 0;
};

TEST_F(HudTowerCardTest, ASearchThatChangesTakesTheCardToItsTopAndTheGraphHasNoSearch)
{
    ABwTowerBase* const Tower = BuildTower(0);
    ASSERT_NE(Tower, nullptr);
    // Every part open on a short screen: the card scrolls.
    Size = FIntPoint(1280, 360);
    Hud->bCardPartsOpen = true;
    Controller->CardTower = Tower;
    Frame();
    Frame();
    struct FCase
    {
        const char* Typed;
        bool bToTop;
    };
    const FCase Cases[] = {
        {"", false}, {"e", true}, {"E", false}, {" e ", false}, {"", true},
    };
    for (const FCase& Case : Cases)
    {
        Hud->ScrollOffsets[FName("Card")] = 1.0f;
        Typed = Case.Typed;
        Frame();
        EXPECT_EQ(CardScroll(), Case.bToTop ? 0.0f : 1.0f) << '"' << Case.Typed << '"';
    }

    // The box lies over the text card only: a graph frame leaves it unplaced, so the frame clears it.
    const int32 TextFrames = Placed;
    EXPECT_GT(TextFrames, 0);
    Hud->bCardGraphView = true;
    Frame();
    EXPECT_EQ(Placed, TextFrames) << "the graph places no search box";
    Hud->bCardGraphView = false;
    Frame();
    EXPECT_EQ(Placed, TextFrames + 1);
}

TEST_F(HudTowerCardTest, ASearchForOneFusionKeepsItsPartAndThatFusionAloneWithoutFolds)
{
    // A Marksman that has taken in a splash: its crit fuses two ways, two nested parts of one part.
    ABwTowerBase* const Tower = BuildTower(0);
    ASSERT_NE(Tower, nullptr);
    ASSERT_TRUE(Tower->Spec.HasTrait(EBwTrait::Crit));
    FBwTowerTrait Splash;
    Splash.Trait = EBwTrait::Splash;
    Splash.Tier = EBwTraitTier::Tertiary;
    Tower->Spec.Traits.push_back(Splash);
    Hud->bCardPartsOpen = true;
    Controller->CardTower = Tower;
    Frame();
    TArray<const FBwCardLine*> Fusions;
    for (const FBwCardLine& Line : Hud->CardLinesScratch)
    {
        if (Line.PartId >= 500 && Line.PartId < 600)
        {
            Fusions.push_back(&Line);
        }
    }
    ASSERT_GE(Fusions.size(), 2u) << "the crit fuses with armour pierce and splash";
    const FString Wanted = Fusions[0]->Text;
    const FString Other = Fusions[1]->Text;

    Typed = Wanted;
    Frame();
    const TArray<FBwCardLine>& Lines = Hud->CardLinesScratch;
    const auto Kept = [&](const FString& Text)
    { return std::find_if(Lines.begin(), Lines.end(), [&](const FBwCardLine& Line) { return Line.Text == Text; }); };
    const auto Header = std::find_if(Lines.begin(), Lines.end(),
                                     [](const FBwCardLine& Line) { return Line.Text.StartsWith("Crit fusions: "); });
    ASSERT_NE(Header, Lines.end()) << "the part of the fusion found stays";
    ASSERT_NE(Kept(Wanted), Lines.end());
    EXPECT_EQ(Kept(Other), Lines.end()) << "its sibling doesn't hold the words";
    // While searching no header folds: none keeps its part id.
    for (const FBwCardLine& Line : Lines)
    {
        EXPECT_EQ(Line.PartId, -1) << Line.Text.ToStdString();
    }
}
} // namespace BwHUDTowerCardTest
