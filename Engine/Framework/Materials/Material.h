#pragma once

#include "Containers/Containers.h"
#include "Materials/MaterialInterface.h"
#include "Materials/MaterialParameters.h"
#include "Materials/MaterialTypes.h"
#include "Text/Name.h"

#include "Material.generated.h"

// A material: how the renderer shades what it is drawn on, and the parameters it has, each with its default.
// Loaded from Content/ as an asset ("Properties": { "BlendMode": "BLEND_Translucent", "Parameters": { "Vectors":
// { "Color": { "R": 1, "G": 1, "B": 1, "A": 1 } } } }), or built in. The renderer's shading reads these
// parameters:
//   "Color"     vector   the base colour (white), times the texture and the vertex colour; its alpha is opacity
//   "Opacity"   scalar   times the colour's alpha (1)
//   "Texture"   texture  the colour map over the mesh's texture coordinates (none)
//   "Emissive"  scalar   0 lit by the sun and the ambient light, 1 shown at its own colour, between mixed (0)
//   "RingWidth" scalar   above 0, only a ring of that share of the radius at the edge of the texture
//                        coordinates' disc shows (flat rings on a plane); 0 solid (0)
// Other parameters are the game's to read. An instanced mesh's per-instance custom floats set parameters too, as
// PerInstanceCustomData names them: float i sets the parameter named at i ("Color.R", "Color.G", "Color.B",
// "Color.A", "Opacity", "Emissive" or "RingWidth"; none or another name leaves it).
UCLASS()
class UMaterial : public UMaterialInterface
{
    GENERATED_BODY()
public:
    // Every parameter the material has, with its default.
    UPROPERTY() FMaterialParameterValues Parameters;
    UPROPERTY() EBlendMode BlendMode = BLEND_Opaque;
    UPROPERTY() EMaterialShadingModel ShadingModel = EMaterialShadingModel::DefaultLit;
    // Both faces of a triangle are drawn (and lit on the side seen).
    UPROPERTY() bool TwoSided = false;
    // The program that draws it; every program reads the parameters above.
    UPROPERTY() EMaterialShader Shader = EMaterialShader::Standard;
    // Drawn as its meshes' outlines instead of their triangles (the plane's square turned to the eye), for small
    // round shapes drawn many times over.
    UPROPERTY() EMaterialImpostor Impostor = EMaterialImpostor::None;
    UPROPERTY() TArray<FName> PerInstanceCustomData;

protected:
    const FMaterialParameterValues* GetOwnParameterValues() const override { return &Parameters; }
};
