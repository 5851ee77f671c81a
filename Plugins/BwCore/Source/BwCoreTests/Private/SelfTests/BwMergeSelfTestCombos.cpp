// The merge self test's combos, trait places and signature triggers, combo records and a match's best score.

#include "Engine/World.h"
#include "Match/BwGameMode.h"
#include "Misc/Guid.h"
#include "Players/BwBuildCosts.h"
#include "Players/BwGameState.h"
#include "Players/BwMergeTowerList.h"
#include "Players/BwPlacementSubsystem.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwBestScoreSave.h"
#include "Profile/BwComboKeys.h"
#include "Profile/BwComboSpec.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "SelfTests/BwMergeSelfTestRun.h"
#include "TowerNumbers/BwEffectiveDamage.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwSignatureFusion.h"
#include "TowerNumbers/BwSignatureTexts.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "TowerNumbers/BwTraitKeyNumbers.h"
#include "UObject/Object.h"
#include "WorldActors/BwCosmeticsCatalogue.h"
#include "WorldActors/BwCosmeticsRules.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <cmath>

namespace BwMergeSelfTestCombosPrivate
{
// A missing tower gives an empty key, so a failed spawn or merge shows up as a mismatch in the
// message and isn't read through a null pointer.
FString ComboKeyOfTower(const ABwTowerBase* Tower)
{
    return Tower ? BwComboKey(Tower->Spec) : FString();
}

// Joins the signature sentences into one string so that CheckTraitPlaces can compare whole cards
// under two sets of rules. With no signature line the text is empty.
FString CardText(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, const UBwGameRules* Rules)
{
    TArray<FString> Parts;
    for (const FBwSignatureLine& Line : BwDescribeSignatureFusions(Spec, Stats, Rules))
    {
        Parts.push_back(Line.Sentence);
    }
    return FString::Join(Parts, " ");
}
} // namespace BwMergeSelfTestCombosPrivate

// The result is a position in the loaded Towers list, the form the combo functions take. Null
// entries are passed over but still count as positions, the first match wins, and case is ignored.
int32 FBwMergeSelfTest::KindIndex(const FString& KindName) const
{
    const auto& Kinds = LoadedRules->Towers;
    for (size_t Index = 0; Index < Kinds.size(); ++Index)
    {
        if (Kinds[Index] && Kinds[Index]->Spec.DisplayName.ToString().Equals(KindName, ESearchCase::IgnoreCase))
        {
            return static_cast<int32>(Index);
        }
    }
    return -1;
}

// Keeps the order and number of the names. A name that isn't found leaves -1 in its place and
// doesn't shorten the list.
TArray<int32> FBwMergeSelfTest::KindIndices(const std::initializer_list<const char*> Names) const
{
    TArray<int32> Indices;
    for (const char* const Name : Names)
    {
        Indices.push_back(KindIndex(Name));
    }
    return Indices;
}

// One rough size for a trait: its key numbers added without sign, so 3 and -0.5 give 3.5. It has
// meaning as a ratio between two specs holding the same trait at that place, not between different
// traits. A place outside the list counts as 0.
float FBwMergeSelfTest::TraitStrength(const FBwTowerSpec& Spec, const int32 Place)
{
    if (Place < 0 || Place >= static_cast<int32>(Spec.Traits.size()))
    {
        return 0.0f;
    }
    float Sum = 0.0f;
    for (const float Number : BwTraitKeyNumbers(Spec.Traits[Place].Trait, Spec.Stats))
    {
        Sum += std::abs(Number);
    }
    return Sum;
}

// The index is a position in the list BwTraitKeyNumbers returns, so reordering that list means
// changing this too. FrostNova is the odd one out, with its damage second.
bool FBwMergeSelfTest::IsDamageNumber(const EBwTrait Trait, const int32 Index)
{
    const bool bDamageTrait =
        Trait == EBwTrait::Burn || Trait == EBwTrait::Poison || Trait == EBwTrait::Summon || Trait == EBwTrait::Eat;
    return (Index == 0 && bDamageTrait) || (Index == 1 && Trait == EBwTrait::FrostNova);
}

// Duplicates the rules with the game mode as outer, so a check can change falloffs on the copy
// while LoadedRules keeps its values for the checks that follow.
UBwGameRules* FBwMergeSelfTest::CopyRules(const UBwGameRules& Rules) const
{
    return DuplicateObject<UBwGameRules>(&Rules, GameMode);
}

// A combo can be reached from the list, by merging spawned towers or from a stored key, and the
// three must agree on name, traits, key and cost. Later parts cover repeated kinds, old key
// spellings and a named fusion.
void FBwMergeSelfTest::CheckCombos()
{
    using namespace BwMergeSelfTestCombosPrivate;
    const UBwGameRules& Rules = *LoadedRules;
    // Names from the list are compared with those of spawned merges, so the list must be given the
    // active theme's naming rules too.
    const FBwNamingRules* const Naming = BwGetActiveThemeNamingRules(GameMode);
    const TArray<int32> Two = KindIndices({"Tempest", "Frost"});
    const TArray<int32> Three = KindIndices({"Tempest", "Frost", "Blaze"});
    const TArray<int32> Four = KindIndices({"Tempest", "Frost", "Blaze", "Poison"});

    const int32 K = static_cast<int32>(BwFirstTowerOfEachRole(Rules).size());
    const TArray<TArray<int32>> All = BwListAllCombos(Rules);
    TSet<FString> Keys;
    int32 Found = 0;
    for (const TArray<int32>& Combo : All)
    {
        const FString Key = BwComboKeyOfTowers(Combo, Rules);
        // A one-role key names its tower twice: the towers count, not how often.
        const TOptional<TArray<int32>> Parsed = BwParseComboKey(Key, Rules);
        Found +=
            Parsed && TSet<int32>(Parsed->begin(), Parsed->end()) == TSet<int32>(Combo.begin(), Combo.end()) ? 1 : 0;
        Keys.insert(Key);
    }
    // The number of ways to choose one, two or three of K kinds. Four kinds give 4 + 6 + 4 = 14.
    const int32 Expected = K + K * (K - 1) / 2 + K * (K - 1) * (K - 2) / 6;
    const int32 Listed = static_cast<int32>(All.size());
    // Distinct keys show that no two sets share a key, and the count found again shows that each
    // key leads back to its set. K must be above 2, or there would be no sets of three to test.
    Check(
        K > 2 && Listed == Expected && static_cast<int32>(Keys.size()) == Listed && Found == Listed,
        FString::Printf("combos: %d kinds make %d sets of one, two and three kinds (expected %d), %d distinct keys, %d "
                        "found again by key",
                        K, Listed, Expected, static_cast<int32>(Keys.size()), Found));

    ABwTowerBase* const M1 = MergeInto(SpawnTower("Tempest", 1), SpawnTower("Frost", 1));
    // M1 serves as a parent here and is still read below for its name, key and gold, so these
    // checks rely on MergeInto returning another tower and leaving the parent's spec and
    // TotalSpent alone.
    ABwTowerBase* const M2 = MergeInto(M1, SpawnTower("Blaze", 1));
    const FBwLevelledTower S2 = BwComboSpec(Two, Rules, Naming);
    const FBwLevelledTower S3 = BwComboSpec(Three, Rules, Naming);
    const FString KeyTwo = BwComboKeyOfTowers(Two, Rules);
    const FString KeyThree = BwComboKeyOfTowers(Three, Rules);
    const auto NameOf = [](const ABwTowerBase* Tower)
    { return Tower ? Tower->Spec.DisplayName.ToString() : FString(); };
    Check(M1 && M2 && S2.Spec.DisplayName.ToString().Equals(NameOf(M1)) &&
              S3.Spec.DisplayName.ToString().Equals(NameOf(M2)) && M1->Spec.Traits.size() == S2.Spec.Traits.size() &&
              M2->Spec.Traits.size() == S3.Spec.Traits.size() &&
              ComboKeyOfTower(M1).Equals(KeyTwo, ESearchCase::IgnoreCase) &&
              ComboKeyOfTower(M2).Equals(KeyThree, ESearchCase::IgnoreCase) &&
              BwComboKey(S3.Spec).Equals(KeyThree, ESearchCase::IgnoreCase),
          FString::Printf("the list makes \"%s\" and \"%s\" as merging makes \"%s\" and \"%s\"; keys %s and %s",
                          *S2.Spec.DisplayName.ToString(), *S3.Spec.DisplayName.ToString(), *NameOf(M1), *NameOf(M2),
                          *ComboKeyOfTower(M1), *ComboKeyOfTower(M2)));

    // Stands for a player who has made just Tempest + Frost.
    const TSet<FString> Made = {KeyTwo};
    const int32 Possible = BwPossibleComboCount(Rules);
    const FString KeyFour = BwComboKeyOfTowers(Four, Rules);
    // Discovery stops at three kinds: the four-kind key is neither new nor counted, so three made
    // keys count as 2. An empty key isn't new either.
    Check(
        Possible == Listed && !BwIsNewComboKey(KeyTwo, Made, Rules) && BwIsNewComboKey(KeyThree, Made, Rules) &&
            !BwIsNewComboKey(KeyFour, Made, Rules) && !BwIsNewComboKey(FString(), Made, Rules) &&
            BwCountCombos({KeyTwo, KeyThree, KeyFour}, Rules) == 2,
        FString::Printf("merge discovery: %d to find (the list has %d); a made two isn't to find, an unmade three is, "
                        "four kinds and none aren't; two of three made keys count",
                        Possible, Listed));

    const int64 CostTwo = BwSumTowerCosts(Two, &Rules);
    const int64 CostThree = BwSumTowerCosts(Three, &Rules);
    // Merging must add no fee and lose no gold, otherwise buying a combo from the list and
    // building it by hand would differ in price.
    Check(M1 && M2 && M1->TotalSpent == CostTwo && M2->TotalSpent == CostThree,
          FString::Printf("a combo costs its towers: %lld and %lld (building and merging them: %lld and %lld)",
                          static_cast<long long>(CostTwo), static_cast<long long>(CostThree),
                          static_cast<long long>(M1 ? M1->TotalSpent : 0),
                          static_cast<long long>(M2 ? M2->TotalSpent : 0)));

    // Spawns and merges a new pair on each call, so P, PM and PP don't share parents.
    const auto PoisonMarksman = [this] { return MergeInto(SpawnTower("Poison", 1), SpawnTower("Marksman", 1)); };
    ABwTowerBase* const P = PoisonMarksman();
    ABwTowerBase* const PM = MergeInto(PoisonMarksman(), SpawnTower("Marksman", 1));
    ABwTowerBase* const PP = MergeInto(PoisonMarksman(), PoisonMarksman());
    ABwTowerBase* const R = MergeInto(SpawnTower("Marksman", 1), SpawnTower("Poison", 1));
    ABwTowerBase* const MM =
        MergeInto(MergeInto(SpawnTower("Marksman", 1), SpawnTower("Marksman", 1)), SpawnTower("Marksman", 1));
    const FString KeyP = ComboKeyOfTower(P);
    const FString ListedKey = BwComboKeyOfTowers(KindIndices({"Poison", "Marksman"}), Rules);
    const auto Same = [&KeyP](const FString& Key) { return Key.Equals(KeyP, ESearchCase::IgnoreCase); };
    // The key must not be empty, because failed merges all give empty keys and would seem to
    // agree. Marksmen alone must give another key, which shows that repeats fold without different
    // sets falling together.
    Check(!KeyP.IsEmpty() && Same(ComboKeyOfTower(PM)) && Same(ComboKeyOfTower(PP)) && Same(ComboKeyOfTower(R)) &&
              Same(ListedKey) && !Same(ComboKeyOfTower(MM)) &&
              ComboKeyOfTower(MM).Equals("SingleTarget", ESearchCase::IgnoreCase) && !Same(KeyThree),
          FString::Printf(
              "Poison + Marksman is one combo however it's merged: %s, with a Marksman %s, with a Poison and a "
              "Marksman %s, reversed %s, the list's %s; Marksmen alone %s",
              *KeyP, *ComboKeyOfTower(PM), *ComboKeyOfTower(PP), *ComboKeyOfTower(R), *ListedKey,
              *ComboKeyOfTower(MM)));

    // Six spellings of three sets: the first three name SingleTarget and Poison, the next two
    // Chain and Slow. The last holds a look the rules don't know and must be kept, not dropped.
    TArray<FString> OldKeys = {"SingleTarget+Poison",
                               "Poison+SingleTarget+SingleTarget",
                               "SingleTarget+Poison+SingleTarget+Poison",
                               "Chain+Slow",
                               "Slow+Chain",
                               "NoSuchLook+Slow"};
    const TOptional<TArray<int32>> Parsed = BwParseComboKey("SingleTarget+Poison+SingleTarget", Rules);
    const bool bFirst = BwCanonicalComboKeys(OldKeys);
    // A second pass over the cleaned list must report no change, so tidying an already tidy list
    // does nothing.
    const bool bSecond = BwCanonicalComboKeys(OldKeys);
    const TArray<FString> Wanted = {KeyP, "Chain+Slow", "NoSuchLook+Slow"};
    // Sizes are compared first because this form of std::equal reads as many entries from Wanted
    // as OldKeys has.
    const bool bKeys = OldKeys.size() == Wanted.size() && std::equal(OldKeys.begin(), OldKeys.end(), Wanted.begin(),
                                                                     [](const FString& A, const FString& B)
                                                                     { return A.Equals(B, ESearchCase::IgnoreCase); });
    Check(Parsed && Same(BwComboKeyOfTowers(*Parsed, Rules)) && bFirst && !bSecond && bKeys &&
              BwCanonicalComboKey("SingleTarget").Equals("SingleTarget", ESearchCase::IgnoreCase),
          FString::Printf(
              "old keys become the sets they name: 6 keys become %d (%s), none lost, a second pass changes %s",
              static_cast<int32>(OldKeys.size()), *FString::Join(OldKeys, ", "), bSecond ? "something" : "nothing"));

    const FBwLevelledTower Plague = BwComboSpec(KindIndices({"Marksman", "Blaze", "Poison"}), Rules, Naming);
    const FBwFusionRow* const Fusion = BwFindFusion(Plague.Spec);
    const FString PlagueName = Plague.Spec.DisplayName.ToString();
    // Three things must hold together: the fusion table finds the row, the fusion works under
    // these rules, and the name shows it.
    Check(Fusion && Fusion->Id == BwFusionId::Plaguefire && FusionWorks(Plague.Spec, BwFusionId::Plaguefire, &Rules) &&
              PlagueName.Contains("Plaguefire", ESearchCase::IgnoreCase),
          FString::Printf("Marksman, Blaze, Poison makes \"%s\", named after %s", *PlagueName,
                          Fusion ? *Fusion->DisplayName.ToString() : "nothing"));
}

// Traits past the third place are weakened by ExtraTraitFalloff, and a signature's trigger can
// follow the same scale. Copies of the rules that differ in those two settings are compared to
// show that the first three places stay untouched and the later ones lose strength.
void FBwMergeSelfTest::CheckTraitPlaces()
{
    using namespace BwMergeSelfTestCombosPrivate;
    const UBwGameRules& Rules = *LoadedRules;
    const FBwMergeRules& Merge = Rules.Merge;
    // The expected 0.5 and 0.25 further down are for this falloff, so a changed shipped value is
    // reported first.
    Check(std::abs(Merge.ExtraTraitFalloff - 0.5f) <= 1e-8f,
          FString::Printf("the rules ship with the extra falloff at 0.5 (%.3f)", Merge.ExtraTraitFalloff));

    const TArray<int32> Five = KindIndices({"Marksman", "Blaze", "Poison", "Frost", "Mortar"});
    // Each call makes a separate copy, so setting one pair of values can't leak into another. A
    // falloff of 1 leaves strengths as they are, which is the same as none.
    const auto Copy = [this, &Rules](const float Falloff, const bool bFollow)
    {
        UBwGameRules* const Copied = CopyRules(Rules);
        Copied->Merge.ExtraTraitFalloff = Falloff;
        Copied->Merge.bSignatureTriggersFollowPlace = bFollow;
        return Copied;
    };
    UBwGameRules* const R1 = Copy(1.0f, Merge.bSignatureTriggersFollowPlace);
    UBwGameRules* const R05 = Copy(0.5f, Merge.bSignatureTriggersFollowPlace);
    UBwGameRules* const RN = Copy(1.0f, Merge.bSignatureTriggersFollowPlace);
    // RF and RFoff share the falloff and differ in the trigger rule alone, so a difference between
    // them comes from the trigger and not from weaker traits.
    UBwGameRules* const RF = Copy(0.5f, true);
    UBwGameRules* const RFoff = Copy(0.5f, false);

    const FBwTowerSpec A = BwComboSpec(Five, *R1).Spec;
    const FBwTowerSpec B = BwComboSpec(Five, *R05).Spec;
    // Strengths at one place can be compared only if both specs hold the same trait there. The
    // size tests come first because std::equal assumes equal lengths and place 4 is read below.
    const bool bSameOrder =
        A.Traits.size() == B.Traits.size() && A.Traits.size() > 4 &&
        std::equal(A.Traits.begin(), A.Traits.end(), B.Traits.begin(),
                   [](const FBwTowerTrait& X, const FBwTowerTrait& Y) { return X.Trait == Y.Trait; });
    if (bSameOrder)
    {
        bool bSame3 = true;
        for (int32 Place = 0; Place < 3; ++Place)
        {
            bSame3 = bSame3 && std::abs(TraitStrength(A, Place) - TraitStrength(B, Place)) <= 0.001f;
        }
        // The floor keeps a missing strength from dividing by zero. If the fourth and fifth places
        // measured 10 without the falloff, they should measure about 5 and 2.5 with it.
        const float Q4 = TraitStrength(B, 3) / std::max(TraitStrength(A, 3), 0.0001f);
        const float Q5 = TraitStrength(B, 4) / std::max(TraitStrength(A, 4), 0.0001f);
        Check(bSame3 && std::abs(Q4 - 0.5f) <= 0.02f && std::abs(Q5 - 0.25f) <= 0.02f,
              FString::Printf("a fifth-trait merge with the extra falloff at 0.5 against none: the first three places "
                              "unchanged (%s), the fourth keeps %.3f of its strength, the fifth %.3f",
                              bSame3 ? "yes" : "no", Q4, Q5));
    }
    else
    {
        Check(false,
              FString::Printf("a five-kind combo has at least five traits in the same order with and without the "
                              "extra falloff (%d and %d traits)",
                              static_cast<int32>(A.Traits.size()), static_cast<int32>(B.Traits.size())));
    }

    Check(Merge.bSignatureTriggersFollowPlace && Merge.bAddUpFollowsPlace,
          "the rules ship with a signature's trigger and the add-up lift following the place");

    const FBwTowerSpec S5 = BwComboSpec(Five, *RF).Spec;
    bool bPlaces = S5.Traits.size() > 4;
    TArray<FString> Notes;
    for (size_t Place = 0; Place < S5.Traits.size(); ++Place)
    {
        const EBwTrait Trait = S5.Traits[Place].Trait;
        // Places count from 0, so the fourth is place 3 and gets 0.5 ^ 1 = 0.5, and the fifth gets
        // 0.5 ^ 2 = 0.25.
        const double Expected = Place < 3 ? 1.0 : std::pow(0.5, static_cast<double>(Place) - 2.0);
        const float V = S5.GetSignatureTriggerStrength(Trait, RF);
        // The trigger must be back at full strength in three separate cases: no falloff, the
        // follow rule off, and no rules passed at all.
        bPlaces = bPlaces && std::abs(V - Expected) <= 0.0001 &&
                  std::abs(S5.GetSignatureTriggerStrength(Trait, RN) - 1.0f) <= 1e-8f &&
                  std::abs(S5.GetSignatureTriggerStrength(Trait, RFoff) - 1.0f) <= 1e-8f &&
                  std::abs(S5.GetSignatureTriggerStrength(Trait, nullptr) - 1.0f) <= 1e-8f;
        Notes.push_back(FString::Printf("%.3f", V));
    }
    Check(bPlaces,
          FString::Printf("a signature's trigger keeps 1, 1, 1, then halves each place past the third (%s), and "
                          "1 everywhere with the falloff or the rule off",
                          *FString::Join(Notes, ", ")));

    // The same spec is read under both rule sets, so its built-in strengths are equal and what
    // differs is how the rules let them grow between level 1 and level 30.
    const FBwTowerStats F1 = BwGetTowerStats(S5, 1, 1, RF);
    const FBwTowerStats F30 = BwGetTowerStats(S5, 30, 1, RF);
    const FBwTowerStats N1 = BwGetTowerStats(S5, 1, 1, RN);
    const FBwTowerStats N30 = BwGetTowerStats(S5, 30, 1, RN);
    TArray<FString> Wrong;
    int32 Lower = 0;
    for (size_t Place = 0; Place < S5.Traits.size(); ++Place)
    {
        const EBwTrait Trait = S5.Traits[Place].Trait;
        const TArray<float> A1 = BwTraitKeyNumbers(Trait, F1);
        const TArray<float> A30 = BwTraitKeyNumbers(Trait, F30);
        const TArray<float> B1 = BwTraitKeyNumbers(Trait, N1);
        const TArray<float> B30 = BwTraitKeyNumbers(Trait, N30);
        // Stops at the shortest of the four lists, so a trait whose count of numbers varies can't
        // be read past its end.
        for (size_t D = 0; D < A1.size() && D < A30.size() && D < B1.size() && D < B30.size(); ++D)
        {
            // A value near zero at level 1 has no usable growth ratio.
            if (std::abs(A1[D]) < 0.0001f || std::abs(B1[D]) < 0.0001f)
            {
                continue;
            }
            // Growth factors are compared, not raw values: 2 growing to 6 is x3 and 4 growing to
            // 16 is x4, whatever they started from.
            const double G = A30[D] / A1[D];
            const double H = B30[D] / B1[D];
            // In the first three places a difference either way is wrong, beyond 0.1%. Further on
            // the falloff may slow growth, so just growing more than without it counts as wrong.
            const bool bWrong = Place < 3 ? std::abs(G - H) > 0.001 * std::max(H, 1.0) : G > H * 1.005;
            if (bWrong)
            {
                Wrong.push_back(
                    FString::Printf("trait %d (place %d) value %d grew x%.3f with the falloff, x%.3f without",
                                    static_cast<int32>(Trait), static_cast<int32>(Place), static_cast<int32>(D), G, H));
            }
            // Damage numbers are kept out of this count. At least one other number must have grown
            // less by over 1%, otherwise a falloff that did nothing would pass.
            Lower += Place >= 3 && !IsDamageNumber(Trait, static_cast<int32>(D)) && G < H * 0.99 ? 1 : 0;
        }
    }
    Check(
        Wrong.empty() && Lower > 0,
        FString::Printf("30 levels grow the first three places alike, and a fourth effect onward's strengths that are "
                        "not damage less with the falloff (%d did): %s",
                        Lower, Wrong.empty() ? "nothing grew more" : *FString::Join(Wrong, "; ")));

    int32 Deep = 0;
    TArray<FString> WrongLists;
    // Different orders put the triggering trait at different places. At least one list must have
    // it past the third place for the check to count, and a list that doesn't serves as the
    // unchanged case.
    for (const TArray<int32>& List : {Five, KindIndices({"Blaze", "Frost", "Marksman", "Tempest", "Poison"}),
                                      KindIndices({"Tempest", "Frost", "Blaze", "Marksman", "Poison", "Mortar"})})
    {
        const FBwTowerSpec S = BwComboSpec(List, *RF).Spec;
        const FBwTowerStats St = BwGetTowerStats(S, 10, 1, RF);
        // ThermalShock takes its strength from FrostNova's place, and Plaguefire below from
        // Crit's. A fusion that isn't at work counts as 1, meaning nothing was weakened.
        const float Shock = FusionWorks(S, BwFusionId::ThermalShock, RF)
                                ? S.GetSignatureTriggerStrength(EBwTrait::FrostNova, RF)
                                : 1.0f;
        const float Flare =
            FusionWorks(S, BwFusionId::Plaguefire, RF) ? S.GetSignatureTriggerStrength(EBwTrait::Crit, RF) : 1.0f;
        const bool bDeep = Shock < 1.0f || Flare < 1.0f;
        Deep += bDeep ? 1 : 0;
        const float D1 = BwEvaluateTowerDps(S, St, FBwDpsTarget(), 1.0f, RF, 1, true).Single;
        // Spec and stats are the same as for D1; the trigger rule alone changes, so the gap
        // between the two is the trigger's share of the damage.
        const float D0 = BwEvaluateTowerDps(S, St, FBwDpsTarget(), 1.0f, RFoff, 1, true).Single;
        const FString Card1 = CardText(S, St, RF);
        const FString Card0 = CardText(S, St, RFoff);
        // For a deep trigger the damage must drop without vanishing and the card must say so.
        // Otherwise damage within 0.1% and an identical card are expected, so card and numbers
        // can't drift apart.
        const bool bRight = bDeep ? D1 < D0 && D1 > 0.0f && !Card1.Equals(Card0)
                                  : std::abs(D1 - D0) <= 0.001f * std::max(D0, 1.0f) && Card1.Equals(Card0);
        if (!bRight)
        {
            WrongLists.push_back(FString::Printf(
                "%s (shock keeps %.2f, flare %.2f): %.0f a second to one enemy, %.0f with "
                "the place not counted; card %s",
                *S.DisplayName.ToString(), Shock, Flare, D1, D0, Card1.Equals(Card0) ? "the same" : "changed"));
        }
    }
    Check(WrongLists.empty() && Deep > 0,
          FString::Printf("a signature set off from past the third place does less on the card and in its damage a "
                          "second, and one set off from the first three is as it was (%d deep): %s",
                          Deep, WrongLists.empty() ? "all right" : *FString::Join(WrongLists, "; ")));
}

// Uses new profile objects, so the player's own profile is not what gets filled. It covers adding
// a combo, toggling a favourite, and tidying an old list without taking away an unlock it had
// earned.
void FBwMergeSelfTest::CheckComboRecords()
{
    const UBwGameRules& Rules = *LoadedRules;
    const FString Key = BwComboKeyOfTowers(KindIndices({"Tempest", "Frost"}), Rules);

    UBwPlayerProfile* const Kept = NewObject<UBwPlayerProfile>(GameMode);
    // The return value says whether the key was added: true for a new one, false for a repeat or
    // an empty key.
    const bool bAdded = Kept->AddCombo(Key);
    const bool bAgain = Kept->AddCombo(Key);
    const bool bEmpty = Kept->AddCombo(FString());
    Check(bAdded && !bAgain && !bEmpty && Kept->HasCombo(Key) && Kept->Combos.size() == 1,
          FString::Printf("a combo is kept once: new %s, again %s, nothing %s (%d kept)", bAdded ? "yes" : "no",
                          bAgain ? "yes" : "no", bEmpty ? "yes" : "no", static_cast<int32>(Kept->Combos.size())));

    UBwPlayerProfile* const Liked = NewObject<UBwPlayerProfile>(GameMode);
    const bool bOn = Liked->ToggleFavouriteCombo(Key);
    const bool bIs = Liked->IsFavouriteCombo(Key);
    // The toggle returns the state it leaves behind, so switching off gives false, the same answer
    // as an empty key that is never taken. The list itself is checked below to tell the two apart.
    const bool bOff = Liked->ToggleFavouriteCombo(Key);
    const bool bEmptyLiked = Liked->ToggleFavouriteCombo(FString());
    Check(bOn && bIs && !bOff && !bEmptyLiked && !Liked->IsFavouriteCombo(Key) && Liked->FavouriteCombos.empty(),
          FString::Printf("a favourite toggles on, then off, and an empty key isn't one (%d kept)",
                          static_cast<int32>(Liked->FavouriteCombos.size())));

    UBwPlayerProfile* const A = NewObject<UBwPlayerProfile>(GameMode);
    // Eight keys for three sets: three spellings of SingleTarget and Poison, two of Chain and
    // Slow, three of Burn and Splash.
    A->Combos = {"SingleTarget+Poison", "SingleTarget+Poison+SingleTarget",
                 "Poison+SingleTarget", "Chain+Slow",
                 "Slow+Chain+Slow",     "Burn+Splash",
                 "Splash+Burn",         "Burn+Splash+Burn+Splash"};
    A->FavouriteCombos = {"SingleTarget+Poison+SingleTarget", "Poison+SingleTarget"};
    A->TidyAfterLoad();
    const TArray<FString> K = A->Combos;
    // Tidied twice on purpose. The second pass sees three combos, and ComboUnlockFloor must stay
    // at 8 and not fall to the new count.
    A->TidyAfterLoad();
    const FBwCosmeticItem* const Ping = BwFindCosmetic(EBwCosmeticKind::Ping, "Diamond");
    const FBwCosmeticUnlocks Unlocks = BwCosmeticUnlocksOf(*A, Rules);
    UBwPlayerProfile* const B = NewObject<UBwPlayerProfile>(GameMode);
    // The counterpart: a profile that held three clean sets from the start. Nothing is folded, so
    // its floor stays 0 and the ping that needs five combos must remain locked.
    B->Combos = K;
    B->TidyAfterLoad();
    const bool bKept = Ping && Ping->IsUnlocked(Unlocks);
    const bool bRight = Ping && !Ping->IsUnlocked(BwCosmeticUnlocksOf(*B, Rules));
    // Unlocks.Combos is 3 for the old profile although its ping is open, so the unlock has to come
    // from the floor and not from the combo count.
    Check(K.size() == 3 && A->Combos == K && A->FavouriteCombos.size() == 1 && !A->Combos.empty() &&
              A->FavouriteCombos.front() == A->Combos.front() && A->ComboUnlockFloor == 8 && B->ComboUnlockFloor == 0 &&
              Unlocks.Combos == 3 && bKept && bRight,
          FString::Printf("an old profile's 8 combo keys become %d sets (%s), %d favourite, the locker still counts %d "
                          "(the 5-combo ping %s; a profile that only had %d doesn't get it: %s), and loading it again "
                          "changes nothing",
                          static_cast<int32>(K.size()), *FString::Join(K, ", "),
                          static_cast<int32>(A->FavouriteCombos.size()), A->ComboUnlockFloor, bKept ? "kept" : "LOST",
                          static_cast<int32>(K.size()), bRight ? "right" : "WRONG"));
}

// Asks the placement and build code about combos without meaning to build one: each TryBuildCombo
// call here is expected to be refused, and the wording of the refusal shows which rule stopped it.
void FBwMergeSelfTest::CheckComboBuilding()
{
    const UBwGameRules& Rules = *LoadedRules;
    ABwTowerBase* const BeaconA = SpawnTower("Beacon", 1);
    ABwTowerBase* const BeaconB = SpawnTower("Beacon", 1);
    const UBwPlacementSubsystem* const Placement = UWorld::GetSubsystem<UBwPlacementSubsystem>(GameMode->GetWorld());
    const TArray<int32> Firsts = BwFirstTowerOfEachRole(Rules);
    if (!BeaconA || !BeaconB || !Placement || Firsts.empty())
    {
        Check(false, "a combo in a Beacon beam can't be checked: the rules have no Beacon");
        return;
    }
    // Halfway between the two Beacons, so on the line their beam runs along. The second spot is
    // moved 1000 units sideways to fall outside it.
    const FVector Mid = (BeaconA->GetActorLocation() + BeaconB->GetActorLocation()) * 0.5;
    const FBwTowerSpec S2 = BwComboSpec(KindIndices({"Tempest", "Frost"}), Rules).Spec;
    const bool bInBeam = Placement->IsSpotInBeaconBeam(&Rules, S2, Mid);
    const bool bSide = Placement->IsSpotInBeaconBeam(&Rules, S2, Mid + FVector(0.0, 1000.0, 0.0));
    const FString R1 = GameMode->TryBuildCombo(nullptr, Mid, {Firsts.front()});
    // An index equal to the number of towers is one past the last valid one, which tests the bound
    // exactly. It must get the same refusal as a single tower.
    const FString R2 = GameMode->TryBuildCombo(nullptr, Mid, {Firsts.front(), static_cast<int32>(Rules.Towers.size())});
    Check(
        bInBeam && !bSide && R1.Equals("That isn't a combo.", ESearchCase::IgnoreCase) &&
            R2.Equals(R1, ESearchCase::IgnoreCase),
        FString::Printf("a combo goes in a Beacon beam: between two %s, 1000 to the side %s; one tower, or one not in "
                        "the list: \"%s\", \"%s\"",
                        bInBeam ? "yes" : "no", bSide ? "yes" : "no", *R1, *R2));

    const int32 Marksman = KindIndex("Marksman");
    const int32 Frost = KindIndex("Frost");
    // Eight Marksmen and then five more parts in mixed order make 13 towers of two kinds: ten
    // Marksmen and three Frosts.
    TArray<int32> Parts13(8, Marksman);
    for (const int32 Part : {Frost, Marksman, Frost, Marksman, Frost})
    {
        Parts13.push_back(Part);
    }
    const TArray<int32> Parts41(41, Marksman);
    ABwGameState* const State = GameMode->GetBwGameState();
    ABwPlayerState* const Host = GameMode->GetHostPlayerState();
    const int64 TeamGold = State ? State->GetGold() : 0;
    const int64 HostGold = Host ? Host->Gold : 0;
    if (State)
    {
        // The team's gold and the host's are both emptied, so neither can pay and the 13-tower
        // combo is refused for its price instead of being built.
        State->SetGold(0);
    }
    if (Host)
    {
        Host->Gold = 0;
    }
    const FString R3 = GameMode->TryBuildCombo(nullptr, Mid, Parts13);
    // There is still no gold at this point, so the different wording shows that the limit on the
    // number of towers is tested before the price.
    const FString R4 = GameMode->TryBuildCombo(nullptr, Mid, Parts41);
    if (State)
    {
        // Restored as soon as both refusals are in hand, ahead of the check, so later checks find
        // the gold they had.
        State->SetGold(TeamGold);
    }
    if (Host)
    {
        Host->Gold = HostGold;
    }
    Check(
        R3.StartsWith("Not enough gold", ESearchCase::IgnoreCase) &&
            R4.Contains("make it by merging", ESearchCase::IgnoreCase),
        FString::Printf("a 13-tower combo from the list is one (with no gold: \"%s\"); %d towers is too many to place "
                        "(\"%s\")",
                        *R3, 41, *R4));
}

void FBwMergeSelfTest::CheckMatchCountsOnce()
{
    // A record of its own that is never saved: the player's best scores don't hear of the test match.
    UBwBestScoreSave* const Records = NewObject<UBwBestScoreSave>(GameMode);
    // A new GUID makes the match id unique to this run, so no earlier score can be held under it.
    const FString Id = FString("SelfTest-") + FGuid::NewGuid().ToString();
    const int64 C1 = Records->CountMatchHere(Id, 500);
    const int64 C2 = Records->CountMatchHere(Id, 500);
    // CountMatchHere returns how much the score adds over the best counted so far for that id: 800
    // after 500 adds 300, and 700 afterwards adds nothing. Together the four calls count 800, the
    // match's best.
    const int64 C3 = Records->CountMatchHere(Id, 800);
    const int64 C4 = Records->CountMatchHere(Id, 700);
    Check(C1 == 500 && C2 == 0 && C3 == 300 && C4 == 0,
          FString::Printf("a match's score counts once, at its best: %lld, %lld, %lld, %lld (expected 500, 0, 300, 0)",
                          static_cast<long long>(C1), static_cast<long long>(C2), static_cast<long long>(C3),
                          static_cast<long long>(C4)));
}
