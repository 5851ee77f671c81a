/*
 * Supplies the materials that a theme's ground, path, pad and markers are drawn with. Two built-in
 * materials are registered by path at start-up; GetSurfaceMaterial loads the surface one, makes an
 * instance of it for each textured surface and fills it through BwApplySurfaceTexture. Surfaces
 * without a usable picture fall back to the theme's ready material, and the pad at last to a
 * plainly coloured basic shape material. Instances are kept on the theme asset and refilled at
 * each call, so every parameter that may have changed has to be set again.
 */
#include "Theme/BwThemeSurfaceMaterial.h"

#include "Assets/BuiltInAssets.h"
#include "Materials/BasicShapes.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Math/MathUtility.h"
#include "Textures/Texture2D.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSurfaceTexture.h"
#include "UObject/Casts.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

namespace BwThemeSurfaceMaterialPrivate
{
// A pad tint counts only when it differs from white by this much in some channel.
constexpr float WhiteTolerance = 1e-4f;

// Declares the parameters with their starting values. The names must match those
// BwApplySurfaceTexture and GetSurfaceMaterial set, since they are joined only by spelling.
UObject* MakeSurfaceMaterial(UPackage& Package, const FName Name)
{
    UMaterial* const Material = NewObject<UMaterial>(&Package, Name);
    if (!Material)
    {
        return nullptr;
    }
    Material->Shader = EMaterialShader::Surface;
    // Flat ground pieces, seen from above whichever way their triangles turn (the road's ribbon faces down).
    Material->TwoSided = true;
    FMaterialParameterValues& Values = Material->Parameters;
    Values.Vectors[FName("Color")] = FLinearColor::White;
    Values.Vectors[FName("Tint")] = FLinearColor::White;
    Values.Vectors[FName("GroundTint")] = FLinearColor::White;
    // Two sets, one for the surface itself and one for the ground beside a path: "TileSize" and
    // "GroundTileSize", for instance.
    for (const char* const Prefix : {"", "Ground"})
    {
        const FString P(Prefix);
        Values.Scalars[FName(P + "TileSize")] = 400.0f;
        Values.Scalars[FName(P + "HasHeight")] = 0.0f;
        Values.Scalars[FName(P + "Bump")] = 1.0f;
        Values.Scalars[FName(P + "Roughness")] = 0.85f;
        Values.Scalars[FName(P + "Turn")] = 1.0f;
        Values.Scalars[FName(P + "Patched")] = 1.0f;
        Values.Scalars[FName(P + "PatchSize")] = 0.3f;
        Values.Scalars[FName(P + "DetailAmount")] = 0.0f;
        Values.Scalars[FName(P + "DetailSize")] = 40.0f;
    }
    // Has no prefixed twin: it belongs to the border between the two sets, and 0 is also what
    // GetSurfaceMaterial sets when no ground is blended in.
    Values.Scalars[FName("EdgeSoftness")] = 0.0f;
    return Material;
}

// Lit, opaque, white: the models' own vertex colours show as they are.
UObject* MakeVertexColorMaterial(UPackage& Package, const FName Name)
{
    UMaterial* const Material = NewObject<UMaterial>(&Package, Name);
    if (Material)
    {
        Material->Parameters.Vectors[FName("Color")] = FLinearColor::White;
    }
    return Material;
}

// The initialiser runs with the module's static initialisation, so the makers are registered
// before game code asks for the two paths. The value itself is not used.
[[maybe_unused]] const bool bMaterialsRegistered = []
{
    FBuiltInAssets::Register(BwSurfaceMaterialPath, &MakeSurfaceMaterial);
    FBuiltInAssets::Register(BwVertexColorMaterialPath, &MakeVertexColorMaterial);
    return true;
}();

// Alpha counts too. A channel of 1.00005 is still white, one of 0.999 is not.
bool IsWhite(const FLinearColor& Tint)
{
    return FMath::Abs(Tint.R - 1.0f) < WhiteTolerance && FMath::Abs(Tint.G - 1.0f) < WhiteTolerance &&
           FMath::Abs(Tint.B - 1.0f) < WhiteTolerance && FMath::Abs(Tint.A - 1.0f) < WhiteTolerance;
}

} // namespace BwThemeSurfaceMaterialPrivate

UTexture2D* BwResolveSurfaceTexture(const FSoftObjectPtr& Texture)
{
    if (Texture.IsNull())
    {
        return nullptr;
    }
    UObject* const Object = Texture.GetObject() ? Texture.GetObject() : Texture.LoadObject();
    return Cast<UTexture2D>(Object);
}

void BwApplySurfaceTexture(UMaterialInstanceDynamic& Instance, const FString& Prefix, UTexture2D* const Texture,
                           const FBwThemeSurfaceTexture& Entry)
{
    // With the prefix "Ground", "Bump" becomes "GroundBump"; with an empty prefix it stays "Bump".
    const auto Name = [&Prefix](const char* const Parameter) { return FName(Prefix + Parameter); };
    Instance.SetTextureParameterValue(Name("Texture"), Texture);
    UTexture2D* const Height = BwResolveSurfaceTexture(Entry.Height);
    if (Height)
    {
        Instance.SetTextureParameterValue(Name("HeightTexture"), Height);
    }
    // Set in both cases: the instance is reused and may still hold the height picture of an
    // earlier entry, which is not cleared above.
    Instance.SetScalarParameterValue(Name("HasHeight"), Height ? 1.0f : 0.0f);
    // The lower limit keeps a tile size of 0 or less out of the material: 0 becomes 10, while 400
    // passes unchanged.
    Instance.SetScalarParameterValue(Name("TileSize"), FMath::Max(Entry.TileSize, 10.0f));
    Instance.SetVectorParameterValue(Name("Tint"), Entry.Tint);
    Instance.SetScalarParameterValue(Name("Bump"), FMath::Max(Entry.Bump, 0.0f));
    Instance.SetScalarParameterValue(Name("Roughness"), FMath::Clamp(Entry.Roughness, 0.0f, 1.0f));
    Instance.SetScalarParameterValue(Name("Turn"), Entry.bTurn ? 1.0f : 0.0f);
    Instance.SetScalarParameterValue(Name("Patched"), Entry.bPatched ? 1.0f : 0.0f);
    // Held between 0.1 and 0.45, so an entry's 0.6 arrives as 0.45 and the default 0.3 is kept.
    Instance.SetScalarParameterValue(Name("PatchSize"), FMath::Clamp(Entry.PatchSize, 0.1f, 0.45f));
    Instance.SetScalarParameterValue(Name("DetailAmount"), FMath::Clamp(Entry.DetailAmount, 0.0f, 1.0f));
    Instance.SetScalarParameterValue(Name("DetailSize"), FMath::Max(Entry.DetailSize, 5.0f));
}

// The pad's own tint wins when it isn't white; otherwise the colour is a dark, muted shade of the
// theme's accent. The result is opaque in both cases.
FLinearColor UBwThemeDataAsset::GetPadColour() const
{
    const auto Pad = SurfaceTextures.find(EBwThemeSurface::Pad);
    if (Pad != SurfaceTextures.end() && !BwThemeSurfaceMaterialPrivate::IsWhite(Pad->second.Tint))
    {
        return FLinearColor(Pad->second.Tint.R, Pad->second.Tint.G, Pad->second.Tint.B, 1.0f);
    }
    // In this form R holds the hue, G the saturation and B the value. An accent of (1, 0.5, 0) has
    // saturation 1 and value 1; with 0.6 and 0.2 instead it comes back as about (0.2, 0.14, 0.08),
    // the same hue but darker.
    FLinearColor Hsv = UIAccentColor.LinearRGBToHSV();
    Hsv.G *= 0.6f;
    Hsv.B = 0.2f;
    Hsv.A = 1.0f;
    FLinearColor Shade = Hsv.HSVToLinearRGB();
    Shade.A = 1.0f;
    return Shade;
}

// An entry that exists is returned untouched, so the pad's special values are given only once and
// never overwrite what a theme has set.
FBwThemeSurfaceTexture& UBwThemeDataAsset::FindOrAddSurfaceTexture(const EBwThemeSurface Surface)
{
    const auto Found = SurfaceTextures.find(Surface);
    if (Found != SurfaceTextures.end())
    {
        return Found->second;
    }
    // The index operator inserts an entry with the structure's defaults, which suit every surface
    // but the pad.
    FBwThemeSurfaceTexture& Added = SurfaceTextures[Surface];
    if (Surface == EBwThemeSurface::Pad)
    {
        Added.TileSize = 150.0f;
        Added.Bump = 0.0f;
    }
    return Added;
}

// Tries the textured instance, then the theme's ready material, then the coloured pad. Null means
// the theme has nothing for this surface, and the caller must expect it.
UMaterialInterface* UBwThemeDataAsset::GetSurfaceMaterial(const EBwThemeSurface Surface)
{
    const auto Textured = SurfaceTextures.find(Surface);
    UTexture2D* const Texture =
        Textured != SurfaceTextures.end() ? BwResolveSurfaceTexture(Textured->second.Texture) : nullptr;
    if (Texture)
    {
        if (UMaterialInterface* const Base = LoadObject<UMaterialInterface>(nullptr, BwSurfaceMaterialPath))
        {
            // A reference into the map, so the instance created below is stored for the next call.
            TObjectPtr<UMaterialInstanceDynamic>& Instance = SurfaceInstances[Surface];
            if (!Instance)
            {
                Instance = UMaterialInstanceDynamic::Create(Base, GetTransientPackage());
            }
            if (Instance)
            {
                BwApplySurfaceTexture(*Instance, FString(), Texture, Textured->second);
                // Stays 0 unless this is the path and the ground's picture resolves as well, as
                // there is nothing to blend into otherwise. It is set on every call, so a reused
                // instance loses a softness that no longer applies.
                float EdgeSoftness = 0.0f;
                const auto Ground = SurfaceTextures.find(EBwThemeSurface::Ground);
                if (Surface == EBwThemeSurface::Path && Ground != SurfaceTextures.end())
                {
                    if (UTexture2D* const GroundTexture = BwResolveSurfaceTexture(Ground->second.Texture))
                    {
                        BwApplySurfaceTexture(*Instance, "Ground", GroundTexture, Ground->second);
                        EdgeSoftness = FMath::Max(Textured->second.EdgeSoftness, 0.0f);
                    }
                }
                Instance->SetScalarParameterValue(FName("EdgeSoftness"), EdgeSoftness);
                return Instance.Get();
            }
        }
    }
    // Also reached when a picture resolved but the base material or its instance could not be had.
    const auto Ready = SurfaceMaterials.find(Surface);
    if (Ready != SurfaceMaterials.end() && !Ready->second.IsNull())
    {
        // A reference that is set ends the search here, for the pad too: whatever GetObject and
        // the cast give is returned, null included.
        return Cast<UMaterialInterface>(Ready->second.GetObject());
    }
    if (Surface != EBwThemeSurface::Pad)
    {
        return nullptr;
    }
    if (!PadInstance)
    {
        UMaterialInterface* const Basic = LoadObject<UMaterialInterface>(nullptr, FBasicShapes::BasicShapeMaterial);
        PadInstance = Basic ? UMaterialInstanceDynamic::Create(Basic, GetTransientPackage()) : nullptr;
        if (!PadInstance)
        {
            return nullptr;
        }
    }
    // Done on each call, not just at creation, so a changed tint or accent reaches the kept
    // instance.
    PadInstance->SetVectorParameterValue(FName(FBasicShapes::ColorParameter), GetPadColour());
    return PadInstance.Get();
}
