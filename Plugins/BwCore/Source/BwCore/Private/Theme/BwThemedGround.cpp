/*
 * Puts the ground together in its constructor: a plane that blocks everything as the root, and a
 * themed surface component set to Ground, which finds the plane through their shared owner once
 * play begins.
 */
#include "Theme/BwThemedGround.h"

#include "Components/StaticMeshComponent.h"
#include "Materials/BasicShapes.h"
#include "Materials/StaticMesh.h"
#include "Theme/BwThemedSurfaceComponent.h"
#include "UObject/ObjectGlobals.h"

ABwThemedGround::ABwThemedGround()
{
    Mesh = CreateDefaultSubobject<UStaticMeshComponent>(FName("Mesh"));
    SetRootComponent(Mesh);
    // Found once, when the class is first made.
    static UStaticMesh* const Plane = LoadObject<UStaticMesh>(nullptr, FBasicShapes::Plane);
    Mesh->SetStaticMesh(Plane);
    Mesh->SetCollisionProfileName(FName("BlockAll"));
    ThemedSurface = CreateDefaultSubobject<UBwThemedSurfaceComponent>(FName("ThemedSurface"));
    ThemedSurface->Surface = EBwThemeSurface::Ground;
}
