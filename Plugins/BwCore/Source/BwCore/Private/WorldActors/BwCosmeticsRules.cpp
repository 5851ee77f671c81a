/*
 * Checks what a player wears against the catalogue and turns stored ids into colours, styles and
 * texts. Counts go from the profile through BwCosmeticUnlocksOf into IsUnlocked; a choice goes
 * through BwKnownCosmetics, which drops ids the catalogue lacks, and BwCleanCosmetics, which also
 * drops what isn't earned. The look-ups rest on BwFindCosmetic, where NAME_None stands for a
 * kind's default item. Nothing is remembered between calls.
 */
#include "WorldActors/BwCosmeticsRules.h"

#include "Profile/BwPlayerProfile.h"
#include "Rules/BwAchievementTypes.h"
#include "Rules/BwGameRules.h"

#include <algorithm>

namespace BwCosmeticsRulesPrivate
{
constexpr int32 MostPrestige = 1000;
} // namespace BwCosmeticsRulesPrivate

// BwKnownCosmetics and BwCleanCosmetics loop over this list, so a kind missing from it would pass
// both unchecked.
std::span<const EBwCosmeticKind> BwCosmeticSlots()
{
    static constexpr EBwCosmeticKind Slots[] = {EBwCosmeticKind::Ping, EBwCosmeticKind::Pen,
                                                EBwCosmeticKind::Ring, EBwCosmeticKind::Banner,
                                                EBwCosmeticKind::Hat,  EBwCosmeticKind::TowerLook};
    return Slots;
}

bool FBwCosmeticItem::IsUnlocked(const FBwCosmeticUnlocks& Unlocks) const
{
    // All three have to hold. A requirement of 0 is met by any count that isn't negative, which
    // leaves the default items open to everyone.
    return Unlocks.ComboCredit >= CombosNeeded && Unlocks.Signatures >= SignaturesNeeded &&
           Unlocks.Prestige >= PrestigeNeeded;
}

// The reference leads into the caller's struct, so writing to it changes the choice. A new kind
// needs a case here, or its writes would land in the ping slot.
FName& BwCosmeticSlotOf(FBwCosmetics& Cosmetics, const EBwCosmeticKind Kind)
{
    switch (Kind)
    {
    case EBwCosmeticKind::Pen:
        return Cosmetics.Pen;
    case EBwCosmeticKind::Ring:
        return Cosmetics.Ring;
    case EBwCosmeticKind::Banner:
        return Cosmetics.Banner;
    case EBwCosmeticKind::Hat:
        return Cosmetics.Hat;
    case EBwCosmeticKind::TowerLook:
        return Cosmetics.TowerLook;
    default:
        return Cosmetics.Ping;
    }
}

// Searches from the front. The kind is compared as well because the id alone would find the
// classic ping for an empty pen slot. The pointer leads into the lasting catalogue, so callers may
// keep it and must not free it.
const FBwCosmeticItem* BwFindCosmetic(const EBwCosmeticKind Kind, const FName Id)
{
    const TArray<FBwCosmeticItem>& Catalogue = BwCosmeticsCatalogue();
    const auto Found =
        std::find_if(Catalogue.begin(), Catalogue.end(),
                     [Kind, Id](const FBwCosmeticItem& Item) { return Item.Kind == Kind && Item.Id == Id; });
    return Found != Catalogue.end() ? &*Found : nullptr;
}

FBwCosmeticUnlocks BwCosmeticUnlocksOf(const UBwPlayerProfile& Profile, const UBwGameRules& Rules)
{
    FBwCosmeticUnlocks Unlocks;
    Unlocks.Combos = static_cast<int32>(Profile.Combos.size());
    // With 4 combos found and a floor of 15 the credit is 15, which opens the Crosshair ping,
    // while Combos still says 4.
    Unlocks.ComboCredit = std::max(Unlocks.Combos, Profile.ComboUnlockFloor);
    // Counted over the rules' achievements and not the profile's points, so points for an id these
    // rules don't have add nothing.
    Unlocks.Signatures =
        static_cast<int32>(std::count_if(Rules.Achievements.begin(), Rules.Achievements.end(),
                                         [&Profile](const FBwAchievement& Achievement)
                                         {
                                             return Achievement.Kind == EBwAchievementKind::SignatureTower &&
                                                    Profile.GetAchievementPoints(Achievement.Id) > 0;
                                         }));
    Unlocks.Prestige = Profile.PrestigeLevel;
    return Unlocks;
}

FBwCosmetics BwKnownCosmetics(const FBwCosmetics& Cosmetics)
{
    using namespace BwCosmeticsRulesPrivate;
    FBwCosmetics Known = Cosmetics;
    for (const EBwCosmeticKind Kind : BwCosmeticSlots())
    {
        FName& Slot = BwCosmeticSlotOf(Known, Kind);
        // An empty slot finds its kind's default item and stays as it is. This catches unknown ids
        // and ids of another kind, such as TopHat in the pen slot.
        if (!BwFindCosmetic(Kind, Slot))
        {
            Slot = NAME_None;
        }
    }
    Known.Prestige = std::clamp(Known.Prestige, 0, MostPrestige);
    return Known;
}

// With a ComboCredit of 12 the Ember pen (10) stays and the Violet one (25) falls back to the
// default. The choice's own Prestige is only clamped; the unlock test reads the one in Unlocks.
FBwCosmetics BwCleanCosmetics(const FBwCosmetics& Cosmetics, const FBwCosmeticUnlocks& Unlocks)
{
    FBwCosmetics Clean = BwKnownCosmetics(Cosmetics);
    for (const EBwCosmeticKind Kind : BwCosmeticSlots())
    {
        FName& Slot = BwCosmeticSlotOf(Clean, Kind);
        const FBwCosmeticItem* const Item = BwFindCosmetic(Kind, Slot);
        if (!Item || !Item->IsUnlocked(Unlocks))
        {
            Slot = NAME_None;
        }
    }
    return Clean;
}

const FString& BwBannerName(const FName BannerId)
{
    static const FString None;
    // None is turned away before the search because the catalogue has a banner item without an id,
    // and its name, "No banner", would come back.
    const FBwCosmeticItem* const Banner =
        BannerId.IsNone() ? nullptr : BwFindCosmetic(EBwCosmeticKind::Banner, BannerId);
    return Banner ? Banner->DisplayName : None;
}

// Names one requirement even if an item had several; in the catalogue no item has more than one. A
// count of 1 has its own wording: Star reads "Make a signature tower", Burst "Make 5 signature
// towers".
FText BwCosmeticRequirementText(const FBwCosmeticItem& Item)
{
    if (Item.PrestigeNeeded >= 1)
    {
        return Item.PrestigeNeeded == 1
                   ? NSLOCTEXT("BwCosmetics", "OnePrestige", "Prestige once")
                   : FText::Format(NSLOCTEXT("BwCosmetics", "Prestige", "Reach prestige {0}"), Item.PrestigeNeeded);
    }
    if (Item.SignaturesNeeded >= 1)
    {
        return Item.SignaturesNeeded == 1
                   ? NSLOCTEXT("BwCosmetics", "OneSignature", "Make a signature tower")
                   : FText::Format(NSLOCTEXT("BwCosmetics", "Signatures", "Make {0} signature towers"),
                                   Item.SignaturesNeeded);
    }
    if (Item.CombosNeeded >= 1)
    {
        return Item.CombosNeeded == 1
                   ? NSLOCTEXT("BwCosmetics", "OneCombo", "Find a combo")
                   : FText::Format(NSLOCTEXT("BwCosmetics", "Combos", "Find {0} combos"), Item.CombosNeeded);
    }
    return FText::GetEmpty();
}

FText BwCosmeticUnlockHint(const FBwCosmeticItem& Item, const FBwCosmeticUnlocks& Unlocks)
{
    if (Item.PrestigeNeeded < 1 || Item.IsUnlocked(Unlocks))
    {
        return FText::GetEmpty();
    }
    // The profile's prestige asks 200 more points spent in the tree at each level.
    const int32 Needed = 200 * std::max(Unlocks.Prestige, 0) + 200;
    // At prestige 0 this says 200 points, at prestige 2 it says 600. The figure is for the
    // player's next level, whichever level the item asks for.
    return FText::Format(NSLOCTEXT("BwCosmetics", "PrestigeHint",
                                   "Open Skills and press Prestige. Your next one needs {0} points spent in the skill "
                                   "tree, and it gives up all your skill points."),
                         Needed);
}

FLinearColor BwPenColour(const FName Pen, const FLinearColor& Default)
{
    // None must not reach the search: the default pen's item is white, and that would replace the
    // caller's colour.
    const FBwCosmeticItem* const Item = Pen.IsNone() ? nullptr : BwFindCosmetic(EBwCosmeticKind::Pen, Pen);
    return Item ? Item->Colour : Default;
}

FLinearColor BwRingColour(const FName Ring, const FLinearColor& Default)
{
    constexpr uint8 Gilded = 4;
    // The search can't give null here, as style 4 comes back only when the same id was found among
    // the rings. Gilded has to stay equal to that ring's style in the catalogue.
    return BwRingStyle(Ring) == Gilded ? BwFindCosmetic(EBwCosmeticKind::Ring, Ring)->Colour : Default;
}

bool BwIsRainbow(const FName Pen)
{
    // BwPenColour gives this pen a fixed catalogue colour like any other, so code that draws the
    // changing colours has to ask here too.
    return Pen == FName("Rainbow");
}

uint8 BwPingShapeOf(const FName Ping)
{
    // None needs no case of its own: it finds the classic ping, whose shape is 0, the same as for
    // a failed search.
    const FBwCosmeticItem* const Item = BwFindCosmetic(EBwCosmeticKind::Ping, Ping);
    return Item ? Item->PingShape : 0;
}

uint8 BwRingStyle(const FName Ring)
{
    const FBwCosmeticItem* const Item = Ring.IsNone() ? nullptr : BwFindCosmetic(EBwCosmeticKind::Ring, Ring);
    return Item ? Item->RingStyle : 0;
}
