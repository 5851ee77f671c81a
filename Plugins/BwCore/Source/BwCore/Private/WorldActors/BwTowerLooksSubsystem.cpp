/*
 * Draws the hats that towers wear as instanced basic shapes, with one component per shape and
 * colour. Tick throttles Update, which walks the registry's towers, collects a record and a text
 * signature for each hatted one, and stops when the signatures equal those of the last rebuild.
 * Otherwise RebuildHats turns the records into one transform list per layer, with GetLayer making
 * missing components under a single holder actor, and syncs each list to its component. The holder
 * and its layers are kept between passes and dropped in Deinitialize.
 */
#include "WorldActors/BwTowerLooksSubsystem.h"

#include "BwLog.h"
#include "Components/BoxSphereBounds.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Materials/BasicShapes.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/MaterialInterface.h"
#include "Materials/StaticMesh.h"
#include "Math/Color.h"
#include "Math/MathUtility.h"
#include "Misc/App.h"
#include "UObject/ObjectGlobals.h"
#include "WorldActors/BwCosmeticsCatalogue.h"
#include "WorldActors/BwMeshInstances.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerOwner.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>

namespace BwTowerLooksSubsystemPrivate
{
constexpr double RefreshEvery = 0.25;
// A bad hat id from a joiner is logged at most this long, and only so many of them.
constexpr size_t LoggedNameChars = 64;
constexpr size_t MaxUnknownHats = 32;

// One hatted tower at this pass.
struct FHatRecord
{
    FName Hat;
    bool bParty = false;
    FVector Base = FVector::ZeroVector;
    float Scale = 0.0f;
};

// One shape in hat units, before the tower's base and hat scale are applied. Size is the full
// width of the shape, not half of it.
struct FPlaced
{
    uint8 Shape = 0;
    FVector Size = FVector::OneVector;
    FVector Offset = FVector::ZeroVector;
    FRotator Rotation = FRotator::ZeroRotator;
    FLinearColor Colour;
};

const char* ShapeMesh(const uint8 Shape)
{
    switch (Shape)
    {
    case 1:
        return FBasicShapes::Sphere;
    case 2:
        return FBasicShapes::Cylinder;
    default:
        return FBasicShapes::Cone;
    }
}

// With equal counts, finding each stored tower in Fresh with the same text proves the maps equal,
// so no second search the other way is needed.
bool SameSignatures(const TMap<int32, FString>& Stored, const TMap<int32, FString>& Fresh)
{
    if (Stored.size() != Fresh.size())
    {
        return false;
    }
    for (const auto& [Tower, Text] : Stored)
    {
        const auto Found = Fresh.find(Tower);
        // FString compares without regard to case.
        if (Found == Fresh.end() || !(Found->second == Text))
        {
            return false;
        }
    }
    return true;
}

// Places one shape at the base, so that the middle of the mesh's bounds sits at base + scale x offset and the
// mesh spans scale x size.
void PlaceShape(UBwTowerLooks& Looks, TMap<UInstancedStaticMeshComponent*, TArray<FTransform>>& Lists,
                const FPlaced& Shape, const FVector& Base, const double HatScale)
{
    UInstancedStaticMeshComponent* const Layer = Looks.GetLayer(Shape.Shape, Shape.Colour);
    const UStaticMesh* const Mesh = Layer ? Layer->GetStaticMesh() : nullptr;
    if (!Mesh)
    {
        return;
    }
    const FBoxSphereBounds Bounds(Mesh->GetBoundingBox());
    const FVector& E = Bounds.BoxExtent;
    // BoxExtent is half the mesh's size, hence the 0.5. With an extent of 50, a size of 0.6 and a
    // hat scale of 100, the factor is 100 x 0.6 x 0.5 / 50 = 0.6, so a mesh 100 wide spans 60. The
    // floor of 0.5 avoids a division by zero on a flat mesh.
    const FVector Scale(HatScale * Shape.Size.X * 0.5 / FMath::Max(E.X, 0.5),
                        HatScale * Shape.Size.Y * 0.5 / FMath::Max(E.Y, 0.5),
                        HatScale * Shape.Size.Z * 0.5 / FMath::Max(E.Z, 0.5));
    const FQuat Rotation(Shape.Rotation);
    // Scale and rotation act about the mesh's pivot, so bounds that aren't centred on it would end
    // up beside the wanted point. Taking off the scaled, rotated centre corrects this. The offset
    // itself isn't turned by the shape's rotation.
    const FVector Location = Base + Shape.Offset * HatScale - Rotation.RotateVector(Scale * Bounds.Origin);
    Lists[Layer].push_back(FTransform(Rotation, Location, Scale));
}

// Every layer's instances made again from the records, in tower order; layers no hat uses are emptied.
void RebuildHats(UBwTowerLooks& Looks, const TArray<FHatRecord>& Records)
{
    TMap<UInstancedStaticMeshComponent*, TArray<FTransform>> Lists;
    // The lookup inserts an empty list. Without it, a layer whose last hat was taken off wouldn't
    // reach the sync loop below and would go on drawing its old instances.
    for (const auto& [Key, Layer] : Looks.Layers)
    {
        if (Layer)
        {
            Lists[Layer.Get()];
        }
    }
    for (const FHatRecord& Record : Records)
    {
        FVector Base = Record.Base;
        if (Record.bParty)
        {
            // At a scale of 40 the sphere is 24 across and centred 10 above the base, so its top
            // is at 22. The base then rises by 20, which sinks the hat 2 units into the sphere and
            // leaves no gap.
            const FPlaced Bobble{1, FVector(0.6, 0.6, 0.6), FVector(0.0, 0.0, 0.25), FRotator::ZeroRotator,
                                 FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)};
            PlaceShape(Looks, Lists, Bobble, Base, Record.Scale);
            Base.Z += Record.Scale * 0.5;
        }
        for (const FBwHatShapeLayer& Layer : BwHatLook(Record.Hat))
        {
            const FPlaced Shape{static_cast<uint8>(Layer.Shape), Layer.Scale, Layer.Offset, Layer.Rotation,
                                Layer.Colour};
            PlaceShape(Looks, Lists, Shape, Base, Record.Scale);
        }
    }
    for (auto& [Layer, Transforms] : Lists)
    {
        // The key can't be null here: the first loop skips empty pointers, and PlaceShape returns
        // before adding a list when it has no layer.
        BwSyncMeshInstances(*Layer, Transforms);
        Layer->MarkRenderStateDirty();
    }
}
} // namespace BwTowerLooksSubsystemPrivate

UBwTowerLooks* UBwTowerLooks::Get(const UObject* const WorldContextObject)
{
    return WorldContextObject ? UWorld::GetSubsystem<UBwTowerLooks>(GetWorldFromContextObject(WorldContextObject))
                              : nullptr;
}

// Other worlds, such as editor previews, get no subsystem, so Get returns null in them.
bool UBwTowerLooks::DoesSupportWorldType(const EWorldType::Type WorldType) const
{
    return WorldType == EWorldType::Game || WorldType == EWorldType::PIE;
}

TStatId UBwTowerLooks::GetStatId() const
{
    RETURN_QUICK_DECLARE_CYCLE_STAT(UBwTowerLooks, Tickables);
}

void UBwTowerLooks::Tick(const float)
{
    const UWorld* const World = GetWorld();
    // A run that never draws (-nullrhi) keeps no looks up to date on its own; a direct Update still works.
    if (!World || World->IsNetMode(NM_DedicatedServer) || !FApp::CanEverRender())
    {
        return;
    }
    const double Now = World->GetRealTimeSeconds();
    if (Now < NextRefresh)
    {
        return;
    }
    // Counted from now and not from the missed time, so a long frame causes one refresh and no
    // burst to catch up: due at 10.0 but reached at 10.6, the next is at 10.85.
    NextRefresh = Now + BwTowerLooksSubsystemPrivate::RefreshEvery;
    Update();
}

void UBwTowerLooks::Deinitialize()
{
    // The layers are components of the holder and go with it, so the pointers to them are cleared
    // right after.
    if (Holder)
    {
        Holder->Destroy();
    }
    Holder = nullptr;
    Layers.clear();
    LookSignatures.clear();
    Super::Deinitialize();
}

FString BwTowerLookLayerKey(const uint8 Shape, const FLinearColor& Colour)
{
    // Rounding to bytes lets colours that differ only by float noise share a layer, which keeps
    // the exact colour of its first request. An opaque white cone gives "0 FFFFFFFF".
    const FColor Bytes = Colour.ToFColorSRGB();
    return FString::Printf("%d %02X%02X%02X%02X", static_cast<int32>(Shape), Bytes.R, Bytes.G, Bytes.B, Bytes.A);
}

UInstancedStaticMeshComponent* UBwTowerLooks::GetLayer(const uint8 Shape, const FLinearColor& Colour)
{
    const FString Key = BwTowerLookLayerKey(Shape, Colour);
    if (const auto Found = Layers.find(Key); Found != Layers.end() && Found->second)
    {
        return Found->second.Get();
    }
    UWorld* const World = GetWorld();
    if (!World)
    {
        return nullptr;
    }
    if (!Holder)
    {
        FActorSpawnParameters Params;
        Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
        // The holder stands at the identity transform, so a layer's local space equals world space
        // and RebuildHats can work in world positions.
        AActor* const Made = World->SpawnActor<AActor>(AActor::StaticClass(), FTransform::Identity, Params);
        if (!Made)
        {
            return nullptr;
        }
        // A plain actor has no root component, and the layers need one to attach to.
        USceneComponent* const Root = NewObject<USceneComponent>(Made, FName("Root"));
        Root->SetMobility(EComponentMobility::Static);
        Made->SetRootComponent(Root);
        Root->RegisterComponent();
        Holder = Made;
    }
    UInstancedStaticMeshComponent* const Layer = NewObject<UInstancedStaticMeshComponent>(Holder.Get());
    Layer->SetupAttachment(Holder->GetRootComponent());
    BwMakeLookOnly(*Layer);
    // If the mesh can't be loaded the layer is still made and kept, and PlaceShape skips shapes
    // for it.
    Layer->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, BwTowerLooksSubsystemPrivate::ShapeMesh(Shape)));
    UMaterialInterface* const Basic = LoadObject<UMaterialInterface>(nullptr, FBasicShapes::BasicShapeMaterial);
    if (UMaterialInstanceDynamic* const Tinted = Basic ? UMaterialInstanceDynamic::Create(Basic, Layer) : nullptr)
    {
        Tinted->SetVectorParameterValue(FName("Color"), Colour);
        Layer->SetMaterial(0, Tinted);
    }
    Layer->RegisterComponent();
    Layers[Key] = Layer;
    return Layer;
}

UInstancedStaticMeshComponent* BwMakeShapeMeshes(UBwTowerLooks* const Looks, const uint8 Shape,
                                                 const FLinearColor& Colour)
{
    return Looks ? Looks->GetLayer(Shape, Colour) : nullptr;
}

int32 UBwTowerLooks::CountHatInstances() const
{
    int32 Count = 0;
    for (const auto& [Key, Layer] : Layers)
    {
        Count += Layer ? Layer->GetInstanceCount() : 0;
    }
    return Count;
}

void UBwTowerLooks::Update()
{
    using namespace BwTowerLooksSubsystemPrivate;
    const UWorld* const World = GetWorld();
    if (!World || World->IsNetMode(NM_DedicatedServer))
    {
        return;
    }
    TArray<FHatRecord> Records;
    TMap<int32, FString> Signatures;
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(World))
    {
        if (!IsValid(Tower) || !Tower->HasSpec())
        {
            continue;
        }
        // Done for towers without a hat too, and before the party check below reads
        // OwnerTowerLook.
        if (Tower->OwnerTowerLook != Tower->GetOwnerTowerLook())
        {
            Tower->ApplyTheme();
        }
        const IBwTowerOwner* const Owner = Tower->GetTowerOwner();
        const FName Chosen = Owner ? Owner->GetChosenCosmetics().Hat : NAME_None;
        FHatRecord Record;
        // A hat without any shapes counts as unknown and is treated as no hat from here on.
        Record.Hat = BwHatLook(Chosen).empty() ? NAME_None : Chosen;
        Record.bParty = BwIsPartyHatTower(Tower->OwnerTowerLook);
        if (!Chosen.IsNone() && Record.Hat.IsNone())
        {
            FString Name = Chosen.ToString().Left(static_cast<int32>(LoggedNameChars));
            // The insert succeeds only for a new name, which limits the log to one line per name.
            // Names are cut before they are stored, so two long ids with the same first 64
            // characters count as one.
            if (UnknownHats.size() < MaxUnknownHats && UnknownHats.insert(Name).second)
            {
                UE_LOG(LogBwCore, Warning,
                       "TowerLooks: %s wears the hat \"%s\", which the game doesn't know; it is shown with none.",
                       *Tower->GetName(), *Name);
            }
        }
        // Leaving the tower out of both lists is what removes a hat: the signature count drops,
        // the comparison fails and the rebuild no longer places it.
        if (Record.Hat.IsNone() && !Record.bParty)
        {
            continue;
        }
        const USceneComponent* const Root = Tower->GetRootComponent();
        const FVector Top(0.0, 0.0, Tower->HatTop);
        Record.Base = Root ? Root->GetComponentTransform().TransformPosition(Top) : Tower->GetActorLocation() + Top;
        // A shape of size 1 is half a footprint radius wide: a radius of 80 gives a scale of 40.
        Record.Scale = Tower->Spec.FootprintRadius * 0.5f;
        // Rounding keeps tiny movements from causing rebuilds: an X of 100.2 and one of 100.4 both
        // print 100, while 100.6 prints 101. Anything new that should move or alter a hat has to
        // be added to this text, or the change goes unnoticed.
        Signatures[Tower->GetUniqueID()] =
            FString::Printf("%s %d %.0f %.0f %.0f %.1f", *Record.Hat.ToString(), Record.bParty ? 1 : 0, Record.Base.X,
                            Record.Base.Y, Record.Base.Z, Record.Scale);
        Records.push_back(Record);
    }
    if (SameSignatures(LookSignatures, Signatures))
    {
        return;
    }
    LookSignatures = std::move(Signatures);
    RebuildHats(*this, Records);
}
