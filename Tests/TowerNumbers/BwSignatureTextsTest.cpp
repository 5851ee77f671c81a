/*
 * Checks the sentences that explain a tower's fusions: the name, the sources, the effect and, for
 * some rows, a cascade of triggers. A spec's traits select the fusion, its stats supply numbers in
 * the sentence, and optional rules replace trait names with the names of towers. A naming theme
 * can override the fusion's name.
 */
#include "TowerNumbers/BwSignatureTexts.h"

#include "BwTowerNumbersTestSupport.h"
#include "Rules/BwNamingRules.h"
#include "TowerNumbers/BwFusionTable.h"

#include <gtest/gtest.h>

namespace BwSignatureTextsTestPrivate
{
using namespace BwTowerNumbersTest;
using T = EBwTrait;

TEST(BwSignatureTexts, APairFusionSaysWhatItDoes)
{
    const FBwTowerSpec Spec = MakeSpec({{T::Crit, Primary}, {T::Chain, Secondary}});
    // With null rules there are no towers to name, so the sources are the trait names.
    const TArray<FBwSignatureLine> Lines = BwDescribeSignatureFusions(Spec, Spec.Stats, nullptr);
    ASSERT_EQ(Lines.size(), 1u);
    EXPECT_EQ(Lines[0].Name, FString("Arc Strike"));
    EXPECT_EQ(Lines[0].Sources, FString("Crit + Chain"));
    EXPECT_EQ(Lines[0].Sentence, FString("crit jumps hit full (x2.5), no falloff"));
    EXPECT_FALSE(Lines[0].bSignature);
    // The one-line form joins the same three parts as "Name (from Sources): Sentence".
    EXPECT_EQ(BwDescribeSignatureSources(Spec, Spec.Stats, nullptr),
              (TArray<FString>{"Arc Strike (from Crit + Chain): crit jumps hit full (x2.5), no falloff"}));
    // A single trait has nothing to fuse with, so the list is empty.
    EXPECT_TRUE(BwDescribeSignatureFusions(MakeSpec(T::Income), FBwTowerStats(), nullptr).empty());
}

TEST(BwSignatureTexts, CascadeSentences)
{
    // Each of the three triggers lands the effects of the other two and not its own: a crit lands
    // burn and poison, fire lands a marked shot and poison, a poison spread lands a marked shot
    // and burn.
    EXPECT_EQ(
        BwDescribeCascade(FindFusionRow("Plaguefire")),
        FString("each crit lands a burn stack and a poison stack on the enemy; each enemy catching fire or having "
                "its burn set off by a Detonator lands a marked shot and a poison stack on the enemy; each spread "
                "of its poison lands a marked shot and a burn stack on the enemy; each sets off its own in turn, "
                "once per enemy"));
    EXPECT_EQ(BwDescribeCascade(FindFusionRow("Thermal Shock")),
              FString("each enemy catching fire or having its burn set off by a Detonator lands a chill on the enemy; "
                      "each nova lands a burn stack on the enemy; each sets off its own in turn, once per enemy"));
    // Only the ending is compared: an aura in the fusion adds a clause after the usual "once per
    // enemy".
    EXPECT_TRUE(
        BwDescribeCascade(FindFusionRow("Witchlight")).EndsWith("once per enemy; its aura's towers set it off too"));
}

TEST(BwSignatureTexts, SourcesNameTheTowersLedByEachTrait)
{
    const FBwTowerSpec Spec = MakeSpec({{T::Crit, Primary}, {T::Burn, Secondary}, {T::Poison, Tertiary}});
    TArray<FBwSignatureLine> Lines = BwDescribeSignatureFusions(Spec, Spec.Stats, nullptr);
    ASSERT_EQ(Lines.size(), 1u);
    EXPECT_EQ(Lines[0].Name, FString("Plaguefire"));
    EXPECT_EQ(Lines[0].Sources, FString("Crit + Burn + Poison"));
    EXPECT_TRUE(Lines[0].bSignature);
    // The fusion's own effect comes first and the cascade follows after a semicolon; the prefix
    // stops just inside the cascade, so it covers the join.
    EXPECT_TRUE(Lines[0].Sentence.StartsWith("a crit on a burning, poisoned enemy sets off 2 s of poison at once as "
                                             "fire, igniting enemies within 180 (cm); each crit lands"));

    const TStrongObjectPtr<UBwGameRules> Rules = MakeRules();
    // Owns the definitions for the length of the test, as the rules are handed raw pointers to
    // them.
    TArray<TStrongObjectPtr<UBwTowerDefinition>> Kinds;
    // Sniper is listed first but has Crit only as its secondary trait, so Marksman, led by Crit,
    // must win. No tower is led by Poison, so Medic is named for its secondary trait.
    const std::pair<const char*, FBwTowerSpec> Towers[] = {
        {"Sniper", MakeSpec({{T::Splash, Primary}, {T::Crit, Secondary}})},
        {"Marksman", MakeSpec(T::Crit)},
        {"Blaze", MakeSpec(T::Burn)},
        {"Medic", MakeSpec({{T::Slow, Primary}, {T::Poison, Secondary}})}};
    for (const auto& [Name, TowerSpec] : Towers)
    {
        Kinds.push_back(MakeTowerDefinition(TowerSpec));
        Kinds.back()->Spec.DisplayName = FText::FromString(Name);
        Rules->Towers.push_back(Kinds.back().Get());
    }
    Lines = BwDescribeSignatureFusions(Spec, Spec.Stats, Rules.Get());
    ASSERT_EQ(Lines.size(), 1u);
    EXPECT_EQ(Lines[0].Sources, FString("Marksman + Blaze + Medic"));

    FBwNamingRules Theme;
    // A name of spaces counts as no override, so the row's own name stays.
    Theme.Signatures[FName("Plaguefire")] = "  ";
    EXPECT_EQ(BwDescribeSignatureFusions(Spec, Spec.Stats, Rules.Get(), {nullptr, &Theme})[0].Name,
              FString("Plaguefire"));
    // Spaces around a real override are trimmed.
    Theme.Signatures[FName("Plaguefire")] = " Hellfire";
    EXPECT_EQ(BwActiveThemeFusionName(FindFusionRow("Plaguefire"), {nullptr, &Theme}), FString("Hellfire"));
}
} // namespace BwSignatureTextsTestPrivate
