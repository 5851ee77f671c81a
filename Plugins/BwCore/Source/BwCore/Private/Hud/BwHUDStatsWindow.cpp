// The tower numbers window, "Stats": for the shown tower every number with where it comes from, for the player's
// or everyone's towers a ranking by damage with what each did, for the team how its towers split the four jobs and
// which is short, and the bestiary of the enemies met. Worded from live state, kept while what it reads stays.

#include "Hud/BwHUD.h"
#include "Hud/BwNumberRows.h"

#include "AI/BwTowerMeasures.h"
#include "Engine/Canvas.h"
#include "Hash/Crc.h"
#include "Hash/TypeHash.h"
#include "Hud/BwDpsTexts.h"
#include "Hud/BwNumberTexts.h"
#include "Hud/BwTowerPlanKey.h"
#include "Hud/BwTowerTexts.h"
#include "Hud/BwTraitColour.h"
#include "Players/BwEnemyIntroductions.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwAITypes.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwTowerDps.h"
#include "TowerNumbers/BwTraitTexts.h"
#include "WorldActors/BwAuraSourceViews.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace BwHUDStatsWindowPrivate
{
// Builds the rows of one of several views and draws them in a scrolling window. DrawStatsWindow
// picks the view, takes a key over what it reads from StatsContentKey, and only when that key
// differs from the kept one calls the matching Build method and wraps the texts again. The
// content, the line layouts and the row heights stay in members between frames, and drawing reads
// those. A figure newly used in a Build method must therefore go into the key as well, or the
// window goes on showing the old one.
const FName StatsKey("Stats");
const FLinearColor ShortColour(1.0f, 0.55f, 0.35f, 1.0f);
const FBwDpsTarget StandardTarget{0.0f, 0.2f, 0.0f, 1.0f};
// Only fills in the wording of the damage row. It isn't passed to BwTowerDps, so changing it here
// changes the text and not the figure.
constexpr int32 GroupSize = 5;

// Anything but 1 takes the ending, 0 included: "0 towers", "1 tower".
const char* Plural(const int64 Count)
{
    return Count == 1 ? "" : "s";
}

// Changes the letters a to z only and leaves every other byte alone, so accented letters stay as
// they are.
FString Capitals(const FString& Text)
{
    FString Upper = Text;
    for (int32 Index = 0; Index < Upper.Len(); ++Index)
    {
        if (Upper[Index] >= 'a' && Upper[Index] <= 'z')
        {
            Upper[Index] = static_cast<char>(Upper[Index] - 'a' + 'A');
        }
    }
    return Upper;
}

FString Joined(const TArray<FString>& Parts, const char* Separator)
{
    return FString::Join(Parts, Separator);
}

// Towers counted per giver of an aura or a Reach for this frame; only looked up, never walked.
using FGiverCounts = std::unordered_map<const ABwTowerBase*, int32>;

// Each tower lists those that affect it; this turns the lists round into a count per giver. A
// giver that no longer exists is passed over, and one that affects nobody gets no entry, so a
// lookup that fails means 0.
void CountGivers(const TArray<ABwTowerBase*>& Towers, const bool bReach, FGiverCounts& Out)
{
    for (const ABwTowerBase* const Tower : Towers)
    {
        for (const FBwAuraSourceView& View : bReach ? Tower->GetReachSourceViews() : Tower->GetAuraSourceViews())
        {
            if (const ABwTowerBase* const Giver = View.Tower.Get())
            {
                ++Out[Giver];
            }
        }
    }
}
} // namespace BwHUDStatsWindowPrivate

// The rules set a shortest time between attacks, which is a highest rate: 0.5 s allows 2 attacks a
// second, so 2.7 becomes 2 and 1.5 stays. Without rules, with the scaling off or with a time of 0
// or less, the rate comes back unchanged.
float BwTamedAttackRate(const float Rate, const UBwGameRules* const Rules)
{
    if (!Rules || !Rules->Tamed.bOn || Rules->Tamed.FireFloorSeconds <= 0.0f)
    {
        return Rate;
    }
    const float Floor = 1.0f / Rules->Tamed.FireFloorSeconds;
    return Floor < Rate ? Floor : Rate;
}

// Keeps the order of the entries. Enemies are matched by VisualId, and entries without an enemy
// are dropped.
TArray<FBwBestiaryEntry> BwFilterMetEnemies(const TArray<FBwBestiaryEntry>& Entries, const TSet<FName>& Met)
{
    TArray<FBwBestiaryEntry> Result;
    for (const FBwBestiaryEntry& Entry : Entries)
    {
        if (Entry.Enemy && Met.contains(Entry.Enemy->VisualId))
        {
            Result.push_back(Entry);
        }
    }
    return Result;
}

// Stable, so towers with equal damage, such as new ones at 0, keep the order they came in and
// don't swap places in the ranking.
void BwSortTowersByDamage(TArray<ABwTowerBase*>& Towers)
{
    std::stable_sort(Towers.begin(), Towers.end(),
                     [](const ABwTowerBase* A, const ABwTowerBase* B)
                     { return A->GetTotalDamage() > B->GetTotalDamage(); });
}

FString BwResourceName(const UBwThemeDataAsset* const Theme)
{
    if (!Theme || Theme->ResourceName.IsEmpty())
    {
        return "Gold";
    }
    return Theme->ResourceName.ToString();
}

// Words one tower's figures, each with a second line on how it comes about. The tower must have a
// spec. One without a delivery gets no attack, damage or range rows, only its traits and its
// resource row.
void ABwHUD::BuildThisTowerNumbers(ABwTowerBase& Tower, const UBwGameRules* const Rules,
                                   const UBwThemeDataAsset* const Theme, FBwNumberContent& Out)
{
    using namespace BwHUDStatsWindowPrivate;
    const FBwTowerStats Stats = Tower.GetStats();
    const FBwTowerSpec& Spec = Tower.Spec;
    Out.bThisTower = true;
    Out.Header = FString::Printf("%s%s, %s. Each number, and where it comes from.", *BwTowerNameWithDefault(Spec, this),
                                 *Spec.BranchSuffix(), *Spec.LevelLabel(Tower.Tier));
    if (Spec.Delivery != EBwDelivery::None)
    {
        // An interval of 0 gives a rate of 0, and Spill is then 1, so neither division meets a 0.
        const float Level = Stats.FireInterval > 0.0f ? 1.0f / Stats.FireInterval : 0.0f;
        const float Aura = Tower.GetAuraBonus();
        const float Ramp = Tower.RampBonus;
        const float Tired = static_cast<float>(Tower.Tired);
        // The bonuses multiply. An interval of 0.5 s gives 2 a second; an aura of 0.25, tiredness
        // of 10 and a ramp of 0.2 make it 2 x 1.25 x 0.9 x 1.2 = 2.7.
        const float Rate = Level * (1.0f + Aura) * (1.0f - Tired / 100.0f) * (1.0f + Ramp);
        const float Shown = BwTamedAttackRate(Rate, Rules);
        // What the limit on the rate holds back goes into each hit, so the damage over time stays
        // the same: 2.7 held to 2 gives 1.35, and a hit of 10 is shown as 13.5.
        const float Spill = Shown > 0.0f ? Rate / Shown : 1.0f;

        FBwNumberRow Attacks;
        Attacks.Label = "ATTACKS";
        Attacks.Value = FString::Printf("%s a second", *BwStatNumberText(Shown));
        TArray<FString> Parts{FString::Printf("%s a second at its level", *BwStatNumberText(Level))};
        if (Aura > 0.0f)
        {
            Parts.push_back(FString::Printf("+%.0f%% from auras", Aura * 100.0f));
        }
        if (Ramp > 0.0f)
        {
            Parts.push_back(FString::Printf("+%.0f%% ramping up", Ramp * 100.0f));
        }
        if (Tired > 0.0f)
        {
            Parts.push_back(FString::Printf("-%.0f%% tired (Fatigue)", Tired));
        }
        // The small margin over 1 keeps rounding in the division from being reported as a limit.
        if (Shown > 0.0f && Spill > 1.001f)
        {
            Parts.push_back(FString::Printf("held to %s a second (Tamed scaling), the rest into each hit",
                                            *BwStatNumberText(Shown)));
        }
        // One part means that only the level counts, so a plain sentence says so in place of a
        // list of one.
        Attacks.Detail =
            Parts.size() == 1 ? FString("Its level's rate: no aura or ramp speeds it up now") : Joined(Parts, ", ");
        Out.Rows.push_back(std::move(Attacks));

        FBwNumberRow Damage;
        Damage.Label = "DAMAGE/HIT";
        Damage.Value = BwStatNumberText(Spill * Stats.Damage);
        if (Stats.Damage > 0.0f)
        {
            const float Built = Spec.Stats.Damage;
            // Differences of up to 0.05 count as built, and a built damage of 0 is kept out of the
            // division.
            Damage.Detail = Built > 0.0f && std::abs(Stats.Damage - Built) > 0.05f
                                ? FString::Printf("%s as built, %+.0f%% from its level and your skill tree",
                                                  *BwStatNumberText(Built), (Stats.Damage / Built - 1.0f) * 100.0f)
                                : FString("As built");
            if (Spill > 1.001f)
            {
                Damage.Detail +=
                    FString::Printf(", x%.1f for the attacks past %s a second", Spill, *BwStatNumberText(Shown));
            }
        }
        else
        {
            Damage.Detail = "Its hits do no damage: its statuses do the work";
        }
        Out.Rows.push_back(std::move(Damage));

        // Takes the aura but not the present ramp or tiredness, so this row isn't simply the
        // attacks multiplied by the damage shown above.
        const FBwTowerDps Dps = BwTowerDps(Spec, Stats, StandardTarget, 1.0f + Aura, Rules);
        FBwNumberRow PerSecond;
        PerSecond.Label = "DAMAGE / SEC";
        PerSecond.Value = FString::Printf("%s one enemy, %s a group%s", *BwStatNumberText(Dps.Single),
                                          *BwStatNumberText(Dps.Group), *BwDpsDetailText(Dps));
        PerSecond.Detail = FString::Printf(
            "With crits, splash and burn, Ramp at full speed; a group is %d bunched enemies", GroupSize);
        PerSecond.Colour = AccentColor;
        PerSecond.bHasColour = true;
        Out.Rows.push_back(std::move(PerSecond));

        FBwNumberRow Range;
        Range.Label = "RANGE";
        // The value is the range with all bonuses in effect, while the detail gives the level's
        // own range and what Reaches add to it.
        Range.Value = BwStatNumberText(Tower.GetEffectiveRange()) + " (cm)";
        const float Reach = Tower.GetAuraRangeBonus();
        Range.Detail = Reach > 0.0f ? FString::Printf("%s at its level, +%.0f%% from Reaches",
                                                      *BwStatNumberText(Stats.Range), Reach * 100.0f)
                                    : FString("The range of its level");
        Out.Rows.push_back(std::move(Range));
    }
    for (const FBwTowerTrait& Trait : Spec.GetSortedTraits())
    {
        const FString Word = BwTraitDisplayName(Trait.Trait);
        FBwNumberRow Row;
        Row.Label = Capitals(Word);
        Row.Value = BwDescribeTrait(Trait.Trait, Stats, Rules);
        // The label already holds the trait's name, so the same name in front of the description
        // is taken off, whatever its case.
        Row.Value.RemoveFromStart(Word + ": ", ESearchCase::IgnoreCase);
        const FString Tier = BwTraitTierName(Trait.Tier);
        // From generation 1 on, the detail also names the part the trait came from.
        Row.Detail = Spec.Generation < 1
                         ? Tier + " trait"
                         : FString::Printf("%s, from its %s part", *Tier, *BwTraitPartName(Rules, Trait.Trait));
        Row.Colour = BwTraitColour(Trait.Trait);
        Row.bHasColour = true;
        Out.Rows.push_back(std::move(Row));
    }
    FBwNumberRow Resource;
    Resource.Label = "RESOURCE";
    Resource.Value = FString::Printf("%s: spent %s, sells for %s", *BwResourceName(Theme),
                                     *BwCountText(static_cast<double>(Tower.TotalSpent)),
                                     *BwCountText(static_cast<double>(Tower.GetSellValue())));
    // The refund share applies once the tower has acted; until then it is sold for all that was
    // spent.
    Resource.Detail = Tower.bActed ? FString::Printf("Sells for %.0f%% of everything put into it",
                                                     Rules ? Rules->SellRefund * 100.0f : 0.0f)
                                   : FString("Full refund until it first fires (Beacon or Bank: until a wave starts)");
    Resource.bCoin = true;
    Out.Rows.push_back(std::move(Resource));
}

// Ranks the towers by damage and lists what each did. With bAll every tower that has a spec is
// shown with its owner, otherwise only the player's own.
void ABwHUD::BuildTowerRanking(const ABwPlayerController& Controller, const bool bAll,
                               const UBwThemeDataAsset* const Theme, FBwNumberContent& Out)
{
    using namespace BwHUDStatsWindowPrivate;
    const ABwPlayerState* const Own = BwGetPlayerState(&Controller);
    const TArray<ABwTowerBase*> Live = UBwTowerRegistry::GetTowers(this);
    TArray<ABwTowerBase*> Listed;
    for (ABwTowerBase* const Tower : Live)
    {
        if (!Tower->HasSpec())
        {
            continue;
        }
        const ABwPlayerState* const Owner = Tower->GetOwningPlayer();
        // A tower without an owner must not count as the player's when there is no player state
        // either: two nulls would be equal, so the owner is tested first.
        if (bAll || (Owner && Owner == Own))
        {
            Listed.push_back(Tower);
        }
    }
    BwSortTowersByDamage(Listed);
    // The highest damage, which gives the full bar; the list is sorted, so it is the first one's.
    const double Top = Listed.empty() ? 0.0 : Listed.front()->GetTotalDamage();
    const int32 Count = static_cast<int32>(Listed.size());
    if (bAll)
    {
        Out.Header = Count > 0 ? FString::Printf("Everyone's %d tower%s by damage, each with its owner; towers that "
                                                 "don't hit show what they did.",
                                                 Count, Plural(Count))
                               : FString("Every player's towers show here, by the damage they deal, once any are "
                                         "built.");
    }
    else
    {
        Out.Header = Count > 0 ? FString::Printf("Your %d tower%s by damage; towers that don't hit show what they did.",
                                                 Count, Plural(Count))
                               : FString("Your towers show here, by the damage they deal, once you build some.");
    }
    // The walk over all the live towers is made only when a listed tower has the trait whose count
    // would be shown.
    const auto Has = [&Listed](const EBwTrait Trait)
    {
        return std::any_of(Listed.begin(), Listed.end(),
                           [Trait](const ABwTowerBase* Tower) { return Tower->Spec.HasTrait(Trait) != nullptr; });
    };
    FGiverCounts AuraCounts;
    FGiverCounts ReachCounts;
    // Every live tower counts, listed or not.
    if (Has(EBwTrait::Aura))
    {
        CountGivers(Live, false, AuraCounts);
    }
    if (Has(EBwTrait::Reach))
    {
        CountGivers(Live, true, ReachCounts);
    }
    const FString Resource = BwResourceName(Theme).ToLower();
    for (int32 Index = 0; Index < Count; ++Index)
    {
        const ABwTowerBase& Tower = *Listed[Index];
        const FBwTowerSpec& Spec = Tower.Spec;
        FBwNumberRow Row;
        Row.Label = FString::Printf("%d", Index + 1);
        Row.Value = FString::Printf("%s%s %s", *BwGetTowerDisplayName(Spec, this), *Spec.BranchSuffix(),
                                    *Spec.LevelLabel(Tower.Tier));
        if (bAll)
        {
            const ABwPlayerState* const Owner = Tower.GetOwningPlayer();
            // The kept owner name still says whose tower it was when the owner itself is no longer
            // there.
            const FString Who = Owner && Owner == Own        ? FString("You")
                                : !Tower.OwnerName.IsEmpty() ? Tower.OwnerName
                                                             : FString("Nobody");
            Row.Value = Who + ": " + Row.Value;
        }
        const double Damage = Tower.GetTotalDamage();
        // Damage below 1 is left out, so a tower that has done nothing doesn't claim "0 damage".
        const FString DamagePart = Damage >= 1.0 ? BwCountText(Damage) + " damage" : FString();
        TArray<FString> Deeds;
        if (Tower.Kills >= 1)
        {
            Deeds.push_back("killed " + BwCountText(static_cast<double>(Tower.Kills)));
        }
        if (Tower.Slows >= 1)
        {
            Deeds.push_back("slowed " + BwCountText(static_cast<double>(Tower.Slows)));
        }
        if (Tower.Freezes >= 1)
        {
            Deeds.push_back("deep-chilled " + BwCountText(static_cast<double>(Tower.Freezes)));
        }
        if (Spec.HasTrait(EBwTrait::Aura))
        {
            const auto Found = AuraCounts.find(&Tower);
            // A giver is named even at 0, unlike the counts above, which need at least 1: an aura
            // that speeds up no tower is worth seeing.
            const int32 Sped = Found != AuraCounts.end() ? Found->second : 0;
            Deeds.push_back(FString::Printf("speeds up %d tower%s", Sped, Plural(Sped)));
        }
        if (Spec.HasTrait(EBwTrait::Reach))
        {
            const auto Found = ReachCounts.find(&Tower);
            const int32 Stretched = Found != ReachCounts.end() ? Found->second : 0;
            Deeds.push_back(FString::Printf("stretches %d tower%s", Stretched, Plural(Stretched)));
        }
        // The two are alternatives: what was paid is shown only for an Income tower that has no
        // earnings to show.
        if (Tower.GoldEarned >= 1)
        {
            Deeds.push_back(
                FString::Printf("earned %s %s", *BwCountText(static_cast<double>(Tower.GoldEarned)), *Resource));
        }
        else if (Spec.HasTrait(EBwTrait::Income))
        {
            Deeds.push_back(
                FString::Printf("paid %s %s", *BwCountText(static_cast<double>(Tower.IncomePaid)), *Resource));
        }
        const FString DeedText = Joined(Deeds, ", ");
        // Damage comes first and the deeds after a semicolon, as in "300 damage; killed 4, slowed
        // 12". With one of them missing the other stands alone.
        Row.Detail = !DamagePart.IsEmpty() && !DeedText.IsEmpty() ? DamagePart + "; " + DeedText
                     : !DamagePart.IsEmpty()                      ? DamagePart
                     : !DeedText.IsEmpty()                        ? DeedText
                                                                  : FString("nothing yet");
        const TOptional<EBwTrait> Primary = Spec.GetPrimaryTrait();
        Row.Colour = Primary ? BwTraitColour(*Primary) : TextColor;
        Row.bHasColour = true;
        // Measured against the best tower in the list: with 400 at the top, 100 gives a quarter of
        // the bar. When no tower has done damage all bars are empty.
        Row.Bar = Top > 0.0 ? static_cast<float>(Damage / Top) : 0.0f;
        Out.Rows.push_back(std::move(Row));
    }
}

// Mixes what the shown view depends on into one number that DrawStatsWindow compares with the kept
// one. Each view adds only its own figures, so a change that it doesn't show doesn't cause new
// wording.
uint32 ABwHUD::StatsContentKey(const ABwGameState& GameState, const ABwPlayerController& Controller,
                               ABwTowerBase* const Tower, const int32 Shown, const UBwThemeDataAsset* const Theme,
                               const float Width)
{
    // Every figure the shown scope words; the towers' names, levels, ways and where they stand (which sets whom an
    // aura reaches) go through the plan key's registry counter.
    const UBwGameRules* const Rules = GameState.Rules.Get();
    uint32 Key = 0;
    if (Shown == 0)
    {
        ABwTowerBase* const One = Tower;
        // Wraps the single tower as a span of one, so it goes through the same function as the
        // lists. Shown is 0 only when there is a tower, so it can be used without a check.
        Key = BwTowerPlanKey(std::span<ABwTowerBase* const>(&One, 1), Rules, 0u);
        Key = BwMixTowerStats(Key, Tower->GetStats());
        for (const float Figure :
             {Tower->GetAuraBonus(), Tower->RampBonus, Tower->GetEffectiveRange(), Tower->GetAuraRangeBonus(),
              Rules ? Rules->SellRefund : -1.0f, Rules ? Rules->Tamed.FireFloorSeconds : -1.0f})
        {
            Key = HashCombine(Key, GetTypeHash(Figure));
        }
        // The last figure packs two flags, 1 for having acted and 2 for the scaling being on,
        // since both change the wording.
        for (const int64 Figure : {static_cast<int64>(Tower->Tired), Tower->TotalSpent, Tower->GetSellValue(),
                                   static_cast<int64>((Tower->bActed ? 1 : 0) | (Rules && Rules->Tamed.bOn ? 2 : 0))})
        {
            Key = HashCombine(Key, GetTypeHash(Figure));
        }
    }
    else if (Shown == 3)
    {
        // The enemies are the rules' own; only which of them the player has met changes.
        Key = HashCombine(3u, GetTypeHash(Rules ? Rules->GetUniqueID() : -1));
        Key = HashCombine(Key, GetTypeHash(static_cast<int64>(Controller.SeenEnemies.size())));
        for (const FName& Seen : Controller.SeenEnemies)
        {
            Key = HashCombine(Key, GetTypeHash(Seen));
        }
    }
    else if (Shown == 2)
    {
        UBwTowerRegistry::GetTowers(this, StatsTowersScratch);
        Key = BwTowerPlanKey(StatsTowersScratch, Rules, 2u);
        for (ABwTowerBase* const Each : StatsTowersScratch)
        {
            if (Each->HasSpec())
            {
                // Towers without a spec are left out here as they are in BuildTeamNumbers.
                Key = BwMixTowerStats(Key, Each->GetStats());
            }
        }
        // "More" buttons show while a bot plays.
        for (const auto& Player : GameState.PlayerArray)
        {
            Key = HashCombine(Key, GetTypeHash(Player && Player->IsABot() ? 1 : 0));
        }
    }
    else
    {
        UBwTowerRegistry::GetTowers(this, StatsTowersScratch);
        // The seed keeps the two rankings apart; the same towers would otherwise give the same
        // key, and changing the tab would leave the old rows standing.
        Key = BwTowerPlanKey(StatsTowersScratch, Rules, Shown == 4 ? 4u : 1u);
        const ABwPlayerState* const Own = BwGetPlayerState(&Controller);
        // Takes in every live tower even when only the player's are listed.
        for (const ABwTowerBase* const Each : StatsTowersScratch)
        {
            for (const int64 Figure : {Each->Kills, Each->Slows, Each->Freezes, Each->GoldEarned, Each->IncomePaid})
            {
                Key = HashCombine(Key, GetTypeHash(Figure));
            }
            Key = HashCombine(Key, GetTypeHash(Each->GetTotalDamage()));
            const ABwPlayerState* const Owner = Each->GetOwningPlayer();
            // Three facts in one number: 1 for a spec, 2 for an owner, 4 for being the player's
            // own. An own tower with a spec gives 7, another player's gives 3. A change of owner
            // changes which rows are listed.
            Key = HashCombine(
                Key, GetTypeHash((Each->HasSpec() ? 1 : 0) | (Owner ? 2 : 0) | (Owner && Owner == Own ? 4 : 0)));
            // Taken from the letters, since the ranking prints this name.
            Key = FCrc::MemCrc32(*Each->OwnerName, Each->OwnerName.Len(), Key);
        }
    }
    // The theme names the towers, the enemies and the resource.
    Key = HashCombine(Key, GetTypeHash(Theme ? static_cast<int64>(Theme->GetUniqueID()) : -1));
    if (Theme)
    {
        const FString& Resource = Theme->ResourceName.ToString();
        Key = FCrc::MemCrc32(*Resource, Resource.Len(), Key);
    }
    // And what the rows are measured, wrapped and coloured by.
    for (const float Figure : {UIScale, TextScale, Width})
    {
        // The width counts because the lines are wrapped to it: after a change of window size the
        // old line breaks would no longer fit.
        Key = HashCombine(Key, GetTypeHash(Figure));
    }
    // The colours are stored in the rows when they are built, so a new colour must cause new rows
    // as well.
    Key = BwMixColour(BwMixColour(Key, AccentColor), MutedTextColor);
    // 0 stands for "nothing kept".
    return std::max(BwMixColour(Key, TextColor), 1u);
}

// Adds up what the towers do in four measures and gives each a row with its share. Towers that
// neither fight nor have an aura are left out, so they don't count as help either.
void ABwHUD::BuildTeamNumbers(const ABwGameState& GameState, const UBwGameRules& Rules, FBwNumberContent& Out)
{
    using namespace BwHUDStatsWindowPrivate;
    TArray<FBwMeasureMix> Measures;
    FBwMeasureMix Sums;
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
    {
        if (!Tower->HasSpec() || (!Tower->Spec.IsFighter() && !Tower->Spec.HasTrait(EBwTrait::Aura)))
        {
            continue;
        }
        Measures.push_back(BwTowerMeasures(Tower->Spec, Tower->GetStats(), &Rules));
        Sums += Measures.back();
    }
    const float Total = Sums.Damage + Sums.Crowd + Sums.Control + Sums.Support;
    // Judged from the separate towers and not from the sums, so being short depends on these
    // weights and not on the share printed beside it.
    const FBwMeasureMix Weights = BwTeamGapWeights(Measures);
    const bool bAI = std::any_of(GameState.PlayerArray.begin(), GameState.PlayerArray.end(),
                                 [](const auto& Player) { return Player && Player->IsABot(); });
    Out.Header = bAI ? FString("What the team's towers cover and what it lacks. Road no tower reaches is shaded. "
                               "More asks the AI for more of it.")
                     : FString("What the team's towers cover and what it lacks. Road no tower reaches is shaded.");
    // These arrays and the two below share one order, and the index also goes out with the "More"
    // button, so they must be reordered together.
    const char* const Labels[4] = {"One enemy", "A crowd", "Holding back", "Helping"};
    const char* const Phrases[4] = {"hitting one enemy hard", "hitting many at once", "slowing and chilling",
                                    "speeding up and helping other towers"};
    const float SumOf[4] = {Sums.Damage, Sums.Crowd, Sums.Control, Sums.Support};
    const float WeightOf[4] = {Weights.Damage, Weights.Crowd, Weights.Control, Weights.Support};
    for (int32 Measure = 0; Measure < 4; ++Measure)
    {
        // With sums of 30, 10, 5 and 5 the total is 50 and the shares are 60%, 20%, 10% and 10%.
        // Without any towers the total is 0 and the shares are set to 0.
        const float Share = Total > 0.0f ? SumOf[Measure] / Total : 0.0f;
        const bool bShort = WeightOf[Measure] >= 1.25f;
        FBwNumberRow Row;
        Row.Label = Labels[Measure];
        Row.Value = Measures.empty() ? FString("-") : bShort ? FString("Short") : FString("Enough");
        Row.Detail = FString::Printf("%d%% of what the towers do is %s (an even team: 25%%)",
                                     static_cast<int32>(std::floor(Share * 100.0f + 0.5f)), Phrases[Measure]);
        Row.Colour = !Measures.empty() && bShort ? ShortColour : AccentColor;
        Row.bHasColour = true;
        Row.Bar = Share;
        // -1 means no button: without a bot there is nobody to ask for more.
        Row.MoreMeasure = bAI ? Measure : -1;
        Out.Rows.push_back(std::move(Row));
    }
}

// Lists every enemy of the rules in their order, so unmet ones keep their place and show how much
// is still to come.
void ABwHUD::BuildBestiary(const ABwPlayerController& Controller, const UBwGameRules& Rules, FBwNumberContent& Out)
{
    using namespace BwHUDStatsWindowPrivate;
    const TArray<FBwBestiaryEntry> Entries = BwAllEnemyDefinitions(Rules);
    const TArray<FBwBestiaryEntry> Met = BwFilterMetEnemies(Entries, Controller.SeenEnemies);
    Out.Header = FString::Printf("Enemies met: %d of %d. A new one's card opens the first time it is next up.",
                                 static_cast<int32>(Met.size()), static_cast<int32>(Entries.size()));
    for (const FBwBestiaryEntry& Entry : Entries)
    {
        FBwNumberRow Row;
        const UBwEnemyDefinition* const Kind = Entry.Enemy;
        // An unmet enemy gives away only its first wave; its name and figures stay hidden.
        if (!Kind || !Controller.SeenEnemies.contains(Kind->VisualId))
        {
            Row.Label = "???";
            Row.Value = FString::Printf("Not met yet: it comes from wave %d", Entry.FirstWave);
            Row.Colour = MutedTextColor;
            Row.bHasColour = true;
            Out.Rows.push_back(std::move(Row));
            continue;
        }
        const FString Name = BwGetEnemyDisplayName(*Kind, this);
        Row.Label = Capitals(Name);
        Row.Value = FString::Printf("Health %s, speed %s (cm/s), armour %s", *BwCountText(Kind->MaxHealth),
                                    *BwCountText(Kind->Speed), *BwCountText(Kind->Armor));
        const FString About = Kind->Description.ToString();
        Row.Detail = About.IsEmpty() ? FString::Printf("From wave %d", Entry.FirstWave)
                                     : FString::Printf("From wave %d. %s", Entry.FirstWave, *About);
        const FString Default = Kind->DisplayName.ToString();
        // When the shown name differs from the definition's own, the own name is put in front of
        // the detail, so that the enemy can be recognised under either. A difference in case alone
        // doesn't count.
        if (!Name.Equals(Default, ESearchCase::IgnoreCase))
        {
            Row.Detail = FString::Printf("%s by default. %s", *Default, *Row.Detail);
        }
        Out.Rows.push_back(std::move(Row));
    }
}

// Picks the view, rebuilds it if its key has changed, then places and draws the window. The order
// matters: the width goes into the key, the wrapped lines give the height, and the height gives
// the place.
void ABwHUD::DrawStatsWindow(ABwGameState& GameState, ABwPlayerController& Controller, ABwTowerBase* const Tower,
                             const UBwThemeDataAsset* const Theme)
{
    using namespace BwHUDStatsWindowPrivate;
    if (!bShowStats || !Canvas)
    {
        return;
    }
    const UBwGameRules* const Rules = GameState.Rules;
    FBwNumberContent& Content = StatsContentScratch;
    // True when a ranking is shown, also as the fallback for a view that lacks what it needs:
    // scope 0 without a tower, or 2 and 3 without rules. Below, the tower and the rules are
    // therefore used unchecked in their own views. StatsScope itself stays as it was, so the
    // chosen view returns once a tower is there again.
    const bool bRanking = !(Tower && StatsScope == 0) && !(StatsScope == 3 && Rules) && !(StatsScope == 2 && Rules);
    const float E = UIScale;
    const float N = ScaleWithText(22.0f, 1.0f);
    const float O = ScaleWithText(19.0f, 0.85f);
    const float T = ScaleWithText(30.0f, 1.2f);
    // The width grows with the canvas, but the limit on the right wins when the two disagree.
    const float W = std::min(std::max(560.0f * E, 0.42f * Canvas->ClipX), ScaleWithText(560.0f, 0.95f));
    const float IW = W - 28.0f * E;
    TArray<FBwNumberRowLayout>& Layouts = StatsLayoutScratch;
    // 0 this tower, 1 or 4 a ranking, 2 the team, 3 the bestiary: worded and wrapped again only when what it shows
    // changes.
    const int32 Shown = !bRanking ? StatsScope : StatsScope == 4 ? 4 : 1;
    const uint32 Key = StatsContentKey(GameState, Controller, Tower, Shown, Theme, W);
    if (Key != StatsKeyKept)
    {
        StatsKeyKept = Key;
        // The content is a kept scratch object, so all of it must be cleared, or rows of the view
        // before would remain.
        Content.Header.Reset();
        Content.Rows.clear();
        Content.bThisTower = false;
        if (Shown == 0)
        {
            BuildThisTowerNumbers(*Tower, Rules, Theme, Content);
        }
        else if (Shown == 3)
        {
            BuildBestiary(Controller, *Rules, Content);
        }
        else if (Shown == 2)
        {
            BuildTeamNumbers(GameState, *Rules, Content);
        }
        else
        {
            BuildTowerRanking(Controller, Shown == 4, Theme, Content);
        }
        const float M = Content.bThisTower ? 140.0f * E : 40.0f * E;
        float Widest = 0.0f;
        for (const FBwNumberRow& Row : Content.Rows)
        {
            Widest = std::max(Widest, MeasureLabel(Row.Label, 0.9f, 0) + 6.0f * E);
        }
        // The label column is as wide as its widest label, within limits. With a scale of 1 and a
        // width of 600, a ranking gets between 40 and 240: a widest label of 20 gives 40 and one
        // of 300 gives 240. A single tower gets at least 140.
        StatsLabelWidth = std::max(std::min(std::max(M, 0.4f * W), Widest), M);
        const float VW = IW - StatsLabelWidth;
        StatsHeaderLines = WrapText(Content.Header, IW, 0.85f);
        Layouts.clear();
        StatsRowHeights.clear();
        for (int32 Index = 0; Index < static_cast<int32>(Content.Rows.size()); ++Index)
        {
            const FBwNumberRow& Row = Content.Rows[Index];
            FBwNumberRowLayout Layout;
            Layout.Row = Index;
            // A row with the resource icon wraps earlier, by the 20 units of the icon and the gap
            // of 6 beside it.
            Layout.ValueLines = WrapText(Row.Value, Row.bCoin ? VW - 26.0f * E : VW, 1.0f);
            Layout.DetailLines = WrapText(Row.Detail, VW, 0.85f);
            // Must equal what the drawing loop at the end adds to V for the row, since scrolling
            // goes by these heights: 6 below the row, 7 for a bar, and the lines of value and
            // detail at their own heights.
            Layout.Height = 6.0f * E + (Row.Bar >= 0.0f ? 7.0f * E : 0.0f) +
                            O * static_cast<float>(Layout.DetailLines.size()) +
                            N * static_cast<float>(Layout.ValueLines.size());
            StatsRowHeights.push_back(Layout.Height);
            Layouts.push_back(std::move(Layout));
        }
    }
    const float LW = StatsLabelWidth;
    // Worked out again here, because in most frames the block above, with its own value, doesn't
    // run.
    const float VW = IW - LW;
    const TArray<FString>& HeaderLines = StatsHeaderLines;
    float RowsHeight = 0.0f;
    for (const float Height : StatsRowHeights)
    {
        RowsHeight += Height;
    }
    // The 40 units are 14 above the title, 6 under it, 6 under the header lines and 14 at the
    // bottom.
    const float HH = 40.0f * E + T + O * static_cast<float>(HeaderLines.size());
    const float Bottom = Canvas->ClipY - GetBottomReserve(&GameState);
    // As high as its content, but no higher than the screen leaves room for; the rest is scrolled.
    // On a very low screen it still keeps room for three lines of values.
    const float H = std::min(HH + RowsHeight, std::max(HH + 3.0f * N, Bottom - 110.0f * E));
    // Stands to the left of the tower window when that is open, otherwise at the right edge of the
    // screen.
    const float Right = TowerWindowLeft > 0.0f ? TowerWindowLeft - 6.0f * E : Canvas->ClipX - 24.0f * E;
    float X = Right - W;
    float Y = Bottom - H;
    PlaceWindow(StatsKey, X, Y, W, H);

    DrawPanel(X, Y, W, H);
    AddClickArea(X, Y, W, H, EBwHudAction::ClearSelection, 0, false);
    DrawLabel("Stats", X + 14.0f * E, Y + 14.0f * E, AccentColor, FitTextSizeToBox("Stats", 1.2f, 0.3f * W, T, false),
              0, true);
    DrawButton("X", X + W - 42.0f * E, Y + 14.0f * E, 28.0f * E, 28.0f * E, EBwHudAction::ToggleStats, 0, true, false);
    // Five tabs of at most 104 units. In a narrower window they shrink so that 76 units stay free
    // for the title: at a scale of 1 and a width of 560, each gets 0.2 x 412 = 82.4.
    const float TW = std::min(104.0f * E, 0.2f * (W - 148.0f * E));
    // The 72 units are the four gaps of 6 between the tabs and the 48 that hold the close button
    // with a gap of 6 before it.
    const float X0 = X + W - 72.0f * E - 5.0f * TW;
    struct FTab
    {
        const char* Label;
        int32 Scope;
        bool bEnabled;
        bool bActive;
    };
    // The first two tabs go by what is really shown: when no tower is selected, scope 0 falls back
    // to the ranking and "Your towers" lights up.
    const bool bOthers = StatsScope == 2 || StatsScope == 3 || StatsScope == 4;
    const FTab Tabs[5] = {{"This tower", 0, Tower != nullptr, Content.bThisTower},
                          {"Your towers", 1, true, !Content.bThisTower && !bOthers},
                          {"All towers", 4, true, StatsScope == 4},
                          {"Team", 2, true, StatsScope == 2},
                          {"Bestiary", 3, true, StatsScope == 3}};
    for (int32 K = 0; K < 5; ++K)
    {
        DrawButton(Tabs[K].Label, X0 + static_cast<float>(K) * (TW + 6.0f * E), Y + 14.0f * E, TW, T - 2.0f * E,
                   EBwHudAction::SetStatsScope, Tabs[K].Scope, Tabs[K].bEnabled, Tabs[K].bActive);
    }
    float HeaderY = Y + 14.0f * E + T + 6.0f * E;
    for (const FString& Line : HeaderLines)
    {
        DrawLabel(Line, X + 14.0f * E, HeaderY, MutedTextColor, 0.85f, 0, true);
        HeaderY += O;
    }
    const float V0 = HeaderY + 6.0f * E;
    const float ViewHeight = (Y + H) - 14.0f * E - V0;
    int32 Visible = 0;
    // Gives the first row to draw and sets Visible to the number that follow. It needs the kept
    // heights, as the rows differ in size.
    const int32 First = UpdateScrollArea(StatsKey, StatsRowHeights, X, V0, W, ViewHeight, Visible, 1.0f,
                                         FBox2D(FVector2D(X, Y), FVector2D(X + W, Y + H)));
    DrawScrollBar(X, V0, W, ViewHeight, First, Visible, static_cast<int32>(Layouts.size()));
    float V = V0;
    const float B = X + 14.0f * E + LW;
    // Limited by the number of layouts too, so that a count past the end can't read beyond the
    // array.
    for (int32 Index = First; Index < std::min(First + Visible, static_cast<int32>(Layouts.size())); ++Index)
    {
        const FBwNumberRowLayout& Layout = Layouts[Index];
        const FBwNumberRow& Row = Content.Rows[Layout.Row];
        DrawLabel(Row.Label, X + 14.0f * E, V + 2.0f * E, MutedTextColor, FitTextSize(Row.Label, 0.9f, LW - 6.0f * E),
                  0, true);
        float ValueX = B;
        if (Row.bCoin)
        {
            DrawResourceIcon(B, V + E, 20.0f * E);
            ValueX = B + 26.0f * E;
        }
        if (Row.MoreMeasure != -1)
        {
            // Stands at the right end of the first value line, within the row's height, so it
            // needs no room of its own.
            const float ButtonW = MeasureLabel("More", 0.9f, 0) + 12.0f * E;
            DrawButton("More", B + VW - ButtonW, V, ButtonW, N - 2.0f * E, EBwHudAction::AskForMore, Row.MoreMeasure,
                       true, false);
        }
        const FLinearColor ValueColour = Row.bHasColour ? Row.Colour : TextColor;
        for (const FString& Line : Layout.ValueLines)
        {
            DrawLabel(Line, ValueX, V, ValueColour, 1.0f, 0, true);
            V += N;
        }
        // A bar below 0 means the row has none, while 0 draws the empty track, as for a tower
        // without damage in a ranking.
        if (Row.Bar >= 0.0f)
        {
            FillRect(B, V, VW, 5.0f * E, FLinearColor(1.0f, 1.0f, 1.0f, 0.08f));
            // Takes the colour of the value but an opacity of its own, so all bars are equally
            // strong.
            const FLinearColor Fill(ValueColour.R, ValueColour.G, ValueColour.B, 0.85f);
            FillRect(B, V, VW * std::clamp(Row.Bar, 0.0f, 1.0f), 5.0f * E, Fill);
            V += 7.0f * E;
        }
        for (const FString& Line : Layout.DetailLines)
        {
            DrawLabel(Line, B, V, MutedTextColor, 0.85f, 0, true);
            V += O;
        }
        V += 6.0f * E;
    }
}
