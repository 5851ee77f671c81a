#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/RandomStream.h"
#include "Math/Vector.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "UObject/WeakObjectPtr.h"

#include <utility>

class FArchive;
class UObject;

// A record with one field of every kind a resume point stores, for the checks that round-trip them. Its
// serialiser is one function for both directions, as the snapshot's own parts are.
struct FBwResumeSample
{
    // A record inside the record, with its own serialiser.
    struct FInner
    {
        int32 Number = 0;
        TArray<float> List;

        void Serialize(FArchive& Ar);
    };

    bool bFlag = false;
    int32 Int = 0;
    int64 BigInt = 0;
    double Fraction = 0.0;
    FString Text;
    FName Name;
    FVector Offset = FVector(0.0, 0.0, 0.0);
    uint8 Kind = 0;
    TArray<int32> Numbers;
    TArray<FString> Words;
    TMap<int32, double> Shares;
    TMap<FString, TArray<int32>> Lists;
    TSet<int32> Ids;
    TOptional<float> MaybeScale;
    std::pair<int32, FString> Pair{0, FString()};
    FRandomStream Stream;
    FInner Inner;
    TWeakObjectPtr<UObject> Target;

    // Every field set, Target pointing at the object.
    static FBwResumeSample MakeFilled(UObject* Object);
    void Serialize(FArchive& Ar);
};

// The bounded serialisers of the sample's map of lists and its set.
void BwSerializeTextIntListMap(FArchive& Ar, TMap<FString, TArray<int32>>& Map);
void BwSerializeIntSet(FArchive& Ar, TSet<int32>& Set);

// The section bodies of the sections check: "Left" holding 11 and "Right" holding 22, read back whole, with an
// empty "Left", or as a section of another name.
void BwWriteLeftRight(FArchive& Ar);
void BwReadLeftRight(FArchive& Ar, int32& OutLeft, int32& OutRight);
void BwReadLeftEmpty(FArchive& Ar, int32& OutRight);
void BwReadOther(FArchive& Ar, int32& OutOther);
