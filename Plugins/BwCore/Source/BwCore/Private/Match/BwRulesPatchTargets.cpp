/*
 * Turns a patch target's text into a loaded definition. The text is split at its first colon, the
 * name is checked, and the kind then picks the class and the folder. The name goes into the asset
 * path only after the check, so that order has to stay.
 */
#include "Match/BwRulesPatchTargets.h"

#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwTowerDefinition.h"
#include "UObject/ObjectGlobals.h"

#include <algorithm>
#include <cctype>

namespace BwRulesPatchTargetsPrivate
{
// A patch file comes from outside: its names may only name an asset, never steer the path elsewhere.
bool IsAssetName(const FString& Name)
{
    const std::string_view Text(*Name);
    return std::all_of(Text.begin(), Text.end(),
                       [](const char C)
                       { return std::isalnum(static_cast<unsigned char>(C)) || C == '_' || C == '-'; });
}
} // namespace BwRulesPatchTargetsPrivate

UObject* BwLoadRulesPatchTarget(const FString& Target)
{
    // "tower:Archer" has its colon at 5, which gives "tower" and, from 6 on, "Archer". A second
    // colon would land in the name and be refused there.
    const int32 Colon = Target.Find(":", ESearchCase::CaseSensitive);
    if (Colon == INDEX_NONE)
    {
        return nullptr;
    }
    const FString Kind = Target.Left(Colon);
    const FString Name = Target.RightChop(Colon + 1);
    // The empty name needs its own test, because all_of is true for an empty range.
    if (Name.IsEmpty() || !BwRulesPatchTargetsPrivate::IsAssetName(Name))
    {
        return nullptr;
    }
    if (Kind.Equals("tower", ESearchCase::IgnoreCase))
    {
        return StaticLoadObject(UBwTowerDefinition::StaticClass(),
                                FString::Printf("/Game/Data/Towers/DA_Tower_%s.DA_Tower_%s", *Name, *Name));
    }
    if (Kind.Equals("enemy", ESearchCase::IgnoreCase))
    {
        return StaticLoadObject(UBwEnemyDefinition::StaticClass(),
                                FString::Printf("/Game/Data/Enemies/DA_Enemy_%s.DA_Enemy_%s", *Name, *Name));
    }
    return nullptr;
}
