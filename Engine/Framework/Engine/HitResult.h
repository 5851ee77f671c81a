#pragma once

#include "CoreTypes.h"
#include "Math/Vector.h"
#include "UObject/ObjectMacros.h"
#include "UObject/WeakObjectPtr.h"

#include "HitResult.generated.h"

class AActor;
class UPrimitiveComponent;

// Where a trace met a component. For line traces Location and ImpactPoint are the same point, and so are
// Normal and ImpactNormal.
USTRUCT()
struct FHitResult
{
    GENERATED_BODY()

    AActor* GetActor() const;
    UPrimitiveComponent* GetComponent() const;
    // A blocking hit that did not start inside the shape.
    bool IsValidBlockingHit() const { return bBlockingHit && !bStartPenetrating; }

    // The hit stops the trace (the component blocks its channel), rather than being passed through.
    UPROPERTY() bool bBlockingHit = false;
    // The trace started inside the shape: Time and Distance are 0, the point is the start and the normal
    // points back along the trace.
    UPROPERTY() bool bStartPenetrating = false;
    // How far along the trace, from 0 at TraceStart to 1 at TraceEnd.
    UPROPERTY() float Time = 1.0f;
    UPROPERTY() double Distance = 0.0;
    UPROPERTY() FVector Location = FVector::ZeroVector;
    UPROPERTY() FVector ImpactPoint = FVector::ZeroVector;
    // Unit length, facing the trace's start.
    UPROPERTY() FVector Normal = FVector::ZeroVector;
    UPROPERTY() FVector ImpactNormal = FVector::ZeroVector;
    UPROPERTY() FVector TraceStart = FVector::ZeroVector;
    UPROPERTY() FVector TraceEnd = FVector::ZeroVector;
    // Which instance of an instanced mesh was hit; INDEX_NONE for other components.
    UPROPERTY() int32 Item = INDEX_NONE;
    // Which triangle of a traced mesh (complex or procedural) was hit; INDEX_NONE for simple shapes.
    UPROPERTY() int32 FaceIndex = INDEX_NONE;
    UPROPERTY() TWeakObjectPtr<AActor> Actor;
    UPROPERTY() TWeakObjectPtr<UPrimitiveComponent> Component;
};
