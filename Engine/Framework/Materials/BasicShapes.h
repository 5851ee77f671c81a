#pragma once

#include "CoreTypes.h"

// The engine's basic shapes, built-in assets made on their first load: each 100 cm across, centred on its
// origin (the plane lies in the XY plane, facing up; the cone's tip points up), with one material slot showing
// the basic shape material. That material's vector parameter "Color" (white) tints what it is drawn on.
struct FBasicShapes
{
    static constexpr const char* Cube = "/Engine/BasicShapes/Cube.Cube";
    static constexpr const char* Cone = "/Engine/BasicShapes/Cone.Cone";
    static constexpr const char* Cylinder = "/Engine/BasicShapes/Cylinder.Cylinder";
    // The cylinder with a quarter of its segments, for bolts and ropes a few pixels wide, drawn by the hundred.
    static constexpr const char* LightCylinder = "/Engine/BasicShapes/LightCylinder.LightCylinder";
    static constexpr const char* Sphere = "/Engine/BasicShapes/Sphere.Sphere";
    // The sphere with an eighth of its triangles, for what is drawn small and many times over (flashes, balls):
    // at a few dozen pixels across it looks the same.
    static constexpr const char* LightSphere = "/Engine/BasicShapes/LightSphere.LightSphere";
    static constexpr const char* Plane = "/Engine/BasicShapes/Plane.Plane";
    // The plane's band from RingInner (ThinRingInner) of its radius out to its edge, with the plane's texture
    // coordinates: a ring material ("RingWidth") up to 0.5 (0.1) of the radius wide draws on it the pixels it would
    // draw on the plane, without paying for the rest of the square.
    static constexpr const char* Ring = "/Engine/BasicShapes/Ring.Ring";
    static constexpr const char* ThinRing = "/Engine/BasicShapes/ThinRing.ThinRing";
    static constexpr const char* BasicShapeMaterial = "/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial";
    static constexpr const char* ColorParameter = "Color";

    // The round shapes' segments around their axis, and the sphere's rings from pole to pole.
    static constexpr int32 RoundSegments = 32;
    static constexpr int32 SphereRings = 16;
    static constexpr int32 LightSphereSegments = 12;
    static constexpr int32 LightSphereRings = 6;
    static constexpr int32 LightCylinderSegments = 8;
    static constexpr double RingInner = 0.5;
    static constexpr double ThinRingInner = 0.9;
};
