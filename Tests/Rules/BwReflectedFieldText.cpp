/*
 * Reads the field named by a dotted path as text through reflection, and checks tables of such
 * texts against an instance. The path is walked from the outer type inwards, carrying a property
 * together with a pointer to its value, and the last pair goes to ValueText. That function picks a
 * writer by the property's kind; the writers for containers and structures call it again for their
 * parts, so nested values come out whole. The table checks build on this, and the defaults check
 * also compares the field names and their order.
 */
#include "BwReflectedFieldText.h"

#include "UObject/Class.h"
#include "UObject/ContainerProperties.h"
#include "UObject/Enum.h"
#include "UObject/Object.h"
#include "UObject/ObjectProperties.h"
#include "UObject/Property.h"
#include "UObject/ScriptStruct.h"
#include "UObject/Struct.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>

namespace BwReflectedFieldTextPrivate
{
// Declared ahead because the container and structure writers call it for their parts, while it
// calls them in turn.
FString ValueText(const FProperty& Property, const void* Value);

template <class T>
FString ShortestNumberText(const T Number)
{
    // Large enough for whatever is written here: the shortest form of a double takes at most 24
    // characters and a 64-bit integer at most 20.
    char Buffer[64];
    const std::to_chars_result Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Number);
    // to_chars adds no terminating null, so the text is built from the range up to Result.ptr.
    return FString(std::string(Buffer, Result.ptr));
}

FString NumberText(const FNumericProperty& Property, const void* Value)
{
    if (Property.GetKind() == EPropertyKind::Float)
    {
        // Read as a float and not widened first: 0.005f gives "0.005", but the same value as a
        // double would give "0.004999999888241291".
        return ShortestNumberText(*static_cast<const float*>(Value));
    }
    if (Property.GetKind() == EPropertyKind::Double)
    {
        return ShortestNumberText(*static_cast<const double*>(Value));
    }
    // Asked before the signed read, because a 64-bit value above the signed range would otherwise
    // come out negative.
    if (Property.IsUnsigned())
    {
        return ShortestNumberText(Property.GetUnsignedIntPropertyValue(Value));
    }
    return ShortestNumberText(Property.GetSignedIntPropertyValue(Value));
}

FString JoinedText(const TArray<FString>& Parts, const char* Open, const char* Close)
{
    return FString(Open) + FString::Join(Parts, ", ") + Close;
}

FString ArrayText(const FArrayProperty& Property, const void* Value)
{
    TArray<FString> Parts;
    for (int32 Index = 0; Index < Property.Num(Value); ++Index)
    {
        Parts.push_back(ValueText(*Property.GetInner(), Property.GetElementPtr(Value, Index)));
    }
    return JoinedText(Parts, "[", "]");
}

FString MapText(const FMapProperty& Property, const void* Value)
{
    TArray<FString> Parts;
    // Pairs are written in the map's own iteration order, unsorted, so the expected text of a map
    // with several entries depends on that order.
    Property.ForEachPair(Value,
                         [&](const void* Key, const void* Entry)
                         {
                             Parts.push_back(ValueText(*Property.GetKeyProperty(), Key) + ": " +
                                             ValueText(*Property.GetValueProperty(), Entry));
                         });
    return JoinedText(Parts, "{", "}");
}

FString SetText(const FSetProperty& Property, const void* Value)
{
    TArray<FString> Parts;
    Property.ForEachElement(Value, [&](const void* Element)
                            { Parts.push_back(ValueText(*Property.GetElementProperty(), Element)); });
    return JoinedText(Parts, "{", "}");
}

FString StructText(const UStruct& Type, const void* Value)
{
    TArray<FString> Parts;
    for (const FProperty* const Field : Type.GetProperties())
    {
        // The field's address is worked out from the start of the structure, so Value has to point
        // at the structure itself and not at what holds it.
        Parts.push_back(Field->GetName() + "=" + ValueText(*Field, Field->ContainerPtrToValuePtr(Value)));
    }
    return JoinedText(Parts, "(", ")");
}

// Serves both object and class references. Only the name is written and the object isn't entered,
// so objects that refer to each other can't cause endless recursion.
template <class T>
FString ObjectText(const T* const Object)
{
    return Object ? FString(Object->GetName()) : FString("None");
}

FString ValueText(const FProperty& Property, const void* Value)
{
    switch (Property.GetKind())
    {
    case EPropertyKind::Bool:
        return static_cast<const FBoolProperty&>(Property).GetPropertyValue(Value) ? "true" : "false";
    case EPropertyKind::Enum:
    {
        const FEnumProperty& EnumProperty = static_cast<const FEnumProperty&>(Property);
        return EnumProperty.GetEnum()->GetNameStringByValue(EnumProperty.GetValue(Value));
    }
    case EPropertyKind::String:
        return static_cast<const FStrProperty&>(Property).GetPropertyValue(Value);
    case EPropertyKind::Name:
        return static_cast<const FNameProperty&>(Property).GetPropertyValue(Value).ToString();
    case EPropertyKind::Text:
        return static_cast<const FTextProperty&>(Property).GetPropertyValue(Value).ToString();
    case EPropertyKind::Struct:
        return StructText(*static_cast<const FStructProperty&>(Property).GetStruct(), Value);
    case EPropertyKind::Array:
        return ArrayText(static_cast<const FArrayProperty&>(Property), Value);
    case EPropertyKind::Map:
        return MapText(static_cast<const FMapProperty&>(Property), Value);
    case EPropertyKind::Set:
        return SetText(static_cast<const FSetProperty&>(Property), Value);
    case EPropertyKind::Optional:
    {
        const FOptionalProperty& Optional = static_cast<const FOptionalProperty&>(Property);
        // The inner value is asked for only once the optional is known to be set.
        return Optional.IsSet(Value) ? ValueText(*Optional.GetValueProperty(), Optional.GetValuePtr(Value))
                                     : FString("unset");
    }
    case EPropertyKind::Object:
    case EPropertyKind::WeakObject:
    case EPropertyKind::SoftObject:
        return ObjectText(static_cast<const FObjectPropertyBase&>(Property).GetObjectPropertyValue(Value));
    case EPropertyKind::Class:
        return ObjectText(static_cast<const FClassProperty&>(Property).GetClassValue(Value));
    default:
        // Integer and floating-point kinds have no case of their own and are caught by this cast.
        // A kind without a writer yields its C++ type in angle brackets.
        if (const FNumericProperty* const Number = CastField<FNumericProperty>(&Property))
        {
            return NumberText(*Number, Value);
        }
        return "<" + Property.GetCPPType() + ">";
    }
}

// One step of a path: a field name with an optional "[index]".
struct FPathStep
{
    FString Name;
    int32 Index = INDEX_NONE;
};

FPathStep ParseStep(const FString& Text)
{
    int32 Open = INDEX_NONE;
    // Without both brackets the whole text is taken as the name and Index stays INDEX_NONE, which
    // later means that no entry is picked.
    if (!Text.FindChar('[', Open) || !Text.EndsWith("]"))
    {
        return {Text};
    }
    // For "Upgrades[0]" Open is 8 and the length 11, so Mid takes 11 - 8 - 2 = 1 character from
    // position 9: "0".
    return {Text.Left(Open), std::atoi(*Text.Mid(Open + 1, Text.Len() - Open - 2))};
}
} // namespace BwReflectedFieldTextPrivate

FString BwReflectedFieldText(const UStruct& Type, const void* Instance, const FString& Path)
{
    using namespace BwReflectedFieldTextPrivate;
    TArray<FString> Steps;
    Path.ParseIntoArray(Steps, ".");
    const UStruct* Owner = &Type;
    const void* Container = Instance;
    const FProperty* Property = nullptr;
    const void* Value = nullptr;
    for (const FString& StepText : Steps)
    {
        // Owner is null after a step whose value isn't a structure, so a path can't go on past a
        // number or through an object reference.
        if (!Owner)
        {
            return "<no field " + StepText + ">";
        }
        const FPathStep Step = ParseStep(StepText);
        Property = Owner->FindPropertyByName(FName(*Step.Name));
        if (!Property)
        {
            return "<no field " + Step.Name + ">";
        }
        Value = Property->ContainerPtrToValuePtr(Container);
        if (Step.Index != INDEX_NONE)
        {
            const FArrayProperty* const Array = CastField<FArrayProperty>(Property);
            Value = Array ? Array->GetElementPtr(Value, Step.Index) : nullptr;
            if (!Value)
            {
                return "<no entry " + StepText + ">";
            }
            // From here on Value is described by the element's property. That lets
            // "Upgrades[0].Cost" go on into the structure held by the array.
            Property = Array->GetInner();
        }
        const FStructProperty* const Struct = CastField<FStructProperty>(Property);
        Owner = Struct ? Struct->GetStruct() : nullptr;
        Container = Value;
    }
    // Property is still null only when the path gave no steps at all.
    return Property ? ValueText(*Property, Value) : FString("<empty path>");
}

TArray<FString> BwReflectedFieldNames(const UStruct& Type)
{
    TArray<FString> Names;
    for (const FProperty* const Field : Type.GetProperties())
    {
        Names.push_back(Field->GetName());
    }
    return Names;
}

void BwExpectFieldTexts(const UStruct& Type, const void* Instance, const std::span<const FBwFieldText> Rows,
                        const FString& Prefix)
{
    for (const FBwFieldText& Row : Rows)
    {
        if (!Row.Text)
        {
            continue;
        }
        const FString Path = Prefix + Row.Path;
        // Compared as std::string: FString's == ignores case, and a default's text must match exactly.
        EXPECT_EQ(BwReflectedFieldText(Type, Instance, Path).ToStdString(), std::string(Row.Text))
            << *Type.GetName() << "." << *Path;
    }
}

void BwExpectDefaultsTable(const UStruct& Type, const void* Instance, const std::span<const FBwFieldText> Rows)
{
    // Kept as std::string because FString's == would let names that differ only in case pass as
    // equal.
    TArray<std::string> TopLevel;
    for (const FBwFieldText& Row : Rows)
    {
        const std::string Path = Row.Path;
        // "Stats.Range" and "Upgrades[0].Cost" are details of a field and are left out; a plain
        // "Stats" counts, even with a null text.
        if (Path.find_first_of(".[") == std::string::npos)
        {
            TopLevel.push_back(Path);
        }
    }
    TArray<std::string> Declared;
    for (const FString& Name : BwReflectedFieldNames(Type))
    {
        Declared.push_back(Name.ToStdString());
    }
    // Comparing whole lists catches a missing, extra, repeated or misplaced row. As an EXPECT it
    // lets the texts be checked even when the names differ.
    EXPECT_EQ(TopLevel, Declared) << "the fields of " << *Type.GetName();
    BwExpectFieldTexts(Type, Instance, Rows);
}
