/*
 * Turns a rules asset into a saved curves file in one blocking run: it loads the asset, steps the
 * bench to its end, then writes the table out. The table is saved only after the whole bench has
 * finished, so a run cut short leaves no partial result from here.
 */
#include "TowerNumbers/BwTowerCurvesCommandlet.h"

#include "BwLog.h"
#include "Misc/Parse.h"
#include "Rules/BwGameRules.h"
#include "TowerNumbers/BwCurvesFile.h"
#include "TowerNumbers/BwTowerCurves.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

namespace BwTowerCurvesCommandletPrivate
{
constexpr const char* ShippedRules = "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble";
} // namespace BwTowerCurvesCommandletPrivate

int32 UBwTowerCurvesCommandlet::Main(const FString& Params)
{
    FString RulesPath = BwTowerCurvesCommandletPrivate::ShippedRules;
    // Parse leaves the path as it was when the key is missing, so the default set above stands.
    FParse::Value(Params, "Rules=", RulesPath);
    FString OutPath;
    FParse::Value(Params, "Out=", OutPath);
    // The strong pointer keeps the rules from being garbage collected during the run.
    const TStrongObjectPtr<UBwGameRules> Rules(LoadObject<UBwGameRules>(nullptr, RulesPath));
    if (!Rules)
    {
        UE_LOG(LogBwCore, Error, "Curves: no rules at %s.", *RulesPath);
        return 1;
    }
    const FBwCurveTable Table = BwRunTowerCurvesToEnd(Rules.Get());
    const FString Written = BwSaveTowerCurvesJson(Table, OutPath);
    if (Written.IsEmpty())
    {
        UE_LOG(LogBwCore, Error, "Curves: couldn't write the curves file.");
        return 1;
    }
    UE_LOG(LogBwCore, Display, "Curves: %d rows, %d power curves, %d of %d webs in %.1f s, written to %s",
           static_cast<int32>(Table.Rows.size()), static_cast<int32>(Table.Power.size()), Table.WebsPlayed,
           Table.WebsTotal, Table.Seconds, *Written);
    return 0;
}
