#pragma once

#include "CoreTypes.h"
#include "UObject/ObjectMacros.h"

#include "TimerHandle.generated.h"

// Names one timer of a timer manager. Empty until a timer is set through it; a handle of a timer that has
// ended stays set but no longer finds it. Handles are never reused, so an old one can't name a newer timer.
USTRUCT()
struct FTimerHandle
{
    GENERATED_BODY()

    bool IsValid() const { return Handle != 0; }
    void Invalidate() { Handle = 0; }

    friend bool operator==(const FTimerHandle& A, const FTimerHandle& B) { return A.Handle == B.Handle; }
    friend bool operator<(const FTimerHandle& A, const FTimerHandle& B) { return A.Handle < B.Handle; }

private:
    friend class FTimerManager;

    // Meaningless outside this run of the process, so never saved.
    UPROPERTY(Transient) uint64 Handle = 0;
};
