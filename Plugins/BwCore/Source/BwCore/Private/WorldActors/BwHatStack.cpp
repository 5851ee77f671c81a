/*
 * Stacks a tower's hats as instanced meshes on its turntable and can check that they sit flush.
 * BuildHats picks the cheapest way: it clears the stack when there is nothing to draw, leaves it
 * alone when nothing changed, moves the instances when only the seat did, and otherwise rebuilds.
 * The tower's HatTransforms, HatInstances and HatSpans run in parallel, one entry per drawn hat,
 * and are measured from a seat at height 0. The seat is added only to the instances and to
 * HatHeights, which is why a stack can be moved without being worked out again.
 */
#include "BwLog.h"
#include "Commandlets/Commandlet.h"
#include "Components/BoxSphereBounds.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "HAL/PlatformTime.h"
#include "Hash/TypeHash.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/MaterialInterface.h"
#include "Materials/StaticMesh.h"
#include "Math/MathUtility.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwTowerVisuals.h"
#include "UObject/ObjectGlobals.h"
#include "WorldActors/BwMeshInstances.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerOwner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace BwHatStackPrivate
{
// Each hat stands this far off the tower's axis, a further turn around it for each one up.
constexpr double OffAxis = 8.0;
constexpr double TurnDegrees = 35.0;
// How far a drawn hat may sit from where it belongs before the check calls it wrong.
constexpr double FlushSlack = 0.5;
// Seat changes up to this are ignored, so float noise doesn't cause a batch update.
constexpr double ReseatSlack = 0.001;
constexpr int32 StatsEvery = 250;

// The switch is read once per process. It makes BuildHats work even where nothing is drawn, and
// turns on the build statistics.
bool BuildsHatsAnyway()
{
    static const bool bOn = FParse::Param(FCommandLine::Get(), "BwBuildHats");
    return bOn;
}

bool ProcessDraws()
{
    // A commandlet counts as drawing only if its rendering was allowed explicitly.
    return FApp::CanEverRender() && (!IsRunningCommandlet() || IsAllowCommandletRendering());
}

// Stands for all that decides a rebuild, with the layers' order included. The seat is left out on
// purpose, since a new seat only needs ReseatHats. The theme counts by its address, not by its
// contents.
uint32 HashStack(const UBwThemeDataAsset* const Theme, const TArray<FBwHatLayer>& Layers)
{
    const uint64 ThemeBits = static_cast<uint64>(reinterpret_cast<uintptr_t>(Theme));
    uint32 Hash = HashCombine(static_cast<uint32>(ThemeBits), static_cast<uint32>(ThemeBits >> 32));
    for (const FBwHatLayer& Layer : Layers)
    {
        Hash = HashCombine(Hash, GetTypeHash(static_cast<uint8>(Layer.Look)));
        Hash = HashCombine(Hash, GetTypeHash(static_cast<uint8>(Layer.Trait)));
        Hash = HashCombine(Hash, static_cast<uint32>(Layer.CrownRank));
    }
    return Hash;
}

// A crown's gold brightens with its rank: rank 1 is (1, 0.8, 0.2, 1).
FLinearColor CrownColour(const int32 Rank)
{
    // The maximum keeps the logarithm away from zero and negative ranks. Rank 2 gives floor(1.66 +
    // 4.5) = 6 and so (1.5, 1.2, 0.3, 1.5). The floor makes steps, so high ranks can look alike:
    // 10 and 11 both give 10 and can share a component.
    const float K = std::floor(2.4f * std::log(static_cast<float>(FMath::Max(Rank, 1))) + 4.5f);
    return FLinearColor(0.25f * K, 0.2f * K, 0.05f * K, 0.25f * K);
}

// Every hat is smaller than the one below: by 0.9 up to the ninth, by 0.85 after; never below 0.05.
double HatSize(const int32 Index)
{
    // Index 0 is 0.45, index 8 about 0.194 and index 9 about 0.165. From index 17 on the product
    // drops below 0.05 and the floor holds.
    const double Size = 0.45 * std::pow(0.9, FMath::Min(Index, 8)) * std::pow(0.85, FMath::Max(Index - 8, 0));
    return FMath::Max(Size, 0.05);
}

// Compares with a small tolerance, so that rounding in a colour doesn't split equal hats into
// separate components.
bool SameColour(const FLinearColor& A, const FLinearColor& B)
{
    constexpr float Near = 0.0001f;
    return std::fabs(A.R - B.R) < Near && std::fabs(A.G - B.G) < Near && std::fabs(A.B - B.B) < Near &&
           std::fabs(A.A - B.A) < Near;
}

// What one hat is drawn with.
struct FHatDress
{
    UStaticMesh* Model = nullptr;
    UMaterialInterface* Material = nullptr;
    FLinearColor Colour;
    FVector Scale = FVector::OneVector;
    FRotator Rotation = FRotator::ZeroRotator;
    // How much of its height the next hat's seat takes.
    double SeatShare = 1.0;
};

// A component of the stack while it is built: what it draws and the instances gathered for it.
struct FHatComponent
{
    UStaticMesh* Model = nullptr;
    UMaterialInterface* Material = nullptr;
    FLinearColor Colour;
    UInstancedStaticMeshComponent* Component = nullptr;
    TArray<FTransform> Instances;
};

struct FHatStats
{
    int32 Builds = 0;
    double Seconds = 0.0;
    int32 MostHats = 0;
    int32 MostComponents = 0;
};

void CountBuild(const double Started, const int32 Hats, const int32 Components)
{
    // Totals for the whole process, over every tower, and never reset. The most hats and the most
    // components may come from different builds.
    static FHatStats Stats;
    ++Stats.Builds;
    Stats.Seconds += FPlatformTime::Seconds() - Started;
    Stats.MostHats = FMath::Max(Stats.MostHats, Hats);
    Stats.MostComponents = FMath::Max(Stats.MostComponents, Components);
    if (Stats.Builds % StatsEvery == 0)
    {
        UE_LOG(LogBwCore, Log,
               "HatStack: %d builds, %.2f s in all (%.2f ms each), the largest %d layers in %d components.",
               Stats.Builds, Stats.Seconds, Stats.Seconds * 1000.0 / Stats.Builds, Stats.MostHats,
               Stats.MostComponents);
    }
}

// Returns a raised copy, which lets the stored transforms stay free of any seat.
FTransform Raised(const FTransform& Transform, const double Seat)
{
    FTransform Moved = Transform;
    Moved.SetTranslation(Transform.GetTranslation() + FVector(0.0, 0.0, Seat));
    return Moved;
}

FBoxSphereBounds MeshBounds(const UStaticMesh& Mesh)
{
    return FBoxSphereBounds(Mesh.GetBoundingBox());
}

// Where one instance of a hat component stands on the turntable.
FBox InstanceBox(const UInstancedStaticMeshComponent& Layer, const UStaticMesh& Model, const int32 Instance)
{
    FTransform Placed;
    // False asks for the transform relative to the component; multiplying by the component's own
    // relative transform then takes it into the turntable's space.
    Layer.GetInstanceTransform(Instance, Placed, false);
    return MeshBounds(Model).TransformBy(Placed * Layer.GetRelativeTransform()).GetBox();
}

void ClearHats(ABwTowerBase& Tower)
{
    for (UInstancedStaticMeshComponent* const Layer : Tower.HatLayers)
    {
        if (Layer)
        {
            Layer->DestroyComponent();
        }
    }
    // The lists are emptied together because they index into each other. With bHatsBuilt false,
    // the next BuildHats that has hats to draw rebuilds, whatever HatHash still holds.
    Tower.HatLayers.clear();
    Tower.HatTransforms.clear();
    Tower.HatInstances.clear();
    Tower.HatSpans.clear();
    Tower.HatHeights.clear();
    Tower.bHatsBuilt = false;
}

void SetHatHeights(ABwTowerBase& Tower, const float Seat)
{
    Tower.HatHeights.clear();
    Tower.HatHeights.reserve(Tower.HatSpans.size());
    for (const FVector2D& Span : Tower.HatSpans)
    {
        // Adds the seat to both ends: a span of 0 to 40 on a seat of 120 becomes 120 to 160.
        Tower.HatHeights.emplace_back(Span.X + Seat, Span.Y + Seat);
    }
    Tower.HatSeat = Seat;
}

// The seat moved and nothing else did: every instance is moved, one batch per component.
void ReseatHats(ABwTowerBase& Tower, const float Seat)
{
    // One list per component, filled by each hat's component (X) and instance (Y). Hats alike in
    // the order A, B, A are (0, 0), (1, 0) and (0, 1), so component 0 gets the first and third.
    // Every component must be live here, which BuildHats checks first.
    TArray<TArray<FTransform>> Moved(Tower.HatLayers.size());
    for (size_t Hat = 0; Hat < Tower.HatInstances.size(); ++Hat)
    {
        const FIntPoint& At = Tower.HatInstances[Hat];
        TArray<FTransform>& List = Moved[static_cast<size_t>(At.X)];
        if (List.size() <= static_cast<size_t>(At.Y))
        {
            List.resize(static_cast<size_t>(At.Y) + 1);
        }
        // Starts from the seatless transform and not from the instance's present place, so
        // repeated moves don't add up.
        List[static_cast<size_t>(At.Y)] = Raised(Tower.HatTransforms[Hat], Seat);
    }
    for (size_t Index = 0; Index < Tower.HatLayers.size(); ++Index)
    {
        // The transforms are in component space. The render state is marked dirty so that the move
        // shows, and the instances are teleported instead of swept.
        Tower.HatLayers[Index]->BatchUpdateInstancesTransforms(0, Moved[Index], false, true, true);
    }
    SetHatHeights(Tower, Seat);
}

// What the layer is drawn with; false for a layer with no model to show.
bool DressHat(const ABwTowerBase& Tower, const UBwThemeDataAsset* const Theme, const FBwHatLayer& Layer,
              const int32 Index, FHatDress& Out)
{
    // The first kind that applies wins: a crown from rank 1 on, then the theme's hat for the
    // trait, then the model of the tower look. A kind that was chosen but yields no model doesn't
    // fall through to the next; the layer is left out.
    const FBwTowerVisuals* const Visuals = Theme ? Theme->FindTowerVisuals(Layer.Look) : nullptr;
    const TSoftObjectPtr<UObject>* const TraitMesh = [&]() -> const TSoftObjectPtr<UObject>*
    {
        if (!Theme)
        {
            return nullptr;
        }
        const auto Found = Theme->HatMeshes.find(Layer.Trait);
        return Found != Theme->HatMeshes.end() && !Found->second.IsNull() ? &Found->second : nullptr;
    }();
    const bool bCrown = Layer.CrownRank >= 1;
    const bool bTraitHat = !bCrown && TraitMesh;
    const double Size = HatSize(Index);
    Out = FHatDress();
    if (bCrown)
    {
        const bool bThemeCrown = Theme && !Theme->CrownMesh.IsNull();
        // The tower's default crown is used only if the theme names none. Loading is synchronous,
        // so the first build with a new asset may wait for it.
        Out.Model = bThemeCrown ? Cast<UStaticMesh>(Theme->CrownMesh.LoadSynchronous()) : Tower.DefaultCrownMesh.Get();
        Out.Material = Tower.BasicMaterial.Get();
        Out.Colour = CrownColour(Layer.CrownRank);
        // Crowns are wider and flatter than other hats: the lowest, at size 0.45, is scaled by
        // (0.54, 0.54, 0.27).
        Out.Scale = FVector(1.2 * Size, 1.2 * Size, 0.6 * Size);
    }
    else if (bTraitHat)
    {
        Out.Model = Cast<UStaticMesh>(TraitMesh->LoadSynchronous());
        Out.Material = Tower.BasicMaterial.Get();
        Out.Colour = Visuals ? Visuals->UIPrimaryColor : FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
        Out.Scale = FVector(Size, Size, Size);
    }
    else if (Visuals)
    {
        Out.Model = Cast<UStaticMesh>(Visuals->Mesh.LoadSynchronous());
        UMaterialInterface* const Themed = Cast<UMaterialInterface>(Visuals->Material.LoadSynchronous());
        Out.Material = Themed ? Themed : Tower.BasicMaterial.Get();
        Out.Colour = Visuals->UIPrimaryColor;
        Out.Scale = Visuals->Scale * Size;
        Out.Rotation = Visuals->MeshRotation;
        // Only tower looks let the next hat sink in; crowns and trait hats keep the full share of
        // 1. The lower bound makes every hat lift the stack at least a little.
        Out.SeatShare = FMath::Clamp(static_cast<double>(Visuals->HatHeight), 0.05, 1.0);
    }
    return Out.Model != nullptr;
}

// The component belongs to the tower and hangs on the turntable, so the hats turn with it. All its
// instances share one tinted material, hence one component per colour.
UInstancedStaticMeshComponent* MakeHatComponent(ABwTowerBase& Tower, const FHatDress& Dress)
{
    UInstancedStaticMeshComponent* const Component = NewObject<UInstancedStaticMeshComponent>(&Tower);
    Component->SetupAttachment(Tower.Turntable.Get());
    BwMakeLookOnly(*Component);
    Component->SetStaticMesh(Dress.Model);
    if (UMaterialInstanceDynamic* const Tinted = UMaterialInstanceDynamic::Create(Dress.Material, &Tower))
    {
        Tinted->SetVectorParameterValue(FName("Color"), Dress.Colour);
        // The mesh has to be set before this loop, since the number of slots comes from it.
        for (int32 Slot = 0; Slot < Component->GetNumMaterials(); ++Slot)
        {
            Component->SetMaterial(Slot, Tinted);
        }
    }
    Component->RegisterComponent();
    return Component;
}

int32 FindHatComponent(TArray<FHatComponent>& Components, ABwTowerBase& Tower, const FHatDress& Dress)
{
    for (size_t Index = 0; Index < Components.size(); ++Index)
    {
        const FHatComponent& Known = Components[Index];
        // Scale and rotation aren't compared because each instance carries its own; hats of
        // different sizes can share a component.
        if (Known.Model == Dress.Model && Known.Material == Dress.Material && SameColour(Known.Colour, Dress.Colour))
        {
            return static_cast<int32>(Index);
        }
    }
    FHatComponent Made;
    Made.Model = Dress.Model;
    Made.Material = Dress.Material;
    Made.Colour = Dress.Colour;
    Made.Component = MakeHatComponent(Tower, Dress);
    Components.push_back(std::move(Made));
    // Pushed in step with Components, so an index into one is valid in the other. That holds only
    // because ClearHats emptied HatLayers before the rebuild.
    Tower.HatLayers.push_back(Components.back().Component);
    return static_cast<int32>(Components.size()) - 1;
}

// Builds the stack from the bottom up, with Top as the height reached so far above the seat.
// Placing comes first and gathers the instances per component; adding them comes after, in one
// batch each.
void RebuildHats(ABwTowerBase& Tower, const UBwThemeDataAsset* const Theme, const float Seat, const uint32 Hash)
{
    const double Started = FPlatformTime::Seconds();
    ClearHats(Tower);
    TArray<FHatComponent> Components;
    double Top = 0.0;
    const TArray<FBwHatLayer>& Layers = Tower.Spec.Hats;
    for (size_t Layer = 0; Layer < Layers.size(); ++Layer)
    {
        const int32 Index = static_cast<int32>(Layer);
        FHatDress Dress;
        // Size and turn follow the layer's place in the spec. A layer without a model leaves Top
        // alone but still uses up its turn, so the hats above it keep their angle and size.
        if (!DressHat(Tower, Theme, Layers[Layer], Index, Dress))
        {
            continue;
        }
        const double Turn = FMath::DegreesToRadians(Index * TurnDegrees);
        // The right-hand rotation applies first: the model's own, then the turn around the tower's
        // axis.
        const FQuat Rotation = FQuat(FRotator(0.0, Index * TurnDegrees, 0.0)) * FQuat(Dress.Rotation);
        // Measured after rotation and scale but before placing, so a tilted hat rests on the
        // lowest side of its turned box. With Top 100, a box centre of 20 and a half-height of 30,
        // the location's Z is 110 and the bottom is 110 + 20 - 30 = 100.
        const FBoxSphereBounds Box =
            MeshBounds(*Dress.Model).TransformBy(FTransform(Rotation, FVector::ZeroVector, Dress.Scale));
        // The box is centred off the axis and its bottom rests on the running top.
        const FVector Location(OffAxis * std::cos(Turn) - Box.Origin.X, OffAxis * std::sin(Turn) - Box.Origin.Y,
                               Top + Box.BoxExtent.Z - Box.Origin.Z);
        const FTransform Transform(Rotation, Location, Dress.Scale);
        const int32 ComponentIndex = FindHatComponent(Components, Tower, Dress);
        FHatComponent& Component = Components[static_cast<size_t>(ComponentIndex)];
        Tower.HatTransforms.push_back(Transform);
        // The count is taken before the push below and so is this hat's instance number.
        Tower.HatInstances.emplace_back(ComponentIndex, static_cast<int32>(Component.Instances.size()));
        Component.Instances.push_back(Transform);
        // A hat 60 high with a share of 0.5 moves Top from 100 to 130, so the next one starts
        // halfway down inside it.
        const double Next = Top + Dress.SeatShare * 2.0 * Box.BoxExtent.Z;
        Tower.HatSpans.emplace_back(Top, Next);
        Top = Next;
    }
    for (FHatComponent& Component : Components)
    {
        for (FTransform& Instance : Component.Instances)
        {
            // Only the gathered copies are raised; Tower.HatTransforms keeps the seatless ones for
            // ReseatHats.
            Instance = Raised(Instance, Seat);
        }
        Component.Component->AddInstances(Component.Instances, false, false);
    }
    SetHatHeights(Tower, Seat);
    Tower.HatHash = Hash;
    // Set even if no layer had a model, so that an unchanged stack isn't tried again on every
    // call.
    Tower.bHatsBuilt = true;
    if (BuildsHatsAnyway())
    {
        CountBuild(Started, static_cast<int32>(Tower.HatTransforms.size()), static_cast<int32>(Components.size()));
    }
}
} // namespace BwHatStackPrivate

FName ABwTowerBase::GetOwnerTowerLook() const
{
    const IBwTowerOwner* const Owner = GetTowerOwner();
    return Owner ? Owner->GetChosenCosmetics().TowerLook : NAME_None;
}

void ABwTowerBase::BuildHats(const UBwThemeDataAsset* const Theme, const float Seat)
{
    using namespace BwHatStackPrivate;
    const UWorld* const World = GetWorld();
    const bool bServerOnly = World && World->IsNetMode(NM_DedicatedServer);
    // Losing the last hat also ends here, which takes down the components of the earlier stack.
    if (Spec.Hats.empty() || bServerOnly || !(ProcessDraws() || BuildsHatsAnyway()))
    {
        ClearHats(*this);
        return;
    }
    const uint32 Hash = HashStack(Theme, Spec.Hats);
    // A component destroyed elsewhere forces a rebuild, since ReseatHats uses each one without a
    // check. An empty list counts as live.
    const bool bLayersLive =
        std::all_of(HatLayers.begin(), HatLayers.end(),
                    [](const TObjectPtr<UInstancedStaticMeshComponent>& Layer) { return IsValid(Layer.Get()); });
    if (bHatsBuilt && Hash == HatHash && bLayersLive && HatTransforms.size() == HatInstances.size() &&
        HatTransforms.size() == HatSpans.size())
    {
        if (std::fabs(Seat - HatSeat) > ReseatSlack)
        {
            ReseatHats(*this, Seat);
        }
        return;
    }
    RebuildHats(*this, Theme, Seat, Hash);
}

// Measures the drawn instances instead of trusting the stored lists, and gathers every problem
// into one report. The early returns cover a tower without a themed model, a wrong number of hats,
// and a tower with no hats, which passes.
bool ABwTowerBase::CheckHatsFlush(FString& OutReport) const
{
    using namespace BwHatStackPrivate;
    const FBwTowerVisuals* const Visuals = FindThemeVisuals();
    const UStaticMesh* const Model = MeshComponent ? MeshComponent->GetStaticMesh() : nullptr;
    if (!Visuals || !Model)
    {
        OutReport = "it has no themed model to wear hats";
        return false;
    }
    const FBoxSphereBounds Body = MeshBounds(*Model).TransformBy(MeshComponent->GetRelativeTransform());
    const double Share = FMath::Clamp(static_cast<double>(Visuals->HatHeight), 0.05, 1.0);
    // Worked out again from the model instead of read from HatSeat, so a stack built on a wrong
    // seat shows up. A body from 0 to 200 with a share of 0.9 has its seat at 180.
    const double Seat = (Body.Origin.Z - Body.BoxExtent.Z) + 2.0 * Body.BoxExtent.Z * Share;

    TArray<FBox> Boxes;
    for (const UInstancedStaticMeshComponent* const Layer : HatLayers)
    {
        const UStaticMesh* const LayerModel = Layer ? Layer->GetStaticMesh() : nullptr;
        if (!LayerModel)
        {
            continue;
        }
        for (int32 Instance = 0; Instance < Layer->GetInstanceCount(); ++Instance)
        {
            Boxes.push_back(InstanceBox(*Layer, *LayerModel, Instance));
        }
    }
    const int32 Hats = static_cast<int32>(Spec.Hats.size());
    const int32 Drawn = static_cast<int32>(Boxes.size());
    // Compared with the spec too, so a layer that was left out for lack of a model fails the
    // check.
    if (Drawn != Hats || Drawn != static_cast<int32>(HatHeights.size()))
    {
        OutReport = FString::Printf("%d of its %d hats are drawn", Drawn, Hats);
        return false;
    }
    if (Boxes.empty())
    {
        OutReport = "no hats";
        return true;
    }
    // The boxes come grouped by component, not in stacking order. Sorting by their bottoms
    // restores that order, which the index into HatHeights below depends on.
    std::stable_sort(Boxes.begin(), Boxes.end(), [](const FBox& A, const FBox& B) { return A.Min.Z < B.Min.Z; });

    TArray<FString> Problems;
    const double Lowest = Boxes.front().Min.Z - Seat;
    if (std::fabs(Lowest) > FlushSlack)
    {
        Problems.push_back(FString::Printf("the lowest hat is %.1f cm %s the tower's seat", std::fabs(Lowest),
                                           Lowest > 0.0 ? "above" : "below"));
    }
    for (size_t Index = 1; Index < Boxes.size(); ++Index)
    {
        const FBox& Below = Boxes[Index - 1];
        // A negative gap is normal, as a hat may sit inside the one below: 100 to 160 followed by
        // a bottom at 130 gives -30 and passes.
        const double Gap = Boxes[Index].Min.Z - Below.Max.Z;
        if (Gap > FlushSlack)
        {
            Problems.push_back(
                FString::Printf("hat %d floats %.1f cm over the one below", static_cast<int32>(Index) + 1, Gap));
        }
        else if (Below.Min.Z >= Boxes[Index].Min.Z)
        {
            Problems.push_back(
                FString::Printf("hat %d is sunk to the bottom of the one below", static_cast<int32>(Index) + 1));
        }
    }
    for (size_t Index = 0; Index < Boxes.size(); ++Index)
    {
        // Finds instances that no longer match the recorded heights, even if the stack as a whole
        // has no gaps.
        const double Off = Boxes[Index].Min.Z - HatHeights[Index].X;
        if (std::fabs(Off) > FlushSlack)
        {
            Problems.push_back(FString::Printf("hat %d is drawn %.1f cm from where it was stacked",
                                               static_cast<int32>(Index) + 1, Off));
        }
    }
    const double Reach = FMath::Max(Body.BoxExtent.X, Body.BoxExtent.Y);
    for (size_t Index = 0; Index < Boxes.size(); ++Index)
    {
        const FVector Centre = Boxes[Index].GetCenter();
        // The hat's centre must lie within a circle as wide as the body's larger half-width;
        // comparing squares saves the root.
        if (FMath::Square(Centre.X - Body.Origin.X) + FMath::Square(Centre.Y - Body.Origin.Y) > Reach * Reach)
        {
            Problems.push_back(FString::Printf("hat %d hangs off the side", static_cast<int32>(Index) + 1));
        }
    }
    if (!Problems.empty())
    {
        OutReport = FString::Join(Problems, "; ");
        return false;
    }
    OutReport = FString::Printf("%d hats flush from a seat %.0f cm up (%.0f%% of the model), %.0f cm tall", Drawn, Seat,
                                Share * 100.0, Boxes.back().Max.Z - Boxes.front().Min.Z);
    return true;
}

// Reads the heights back from the live instances, in stacking order and with the seat included.
// Hats whose component, model or instance is gone are skipped, so the result can be shorter than
// HatInstances and its indices may not match.
TArray<FVector2D> ABwTowerBase::GetDrawnHatSpans() const
{
    TArray<FVector2D> Spans;
    for (const FIntPoint& At : HatInstances)
    {
        const bool bKnown = At.X >= 0 && At.X < static_cast<int32>(HatLayers.size());
        const UInstancedStaticMeshComponent* const Layer =
            bKnown ? HatLayers[static_cast<size_t>(At.X)].Get() : nullptr;
        const UStaticMesh* const Model = Layer ? Layer->GetStaticMesh() : nullptr;
        if (!Model || At.Y < 0 || At.Y >= Layer->GetInstanceCount())
        {
            continue;
        }
        const FBox Box = BwHatStackPrivate::InstanceBox(*Layer, *Model, At.Y);
        Spans.emplace_back(Box.Min.Z, Box.Max.Z);
    }
    return Spans;
}
