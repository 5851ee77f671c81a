/*
 * Works out what the endless settings mean for a given wave: which boss is due, how enemies clump,
 * when pacts are offered and what the taken ones add up to. The methods are const and keep nothing
 * between calls, so the same settings and arguments give the same answer. Pacts travel as ids:
 * RollPactOffer picks them for a pact wave, and CombinePacts looks them up again and folds them
 * into one set of scales.
 */
#include "Rules/BwEndlessRules.h"

#include "Hash/TypeHash.h"
#include "Math/RandomStream.h"
#include "Rules/BwEnemyDefinition.h"

#include <algorithm>
#include <cmath>

namespace BwEndlessRulesPrivate
{
struct FPactRow
{
    const char* Id;
    const char* DisplayName;
    const char* Description;
    float CountMultiplier;
    float HealthMultiplier;
    float SpeedMultiplier;
    float ArmorAdd;
};

// A multiplier of 1 or an armour of 0 changes nothing. The descriptions repeat the numbers in
// words, so the two have to be changed together.
constexpr FPactRow PactRows[] = {
    {"Pact.IronHides", "Iron Hides", "A fifth fewer enemies, every one wearing 20 more armour.", 0.8f, 1.0f, 1.0f,
     20.0f},
    {"Pact.FastAndFew", "Fast and Few", "A quarter fewer enemies, every one 30% faster.", 0.75f, 1.0f, 1.3f, 0.0f},
    {"Pact.Giants", "Giants", "30% fewer enemies, every one with 60% more health.", 0.7f, 1.6f, 1.0f, 0.0f},
    {"Pact.ThickBlood", "Thick Blood", "15% fewer enemies, every one with twice the health.", 0.85f, 2.0f, 1.0f, 0.0f},
    {"Pact.ArmouredPack", "Armoured Pack", "A quarter fewer enemies, each with 10 more armour and 25% more health.",
     0.75f, 1.25f, 1.0f, 10.0f},
    {"Pact.FewAndHasty", "Few and Hasty", "35% fewer enemies, each 50% faster with 25% more health.", 0.65f, 1.25f,
     1.5f, 0.0f},
};

const FBwWaveTwist* FindById(const TArray<FBwWaveTwist>& Twists, const FName Id)
{
    // Without this test, asking for no id would find an entry whose own id was never set.
    if (Id.IsNone())
    {
        return nullptr;
    }
    const auto Found =
        std::find_if(Twists.begin(), Twists.end(), [Id](const FBwWaveTwist& Twist) { return Twist.Id == Id; });
    return Found == Twists.end() ? nullptr : &*Found;
}

// Mixed into the seed of the pact offers, so they draw apart from the match's other rolls.
constexpr uint32 PactOfferSalt = 0x9AC7C0DEu;
// No pile of pacts takes health past this.
constexpr float MaxPactHealth = 1e30f;

// Accepts null, so the searches can pass over entries with no definition set.
bool IsKind(const UBwEnemyDefinition* const Definition, const FName VisualId)
{
    return Definition && Definition->VisualId == VisualId;
}
} // namespace BwEndlessRulesPrivate

TArray<FBwWaveTwist> BwDefaultPacts()
{
    TArray<FBwWaveTwist> Pacts;
    for (const BwEndlessRulesPrivate::FPactRow& Row : BwEndlessRulesPrivate::PactRows)
    {
        FBwWaveTwist& Pact = Pacts.emplace_back();
        Pact.Id = FName(Row.Id);
        Pact.DisplayName = FText::FromString(Row.DisplayName);
        Pact.Description = FText::FromString(Row.Description);
        Pact.CountMultiplier = Row.CountMultiplier;
        Pact.HealthMultiplier = Row.HealthMultiplier;
        Pact.SpeedMultiplier = Row.SpeedMultiplier;
        Pact.ArmorAdd = Row.ArmorAdd;
    }
    return Pacts;
}

const FBwWaveTwist* FBwEndlessRules::FindTwist(const FName Id) const
{
    return BwEndlessRulesPrivate::FindById(Twists, Id);
}

const FBwWaveTwist* FBwEndlessRules::FindPact(const FName Id) const
{
    return BwEndlessRulesPrivate::FindById(Pacts, Id);
}

// Searches enemies, then escorts, then bosses, and returns the first definition with that visual
// id.
UBwEnemyDefinition* FBwEndlessRules::FindEnemyByVisualId(const FName VisualId) const
{
    using BwEndlessRulesPrivate::IsKind;
    if (VisualId.IsNone())
    {
        return nullptr;
    }
    for (const FBwEndlessEnemy& Entry : Enemies)
    {
        if (IsKind(Entry.Enemy, VisualId))
        {
            return Entry.Enemy;
        }
    }
    for (const FBwEndlessEscort& Entry : Escorts)
    {
        if (IsKind(Entry.Enemy, VisualId))
        {
            return Entry.Enemy;
        }
    }
    for (const TObjectPtr<UBwEnemyDefinition>& Boss : Bosses)
    {
        if (IsKind(Boss, VisualId))
        {
            return Boss;
        }
    }
    return nullptr;
}

int32 FBwEndlessRules::BossNumber(const int32 Wave) const
{
    // Whole division: with BossEvery 10, wave 35 gives 3. Waves before the first boss give 1, and
    // a BossEvery below 1 counts as 1.
    return std::max(Wave / std::max(BossEvery, 1), 1);
}

FBwClumpShape FBwEndlessRules::BwClumpSize(const int32 Wave, const float Slider) const
{
    constexpr double MaxClumpSize = 100000.0;
    // Adding 0.5 before the floor rounds to the nearest whole number. With a start of 3, a growth
    // of 0.5 and a slider of 1, wave 20 gives (0.5 * 2.996 + 1) * 3 = 7.49, so 7. At wave 1 the
    // logarithm is 0, which leaves start times slider; a slider of 0 ends as size 1.
    const double Clump = std::floor((ClumpSizeGrowth * std::log(std::max(1.0, static_cast<double>(Wave))) + 1.0) *
                                        ClumpSizeStart * std::max(0.0f, Slider) +
                                    0.5);
    // A NaN from a broken setting is no clumping, not an undefined cast.
    const int32 Size = Clump >= 2.0 ? static_cast<int32>(std::min(Clump, MaxClumpSize)) : 1;
    return FBwClumpShape{Size, ClumpGapFraction, ClumpMinGap};
}

bool FBwEndlessRules::IsPactWave(const int32 Wave) const
{
    if (PactFirstWave <= 0 || Pacts.empty())
    {
        return false;
    }
    // In 64 bits: wave − 1 − PactFirstWave must not overflow for a wave near the int32 limits.
    const int64 SincePactsStart = static_cast<int64>(Wave) - 1 - PactFirstWave;
    // Offers begin on the wave after PactFirstWave: with 10 and a PactEvery of 5, the pact waves
    // are 11, 16, 21 and so on.
    return SincePactsStart >= 0 && SincePactsStart % std::max(PactEvery, 1) == 0;
}

TArray<FName> FBwEndlessRules::RollPactOffer(const int32 Seed, const int32 Wave) const
{
    using namespace BwEndlessRulesPrivate;
    TArray<FName> Offer;
    if (!IsPactWave(Wave))
    {
        return Offer;
    }
    TArray<FName> Candidates;
    for (const FBwWaveTwist& Pact : Pacts)
    {
        // A pact without an id could not be found again by FindPact, so it is not offered.
        if (!Pact.Id.IsNone())
        {
            Candidates.push_back(Pact.Id);
        }
    }
    const uint32 Mixed = HashCombine(HashCombine(static_cast<uint32>(Seed), static_cast<uint32>(Wave)), PactOfferSalt);
    // The stream is built afresh from seed and wave, so asking again for the same wave repeats the
    // offer. The draw picks by position, so reordering Pacts changes what a seed offers.
    const FRandomStream Stream(static_cast<int32>(Mixed));
    for (int32 Choice = 0; Choice < PactChoices && !Candidates.empty(); ++Choice)
    {
        const int32 Index = Stream.RandHelper(static_cast<int32>(Candidates.size()));
        Offer.push_back(Candidates[static_cast<size_t>(Index)]);
        // Removing the drawn entry keeps it from being drawn twice; the offer is shorter than
        // PactChoices when the candidates run out.
        Candidates.erase(Candidates.begin() + Index);
    }
    return Offer;
}

// An id listed twice counts twice, and an unknown id is skipped. Giants with Thick Blood multiply
// the count by 0.7 * 0.85 = 0.595 and health by 1.6 * 2 = 3.2.
FBwPactScales FBwEndlessRules::CombinePacts(const TArray<FName>& PactIds) const
{
    FBwPactScales Scales;
    for (const FName& Id : PactIds)
    {
        const FBwWaveTwist* const Pact = FindPact(Id);
        if (!Pact)
        {
            continue;
        }
        Scales.CountMultiplier *= Pact->CountMultiplier;
        // Capped at each step, so a long pile cannot grow to infinity on the way.
        Scales.HealthMultiplier =
            std::min(Scales.HealthMultiplier * Pact->HealthMultiplier, BwEndlessRulesPrivate::MaxPactHealth);
        Scales.SpeedMultiplier *= Pact->SpeedMultiplier;
        Scales.ArmorAdd += Pact->ArmorAdd;
    }
    // Limits come after the loop, so they apply to the whole pile and not to each pact. The
    // minimum share is applied last and wins: Fast and Few with Few and Hasty give 0.4875, which a
    // share of 0.5 raises to 0.5.
    Scales.CountMultiplier = std::max(std::min(Scales.CountMultiplier, 1.0f), PactMinCountShare);
    // A PactMaxSpeed below 1 counts as 1, so the limit itself cannot slow enemies down.
    Scales.SpeedMultiplier = std::min(Scales.SpeedMultiplier, std::max(PactMaxSpeed, 1.0f));
    return Scales;
}
