/*
 * Measures the fusion table's signatures, each built from its parts at two levels, against three
 * merged Blazes of the same level, damage for gold. The Blaze rates come first, since each ratio
 * divides by them. Every signature then gets one log line, and its level 10 ratios go into
 * rankings that are sorted and logged at the end. Signatures with Sunder are measured once more
 * with towers standing round them. The report's rules may carry other payload strengths during the
 * run, so they are saved first and put back last.
 */
#include "BwLog.h"
#include "HAL/PlatformTime.h"
#include "Reports/BwReportContext.h"
#include "Reports/BwReportProfiles.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "SelfTests/BwTrialOverrides.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwSignatureFusion.h"
#include "TowerNumbers/BwTowerDps.h"

#include <algorithm>

namespace BwSignatureReportPrivate
{
// RankedLevel has to be one of these, or the rankings stay empty; level 3 is logged but not
// ranked.
constexpr int32 Levels[] = {3, 10};
// Only the log text uses this; changing it doesn't change what is measured.
constexpr int32 Bunch = 5;
constexpr int32 RankedLevel = 10;

// The Blaze standard's rates at a level: its mix measure and its bunch damage, each per gold.
struct FBwStandardRates
{
    float Mix = 0.0f;
    float Bunch = 0.0f;
};

using FRanking = TArray<std::pair<float, FString>>;

FString RankingText(FRanking& Ranking)
{
    std::stable_sort(Ranking.begin(), Ranking.end(),
                     [](const auto& Left, const auto& Right) { return Left.first > Right.first; });
    TArray<FString> Entries;
    for (const auto& [Value, Name] : Ranking)
    {
        Entries.push_back(FString::Printf("%s x%.2f", *Name, Value));
    }
    return FString::Join(Entries, ", ");
}
} // namespace BwSignatureReportPrivate

// Uses the rules without a check, so it must be run through BwRunReport, which turns away a match
// that has none.
bool FBwReportContext::SignatureReport()
{
    using namespace BwSignatureReportPrivate;
    UBwGameRules& Rules = *GetRules();
    const TMap<EBwTrait, const UBwTowerDefinition*> Kinds = MapKindTowers();
    // Copied before the next call, which is handed the rules' own struct.
    const FBwSignatureFusions Saved = Rules.SignatureFusions;
    const FString Strengths = BwReadCascadeStrengths(Rules.SignatureFusions);
    UE_LOG(LogBwCore, Log,
           "SignatureReport: each signature made of its three towers at a level, merged in turn: damage a second "
           "alone / vs %d bunched (its cascades' share), per 1,000 gold.",
           Bunch);
    UE_LOG(LogBwCore, Log, "SignatureReport: payload strengths: %s.", *Strengths);
    const auto Burn = Kinds.find(EBwTrait::Burn);
    // With no Burn tower there is no standard: the ratios below are logged as 0 and the webs are
    // skipped.
    const bool bStandard = Burn != Kinds.end();
    TMap<int32, FBwStandardRates> Standard;
    if (bStandard)
    {
        for (const int32 Level : Levels)
        {
            const FBwLevelledTower Three = MergeInTurn({Burn->second, Burn->second, Burn->second}, Level);
            const FBwTowerDps Dps = BwTowerDps(Three.Spec, Three.Stats, BwBunchProfile, 1.0f, &Rules);
            Standard[Level] = {static_cast<float>(MixDps(Three.Spec, Three.Stats) / BwGoldDivisor(Three.Cost)),
                               static_cast<float>(Dps.Group / BwGoldDivisor(Three.Cost))};
        }
    }
    const double Started = FPlatformTime::Seconds();
    FRanking MixRanking;
    FRanking AloneRanking;
    FRanking WebRanking;
    int32 Measured = 0;
    for (const FBwFusionRow& Row : BwFusionTable())
    {
        if (!BwIsSignatureRow(Row))
        {
            continue;
        }
        const FString Name = Row.DisplayName.ToString();
        const TArray<const UBwTowerDefinition*> Parts = BwSignatureParts(Kinds, BwSignatureTraits(Row));
        // One trait without a tower empties the whole list, so the signature is skipped and not
        // counted.
        if (Parts.empty())
        {
            UE_LOG(LogBwCore, Warning, "SignatureReport: %s: a tower of its isn't in the rules.", *Name);
            continue;
        }
        FString Text = FString::Printf("SignatureReport: %-15s", *Name);
        for (const int32 Level : Levels)
        {
            const FBwLevelledTower T = MergeInTurn(Parts, Level);
            const double Gold = BwGoldDivisor(T.Cost);
            const FBwTowerDps Dps = BwTowerDps(T.Spec, T.Stats, BwBunchProfile, 1.0f, &Rules);
            const FBwStandardRates Rates = bStandard ? Standard[Level] : FBwStandardRates();
            // Both sides are per gold: 6,000 damage for 2,000 gold is 3, and against a Blaze rate
            // of 2 that is x1.50. The floor keeps a zero rate from dividing.
            const float MixRatio =
                bStandard ? static_cast<float>(MixDps(T.Spec, T.Stats) / (std::max(Rates.Mix, 0.0001f) * Gold)) : 0.0f;
            const float AloneRatio =
                bStandard ? static_cast<float>(Dps.Group / (Gold * std::max(Rates.Bunch, 0.0001f))) : 0.0f;
            if (Level == RankedLevel)
            {
                MixRanking.push_back({MixRatio, Name});
                AloneRanking.push_back({AloneRatio, Name});
            }
            // Asks which signature the merged tower really plays. The suffix shows when it is none
            // or another one; the numbers are logged and ranked either way.
            const FBwFusionRow* const Plays = BwFindSignatureFusion(T.Spec, &Rules);
            const FString Suffix =
                !Plays ? FString(" [plays none]")
                       : (Plays->Id == Row.Id ? FString()
                                              : FString::Printf(" [plays %s]", *Plays->DisplayName.ToString()));
            // The cascade share is set against the damage without it: 1,200 in all with 200 from
            // cascades reads as +20%, not +17%.
            Text += FString::Printf("  |  level %2d (%6lld gold): %8.0f / %8.0f (+%.0f%% / +%.0f%%), %6.1f / %6.1f "
                                    "per 1,000, x%.2f the Blaze standard%s",
                                    Level, static_cast<long long>(T.Cost), Dps.Single, Dps.Group,
                                    100.0f / std::max(Dps.Single - Dps.CascadeSingle, 1.0f) * Dps.CascadeSingle,
                                    100.0f / std::max(Dps.Group - Dps.CascadeGroup, 1.0f) * Dps.CascadeGroup,
                                    Dps.Single * 1000.0 / Gold, Dps.Group * 1000.0 / Gold, MixRatio, *Suffix);
            const bool bSunder =
                Row.TraitA == EBwTrait::Sunder || Row.TraitB == EBwTrait::Sunder || Row.TraitC == EBwTrait::Sunder;
            if (!bSunder || !bStandard)
            {
                continue;
            }
            TArray<const UBwTowerDefinition*> WebParts;
            // Two of each part that isn't the Sunder one, so Sunder with A and B is ringed by A,
            // A, B, B. Traits and parts share one order, which lets one index serve both.
            for (size_t Index = 0; Index < 3 && WebParts.size() < 4; ++Index)
            {
                if (BwSignatureTraits(Row)[Index] != EBwTrait::Sunder)
                {
                    WebParts.push_back(Parts[Index]);
                    WebParts.push_back(Parts[Index]);
                }
            }
            WebParts.resize(std::min<size_t>(WebParts.size(), 4));
            const FBwSignatureWeb Web = BwMeasureSignatureWeb(&Rules, T, WebParts, Level);
            // The lone cascade share comes off before the web's goes on, or it would count twice:
            // 1,000 with 200 from cascades and a web of 500 makes 1,300. Only the signature's own
            // gold is divided by, not that of the towers round it.
            const float InAll = static_cast<float>((Dps.Group - Dps.CascadeGroup + Web.WebAdds) /
                                                   (std::max(Rates.Bunch, 0.0001f) * Gold));
            if (Level == RankedLevel)
            {
                WebRanking.push_back({InAll, Name});
            }
            Text += FString::Printf(" [its web with %d towers in its aura adds %.0f a second (alone %.0f): in all "
                                    "x%.2f the Blaze standard vs 5]",
                                    Web.WebTowers, Web.WebAdds, Dps.CascadeGroup, InAll);
        }
        // One for each entry in Levels.
        Measured += 2;
        UE_LOG(LogBwCore, Log, "%s", *Text);
    }
    // Without a standard the ratios are 0, so this counts none.
    const int32 AtOrAbove = static_cast<int32>(
        std::count_if(MixRanking.begin(), MixRanking.end(), [](const auto& Entry) { return Entry.first >= 1.0f; }));
    const int32 Ranked = static_cast<int32>(MixRanking.size());
    UE_LOG(LogBwCore, Log,
           "SignatureReport: at level 10, %d of %d at or above the Blaze standard (three Blazes merged): %s.",
           AtOrAbove, Ranked, *RankingText(MixRanking));
    UE_LOG(LogBwCore, Log,
           "SignatureReport: at level 10, alone against the Blaze standard vs 5 (a bunch, no armour, as the webs "
           "below): %s.",
           *RankingText(AloneRanking));
    UE_LOG(LogBwCore, Log,
           "SignatureReport: at level 10, the Beacon signatures sharing their webs, in all against the Blaze "
           "standard vs 5: %s.",
           *RankingText(WebRanking));
    UE_LOG(LogBwCore, Log,
           "SignatureReport: %d towers measured in %.0f ms (their cascades played on dummies, then kept).", Measured,
           (FPlatformTime::Seconds() - Started) * 1000.0);
    // Stands before both returns, so the strengths are put back whether or not anything was
    // measured.
    Rules.SignatureFusions = Saved;
    if (Measured == 0)
    {
        UE_LOG(LogBwCore, Warning, "SignatureReport: nothing measured: no signature has all its towers in the rules.");
        return false;
    }
    return true;
}
