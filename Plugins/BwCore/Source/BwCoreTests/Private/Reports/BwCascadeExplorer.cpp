/*
 * Lists, for each signature fusion, which cascade sets off which and how much damage the cascades
 * add. It merges the signature's three towers, turns the merged tower's fusion web into sentences,
 * and works out its damage once as it stands. Then it switches off one payload at a time in the
 * live rules and works the damage out again, taking the difference as that payload's share. The
 * rules are shared, so each strength has to be put back before the next measure.
 */
#include "BwLog.h"
#include "Reports/BwReportContext.h"
#include "Reports/BwReportProfiles.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Sim/Fusions/BwFindFusions.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwTowerDps.h"

#include <algorithm>

namespace BwCascadeExplorerPrivate
{
// The three towers are levelled to this before they are merged. The opening log line spells the
// number out too.
constexpr int32 Level = 10;
// This goes into the log text alone. The group numbers come from BwBunchProfile, so the two have
// to agree.
constexpr int32 Bunch = 5;

// Each cascade kind in its fixed order: its name, the event of it that sets cascades off and what it brings when
// it is set off.
struct FBwCascadeKindText
{
    const char* Name;
    const char* Trigger;
    const char* Payload;
};
// The position in this table is the kind's index in the web, both as the row that triggers and as
// the bit that is set off. A new kind has to take the same place here as it has there.
constexpr FBwCascadeKindText Kinds[] = {
    {"Marksman", "a crit", "a marked shot"},
    {"Mortar", "a shell's blast", "a shell"},
    {"Frost", "a nova", "a chill"},
    {"Tempest", "a chain jump", "an arc"},
    {"Blaze", "an ignition or a detonated burn", "a burn stack"},
    {"Poison", "a poison spread", "a poison stack"},
    {"Railgun", "its line through an enemy", "a lance"},
    {"Summoner", "a summon's clash", "a spirit"},
    {"Beacon", "a sunder or a critical pulse", "a sunder and a beam link"},
    {"Bank", "a cascade kill or an enemy eaten (a jackpot)", "a leech"},
    {"Gourmand", "an enemy taken into its mouth", "a take into its mouth"},
    {"Detonator", "a detonation (its shot's, a fuse's or the web's)", "a detonation"},
    {"Boomerang", "a cut (an enemy its hits bleed)", "a cut"},
};

// The payload strengths a share is measured for, with their plural.
struct FBwPayloadStrength
{
    const char* Plural;
    // A pointer to the member lets one loop switch off each strength in turn.
    float FBwSignatureFusions::*Strength;
};
constexpr FBwPayloadStrength Payloads[] = {
    {"marked shots", &FBwSignatureFusions::MarkedShotStrength},
    {"shells", &FBwSignatureFusions::ShellStrength},
    {"arcs", &FBwSignatureFusions::ArcStrength},
    {"lances", &FBwSignatureFusions::LanceStrength},
    {"spirits", &FBwSignatureFusions::SpiritStrength},
    {"detonations", &FBwSignatureFusions::DetonationStrength},
    {"cuts", &FBwSignatureFusions::CutStrength},
};

// What sets off what in the web: one sentence for each trigger kind with a link.
TArray<FString> WebSentences(const std::array<uint16, 13>& Web)
{
    TArray<FString> Sentences;
    // Each row is a set of bits, with bit N standing for the payload of Kinds[N]. If row 2 holds
    // binary 11, the sentence reads "a nova (Frost) sets off a marked shot (Marksman) and a shell
    // (Mortar)". A row of 0 gives no sentence.
    for (size_t Trigger = 0; Trigger < Web.size(); ++Trigger)
    {
        if (Web[Trigger] == 0)
        {
            continue;
        }
        TArray<FString> Items;
        for (size_t Payload = 0; Payload < std::size(Kinds); ++Payload)
        {
            if ((Web[Trigger] >> Payload) & 1u)
            {
                Items.push_back(FString::Printf("%s (%s)", Kinds[Payload].Payload, Kinds[Payload].Name));
            }
        }
        Sentences.push_back(FString::Printf("%s (%s) sets off %s", Kinds[Trigger].Trigger, Kinds[Trigger].Name,
                                            *FString::Join(Items, " and ")));
    }
    return Sentences;
}
} // namespace BwCascadeExplorerPrivate

bool FBwReportContext::CascadeExplorer()
{
    using namespace BwCascadeExplorerPrivate;
    UBwGameRules& Rules = *GetRules();
    const TMap<EBwTrait, const UBwTowerDefinition*> KindTowers = MapKindTowers();
    // A whole copy, taken before any strength is touched.
    const FBwSignatureFusions Saved = Rules.SignatureFusions;
    UE_LOG(LogBwCore, Log,
           "CascadeExplorer: each signature at level 10, its three towers merged: what sets off what, what its "
           "cascades add a second (one enemy / a bunch of %d), and what each payload that hits brings of that.",
           Bunch);
    int32 Explored = 0;
    for (const FBwFusionRow& Row : BwFusionTable())
    {
        if (!BwIsSignatureRow(Row))
        {
            continue;
        }
        const FString Name = Row.DisplayName.ToString();
        const TArray<EBwTrait> Traits = BwSignatureTraits(Row);
        const TArray<const UBwTowerDefinition*> Parts = BwSignatureParts(KindTowers, Traits);
        // An empty list means one of the towers is missing. The signature is skipped and not
        // counted as explored.
        if (Parts.empty())
        {
            UE_LOG(LogBwCore, Warning, "CascadeExplorer: %s: a tower of its isn't in the rules.", *Name);
            continue;
        }
        const FBwLevelledTower Merged = MergeInTurn(Parts, Level);
        const TArray<FString> Sentences = WebSentences(BwFindFusions(Merged.Spec, &Rules));
        const FBwTowerDps Dps = BwTowerDps(Merged.Spec, Merged.Stats, BwBunchProfile, 1.0f, &Rules);
        TArray<FString> Shares;
        for (const FBwPayloadStrength& Payload : Payloads)
        {
            // A reference into the live rules, so writing to it changes what BwTowerDps reads
            // through them.
            float& Strength = Rules.SignatureFusions.*Payload.Strength;
            // A payload that is already off has no share to measure.
            if (!(Strength > 0.0f))
            {
                continue;
            }
            const float Kept = Strength;
            Strength = 0.0f;
            const FBwTowerDps Without = BwTowerDps(Merged.Spec, Merged.Stats, BwBunchProfile, 1.0f, &Rules);
            // Put back straight away, so that the next payload is measured with all the others on.
            Strength = Kept;
            // If the cascades add 120 with shells on and 80 with them off, the shells' share is
            // 40. Each payload is taken out by itself, so the shares needn't add up to the whole.
            const float Single = Dps.CascadeSingle - Without.CascadeSingle;
            const float Group = Dps.CascadeGroup - Without.CascadeGroup;
            // Anything under half a point would be printed as 0 in both places, so it is left out.
            if (Single >= 0.5f || Group >= 0.5f)
            {
                Shares.push_back(FString::Printf("%s %.0f / %.0f", Payload.Plural, Single, Group));
            }
        }
        ++Explored;
        UE_LOG(LogBwCore, Log, "CascadeExplorer: %s: %s.", *Name,
               Sentences.empty() ? "no web (its cascades are off in the rules)" : *FString::Join(Sentences, "; "));
        // The tower's damage without its cascades, which the percentages are taken against. A
        // total of 500 with 120 from cascades leaves 380, shown as +32%. The floor of 1 in the log
        // line keeps a tower with no other damage from dividing by zero.
        const float Single = Dps.Single - Dps.CascadeSingle;
        const float Group = Dps.Group - Dps.CascadeGroup;
        UE_LOG(LogBwCore, Log,
               "CascadeExplorer:   its cascades add %.0f / %.0f a second to its %.0f / %.0f (+%.0f%% / "
               "+%.0f%%)%s.",
               Dps.CascadeSingle, Dps.CascadeGroup, Single, Group, 100.0f / std::max(Single, 1.0f) * Dps.CascadeSingle,
               100.0f / std::max(Group, 1.0f) * Dps.CascadeGroup,
               Shares.empty() ? "" : *("; of that, " + FString::Join(Shares, ", ")));
    }
    UE_LOG(LogBwCore, Log, "CascadeExplorer: %d signatures explored.", Explored);
    Rules.SignatureFusions = Saved;
    if (Explored == 0)
    {
        UE_LOG(LogBwCore, Warning, "CascadeExplorer: nothing measured: no signature has all its towers in the rules.");
        return false;
    }
    return true;
}
