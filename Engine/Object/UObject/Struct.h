#pragma once

#include "Containers/Containers.h"
#include "UObject/Field.h"
#include "UObject/Property.h"

#include <atomic>
#include <span>

namespace BwReflection
{
class FTypeBuilder;
class FFunctionBuilder;
using FLinkFunction = void (*)(FTypeBuilder& Builder);
} // namespace BwReflection

// A type with fields: a structure, a class or a function's parameters. Its properties are in declaration
// order, the parent's first.
class UStruct : public UField
{
public:
    UStruct* GetSuperStruct() const { return SuperStruct; }
    // This type or one derived from it.
    bool IsChildOf(const UStruct* Other) const
    {
        return Other && Other->Depth <= Depth && Chain[static_cast<size_t>(Other->Depth)] == Other;
    }

    // Every field, inherited ones first, in declaration order.
    std::span<FProperty* const> GetProperties() const
    {
        EnsureLinked();
        return {Properties.data(), Properties.size()};
    }
    // The fields this type declares itself.
    std::span<FProperty* const> GetOwnProperties() const
    {
        EnsureLinked();
        return {Properties.data() + FirstOwnProperty, Properties.size() - FirstOwnProperty};
    }
    // The field of that name (inherited ones included), or null.
    FProperty* FindPropertyByName(FName Name) const;

    // The C++ type's size and alignment.
    int32 GetStructureSize() const { return Size; }
    int32 GetMinAlignment() const { return Alignment; }
    // "F", "U" or "A": the one letter before the name in C++.
    virtual const char* GetPrefixCPP() const = 0;

    // BwReflection::EReferenceKinds that an instance may hold, and the fields that may hold object references
    // (strong or plain), or with REF_Weak in Kinds any reference (for the garbage collector and duplication).
    uint8 GetReferenceKinds() const;
    std::span<const FProperty* const> GetReferenceProperties(uint8 Kinds) const;

    // Whether a value may nest without a bound: the type reaches, through the structures and containers of its
    // fields, a type that holds itself (UObject/NestedValues.h). Worked out on first use; safe on any thread.
    bool HasUnboundedNesting() const;
    // How deep below a value its fields always go, whatever it holds: 1 for its fields, more for the fields of
    // the structures and the entries of the C arrays it holds in place (containers add nothing: an empty one
    // holds nothing). 0 for a type without fields.
    int32 GetInlineNesting() const;

protected:
    UStruct(const char* InName, const char* InPackageName, const BwReflection::FMetaDataParams& InMetaData,
            UStruct* InSuperStruct, BwReflection::FLinkFunction InLinkFunction, int32 InSize, int32 InAlignment);

    // Adds the fields (and functions) the tables list; the parent's come first.
    void EnsureLinked() const
    {
        if (!bLinked)
        {
            const_cast<UStruct*>(this)->Link();
        }
    }
    // After the fields are added: a type's own checks.
    virtual void PostLink() {}

private:
    friend class BwReflection::FTypeBuilder;
    friend class BwReflection::FFunctionBuilder;

    void Link();
    FProperty* AddOwnedProperty(TUniquePtr<FProperty> Property);
    void ComputeReferenceProperties() const;
    // Whether the type reaches a type on the path (a cycle) or one already known to nest without a bound.
    bool ReachesNestingCycle(TArray<const UStruct*>& Path) const;

    UStruct* SuperStruct;
    BwReflection::FLinkFunction LinkFunction;
    // The parent chain from the root down to this type.
    TArray<const UStruct*> Chain;
    int32 Depth;
    int32 Size;
    int32 Alignment;
    bool bLinked = false;
    TArray<FProperty*> Properties;
    size_t FirstOwnProperty = 0;
    TArray<TUniquePtr<FProperty>> OwnedProperties;

    enum class EReferenceState : uint8
    {
        Unknown,
        Computing,
        Known,
    };
    mutable EReferenceState ReferenceState = EReferenceState::Unknown;
    mutable uint8 ReferenceKinds = 0;
    mutable TArray<const FProperty*> ObjectReferenceProperties;
    mutable TArray<const FProperty*> AnyReferenceProperties;

    enum class ENestingState : uint8
    {
        Unknown,
        Bounded,
        Unbounded,
    };
    mutable std::atomic<ENestingState> NestingState{ENestingState::Unknown};
    mutable std::atomic<int32> InlineNesting{-1};
};

namespace BwReflection
{
// UStruct::GetInlineNesting for a value of the property: a structure's, one more than its entry's for a C array,
// 0 for everything else.
int32 GetInlineNesting(const FProperty& Property);
} // namespace BwReflection
