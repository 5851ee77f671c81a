/*
 * Answers questions about a theme's data: which assets it refers to, which visuals a tower role
 * has, which naming rules apply and where a sound named by text is stored. CollectAssetPaths
 * gathers the references of the whole theme into one list without nulls or repeats, through
 * helpers for the tower and enemy structs. FindSoundSlot turns a text such as
 * "TowerVisuals[Key].FireSound" into a pointer to the reference inside the theme, so writing
 * through it changes the theme itself.
 */
#include "Theme/BwThemeDataAsset.h"

#include "Theme/BwThemeSurfaceMaterial.h"
#include "TowerNumbers/BwMergedName.h"
#include "UObject/Enum.h"
#include "UObject/SoftObjectPath.h"

#include <algorithm>

namespace BwThemeDataAssetPrivate
{
// Compares with all that Out already holds, including what the caller put there before collecting
// began.
void AddUnique(TArray<FSoftObjectPath>& Out, const FSoftObjectPtr& Reference)
{
    const FSoftObjectPath& Path = Reference.ToSoftObjectPath();
    if (!Path.IsNull() && std::find(Out.begin(), Out.end(), Path) == Out.end())
    {
        Out.push_back(Path);
    }
}

void AddTowerVisuals(TArray<FSoftObjectPath>& Out, const FBwTowerVisuals& Visuals)
{
    // Lists the references by hand, so a new one added to the struct has to be added here as well,
    // or CollectAssetPaths won't report it. Pointers are used so the references aren't copied into
    // the list.
    for (const FSoftObjectPtr* const Reference :
         {&Visuals.Mesh, &Visuals.Material, &Visuals.FireEffect, &Visuals.ImpactEffect, &Visuals.ProjectileEffect,
          &Visuals.ChargeEffect, &Visuals.BeamEffect, &Visuals.TetherEffect, &Visuals.FireSound, &Visuals.ImpactSound,
          &Visuals.ChargeSound, &Visuals.Icon})
    {
        AddUnique(Out, *Reference);
    }
}

void AddEnemyVisuals(TArray<FSoftObjectPath>& Out, const FBwEnemyVisuals& Visuals)
{
    for (const FSoftObjectPtr* const Reference :
         {&Visuals.Mesh, &Visuals.Material, &Visuals.Icon, &Visuals.DeathEffect, &Visuals.DeathSound})
    {
        AddUnique(Out, *Reference);
    }
}

// "Head[Key]Tail" split at the first brackets, a dot at the tail's start dropped; false without both brackets or
// with an empty key.
bool SplitSlotPath(const FString& Path, FString& OutHead, FString& OutKey, FString& OutTail)
{
    FString Rest;
    if (!Path.Split("[", &OutHead, &Rest))
    {
        return false;
    }
    if (!Rest.Split("]", &OutKey, &OutTail) || OutKey.IsEmpty())
    {
        return false;
    }
    if (OutTail.StartsWith("."))
    {
        OutTail = OutTail.RightChop(1);
    }
    return true;
}

FSoftObjectPtr* FindTowerSound(UBwThemeDataAsset& Theme, const FString& Key, const FString& Tail)
{
    const int32 Index = StaticEnum<EBwTowerRole>()->GetIndexByNameString(Key);
    if (Index == INDEX_NONE)
    {
        return nullptr;
    }
    // The index is a position in the enum's list of names, which need not equal the enum value, so
    // it is turned into the value before the lookup. Using find means a role without visuals isn't
    // added to the map.
    const auto Found =
        Theme.TowerVisuals.find(static_cast<EBwTowerRole>(StaticEnum<EBwTowerRole>()->GetValueByIndex(Index)));
    if (Found == Theme.TowerVisuals.end())
    {
        return nullptr;
    }
    FBwTowerVisuals& Visuals = Found->second;
    if (Tail.Equals("FireSound", ESearchCase::IgnoreCase))
    {
        return &Visuals.FireSound;
    }
    if (Tail.Equals("ImpactSound", ESearchCase::IgnoreCase))
    {
        return &Visuals.ImpactSound;
    }
    if (Tail.Equals("ChargeSound", ESearchCase::IgnoreCase))
    {
        return &Visuals.ChargeSound;
    }
    return nullptr;
}
} // namespace BwThemeDataAssetPrivate

// The type name has to match the one UBwThemeSubsystem::GetAllThemePaths asks the asset manager
// for, or the theme won't be listed from there.
FPrimaryAssetId UBwThemeDataAsset::GetPrimaryAssetId() const
{
    FPrimaryAssetId Id;
    Id.PrimaryAssetType = FName("BwTheme");
    Id.PrimaryAssetName = GetFName();
    return Id;
}

const FBwNamingRules& UBwThemeDataAsset::GetNamingRules()
{
    // Combined on the first call and kept, so later changes to Naming or Voice.Towers don't show
    // while CombinedNaming is set.
    if (!CombinedNaming)
    {
        CombinedNaming = BwNamingRulesWithThemeWords(Naming, Voice.Towers);
    }
    return *CombinedNaming;
}

// Null when the theme has no entry for this look. The pointer leads into the map, so it is good
// only as long as that entry exists.
const FBwTowerVisuals* UBwThemeDataAsset::FindTowerVisuals(const EBwTowerRole Look) const
{
    const auto Found = TowerVisuals.find(Look);
    return Found != TowerVisuals.end() ? &Found->second : nullptr;
}

// Appends to Out without clearing it. It only names the assets and loads none of them.
void UBwThemeDataAsset::CollectAssetPaths(TArray<FSoftObjectPath>& Out) const
{
    using namespace BwThemeDataAssetPrivate;
    AddUnique(Out, DamageNumbers.Font);
    AddUnique(Out, CrownMesh);
    AddUnique(Out, HomeBase.Mesh);
    AddUnique(Out, HomeBase.Material);
    AddUnique(Out, ResourceIcon);
    AddUnique(Out, Interface.Face);
    AddUnique(Out, Interface.BoldFace);
    for (const auto& [Name, Sound] : Sounds)
    {
        AddUnique(Out, Sound);
    }
    for (const auto& [Name, Effect] : Effects)
    {
        AddUnique(Out, Effect);
    }
    for (const FBwFoliageVisuals& Kind : Foliage)
    {
        AddUnique(Out, Kind.Mesh);
        AddUnique(Out, Kind.Material);
    }
    for (const auto& [Trait, Hat] : HatMeshes)
    {
        AddUnique(Out, Hat);
    }
    for (const auto& [Look, Visuals] : TowerVisuals)
    {
        AddTowerVisuals(Out, Visuals);
    }
    for (const auto& [Name, Visuals] : ComboVisuals)
    {
        AddTowerVisuals(Out, Visuals);
    }
    for (const auto& [Surface, Material] : SurfaceMaterials)
    {
        AddUnique(Out, Material);
    }
    for (const auto& [Surface, Entry] : SurfaceTextures)
    {
        // A textured surface also needs the shared surface material the texture is shown with.
        // Three textured surfaces add three different textures but that material once; a theme
        // with no textures doesn't add it here.
        if (!Entry.Texture.IsNull())
        {
            AddUnique(Out, Entry.Texture);
            AddUnique(Out, FSoftObjectPtr(FSoftObjectPath(BwSurfaceMaterialPath)));
        }
    }
    AddEnemyVisuals(Out, SummonVisuals);
    AddEnemyVisuals(Out, TrapVisuals);
    for (const auto& [Id, Visuals] : EnemyVisuals)
    {
        AddEnemyVisuals(Out, Visuals);
    }
}

FSoftObjectPtr* UBwThemeDataAsset::FindSoundSlot(const FString& SlotPath)
{
    using namespace BwThemeDataAssetPrivate;
    // These two slots have no key in brackets, so they are compared whole before SplitSlotPath,
    // which would refuse them.
    if (SlotPath.Equals("SummonVisuals.DeathSound", ESearchCase::IgnoreCase))
    {
        return &SummonVisuals.DeathSound;
    }
    if (SlotPath.Equals("TrapVisuals.DeathSound", ESearchCase::IgnoreCase))
    {
        return &TrapVisuals.DeathSound;
    }
    FString Head;
    FString Key;
    FString Tail;
    if (!SplitSlotPath(SlotPath, Head, Key, Tail))
    {
        return nullptr;
    }
    // A sound in this map is the slot itself, so anything after the bracket makes the path
    // invalid: "Sounds[Click].Volume" falls through to null.
    if (Head.Equals("Sounds", ESearchCase::IgnoreCase) && Tail.IsEmpty())
    {
        const auto Found = Sounds.find(FName(Key));
        return Found != Sounds.end() ? &Found->second : nullptr;
    }
    if (Head.Equals("EnemyVisuals", ESearchCase::IgnoreCase) && Tail.Equals("DeathSound", ESearchCase::IgnoreCase))
    {
        const auto Found = EnemyVisuals.find(FName(Key));
        return Found != EnemyVisuals.end() ? &Found->second.DeathSound : nullptr;
    }
    if (Head.Equals("TowerVisuals", ESearchCase::IgnoreCase))
    {
        return FindTowerSound(*this, Key, Tail);
    }
    return nullptr;
}

const FSoftObjectPtr* UBwThemeDataAsset::FindSoundSlot(const FString& SlotPath) const
{
    // The cast picks the other overload; without it this would call itself forever. That overload
    // only looks entries up and adds none, so the theme isn't changed.
    return const_cast<UBwThemeDataAsset*>(this)->FindSoundSlot(SlotPath);
}
