#pragma once

#include "Text/String.h"

class UMaterialInterface;
class UStaticMesh;
struct FBwReadModel;

// Makes the mesh's data from a read model: normals worked out where the model has none, the base colour folded
// into the vertex colours (taken as sRGB and kept linear), one section in one material slot "Model" with the
// material given (none draws the vertex colours on the engine's plain look). Triangles that repeat a corner are
// left out. False, with the reason, when no triangle is left. Where nothing can ever draw, the vertices keep their
// positions alone (normals, colours and texture coordinates stay at their defaults).
bool BwFillStaticMesh(UStaticMesh& Mesh, FBwReadModel Model, UMaterialInterface* Material, FString& OutError);
// The linear light of an sRGB-encoded share (0 to 1).
float BwSrgbToLinear(float Encoded);
