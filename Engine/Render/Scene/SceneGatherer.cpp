/*
 * Turns a world, or the show-only list of one capture, into the draw list of a view. Gather and
 * GatherCapture run the same course: BeginList empties the working state, lighting is filled in,
 * AddPrimitive culls each candidate and hands it to the adder for its type, and Finish sorts and
 * flattens the result. The adders collect instances in pending draws found by batch key, so copies
 * that share geometry and material state can share a draw. Material looks live for one list, while
 * instance columns and mesh checks are kept from list to list to save rebuilding them.
 */
#include "Scene/SceneGatherer.h"

#include "Components/DirectionalLightComponent.h"
#include "Components/ExponentialHeightFogComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/PrimitiveComponent.h"
#include "Components/ProceduralMeshComponent.h"
#include "Components/SkyLightComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/PostProcessVolume.h"
#include "Engine/SceneView.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Materials/BasicShapes.h"
#include "Materials/MaterialInterface.h"
#include "Materials/StaticMesh.h"
#include "Math/MathUtility.h"
#include "Math/Matrix.h"
#include "Particles/NiagaraComponent.h"
#include "RenderLog.h"
#include "Scene/SceneCaptureComponent2D.h"

#include <algorithm>
#include <cmath>

namespace BwSceneGathererPrivate
{
// The matrix is in row-vector form, with its translation in row 3, so the copy is stored
// transposed: the translation lands in elements 3, 7 and 11. The matrix's fourth column is
// dropped, as it is constant for a transform.
void WriteColumns(const FTransform& Transform, float* OutColumns)
{
    const FMatrix Matrix(Transform);
    for (int32 Column = 0; Column < 3; ++Column)
    {
        for (int32 Row = 0; Row < 4; ++Row)
        {
            OutColumns[Column * 4 + Row] = static_cast<float>(Matrix.M[Row][Column]);
        }
    }
}

// The columns of a plane copy with the given axes (each scaled to its length in plane widths) at a centre.
void WriteAxes(const FVector& AxisX, const FVector& AxisY, const FVector& AxisZ, const FVector& Centre,
               float* OutColumns)
{
    // The same layout as WriteColumns writes, with the centre in the place of the translation, so
    // the shading program needs no second case for planes.
    const FVector Rows[4] = {AxisX, AxisY, AxisZ, Centre};
    for (int32 Row = 0; Row < 4; ++Row)
    {
        OutColumns[0 * 4 + Row] = static_cast<float>(Rows[Row].X);
        OutColumns[1 * 4 + Row] = static_cast<float>(Rows[Row].Y);
        OutColumns[2 * 4 + Row] = static_cast<float>(Rows[Row].Z);
    }
}

void MultiplyColor(float Color[4], const FLinearColor& By)
{
    Color[0] *= By.R;
    Color[1] *= By.G;
    Color[2] *= By.B;
    Color[3] *= By.A;
}

// A copy's local axis (0 to 2) or its place (3) in the world, from its columns.
FVector ColumnsAxis(const float* Columns, const int32 Axis)
{
    return FVector(Columns[Axis], Columns[4 + Axis], Columns[8 + Axis]);
}

// The plane copies that show a copy's round shape as the eye sees it (see EMaterialImpostor), the nearest face's
// first: how many were written, none when the eye is inside the shape or looks along a cylinder.
int32 WriteImpostor(const EMaterialImpostor Kind, const float* Columns, const FSceneView& View, const bool bBothFaces,
                    float OutColumns[2][12])
{
    // The basic shapes are 100 cm across.
    constexpr double HalfSize = 50.0;
    // The columns hold scaled axes, so their lengths are the copy's scales: an X axis of length 2
    // makes a radius of 100.
    const FVector Origin = ColumnsAxis(Columns, 3);
    const FVector Along = ColumnsAxis(Columns, 2);
    // A sphere takes its largest scale, so an unevenly scaled one is drawn round at that size. A
    // cylinder's Z is its length and stays out of its radius.
    const double Radius = HalfSize * (Kind == EMaterialImpostor::Sphere
                                          ? FMath::Max(ColumnsAxis(Columns, 0).Size(),
                                                       FMath::Max(ColumnsAxis(Columns, 1).Size(), Along.Size()))
                                          : FMath::Max(ColumnsAxis(Columns, 0).Size(), ColumnsAxis(Columns, 1).Size()));
    // A cylinder's bounding sphere has to reach the rims of its ends: radius 50 with a Z scale of
    // 2 (half length 100) gives about 111.8.
    const double BoundsRadius = Kind == EMaterialImpostor::Sphere
                                    ? Radius
                                    : std::sqrt(Radius * Radius + HalfSize * HalfSize * Along.SizeSquared());
    // AddPrimitive has tested only the bounds of the whole component, so each copy is tested here
    // by itself. This also drops copies scaled to nothing.
    if (Radius <= 0.0 || !View.IntersectsSphere(Origin, BoundsRadius))
    {
        return 0;
    }
    const bool bPerspective = View.ViewInfo.ProjectionMode == ECameraProjectionMode::Perspective;
    // Under perspective this runs from the eye to the shape's centre. Otherwise the sight lines
    // are parallel and the view's forward vector serves for any copy; its length then says nothing
    // about distance, which is why the later uses of Distance as one ask for perspective.
    FVector ToShape = bPerspective ? Origin - View.ViewInfo.Location : View.ViewForward;
    FVector Axis = FVector::ZeroVector;
    if (Kind == EMaterialImpostor::Cylinder)
    {
        // A cylinder is seen from beside its axis: only the view's part square to the axis counts.
        Axis = Along.GetSafeNormal();
        ToShape -= Axis * FVector::DotProduct(Axis, ToShape);
    }
    const double Distance = ToShape.Size();
    // Must come before the division and the square root below: a zero Distance has no direction,
    // and a Distance at or under Radius would leave zero or a negative number under the root.
    if ((Kind == EMaterialImpostor::Cylinder && Axis.IsNearlyZero()) || Distance < UE_KINDA_SMALL_NUMBER ||
        (bPerspective && Distance <= Radius))
    {
        return 0;
    }
    const FVector Away = ToShape / Distance;
    // Under perspective the outline's cone widens with the distance, so a face nearer the eye is drawn smaller.
    const double Spread = bPerspective ? Radius / std::sqrt(Distance * Distance - Radius * Radius) : 0.0;
    // The plane's X and Y axes, unit long, with its face (X x Y) towards the eye: a cylinder's length on X.
    FVector AxisX = Axis;
    // Axis and Away are square to each other and unit long here, so X x Y comes out as -Away,
    // towards the eye. For a sphere Axis is zero, and both vectors are replaced below.
    FVector AxisY = FVector::CrossProduct(Axis, Away);
    if (Kind == EMaterialImpostor::Sphere)
    {
        // A sphere has no axis of its own, so the plane is turned to stand upright in the picture:
        // the eye's up vector less its part along Away. Looking at the shape straight along that
        // up vector leaves nothing, and the eye's Y axis, which is then square to Away, takes
        // over.
        const FQuat Eye = View.ViewInfo.Rotation.Quaternion();
        const FVector Upright = Eye.GetAxisZ() - Away * FVector::DotProduct(Away, Eye.GetAxisZ());
        AxisY = Upright.IsNearlyZero() ? Eye.GetAxisY() : Upright.GetSafeNormal();
        AxisX = FVector::CrossProduct(Away, AxisY);
    }
    const int32 Faces = bBothFaces ? 2 : 1;
    for (int32 Face = 0; Face < Faces; ++Face)
    {
        // The first face touches the shape's near side, the second its far side. With Radius 50
        // and Distance 130, Spread is 50 / 120, so the near face at 80 is 33.3 in half width and
        // the far one at 180 is 75: both fill the same outline seen from the eye.
        const double Offset = Face == 0 ? -Radius : Radius;
        const double Half = bPerspective ? (Distance + Offset) * Spread : Radius;
        // Axes are measured in plane widths, so a half width of 33.3 becomes a scale of 0.67. A
        // cylinder keeps Along as it is, since plane and cylinder are both 100 cm long before
        // scaling.
        const FVector Length = Kind == EMaterialImpostor::Sphere ? AxisX * (Half / HalfSize) : Along;
        WriteAxes(Length, AxisY * (Half / HalfSize), -Away, Origin + Away * Offset, OutColumns[Face]);
    }
    return Faces;
}

// Says nothing of a hidden owner: Gather and GatherCapture each test that for themselves.
bool IsDrawn(const UPrimitiveComponent& Primitive)
{
    return Primitive.IsRegistered() && Primitive.IsVisible() && IsValid(&Primitive);
}

} // namespace BwSceneGathererPrivate

// Leaves out NumIndices and ProcSerial. Equal keys still hash alike, and keys that differ only in
// those two merely share a bucket, where the equality test has to tell them apart. A field that
// equality ignores must not be mixed in, or equal keys could be missed.
size_t FSceneGatherer::FBatchKeyHash::operator()(const FBatchKey& Key) const noexcept
{
    size_t Hash = std::hash<const void*>()(Key.Source.StaticMesh);
    const auto Mix = [&Hash](const size_t Value) { Hash = Hash * 1000003u ^ Value; };
    Mix(static_cast<size_t>(Key.Source.FirstIndex));
    Mix(std::hash<const void*>()(Key.Source.ProcMesh));
    Mix(static_cast<size_t>(Key.Source.ProcSection));
    Mix(std::hash<const void*>()(Key.Texture));
    // Packs three small states into one value: blend mode 1, shading model 1 and two-sided give 4
    // + 2 + 1 = 7.
    Mix(static_cast<size_t>(Key.BlendMode) * 4 + static_cast<size_t>(Key.ShadingModel) * 2 +
        static_cast<size_t>(Key.bTwoSided));
    Mix(static_cast<size_t>(Key.Shader));
    Mix(std::hash<const void*>()(Key.Material));
    return Hash;
}

// OpaqueIndex and EffectIndex hold positions in Opaque and Translucent, so they have to be emptied
// together with them. Dropping FrameLooks makes the next list resolve its materials afresh and so
// see changed parameters. InstanceCaches and MeshChecks are left alone on purpose: they check for
// themselves whether they are still current.
void FSceneGatherer::BeginList(FSceneDrawList& OutDrawList)
{
    OutDrawList.Reset();
    Opaque.clear();
    Translucent.clear();
    OpaqueIndex.clear();
    EffectIndex.clear();
    FrameLooks.clear();
    VisiblePrimitives = 0;
    CulledPrimitives = 0;
}

// A capture without an owner puts a null into the list; callers turn away null actors before
// asking, so it matches nothing.
bool FSceneGatherer::IsCaptureOwner(const AActor* const Actor) const
{
    return std::find(CaptureOwners.begin(), CaptureOwners.end(), Actor) != CaptureOwners.end();
}

void FSceneGatherer::Gather(const UWorld& World, const FSceneView& View, FSceneDrawList& OutDrawList)
{
    BeginList(OutDrawList);
    // Only Gather counts up. A cache used by a capture bears the number of the view gathered
    // before it: stamped 7, it survives gather 8, as 7 + 1 is not below 8, and is dropped in
    // gather 9 unless used again.
    ++GatherNumber;
    // A capture's actor is a scene of its own: none of its primitives or lights reach this view.
    USceneCaptureComponent2D::GetCapturesOf(&World, CaptureScratch);
    // Has to be filled before GatherLighting, which asks IsCaptureOwner as well; otherwise the
    // captures' lights would be judged by the owners of the last gather.
    CaptureOwners.clear();
    for (const USceneCaptureComponent2D* const Capture : CaptureScratch)
    {
        CaptureOwners.push_back(Capture->GetOwner());
    }

    GatherLighting(World, OutDrawList.Lighting);
    for (const TObjectPtr<AActor>& Actor : World.GetActors())
    {
        if (!Actor || Actor->IsActorBeingDestroyed() || Actor->IsHidden() || IsCaptureOwner(Actor.Get()))
        {
            continue;
        }
        Actor->GetComponents(ComponentScratch);
        for (const UPrimitiveComponent* const Primitive : ComponentScratch)
        {
            if (BwSceneGathererPrivate::IsDrawn(*Primitive))
            {
                AddPrimitive(*Primitive, View);
            }
        }
    }
    // A capture draws after this view: what it used in the last frame stays for it, though this view left it out.
    std::erase_if(InstanceCaches, [this](const auto& Entry) { return Entry.second.LastSeenGather + 1 < GatherNumber; });
    // The entries are found by mesh address, which does not keep the mesh alive, so those of
    // destroyed meshes are swept out here.
    std::erase_if(MeshChecks, [](const auto& Entry) { return !Entry.second.Mesh.IsValid(); });
    Finish(OutDrawList);
}

// Uses the same working state as Gather, so the two must not overlap, and each fills its own
// output completely before returning. GatherNumber is not raised here.
void FSceneGatherer::GatherCapture(const USceneCaptureComponent2D& Capture, const FSceneView& View,
                                   FSceneDrawList& OutDrawList)
{
    using namespace BwSceneGathererPrivate;
    BeginList(OutDrawList);
    // Sky light and fog are not looked for: the ambient light keeps the default that BeginList
    // restored, and the haze stays off.
    FSceneLighting& Lighting = OutDrawList.Lighting;
    const AActor* const Owner = Capture.GetOwner();
    // Its own actor's lights only, the first two visible ones as key and fill; unlit by them it keeps the
    // default sun.
    TArray<UDirectionalLightComponent*> Lights;
    if (Owner)
    {
        Owner->GetComponents(Lights);
    }
    int32 Used = 0;
    for (const UDirectionalLightComponent* const Light : Lights)
    {
        // A light that is off takes up no place: with the first of three lights invisible, the
        // second becomes the key and the third the fill.
        if (!Light->IsRegistered() || !Light->IsVisible() || Used >= 2)
        {
            continue;
        }
        FVector& To = Used == 0 ? Lighting.ToSun : Lighting.ToFill;
        FLinearColor& Colour = Used == 0 ? Lighting.SunColor : Lighting.FillColor;
        // A light shines along its forward vector, while the shading wants the direction towards
        // the light, hence the minus sign.
        To = -Light->GetComponentQuat().GetForwardVector();
        Colour = Light->GetLightColor() * (Light->Intensity / FullSunIntensity);
        // The product above scaled the alpha along with the colour, so it is put back to 1.
        Colour.A = 1.0f;
        ++Used;
    }
    // This grade is on for a capture even at weight 0, where its values are all neutral.
    MakeGrade(Capture.PostProcessSettings, Capture.PostProcessBlendWeight, Lighting.Grade);
    if (const UWorld* const World = Capture.GetWorld())
    {
        Lighting.Seconds = static_cast<float>(World->GetTimeSeconds());
    }
    for (const TWeakObjectPtr<UPrimitiveComponent>& Shown : Capture.ShowOnlyComponents)
    {
        // The list holds weak pointers, so a destroyed primitive comes back null and is passed
        // over; it stays in the list.
        const UPrimitiveComponent* const Primitive = Shown.Get();
        const AActor* const Holder = Primitive ? Primitive->GetOwner() : nullptr;
        // The primitive may belong to another actor than the capture's, so it is the primitive's
        // own owner that is asked whether it is hidden. One without an owner is drawn.
        if (Primitive && IsDrawn(*Primitive) && (!Holder || !Holder->IsHidden()))
        {
            AddPrimitive(*Primitive, View);
        }
    }
    Finish(OutDrawList);
}

// Relies on OutLighting holding its defaults on entry: what the world has no light for is left as
// it was, so a world without a sun keeps the default one and a missing fill stays black.
void FSceneGatherer::GatherLighting(const UWorld& World, FSceneLighting& OutLighting)
{
    const UDirectionalLightComponent* Sun = nullptr;
    const UDirectionalLightComponent* Fill = nullptr;
    bool bHaveSky = false;
    for (const TObjectPtr<AActor>& Actor : World.GetActors())
    {
        if (!Actor || Actor->IsActorBeingDestroyed() || IsCaptureOwner(Actor.Get()))
        {
            continue;
        }
        if (const UDirectionalLightComponent* const Light = Actor->FindComponentByClass<UDirectionalLightComponent>();
            Light && Light->IsRegistered() && Light->IsVisible())
        {
            // Only a higher priority takes the sun's place, so among equals the first found stays.
            // With priorities 0 and then 1, the second light becomes the sun and the first moves
            // to fill. Once there is a fill it is not replaced.
            if (!Sun || Light->ForwardShadingPriority > Sun->ForwardShadingPriority)
            {
                Fill = Fill ? Fill : Sun;
                Sun = Light;
            }
            else if (!Fill)
            {
                Fill = Light;
            }
        }
        // The first visible sky light sets the ambient light; later ones are not added to it.
        if (!bHaveSky)
        {
            if (const USkyLightComponent* const Sky = Actor->FindComponentByClass<USkyLightComponent>();
                Sky && Sky->IsRegistered() && Sky->IsVisible())
            {
                bHaveSky = true;
                OutLighting.Ambient = Sky->GetLightColor() * (Sky->Intensity * AmbientPerSkyIntensity);
                OutLighting.Ambient.A = 1.0f;
            }
        }
    }
    // Brightness is relative: an intensity equal to FullSunIntensity leaves the light's colour
    // unscaled, and half of it gives half the colour.
    const auto Direction = [](const UDirectionalLightComponent& Light, FVector& OutTo, FLinearColor& OutColor)
    {
        OutTo = -Light.GetComponentQuat().GetForwardVector();
        OutColor = Light.GetLightColor() * (Light.Intensity / FullSunIntensity);
        OutColor.A = 1.0f;
    };
    if (Sun)
    {
        Direction(*Sun, OutLighting.ToSun, OutLighting.SunColor);
    }
    if (Fill)
    {
        Direction(*Fill, OutLighting.ToFill, OutLighting.FillColor);
    }
    GatherFogAndGrade(World, OutLighting);
    OutLighting.Seconds = static_cast<float>(World.GetTimeSeconds());
}

// Needs Fog.bOn to be false on entry, since that flag also serves as the note that no fog has been
// found yet. Fog and volume are independent choices made in one walk over the actors.
void FSceneGatherer::GatherFogAndGrade(const UWorld& World, FSceneLighting& OutLighting)
{
    const APostProcessVolume* Strongest = nullptr;
    for (const TObjectPtr<AActor>& Actor : World.GetActors())
    {
        if (!Actor || Actor->IsActorBeingDestroyed() || Actor->IsHidden())
        {
            continue;
        }
        // Fog with no density is passed over before the flag is set, so it cannot keep a later,
        // denser one from being used.
        if (const UExponentialHeightFogComponent* const Fog =
                Actor->FindComponentByClass<UExponentialHeightFogComponent>();
            Fog && !OutLighting.Fog.bOn && Fog->IsRegistered() && Fog->IsVisible() && Fog->FogDensity > 0.0f)
        {
            FSceneFog& Out = OutLighting.Fog;
            Out.bOn = true;
            Out.Density = Fog->FogDensity;
            Out.HeightFalloff = Fog->FogHeightFalloff;
            Out.StartDistance = Fog->StartDistance;
            // The fog's height is the place of its component in the world, not a setting of its
            // own.
            Out.Height = static_cast<float>(Fog->GetComponentLocation().Z);
            Out.Color = Fog->FogInscatteringColor;
        }
        // Only unbound volumes count, so the eye's position plays no part in the choice. Disabled
        // and weightless volumes are left out here, before priorities are compared, so they cannot
        // displace one that grades. On equal priority the first found wins.
        if (const APostProcessVolume* const Volume = Cast<APostProcessVolume>(Actor.Get());
            Volume && Volume->bEnabled && Volume->bUnbound && Volume->BlendWeight > 0.0f &&
            (!Strongest || Volume->Priority > Strongest->Priority))
        {
            Strongest = Volume;
        }
    }
    if (Strongest)
    {
        MakeGrade(Strongest->Settings, Strongest->BlendWeight, OutLighting.Grade);
    }
}

// Each setting moves from its neutral value towards the override by the weight, and one that is
// not overridden stays neutral. A saturation of 0.5 at weight 0.5 gives 1 + (0.5 - 1) x 0.5 =
// 0.75.
void FSceneGatherer::MakeGrade(const FPostProcessSettings& Settings, const float BlendWeight, FSceneGrade& Grade)
{
    // The clamp keeps a weight above 1 from overshooting the override, and one below 0 from
    // grading the opposite way.
    const float Weight = FMath::Clamp(BlendWeight, 0.0f, 1.0f);
    const auto Blend = [Weight](const bool bOverride, const float Value, const float Neutral)
    { return bOverride ? Neutral + (Value - Neutral) * Weight : Neutral; };
    const auto BlendColour = [Weight](const bool bOverride, const FVector4& Value)
    {
        return bOverride ? FLinearColor(1.0f + (static_cast<float>(Value.X) - 1.0f) * Weight,
                                        1.0f + (static_cast<float>(Value.Y) - 1.0f) * Weight,
                                        1.0f + (static_cast<float>(Value.Z) - 1.0f) * Weight, 1.0f)
                         : FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    };
    Grade = FSceneGrade();
    Grade.bOn = true;
    // The bias is a power of two and is blended before it is raised: bias 2 at weight 0.5 gives 2
    // to the power 1, a scale of 2, where blending the scales 1 and 4 would give 2.5. The neutral
    // bias 0 gives a scale of 1.
    Grade.ExposureScale = std::pow(2.0f, Blend(Settings.bOverride_AutoExposureBias, Settings.AutoExposureBias, 0.0f));
    // Saturation and contrast are single numbers in the grade, so only the X of their settings is
    // read; the gains below take X, Y and Z.
    Grade.Saturation = Blend(Settings.bOverride_ColorSaturation, static_cast<float>(Settings.ColorSaturation.X), 1.0f);
    Grade.Contrast = Blend(Settings.bOverride_ColorContrast, static_cast<float>(Settings.ColorContrast.X), 1.0f);
    Grade.Gain = BlendColour(Settings.bOverride_ColorGain, Settings.ColorGain);
    Grade.ShadowGain = BlendColour(Settings.bOverride_ColorGainShadows, Settings.ColorGainShadows);
    Grade.HighlightGain = BlendColour(Settings.bOverride_ColorGainHighlights, Settings.ColorGainHighlights);
    Grade.Vignette = Blend(Settings.bOverride_VignetteIntensity, Settings.VignetteIntensity, 0.0f);
}

// Culls by the bounds of the whole component and counts it before its type is known, so
// VisiblePrimitives counts components in view, whether or not they end up adding instances. A type
// that none of the casts knows draws nothing.
void FSceneGatherer::AddPrimitive(const UPrimitiveComponent& Primitive, const FSceneView& View)
{
    const FBoxSphereBounds& Bounds = Primitive.GetBounds();
    if (!View.IntersectsSphere(Bounds.Origin, Bounds.SphereRadius))
    {
        ++CulledPrimitives;
        return;
    }
    ++VisiblePrimitives;
    // One depth for the whole component: its sections and copies are not sorted among themselves.
    const double SortDepth = View.GetViewDepth(Bounds.Origin);
    // Asked before the static mesh: an instanced component that also passes the static mesh cast
    // would otherwise be drawn as one single copy.
    if (const UInstancedStaticMeshComponent* const Instanced = Cast<UInstancedStaticMeshComponent>(&Primitive))
    {
        AddInstancedStaticMesh(*Instanced, View, SortDepth);
    }
    else if (const UStaticMeshComponent* const StaticMesh = Cast<UStaticMeshComponent>(&Primitive))
    {
        AddStaticMesh(*StaticMesh, View, SortDepth);
    }
    else if (const UProceduralMeshComponent* const Procedural = Cast<UProceduralMeshComponent>(&Primitive))
    {
        AddProceduralMesh(*Procedural, SortDepth);
    }
    else if (const UNiagaraComponent* const Effect = Cast<UNiagaraComponent>(&Primitive))
    {
        AddEffect(*Effect, View, SortDepth);
    }
}

// Checks a mesh once and remembers the verdict, so the full check does not run, nor its warning
// repeat, in each frame. It also stores the bounds that FindCopiesInView reads, so it has to be
// called before a mesh's entry is looked up.
bool FSceneGatherer::IsDrawableMesh(const UStaticMesh& Mesh)
{
    const int32 NumVertices = Mesh.GetNumVertices();
    const int32 NumIndices = static_cast<int32>(Mesh.Indices.size());
    const int32 NumSections = static_cast<int32>(Mesh.Sections.size());
    FMeshCheck& Check = MeshChecks[&Mesh];
    // The weak pointer tells a live entry from one left by a destroyed mesh at the same address,
    // and from a new entry, whose pointer is null. A changed count has the mesh checked again.
    if (Check.Mesh.Get() == &Mesh && Check.NumVertices == NumVertices && Check.NumIndices == NumIndices &&
        Check.NumSections == NumSections)
    {
        return Check.bValid;
    }
    FString Error;
    Check = FMeshCheck{&Mesh, NumVertices, NumIndices, NumSections, Mesh.IsValidMesh(Error)};
    if (Check.bValid && NumVertices > 0)
    {
        // The sphere around the bounding box, with half its diagonal as radius: half sizes of 50,
        // 50 and 50 give about 86.6.
        const FBox Box = Mesh.GetBoundingBox();
        Check.BoundsCentre = Box.GetCenter();
        Check.BoundsRadius = Box.GetExtent().Size();
    }
    if (!Check.bValid)
    {
        UE_LOG(LogRender, Warning, "The mesh %s is not drawn: %s.", *Mesh.GetPathName(), *Error);
    }
    return Check.bValid;
}

FMeshSource FSceneGatherer::MakeSectionSource(const UStaticMesh& Mesh, const FStaticMeshSection& Section)
{
    FMeshSource Source;
    Source.StaticMesh = &Mesh;
    Source.FirstIndex = Section.FirstIndex;
    Source.NumIndices = Section.NumTriangles * 3;
    return Source;
}

// Colour and parameters of a copy are not in the key, as they travel with its instance: copies of
// one component that differ only in custom data share a draw.
FSceneGatherer::FBatchKey FSceneGatherer::MakeBatchKey(const FMeshSource& Source, const FMaterialLook& Look)
{
    FBatchKey Key;
    Key.Source = Source;
    Key.BlendMode = Look.BlendMode;
    Key.ShadingModel = Look.ShadingModel;
    Key.bTwoSided = Look.bTwoSided;
    Key.Texture = Look.Texture;
    Key.Shader = Look.Shader;
    Key.Material = Look.Material;
    return Key;
}

// Resolves each material once per list, however many sections use it. A null material is a key
// like the others. The reference holds until BeginList empties the map.
const FMaterialLook& FSceneGatherer::GetLook(const UMaterialInterface* Material)
{
    const auto Found = FrameLooks.find(Material);
    if (Found != FrameLooks.end())
    {
        return Found->second;
    }
    return FrameLooks.emplace(Material, FMaterialLook::Resolve(Material)).first->second;
}

// The reference points into a growing array, so it has to be used before another draw is added,
// which may move the elements.
FSceneGatherer::FPendingDraw& FSceneGatherer::FindOrAddDraw(const FBatchKey& Key, const double SortDepth)
{
    const bool bTranslucent = Key.BlendMode == BLEND_Translucent || Key.BlendMode == BLEND_Additive;
    // Each call makes a new translucent draw, even for a key already present: joining two
    // components would tie them to one depth, and what lies between them could no longer be drawn
    // in its turn.
    if (bTranslucent)
    {
        FPendingDraw& Draw = Translucent.emplace_back();
        Draw.Key = Key;
        Draw.SortDepth = SortDepth;
        Draw.Order = static_cast<uint32>(Translucent.size());
        return Draw;
    }
    const auto Found = OpaqueIndex.find(Key);
    if (Found != OpaqueIndex.end())
    {
        return Opaque[Found->second];
    }
    // The size is read before the draw is appended, so it is the position the draw is about to
    // take.
    OpaqueIndex.emplace(Key, Opaque.size());
    FPendingDraw& Draw = Opaque.emplace_back();
    Draw.Key = Key;
    Draw.Order = static_cast<uint32>(Opaque.size());
    return Draw;
}

// Joins translucent effects with an equal key into one draw, across emitters and components, where
// FindOrAddDraw would make one for each. The shared draw keeps the depth of the effect that opened
// it. Draws made directly through FindOrAddDraw are not in EffectIndex, so an effect does not join
// those.
FSceneGatherer::FPendingDraw& FSceneGatherer::FindOrAddEffectDraw(const FBatchKey& Key, const double SortDepth)
{
    const bool bTranslucent = Key.BlendMode == BLEND_Translucent || Key.BlendMode == BLEND_Additive;
    if (!bTranslucent)
    {
        return FindOrAddDraw(Key, SortDepth);
    }
    const auto Found = EffectIndex.find(Key);
    if (Found != EffectIndex.end())
    {
        return Translucent[Found->second];
    }
    // Records the position that FindOrAddDraw fills next, so nothing may be appended to
    // Translucent in between. The positions hold until Finish sorts the array.
    EffectIndex.emplace(Key, Translucent.size());
    return FindOrAddDraw(Key, SortDepth);
}

void FSceneGatherer::AddStaticMesh(const UStaticMeshComponent& Component, const FSceneView& View,
                                   const double SortDepth)
{
    const UStaticMesh* const Mesh = Component.GetStaticMesh();
    if (!Mesh || !IsDrawableMesh(*Mesh))
    {
        return;
    }
    // One instance serves all sections: its columns are the same for each, and its colour and
    // parameters are overwritten before each push.
    FMeshInstanceData Instance;
    BwSceneGathererPrivate::WriteColumns(Component.GetComponentTransform(), Instance.Columns);
    for (const FStaticMeshSection& Section : Mesh->Sections)
    {
        if (Section.NumTriangles <= 0)
        {
            continue;
        }
        const FMaterialLook& Look = GetLook(Component.GetMaterial(Section.MaterialIndex));
        // An impostor's section gives up its own triangles: camera-facing planes are drawn in
        // their place.
        if (Look.Impostor != EMaterialImpostor::None)
        {
            AddImpostors(Look, Instance.Columns, 1, nullptr, 0, View, SortDepth);
            continue;
        }
        const FBatchKey Key = MakeBatchKey(MakeSectionSource(*Mesh, Section), Look);
        Look.GetInstanceValues(nullptr, 0, Instance.Color, Instance.Params);
        FindOrAddDraw(Key, SortDepth).Instances.push_back(Instance);
    }
}

// Returns the world columns of all copies, 12 floats each, so copy 2 starts at float 24. They are
// built again only when the component changed, which spares large static sets the work in each
// frame.
const FSceneGatherer::FInstanceCache& FSceneGatherer::GetInstanceColumns(const UInstancedStaticMeshComponent& Component)
{
    FInstanceCache& Cache = InstanceCaches[&Component];
    // Stamped before the early return below: a cache that is current but not stamped would be
    // dropped by Gather and rebuilt over and over.
    Cache.LastSeenGather = GatherNumber;
    const int32 NumInstances = Component.GetInstanceCount();
    const FTransform& ComponentTransform = Component.GetComponentTransform();
    // The weak pointer guards against a new component at an old one's address. The transform is
    // compared with no tolerance, since the columns are in world space and even a tiny move makes
    // them stale.
    const bool bCurrent =
        Cache.Component.Get() == &Component && Cache.RenderStateSerial == Component.GetRenderStateSerial() &&
        Cache.NumInstances == NumInstances && Cache.ComponentTransform.Equals(ComponentTransform, 0.0);
    if (bCurrent)
    {
        return Cache;
    }
    ++InstanceColumnsBuilt;
    Cache.Component = &Component;
    Cache.RenderStateSerial = Component.GetRenderStateSerial();
    Cache.NumInstances = NumInstances;
    Cache.ComponentTransform = ComponentTransform;
    Cache.Columns.resize(static_cast<size_t>(NumInstances) * 12);
    FTransform Instance;
    for (int32 Index = 0; Index < NumInstances; ++Index)
    {
        // The last argument asks for the transform in world space, so the component's own is
        // already in the columns.
        Component.GetInstanceTransform(Index, Instance, true);
        BwSceneGathererPrivate::WriteColumns(Instance, Cache.Columns.data() + static_cast<size_t>(Index) * 12);
    }
    return Cache;
}

// Tests the copies one by one, since a large set can be in view as a whole while most of its
// copies are not. The result holds copy numbers in rising order.
void FSceneGatherer::FindCopiesInView(const float* Columns, const int32 NumCopies, const FMeshCheck& Mesh,
                                      const FSceneView& View, TArray<int32>& OutCopies)
{
    using BwSceneGathererPrivate::ColumnsAxis;
    OutCopies.clear();
    const FVector& Centre = Mesh.BoundsCentre;
    for (int32 Index = 0; Index < NumCopies; ++Index)
    {
        const float* const Copy = Columns + static_cast<size_t>(Index) * 12;
        // The mesh's centre may lie away from its origin, so it is carried into the world along
        // the copy's axes, which already include the scale.
        const FVector At = ColumnsAxis(Copy, 3) + ColumnsAxis(Copy, 0) * Centre.X + ColumnsAxis(Copy, 1) * Centre.Y +
                           ColumnsAxis(Copy, 2) * Centre.Z;
        // The largest scale makes the sphere cover an unevenly stretched copy: radius 86.6 with
        // scales 1, 1 and 3 is tested at about 261.
        const double Scale = FMath::Max(ColumnsAxis(Copy, 0).Size(),
                                        FMath::Max(ColumnsAxis(Copy, 1).Size(), ColumnsAxis(Copy, 2).Size()));
        // A little room for the columns' float rounding: a copy at the frustum's edge stays in.
        if (View.IntersectsSphere(At, Mesh.BoundsRadius * Scale * 1.001 + 1.0))
        {
            OutCopies.push_back(Index);
        }
    }
}

void FSceneGatherer::AddInstancedStaticMesh(const UInstancedStaticMeshComponent& Component, const FSceneView& View,
                                            const double SortDepth)
{
    const UStaticMesh* const Mesh = Component.GetStaticMesh();
    const int32 NumInstances = Component.GetInstanceCount();
    if (!Mesh || NumInstances == 0 || !IsDrawableMesh(*Mesh))
    {
        return;
    }
    const FInstanceCache& Cache = GetInstanceColumns(Component);
    // IsDrawableMesh has just made or confirmed the mesh's entry, so the lookup finds it. The
    // result does not depend on the section and is worked out once for all of them.
    FindCopiesInView(Cache.Columns.data(), NumInstances, MeshChecks.at(Mesh), View, CopiesInView);
    const TArray<float>& CustomData = Component.GetPerInstanceCustomData();
    const int32 NumCustom = Component.GetNumCustomDataFloats();
    // Custom data is used only when it has exactly the right length: 10 copies with 3 floats need
    // 30. Otherwise the copies get the material's own values, and nothing is read past the end.
    const bool bCustomFits = NumCustom > 0 && CustomData.size() == static_cast<size_t>(NumCustom) * NumInstances;
    for (const FStaticMeshSection& Section : Mesh->Sections)
    {
        if (Section.NumTriangles <= 0)
        {
            continue;
        }
        const FMaterialLook& Look = GetLook(Component.GetMaterial(Section.MaterialIndex));
        if (Look.Impostor != EMaterialImpostor::None)
        {
            // Takes all copies, not just CopiesInView: WriteImpostor tests each one against the
            // view with the bounds of the round shape, and columns and custom data stay matched by
            // copy number.
            AddImpostors(Look, Cache.Columns.data(), NumInstances, bCustomFits ? CustomData.data() : nullptr,
                         bCustomFits ? NumCustom : 0, View, SortDepth);
            continue;
        }
        const FBatchKey Key = MakeBatchKey(MakeSectionSource(*Mesh, Section), Look);
        TArray<FMeshInstanceData>& Instances = FindOrAddDraw(Key, SortDepth).Instances;
        // The draw may already hold copies from other components with the same mesh and look, so
        // these go in behind them.
        const size_t First = Instances.size();
        Instances.resize(First + CopiesInView.size());
        for (size_t Shown = 0; Shown < CopiesInView.size(); ++Shown)
        {
            // Columns and custom data go by the copy's own number, not by its place among those
            // shown. If copies 4 and 9 are in view, the second reads its columns from float 108
            // and, with 3 custom floats, its data from float 27.
            const int32 Index = CopiesInView[Shown];
            FMeshInstanceData& Instance = Instances[First + Shown];
            std::copy_n(Cache.Columns.data() + static_cast<size_t>(Index) * 12, 12, Instance.Columns);
            const float* const Custom =
                bCustomFits ? CustomData.data() + static_cast<size_t>(Index) * NumCustom : nullptr;
            Look.GetInstanceValues(Custom, bCustomFits ? NumCustom : 0, Instance.Color, Instance.Params);
        }
    }
}

// The component is part of the source, so its sections do not batch with those of another
// component, however alike they are.
void FSceneGatherer::AddProceduralMesh(const UProceduralMeshComponent& Component, const double SortDepth)
{
    FMeshInstanceData Instance;
    BwSceneGathererPrivate::WriteColumns(Component.GetComponentTransform(), Instance.Columns);
    for (int32 SectionIndex = 0; SectionIndex < Component.GetNumSections(); ++SectionIndex)
    {
        const FProcMeshSection* const Section = Component.GetProcMeshSection(SectionIndex);
        // A section made while nothing could draw has no vertex buffer.
        if (!Section || !Section->bSectionVisible || Section->ProcIndexBuffer.size() < 3 ||
            Section->ProcVertexBuffer.empty())
        {
            continue;
        }
        const FMaterialLook& Look = GetLook(Component.GetMaterial(SectionIndex));
        FMeshSource Source;
        Source.ProcMesh = &Component;
        Source.ProcSection = SectionIndex;
        // Puts the state of the geometry into the source: after a change to the component's render
        // state it no longer equals the source of an earlier frame.
        Source.ProcSerial = Component.GetRenderStateSerial();
        // Rounds down to whole triangles: 10 indices give 9.
        Source.NumIndices = static_cast<int32>(Section->ProcIndexBuffer.size() / 3 * 3);
        const FBatchKey Key = MakeBatchKey(Source, Look);
        Look.GetInstanceValues(nullptr, 0, Instance.Color, Instance.Params);
        FindOrAddDraw(Key, SortDepth).Instances.push_back(Instance);
    }
}

// Finds the plane that impostors, beams and particles are all drawn with. It is held weakly, so it
// is loaded on first use and again should it have gone. On failure OutSource is left untouched and
// callers draw nothing.
bool FSceneGatherer::GetPlaneSource(FMeshSource& OutSource)
{
    if (!EffectPlane.IsValid())
    {
        EffectPlane = LoadObject<UStaticMesh>(nullptr, FBasicShapes::Plane);
    }
    const UStaticMesh* const Plane = EffectPlane.Get();
    if (!Plane || Plane->Sections.empty() || !IsDrawableMesh(*Plane))
    {
        return false;
    }
    OutSource = MakeSectionSource(*Plane, Plane->Sections.front());
    return true;
}

// Adds up to two plane copies for each shape: one, or two when the look is two-sided, and none for
// a shape out of view. The number of instances therefore says nothing about which copy they came
// from, and custom data is read by the copy's index instead.
void FSceneGatherer::AddImpostors(const FMaterialLook& Look, const float* Columns, const int32 NumCopies,
                                  const float* CustomData, const int32 NumCustom, const FSceneView& View,
                                  const double SortDepth)
{
    FMeshSource Source;
    if (!GetPlaneSource(Source))
    {
        return;
    }
    // The plane is the source whatever mesh the shape came from, so opaque impostors of different
    // components with the same look share one draw.
    TArray<FMeshInstanceData>& Instances = FindOrAddDraw(MakeBatchKey(Source, Look), SortDepth).Instances;
    FMeshInstanceData Instance;
    float Faces[2][12];
    for (int32 Index = 0; Index < NumCopies; ++Index)
    {
        const int32 NumFaces = BwSceneGathererPrivate::WriteImpostor(
            Look.Impostor, Columns + static_cast<size_t>(Index) * 12, View, Look.bTwoSided, Faces);
        if (NumFaces == 0)
        {
            continue;
        }
        // Both faces of a shape share its colour and parameters, so these are read once, and only
        // after the shape is known to be in view.
        Look.GetInstanceValues(CustomData ? CustomData + static_cast<size_t>(Index) * NumCustom : nullptr, NumCustom,
                               Instance.Color, Instance.Params);
        for (int32 Face = 0; Face < NumFaces; ++Face)
        {
            std::copy_n(Faces[Face], 12, Instance.Columns);
            Instances.push_back(Instance);
        }
    }
}

void FSceneGatherer::AddEffect(const UNiagaraComponent& Component, const FSceneView& View, const double SortDepth)
{
    using namespace BwSceneGathererPrivate;
    FMeshSource Source;
    if (!GetPlaneSource(Source))
    {
        return;
    }
    const FQuat EyeRotation = View.ViewInfo.Rotation.Quaternion();
    // Particles take their axes from the eye's rotation alone, so they all lie parallel to the
    // picture and the axes are worked out once for the component.
    const FVector EyeRight = EyeRotation.GetAxisY();
    const FVector EyeUp = EyeRotation.GetAxisZ();
    const FVector ToEye = -EyeRotation.GetAxisX();
    // The plane is 100 cm across.
    constexpr double PlaneSize = 100.0;
    const TArray<FNiagaraEmitterSpec>& Emitters = Component.GetEmitters();
    for (int32 Index = 0; Index < static_cast<int32>(Emitters.size()); ++Index)
    {
        const FNiagaraEmitterSpec& Spec = Emitters[static_cast<size_t>(Index)];
        const FNiagaraEmitterState& State = Component.GetEmitterState(Index);
        FVector Start;
        FVector End;
        float Width = 0.0f;
        FLinearColor BeamColor;
        // GetBeam fills the ends, width and colour, and is asked only for a beam emitter. A beam
        // whose ends coincide has no direction to stretch the plane along and counts as none.
        const bool bBeam = Spec.Kind == ENiagaraEmitterKind::Beam &&
                           Component.GetBeam(Index, Start, End, Width, BeamColor) && !(End - Start).IsNearlyZero();
        // Leaving before the draw is looked up keeps idle emitters from making empty draws.
        if (!bBeam && State.Particles.empty())
        {
            continue;
        }
        const FMaterialLook& Look = GetLook(Component.GetEmitterMaterial(Index));
        TArray<FMeshInstanceData>& Instances = FindOrAddEffectDraw(MakeBatchKey(Source, Look), SortDepth).Instances;
        FMeshInstanceData Instance;
        if (bBeam)
        {
            const FVector Along = End - Start;
            // Square to both the beam and the line from its middle to the eye, so the strip turns
            // its broad side to the viewer. With the eye in line with the beam the product
            // vanishes, and the eye's right axis gives the width a direction.
            const FVector Across = FVector::CrossProduct(View.ViewInfo.Location - (Start + End) * 0.5, Along);
            const FVector Side = Across.IsNearlyZero() ? EyeRight : Across.GetSafeNormal();
            const FVector Normal = FVector::CrossProduct(Along.GetSafeNormal(), Side);
            // Lengths are turned into plane widths: a beam 250 cm long and 10 wide gets axes of
            // 2.5 and 0.1.
            WriteAxes(Along / PlaneSize, Side * (Width / PlaneSize), Normal, (Start + End) * 0.5, Instance.Columns);
            Look.GetInstanceValues(nullptr, 0, Instance.Color, Instance.Params);
            MultiplyColor(Instance.Color, BeamColor);
            Instances.push_back(Instance);
            continue;
        }
        float LookColor[4];
        // The look is the same for the whole emitter, so it is read once. Its parameters stay in
        // Instance for each particle.
        Look.GetInstanceValues(nullptr, 0, LookColor, Instance.Params);
        for (const FNiagaraParticle& Particle : State.Particles)
        {
            const double Size = Component.GetParticleSize(Spec, Particle) / PlaneSize;
            WriteAxes(EyeRight * Size, EyeUp * Size, ToEye, Particle.Location, Instance.Columns);
            // MultiplyColor works in place, so each particle starts from the look's colour again;
            // without the copy the tints would pile up from one particle to the next.
            std::copy_n(LookColor, 4, Instance.Color);
            MultiplyColor(Instance.Color, Component.GetParticleColor(Spec, Particle));
            Instances.push_back(Instance);
        }
    }
}

// Has to come last: sorting moves the translucent draws, after which the positions in EffectIndex
// no longer fit. The instances are written into one array, those of the opaque draws first, in the
// order the draws are listed.
void FSceneGatherer::Finish(FSceneDrawList& OutDrawList)
{
    // The sort is stable, so draws at equal depth keep the order they were added in. The sections
    // of one component share a depth, and their order would otherwise be free to change from frame
    // to frame and flicker.
    std::stable_sort(Translucent.begin(), Translucent.end(),
                     [](const FPendingDraw& A, const FPendingDraw& B) { return A.SortDepth > B.SortDepth; });
    // Counted first so that the instance array is allocated once and does not move while it is
    // filled.
    size_t Total = 0;
    for (const FPendingDraw& Draw : Opaque)
    {
        Total += Draw.Instances.size();
    }
    for (const FPendingDraw& Draw : Translucent)
    {
        Total += Draw.Instances.size();
    }
    OutDrawList.Instances.reserve(Total);
    const auto Emit = [&OutDrawList](const FPendingDraw& Pending, TArray<FMeshDraw>& OutDraws)
    {
        FMeshDraw& Draw = OutDraws.emplace_back();
        Draw.Source = Pending.Key.Source;
        Draw.BlendMode = Pending.Key.BlendMode;
        Draw.ShadingModel = Pending.Key.ShadingModel;
        Draw.bTwoSided = Pending.Key.bTwoSided;
        Draw.Texture = Pending.Key.Texture;
        Draw.Shader = Pending.Key.Shader;
        Draw.Material = Pending.Key.Material;
        Draw.SortDepth = Pending.SortDepth;
        // Read before the insert below, so it is where this draw's run begins: draws of 3, 5 and 2
        // copies start at 0, 3 and 8.
        Draw.FirstInstance = static_cast<uint32>(OutDrawList.Instances.size());
        Draw.NumInstances = static_cast<uint32>(Pending.Instances.size());
        OutDrawList.Instances.insert(OutDrawList.Instances.end(), Pending.Instances.begin(), Pending.Instances.end());
    };
    for (const FPendingDraw& Draw : Opaque)
    {
        Emit(Draw, OutDrawList.OpaqueDraws);
    }
    for (const FPendingDraw& Draw : Translucent)
    {
        Emit(Draw, OutDrawList.TranslucentDraws);
    }
    OutDrawList.VisiblePrimitives = VisiblePrimitives;
    OutDrawList.CulledPrimitives = CulledPrimitives;
}
