/*
 * Holds the expected defaults of the game rules and checks how the rules answer questions about
 * presets, skill points, skill trees and towers, along with the paths of data files. The tables
 * pair field names with their defaults as text; seven of the held structures are checked both as a
 * fresh structure and at their place inside the rules. Other tests make new rules, change the
 * fields they need and ask the rules through their methods. One test reads an asset from the
 * content folder, so it needs the project's files on disk.
 */
#include "Rules/BwGameRules.h"

#include "BwReflectedFieldText.h"
#include "Files/FileHelper.h"
#include "Files/Paths.h"
#include "Rules/BwDataFilePath.h"
#include "Rules/BwTowerDefinition.h"
#include "UObject/Class.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/ScriptStruct.h"
#include "UObject/StrongObjectPtr.h"
#include "Json/JsonObject.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"

#include <gtest/gtest.h>

namespace
{
// Describes SplitGold but not the other purse: SharedIncomeGold starts with TowerIncome at
// Everyone, so it has its own text in the big table and is missing from the list of structures at
// their own defaults.
const FBwFieldText BwPurseRulesDefaults[] = {{"TowerIncome", "Owner"}, {"StartingGoldShare", "1"}};

const FBwFieldText BwLevelRulesDefaults[] = {
    {"FirstLevelCostFraction", "0.5"},
    {"CostGrowth", "1.5"},
    {"PrimaryBoost", "0.15"},
    {"CritBoostShare", "0.5"},
    {"CritBoostKnee", "8"},
    {"SecondaryBoost", "0.08"},
    {"TertiaryBoost", "0.05"},
    {"BoostExponent", "0.9"},
    {"DamageGrowth", "0.2"},
    {"IncomePaybackWaves", "12"},
    {"SunderSecondsPerLevel", "0.05"},
    {"GooSecondsPerLevel", "0.2"},
    {"ThrowHitsPerLevel", "0.34"},
    {"SunderArmorPerLevel", "0.75"},
    {"SlowStrengthPerLevel", "0.02"},
    {"SlowSecondsPerLevel", "0.05"},
    {"SlowGrowthTierPower", "1"},
    {"BurnStacksPerLevel", "0.34"},
    {"PoisonStacksPerLevel", "0.34"},
    {"SummonsPerLevel", "0.34"},
};

const FBwFieldText BwTamedScalingDefaults[] = {
    {"bOn", "true"},
    {"FireFloorSeconds", "0.1"},
    {"CountPerLevel", "0.34"},
    {"SplashRadiusPerLevel", "12"},
    {"StatusAmpBoostShare", "0.5"},
    {"StatusStackCap", "10"},
    {"StatusCurveKnee", "0.75"},
    {"StatusCurveBend", "0"},
    {"AuraCap", "1"},
};

const FBwFieldText BwModifierRulesDefaults[] = {
    {"FocusStep", "0.1"},          {"FocusMaxStacks", "8"},       {"ClusterBlasts", "4"},
    {"ClusterRadiusShare", "0.6"}, {"ClusterSpread", "0.9"},      {"ColdMaxStacks", "4"},
    {"ColdStackSeconds", "0.5"},   {"ColdDepthStep", "0.5"},      {"ColdMaxSlow", "0.75"},
    {"OverchargeTowers", "3"},     {"OverchargeMultiplier", "2"}, {"WildfireRadius", "350"},
    {"WildfireStackShare", "0.5"}, {"FesterMaxMultiplier", "2"},  {"FesterSeconds", "8"},
    {"MartyrHealthShare", "1"},    {"MartyrRadius", "300"},       {"MartyrMaxSummons", "3"},
    {"RicochetShare", "0.5"},      {"RacketKillMultiplier", "2"}, {"FeastRopeMultiplier", "2"},
    {"FuseSeconds", "3"},          {"FuseBurstBonus", "0.25"},    {"OrbitSeconds", "3"},
    {"OrbitHitSeconds", "1"},
};

const FBwFieldText BwPlayerPowersDefaults[] = {
    {"FocusDamageBonus", "0.25"}, {"FocusSeconds", "6"}, {"FocusKills", "20"},   {"SurgeMultiplier", "2"},
    {"SurgeSeconds", "8"},        {"SurgeKills", "80"},  {"ExtractKills", "30"},
};

const FBwFieldText BwFoliageRulesDefaults[] = {
    {"Count", "18"},
    {"ClearCost", "25"},
    {"Spacing", "450"},
    {"MaxDistanceFromPath", "1300"},
    {"FootprintRadius", "110"},
};

// The fields starting with a small b are the switches that OnlyTheMutatorSwitchesAreTransient
// tells apart by that letter, so a new switch needs the prefix too. The values are texts, so a
// number must be spelled the way it is written out, as in 1e-04.
const FBwFieldText BwMutatorRulesDefaults[] = {
    {"bFatigue", "false"},          {"bStampede", "false"},
    {"bConfetti", "false"},         {"bArmsRace", "false"},
    {"bFieldMedics", "false"},      {"SecondWindHealth", "0.25"},
    {"FatiguePerMinute", "0.01"},   {"StampedePerTower", "0.01"},
    {"StampedeMax", "0.5"},         {"ShieldShare", "0.1"},
    {"ShieldRefillSeconds", "3"},   {"GoldDustKillGold", "0.75"},
    {"GoldDustWaveBonus", "2"},     {"ConfettiBleedPerMetre", "1e-04"},
    {"ConfettiBleedSeconds", "4"},  {"ConfettiRadius", "150"},
    {"ConfettiSeconds", "8"},       {"ConfettiMaxPatches", "300"},
    {"ArmsRaceKnee", "50"},         {"MedicsShare", "0.25"},
    {"MedicsLookSeconds", "2"},     {"RandomTreeMinFocus", "2"},
    {"RandomTreeMaxFocus", "4"},    {"RandomTreePointsPerFocus", "12"},
    {"RandomTreeMainBoost", "1.5"}, {"RandomTreeHubShare", "0.08"},
    {"RandomTreeLeanMin", "0.4"},   {"RandomTreeLeanMax", "1.6"},
    {"RandomTreeMomentum", "0.15"}, {"RandomTreeMomentumRanks", "8"},
};

// Every field of the rules asset in declaration order. Structures whose defaults are the structure's own
// have no text here: they are checked against their tables and against a fresh structure below.
const FBwFieldText BwGameRulesDefaults[] = {
    {"StartingGold", "300"},
    {"bJoinerSplitsGold", "true"},
    {"JoinerMinimumGold", "100"},
    {"SharedGoldPerExtraPlayer", "0.75"},
    {"MoveCostFraction", "0.1"},
    {"SplitGold", "(TowerIncome=Owner, StartingGoldShare=1)"},
    {"SharedIncomeGold", "(TowerIncome=Everyone, StartingGoldShare=1)"},
    {"SellRefund", "0.7"},
    {"StartingLives", "20"},
    {"ScorePerWaveCleared", "100"},
    {"ScorePerLifeLeft", "50"},
    {"Towers", "[]"},
    {"AuraStackFalloff", "0.25"},
    {"PathClearance", "260"},
    {"MaxBuildSlope", "16"},
    {"Waves", "[]"},
    {"TimeBeforeFirstWave", "20"},
    {"TimeBetweenWaves", "10"},
    {"AutoStartSeconds", "3"},
    {"Endless", nullptr},
    {"DifficultyPresets", nullptr},
    {"DifficultyScoreWeights",
     "(EnemyHealth=0.5, HealthGrowth=0.75, EnemySpeed=0.5, EnemyCount=0.4, Armor=0.15, BossStrength=0.15, "
     "BossGrowth=0.15, StartingGold=-0.1, KillGold=-0.3, WaveBonus=-0.15, StartingLives=-0.15, WaveGap=-0.15, "
     "GroupSize=0)"},
    {"LifeCosts", "(Enemy=1, Miniboss=3, Boss=10)"},
    {"BossMinFreezeResistance", "0.5"},
    {"HealthPerExtraPlayer", "0.3"},
    {"TempoGoldPerSecond", "3"},
    {"NovaChillStrength", "0.6"},
    {"bEatBosses", "true"},
    {"bSummonsHold", "true"},
    {"bBurnPoisonCombust", "false"},
    {"GooThrowCut", "0.5"},
    {"GooSealShare", "0.5"},
    {"BoomerangHitRadius", "80"},
    {"BleedArmorBonus", "2"},
    {"BleedArmorHalf", "20"},
    {"EatHitSeconds", "1"},
    {"EatRendBonus", "0.25"},
    {"EatRendSeconds", "6"},
    {"EatBossHealthShare", "1"},
    {"EnemyDisplayScale", "3"},
    {"StatusFxStartShare", "0.35"},
    {"StatusFxMaxShare", "1.1"},
    {"StatusFxStacksToGrow", "8"},
    {"FireFxScale", "0.6"},
    {"ImpactFxScale", "0.6"},
    {"DeathFxPerSize", "0.3"},
    {"ClashFxShare", "0.6"},
    {"Merge", nullptr},
    {"Modifiers", nullptr},
    {"CritVariants", nullptr},
    {"NovaFusions", nullptr},
    {"SignatureFusions", nullptr},
    {"Powers", nullptr},
    {"Foliage", nullptr},
    {"SimulationStepsPerSecond", "60"},
    {"MinGameSpeed", "0.1"},
    {"MaxGameSpeed", "10"},
    {"GameSpeedSteps", "[0.1, 0.25, 0.5, 1, 2, 3, 5, 10]"},
    {"Levels", nullptr},
    {"Tamed", nullptr},
    {"MutatorRules", nullptr},
    {"PlayerColors", "[(R=1, G=0.8, B=0.25, A=1), (R=0.35, G=0.7, B=1, A=1), (R=0.45, G=0.95, B=0.45, A=1), "
                     "(R=1, G=0.45, B=0.75, A=1)]"},
    {"DrawingSeconds", "4"},
    {"PingSeconds", "2.5"},
    {"DrawingMaxPointsPerLine", "200"},
    {"DrawingMaxLinesPerPlayer", "6"},
    {"SkillNodes", "[]"},
    {"EnemySkillNodes", "[]"},
    {"SkillTreeVersion", "0"},
    {"SkillLegacy", "[]"},
    {"Achievements", "[]"},
    {"AIPlayers", "[]"},
    {"AIThinkSeconds", "1.5"},
    {"AIProjectGain", "0.35"},
    {"bAISeatsFundEachOther", "false"},
    {"ScorePerSkillPoint", "50000"},
    {"SkillPointRates", nullptr},
    {"SkillRankCostGrowth", "1.2"},
};

// The rules' structure-valued fields whose default is the structure's own default.
const char* const BwStructureDefaultFields[] = {
    "SplitGold",        "Endless", "LifeCosts", "Merge",  "Modifiers", "CritVariants", "NovaFusions",
    "SignatureFusions", "Powers",  "Foliage",   "Levels", "Tamed",     "MutatorRules",
};

// Each call makes a new object, so a test can change its presets, trees or towers without reaching
// the rules of another test.
TStrongObjectPtr<UBwGameRules> MakeGameRulesForTest()
{
    return TStrongObjectPtr<UBwGameRules>(NewObject<UBwGameRules>());
}

// Lists the fields in which Easy differs from a default difficulty, in the format of
// BwFormatDifficultyValues. GroupSize is left out because Easy does not change it.
constexpr const char* BwRulesEasyValues =
    "EnemyHealth:0.8,HealthGrowth:0.85,EnemySpeed:0.9,EnemyCount:0.85,Armor:0.75,BossStrength:0.8,"
    "BossGrowth:0.85,StartingGold:1.25,KillGold:1.15,WaveBonus:1.25,StartingLives:1.5,WaveGap:1.3";

// The rules' presets as "Name Points Values" joined by "; ".
std::string ValuesOfRulesPresets(const UBwGameRules& Rules)
{
    std::string Text;
    for (const FBwDifficultyPreset& Preset : Rules.DifficultyPresets)
    {
        // The separator goes in front of each preset but the first. A preset with default values,
        // such as Medium, ends in the space before its empty value text, hence the space before
        // the second semicolon in the expected string.
        Text += (Text.empty() ? "" : "; ") + Preset.Name.ToStdString() + " " + std::to_string(Preset.SkillPoints) +
                " " + BwFormatDifficultyValues(Preset.Difficulty).ToStdString();
    }
    return Text;
}

// A structure the rules hold: its own defaults against the table, and the same table inside the rules.
template <class T>
void ExpectRulesHeldDefaults(const UBwGameRules& Rules, const std::span<const FBwFieldText> Rows,
                             const char* const Prefix)
{
    const T Fresh;
    BwExpectDefaultsTable(*StaticStruct<T>(), &Fresh, Rows);
    // Prefix includes the dot, so that a row such as CostGrowth stands for Levels.CostGrowth. This
    // catches rules that start a held structure with values other than its own.
    BwExpectFieldTexts(*StaticClass<UBwGameRules>(), &Rules, Rows, Prefix);
}

// Relies on Easy being the first default preset. The result is a copy, which a test may alter
// without touching the preset.
FBwDifficulty EasyValues()
{
    return BwDefaultDifficultyPresets()[0].Difficulty;
}
} // namespace

TEST(BwGameRulesDefaults, EveryFieldInOrder)
{
    const TStrongObjectPtr<UBwGameRules> Rules = MakeGameRulesForTest();
    const UClass& Type = *StaticClass<UBwGameRules>();
    // Rows with a null text name a field without giving its default. The presets and the skill
    // point rates are checked below, the others in HeldStructuresStartAsTheirOwnDefaults.
    BwExpectDefaultsTable(Type, Rules.Get(), BwGameRulesDefaults);
    EXPECT_EQ(ValuesOfRulesPresets(*Rules),
              "Easy 0 " + std::string(BwRulesEasyValues) + "; Medium 25 ; Hard 100 HealthGrowth:1.05,BossGrowth:1.3");
    const TArray<FBwSkillPointRate> Rates = BwDefaultSkillPointRates();
    EXPECT_EQ(Rules->SkillPointRates.size(), 7u);
    // Compares the two lists by value through the property, so a difference inside one rate fails
    // too.
    EXPECT_TRUE(Type.FindPropertyByName(FName("SkillPointRates"))->Identical(&Rules->SkillPointRates, &Rates));
}

TEST(BwGameRulesDefaults, HeldStructuresStartAsTheirOwnDefaults)
{
    const TStrongObjectPtr<UBwGameRules> Rules = MakeGameRulesForTest();
    const UClass& Type = *StaticClass<UBwGameRules>();
    for (const char* const FieldName : BwStructureDefaultFields)
    {
        const FProperty* const Field = Type.FindPropertyByName(FName(FieldName));
        ASSERT_NE(Field, nullptr) << FieldName;
        // The property allocates the memory and constructs the value in it, and
        // DestroyAndFreeValue of the same property must release it. The check in between is an
        // EXPECT, which does not leave the test, so the release is reached after a failure too.
        void* const Fresh = Field->AllocateAndInitializeValue();
        // ContainerPtrToValuePtr turns the rules object into the address of this field, because
        // Identical compares two values and not their containers.
        EXPECT_TRUE(Field->Identical(Field->ContainerPtrToValuePtr(Rules.Get()), Fresh)) << FieldName;
        Field->DestroyAndFreeValue(Fresh);
    }

    ExpectRulesHeldDefaults<FBwPurseRules>(*Rules, BwPurseRulesDefaults, "SplitGold.");
    ExpectRulesHeldDefaults<FBwLevelRules>(*Rules, BwLevelRulesDefaults, "Levels.");
    ExpectRulesHeldDefaults<FBwTamedScalingRules>(*Rules, BwTamedScalingDefaults, "Tamed.");
    ExpectRulesHeldDefaults<FBwModifierRules>(*Rules, BwModifierRulesDefaults, "Modifiers.");
    ExpectRulesHeldDefaults<FBwPlayerPowers>(*Rules, BwPlayerPowersDefaults, "Powers.");
    ExpectRulesHeldDefaults<FBwFoliageRules>(*Rules, BwFoliageRulesDefaults, "Foliage.");
    ExpectRulesHeldDefaults<FBwMutatorRules>(*Rules, BwMutatorRulesDefaults, "MutatorRules.");
}

TEST(BwGameRulesDefaults, AFreshAssetIsAPlayableRuleSet)
{
    const TStrongObjectPtr<UBwGameRules> Rules = MakeGameRulesForTest();
    EXPECT_EQ(Rules->StartingGold, 300);
    EXPECT_EQ(Rules->StartingLives, 20);
    EXPECT_EQ(Rules->SimulationStepsPerSecond, 60);
    // The size is asserted first because front and back need at least one entry. The first and
    // last steps must equal the speed limits, 0.1 and 10.
    ASSERT_EQ(Rules->GameSpeedSteps.size(), 8u);
    EXPECT_EQ(Rules->GameSpeedSteps.front(), Rules->MinGameSpeed);
    EXPECT_EQ(Rules->GameSpeedSteps.back(), Rules->MaxGameSpeed);
    ASSERT_EQ(Rules->DifficultyPresets.size(), 3u);
    EXPECT_EQ(Rules->DifficultyPresets[2].Name.ToStdString(), "Hard");
    EXPECT_EQ(Rules->PlayerColors.size(), 4u);
    EXPECT_EQ(Rules->Endless.Pacts.size(), 6u);
    // The content lists of a fresh asset are empty, so code that reads new rules must cope with
    // having no towers, waves or skill nodes.
    EXPECT_TRUE(Rules->Towers.empty());
    EXPECT_TRUE(Rules->Waves.empty());
    EXPECT_TRUE(Rules->SkillNodes.empty());
    EXPECT_TRUE(Rules->EnemySkillNodes.empty());
    EXPECT_TRUE(Rules->Achievements.empty());
    EXPECT_TRUE(Rules->AIPlayers.empty());
}

// Walks the reflected fields, so a mutator field added later is covered: a switch must be marked
// as neither saved nor editable, and the other fields must carry neither mark.
TEST(BwGameRulesDefaults, OnlyTheMutatorSwitchesAreTransient)
{
    const UScriptStruct& Type = *StaticStruct<FBwMutatorRules>();
    for (const FProperty* const Field : Type.GetProperties())
    {
        // Case matters here: a field whose name starts with a capital B is not a switch.
        const bool bSwitch = Field->GetName().StartsWith("b", ESearchCase::CaseSensitive);
        EXPECT_EQ(Field->HasAnyPropertyFlags(CPF_Transient), bSwitch) << *Field->GetName();
        EXPECT_EQ(Field->HasAnyPropertyFlags(CPF_EditConst), bSwitch) << *Field->GetName();
    }
    // The field that holds the structure must not be transient itself, or the numbers inside it
    // would not be saved either.
    EXPECT_FALSE(
        StaticClass<UBwGameRules>()->FindPropertyByName(FName("MutatorRules"))->HasAnyPropertyFlags(CPF_Transient));
}

TEST(BwGameRulesDefaults, TheShippedAssetNamesTheRulesClass)
{
    FString Text;
    // Each step needs the result of the one before, so a missing file or unreadable text ends the
    // test at once.
    ASSERT_TRUE(FFileHelper::LoadFileToString(
        Text, FPaths::Combine(FPaths::ProjectContentDir(), "Data", "DA_Rules_Bramble.json")));
    TSharedPtr<FJsonObject> Asset;
    ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Asset));
    FString ClassPath;
    ASSERT_TRUE(Asset->TryGetStringField("Class", ClassPath));
    // The file names its class by path, so renaming or moving the rules class means changing the
    // file as well.
    EXPECT_EQ(ClassPath.ToStdString(), StaticClass<UBwGameRules>()->GetPathName().ToStdString());
}

TEST(BwGameRulesDifficulty, FindsTheRulesPresetsThenTheHigherOnes)
{
    TStrongObjectPtr<UBwGameRules> Rules = MakeGameRulesForTest();
    // The address is compared, not the content: the search returns the preset inside the rules'
    // own list, ignoring letter case.
    EXPECT_EQ(Rules->FindDifficultyPreset("hard"), &Rules->DifficultyPresets[2]);
    const FBwDifficultyPreset* const Brutal = Rules->FindDifficultyPreset("Brutal");
    ASSERT_NE(Brutal, nullptr);
    EXPECT_EQ(Brutal->SkillPoints, 1000);
    EXPECT_EQ(Rules->FindDifficultyPreset("Unheard"), nullptr);
    EXPECT_EQ(Rules->FindDifficultyPreset(""), nullptr);

    // The rules' own preset of a higher preset's name comes first; an empty name finds an unnamed preset.
    const FBwDifficultyPreset* const Nightmare = Rules->FindHighPresetByValues("nightmare");
    ASSERT_NE(Nightmare, nullptr);
    EXPECT_EQ(Nightmare->Name, "Nightmare");
    EXPECT_EQ(Rules->FindHighPresetByValues("Hard"), nullptr) << "a preset of the rules is no higher preset";
    Rules->DifficultyPresets.push_back(FBwDifficultyPreset());
    Rules->DifficultyPresets.back().Name = "Brutal";
    Rules->DifficultyPresets.push_back(FBwDifficultyPreset());
    // The address is taken after both appends, since growing the list can move the presets. The
    // built-in Brutal found above is a different object.
    EXPECT_EQ(Rules->FindDifficultyPreset("BRUTAL"), &Rules->DifficultyPresets[3]);
    EXPECT_EQ(Rules->FindDifficultyPreset(""), &Rules->DifficultyPresets[4]);
    EXPECT_EQ(Rules->FindHighPresetByValues("Brutal"), nullptr) << "the rules' own Brutal hides the built-in one";
    // Hiding goes by name: the rules' own Brutal leaves Inferno to be found.
    EXPECT_NE(Rules->FindHighPresetByValues("Inferno"), nullptr);
}

// Differs from GetDifficultySkillPoints in its fallback: an unknown or empty name, or unmatched
// Custom values at a level of 0 or less, gives Medium's 25 points instead of 0. Custom values that
// match a preset of the rules still take its points, and levels stop at 10000.
TEST(BwGameRulesDifficulty, ResolvesSkillPoints)
{
    TStrongObjectPtr<UBwGameRules> Rules = MakeGameRulesForTest();
    FBwDifficulty Other;
    Other.Armor = 2.0f;
    FBwDifficulty NearlyEasy = EasyValues();
    // Values match a preset within a small tolerance: a WaveGap of 1.3005 still passes for Easy's
    // 1.3, so Custom gives 0 points rather than the level 460.
    NearlyEasy.WaveGap += 0.0005f;
    struct FCase
    {
        const char* Name;
        FBwDifficulty Values;
        int32 SkillLevel;
        int32 Expected;
    };
    const FCase Cases[] = {
        {"hard", Other, 460, 100},   {"Nightmare", Other, 0, 2000},   {"custom", NearlyEasy, 460, 0},
        {"Custom", Other, 460, 460}, {"Custom", Other, 25000, 10000}, {"Custom", Other, 0, 25},
        {"Custom", Other, -4, 25},   {"Unknown", Other, 460, 25},     {"", FBwDifficulty(), 0, 25},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Rules->ResolveDifficultySkillPoints(Case.Name, Case.Values, Case.SkillLevel), Case.Expected)
            << Case.Name << " at level " << Case.SkillLevel;
    }

    // Custom values never pass for a higher preset; without a Medium an unknown name is worth nothing.
    FBwDifficulty BrutalValues = BwHighDifficultyPresets()[0].Difficulty;
    EXPECT_EQ(Rules->ResolveDifficultySkillPoints("Custom", BrutalValues, 0), 25);
    // Removes Medium, the second preset, and with it the fallback. The default values used to
    // match Medium, so Custom now finds no preset for them and gives 0.
    Rules->DifficultyPresets.erase(Rules->DifficultyPresets.begin() + 1);
    EXPECT_EQ(Rules->ResolveDifficultySkillPoints("Unknown", Other, 0), 0);
    EXPECT_EQ(Rules->ResolveDifficultySkillPoints("Custom", FBwDifficulty(), 0), 0);
}

// 0 and 25 points give the values of Easy and Medium as they stand. Medium has the default values,
// so its text is empty.
TEST(BwGameRulesDifficulty, SkillPointsInterpolateTheRulesOwnPresets)
{
    TStrongObjectPtr<UBwGameRules> Rules = MakeGameRulesForTest();
    EXPECT_EQ(BwFormatDifficultyValues(Rules->GetDifficultyForSkillPoints(0)).ToStdString(), BwRulesEasyValues);
    EXPECT_EQ(BwFormatDifficultyValues(Rules->GetDifficultyForSkillPoints(25)).ToStdString(), "");
    // The higher built-in presets are not interpolated over: past Hard only the growths climb.
    const FBwDifficulty AtBrutal = Rules->GetDifficultyForSkillPoints(1000);
    // 1000 points is what Brutal is worth, yet the result is carried on from Hard's 100 points:
    // HealthGrowth differs from Brutal's, and EnemyHealth stays at 1.
    EXPECT_NE(AtBrutal.HealthGrowth, BwHighDifficultyPresets()[0].Difficulty.HealthGrowth);
    EXPECT_EQ(AtBrutal.EnemyHealth, 1.0f);
    Rules->DifficultyPresets.clear();
    // With no presets left to interpolate, the result is a default difficulty.
    EXPECT_EQ(BwFormatDifficultyValues(Rules->GetDifficultyForSkillPoints(1000)).ToStdString(), "");
}

TEST(BwGameRulesSkills, SkillQueriesReadTheRulesTreesAndCurve)
{
    TStrongObjectPtr<UBwGameRules> Rules = MakeGameRulesForTest();
    Rules->SkillNodes.resize(1);
    Rules->SkillNodes[0].Id = FName("Node.Shared");
    Rules->SkillNodes[0].RankScales = {1.0f, 1.5f};
    Rules->EnemySkillNodes.resize(2);
    // The same Id stands in both trees, and the node in SkillNodes wins over this one.
    Rules->EnemySkillNodes[0].Id = FName("Node.Shared");
    Rules->EnemySkillNodes[1].Id = FName("Node.Enemy");
    Rules->EnemySkillNodes[1].RankScales = {2.0f};
    Rules->EnemySkillNodes[1].ScalePerRankPast = 0.5f;

    EXPECT_EQ(Rules->FindSkillNode(FName("Node.Shared")), &Rules->SkillNodes[0]);
    EXPECT_EQ(Rules->FindSkillNode(FName("Node.Enemy")), &Rules->EnemySkillNodes[1]);
    // Rank 1 uses the first entry of RankScales, so rank 2 gives 1.5. Past the end,
    // ScalePerRankPast is added for each further rank: 2 + 2 x 0.5 = 3 at rank 3 of the enemy
    // node.
    EXPECT_EQ(Rules->GetSkillRankScale(FName("Node.Shared"), 2), 1.5f);
    EXPECT_EQ(Rules->GetSkillRankScale(FName("Node.Enemy"), 3), 3.0f);
    EXPECT_EQ(Rules->GetSkillRankScale(FName("Node.Missing"), 3), 1.0f);
    // The length of RankScales is the highest rank here, while the enemy node goes on scaling past
    // its list and is limited to 1000000. A missing node counts as having one rank and a neutral
    // scale.
    EXPECT_EQ(Rules->GetSkillMaxRank(FName("Node.Shared")), 2);
    EXPECT_EQ(Rules->GetSkillMaxRank(FName("Node.Enemy")), 1000000);
    EXPECT_EQ(Rules->GetSkillMaxRank(FName("Node.Missing")), 1);

    // The curve and the rank prices are the rules' own.
    Rules->SkillPointRates.resize(1);
    // A single rate makes up the curve and goes on beyond its own Score of 1000: 1500 x 0.01 = 15
    // points, and 15 points lead back to 1500.
    Rules->SkillPointRates[0].Score = 1000;
    Rules->SkillPointRates[0].Rate = 0.01;
    EXPECT_EQ(Rules->GetSkillPointsForScore(1500), 15);
    EXPECT_EQ(Rules->GetScoreForSkillPoints(15), 1500);
    Rules->SkillRankCostGrowth = 2.0f;
    // The first rank is free and each later one costs twice the one before: 0 + 10 + 20 = 30 for
    // three ranks.
    EXPECT_EQ(Rules->GetSkillRankCost(10, 3), 30);
}

TEST(BwGameRulesTowers, FindTowerByLookSkipsEmptySlotsAndKindsWithoutTraits)
{
    TStrongObjectPtr<UBwGameRules> Rules = MakeGameRulesForTest();
    const auto AddTower = [&Rules](const EBwTowerRole Look, const bool bWithTrait)
    {
        UBwTowerDefinition* const Tower = NewObject<UBwTowerDefinition>(Rules.Get());
        Tower->Spec.Look = Look;
        if (bWithTrait)
        {
            Tower->Spec.Traits.resize(1);
        }
        Rules->Towers.push_back(Tower);
        return Tower;
    };
    EXPECT_EQ(Rules->FindTowerByLook(EBwTowerRole::Splash), nullptr);
    // The empty slot and the Splash tower without a trait stand in front of the matching ones, so
    // a search that did not skip them would dereference null or return the wrong tower.
    Rules->Towers.push_back(nullptr);
    AddTower(EBwTowerRole::Splash, false);
    const UBwTowerDefinition* const FirstSplash = AddTower(EBwTowerRole::Splash, true);
    // A second match must not win: the search returns the first in list order.
    AddTower(EBwTowerRole::Splash, true);
    const UBwTowerDefinition* const Slow = AddTower(EBwTowerRole::Slow, true);

    EXPECT_EQ(Rules->FindTowerByLook(EBwTowerRole::Splash), FirstSplash);
    EXPECT_EQ(Rules->FindTowerByLook(EBwTowerRole::Slow), Slow);
    EXPECT_EQ(Rules->FindTowerByLook(EBwTowerRole::Chain), nullptr);
}

// With PriceTier 0, the tier is the node's depth, counted from 1 at a root. A link to an unknown
// node ends the count, so Stray is priced like a root.
TEST(BwGameRulesSkills, NodePricesComeFromTheirTierTheirDepthOrAFixedPrice)
{
    const TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    Rules->SkillRankCostGrowth = 1.0f;
    const auto MakeNode = [](const char* Id, const char* LinkedFrom, const int32 PriceTier, const int32 FixedPrice)
    {
        FBwSkillNode Node;
        Node.Id = Id;
        Node.LinkedFrom = LinkedFrom;
        Node.PriceTier = PriceTier;
        Node.FixedPrice = FixedPrice;
        return Node;
    };
    Rules->SkillNodes = {
        MakeNode("Root", "", 0, 0),       MakeNode("Branch", "Root", 0, 0),      MakeNode("Leaf", "Branch", 0, 0),
        MakeNode("Tiered", "Leaf", 4, 0), MakeNode("Stray", "NoSuchNode", 0, 0), MakeNode("LoopA", "LoopB", 0, 0),
        MakeNode("LoopB", "LoopA", 0, 0)};
    // Hide is in the enemy tree but hangs on Leaf in the other one. Links are followed across both
    // trees, which gives it tier 4.
    Rules->EnemySkillNodes = {MakeNode("Hide", "Leaf", 0, 0), MakeNode("Fixed", "", 0, 9)};
    struct FCase
    {
        const char* Node;
        int32 Tier;
    };
    // A loop of links stops once it has followed one link more than the trees have nodes.
    const FCase Tiers[] = {{"Root", 1},  {"Branch", 2}, {"Leaf", 3},    {"Tiered", 4},
                           {"Stray", 1}, {"Hide", 4},   {"Unknown", 1}, {"LoopA", 11}};
    // With 9 nodes in the two trees, LoopA follows 10 links and ends at tier 11.
    for (const FCase& Case : Tiers)
    {
        EXPECT_EQ(Rules->GetSkillPriceTier(Case.Node), Case.Tier) << Case.Node;
    }
    // The cost is the total up to the given rank, and rank 1 is free: Leaf at tier 3 costs 3 x 3 =
    // 9 for rank 4, as a growth of 1 keeps the price of each paid rank the same.
    EXPECT_EQ(Rules->GetNodeRankCost("Leaf", 1), 0);
    EXPECT_EQ(Rules->GetNodeRankCost("Leaf", 2), 3);
    EXPECT_EQ(Rules->GetNodeRankCost("Leaf", 4), 9);
    EXPECT_EQ(Rules->GetNodeRankCost("Fixed", 1), 0);
    // A fixed price is paid once, with rank 2, and does not add up over later ranks.
    EXPECT_EQ(Rules->GetNodeRankCost("Fixed", 2), 9);
    EXPECT_EQ(Rules->GetNodeRankCost("Fixed", 50), 9);
    Rules->SkillRankCostGrowth = 2.0f;
    EXPECT_EQ(Rules->GetNodeRankCost("Branch", 4), 2 * (1 + 2 + 4));
}

// The flag picks the saved folder when true and the project folder when false. The result is a
// full path, and a leading slash in the given path does not make it absolute: it still lands under
// the project folder.
TEST(BwDataFilePath, DataFilesLieUnderTheSavedOrTheProjectFolder)
{
    EXPECT_STREQ(*BwDataFilePath("Curves/ladder.json", true),
                 *FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir() + "Curves/ladder.json"));
    EXPECT_STREQ(*BwDataFilePath("/Data/Reports/ladder.json", false),
                 *FPaths::ConvertRelativePathToFull(FPaths::ProjectDir() + "Data/Reports/ladder.json"));
    EXPECT_FALSE(FPaths::IsRelative(BwDataFilePath("x.json", true)));
}
