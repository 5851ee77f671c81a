/*
 * Checks the rules that connect a player's choices and progress with the catalogue. Progress is
 * first summed up as a set of unlock counts, and items are then compared with those counts to
 * decide what may be worn. Choices are cleaned in two grades: one only asks whether the item
 * exists, the other also whether it is unlocked. The rest turns ids into names, colours, styles
 * and texts. An id is looked up within one kind, so a valid id in the wrong slot counts as
 * unknown.
 */
#include "WorldActors/BwCosmeticsRules.h"

#include "Profile/BwPlayerProfile.h"
#include "Rules/BwAchievementTypes.h"
#include "Rules/BwGameRules.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <utility>

namespace BwCosmeticsRulesTest
{
// Sets ComboCredit and leaves Combos alone, because the credit is what an item's combo requirement
// is held against.
FBwCosmeticUnlocks Counts(const int32 ComboCredit, const int32 Signatures = 0, const int32 Prestige = 0)
{
    FBwCosmeticUnlocks Unlocks;
    Unlocks.ComboCredit = ComboCredit;
    Unlocks.Signatures = Signatures;
    Unlocks.Prestige = Prestige;
    return Unlocks;
}
} // namespace BwCosmeticsRulesTest

TEST(BwCosmeticsRules, TheHostDropsUnknownItemsThePlayerAlsoWhatTheyHaventUnlocked)
{
    using BwCosmeticsRulesTest::Counts;
    // Known is the result of the check against the catalogue alone, Clean that of the check with
    // the unlocks as well. They differ only where an item exists but hasn't been earned.
    struct FCase
    {
        const char* Name;
        FBwCosmetics Chosen;
        FBwCosmeticUnlocks Unlocks;
        FBwCosmetics Known;
        FBwCosmetics Clean;
    };
    FBwCosmetics Diamond;
    Diamond.Ping = FName("Diamond");
    FBwCosmetics RingAsHat;
    // Thin is a real id, but a ring's. Even with every count at 99 the hat slot must come out
    // empty.
    RingAsHat.Hat = FName("Thin");
    FBwCosmetics Unknown;
    Unknown.Banner = FName("NoSuchBanner");
    FBwCosmetics Worn;
    Worn.Pen = FName("gold");
    Worn.Hat = FName("TopHat");
    Worn.TowerLook = FName("PartyHatTower");
    FBwCosmetics TooProud;
    // Prestige is a number and not an item, so it is limited and not dropped: 5000 becomes 1000
    // and -3 becomes 0. Both grades of cleaning do this.
    TooProud.Prestige = 5000;
    FBwCosmetics Humble;
    Humble.Prestige = -3;
    FBwCosmetics AtMost;
    AtMost.Prestige = 1000;
    const FCase Cases[] = {
        {"a ping the counts don't unlock", Diamond, Counts(4), Diamond, FBwCosmetics()},
        {"and once they do", Diamond, Counts(5), Diamond, Diamond},
        {"a ring's id in the hat slot", RingAsHat, Counts(99, 99, 99), FBwCosmetics(), FBwCosmetics()},
        {"an id nobody knows", Unknown, Counts(99, 99, 99), FBwCosmetics(), FBwCosmetics()},
        // Ids compare ignoring case; the gold pen needs 3 signatures, the top hat prestige 2.
        {"a pen, a hat and a look, all unlocked", Worn, Counts(0, 3, 2), Worn, Worn},
        {"a prestige past the top", TooProud, Counts(0), AtMost, AtMost},
        {"a prestige below nothing", Humble, Counts(0), FBwCosmetics(), FBwCosmetics()},
    };
    // Compares slot by slot. A new slot has to be added here too, or a difference in it would go
    // unnoticed.
    const auto Same = [](const FBwCosmetics& A, const FBwCosmetics& B)
    {
        return A.Ping == B.Ping && A.Pen == B.Pen && A.Ring == B.Ring && A.Banner == B.Banner && A.Hat == B.Hat &&
               A.TowerLook == B.TowerLook && A.Prestige == B.Prestige;
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_TRUE(Same(BwKnownCosmetics(Case.Chosen), Case.Known)) << Case.Name;
        EXPECT_TRUE(Same(BwCleanCosmetics(Case.Chosen, Case.Unlocks), Case.Clean)) << Case.Name;
    }
    // One prestige short, only the hat goes. The pen needs 3 signatures and the tower look
    // prestige 1, so both stay: each slot is judged by itself.
    FBwCosmetics NoHat = Worn;
    NoHat.Hat = NAME_None;
    EXPECT_TRUE(Same(BwCleanCosmetics(Worn, Counts(0, 3, 1)), NoHat)) << "the top hat wants prestige 2";
}

// The profile holds only the ids of earned achievements, so the rules are needed to tell which of
// them are for signature towers. Of the three signature entries in the rules just Sig1 counts:
// Sig2 has no points and Sig3 was never earned.
TEST(BwCosmeticsRules, TheUnlocksCountCombosPastTheFloorEarnedSignaturesAndPrestige)
{
    // Strong pointers keep both objects from being collected, as nothing else refers to them.
    TStrongObjectPtr<UBwPlayerProfile> Profile(NewObject<UBwPlayerProfile>());
    TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    for (const auto& [Id, Kind] :
         {std::pair("Sig1", EBwAchievementKind::SignatureTower), std::pair("Sig2", EBwAchievementKind::SignatureTower),
          std::pair("Sig3", EBwAchievementKind::SignatureTower), std::pair("Win", EBwAchievementKind::WinQuick)})
    {
        FBwAchievement Achievement;
        Achievement.Id = FName(Id);
        Achievement.Kind = Kind;
        Rules->Achievements.push_back(Achievement);
    }
    Profile->Combos = {"Slow+Splash", "Burn+Slow", "Burn+Splash"};
    // The credit is the larger of the floor and the list's length, here 10 against 3. Combos still
    // reports the real 3.
    Profile->ComboUnlockFloor = 10;
    Profile->AddEarnedAchievement(FName("Sig1"), 2);
    // An entry of an earlier version, without points, earned nothing.
    Profile->Achievements.push_back(FBwEarnedAchievement{FName("Sig2"), 0, FDateTime()});
    Profile->AddEarnedAchievement(FName("Win"), 3);
    Profile->PrestigeLevel = 2;

    const FBwCosmeticUnlocks Unlocks = BwCosmeticUnlocksOf(*Profile, *Rules);
    EXPECT_EQ(Unlocks.Combos, 3);
    EXPECT_EQ(Unlocks.ComboCredit, 10);
    EXPECT_EQ(Unlocks.Signatures, 1) << "a signature entry without points, and a win, count for nothing";
    EXPECT_EQ(Unlocks.Prestige, 2);
    // The floor unlocks the ember pen's ten combos though the list holds three.
    const FBwCosmeticItem* const Ember = BwFindCosmetic(EBwCosmeticKind::Pen, FName("Ember"));
    ASSERT_NE(Ember, nullptr);
    EXPECT_TRUE(Ember->IsUnlocked(Unlocks));
    // Violet asks for more than these counts give, so the floor doesn't open every pen.
    EXPECT_FALSE(BwFindCosmetic(EBwCosmeticKind::Pen, FName("Violet"))->IsUnlocked(Unlocks));
}

// Gives the display name of a banner, ignoring the id's case. Anything else gives an empty string,
// and so does no banner, whose default item does have a name in the catalogue.
TEST(BwCosmeticsRules, ABannerIsNamedByTheCatalogue)
{
    EXPECT_EQ(BwBannerName(FName("SignatureHunter")), "Signature Hunter");
    EXPECT_EQ(BwBannerName(FName("tinkerer")), "Tinkerer");
    EXPECT_EQ(BwBannerName(NAME_None), "") << "no banner, though the catalogue names its default";
    EXPECT_EQ(BwBannerName(FName("TopHat")), "") << "a hat is no banner";
    EXPECT_EQ(BwBannerName(FName("NoSuchBanner")), "");
}

// Prestige is named before signatures and signatures before combos, and only the first one asked
// for appears: prestige 2 with 5 combos says nothing of the combos. One of a thing has its own
// wording, and large numbers get a thousands separator.
TEST(BwCosmeticsRules, AnItemSaysTheFirstThingItNeedsAndHowToPrestigeForIt)
{
    FBwCosmeticItem Item;
    const struct
    {
        int32 Prestige;
        int32 Signatures;
        int32 Combos;
        const char* Text;
    } Cases[] = {
        {0, 0, 0, ""},
        {1, 0, 0, "Prestige once"},
        {2, 0, 5, "Reach prestige 2"},
        {0, 1, 9, "Make a signature tower"},
        {0, 3, 0, "Make 3 signature towers"},
        {0, 0, 1, "Find a combo"},
        {0, 0, 1500, "Find 1,500 combos"},
    };
    for (const auto& Case : Cases)
    {
        Item.PrestigeNeeded = Case.Prestige;
        Item.SignaturesNeeded = Case.Signatures;
        Item.CombosNeeded = Case.Combos;
        EXPECT_STREQ(*BwCosmeticRequirementText(Item).ToString(), Case.Text);
    }
    FBwCosmeticItem Hat;
    // The hat needs prestige 3 and the player has 1. The hint gives the price of the next
    // prestige, not the cost of the whole way to 3.
    Hat.PrestigeNeeded = 3;
    FBwCosmeticUnlocks Unlocks;
    Unlocks.Prestige = 1;
    EXPECT_STREQ(*BwCosmeticUnlockHint(Hat, Unlocks).ToString(),
                 "Open Skills and press Prestige. Your next one needs 400 points spent in the skill tree, and it gives "
                 "up all your skill points.");
    Unlocks.Prestige = 3;
    EXPECT_TRUE(BwCosmeticUnlockHint(Hat, Unlocks).IsEmpty()) << "unlocked";
    // A fresh item, since the loop left its last row's numbers in the old one. It is locked with
    // these empty counts, yet gives no hint, because hints only explain prestige.
    Item = FBwCosmeticItem();
    Item.CombosNeeded = 4;
    EXPECT_TRUE(BwCosmeticUnlockHint(Item, FBwCosmeticUnlocks()).IsEmpty()) << "no prestige asked";
}

// The caller's default comes back unchanged for no id or an unknown one. For rings it also comes
// back for every style but 4, even though those items have a colour of their own in the catalogue.
TEST(BwCosmeticsRules, PensHaveTheirColourRingsOnlyInTheirOwnStyle)
{
    const FLinearColor Default(0.1f, 0.2f, 0.3f, 1.0f);
    const FBwCosmeticItem* const Ember = BwFindCosmetic(EBwCosmeticKind::Pen, FName("Ember"));
    ASSERT_NE(Ember, nullptr);
    EXPECT_EQ(BwPenColour(FName("Ember"), Default), Ember->Colour);
    EXPECT_EQ(BwPenColour(NAME_None, Default), Default);
    EXPECT_EQ(BwPenColour(FName("NoSuchPen"), Default), Default);
    const FBwCosmeticItem* const Gilded = BwFindCosmetic(EBwCosmeticKind::Ring, FName("Gilded"));
    ASSERT_NE(Gilded, nullptr);
    ASSERT_EQ(Gilded->RingStyle, 4);
    EXPECT_EQ(BwRingColour(FName("Gilded"), Default), Gilded->Colour);
    // Goes through the real list, so a ring added later is held to the same rule. The default ring
    // with no id is among them.
    for (const FBwCosmeticItem& Ring : BwCosmeticsCatalogue())
    {
        if (Ring.Kind == EBwCosmeticKind::Ring && Ring.RingStyle != 4)
        {
            EXPECT_EQ(BwRingColour(Ring.Id, Default), Default) << *Ring.Id.ToString();
        }
    }
    EXPECT_TRUE(BwIsRainbow(FName("rainbow")));
    EXPECT_FALSE(BwIsRainbow(FName("Ember")));
}

// Style 0 means that no ring is drawn. Ember does exist, but as a pen, so it gives 0 like an
// unknown id.
TEST(BwCosmeticsRules, RingStylesComeFromTheRingOfTheCatalogue)
{
    struct FCase
    {
        FName Id;
        uint8 Style;
    };
    // A pen's id is no ring, and an unknown id or none draws no ring.
    const FCase Cases[] = {
        {FName("Thin"), 1}, {FName("Double"), 2},     {FName("Glow"), 3},  {FName("Gilded"), 4},
        {NAME_None, 0},     {FName("NoSuchRing"), 0}, {FName("Ember"), 0},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwRingStyle(Case.Id), Case.Style) << *Case.Id.ToString();
    }
}

TEST(BwCosmeticsRules, TheSixSlotsComeInTheLockersOrder)
{
    using K = EBwCosmeticKind;
    const std::span<const EBwCosmeticKind> Slots = BwCosmeticSlots();
    const TArray<EBwCosmeticKind> Expected = {K::Ping, K::Pen, K::Ring, K::Banner, K::Hat, K::TowerLook};
    // Copied into an array because a std::span has no comparison of its own.
    EXPECT_EQ(TArray<EBwCosmeticKind>(Slots.begin(), Slots.end()), Expected);
}
