// Rules-patch field paths with their JSON values: the input's lines are a class of data asset to patch
// ("BwGameRules", "BwFuzzAsset"), a path and the value. A path that parses is written out again and parses to
// the same segments; a change that is refused leaves the asset as it was.
#include "BwFuzz.h"
#include "Engine/DataAsset.h"
#include "Rules/BwPropertyPath.h"
#include "Serialization/JsonObjectConverter.h"
#include "UObject/Class.h"
#include "UObject/ObjectGlobals.h"
#include "Json/JsonSerializer.h"

#include <algorithm>

namespace BwFuzzPropertyPathPrivate
{
// Puts a dot before each segment once Path holds text, and each place in brackets after the name:
// a segment "Towers" with places 2 and 0, then "Range", gives "Towers[2][0].Range".
FString WritePath(const TArray<FBwPropertyPathSegment>& Segments)
{
    FString Path;
    for (const FBwPropertyPathSegment& Segment : Segments)
    {
        Path += (Path.IsEmpty() ? "" : ".") + Segment.Name;
        for (const int32 Place : Segment.Places)
        {
            Path += FString::Printf("[%d]", Place);
        }
    }
    return Path;
}

// The four-iterator form of std::equal also compares lengths, so a list that is only the start of
// the other is not the same. Names must match in case too.
bool SameSegments(const TArray<FBwPropertyPathSegment>& A, const TArray<FBwPropertyPathSegment>& B)
{
    return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                      [](const FBwPropertyPathSegment& X, const FBwPropertyPathSegment& Y)
                      { return X.Name.Equals(Y.Name, ESearchCase::CaseSensitive) && X.Places == Y.Places; });
}

// Compares segments, not texts, so a path may be spelled otherwise than WritePath spells it as
// long as both parse alike.
void CheckPathRoundTrip(const FString& Path)
{
    TArray<FBwPropertyPathSegment> Segments;
    FString Error;
    if (!BwParsePropertyPath(Path, Segments, Error))
    {
        BW_FUZZ_CHECK(Segments.empty() && !Error.IsEmpty(), "a refused path gave segments or no reason");
        return;
    }
    const FString Written = WritePath(Segments);
    TArray<FBwPropertyPathSegment> Again;
    BW_FUZZ_CHECK(BwParsePropertyPath(Written, Again, Error), "the path written is refused (%s): %s", *Error, *Written);
    BW_FUZZ_CHECK(SameSegments(Segments, Again), "the path written parses otherwise: %s", *Written);
}

// The asset's fields as one JSON text, which lets two states of it be compared without knowing its
// class.
FString DescribeAsset(const UObject& Asset)
{
    FString Text;
    FJsonSerializer::Serialize(TSharedPtr<FJsonObject>(FJsonObjectConverter::UObjectToJsonObject(Asset)),
                               FCondensedJsonStringWriterFactory::Create(&Text));
    return Text;
}

// Null for a name that finds no class, for a class that is no data asset and for an abstract one,
// which can't be instantiated. The caller then skips the patch.
UObject* MakeTarget(const FString& ClassName)
{
    UClass* const Class = UClass::FindClass(ClassName);
    if (!Class || !Class->IsChildOf(UDataAsset::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
    {
        return nullptr;
    }
    return NewObject<UObject>(nullptr, Class);
}
} // namespace BwFuzzPropertyPathPrivate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    using namespace BwFuzzPropertyPathPrivate;
    BwFuzz::FInput Input(Data, Size);
    const FString ClassName = Input.TakeLine();
    const FString Path = Input.TakeLine();
    // Checked before the class is looked up, so a path is tried even when the first line names
    // nothing to patch.
    CheckPathRoundTrip(Path);
    TSharedPtr<FJsonValue> Value;
    // The result is not looked at: text that is no JSON still goes on to the patch, with whatever
    // Value then holds.
    FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Input.TakeRestText()), Value);
    if (UObject* const Target = MakeTarget(ClassName))
    {
        // Taken first, since the patch works on Target in place.
        const FString Before = DescribeAsset(*Target);
        FString Change;
        FString Error;
        if (BwApplyRulesPatchField(*Target, Path, Value, Change, Error))
        {
            // The line opens with the path as the input spelled it, not as WritePath would:
            // "Range" needs a line starting "Range: ".
            BW_FUZZ_CHECK(Change.StartsWith(Path + ": ", ESearchCase::CaseSensitive) && Error.IsEmpty(),
                          "a change was made with the line \"%s\" and the error \"%s\"", *Change, *Error);
        }
        else
        {
            BW_FUZZ_CHECK(!Error.IsEmpty() && Change.IsEmpty(), "a change was refused with no reason or a line");
            BW_FUZZ_CHECK(DescribeAsset(*Target) == Before, "a refused change (%s) changed the asset", *Error);
        }
        // Marked before the collection below; Target must not be used after this.
        Target->MarkAsGarbage();
    }
    BwFuzz::CollectInputGarbage();
    return 0;
}
