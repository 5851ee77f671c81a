#pragma once

#include "Text/String.h"
#include "UObject/SoftObjectPtr.h"

class UMaterialInstanceDynamic;
class UTexture2D;
struct FBwThemeSurfaceTexture;

// The game plug-in's surface material: a theme's ground, path, pad or marker picture tiled over the world, with
// the parameters BwApplySurfaceTexture sets (and, for a path, the ground's under the prefix "Ground").
inline constexpr const char* BwSurfaceMaterialPath = "/BwCore/Materials/M_Bw_Surface.M_Bw_Surface";
// The plug-in's material for models that carry their colours in their vertices (the theme's own models).
inline constexpr const char* BwVertexColorMaterialPath = "/BwCore/Materials/M_Bw_VertexColor.M_Bw_VertexColor";

// The 2D texture a soft reference names: the object when it is loaded, else loaded now; null when nothing
// loads or what loads is no 2D texture.
UTexture2D* BwResolveSurfaceTexture(const FSoftObjectPtr& Texture);
// Sets one entry's surface parameters on the instance, each name behind the prefix, in their ranges.
void BwApplySurfaceTexture(UMaterialInstanceDynamic& Instance, const FString& Prefix, UTexture2D* Texture,
                           const FBwThemeSurfaceTexture& Entry);
