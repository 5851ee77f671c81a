// The tower window's controls for several selected towers: their levels and a level each's cost, upgrade all and
// max, sell them, their ways when they stand at their branch point, and merge them all.

#include "Hud/BwHUD.h"

#include "Hud/BwKeptText.h"
#include "Hud/BwNumberTexts.h"
#include "Hud/BwTowerPlanKey.h"
#include "Hud/BwTraitColour.h"
#include "Players/BwGameState.h"
#include "Players/BwKeyBindings.h"
#include "Players/BwPendingMergeView.h"
#include "Players/BwPermissions.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwTowerSpec.h"
#include "TowerNumbers/BwPlanUpgradeAll.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <limits>

namespace BwHUDTowerGroupPrivate
{
const FLinearColor Warning(1.0f, 0.55f, 0.35f, 1.0f);
const FLinearColor MergeGreen(0.3f, 0.9f, 0.3f, 1.0f);

// Pairs each tower's spec with its tier in the order given, so index 2 in a plan made from the
// result is Towers[2]. The specs are borrowed by pointer, not copied: use the list at once, while
// the towers are alive.
TArray<FBwTowerAtLevel> AtLevels(const TArray<ABwTowerBase*>& Towers)
{
    TArray<FBwTowerAtLevel> Levels;
    Levels.reserve(Towers.size());
    for (const ABwTowerBase* const Tower : Towers)
    {
        Levels.push_back({&Tower->Spec, Tower->Tier});
    }
    return Levels;
}

// How many towers a plan of tower indices levels up, sorted in a scratch array kept between frames.
int32 DistinctTowers(const TArray<int32>& Plan, TArray<int32>& Scratch)
{
    // std::unique drops only neighbouring repeats, hence the sort: a plan of 2, 0, 2, 1 becomes 0,
    // 1, 2 and gives 3.
    Scratch.assign(Plan.begin(), Plan.end());
    std::sort(Scratch.begin(), Scratch.end());
    return static_cast<int32>(std::unique(Scratch.begin(), Scratch.end()) - Scratch.begin());
}

// Where the group's kept texts go: the lines and buttons, then a way's button each.
constexpr int32 GroupWaySlot = 8;
// Slots 0 to 5 hold the levels, upgrade, max, sell, ways and merge texts. The ways start at
// GroupWaySlot, which leaves 16 - 8 = 8 slots for them, so a new line's slot has to stay below 8.
constexpr int32 GroupTextSlots = 16;

// Folds one value into a running hash. The old hash is shifted in too, so the order of the calls
// counts; unsigned overflow simply wraps.
uint64 Mix(uint64 Hash, const uint64 Value)
{
    Hash ^= Value + 0x9e3779b97f4a7c15ull + (Hash << 6) + (Hash >> 2);
    return Hash;
}

// What merging them all would take, asked of the controller again only when what it reads changed.
void GatherMergeAll(const ABwGameState& GameState, const ABwPlayerController& Controller,
                    const TArray<ABwTowerBase*>& Towers, FBwTowerGroup& Out)
{
    // The towers' ids, levels, places (the beams) and owners move the registry's counter; the pending merges and
    // the selected tower that leads are mixed in beside it.
    uint64 Key = Mix(BwTowerPlanKey(Towers, GameState.Rules.Get(), 0x6d657267u),
                     static_cast<uint64>(Controller.SelectedTower.IsValid() ? Controller.SelectedTower->SimId + 1 : 0));
    for (const FBwPendingMergeView& Merge : GameState.PendingMerges)
    {
        Key = Mix(Mix(Key, static_cast<uint64>(static_cast<uint32>(Merge.Id))), Merge.Partners.size());
        Key = Mix(Key, static_cast<uint64>(Merge.First ? Merge.First->SimId + 1 : 0));
        for (const TObjectPtr<ABwTowerBase>& Partner : Merge.Partners)
        {
            // Adding 1 keeps a tower whose SimId is 0 apart from an empty pointer, which goes in
            // as 0.
            Key = Mix(Key, static_cast<uint64>(Partner ? Partner->SimId + 1 : 0));
        }
    }
    // The flag covers the first call, when no key has been stored yet. On a match the three merge
    // fields in Out still hold the last answer.
    if (Out.bMergeAllKept && Key == Out.MergeAllKey)
    {
        return;
    }
    const FBwMergeAllPreview Preview = Controller.PreviewMergeAll();
    Out.bCanMergeAll = Preview.bCanMerge;
    Out.MergeAllPartners = Preview.Partners;
    Out.bMergeAllNeedsBeam = Preview.bNeedsBeam;
    Out.MergeAllKey = Key;
    Out.bMergeAllKept = true;
}
} // namespace BwHUDTowerGroupPrivate

// Fills Out for GetTowerGroupHeight and DrawTowerGroup, so it runs before both. One pass over the
// towers renews the tiers, the sale and the two tower lists on every call. The merge answer and
// the upgrade plans stay in Out, each behind a key, so the caller has to hand in the same Out from
// frame to frame for them to be reused.
void ABwHUD::GatherTowerGroup(const ABwGameState& GameState, const ABwPlayerController& Controller,
                              const TArray<ABwTowerBase*>& Towers, FBwTowerGroup& Out) const
{
    using namespace BwHUDTowerGroupPrivate;
    // The lists keep their room and the plans their key between frames.
    Out.Upgradable.clear();
    Out.WayTowers.clear();
    Out.bAllAtBranch = false;
    Out.bDifferentWays = false;
    Out.Ways = 0;
    Out.SellCount = 0;
    Out.SellTotal = 0;
    const ABwPlayerState* const Player = BwGetPlayerState(&Controller);
    const UBwGameRules* const Rules = GameState.Rules.Get();
    // Starts from the opposite extremes so that the first tower replaces both: tiers 2, 4 and 3
    // give 2 and 4. An empty list would leave the extremes in place, but the window gathers a
    // group only for two or more towers.
    Out.LowTier = std::numeric_limits<int32>::max();
    Out.HighTier = std::numeric_limits<int32>::min();
    for (ABwTowerBase* const Tower : Towers)
    {
        Out.LowTier = std::min(Out.LowTier, Tower->Tier);
        Out.HighTier = std::max(Out.HighTier, Tower->Tier);
        if (BwPermissions::MaySell(Tower, Player))
        {
            ++Out.SellCount;
            Out.SellTotal = BwSaturatingAdd(Out.SellTotal, Tower->GetSellValue());
        }
        // A tower in a pending merge is left out of the plans even if the upgrade itself would be
        // allowed.
        if (!BwPermissions::CheckTowerAction(EBwTowerAction::Upgrade, Tower, Player).IsRefusal() &&
            !GameState.FindPendingMergeFor(Tower))
        {
            Out.Upgradable.push_back(Tower);
        }
        if (Tower->IsChoosingBranch() && Tower->HasNextLevel() &&
            !BwPermissions::CheckTowerAction(EBwTowerAction::ChooseWay, Tower, Player).IsRefusal())
        {
            // The first tower that can choose sets the kind, and a later one joins only if its
            // branches match. One way index then means the same branch for every tower in
            // WayTowers, which the way plans and buttons count on.
            if (Out.WayTowers.empty() || Tower->Spec.HasSameBranches(Out.WayTowers.front()->Spec))
            {
                Out.WayTowers.push_back(Tower);
            }
            else
            {
                Out.bDifferentWays = true;
            }
        }
    }
    // std::all_of is true for an empty list, so without the first test a group with nothing to
    // upgrade would be told to pick a way.
    Out.bAllAtBranch = !Out.Upgradable.empty() &&
                       std::all_of(Out.Upgradable.begin(), Out.Upgradable.end(),
                                   [](const ABwTowerBase* Tower) { return Tower->Spec.IsBranchPointAt(Tower->Tier); });
    Out.Ways = Out.WayTowers.empty() ? 0 : static_cast<int32>(Out.WayTowers.front()->Spec.Branches.size());
    // Has to come before the early return below, which skips the rest while the upgrade plans are
    // current; the merge answer has a key of its own.
    GatherMergeAll(GameState, Controller, Towers, Out);
    const int64 Gold = GameState.GetGoldFor(Controller.PlayerState.Get());
    // The plans go stale with the gold or any upgradable tower's id, level, way or spec and the rules.
    const uint64 Key = Mix(Mix(BwTowerPlanKey(Out.Upgradable, Rules, 0), static_cast<uint64>(Gold)),
                           static_cast<uint64>(Out.Upgradable.size()));
    // The plans hold indices into Upgradable, which was just rebuilt. They can be reused only
    // because the key covers that list's towers and its size along with the gold.
    if (Out.bPlansKept && Key == Out.PlanKey)
    {
        return;
    }
    const TArray<FBwTowerAtLevel> Levels = AtLevels(Out.Upgradable);
    Out.PlanA = BwPlanUpgradeAll(Levels, Gold, false, Rules, Out.CostA);
    Out.PlanB = BwPlanUpgradeAll(Levels, Gold, true, Rules, Out.CostB);
    // Planned without a limit on gold, so the price on the levels line doesn't shrink when the
    // player is short of it.
    Out.PlanEach = BwPlanUpgradeAll(Levels, std::numeric_limits<int64>::max(), false, Rules, Out.CostEach);
    Out.PlanKey = Key;
    Out.bPlansKept = true;
}

// Has to match DrawTowerGroup's steps, since the window reserves this height before anything is
// drawn. Without ways it is the levels line L, then 6 + 30 + 6 + 30 + 6 = 78 times S for two
// button rows and their gaps. With S at 1 and L at 24 that is 102, and a ways strip adds 24 + 30 +
// 12 = 66.
float ABwHUD::GetTowerGroupHeight(const FBwTowerGroup& Group) const
{
    const float S = UIScale;
    const float L = ScaleWithText(24.0f, 1.0f);
    const float Way =
        !Group.WayTowers.empty() ? L + 30.0f * S + 12.0f * S : (Group.bDifferentWays ? L + 6.0f * S : 0.0f);
    return L + 60.0f * S + 18.0f * S + Way;
}

// Draws top down from Y0 and hands each button its action as it goes. Group must have been
// gathered for these same Towers in this frame, because its plans refer to towers by index. A row
// added or resized here has to be counted in GetTowerGroupHeight as well.
void ABwHUD::DrawTowerGroup(const ABwGameState& GameState, ABwPlayerController& Controller,
                            const TArray<ABwTowerBase*>& Towers, const FBwTowerGroup& Group, const float X,
                            const float Y0, const float Inner)
{
    using namespace BwHUDTowerGroupPrivate;
    const float S = UIScale;
    const float L = ScaleWithText(24.0f, 1.0f);
    const float Pad = 12.0f * S;
    const float H = 30.0f * S;
    const bool bModifier = Controller.IsModifierHeld();
    const int32 Count = static_cast<int32>(Towers.size());

    // 1. Levels.
    // The texts are printed into strings kept between frames: drawn every frame, they needn't allocate.
    TArray<FString>& Texts = TowerGroupTexts;
    // Sized before any reference is taken: Levels, Max, Upgrade and Label refer to strings inside
    // this array, and a later resize could leave them dangling.
    Texts.resize(GroupTextSlots);
    const FString Each = BwCountText(static_cast<double>(Group.CostEach));
    FString& Levels = Texts[0];
    if (Group.LowTier == Group.HighTier)
    {
        BwPrintfInto(Levels, "All at level %d  |  a level each: %s gold", Group.LowTier, *Each);
    }
    else
    {
        BwPrintfInto(Levels, "Levels %d to %d  |  a level each: %s gold", Group.LowTier, Group.HighTier, *Each);
    }
    DrawLabel(Levels, X, Y0, TextColor, FitTextSize(Levels, 0.9f, Inner), 0, true);

    // 2. Upgrade, max and sell.
    const float Y1 = Y0 + L + 6.0f * S;
    // Pad is two gaps of 6 * S, so three buttons and their gaps fill Inner exactly. For S = 1 and
    // Inner = 312, B is 100 and the buttons start at 0, 106 and 212.
    const float B = (Inner - Pad) / 3.0f;
    const char* const Placeholder = Group.bAllAtBranch ? "pick a way" : "no gold";
    // K counts towers while MaxCount counts plan entries, because a plan may name a tower more
    // than once: entries 0, 0, 1 show as "Max 3" though only two towers gain.
    const int32 K = DistinctTowers(Group.PlanA, DistinctScratch);
    const FString CostA = BwCountText(static_cast<double>(Group.CostA));
    const FString CostB = BwCountText(static_cast<double>(Group.CostB));
    const int32 MaxCount = static_cast<int32>(Group.PlanB.size());
    FString& Max = Texts[2];
    if (!Group.PlanB.empty())
    {
        BwPrintfInto(Max, "Max %d: %s", MaxCount, *CostB);
    }
    else
    {
        BwPrintfInto(Max, "Max: %s", Placeholder);
    }
    FString& Upgrade = Texts[1];
    bool bUpgrade = false;
    if (bModifier)
    {
        // Max has to be printed before this copy. Both buttons then show the same text, but this
        // one keeps its own action.
        Upgrade = Max;
        bUpgrade = !Group.PlanB.empty();
    }
    else if (!Group.PlanA.empty())
    {
        if (K == Count)
        {
            BwPrintfInto(Upgrade, "Upgrade all: %s", *CostA);
        }
        else
        {
            BwPrintfInto(Upgrade, "Upgrade %d: %s", K, *CostA);
        }
        bUpgrade = true;
    }
    else
    {
        BwPrintfInto(Upgrade, "Upgrade all: %s", Placeholder);
    }
    DrawButton(Upgrade, X, Y1, B, H, EBwHudAction::UpgradeSelection, 0, bUpgrade, false, {},
               BwKeyNameFor(FName("Upgrade")));
    DrawButton(Max, X + B + 6.0f * S, Y1, B, H, EBwHudAction::UpgradeSelectionMax, 0, !Group.PlanB.empty(), false);
    // The card gets Upgradable because these plans index into that list, not into Towers. It
    // passes -1 where the way buttons pass their way.
    if (IsMouseOver(X, Y1, B, H))
    {
        DrawUpgradeAllCard(GameState, Group.Upgradable, bModifier ? Group.PlanB : Group.PlanA,
                           bModifier ? Group.CostB : Group.CostA, bModifier, -1);
    }
    else if (IsMouseOver(X + B + 6.0f * S, Y1, B, H))
    {
        DrawUpgradeAllCard(GameState, Group.Upgradable, Group.PlanB, Group.CostB, true, -1);
    }
    const float SellX = X + 2.0f / 3.0f * (Inner - Pad) + Pad;
    if (Group.SellCount >= 1)
    {
        BwPrintfInto(Texts[3], "Sell %d: +%s", Group.SellCount, *BwCountText(static_cast<double>(Group.SellTotal)));
        DrawButton(Texts[3], SellX, Y1, B, H, EBwHudAction::SellSelection, 0, true, false, {},
                   BwKeyNameFor(FName("Sell")));
    }
    else
    {
        BwPrintfInto(Texts[3], "None yours to sell");
        DrawButton(Texts[3], SellX, Y1, B, H, EBwHudAction::SellSelection, 0, false, false);
    }

    // 3. Ways.
    const float Y2 = Y1 + H + 6.0f * S;
    float Next = Y2;
    if (!Group.WayTowers.empty())
    {
        const int32 WayCount = static_cast<int32>(Group.WayTowers.size());
        FString& Line = Texts[4];
        if (WayCount == Count)
        {
            BwPrintfInto(Line, "All %d choose their way:", Count);
        }
        else
        {
            BwPrintfInto(Line, "%d of them choose their way:", WayCount);
        }
        DrawLabel(Line, X, Y2, TextColor, FitTextSize(Line, 0.9f, Inner), 0, true);
        const int64 Gold = GameState.GetGoldFor(Controller.PlayerState.Get());
        // The plans go stale with the gold, the modifier, or any tower's id, level, way or spec and the rules.
        const uint64 Key =
            Mix(Mix(BwTowerPlanKey(Group.WayTowers, GameState.Rules.Get(), 0), static_cast<uint64>(Gold)),
                bModifier ? 1u : 0u);
        // MaxPlan is worked out only while the modifier is held, so the modifier is part of the
        // key: pressing it changes the key and fills MaxPlan before the loop below reads it. The
        // size test catches a cache that is still empty or was made for another number of ways.
        if (Key != WayPlanKey || static_cast<int32>(WayPlanCache.size()) != Group.Ways)
        {
            WayPlanCache.assign(static_cast<size_t>(Group.Ways), FBwWayPlan());
            const TArray<FBwTowerAtLevel> Levels = BwHUDTowerGroupPrivate::AtLevels(Group.WayTowers);
            for (int32 Way = 0; Way < Group.Ways; ++Way)
            {
                FBwWayPlan& Plan = WayPlanCache[Way];
                Plan.Plan = BwPlanUpgradeAll(Levels, Gold, false, GameState.Rules.Get(), Plan.Cost, Way);
                if (bModifier)
                {
                    Plan.MaxPlan = BwPlanUpgradeAll(Levels, Gold, true, GameState.Rules.Get(), Plan.MaxCost, Way);
                }
            }
            WayPlanKey = Key;
        }
        const float Y3 = Y2 + L;
        const float Width = (Inner - 6.0f * S * static_cast<float>(Group.Ways - 1)) / static_cast<float>(Group.Ways);
        const ABwTowerBase& First = *Group.WayTowers.front();
        for (int32 Way = 0; Way < Group.Ways; ++Way)
        {
            const FBwWayPlan& Plan = WayPlanCache[Way];
            const FString& Name = First.Spec.Branches[Way].Name.ToString();
            const int32 T = DistinctTowers(Plan.Plan, DistinctScratch);
            const TArray<int32>& Current = bModifier ? Plan.MaxPlan : Plan.Plan;
            // Ways 0 to 7 get slots 8 to 15; the clamp makes a further way reuse slot 15 instead
            // of writing past the array.
            FString& Label = Texts[GroupWaySlot + std::min(Way, GroupTextSlots - GroupWaySlot - 1)];
            if (!Current.empty() && bModifier)
            {
                BwPrintfInto(Label, "%s Max %d: %s", *Name, static_cast<int32>(Plan.MaxPlan.size()),
                             *BwCountText(static_cast<double>(Plan.MaxCost)));
            }
            else if (!Current.empty() && T == WayCount)
            {
                BwPrintfInto(Label, "%s x%d: %s", *Name, T, *BwCountText(static_cast<double>(Plan.Cost)));
            }
            else if (!Current.empty())
            {
                BwPrintfInto(Label, "%s %d of %d: %s", *Name, T, WayCount,
                             *BwCountText(static_cast<double>(Plan.Cost)));
            }
            else
            {
                // With no plan to price, the label shows what this way costs the first tower
                // alone, not the group.
                BwPrintfInto(Label, "%s: needs %s", *Name,
                             *BwCountText(static_cast<double>(First.GetNextLevelCost(Way))));
            }
            const TOptional<EBwTrait> Primary = First.Spec.GetBranchPrimaryTrait(Way);
            const float WayX = X + static_cast<float>(Way) * (Width + 6.0f * S);
            DrawButton(Label, WayX, Y3, Width, H, EBwHudAction::UpgradeSelectionWay, Way, !Current.empty(), false,
                       Primary ? BwTraitColour(*Primary) : AccentColor);
            if (IsMouseOver(WayX, Y3, Width, H))
            {
                DrawUpgradeAllCard(GameState, Group.WayTowers, Current, bModifier ? Plan.MaxCost : Plan.Cost, bModifier,
                                   Way);
            }
        }
        Next = Y3 + H + Pad;
    }
    else if (Group.bDifferentWays)
    {
        const FString Line = "They offer different ways: choose for one kind at a time.";
        DrawLabel(Line, X, Y2, Warning, FitTextSize(Line, 0.9f, Inner), 0, true);
        Next = Y2 + L + 6.0f * S;
    }

    // 4. Merge them all.
    const ABwTowerBase* const Source = Controller.MergeSourceTower.Get();
    // While a merge list is open and its source tower is still there, two buttons take the place
    // of the merge-all row, hence the return. The source isn't among MergePartners, so 3 partners
    // read as "Merge 4 now"; with no partner the button is disabled.
    if (Controller.bMergeList && Source)
    {
        const float Half = (Inner - 6.0f * S) / 2.0f;
        DrawButton(FString::Printf("Merge %d now", static_cast<int32>(Controller.MergePartners.size()) + 1), X, Next,
                   Half, H, EBwHudAction::MergeSelection, 0, !Controller.MergePartners.empty(), true, MergeGreen);
        DrawButton("Cancel merge", X + Half + 6.0f * S, Next, Half, H, EBwHudAction::DropTowerInHand, 0, true, false,
                   MergeGreen, BwKeyNameFor(FName("Merge")));
        return;
    }
    if (Group.bCanMergeAll)
    {
        BwPrintfInto(Texts[5], "Merge all %d: preview", Group.MergeAllPartners + 1);
        DrawButton(Texts[5], X, Next, Inner, H, EBwHudAction::MergeSelection, 0, true, false, MergeGreen,
                   BwKeyNameFor(FName("Merge")));
    }
    else
    {
        BwPrintfInto(Texts[5], "%s",
                     Group.bMergeAllNeedsBeam ? "Merge all: needs a beam" : "Merge all: pick two of yours");
        DrawButton(Texts[5], X, Next, Inner, H, EBwHudAction::MergeSelection, 0, false, false, MergeGreen);
    }
}
