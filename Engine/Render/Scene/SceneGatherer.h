#pragma once

#include "Containers/Containers.h"
#include "Math/Transform.h"
#include "Scene/SceneDrawList.h"
#include "UObject/WeakObjectPtr.h"

#include <unordered_map>

class AActor;
class UInstancedStaticMeshComponent;
class UNiagaraComponent;
class UMaterialInterface;
class UPrimitiveComponent;
class UProceduralMeshComponent;
class USceneCaptureComponent2D;
class UStaticMeshComponent;
class UWorld;
struct FPostProcessSettings;
struct FSceneView;
struct FStaticMeshSection;

// Builds a frame's draw list from a world: every registered primitive of an actor that isn't hidden, itself
// visible and not hidden in game, whose bounds meet the view's frustum. Static meshes that share a mesh section
// and a material state become one instanced draw (their colours travel per instance); an instanced mesh's
// instances in the view are one draw per section, their transforms kept between frames until the component's render
// state, transform or instance count changes; procedural sections are drawn one by one. The sun is the visible
// directional light of the highest forward shading priority (the first of equals; along its forward axis, its
// intensity over 10 lux), the fill the next visible one, the ambient the first sky light's (0.35 of its colour
// times its intensity); without them a default sun and ambient light. The haze is the first visible height
// fog's, the grade the strongest enabled post-process volume's. Effects draw as copies of the engine's plane,
// sprites facing the eye and beams as strips, and so do the copies of a material with an impostor, as their shapes'
// outlines. Game thread only.
class FSceneGatherer
{
public:
    // The sun's intensity that lights at full strength.
    static constexpr float FullSunIntensity = 10.0f;
    static constexpr float AmbientPerSkyIntensity = 0.35f;

    // The player's view: the world without the actors of scene captures.
    void Gather(const UWorld& World, const FSceneView& View, FSceneDrawList& OutDrawList);
    // A capture's picture: its show-only primitives, lit by its own actor's directional lights (the first
    // visible as key, the second as fill), graded by its own settings, without haze.
    void GatherCapture(const USceneCaptureComponent2D& Capture, const FSceneView& View, FSceneDrawList& OutDrawList);
    // A grade from post-process settings blended in by a weight (clamped to 0..1).
    static void MakeGrade(const FPostProcessSettings& Settings, float BlendWeight, FSceneGrade& OutGrade);
    // How many times an instanced mesh's instance transforms were worked out: once per change, not per frame.
    uint64 GetInstanceColumnsBuilt() const { return InstanceColumnsBuilt; }

private:
    struct FBatchKey
    {
        FMeshSource Source;
        EBlendMode BlendMode = BLEND_Opaque;
        EMaterialShadingModel ShadingModel = EMaterialShadingModel::DefaultLit;
        bool bTwoSided = false;
        const UTexture2D* Texture = nullptr;
        EMaterialShader Shader = EMaterialShader::Standard;
        const UMaterialInterface* Material = nullptr;
        bool operator==(const FBatchKey& Other) const
        {
            return Source == Other.Source && BlendMode == Other.BlendMode && ShadingModel == Other.ShadingModel &&
                   bTwoSided == Other.bTwoSided && Texture == Other.Texture && Shader == Other.Shader &&
                   Material == Other.Material;
        }
    };
    struct FBatchKeyHash
    {
        size_t operator()(const FBatchKey& Key) const noexcept;
    };
    // A draw being gathered, with its own instances until the list is put together.
    struct FPendingDraw
    {
        FBatchKey Key;
        double SortDepth = 0.0;
        // Order of first appearance, the tie-break of equal depths.
        uint32 Order = 0;
        TArray<FMeshInstanceData> Instances;
    };
    struct FInstanceCache
    {
        TWeakObjectPtr<const UInstancedStaticMeshComponent> Component;
        uint32 RenderStateSerial = 0;
        int32 NumInstances = -1;
        FTransform ComponentTransform;
        // Twelve floats per instance.
        TArray<float> Columns;
        // The Gather the cache was last used in (by its view or by a capture after it).
        uint64 LastSeenGather = 0;
    };

    // A mesh is drawn once it has been checked; a broken one is reported once (until it changes) and left out.
    struct FMeshCheck
    {
        TWeakObjectPtr<const UStaticMesh> Mesh;
        int32 NumVertices = -1;
        int32 NumIndices = -1;
        int32 NumSections = -1;
        bool bValid = false;
        // The sphere round the mesh's box, in its own space.
        FVector BoundsCentre = FVector::ZeroVector;
        double BoundsRadius = 0.0;
    };
    bool IsDrawableMesh(const UStaticMesh& Mesh);

    static FMeshSource MakeSectionSource(const UStaticMesh& Mesh, const FStaticMeshSection& Section);
    static FBatchKey MakeBatchKey(const FMeshSource& Source, const FMaterialLook& Look);
    void BeginList(FSceneDrawList& OutDrawList);
    bool IsCaptureOwner(const AActor* Actor) const;
    void GatherLighting(const UWorld& World, FSceneLighting& OutLighting);
    static void GatherFogAndGrade(const UWorld& World, FSceneLighting& OutLighting);
    void AddPrimitive(const UPrimitiveComponent& Primitive, const FSceneView& View);
    void AddStaticMesh(const UStaticMeshComponent& Component, const FSceneView& View, double SortDepth);
    void AddInstancedStaticMesh(const UInstancedStaticMeshComponent& Component, const FSceneView& View,
                                double SortDepth);
    // Copies (twelve floats of columns each, and their custom floats) of a look that draws outlines: copies of
    // the engine's plane turned to the eye, in one draw; those out of the view are left out.
    void AddImpostors(const FMaterialLook& Look, const float* Columns, int32 NumCopies, const float* CustomData,
                      int32 NumCustom, const FSceneView& View, double SortDepth);
    // The engine's plane, which effects and impostors are drawn with; false while it can't be drawn.
    bool GetPlaneSource(FMeshSource& OutSource);
    void AddProceduralMesh(const UProceduralMeshComponent& Component, double SortDepth);
    // An effect's sprites, turned to the eye, and its beams, strips turned to the eye about their length: copies
    // of the engine's plane in the emitter's material, one draw per emitter.
    void AddEffect(const UNiagaraComponent& Component, const FSceneView& View, double SortDepth);
    FPendingDraw& FindOrAddDraw(const FBatchKey& Key, double SortDepth);
    // Effects of one material share one draw, placed by the first effect's depth: particles are many and
    // small, and the order among them hardly shows.
    FPendingDraw& FindOrAddEffectDraw(const FBatchKey& Key, double SortDepth);
    const FMaterialLook& GetLook(const UMaterialInterface* Material);
    const FInstanceCache& GetInstanceColumns(const UInstancedStaticMeshComponent& Component);
    // The copies (twelve floats of columns each) of a mesh whose bounds meet the view, in their order.
    static void FindCopiesInView(const float* Columns, int32 NumCopies, const FMeshCheck& Mesh, const FSceneView& View,
                                 TArray<int32>& OutCopies);
    void Finish(FSceneDrawList& OutDrawList);

    // Reused from frame to frame.
    TArray<FPendingDraw> Opaque;
    TArray<FPendingDraw> Translucent;
    std::unordered_map<FBatchKey, size_t, FBatchKeyHash> OpaqueIndex;
    std::unordered_map<FBatchKey, size_t, FBatchKeyHash> EffectIndex;
    std::unordered_map<const UMaterialInterface*, FMaterialLook> FrameLooks;
    std::unordered_map<const UInstancedStaticMeshComponent*, FInstanceCache> InstanceCaches;
    // Counts the player's views gathered; a cache unused through a whole frame (a view and its captures) goes.
    uint64 GatherNumber = 0;
    uint64 InstanceColumnsBuilt = 0;
    std::unordered_map<const UStaticMesh*, FMeshCheck> MeshChecks;
    TArray<UPrimitiveComponent*> ComponentScratch;
    TArray<int32> CopiesInView;
    TArray<USceneCaptureComponent2D*> CaptureScratch;
    TArray<const AActor*> CaptureOwners;
    TWeakObjectPtr<const UStaticMesh> EffectPlane;
    int32 VisiblePrimitives = 0;
    int32 CulledPrimitives = 0;
};
