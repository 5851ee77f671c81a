/*
 * Builds a tower's visible components, dresses them from the active theme, the tower's spec and
 * the player's settings, and separately finds the height at which a hit shows over an enemy.
 * MakeLookComponents has to run during construction; BeginLooks then subscribes to theme changes
 * and EndLooks undoes that. ApplyTheme turns spec, tier and fullness into mesh, size, material,
 * muzzle and hats, and theme or pad changes lead back to it. Because it runs repeatedly, it works
 * out sizes from the spec and visuals, not from the current scale, so growth does not pile up.
 */
#include "BwLog.h"
#include "Components/BoxSphereBounds.h"
#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "FrameProfile/BwFrameProfile.h"
#include "HAL/PlatformTime.h"
#include "Materials/BasicShapes.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/MaterialInterface.h"
#include "Materials/StaticMesh.h"
#include "Math/MathUtility.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerStats.h"
#include "Sim/State/BwSimState.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/BwThemedSurfaceComponent.h"
#include "Theme/BwTowerVisuals.h"
#include "UObject/Class.h"
#include "UObject/Enum.h"
#include "UObject/ObjectGlobals.h"
#include "WorldActors/BwCosmeticsCatalogue.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwEnemyRegistry.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerBase.h"

#include <cmath>

namespace BwTowerLooksPrivate
{
const FName PadTag("BwTowerBase");
constexpr double MuzzleHeight = 100.0;
// Plan distance within which a hit shows over an enemy.
constexpr double HitReach = 150.0;

// Heights of the fallback model and muzzle, the default seat and the model's lift, with and without pads.
struct FLookHeights
{
    double Model;
    double Muzzle;
    double Seat;
    double Lift;
};
// The fallback cone is 100 units tall and scaled by 1.6, so its centre at 90 puts it between 10,
// the top of the pad, and 170, the muzzle. Without pads everything drops by 10.
constexpr FLookHeights WithPads{90.0, 170.0, 10.0, 10.0};
constexpr FLookHeights WithoutPads{80.0, 160.0, 0.0, 0.0};

// Each level up to the last upgrade adds 12 %, levels past it up to 20 % more.
double LevelSize(const int32 Tier, const int32 LastUpgradeLevel)
{
    return 1.0 + 0.12 * (FMath::Min(Tier, LastUpgradeLevel) - 1) +
           0.2 * (1.0 - std::pow(0.85, FMath::Max(Tier - LastUpgradeLevel, 0)));
}
} // namespace BwTowerLooksPrivate

void ABwTowerBase::MakeLookComponents()
{
    using namespace BwTowerLooksPrivate;
    USceneComponent* const Root = GetRootComponent();
    // Only the model hangs under the turntable. The pad and the muzzle are attached to the root,
    // so they stay put while the model turns.
    Turntable = CreateDefaultSubobject<USceneComponent>(FName("Turntable"));
    Turntable->SetupAttachment(Root);
    MeshComponent = CreateDefaultSubobject<UStaticMeshComponent>(FName("Mesh"));
    MeshComponent->SetupAttachment(Turntable);
    MeshComponent->SetCollisionProfileName(FName("BlockAllDynamic"));
    BaseMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName("Base"));
    BaseMesh->SetupAttachment(Root);
    BaseMesh->SetCollisionProfileName(FName("BlockAllDynamic"));
    BaseMesh->ComponentTags.push_back(PadTag);
    BaseMesh->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cylinder));
    BaseSurface = CreateDefaultSubobject<UBwThemedSurfaceComponent>(FName("BaseSurface"));
    BaseSurface->Surface = EBwThemeSurface::Pad;
    // The tag limits this surface to the pad, keeping it off the tower's model.
    BaseSurface->OnlyComponentsTagged = PadTag;
    MuzzlePoint = CreateDefaultSubobject<USceneComponent>(FName("MuzzlePoint"));
    MuzzlePoint->SetupAttachment(Root);
    MuzzlePoint->SetRelativeLocation(FVector(0.0, 0.0, MuzzleHeight));
    DefaultCrownMesh = LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cone);
    BasicMaterial = LoadObject<UMaterialInterface>(nullptr, FBasicShapes::BasicShapeMaterial);
}

void ABwTowerBase::BeginLooks()
{
    if (UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(this))
    {
        Themes->OnThemeChanged.AddDynamic(this, &ABwTowerBase::HandleThemeChanged);
    }
    // The subscription reports later changes only, so the theme already active is applied here.
    ApplyTheme();
}

void ABwTowerBase::EndLooks()
{
    if (UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(this))
    {
        Themes->OnThemeChanged.RemoveDynamic(this, &ABwTowerBase::HandleThemeChanged);
    }
}

void ABwTowerBase::HandleThemeChanged(UBwThemeDataAsset*)
{
    // Forgetting the last mesh and material makes ApplyTheme assign materials afresh, even if the
    // new theme resolves to the same assets.
    bHatsBuilt = false;
    LastMesh = nullptr;
    LastMaterial = nullptr;
    ApplyTheme();
}

void ABwTowerBase::ApplyTowerPadsSetting()
{
    if (FBwPlayerSettings::Get().bTowerPads != bShowsPads)
    {
        ApplyTheme();
    }
}

const FBwTowerVisuals* ABwTowerBase::FindThemeVisuals() const
{
    const UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(this);
    if (!Themes || !Themes->ActiveTheme || !HasSpec())
    {
        return nullptr;
    }
    // A combination's own visuals win; without them the tower falls back to its main look.
    if (Spec.bHasSecondaryLook)
    {
        if (const FBwTowerVisuals* const Combo = Themes->FindComboVisuals(Spec.Look, Spec.SecondaryLook))
        {
            return Combo;
        }
    }
    return Themes->FindTowerVisuals(Spec.Look);
}

// Gives the secondary look's visuals only when the theme has no combination for the pair, which is
// when FindThemeVisuals shows the main look alone. Otherwise it returns null.
const FBwTowerVisuals* ABwTowerBase::FindRoleVisuals() const
{
    const UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(this);
    if (!Themes || !HasSpec() || !Spec.bHasSecondaryLook || Themes->FindComboVisuals(Spec.Look, Spec.SecondaryLook))
    {
        return nullptr;
    }
    return Themes->FindTowerVisuals(Spec.SecondaryLook);
}

const FBwCritVariants& ABwTowerBase::GetCritVariants() const
{
    // The result is a reference, so the defaults need static storage to outlive the call when
    // there are no rules.
    static const FBwCritVariants Defaults;
    const UBwGameRules* const Rules = BwGetRules(this);
    return Rules ? Rules->CritVariants : Defaults;
}

void ABwTowerBase::ApplyTheme()
{
    using namespace BwTowerLooksPrivate;
    bShowsPads = FBwPlayerSettings::Get().bTowerPads;
    BaseMesh->SetVisibility(bShowsPads);
    const FLookHeights& Heights = bShowsPads ? WithPads : WithoutPads;
    // The pad depends on the spec alone, so it is sized before the theme checks below can return.
    if (HasSpec())
    {
        const double Footprint = Spec.FootprintRadius;
        // The basic cylinder is 100 units wide and tall: a footprint radius of 60 gives a scale of
        // 1.2, or 120 across. At a tenth of its height and centred at 5, it fills 0 to 10.
        BaseMesh->SetRelativeScale3D(FVector(0.02 * Footprint, 0.02 * Footprint, 0.1));
        BaseMesh->SetRelativeLocation(FVector(0.0, 0.0, 5.0));
    }
    OwnerTowerLook = GetOwnerTowerLook();

    const UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(this);
    if (!GetWorld() || !Themes || !Themes->ActiveTheme || !HasSpec())
    {
        return;
    }
    const FBwTowerVisuals* const Visuals = FindThemeVisuals();
    if (!Visuals)
    {
        UE_LOG(LogBwCore, Warning, "%s: theme %s has no visuals for look %s; keeping the current look.", *GetName(),
               *Themes->ActiveTheme->GetName(),
               *StaticEnum<EBwTowerRole>()->GetNameStringByValue(static_cast<int64>(Spec.Look)));
        // A tower that already shows a mesh keeps it; the plain cone is only for one that would
        // otherwise be invisible.
        if (MeshComponent->GetStaticMesh() || !DefaultCrownMesh)
        {
            return;
        }
        MeshComponent->SetStaticMesh(DefaultCrownMesh);
        MeshComponent->SetRelativeScale3D(FVector(0.8, 0.8, 1.6));
        MeshComponent->SetRelativeLocation(FVector(0.0, 0.0, Heights.Model));
        MeshComponent->SetMaterial(0, BasicMaterial);
        MuzzlePoint->SetRelativeLocation(FVector(0.0, 0.0, Heights.Muzzle));
        return;
    }

    const bool bPartyHat = BwIsPartyHatTower(OwnerTowerLook) && DefaultCrownMesh;
    // Starting from the current mesh means that a model that fails to load leaves the old one in
    // place.
    UStaticMesh* Model = MeshComponent->GetStaticMesh();
    if (bPartyHat)
    {
        Model = DefaultCrownMesh;
    }
    else if (UStaticMesh* const Loaded = Cast<UStaticMesh>(Visuals->Mesh.LoadSynchronous()))
    {
        Model = Loaded;
    }
    MeshComponent->SetStaticMesh(Model);

    // Fullness widens a tower five times as fast as it raises it: a Girth of 4 gives 1.2 wide and
    // 1.04 tall.
    const double Girth = FullnessStep * Visuals->EatGirth;
    const double Wide = 1.0 + 0.05 * Girth;
    const double Tall = 1.0 + 0.01 * Girth;
    const double Size = LevelSize(Tier, static_cast<int32>(Spec.Upgrades.size()) + 1);
    if (bPartyHat)
    {
        const FBox Box = DefaultCrownMesh->GetBoundingBox();
        const FVector Extent = Box.GetExtent();
        const FVector Origin = Box.GetCenter();
        const double Footprint = Spec.FootprintRadius;
        // The wanted size is divided by the mesh's own size, so a crown mesh of other dimensions
        // still fits. With footprint 50, Size 1, no girth and a 100-unit cone, the scale is 0.8
        // across and 1.2 up. The floor of 1 avoids dividing by zero for a flat box.
        const FVector Scale(1.6 * Footprint * Size / FMath::Max(2.0 * Extent.X, 1.0) * Wide,
                            1.6 * Footprint * Size / FMath::Max(2.0 * Extent.Y, 1.0) * Wide,
                            2.4 * Footprint * Size / FMath::Max(2.0 * Extent.Z, 1.0) * Tall);
        MeshComponent->SetRelativeRotation(FRotator::ZeroRotator);
        MeshComponent->SetRelativeScale3D(Scale);
        // Rests the mesh's underside on the pad wherever its pivot lies: half-height 50, centre 0
        // and scale 1.2 raise it 60 above Lift. This relies on the rotation having been zeroed.
        MeshComponent->SetRelativeLocation(FVector(0.0, 0.0, Heights.Lift + (Extent.Z - Origin.Z) * Scale.Z));
    }
    else
    {
        const FVector& Offset = Visuals->MeshOffset;
        // The offset grows with the model to keep its proportions, while Lift stays unscaled
        // because the pad does not grow with the level.
        MeshComponent->SetRelativeLocation(
            FVector(Offset.X * Size * Wide, Offset.Y * Size * Wide, Heights.Lift + Offset.Z * Size * Tall));
        MeshComponent->SetRelativeScale3D(
            FVector(Visuals->Scale.X * Size * Wide, Visuals->Scale.Y * Size * Wide, Visuals->Scale.Z * Size * Tall));
        MeshComponent->SetRelativeRotation(Visuals->MeshRotation);
    }
    // Tick multiplies this scale during a pulse, so it must be taken after the new scale is set. A
    // pulse already running ends here, as its swell has just been overwritten.
    BaseScale = MeshComponent->GetRelativeScale3D();
    PulseSecondsLeft = 0.0f;
    // A model that does not face targets returns to its rest yaw. One that does keeps its yaw and
    // any turn still under way.
    if (!Visuals->bFacesTarget)
    {
        TargetYaw = 0.0f;
        Turntable->SetRelativeRotation(FRotator::ZeroRotator);
        SetActorTickEnabled(false);
    }

    double Seat = Heights.Seat;
    if (const UStaticMesh* const Shown = MeshComponent->GetStaticMesh())
    {
        // The model's box as placed on the turntable.
        const FBox Box =
            FBoxSphereBounds(Shown->GetBoundingBox()).TransformBy(MeshComponent->GetRelativeTransform()).GetBox();
        const double Top = Box.GetCenter().Z + Box.GetExtent().Z;
        MuzzlePoint->SetRelativeLocation(FVector(0.0, 0.0, Top));
        const double Bottom = Box.GetCenter().Z - Box.GetExtent().Z;
        // HatHeight is a fraction of the model's height: bottom 10, half-height 100 and 0.9 seat
        // the hats at 190. A party hat tower carries them on its tip.
        Seat = bPartyHat ? Top : Bottom + 2.0 * Box.GetExtent().Z * FMath::Clamp(Visuals->HatHeight, 0.05f, 1.0f);
    }

    UMaterialInterface* Material = nullptr;
    if (bPartyHat)
    {
        // One dynamic instance is created and reused. Its colour is set on each pass, so a new
        // colour shows even when the unchanged pointer skips the assignment below.
        if (!PartyHatMaterial)
        {
            PartyHatMaterial = UMaterialInstanceDynamic::Create(BasicMaterial, this);
        }
        if (PartyHatMaterial)
        {
            PartyHatMaterial->SetVectorParameterValue(FName("Color"), Visuals->UIPrimaryColor);
        }
        Material = PartyHatMaterial.Get();
    }
    else
    {
        Material = Cast<UMaterialInterface>(Visuals->Material.LoadSynchronous());
    }
    // Slots are rewritten only when the mesh or material differs. Clearing the overrides first
    // lets the mesh's own materials show when the visuals supply none.
    if (Model != LastMesh.Get() || Material != LastMaterial.Get())
    {
        MeshComponent->EmptyOverrideMaterials();
        if (Material)
        {
            for (int32 Slot = 0; Slot < MeshComponent->GetNumMaterials(); ++Slot)
            {
                MeshComponent->SetMaterial(Slot, Material);
            }
        }
        LastMesh = Model;
        LastMaterial = Material;
    }
    // HatTop is read from HatHeights, so it has to follow this call.
    BuildHats(Themes->ActiveTheme.Get(), static_cast<float>(Seat));
    // Without hats the stack's top is the seat.
    HatTop = HatHeights.empty() ? static_cast<float>(Seat) : static_cast<float>(HatHeights.back().Y);
}

// Raises Point to the height of the nearest enemy within reach, its top or its body centre; X and
// Y stay as given. If no enemy is near, a default height scaled by the rules is used and OutEnemy,
// if passed, receives null.
FVector BwHitPointNear(const UObject* const WorldContextObject, const FVector& Point, const bool bTop,
                       ABwEnemy** const OutEnemy)
{
    using namespace BwTowerLooksPrivate;
    const double Started = BwFrameProfile::IsOn() ? FPlatformTime::Seconds() : 0.0;
    const UBwGameRules* const Rules = BwGetRules(WorldContextObject);
    const float DisplayScale =
        (Rules ? Rules : UBwGameRules::StaticClass()->GetDefaultObject<UBwGameRules>())->EnemyDisplayScale;
    double Height = (bTop ? 80.0 : 50.0) * DisplayScale;
    if (OutEnemy)
    {
        *OutEnemy = nullptr;
    }
    const UWorld* const World = GetWorldFromContextObject(WorldContextObject);
    const UBwEnemyRegistry* const Registry = UWorld::GetSubsystem<UBwEnemyRegistry>(World);
    const FBwSimState* const Sim = BwGetSimState(WorldContextObject);
    // Distances are compared squared, so no root is needed. The test is strict: an enemy exactly
    // 150 away does not count, and of two equally near the first is kept.
    double Nearest = HitReach * HitReach;
    for (const TObjectPtr<AActor>& Actor : Registry ? Registry->Enemies : TArray<TObjectPtr<AActor>>())
    {
        ABwEnemy* const Enemy = Cast<ABwEnemy>(Actor.Get());
        if (!Enemy)
        {
            continue;
        }
        // With authority, the simulation's record gives the position; otherwise, or if there is no
        // record, the actor's own location serves.
        const FBwSimEnemy* const Record = Sim && Enemy->HasAuthority() ? Sim->FindEnemy(Enemy->SimId) : nullptr;
        const FVector At = Record ? Record->Location : Enemy->GetActorLocation();
        const double Distance = FMath::Square(At.X - Point.X) + FMath::Square(At.Y - Point.Y);
        if (Distance < Nearest)
        {
            Nearest = Distance;
            Height = bTop ? Enemy->TopHeight : Enemy->BodyCentreHeight;
            if (OutEnemy)
            {
                *OutEnemy = Enemy;
            }
        }
    }
    if (BwFrameProfile::IsOn())
    {
        BwFrameProfile::AddPhase(EBwFramePhase::ShotAim, FPlatformTime::Seconds() - Started);
    }
    // Top hits float 15 above the chosen height: a TopHeight of 120 over a point at Z 0 gives 135.
    return FVector(Point.X, Point.Y, Point.Z + Height + (bTop ? 15.0 : 0.0));
}
