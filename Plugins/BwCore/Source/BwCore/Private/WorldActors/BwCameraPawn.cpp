#include "WorldActors/BwCameraPawn.h"

#include "BwLog.h"
#include "Components/CameraComponent.h"
#include "Components/SceneComponent.h"
#include "Components/SpringArmComponent.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/SceneView.h"
#include "Engine/World.h"
#include "GameFramework/WorldSettings.h"
#include "Math/MathUtility.h"
#include "WorldActors/BwLevelArea.h"

#include <cmath>

namespace BwCameraPawnPrivate
{
// The arm looks down at the pawn from this pitch, this far away, and catches up this fast.
constexpr double ArmPitch = -58.0;
constexpr float ArmLength = 3600.0f;
constexpr float ArmLagSpeed = 8.0f;
// Below this a game speed counts as this.
constexpr float SmallestTimeDilation = 0.0001f;
// A clamped place that moves less than this leaves the pawn where it is.
constexpr double ClampTolerance = 0.0001;
// A framed area keeps this share of the screen's half from its centre, leaving a rim for the interface.
constexpr double FramedShare = 0.92;
// How closely the framing's searches settle the arm's length and the pawn's place.
constexpr int32 FramingSteps = 40;
// The view's height in pixels when there is no viewport to ask: only its aspect matters.
constexpr int32 NominalViewHeight = 1000;

FBwMapBoundsFinder& GetMapBoundsFinder()
{
    static FBwMapBoundsFinder Finder = nullptr;
    return Finder;
}
} // namespace BwCameraPawnPrivate

ABwCameraPawn::ABwCameraPawn()
{
    using namespace BwCameraPawnPrivate;
    PrimaryActorTick.bCanEverTick = true;
    PrimaryActorTick.bTickEvenWhenPaused = true;
    SetReplicateMovement(false);

    Root = CreateDefaultSubobject<USceneComponent>(FName("Root"));
    SetRootComponent(Root.Get());
    Arm = CreateDefaultSubobject<USpringArmComponent>(FName("Arm"));
    Arm->SetupAttachment(Root.Get());
    Arm->SetUsingAbsoluteRotation(true);
    Arm->SetRelativeRotation(FRotator(ArmPitch, 0.0, 0.0));
    Arm->TargetArmLength = ArmLength;
    Arm->bDoCollisionTest = false;
    Arm->bEnableCameraLag = true;
    Arm->CameraLagSpeed = ArmLagSpeed;
    Camera = CreateDefaultSubobject<UCameraComponent>(FName("Camera"));
    Camera->SetupAttachment(Arm.Get(), USpringArmComponent::SocketName);
}

void ABwCameraPawn::BeginPlay()
{
    Super::BeginPlay();
    Arm->SetWorldRotation(FRotator(Arm->GetComponentRotation().Pitch, GetActorRotation().Yaw, 0.0));
    // A match opens on the whole of its play area, wherever the level's start spot stands.
    FBox2D Area;
    const UWorld* const World = GetWorld();
    if (!World || !BwFindPlayArea(*World, Area))
    {
        return;
    }
    FrameArea(Area, GetViewSize());
    ClampToMapBounds();
    // The match opens on that view; gliding there from the start spot would also redraw the whole board a
    // frame for the first second the player sees.
    Arm->SnapToPlace();
    // Whole units, without a sign on a zero.
    const auto Shown = [](const double Value) { return std::round(Value) + 0.0; };
    const FVector Location = GetActorLocation();
    const FString Kept =
        MapBounds ? FString::Printf("kept over the map from (%.0f, %.0f) to (%.0f, %.0f)", Shown(MapBounds->Min.X),
                                    Shown(MapBounds->Min.Y), Shown(MapBounds->Max.X), Shown(MapBounds->Max.Y))
                  : FString("free to roam");
    UE_LOG(LogBwCore, Log,
           "The camera opens on the play area from (%.0f, %.0f) to (%.0f, %.0f): over (%.0f, %.0f), %.0f away, %s.",
           Shown(Area.Min.X), Shown(Area.Min.Y), Shown(Area.Max.X), Shown(Area.Max.Y), Shown(Location.X),
           Shown(Location.Y), Arm->TargetArmLength, *Kept);
}

void ABwCameraPawn::Tick(const float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    const UWorld* const World = GetWorld();
    const AWorldSettings* const Settings = World ? World->GetWorldSettings() : nullptr;
    CustomTimeDilation =
        Settings ? 1.0f / FMath::Max(Settings->GetEffectiveTimeDilation(), BwCameraPawnPrivate::SmallestTimeDilation)
                 : 1.0f;
    ClampToMapBounds();
}

void ABwCameraPawn::MoveBy(const FVector2D& Offset)
{
    SetActorLocation(GetActorLocation() + FVector(Offset.X, Offset.Y, 0.0));
    ClampToMapBounds();
}

void ABwCameraPawn::Pan(const float X, const float Y, const float Seconds)
{
    FVector Direction = FRotator(0.0, Arm->GetComponentRotation().Yaw, 0.0).RotateVector(FVector(X, Y, 0.0));
    if (Direction.Size() > 1.0)
    {
        Direction.Normalize();
    }
    const double Distance =
        static_cast<double>(PanSpeed) * (Arm->TargetArmLength / PanReferenceArmLength) * static_cast<double>(Seconds);
    SetActorLocation(GetActorLocation() + Direction * Distance);
    ClampToMapBounds();
}

void ABwCameraPawn::Zoom(const float Steps)
{
    Arm->TargetArmLength = FMath::Clamp(Arm->TargetArmLength - Steps * ZoomStep, MinArmLength, MaxArmLength);
}

void ABwCameraPawn::SetZoom(const float Distance)
{
    Arm->TargetArmLength = FMath::Max(FMath::Min(Distance, MaxArmLength), MinArmLength);
}

FIntPoint ABwCameraPawn::GetViewSize() const
{
    using namespace BwCameraPawnPrivate;
    const UEngine* const Engine = UEngine::GetEngineForWorld(GetWorld());
    const UGameViewportClient* const Viewport = Engine ? Engine->GameViewport.Get() : nullptr;
    if (Viewport && Viewport->GetViewportSize().X > 0 && Viewport->GetViewportSize().Y > 0)
    {
        return Viewport->GetViewportSize();
    }
    const double Aspect = FMath::Max(static_cast<double>(Camera->AspectRatio), 0.01);
    return FIntPoint(static_cast<int32>(NominalViewHeight * Aspect), NominalViewHeight);
}

bool ABwCameraPawn::ProjectCorners(const FBox2D& Area, const FVector& Focus, const double ArmLength,
                                   const FIntPoint ViewSize, FVector2D& OutLow, FVector2D& OutHigh) const
{
    FMinimalViewInfo ViewInfo;
    ViewInfo.Rotation = Arm->GetComponentRotation();
    ViewInfo.Location = Focus - ViewInfo.Rotation.Vector() * ArmLength;
    ViewInfo.FOV = Camera->FieldOfView;
    const FSceneView View(ViewInfo, ViewSize);
    OutLow = FVector2D(1.0e30, 1.0e30);
    OutHigh = FVector2D(-1.0e30, -1.0e30);
    for (const FVector2D& Corner :
         {Area.Min, FVector2D(Area.Min.X, Area.Max.Y), FVector2D(Area.Max.X, Area.Min.Y), Area.Max})
    {
        FVector2D Pixel;
        if (!View.ProjectWorldToScreen(FVector(Corner.X, Corner.Y, Focus.Z), Pixel))
        {
            return false;
        }
        const FVector2D Share(Pixel.X / ViewSize.X * 2.0 - 1.0, 1.0 - Pixel.Y / ViewSize.Y * 2.0);
        OutLow = FVector2D(FMath::Min(OutLow.X, Share.X), FMath::Min(OutLow.Y, Share.Y));
        OutHigh = FVector2D(FMath::Max(OutHigh.X, Share.X), FMath::Max(OutHigh.Y, Share.Y));
    }
    return true;
}

void ABwCameraPawn::FrameArea(const FBox2D& Area, const FIntPoint ViewSize)
{
    using namespace BwCameraPawnPrivate;
    if (!Area.bIsValid || ViewSize.X <= 0 || ViewSize.Y <= 0)
    {
        return;
    }
    const FVector Forward = FRotator(0.0, Arm->GetComponentRotation().Yaw, 0.0).Vector();
    const FVector Centre(Area.GetCenter().X, Area.GetCenter().Y, GetActorLocation().Z);
    const double Reach = Area.GetSize().Size() + MaxArmLength;
    // The pawn's place along the view for an arm's length: the one that puts the area's top and bottom edges
    // equally far from the screen's middle (every point sinks down the screen as the pawn moves ahead).
    const auto PlaceFor = [&](const double ArmLength, FVector2D& OutLow, FVector2D& OutHigh)
    {
        double Back = -Reach;
        double Ahead = Reach;
        for (int32 Step = 0; Step < FramingSteps; ++Step)
        {
            const double Middle = (Back + Ahead) * 0.5;
            const bool bSeen = ProjectCorners(Area, Centre + Forward * Middle, ArmLength, ViewSize, OutLow, OutHigh);
            // A corner behind the camera: the pawn stands too far ahead.
            (bSeen && OutLow.Y + OutHigh.Y > 0.0 ? Back : Ahead) = Middle;
        }
        const FVector Focus = Centre + Forward * ((Back + Ahead) * 0.5);
        return ProjectCorners(Area, Focus, ArmLength, ViewSize, OutLow, OutHigh) ? TOptional<FVector>(Focus)
                                                                                 : TOptional<FVector>();
    };
    const auto Fits = [&](const double ArmLength, FVector& OutFocus)
    {
        FVector2D Low;
        FVector2D High;
        const TOptional<FVector> Focus = PlaceFor(ArmLength, Low, High);
        if (!Focus)
        {
            return false;
        }
        OutFocus = *Focus;
        return Low.X >= -FramedShare && High.X <= FramedShare && Low.Y >= -FramedShare && High.Y <= FramedShare;
    };
    double Short = MinArmLength;
    double Long = FMath::Max(MaxArmLength, MinArmLength);
    FVector Focus = Centre;
    if (!Fits(Short, Focus))
    {
        // Too big for the longest arm: the longest arm, centred; else the shortest arm that holds it all.
        if (!Fits(Long, Focus))
        {
            FVector2D Low;
            FVector2D High;
            Focus = PlaceFor(Long, Low, High).value_or(Centre);
        }
        else
        {
            for (int32 Step = 0; Step < FramingSteps; ++Step)
            {
                const double Middle = (Short + Long) * 0.5;
                FVector Found;
                (Fits(Middle, Found) ? Long : Short) = Middle;
            }
            Fits(Long, Focus);
        }
    }
    else
    {
        Long = Short;
    }
    SetZoom(static_cast<float>(Long));
    SetActorLocation(Focus);
}

void ABwCameraPawn::ClampToMapBounds()
{
    using namespace BwCameraPawnPrivate;
    if (!MapBounds.has_value())
    {
        FBox2D Bounds;
        const UWorld* const World = GetWorld();
        const FBwMapBoundsFinder Finder = GetMapBoundsFinder();
        if (!World || !Finder || !Finder(*World, Bounds) || !Bounds.bIsValid)
        {
            return;
        }
        MapBounds = Bounds;
    }
    const FVector Location = GetActorLocation();
    const double X = FMath::Clamp(Location.X, MapBounds->Min.X - EdgeMargin, MapBounds->Max.X + EdgeMargin);
    const double Y = FMath::Clamp(Location.Y, MapBounds->Min.Y - EdgeMargin, MapBounds->Max.Y + EdgeMargin);
    if (std::fabs(X - Location.X) > ClampTolerance || std::fabs(Y - Location.Y) > ClampTolerance)
    {
        SetActorLocation(FVector(X, Y, Location.Z));
    }
}

void ABwCameraPawn::SetDirectPan(const bool bDirect)
{
    if (Arm)
    {
        Arm->bEnableCameraLag = !bDirect;
    }
}

USpringArmComponent* ABwCameraPawn::GetArm() const
{
    return Arm.Get();
}

UCameraComponent* ABwCameraPawn::GetCamera() const
{
    return Camera.Get();
}

void ABwCameraPawn::SetMapBoundsFinder(const FBwMapBoundsFinder Finder)
{
    BwCameraPawnPrivate::GetMapBoundsFinder() = Finder;
}

bool ABwCameraPawn::HasMapBoundsFinder()
{
    return BwCameraPawnPrivate::GetMapBoundsFinder() != nullptr;
}
