/*
 * Writes a reflected value as text by walking its properties, and reads text back through
 * FPropertyTextReader. ExportText starts ExportValue, which switches on the property's kind;
 * structures and containers call it again for each field or entry, so nesting in the data becomes
 * recursion here. The functions append to one string that ExportText owns. bDelimited travels down
 * with the calls: the flags set it for the outermost value, and everything below is written with
 * true, because there a comma or bracket inside a text would be taken for a separator.
 */
#include "Serialization/PropertyText.h"

#include "Serialization/PropertyNumberValue.h"
#include "Serialization/PropertyReferenceText.h"
#include "Serialization/PropertyTextQuoting.h"
#include "Serialization/PropertyTextReader.h"
#include "Serialization/PropertyValueError.h"
#include "UObject/ContainerProperties.h"
#include "UObject/ScriptStruct.h"

namespace BwPropertyTextPrivate
{
// Declared ahead because the structure and container writers below call it while it calls them.
void ExportValue(const FProperty& Property, const void* Value, bool bDelimited, FString& Out);

void ExportEnum(const FEnumProperty& Property, const void* Value, FString& Out)
{
    const FString Name = GetEnumEntryName(Property, Value);
    // A number without an entry would be lost as an empty name, so it is written through the
    // underlying property at the same address. SetEnumValueFromText accepts that number again.
    Out += Name.IsEmpty() ? ExportNumericText(*Property.GetUnderlyingProperty(), Value) : Name;
}

void ExportTextValue(const FText& Text, FString& Out)
{
    // Either a namespace or a key is enough for the three-part form; only a text with neither is
    // written as INVTEXT, which has no place for them.
    if (Text.GetNamespace().IsEmpty() && Text.GetKey().IsEmpty())
    {
        Out += "INVTEXT(";
        AppendQuotedText(Text.ToString(), Out);
        Out += ")";
        return;
    }
    Out += "NSLOCTEXT(";
    AppendQuotedText(Text.GetNamespace(), Out);
    Out += ", ";
    AppendQuotedText(Text.GetKey(), Out);
    Out += ", ";
    AppendQuotedText(Text.ToString(), Out);
    Out += ")";
}

// Inside a structure or container a text that holds a separator is quoted; at the top level it stands as it is.
void ExportToken(const FString& Token, bool bDelimited, FString& Out)
{
    if (bDelimited && NeedsQuotesInList(Token))
    {
        AppendQuotedText(Token, Out);
    }
    else
    {
        Out += Token;
    }
}

void ExportStructFields(const UStruct& Struct, const void* Instance, FString& Out)
{
    Out += "(";
    bool bFirst = true;
    for (const FProperty* Field : Struct.GetProperties())
    {
        // The comma goes before each field but the first, so none trails. Two fields give "(",
        // "Count=3", ",", "Label=\"inner\"", ")".
        Out += bFirst ? "" : ",";
        bFirst = false;
        Out += Field->GetName();
        Out += "=";
        ExportValue(*Field, Field->ContainerPtrToValuePtr(Instance), true, Out);
    }
    Out += ")";
}

// "(a,b,c)": Visit calls its argument once for each entry, in order.
template <class TVisitor>
void ExportList(const FProperty& Entry, const TVisitor& Visit, FString& Out)
{
    Out += "(";
    bool bFirst = true;
    // The container does the looping and the lambda the writing: Visit receives the lambda and
    // calls it with the address of each entry. This way arrays, which go by index, and sets, which
    // offer only a callback here, share the brackets and commas.
    Visit(
        [&](const void* EntryValue)
        {
            Out += bFirst ? "" : ",";
            bFirst = false;
            ExportValue(Entry, EntryValue, true, Out);
        });
    Out += ")";
}

void ExportContainer(const FProperty& Property, const void* Value, FString& Out)
{
    if (const FArrayProperty* Array = CastField<FArrayProperty>(&Property))
    {
        ExportList(
            *Array->GetInner(),
            [&](const auto& Write)
            {
                for (int32 Index = 0; Index < Array->Num(Value); ++Index)
                {
                    Write(Array->GetElementPtr(Value, Index));
                }
            },
            Out);
    }
    else if (const FFixedArrayProperty* Fixed = CastField<FFixedArrayProperty>(&Property))
    {
        ExportList(
            *Fixed->GetInner(),
            [&](const auto& Write)
            {
                // The length of a C array comes from the property and not from the value, so its
                // entries are written in full, whatever they hold.
                for (int32 Index = 0; Index < Fixed->GetCount(); ++Index)
                {
                    Write(Fixed->GetElementPtr(Value, Index));
                }
            },
            Out);
    }
    else if (const FSetProperty* Set = CastField<FSetProperty>(&Property))
    {
        ExportList(
            *Set->GetElementProperty(), [&](const auto& Write) { Set->ForEachElement(Value, Write); }, Out);
    }
    else if (const FMapProperty* Map = CastField<FMapProperty>(&Property))
    {
        Out += "(";
        bool bFirst = true;
        Map->ForEachPair(Value,
                         [&](const void* Key, const void* PairValue)
                         {
                             // Each pair gets brackets of its own inside those of the map: One to
                             // 1 and Two to 2 give "(", "(One,1)", ",(Two,2)", ")".
                             Out += bFirst ? "(" : ",(";
                             bFirst = false;
                             ExportValue(*Map->GetKeyProperty(), Key, true, Out);
                             Out += ",";
                             ExportValue(*Map->GetValueProperty(), PairValue, true, Out);
                             Out += ")";
                         });
        Out += ")";
    }
}

void ExportValue(const FProperty& Property, const void* Value, bool bDelimited, FString& Out)
{
    switch (Property.GetKind())
    {
    case EPropertyKind::Bool:
        Out += CastFieldChecked<FBoolProperty>(&Property)->GetPropertyValue(Value) ? "True" : "False";
        return;
    case EPropertyKind::Enum:
        ExportEnum(*CastFieldChecked<FEnumProperty>(&Property), Value, Out);
        return;
    case EPropertyKind::String:
        // A string in a list is quoted even when it holds no separator, unlike a name. An array
        // with one empty string thus reads (\"\") and differs from the empty array, ().
        if (bDelimited)
        {
            AppendQuotedText(CastFieldChecked<FStrProperty>(&Property)->GetPropertyValue(Value), Out);
        }
        else
        {
            Out += CastFieldChecked<FStrProperty>(&Property)->GetPropertyValue(Value);
        }
        return;
    case EPropertyKind::Name:
        ExportToken(CastFieldChecked<FNameProperty>(&Property)->GetPropertyValue(Value).ToString(), bDelimited, Out);
        return;
    case EPropertyKind::Text:
        ExportTextValue(CastFieldChecked<FTextProperty>(&Property)->GetPropertyValue(Value), Out);
        return;
    case EPropertyKind::Struct:
        ExportStructFields(*CastFieldChecked<FStructProperty>(&Property)->GetStruct(), Value, Out);
        return;
    case EPropertyKind::Array:
    case EPropertyKind::FixedArray:
    case EPropertyKind::Map:
    case EPropertyKind::Set:
        ExportContainer(Property, Value, Out);
        return;
    case EPropertyKind::Optional:
    {
        const FOptionalProperty* const Optional = CastFieldChecked<FOptionalProperty>(&Property);
        if (Optional->IsSet(Value))
        {
            // Passes true even at the top level: a set optional with an empty string gives two
            // quotes, while an unset one adds nothing to the text.
            ExportValue(*Optional->GetValueProperty(), Optional->GetValuePtr(Value), true, Out);
        }
        return;
    }
    case EPropertyKind::Object:
    case EPropertyKind::WeakObject:
        // Class'Path' needs no quotes: a reader takes what stands between the single quotes as it is.
        Out += ExportReferenceText(Property, Value);
        return;
    case EPropertyKind::SoftObject:
    case EPropertyKind::Class:
    case EPropertyKind::SoftClass:
        // These references are bare paths without the quotes of the Class'Path' form, so inside a
        // list they are quoted like a name when they hold a separator.
        ExportToken(ExportReferenceText(Property, Value), bDelimited, Out);
        return;
    // The numeric kinds share this branch. A new kind that isn't numeric needs a case of its own
    // above, as the checked cast here expects an FNumericProperty.
    default:
        Out += ExportNumericText(*CastFieldChecked<FNumericProperty>(&Property), Value);
        return;
    }
}
} // namespace BwPropertyTextPrivate

FString ExportText(const FProperty& Property, const void* Value, uint32 PortFlags)
{
    FString Out;
    // The flag matters for this outermost value only. With it a string is written in quotes,
    // without it as its bare characters, so reading back needs the same flag.
    BwPropertyTextPrivate::ExportValue(Property, Value, (PortFlags & PPF_Delimited) != 0, Out);
    return Out;
}

bool ImportText(const FProperty& Property, const FString& Text, void* Value, FString& OutError, uint32 PortFlags)
{
    // A structure's fields that the text leaves out keep their values: the copy starts as the value.
    FPropertyTextReader Reader(Text);
    // The reader fills the copy and not Value, so a text that fails halfway, say in the third
    // field of a structure, leaves no half-read result behind.
    return ReadPropertyValueIntoCopy(Property, Value, OutError,
                                     [&](void* Copy, FPropertyValueError& Error) {
                                         return Reader.ReadAll(Property, Copy, (PortFlags & PPF_Delimited) != 0, Error);
                                     });
}
