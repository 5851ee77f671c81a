/*
 * Checks cosmetics, prestige, the pricing grant and the tower tree's gates against the default
 * rules. BwSelfTestCosmetics drives it all, with a separate profile for most topics so that points
 * and ranks don't mix. The exception is profile B: CheckPrestige brings it to prestige 1, and the
 * later hat and hint checks read their unlocks from it, so that call has to come first. Each topic
 * reports to Tally by itself, and a failed one doesn't stop the rest; only missing rules or a
 * missing signature achievement end the run early.
 */
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwAchievementTypes.h"
#include "Rules/BwCosmetics.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwSkillTypes.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSettingsSelfTest.h"
#include "Theme/BwDefaultGameModeRules.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwCosmeticsRules.h"

#include <algorithm>
#include <limits>
#include <set>

namespace BwSettingsSelfTestLockerPrivate
{
using EKind = EBwCosmeticKind;

// Narrows a 64-bit difference of points for printing and comparing. A value out of range stops at
// the nearest 32-bit limit instead of wrapping to a wrong sign.
int32 Clamp32(const int64 Value)
{
    return static_cast<int32>(
        std::clamp<int64>(Value, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
}

// Returns a raw pointer that nothing holds yet. Callers put it straight into a TStrongObjectPtr,
// which keeps garbage collection from taking the profile in the middle of a check.
UBwPlayerProfile* NewProfile()
{
    return NewObject<UBwPlayerProfile>();
}

// Prestige: refused before 200 are spent, then taken, banking the unspent points too. Leaves the profile at
// prestige 1.
void CheckPrestige(FBwSelfTestTally& Tally, const UBwGameRules& Rules, UBwPlayerProfile& B)
{
    // Gives plenty of points before anything is spent, so the refusal below comes from too little
    // spent and not from too little earned.
    B.AddEarnedAchievement(FName("Test.PrestigePoints"), 2000);
    // The order of the terms matters: TryPrestige runs only if less than 200 * (0 + 1) is spent,
    // and the level is read after it to show that the refused call changed nothing.
    const bool bRefused =
        B.GetSkillPointsSpent(Rules) < 200 * (B.PrestigeLevel + 1) && !B.TryPrestige(Rules) && B.PrestigeLevel == 0;
    // Gates are ignored here, since only the amount spent matters to this check.
    BwSelfTestBuyRanks(B, Rules, 200, [](FName) { return true; });
    // These three must be read before TryPrestige, which clears the ranks and banks the points
    // they are compared with.
    const int32 SpentBefore = B.GetSkillPointsSpent(Rules);
    const int32 LeftBefore = B.GetSkillPointsToSpend(Rules);
    const int32 EarnedBefore = B.GetSkillPointsEarned(Rules);
    const bool bTaken = B.TryPrestige(Rules);
    const int32 LeftAfter = B.GetSkillPointsToSpend(Rules);
    // The bank must hold spent and unspent together. For example, 2000 earned with 201 spent
    // leaves 1799; all 2000 are banked, so 2000 earned less 2000 banked leaves 0 to spend.
    const bool bReset = B.SkillRanks.empty() && B.GetSkillPointsSpent(Rules) == 0 &&
                        B.PrestigePoints == LeftBefore + SpentBefore && B.GetSkillPointsEarned(Rules) == EarnedBefore;
    // The level is 1 by now, so the threshold works out as 200 * (1 + 1) = 400, against 0 spent
    // after the reset.
    const bool bNextNeeds400 = B.GetSkillPointsSpent(Rules) < 200 * (B.PrestigeLevel + 1);
    Tally.Check(bRefused && SpentBefore >= 200 && LeftBefore > 0 && bTaken && B.PrestigeLevel == 1 && LeftAfter == 0 &&
                    bReset && bNextNeeds400,
                FString::Printf("prestige: refused before 200 spent (%s); with %d spent, prestige %d (%s), %d points "
                                "left before and %d after (it takes the unspent too), ranks reset and points earned "
                                "kept (%s), the next needs 400 (%s)",
                                BwSelfTestYesOrNo(bRefused), SpentBefore, B.PrestigeLevel, bTaken ? "taken" : "REFUSED",
                                LeftBefore, LeftAfter, BwSelfTestYesOrNo(bReset), BwSelfTestYesOrNo(bNextNeeds400)));
}

// Prestige in debt banks what was earned, not what was spent.
void CheckPrestigeInDebt(FBwSelfTestTally& Tally, const UBwGameRules& Rules)
{
    const TStrongObjectPtr<UBwPlayerProfile> Profile(NewProfile());
    Profile->AddEarnedAchievement(FName("Test.DebtPoints"), 250);
    UBwPlayerProfile* const Own = Profile.Get();
    // Buys up to 300 on a grant of 250. Ranks are set without regard to what was earned, which is
    // how the profile gets into debt; the check insists that Earned is below Spent.
    BwSelfTestBuyRanks(*Own, Rules, 300,
                       [Own, &Rules](const FName Node) {
                           return Rules.IsSkillNodeOpen(Node, [Own](const FName Id) { return Own->GetSkillRank(Id); });
                       });
    const int32 Spent = Profile->GetSkillPointsSpent(Rules);
    const int32 Earned = Profile->GetSkillPointsEarned(Rules);
    const bool bTaken = Profile->TryPrestige(Rules);
    // Worked out by hand in 64 bits, so a remaining debt would show as a negative number. With 250
    // earned and 300 spent, banking 250 leaves 0, while banking 300 would leave -50.
    const int32 Left = Clamp32(static_cast<int64>(Profile->GetSkillPointsEarned(Rules)) - Profile->PrestigePoints -
                               Profile->GetSkillPointsSpent(Rules));
    Tally.Check(Earned < Spent && bTaken && Profile->PrestigePoints == Earned && Left == 0,
                FString::Printf("prestige in debt: %d spent against %d earned gives up %d (what it earned), %d left "
                                "after",
                                Spent, Earned, Profile->PrestigePoints, Left));
}

// The move to tier prices grants once, and a respec neither grants again nor takes the grant back.
void CheckPricingGrant(FBwSelfTestTally& Tally, const UBwGameRules& Rules)
{
    const TStrongObjectPtr<UBwPlayerProfile> C(NewProfile());
    C->AddEarnedAchievement(FName("Test.GrantPoints"), 600);
    // The same three ranks are bought again after the respec below. They must match, or the points
    // left at the end can't be compared with those at the start.
    C->SetSkillRank(FName("Mastery.Marksman"), 6);
    C->SetSkillRank(FName("Stat.CritRate"), 6);
    C->SetSkillRank(FName("Stat.ChainRange"), 5);
    C->EnemySkillScore = 30 * static_cast<int64>(Rules.ScorePerSkillPoint);
    C->SetEnemySkillRank(FName("Enemy.Armour"), 5);

    int64 OldCost = 0;
    for (const FBwSkillRank& Rank : C->SkillRanks)
    {
        // The old price is taken as the tier 1 cost of the rank, whatever the node.
        OldCost += Rules.GetSkillRankCost(1, Rank.Rank);
    }
    const int32 LeftAtOldPrices = Clamp32(C->GetSkillPointsEarned(Rules) - OldCost);
    // The enemies' points get the same treatment: what would be left if Armour's rank 5 still cost
    // the tier 1 price.
    const int32 EnemyBefore =
        Clamp32(static_cast<int64>(C->GetEnemySkillPointsEarned(Rules)) - Rules.GetSkillRankCost(1, 5));
    // Must be read before the grant. At the new prices the same ranks cost more, so this has to be
    // lower than LeftAtOldPrices; otherwise there would be nothing to grant.
    const int32 ToSpendBefore = C->GetSkillPointsToSpend(Rules);
    // The grant makes up the difference in price. If the ranks cost 60 before and 90 now, 600
    // earned leaves 540 at the old prices and 510 at the new, so a grant of 30 brings it back to
    // 540.
    const bool bFirst = C->MigrateSkillPricing(Rules);
    const int32 Grant = C->PricingGrant;
    // The second call must return false: a profile already moved to the new prices gets nothing
    // more.
    const bool bSecond = C->MigrateSkillPricing(Rules);
    // Stands in for a respec. With only one node bought back, the ranks cost less than when the
    // grant was made, and a grant worked out again from them would differ.
    C->SkillRanks.clear();
    C->SetSkillRank(FName("Mastery.Marksman"), 6);
    const bool bRespecKept = !C->MigrateSkillPricing(Rules) && C->PricingGrant == Grant;
    C->SetSkillRank(FName("Stat.CritRate"), 6);
    C->SetSkillRank(FName("Stat.ChainRange"), 5);
    const int32 ToSpendNow = C->GetSkillPointsToSpend(Rules);
    // Nothing is added by hand for the enemies' grant, so this equals EnemyBefore only if the
    // profile's own totals already count it.
    const int32 EnemyLeft =
        Clamp32(static_cast<int64>(C->GetEnemySkillPointsEarned(Rules)) - C->GetEnemySkillPointsSpent(Rules));
    Tally.Check(ToSpendBefore < LeftAtOldPrices && bFirst && !bSecond && bRespecKept && Grant > 0 &&
                    ToSpendNow == LeftAtOldPrices && EnemyLeft == EnemyBefore && C->EnemyPricingGrant > 0 &&
                    C->GetSkillRank(FName("Stat.CritRate")) == 6,
                FString::Printf("grant difference: %d points left at the old prices, %d now after a grant of %d (and "
                                "%d enemy points; %d left of them, %d before), once only, kept through a respec",
                                LeftAtOldPrices, ToSpendNow, Grant, C->EnemyPricingGrant, EnemyLeft, EnemyBefore));
}

// MigrateSkillPricing returns true even when it grants nothing, because marking the profile is a
// change too. Without that mark, ranks bought later at the new prices could still be taken for old
// ones.
void CheckNewProfile(FBwSelfTestTally& Tally, const UBwGameRules& Rules)
{
    const TStrongObjectPtr<UBwPlayerProfile> Fresh(NewProfile());
    const bool bChanged = Fresh->MigrateSkillPricing(Rules);
    Tally.Check(bChanged && Fresh->PricingGrant == 0 && Fresh->SkillPricing == 1,
                "a new profile with no ranks is marked and granted nothing");
}

// The skill tree's gates: a node opens once its parent holds the ranks it asks for, and claims and plans never
// reach past a shut one.
void CheckSkillGates(FBwSelfTestTally& Tally, const UBwGameRules& Rules)
{
    const FName CritRate("Stat.CritRate");
    const FName ArmorPierce("Stat.ArmorPierce");
    const FName ChainRange("Stat.ChainRange");
    const FName FireRate("Stat.FireRateBonus");
    const FBwSkillNode* const Crit = Rules.FindSkillNode(CritRate);
    const FBwSkillNode* const Chain = Rules.FindSkillNode(ChainRange);
    const FBwSkillNode* const ChainParent = Chain ? Rules.FindSkillNode(Chain->LinkedFrom) : nullptr;
    // The tests run from left to right, so Crit is known to exist before its LinkedFrom is read,
    // and ChainParent before its Id. The steps below rely on these nodes without testing again.
    if (!Crit || !Rules.FindSkillNode(ArmorPierce) || !Chain || !Rules.FindSkillNode(FireRate) || !ChainParent ||
        Crit->LinkedFrom.IsNone() || ChainParent->Id != FName("Stat.ChainDamageKept"))
    {
        Tally.Check(false, "the tree's gates need Crit rate, Armour pierce, Chain range, Chain damage kept and the "
                           "Beacon's Fire rate in the skill tree");
        return;
    }
    TMap<FName, int32> Ranks;
    // A node not listed has rank 1, untrained. The map is captured by reference, so Open sees each
    // change made to Ranks between the steps below.
    const auto RankOf = [&Ranks](const FName Node)
    {
        const auto Found = Ranks.find(Node);
        return Found == Ranks.end() ? 1 : Found->second;
    };
    const auto Open = [&Rules, &RankOf](const FName Node) { return Rules.IsSkillNodeOpen(Node, RankOf); };

    const bool bShutUntrained = !Open(CritRate);
    // RanksToOpen counts bought ranks, while the map holds ranks that start at 1. With 3 to open,
    // rank 3 is only two bought and stays shut; rank 4 opens it.
    Ranks[Crit->LinkedFrom] = Crit->RanksToOpen;
    const bool bShutBelow = !Open(CritRate);
    Ranks[Crit->LinkedFrom] = Crit->RanksToOpen + 1;
    const bool bOpenAt = Open(CritRate);
    const FBwSkillNode* const Pierce = Rules.FindSkillNode(ArmorPierce);
    // Armour pierce hangs from the same parent, so the rank that opened Crit rate must open it as
    // well.
    const bool bPierceBeside = Pierce->LinkedFrom == Crit->LinkedFrom && Open(ArmorPierce);

    const bool bChainShut = !Open(ChainRange);
    // Opens Chain range's parent but buys no rank in it. The parent being open is not enough;
    // Chain range waits for ranks bought in the parent itself.
    Ranks[ChainParent->LinkedFrom] = ChainParent->RanksToOpen + 1;
    const bool bParentOpen = Open(ChainParent->Id);
    const bool bChainStillShut = !Open(ChainRange);
    Ranks[ChainParent->Id] = Chain->RanksToOpen + 1;
    const bool bChainOpen = Open(ChainRange);
    // The direct parent keeps its ranks and only the node above it goes back to untrained. Chain
    // range must shut all the same, so a gate depends on the whole path and not just on one link.
    Ranks[ChainParent->LinkedFrom] = 1;
    const bool bChainShutAgain = !Open(ChainRange);

    // Asked with each node at rank 1, so this one must be open without any training.
    const bool bFireRateOpen = Rules.IsSkillNodeOpen(FireRate, [](FName) { return 1; });
    // The parent is listed last and at rank 2, one bought where Crit rate asks for 3. Crit rate is
    // dropped for that, and Chain range because its parent isn't in the claim, so one of the three
    // entries remains.
    const TArray<FBwSkillRank> Claim{{CritRate, 5}, {ChainRange, 5}, {Crit->LinkedFrom, 2}};
    const TArray<FBwSkillRank> Kept = Rules.FilterOpenRanks(Claim);
    const bool bClaimKeepsParent = Kept.size() == 1 && Kept[0].Node == Crit->LinkedFrom;
    bool bPlansOpen = true;
    for (const int32 Points : {25, 100})
    {
        // The second argument, 0, selects the towers' tree. A plan passes when the filter drops
        // none of its ranks.
        const TArray<FBwSkillRank> Planned = Rules.PlanSkillRanks(Points, 0);
        bPlansOpen = bPlansOpen && Rules.FilterOpenRanks(Planned).size() == Planned.size();
    }
    Tally.Check(
        bShutUntrained && bShutBelow && bOpenAt && bPierceBeside && bChainShut && bParentOpen && bChainStillShut &&
            bChainOpen && bChainShutAgain && bFireRateOpen && bClaimKeepsParent && bPlansOpen && Crit->RanksToOpen == 3,
        FString::Printf(
            "the tree's gates: Crit rate shut untrained (%s) and at %d mastery ranks (%s), open at %d (%s) with Armour "
            "pierce beside it (%s); Chain range shut until its parent has %d (%s; parent open %s, still shut %s, then "
            "%s), shut again with the mastery untrained (%s); the Beacon's Fire rate open (%s); a claim skipping the "
            "tree keeps %d of 3; 25 and 100 points spread only into open nodes (%s)",
            BwSelfTestYesOrNo(bShutUntrained), Crit->RanksToOpen - 1, BwSelfTestYesOrNo(bShutBelow), Crit->RanksToOpen,
            BwSelfTestYesOrNo(bOpenAt), BwSelfTestYesOrNo(bPierceBeside), Chain->RanksToOpen,
            BwSelfTestYesOrNo(bChainShut), BwSelfTestYesOrNo(bParentOpen), BwSelfTestYesOrNo(bChainStillShut),
            bChainOpen ? "open" : "STILL SHUT", BwSelfTestYesOrNo(bChainShutAgain), BwSelfTestYesOrNo(bFireRateOpen),
            static_cast<int32>(Kept.size()), BwSelfTestYesOrNo(bPlansOpen)));
}
} // namespace BwSettingsSelfTestLockerPrivate

void BwSelfTestCosmetics(FBwSelfTestTally& Tally)
{
    using namespace BwSettingsSelfTestLockerPrivate;

    FString Error;
    const UBwGameRules* const Rules = BwLoadDefaultRules(Error);
    const FBwAchievement* Signature = nullptr;
    if (Rules)
    {
        // Takes the first achievement of this kind, by kind and not by id, so the check doesn't
        // depend on which tower the rules list first.
        const auto Found =
            std::find_if(Rules->Achievements.begin(), Rules->Achievements.end(),
                         [](const FBwAchievement& Each) { return Each.Kind == EBwAchievementKind::SignatureTower; });
        Signature = Found == Rules->Achievements.end() ? nullptr : &*Found;
    }
    // Covers missing rules as well, since Signature stays null without them; from here on Rules
    // can be dereferenced.
    if (!Signature)
    {
        Tally.Check(false, FString::Printf(
                               "the locker's checks need the rules and a signature tower's achievement (%s)", *Error));
        return;
    }

    // 1. A first signature tower unlocks the star ping.
    const TStrongObjectPtr<UBwPlayerProfile> A(NewProfile());
    const FBwCosmeticItem* const Star = BwFindCosmetic(EKind::Ping, FName("Star"));
    // Must be read before the achievement is added, or it couldn't show that the signature tower
    // made the change. A missing Star gives false here and fails the check without a crash.
    const bool bLockedBefore = Star && !Star->IsUnlocked(BwCosmeticUnlocksOf(*A, *Rules));
    A->AddEarnedAchievement(Signature->Id, 1);
    // Three different pairs, to match the count of 3 expected below.
    for (const char* const Combo : {"0-1", "1-2", "2-3"})
    {
        A->AddCombo(Combo);
    }
    const FBwCosmeticUnlocks AUnlocks = BwCosmeticUnlocksOf(*A, *Rules);
    const bool bUnlockedAfter = Star && Star->IsUnlocked(AUnlocks);
    Tally.Check(bLockedBefore && bUnlockedAfter && AUnlocks.Signatures == 1 && AUnlocks.Combos == 3 &&
                    BwPingShapeOf(FName("Star")) == 1,
                FString::Printf("a first signature tower unlocks the star ping (locked before: %s, after: %s; %d "
                                "signature, %d combos)",
                                BwSelfTestYesOrNo(bLockedBefore), bUnlockedAfter ? "unlocked" : "STILL LOCKED",
                                AUnlocks.Signatures, AUnlocks.Combos));

    // 2. What is worn, and what the host keeps of a joiner's choice.
    FBwCosmetics Choice;
    // Covers the different outcomes in one choice: Star and Thin may be worn, Rainbow exists but
    // is still locked, and NoSuchBanner doesn't exist.
    Choice.Ping = FName("Star");
    Choice.Pen = FName("Rainbow");
    Choice.Ring = FName("Thin");
    Choice.Banner = FName("NoSuchBanner");
    // BwCleanCosmetics gets the unlocks and drops both locked and unknown items. BwKnownCosmetics
    // gets only the choice, so it can't judge locks and drops just the unknown banner; that is why
    // the pen differs between the two.
    const FBwCosmetics Worn = BwCleanCosmetics(Choice, AUnlocks);
    const FBwCosmetics Kept = BwKnownCosmetics(Choice);
    Tally.Check(Worn.Ping == FName("Star") && Worn.Ring == FName("Thin") && Worn.Pen.IsNone() && Worn.Banner.IsNone() &&
                    Kept.Pen == FName("Rainbow") && Kept.Banner.IsNone(),
                FString::Printf("worn: %s ping, %s ring, the every-colour pen %s (41 signatures), a banner the game "
                                "hasn't got %s; the host keeps the pen (%s)",
                                *Worn.Ping.ToString(), *Worn.Ring.ToString(), Worn.Pen.IsNone() ? "dropped" : "KEPT",
                                Worn.Banner.IsNone() ? "dropped" : "KEPT", Kept.Pen.IsNone() ? "DROPPED" : "kept"));

    // 3 to 6. Prestige, prestige in debt, the pricing grant and a new profile.
    const TStrongObjectPtr<UBwPlayerProfile> B(NewProfile());
    // Has to run before BUnlocks is taken below, since the hats and hints expect B at prestige 1.
    // The other three checks make their own profiles and leave B alone.
    CheckPrestige(Tally, *Rules, *B);
    CheckPrestigeInDebt(Tally, *Rules);
    CheckPricingGrant(Tally, *Rules);
    CheckNewProfile(Tally, *Rules);

    // 7. The hats prestige 1 wears.
    const FBwCosmeticUnlocks BUnlocks = BwCosmeticUnlocksOf(*B, *Rules);
    // Pairs a hat that needs prestige 2 with a tower look that prestige 1 may wear. Each slot is
    // judged by itself, so the hat must be dropped while the tower look stays.
    FBwCosmetics TopHat;
    TopHat.Hat = FName("TopHat");
    TopHat.TowerLook = FName("PartyHatTower");
    FBwCosmetics PartyHat;
    PartyHat.Hat = FName("PartyHat");
    PartyHat.TowerLook = FName("PartyHatTower");
    const FBwCosmetics TopHatWorn = BwCleanCosmetics(TopHat, BUnlocks);
    const FBwCosmetics PartyHatWorn = BwCleanCosmetics(PartyHat, BUnlocks);
    const FBwCosmeticItem* const TopHatItem = BwFindCosmetic(EKind::Hat, FName("TopHat"));
    // If the item is missing the text stays empty, and the comparison below fails instead of
    // dereferencing null.
    const FString TopHatNeeds = TopHatItem ? BwCosmeticRequirementText(*TopHatItem).ToString() : FString();
    const bool bPartyHat = PartyHatWorn.Hat == FName("PartyHat");
    const bool bPartyTower = TopHatWorn.TowerLook == FName("PartyHatTower");
    const bool bTopHatDropped = TopHatWorn.Hat.IsNone();
    // Also checks the looks themselves: the party hat has something to draw, and the empty name,
    // no hat, has nothing.
    Tally.Check(
        bTopHatDropped && bPartyTower && bPartyHat && TopHatNeeds.Equals("Reach prestige 2", ESearchCase::IgnoreCase) &&
            !BwHatLook(FName("PartyHat")).empty() && BwHatLook(FName()).empty(),
        FString::Printf("prestige 1 wears the party hat (%s) and the party hat tower (%s), not the top hat (%s: "
                        "\"%s\")",
                        bPartyHat ? "yes" : "DROPPED", bPartyTower ? "yes" : "DROPPED",
                        bTopHatDropped ? "dropped" : "KEPT", *TopHatNeeds));

    // 8. Hints of locked items.
    const FString TopHatHint = TopHatItem ? BwCosmeticUnlockHint(*TopHatItem, BUnlocks).ToString() : FString();
    const FBwCosmeticItem* const PartyHatItem = BwFindCosmetic(EKind::Hat, FName("PartyHat"));
    const FBwCosmeticItem* const Crown = BwFindCosmetic(EKind::Ping, FName("Crown"));
    // The hint must name 400, which is 200 * (1 + 1) for the prestige after B's first. An empty
    // hint has two causes here: the party hat is already unlocked, while the crown is locked by
    // signature towers and not by prestige.
    Tally.Check(TopHatHint.Contains("Skills") && TopHatHint.Contains("400") && PartyHatItem && Crown &&
                    BwCosmeticUnlockHint(*PartyHatItem, BUnlocks).IsEmpty() &&
                    BwCosmeticUnlockHint(*Crown, BUnlocks).IsEmpty(),
                FString::Printf("the locked top hat's hint points to Skills and the 400 the next prestige needs "
                                "(\"%s\"); the unlocked party hat and a locked ping have none",
                                *TopHatHint));

    // 9. The skill tree's gates.
    CheckSkillGates(Tally, *Rules);

    // 10. The locker: a free plain look for every kind, and no id twice within a kind.
    bool bPlainLooks = true;
    bool bNoTwice = true;
    for (const EKind Slot : BwCosmeticSlots())
    {
        // The empty name stands for the plain look. It must exist in each slot and need no combos,
        // signatures or prestige, so a slot always has something to fall back on.
        const FBwCosmeticItem* const Plain = BwFindCosmetic(Slot, FName());
        bPlainLooks = bPlainLooks && Plain && Plain->CombosNeeded == 0 && Plain->SignaturesNeeded == 0 &&
                      Plain->PrestigeNeeded == 0;
        // A new set for each slot, because two kinds may share an id and only a repeat within one
        // kind counts.
        std::set<FName> Ids;
        for (const FBwCosmeticItem& Item : BwAllCosmetics())
        {
            // Items of other kinds pass without being inserted. For the slot's own kind, insert
            // reports false on a repeated id, and the flag then stays false.
            bNoTwice = bNoTwice && (Item.Kind != Slot || Ids.insert(Item.Id).second);
        }
    }
    const FString CrownNeeds = Crown ? BwCosmeticRequirementText(*Crown).ToString() : FString();
    Tally.Check(bPlainLooks && bNoTwice && CrownNeeds.Equals("Make 20 signature towers", ESearchCase::IgnoreCase),
                FString::Printf("each kind has its free plain look (%s) and no id twice (%s); the crown ping says "
                                "\"%s\"",
                                BwSelfTestYesOrNo(bPlainLooks), BwSelfTestYesOrNo(bNoTwice), *CrownNeeds));
}
