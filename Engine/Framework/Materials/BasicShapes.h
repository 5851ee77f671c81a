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
    static constexpr const char* Sphere = "/Engine/BasicShapes/Sphere.Sphere";
    static constexpr const char* Plane = "/Engine/BasicShapes/Plane.Plane";
    static constexpr const char* BasicShapeMaterial = "/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial";
    static constexpr const char* ColorParameter = "Color";

    // The round shapes' segments around their axis, and the sphere's rings from pole to pole.
    static constexpr int32 RoundSegments = 32;
    static constexpr int32 SphereRings = 16;
};
