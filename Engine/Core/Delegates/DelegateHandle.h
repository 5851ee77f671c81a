#pragma once

#include "CoreTypes.h"

// Names one binding of a multicast delegate so that it can be removed later. Every binding gets a handle no
// other binding ever had; a default handle names nothing.
class FDelegateHandle
{
public:
    enum EGenerateNewHandleType
    {
        GenerateNewHandle
    };

    FDelegateHandle() = default;
    explicit FDelegateHandle(EGenerateNewHandleType) : ID(GenerateNewID()) {}

    bool IsValid() const { return ID != 0; }
    void Reset() { ID = 0; }

    friend bool operator==(const FDelegateHandle& A, const FDelegateHandle& B) { return A.ID == B.ID; }
    friend bool operator!=(const FDelegateHandle& A, const FDelegateHandle& B) { return A.ID != B.ID; }

private:
    static uint64 GenerateNewID();

    uint64 ID = 0;
};
