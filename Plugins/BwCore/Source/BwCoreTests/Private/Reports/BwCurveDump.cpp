/*
 * Measures levelled towers against a fixed list of targets and saves the figures as one condensed
 * JSON document. CurveDump collects three lists in turn: fighters on their own, every ordered pair
 * of two kinds, and the signature fusions merged from their parts. Each tower goes through
 * MakeEntry, so entries of all three lists have the same basic shape. Nothing is written until all
 * lists are complete, and the result is true only if something was measured and the file was
 * saved.
 */
#include "BwLog.h"
#include "Files/FileHelper.h"
#include "Files/Paths.h"
#include "HAL/PlatformTime.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Reports/BwReportContext.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwMergeIntoLevelled.h"
#include "TowerNumbers/BwSignatureFusion.h"
#include "TowerNumbers/BwTowerCurves.h"
#include "TowerNumbers/BwTowerDps.h"
#include "Json/JsonObject.h"
#include "Json/JsonSerializer.h"
#include "Json/JsonValue.h"
#include "Json/JsonWriter.h"

#include <algorithm>

namespace BwCurveDumpPrivate
{
// TargetKey builds the JSON key from Armor and MinDamageShare alone, so no two targets may share
// both values, or their figures would compete for one key.
constexpr FBwDpsTarget Targets[] = {{0.0f, 0.2f, 0.0f, 1.0f},  {4.0f, 0.2f, 0.0f, 1.0f},  {6.0f, 0.2f, 0.0f, 1.0f},
                                    {8.0f, 0.2f, 0.0f, 1.0f},  {12.0f, 0.2f, 0.0f, 1.0f}, {20.0f, 0.2f, 0.0f, 1.0f},
                                    {30.0f, 0.2f, 0.0f, 1.0f}, {6.0f, 0.25f, 0.0f, 1.0f}, {16.0f, 0.25f, 0.0f, 1.0f},
                                    {20.0f, 0.25f, 0.0f, 1.0f}};
// Every level up to 15, then wider steps: 22 entries for each fighter, each measured against all
// ten targets.
constexpr int32 SingleLevels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 20, 25, 30, 40, 50, 75, 100};
constexpr int32 PairLevels[] = {3, 6, 10, 15};
constexpr int32 SignatureLevels[] = {3, 6, 10, 15, 25};
// Counts towers after each part has been doubled, so it allows two kinds of part, twice each.
constexpr int32 WebPartsAtMost = 4;

using FJsonList = TArray<TSharedPtr<FJsonValue>>;

// Armour 6 with a share of 0.25 becomes "6/0.25". The six significant digits of %g hide the
// float's rounding, so 0.2f reads as 0.2.
FString TargetKey(const FBwDpsTarget& Target)
{
    return FString::Printf("%g/%g", Target.Armor, Target.MinDamageShare);
}

// Keeps the order of the values, which is all that tells a reader which figure is which; the
// "figures" text in CurveDump describes that order and has to change along with it.
TSharedPtr<FJsonValue> Numbers(std::initializer_list<double> Values)
{
    FJsonList List;
    for (const double Value : Values)
    {
        List.push_back(std::make_shared<FJsonValueNumber>(Value));
    }
    return std::make_shared<FJsonValueArray>(List);
}

// One levelled tower's figures against every target, and the signature it plays.
TSharedPtr<FJsonObject> MakeEntry(const FString& Name, const int32 Level, const FBwLevelledTower& Tower,
                                  const UBwGameRules& Rules)
{
    const TSharedPtr<FJsonObject> Entry = std::make_shared<FJsonObject>();
    Entry->SetStringField("name", Name);
    Entry->SetNumberField("level", Level);
    Entry->SetNumberField("gold", static_cast<double>(Tower.Cost));
    const TSharedPtr<FJsonObject> Dps = std::make_shared<FJsonObject>();
    const TSharedPtr<FJsonObject> Cascade = std::make_shared<FJsonObject>();
    for (const FBwDpsTarget& Target : Targets)
    {
        // Both objects use the same key for a target, so their figures can be matched. The dps
        // figures already contain the cascade; adding the cascade figures to them would count the
        // web twice.
        const FBwTowerDps Figures = BwTowerDps(Tower.Spec, Tower.Stats, Target, 1.0f, &Rules);
        Dps->SetField(TargetKey(Target), Numbers({Figures.Single, Figures.Group, Figures.Crowd, Figures.Start}));
        Cascade->SetField(TargetKey(Target), Numbers({Figures.CascadeSingle, Figures.CascadeGroup}));
    }
    Entry->SetObjectField("dps", Dps);
    Entry->SetObjectField("cascade", Cascade);
    // A tower that plays no signature gets an empty string rather than a missing field.
    const FBwFusionRow* const Plays = BwFindSignatureFusion(Tower.Spec, &Rules);
    Entry->SetStringField("plays", Plays ? Plays->DisplayName.ToString() : FString());
    return Entry;
}

TSharedPtr<FJsonValue> AsValue(const TSharedPtr<FJsonObject>& Object)
{
    return std::make_shared<FJsonValueObject>(Object);
}

// Where the dump goes: -BwCurveDumpFile=, else CurveDump/tower_curves_dump.json in the saved folder; absolute.
FString DumpPath()
{
    FString Path;
    // Without the switch on the command line Path stays empty, and so the default below applies.
    FParse::Value(FCommandLine::Get(), "BwCurveDumpFile=", Path);
    if (Path.IsEmpty())
    {
        Path = FPaths::Combine(FPaths::ProjectSavedDir(), "CurveDump", "tower_curves_dump.json");
    }
    return FPaths::ConvertRelativePathToFull(Path);
}
} // namespace BwCurveDumpPrivate

// The result is false when the file can't be saved, and also when all three lists are empty.
bool FBwReportContext::CurveDump()
{
    using namespace BwCurveDumpPrivate;
    const double Started = FPlatformTime::Seconds();
    const UBwGameRules& Rules = *GetRules();
    const TSharedPtr<FJsonObject> Root = std::make_shared<FJsonObject>();
    FJsonList Keys;
    for (const FBwDpsTarget& Target : Targets)
    {
        Keys.push_back(std::make_shared<FJsonValueString>(TargetKey(Target)));
    }
    Root->SetArrayField("targets", Keys);
    Root->SetStringField("figures", "dps[target] = [single, group, crowd, start] with the cascade web; "
                                    "cascade[target] = [single, group] the web added");
    // Null definitions are dropped here once, so the loops below can dereference each kind without
    // a check.
    TArray<const UBwTowerDefinition*> Kinds;
    for (const TObjectPtr<UBwTowerDefinition>& Definition : Rules.Towers)
    {
        if (Definition)
        {
            Kinds.push_back(Definition.Get());
        }
    }

    FJsonList Singles;
    for (const UBwTowerDefinition* const Kind : Kinds)
    {
        // Only the list of singles leaves these out. In the pairs below, a kind that is no fighter
        // still takes part as leader and as feeder.
        if (!Kind->Spec.IsFighter())
        {
            continue;
        }
        for (const int32 Level : SingleLevels)
        {
            Singles.push_back(
                AsValue(MakeEntry(BwReportName(Kind->Spec), Level, BwMakeLevelledTower(*Kind, Level, &Rules), Rules)));
        }
    }
    Root->SetArrayField("singles", Singles);

    FJsonList Pairs;
    for (const int32 Level : PairLevels)
    {
        for (const UBwTowerDefinition* const Leader : Kinds)
        {
            for (const UBwTowerDefinition* const Feeder : Kinds)
            {
                // Order counts, so A+B and B+A are both measured: three kinds give six pairs at
                // each level, 24 entries over the four levels.
                if (Leader == Feeder)
                {
                    continue;
                }
                const FBwLevelledTower Merged = BwMakeMergedLevelledTower(
                    BwMakeLevelledTower(*Leader, Level, &Rules), BwMakeLevelledTower(*Feeder, Level, &Rules), Rules);
                const TSharedPtr<FJsonObject> Entry =
                    MakeEntry(BwReportName(Leader->Spec) + "+" + BwReportName(Feeder->Spec), Level, Merged, Rules);
                // The two names are stored on their own as well, so a reader needn't split the
                // joined name at the plus sign.
                Entry->SetStringField("base", BwReportName(Leader->Spec));
                Entry->SetStringField("merged", BwReportName(Feeder->Spec));
                Pairs.push_back(AsValue(Entry));
            }
        }
    }
    Root->SetArrayField("pairs", Pairs);

    FJsonList Signatures;
    for (const FBwFusionRow& Row : BwFusionTable())
    {
        if (!BwIsSignatureRow(Row))
        {
            continue;
        }
        // Parts stays parallel to Traits, with a null where no tower is found; the web loop below
        // relies on the same index meaning the same part in both.
        const TArray<EBwTrait> Traits = BwSignatureTraits(Row);
        TArray<const UBwTowerDefinition*> Parts;
        for (const EBwTrait Trait : Traits)
        {
            Parts.push_back(Rules.FindTowerWithTrait(Trait));
        }
        const FString Name = Row.DisplayName.ToString();
        // One absent part drops the whole signature. This has to come before the levels are
        // measured, as the parts are dereferenced there.
        if (std::find(Parts.begin(), Parts.end(), nullptr) != Parts.end())
        {
            UE_LOG(LogBwCore, Warning, "CurveDump: %s: a tower of its isn't in the rules.", *Name);
            continue;
        }
        const bool bSunder = std::find(Traits.begin(), Traits.end(), EBwTrait::Sunder) != Traits.end();
        TArray<const UBwTowerDefinition*> WebParts;
        for (size_t Index = 0; Index < Traits.size(); ++Index)
        {
            if (Traits[Index] != EBwTrait::Sunder && Traits[Index] != EBwTrait::Detonate)
            {
                WebParts.push_back(Parts[Index]);
                WebParts.push_back(Parts[Index]);
            }
        }
        // With three eligible parts the list holds six towers and is cut to the first two parts,
        // twice each. Taking the smaller size also keeps resize from filling a short list with
        // nulls.
        WebParts.resize(std::min<size_t>(WebParts.size(), WebPartsAtMost));
        for (const int32 Level : SignatureLevels)
        {
            // The first part leads and the others are merged into the result one after another, so
            // three parts make (A+B)+C, all at the same level.
            FBwLevelledTower Chain = BwMakeLevelledTower(*Parts.front(), Level, &Rules);
            for (size_t Index = 1; Index < Parts.size(); ++Index)
            {
                Chain = BwMakeMergedLevelledTower(Chain, BwMakeLevelledTower(*Parts[Index], Level, &Rules), Rules);
            }
            const TSharedPtr<FJsonObject> Entry = MakeEntry(Name, Level, Chain, Rules);
            if (bSunder)
            {
                const FBwSignatureWeb Web = BwMeasureSignatureWeb(&Rules, Chain, WebParts, Level);
                Entry->SetNumberField("aura_web_adds_group", Web.WebAdds);
                Entry->SetNumberField("aura_towers", Web.WebTowers);
            }
            Signatures.push_back(AsValue(Entry));
        }
    }
    Root->SetArrayField("signatures", Signatures);
    // Taken before the text is made, so this time leaves out serialising and saving; the time
    // logged below includes them.
    Root->SetNumberField("seconds", FPlatformTime::Seconds() - Started);

    FString Text;
    FJsonSerializer::Serialize(Root, FCondensedJsonStringWriterFactory::Create(&Text));
    const FString Path = DumpPath();
    const bool bWritten = FFileHelper::SaveStringToFile(Text, Path);
    UE_LOG(LogBwCore, Log, "CurveDump: %d singles, %d pairs and %d signatures in %.1f s: %s %s.",
           static_cast<int32>(Singles.size()), static_cast<int32>(Pairs.size()), static_cast<int32>(Signatures.size()),
           FPlatformTime::Seconds() - Started, bWritten ? "written to" : "COULD NOT WRITE", *Path);
    // Checked after saving, so an empty dump is still written, but the report counts as failed.
    if (Singles.empty() && Pairs.empty() && Signatures.empty())
    {
        UE_LOG(LogBwCore, Warning, "CurveDump: nothing measured: the rules have no tower kinds.");
        return false;
    }
    return bWritten;
}
