/*
 * Answers line traces by walking a flat list of components and testing the segment against the
 * bodies of those that respond. The entry points differ in the response function they hand to
 * CollectHits and in how they pick from its hits: the nearest blocking one, or the sorted overlaps
 * up to it. Each component stores its scene and its index in Components, and both must change
 * together with the list, since Contains and RemoveComponent find the entry through that index.
 * The list's order also settles ties between hits at the same distance.
 */
#include "Collision/CollisionScene.h"

#include "Collision/CollisionBody.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/HitResult.h"
#include "GameFramework/Actor.h"
#include "Math/MathUtility.h"

#include <algorithm>

namespace BwCollisionScenePrivate
{
// Shorter traces meet nothing, as the engine's.
constexpr double ShortestTrace = 1e-4;

bool IsTraceable(const FVector& Start, const FVector& End)
{
    return !Start.ContainsNaN() && !End.ContainsNaN() && (End - Start).Size() > ShortestTrace;
}

// Bounds grow a little so that a body lying on their faces is never passed over.
bool SegmentMayMeetBounds(const FVector& Start, const FVector& Delta, const FBoxSphereBounds& Bounds)
{
    const FBox Box = Bounds.GetBox();
    // The fixed 1e-6 gives flat bounds some thickness, and the relative part takes over above 1000
    // units: bounds 1,000,000 wide grow by 1e-3, in step with the coarser rounding of large
    // coordinates.
    const FBox Padded = Box.ExpandBy(FMath::Max(1e-6, Box.GetSize().GetMax() * 1e-9));
    double Enter = 0.0;
    double Exit = 0.0;
    return BwCollisionMath::ClipSegmentToBox(Start, Delta, 1.0, Padded, Enter, Exit);
}

// A component's answer to a trace by channel: its own answer to the channel, weakened by the trace's answer to
// the component's object type.
TFunction<ECollisionResponse(const UPrimitiveComponent&)>
MakeChannelResponse(const ECollisionChannel TraceChannel, const FCollisionResponseParams& ResponseParams)
{
    // ResponseParams is captured by reference, so the function must not outlive the trace call it
    // was made for.
    return [TraceChannel, &ResponseParams](const UPrimitiveComponent& Component)
    {
        // The minimum is the weaker answer because Ignore, Overlap and Block are numbered 0, 1 and
        // 2: a component that blocks (2) under a trace that answers Overlap (1) gives Overlap.
        return FMath::Min(Component.GetCollisionResponseToChannel(TraceChannel),
                          ResponseParams.CollisionResponse.GetResponse(Component.GetCollisionObjectType()));
    };
}
} // namespace BwCollisionScenePrivate

void UCollisionScene::AddComponent(UPrimitiveComponent* Component)
{
    // A component already here keeps its place; adding it again would move it to the end and
    // change how ties come out.
    if (!Component || Component->CollisionScene.Get() == this)
    {
        return;
    }
    // The former scene must let go before the two fields below are overwritten, since its
    // RemoveComponent finds the entry through the index they hold.
    Component->LeaveCollisionScene();
    Component->CollisionScene = this;
    Component->CollisionSceneIndex = static_cast<int32>(Components.size());
    Components.push_back(Component);
}

void UCollisionScene::RemoveComponent(UPrimitiveComponent* Component)
{
    if (!Contains(Component))
    {
        return;
    }
    // Keeps the others in registration order, so that hits at the same distance keep coming in the same order.
    const int32 Index = Component->CollisionSceneIndex;
    Components.erase(Components.begin() + Index);
    // Erasing shifts the later entries down by one, so their stored indices must follow: with
    // index 1 of four removed, the entries at 2 and 3 become 1 and 2. Without this, Contains would
    // deny components that are still listed.
    for (size_t Later = static_cast<size_t>(Index); Later < Components.size(); ++Later)
    {
        Components[Later]->CollisionSceneIndex = static_cast<int32>(Later);
    }
    Component->CollisionScene = nullptr;
    Component->CollisionSceneIndex = INDEX_NONE;
}

bool UCollisionScene::Contains(const UPrimitiveComponent* Component) const
{
    // Looks only at the slot the component names, so there is no search. An index that belongs to
    // another scene may be in range here, but the slot then holds a different component and the
    // comparison fails.
    return Component && Component->CollisionSceneIndex >= 0 &&
           Component->CollisionSceneIndex < static_cast<int32>(Components.size()) &&
           Components[static_cast<size_t>(Component->CollisionSceneIndex)] == Component;
}

bool UCollisionScene::LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                               const ECollisionChannel TraceChannel,
                                               const FCollisionQueryParams& Params,
                                               const FCollisionResponseParams& ResponseParams) const
{
    return TraceSingle(OutHit, Start, End, Params,
                       BwCollisionScenePrivate::MakeChannelResponse(TraceChannel, ResponseParams));
}

bool UCollisionScene::LineTraceMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End,
                                              const ECollisionChannel TraceChannel, const FCollisionQueryParams& Params,
                                              const FCollisionResponseParams& ResponseParams) const
{
    OutHits.clear();
    TArray<FHitResult> Hits;
    CollectHits(Start, End, Params, BwCollisionScenePrivate::MakeChannelResponse(TraceChannel, ResponseParams), Hits);
    // The stable sort leaves hits at equal distance in scene order.
    std::stable_sort(Hits.begin(), Hits.end(),
                     [](const FHitResult& A, const FHitResult& B) { return A.Distance < B.Distance; });
    const auto Blocking =
        std::find_if(Hits.begin(), Hits.end(), [](const FHitResult& Hit) { return Hit.bBlockingHit; });
    // Nothing before the first blocking hit blocks, so these are copied untested. With no blocking
    // hit at all, the loop copies every overlap.
    for (auto Hit = Hits.begin(); Hit != Blocking; ++Hit)
    {
        OutHits.push_back(*Hit);
    }
    if (Blocking == Hits.end())
    {
        // False does not mean empty: OutHits may still hold overlaps.
        return false;
    }
    // Overlaps at the blocking hit's own distance still count as before it.
    for (auto Hit = Blocking + 1; Hit != Hits.end() && Hit->Distance <= Blocking->Distance; ++Hit)
    {
        if (!Hit->bBlockingHit)
        {
            OutHits.push_back(*Hit);
        }
    }
    // Added after the overlaps that share its distance, so that it stays last. An overlap at 5, a
    // block at 10, an overlap at 10 and one at 12 come out as 5, the overlap at 10, then the
    // block. A second block at 10 is left out.
    OutHits.push_back(*Blocking);
    return true;
}

bool UCollisionScene::LineTraceSingleByObjectType(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                                  const FCollisionObjectQueryParams& ObjectQueryParams,
                                                  const FCollisionQueryParams& Params) const
{
    return TraceSingle(OutHit, Start, End, Params,
                       [&ObjectQueryParams](const UPrimitiveComponent& Component) {
                           // The component's own channel responses play no part here, and no hit
                           // is an overlap.
                           return ObjectQueryParams.HasObjectType(Component.GetCollisionObjectType()) ? ECR_Block
                                                                                                      : ECR_Ignore;
                       });
}

bool UCollisionScene::TraceSingle(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                  const FCollisionQueryParams& Params, const FResponseOf& ResponseOf) const
{
    OutHit = FHitResult();
    TArray<FHitResult> Hits;
    CollectHits(Start, End, Params, ResponseOf, Hits);
    const FHitResult* Nearest = nullptr;
    for (const FHitResult& Hit : Hits)
    {
        // The strict comparison keeps the first of several blocking hits at one distance, which is
        // the one registered earliest.
        if (Hit.bBlockingHit && (!Nearest || Hit.Distance < Nearest->Distance))
        {
            Nearest = &Hit;
        }
    }
    if (!Nearest)
    {
        // A miss still tells the caller which segment was traced.
        OutHit.TraceStart = Start;
        OutHit.TraceEnd = End;
        return false;
    }
    OutHit = *Nearest;
    return true;
}

void UCollisionScene::CollectHits(const FVector& Start, const FVector& End, const FCollisionQueryParams& Params,
                                  const FResponseOf& ResponseOf, TArray<FHitResult>& OutHits) const
{
    if (!BwCollisionScenePrivate::IsTraceable(Start, End))
    {
        return;
    }
    const FVector Delta = End - Start;
    TArray<FCollisionBody> Bodies;
    for (const UPrimitiveComponent* const Component : Components)
    {
        if (!IsValid(Component) || !Component->IsQueryCollisionEnabled())
        {
            continue;
        }
        // The answer first: it passes over most components (a trace for the ground, say, all but the static
        // ones) more cheaply than the ignore lists do.
        const ECollisionResponse Response = ResponseOf(*Component);
        if (Response == ECR_Ignore || Params.IsIgnored(Component) ||
            !BwCollisionScenePrivate::SegmentMayMeetBounds(Start, Delta, Component->GetBounds()))
        {
            continue;
        }
        // One array serves all components and keeps its storage between them.
        Bodies.clear();
        Component->GetCollisionBodies(Params.bTraceComplex, Bodies);
        for (const FCollisionBody& Body : Bodies)
        {
            FShapeHit Hit;
            if (Body.LineTrace(Start, End, Hit))
            {
                OutHits.push_back(MakeHitResult(*Component, Body, Hit, Start, End));
                // The response belongs to the component, so all its bodies share it, and each body
                // that is hit adds its own record.
                OutHits.back().bBlockingHit = Response == ECR_Block;
            }
        }
    }
}

FHitResult UCollisionScene::MakeHitResult(const UPrimitiveComponent& Component, const FCollisionBody& Body,
                                          const FShapeHit& Hit, const FVector& Start, const FVector& End)
{
    FHitResult Result;
    Result.bStartPenetrating = Hit.bStartPenetrating;
    Result.Time = static_cast<float>(Hit.Time);
    // Taken from the double Hit.Time, not the float Time above, because hits are ordered by
    // Distance and float rounding could make near ones tie. A time of 0.25 along 200 units gives
    // 50.
    Result.Distance = Hit.Time * (End - Start).Size();
    Result.Location = Start + (End - Start) * Hit.Time;
    // A line has no thickness, so the place it stops and the point it touches are the same, as are
    // the two normals.
    Result.ImpactPoint = Result.Location;
    Result.Normal = Hit.Normal;
    Result.ImpactNormal = Hit.Normal;
    Result.TraceStart = Start;
    Result.TraceEnd = End;
    Result.Item = Body.Item;
    Result.FaceIndex = Hit.FaceIndex;
    Result.Actor = Component.GetOwner();
    Result.Component = &Component;
    return Result;
}

void UCollisionScene::Deinitialize()
{
    // The fields are reset here directly, since RemoveComponent would erase from the list while it
    // is being walked. Afterwards a late RemoveComponent finds INDEX_NONE and does nothing.
    for (UPrimitiveComponent* const Component : Components)
    {
        Component->CollisionScene = nullptr;
        Component->CollisionSceneIndex = INDEX_NONE;
    }
    Components.clear();
    Super::Deinitialize();
}

bool UCollisionScene::DoesSupportWorldType(const EWorldType::Type WorldType) const
{
    return WorldType != EWorldType::None;
}
