/*
 * Holds the part of the container properties that does not depend on the C++ container type:
 * ownership of the entry properties, entry addressing, comparison and type text. Arrays and
 * optionals reach their storage through virtual calls such as Num, GetData, Resize and
 * GetValuePtr, which derived classes supply, while the fixed array is complete here and works on
 * the raw address. Work on a single entry goes to the entry's own property, which may be a
 * container too, so comparison, reference kinds and type text recurse through the nesting.
 */
#include "UObject/ContainerProperties.h"

#include "UObject/NestedValues.h"

#include <utility>

// Size and alignment are passed in because only the derived class knows the real array type; they
// describe the array object itself, not its entries. The inner property is owned from here on.
FArrayProperty::FArrayProperty(const BwReflection::FPropertyParams& Params, TUniquePtr<FProperty> InInner, int32 InSize,
                               int32 InAlignment)
    : FProperty(EPropertyKind::Array, Params, InSize, InAlignment), Inner(std::move(InInner))
{
}

void* FArrayProperty::GetElementPtr(void* Array, int32 Index) const
{
    // The index test comes before GetData, so no offset is ever added to the null pointer of an
    // empty array. With entries of 8 bytes, index 3 lies 24 bytes past the first.
    return Index >= 0 && Index < Num(Array) ? static_cast<uint8*>(GetData(Array)) + Index * Inner->GetSize() : nullptr;
}

const void* FArrayProperty::GetElementPtr(const void* Array, int32 Index) const
{
    return Index >= 0 && Index < Num(Array) ? static_cast<const uint8*>(GetData(Array)) + Index * Inner->GetSize()
                                            : nullptr;
}

void FArrayProperty::Empty(void* Array) const
{
    // Must run before Resize, while the entries are still in the array to be taken apart.
    BwReflection::ReleaseNestedValues(*this, Array);
    Resize(Array, 0);
}

bool FArrayProperty::Identical(const void* A, const void* B) const
{
    const int32 Count = Num(A);
    // Equal counts let one index serve both sides below. Two empty arrays pass this test, skip the
    // loop and are identical, so their null data pointers are never offset.
    if (Count != Num(B))
    {
        return false;
    }
    const uint8* DataA = static_cast<const uint8*>(GetData(A));
    const uint8* DataB = static_cast<const uint8*>(GetData(B));
    const int32 Stride = Inner->GetSize();
    for (int32 Index = 0; Index < Count; ++Index)
    {
        if (!Inner->Identical(DataA + Index * Stride, DataB + Index * Stride))
        {
            return false;
        }
    }
    return true;
}

FString FArrayProperty::ComputeCPPType() const
{
    // The inner text may itself be a container's: "TArray<int32>" inside gives
    // "TArray<TArray<int32>>".
    return "TArray<" + Inner->GetCPPType() + ">";
}

// The base class is initialized before the members, so InInner still owns the property when its
// size and alignment are read; only then is it moved into Inner. Four entries of 4 bytes give a
// size of 16.
FFixedArrayProperty::FFixedArrayProperty(const BwReflection::FPropertyParams& Params, TUniquePtr<FProperty> InInner,
                                         int32 InCount)
    : FProperty(EPropertyKind::FixedArray, Params, InInner->GetSize() * InCount, InInner->GetMinAlignment()),
      Inner(std::move(InInner)), Count(InCount)
{
}

void* FFixedArrayProperty::GetElementPtr(void* Array, int32 Index) const
{
    return Index >= 0 && Index < Count ? static_cast<uint8*>(Array) + Index * Inner->GetSize() : nullptr;
}

const void* FFixedArrayProperty::GetElementPtr(const void* Array, int32 Index) const
{
    return Index >= 0 && Index < Count ? static_cast<const uint8*>(Array) + Index * Inner->GetSize() : nullptr;
}

// A C array stores no count beside its entries, so this loop and those below take Count from the
// property. Dest must have room for all Count entries.
void FFixedArrayProperty::InitializeValue(void* Dest) const
{
    for (int32 Index = 0; Index < Count; ++Index)
    {
        Inner->InitializeValue(GetElementPtr(Dest, Index));
    }
}

void FFixedArrayProperty::DestroyValue(void* Dest) const
{
    for (int32 Index = 0; Index < Count; ++Index)
    {
        Inner->DestroyValue(GetElementPtr(Dest, Index));
    }
}

void FFixedArrayProperty::CopyValue(void* Dest, const void* Src) const
{
    for (int32 Index = 0; Index < Count; ++Index)
    {
        Inner->CopyValue(GetElementPtr(Dest, Index), GetElementPtr(Src, Index));
    }
}

// Entries move one by one from the lowest index up. This loop makes no DestroyValue call on Src.
void FFixedArrayProperty::MoveValue(void* Dest, void* Src) const
{
    for (int32 Index = 0; Index < Count; ++Index)
    {
        Inner->MoveValue(GetElementPtr(Dest, Index), GetElementPtr(Src, Index));
    }
}

// No counts are compared, as both sides are laid out by this same property. The first differing
// entry ends the loop.
bool FFixedArrayProperty::Identical(const void* A, const void* B) const
{
    for (int32 Index = 0; Index < Count; ++Index)
    {
        if (!Inner->Identical(GetElementPtr(A, Index), GetElementPtr(B, Index)))
        {
            return false;
        }
    }
    return true;
}

FString FFixedArrayProperty::ComputeCPPType() const
{
    // The bound follows the entry type, as in "int32[4]", so a changed Count also changes the type
    // text.
    return Inner->GetCPPType() + FString::Printf("[%d]", Count);
}

FMapProperty::FMapProperty(const BwReflection::FPropertyParams& Params, TUniquePtr<FProperty> InKey,
                           TUniquePtr<FProperty> InValue, int32 InSize, int32 InAlignment)
    : FProperty(EPropertyKind::Map, Params, InSize, InAlignment), KeyProperty(std::move(InKey)),
      ValueProperty(std::move(InValue))
{
}

uint8 FMapProperty::GetReferenceKinds() const
{
    // The kinds are bits joined by OR, so a kind found only in the keys or only in the values is
    // still reported for the map.
    return KeyProperty->GetReferenceKinds() | ValueProperty->GetReferenceKinds();
}

FString FMapProperty::ComputeCPPType() const
{
    // The comma has no space after it, as in "TMap<FString,int32>"; text compared with this must
    // be spelled the same way.
    return "TMap<" + KeyProperty->GetCPPType() + "," + ValueProperty->GetCPPType() + ">";
}

FSetProperty::FSetProperty(const BwReflection::FPropertyParams& Params, TUniquePtr<FProperty> InElement, int32 InSize,
                           int32 InAlignment)
    : FProperty(EPropertyKind::Set, Params, InSize, InAlignment), ElementProperty(std::move(InElement))
{
}

FString FSetProperty::ComputeCPPType() const
{
    return "TSet<" + ElementProperty->GetCPPType() + ">";
}

FOptionalProperty::FOptionalProperty(const BwReflection::FPropertyParams& Params, TUniquePtr<FProperty> InValue,
                                     int32 InSize, int32 InAlignment)
    : FProperty(EPropertyKind::Optional, Params, InSize, InAlignment), ValueProperty(std::move(InValue))
{
}

bool FOptionalProperty::Identical(const void* A, const void* B) const
{
    const void* ValueA = GetValuePtr(A);
    const void* ValueB = GetValuePtr(B);
    // Covers each case with a missing value: none on both sides is identical, none on one side is
    // not. Past this block both pointers are valid for the value property.
    if (!ValueA || !ValueB)
    {
        return !ValueA && !ValueB;
    }
    return ValueProperty->Identical(ValueA, ValueB);
}

FString FOptionalProperty::ComputeCPPType() const
{
    return "TOptional<" + ValueProperty->GetCPPType() + ">";
}
