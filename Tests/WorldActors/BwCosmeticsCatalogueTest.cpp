/*
 * Pins down the fixed list of cosmetic items and the small lookups beside it: kind names, hat
 * shapes and hat heights. Items are checked by their position in the list, so adding or moving one
 * shifts the indices in several tests at once. Each kind has a default item without an id, which
 * costs nothing. Lookups given something they don't know answer with a fallback or with nothing,
 * and the tests hold them to that.
 */
#include "WorldActors/BwCosmeticsCatalogue.h"

#include <gtest/gtest.h>

namespace BwCosmeticsCatalogueTestPrivate
{
// One expected item. A null Id stands for NAME_None, the mark of a kind's default, because an
// FName can't be made from a null string here.
struct FItemCase
{
    size_t Index;
    EBwCosmeticKind Kind;
    const char* Id;
    const char* DisplayName;
    int32 Combos;
    int32 Signatures;
    int32 Prestige;
};

// Samples from every kind and not the whole list. In each row at most one of the three
// requirements is above zero.
const FItemCase ItemCases[] = {
    {0, EBwCosmeticKind::Ping, nullptr, "Classic", 0, 0, 0},
    {3, EBwCosmeticKind::Ping, "Crosshair", "Crosshair", 15, 0, 0},
    {5, EBwCosmeticKind::Ping, "Crown", "Crown", 0, 20, 0},
    {7, EBwCosmeticKind::Pen, "White", "Chalk white", 3, 0, 0},
    {12, EBwCosmeticKind::Pen, "Rainbow", "Every colour", 0, 41, 0},
    {16, EBwCosmeticKind::Ring, "Glow", "Glowing ring", 0, 15, 0},
    {22, EBwCosmeticKind::Banner, "SignatureHunter", "Signature Hunter", 0, 20, 0},
    {26, EBwCosmeticKind::Hat, "TopHat", "Top hat", 0, 0, 2},
    {28, EBwCosmeticKind::Hat, "VikingHelm", "Viking helm", 0, 0, 4},
    {29, EBwCosmeticKind::TowerLook, nullptr, "The theme's", 0, 0, 0},
    {30, EBwCosmeticKind::TowerLook, "PartyHatTower", "Party hat tower", 0, 0, 1},
};
} // namespace BwCosmeticsCatalogueTestPrivate

TEST(BwCosmeticsCatalogueTest, ItemsStandInTheLockersOrderWithTheirRequirements)
{
    const TArray<FBwCosmeticItem>& Items = BwCosmeticsCatalogue();
    ASSERT_EQ(Items.size(), 31u);
    for (const auto& Case : BwCosmeticsCatalogueTestPrivate::ItemCases)
    {
        const FBwCosmeticItem& Item = Items[Case.Index];
        EXPECT_EQ(Item.Kind, Case.Kind) << Case.Index;
        EXPECT_EQ(Item.Id, Case.Id ? FName(Case.Id) : NAME_None) << Case.Index;
        EXPECT_EQ(Item.DisplayName, FString(Case.DisplayName)) << Case.Index;
        EXPECT_EQ(Item.CombosNeeded, Case.Combos) << Case.Index;
        EXPECT_EQ(Item.SignaturesNeeded, Case.Signatures) << Case.Index;
        EXPECT_EQ(Item.PrestigeNeeded, Case.Prestige) << Case.Index;
    }
    // The same address twice means that one list is shared, so pointers to its items stay good
    // between calls.
    EXPECT_EQ(&Items, &BwCosmeticsCatalogue()) << "made once";
}

TEST(BwCosmeticsCatalogueTest, EachKindHasOneFreeDefaultWithNoId)
{
    // One counter for each kind, indexed by the enum's value from 0 to 5. A seventh kind needs a
    // larger array, or the count would write past its end.
    int32 Defaults[6] = {};
    for (const FBwCosmeticItem& Item : BwCosmeticsCatalogue())
    {
        if (Item.Id.IsNone())
        {
            ++Defaults[static_cast<int32>(Item.Kind)];
            // A single sum covers all three requirements, as none of them is negative.
            EXPECT_EQ(Item.CombosNeeded + Item.SignaturesNeeded + Item.PrestigeNeeded, 0) << *Item.DisplayName;
        }
    }
    for (const int32 Count : Defaults)
    {
        EXPECT_EQ(Count, 1);
    }
}

TEST(BwCosmeticsCatalogueTest, ColoursShapesAndStylesAreWhereTheyBelong)
{
    const TArray<FBwCosmeticItem>& Items = BwCosmeticsCatalogue();
    EXPECT_TRUE(Items[8].Colour.Equals(FLinearColor(1.0f, 0.78f, 0.25f, 1.0f))) << "gold leaf";
    EXPECT_TRUE(Items[17].Colour.Equals(FLinearColor(1.0f, 0.78f, 0.25f, 1.0f))) << "the gilded ring";
    EXPECT_TRUE(Items[16].Colour.Equals(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f))) << "other rings are white";
    // Item 4 has ping shape 4, but item 17 has ring style 4: the styles are numbered within their
    // kind and not by place in the list.
    EXPECT_EQ(Items[4].PingShape, 4);
    EXPECT_EQ(Items[17].RingStyle, 4);
    EXPECT_EQ(Items[20].PingShape + Items[20].RingStyle, 0) << "a banner has neither";
}

TEST(BwCosmeticsCatalogueTest, AHatItemIsWhiteAndAsksOnlyForPrestige)
{
    const FBwCosmeticItem Item = BwMakeHatItem(FName("Fez"), "Fez", 7);
    EXPECT_EQ(Item.Kind, EBwCosmeticKind::Hat);
    EXPECT_EQ(Item.Id, FName("Fez"));
    EXPECT_EQ(Item.PrestigeNeeded, 7);
    EXPECT_EQ(Item.CombosNeeded + Item.SignaturesNeeded, 0);
    EXPECT_TRUE(Item.Colour.Equals(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)));
}

// The kind is kept as a plain number so that the last row can pass 200, which is no kind at all
// and falls back to the first name. Key and text are checked apart, since the key finds the
// translation and may be shorter than what is shown.
TEST(BwCosmeticsCatalogueTest, KindNamesAreTheLockersTexts)
{
    struct FCase
    {
        uint8 Kind;
        const char* Key;
        const char* Text;
    };
    const FCase Cases[] = {
        {0, "Pings", "Pings"},
        {1, "Pens", "Pens"},
        {2, "Rings", "Rings under your towers"},
        {3, "Banners", "Banners"},
        {4, "Hats", "Hats on your towers"},
        {5, "TowerLooks", "Tower looks"},
        {200, "Pings", "Pings"},
    };
    for (const FCase& Case : Cases)
    {
        const FText Name = BwCosmeticKindName(static_cast<EBwCosmeticKind>(Case.Kind));
        EXPECT_EQ(Name.GetNamespace(), FString("BwCosmetics"));
        // Widened to int32 because a uint8 would be printed as a character.
        EXPECT_EQ(Name.GetKey(), FString(Case.Key)) << int32(Case.Kind);
        EXPECT_EQ(Name.ToString(), FString(Case.Text)) << int32(Case.Kind);
    }
}

TEST(BwCosmeticsCatalogueTest, HatLooksAreBuiltFromThreeShapes)
{
    for (const char* const Hat : {"PartyHat", "TopHat", "WizardHat", "VikingHelm"})
    {
        EXPECT_EQ(BwHatLook(FName(Hat)).size(), 3u) << Hat;
    }
    for (const FBwHatShapeLayer& Layer : BwHatLook(FName("TopHat")))
    {
        EXPECT_EQ(Layer.Shape, EBwBasicShape::Cylinder);
    }
    const TArray<FBwHatShapeLayer>& Helm = BwHatLook(FName("VikingHelm"));
    // The helm's last two layers are a mirrored pair: opposite sides on Y, and rolls of 40 and
    // -40.
    EXPECT_EQ(Helm[1].Offset.Y, -Helm[2].Offset.Y);
    EXPECT_EQ(Helm[1].Rotation.Roll, 40.0);
    EXPECT_EQ(Helm[2].Rotation.Roll, -40.0);
    EXPECT_EQ(BwHatLook(FName("PartyHat"))[0].Shape, EBwBasicShape::Cone);
}

// The top is the maximum over a hat's layers, each taken as its height plus its reach above that:
// 1.45 + 0.175 = 1.625 for the party hat. A name that is no hat, even one a single character
// longer than a real one, gives 0.
TEST(BwCosmeticsCatalogueTest, HatTopsAreTheHighestShapesTop)
{
    struct FCase
    {
        FName Hat;
        float Top;
    };
    const FCase Cases[] = {
        {FName("PartyHat"), 1.625f},  // the bobble: 1.45 + 0.175
        {FName("TopHat"), 0.96f},     // the crown: 0.51 + 0.45
        {FName("WizardHat"), 2.025f}, // the star: 1.9 + 0.125
        {FName("VikingHelm"), 0.8f},  // the horns: 0.45 + 0.35
        {NAME_None, 0.0f},
        {FName("Gold"), 0.0f},
        {FName("partyhat2"), 0.0f},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_NEAR(BwHatTop(Case.Hat), Case.Top, 1e-5) << *Case.Hat.ToString();
    }
    // An unknown hat has an empty look, so whoever walks the layers draws nothing and needs no
    // check of its own.
    EXPECT_TRUE(BwHatLook(FName("Gold")).empty());
    EXPECT_TRUE(BwHatLook(NAME_None).empty());
}
