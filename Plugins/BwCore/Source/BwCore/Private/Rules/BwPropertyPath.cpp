/*
 * Writes one JSON value into one reflected field that a text path picks out. The path is parsed in
 * full first; then the walk carries a pair, the type that owns the next field and the memory that
 * holds it, and moves both forward at each segment. List places are resolved before the walk
 * either steps inside the field or, at the last segment, converts and writes the value. Each
 * helper reports failure by returning false with the error set, which the callers pass straight
 * up, so a path that can't be followed ends before any field is written.
 */
#include "Rules/BwPropertyPath.h"

#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwTowerDefinition.h"
#include "Serialization/JsonObjectConverter.h"
#include "Serialization/PropertyFieldLookup.h"
#include "Serialization/PropertyText.h"
#include "UObject/Class.h"
#include "UObject/ContainerProperties.h"
#include "UObject/Object.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/ObjectProperties.h"
#include "UObject/Property.h"
#include "UObject/Struct.h"
#include "Json/JsonValue.h"

#include <cmath>

namespace BwPropertyPathPrivate
{
// A list place is 1 to 6 decimal digits.
constexpr int32 MaxPlaceDigits = 6;

// Only bare digits pass: "", "-1", "+2" and the seven digits of "1234567" are all refused. That is
// why StepToPlaces needs to test a place against the list's length only, never against zero.
bool IsPlaceText(const FString& Text)
{
    if (Text.Len() < 1 || Text.Len() > MaxPlaceDigits)
    {
        return false;
    }
    for (int32 Index = 0; Index < Text.Len(); ++Index)
    {
        if (Text[Index] < '0' || Text[Index] > '9')
        {
            return false;
        }
    }
    return true;
}

// Expects text that IsPlaceText has accepted. Six digits reach at most 999999, so the sum can't
// overflow an int32; leading zeros do no harm, "042" being read as 42.
int32 ReadPlace(const FString& Digits)
{
    int32 Place = 0;
    for (int32 Index = 0; Index < Digits.Len(); ++Index)
    {
        Place = Place * 10 + (Digits[Index] - '0');
    }
    return Place;
}

// The "[n][m]" after a segment's name, read into the segment's places.
bool ParsePlaces(const FString& Path, FString PlacesText, FBwPropertyPathSegment& Segment, FString& OutError)
{
    // Each turn takes one bracket pair off the front: "[3][0]" stores 3, leaves "[0]", then stores
    // 0. Anything left over after a bracket, as in "[3]x", meets the test for an opening bracket
    // on the next turn and is refused.
    while (!PlacesText.IsEmpty())
    {
        int32 Close = INDEX_NONE;
        if (PlacesText[0] != '[' || !PlacesText.FindChar(']', Close))
        {
            OutError = FString::Printf("%s: \"%s\" isn't a place in a list (like [3])", *Path, *PlacesText);
            return false;
        }
        // Close is the index of the first closing bracket, so Close - 1 characters lie between the
        // two: in "[12]" it is 3 and two digits are taken. "[]" gives an empty text, which
        // IsPlaceText turns down.
        const FString Digits = PlacesText.Mid(1, Close - 1);
        if (!IsPlaceText(Digits))
        {
            OutError = FString::Printf(
                "%s: [%s] isn't a place in a list: a list entry is picked by its number, counting from 0", *Path,
                *Digits);
            return false;
        }
        Segment.Places.push_back(ReadPlace(Digits));
        PlacesText = PlacesText.RightChop(Close + 1);
    }
    return true;
}

// Cuts the part at its first opening bracket: "Waves[3]" has it at 5, so the name is "Waves" and
// "[3]" goes on to ParsePlaces. A part that starts with a bracket has no name and is refused; one
// without a bracket is all name.
bool ParseSegment(const FString& Path, const FString& Part, FBwPropertyPathSegment& OutSegment, FString& OutError)
{
    int32 Open = INDEX_NONE;
    const bool bHasPlaces = Part.FindChar('[', Open);
    OutSegment.Name = bHasPlaces ? Part.Left(Open) : Part;
    if (OutSegment.Name.IsEmpty())
    {
        OutError = FString::Printf("%s: a part of the path has no name", *Path);
        return false;
    }
    return !bHasPlaces || ParsePlaces(Path, Part.RightChop(Open), OutSegment, OutError);
}

// The parts between the dots, empty ones kept: "a..b", ".a" and "a." each hold one.
TArray<FString> SplitAtDots(const FString& Path)
{
    // Starts with one empty part so that back() has something to append to from the first
    // character on; each dot then opens the next.
    TArray<FString> Parts(1);
    for (int32 Index = 0; Index < Path.Len(); ++Index)
    {
        if (Path[Index] == '.')
        {
            Parts.emplace_back();
        }
        else
        {
            Parts.back().AppendChar(Path[Index]);
        }
    }
    return Parts;
}

// The object path a reference field's text names: a text with a "/" is a path as it stands; a short name is
// a tower's or an enemy's asset name, for fields of those classes. Empty when it names no path.
FString GetAssetPathForText(const UClass& FieldClass, const FString& Text)
{
    if (Text.Contains("/"))
    {
        return Text;
    }
    if (FieldClass.IsChildOf(UBwTowerDefinition::StaticClass()))
    {
        // The name goes in twice because an object path is the package's path, a dot and the
        // object's name inside that package.
        return FString::Printf("/Game/Data/Towers/DA_Tower_%s.DA_Tower_%s", *Text, *Text);
    }
    if (FieldClass.IsChildOf(UBwEnemyDefinition::StaticClass()))
    {
        return FString::Printf("/Game/Data/Enemies/DA_Enemy_%s.DA_Enemy_%s", *Text, *Text);
    }
    return FString();
}

// Looks the asset up before touching the field, so the old reference stays when the value isn't a
// text or nothing can be loaded.
bool SetReferenceFromJson(const FObjectPropertyBase& Field, void* ValueAddress, const FJsonValue& Value,
                          const FString& Path, FString& OutError)
{
    FString Text;
    if (!Value.TryGetString(Text))
    {
        OutError = FString::Printf("%s: this field refers to an asset, so the value is its name", *Path);
        return false;
    }
    const UClass& FieldClass = *Field.GetPropertyClass();
    const FString ObjectPath = GetAssetPathForText(FieldClass, Text);
    // A short name for a class that is neither tower nor enemy gives an empty path; it skips the
    // load and ends in the same sentence as an asset that wasn't found.
    UObject* const Object = ObjectPath.IsEmpty() ? nullptr : StaticLoadObject(&FieldClass, ObjectPath);
    if (!Object || !Field.SetObjectPropertyValue(ValueAddress, Object))
    {
        OutError = FString::Printf("%s: no %s called \"%s\"", *Path, *FieldClass.GetName(), *Text);
        return false;
    }
    return true;
}

// Numbers are checked here so that the sentence says what is wrong with them; the conversion does the rest.
bool CheckNumberFromJson(const FNumericProperty& Field, const FJsonValue& Value, const FString& Path, FString& OutError)
{
    double Number = 0.0;
    if (!Value.TryGetNumber(Number))
    {
        OutError = FString::Printf("%s: this field is a number, and the value isn't", *Path);
        return false;
    }
    // Cutting off the fraction must change nothing: 3.0 passes as a whole number, 2.5 is refused
    // instead of being rounded unnoticed.
    if (Field.IsInteger() && Number != std::trunc(Number))
    {
        OutError = FString::Printf("%s: this field is a whole number, and %g isn't", *Path, Number);
        return false;
    }
    return true;
}

// References are set by asset name and never reach the general converter; numbers are checked
// first and then converted like the rest. Value is dereferenced here, so it must not be null,
// which BwSetFieldFromJson tests before calling.
bool ConvertFromJson(const FProperty& Field, void* ValueAddress, const TSharedPtr<FJsonValue>& Value,
                     const FString& Path, FString& OutError)
{
    if (const FObjectPropertyBase* const Reference = CastField<FObjectPropertyBase>(&Field))
    {
        return SetReferenceFromJson(*Reference, ValueAddress, *Value, Path, OutError);
    }
    const FNumericProperty* const Number = CastField<FNumericProperty>(&Field);
    if (Number && !CheckNumberFromJson(*Number, *Value, Path, OutError))
    {
        return false;
    }
    // The converter's refusal changes nothing; its own reason is replaced by the patch's plainer sentence.
    FString ConverterError;
    if (!FJsonObjectConverter::JsonValueToProperty(Value, Field, ValueAddress, ConverterError))
    {
        OutError = FString::Printf("%s: the value can't be made a %s", *Path, *Field.GetCPPType());
        return false;
    }
    return true;
}

// Where a path goes on from a field that is not its last: into a structure, or into the object a reference
// names. False, with the error set, for a field with nothing inside it.
bool StepInto(const FProperty& Field, void* ValueAddress, const FBwPropertyPathSegment& Segment, const FString& Path,
              const UStruct*& InOutOwner, void*& InOutContainer, FString& OutError)
{
    if (const FStructProperty* const Struct = CastField<FStructProperty>(&Field))
    {
        // A structure's fields lie inside the field's own storage, so the value's address serves
        // as the next container.
        InOutOwner = Struct->GetStruct();
        InOutContainer = ValueAddress;
        return true;
    }
    if (const FObjectPropertyBase* const Reference = CastField<FObjectPropertyBase>(&Field))
    {
        // A soft reference names its asset by path even while it isn't loaded.
        const FSoftObjectProperty* const Soft = CastField<FSoftObjectProperty>(&Field);
        UObject* const Object =
            Soft ? Soft->LoadObjectPropertyValue(ValueAddress) : Reference->GetObjectPropertyValue(ValueAddress);
        if (!Object)
        {
            OutError = FString::Printf("%s: \"%s\" is empty", *Path, *Segment.Name);
            return false;
        }
        // The class comes from the object itself, not from the field's declared type, so fields
        // that only a subclass has can be found as well. From here on the walk is in the
        // referenced object, and a write changes that object for everything else that refers to
        // it.
        InOutOwner = Object->GetClass();
        InOutContainer = Object;
        return true;
    }
    OutError = FString::Printf("%s: \"%s\" has no fields inside it", *Path, *Segment.Name);
    return false;
}

// Moves from a list field to the entry at each of the segment's places in turn.
bool StepToPlaces(const FBwPropertyPathSegment& Segment, const FString& Path, const FProperty*& InOutField,
                  void*& InOutValueAddress, FString& OutError)
{
    for (const int32 Place : Segment.Places)
    {
        // Tested anew for each place, since after one step the field is the list's inner one: a
        // second place on a list of plain numbers fails here.
        const FArrayProperty* const List = CastField<FArrayProperty>(InOutField);
        if (!List)
        {
            OutError = FString::Printf("%s: \"%s\" isn't a list", *Path, *Segment.Name);
            return false;
        }
        const int32 Length = List->Num(InOutValueAddress);
        // Lists are never grown to fit: with 3 entries the places 0 to 2 exist, and [3] is
        // refused.
        if (Place >= Length)
        {
            OutError =
                FString::Printf("%s: \"%s\" has %d entries, so there is no [%d]", *Path, *Segment.Name, Length, Place);
            return false;
        }
        // Address and field move on together, because the inner field is what describes the entry
        // at the new address; the caller converts or steps inside with that pair.
        InOutValueAddress = List->GetElementPtr(InOutValueAddress, Place);
        InOutField = List->GetInner();
    }
    return true;
}
} // namespace BwPropertyPathPrivate

bool BwParsePropertyPath(const FString& Path, TArray<FBwPropertyPathSegment>& OutSegments, FString& OutError)
{
    if (Path.IsEmpty())
    {
        OutError = "the path is empty";
        return false;
    }
    // Parts are gathered in a local list and moved over only once all of them are good, so
    // "Waves.[1]", whose second part has no name, leaves OutSegments untouched.
    TArray<FBwPropertyPathSegment> Segments;
    for (const FString& Part : BwPropertyPathPrivate::SplitAtDots(Path))
    {
        FBwPropertyPathSegment Segment;
        if (!BwPropertyPathPrivate::ParseSegment(Path, Part, Segment, OutError))
        {
            return false;
        }
        Segments.push_back(std::move(Segment));
    }
    OutSegments.insert(OutSegments.end(), std::make_move_iterator(Segments.begin()),
                       std::make_move_iterator(Segments.end()));
    return true;
}

const FProperty* BwFindFieldByLooseName(const UStruct& Owner, const FBwPropertyPathSegment& Segment,
                                        const FString& Path, FString& OutError)
{
    const FProperty* Second = nullptr;
    const FProperty* const Found = FindFieldByLooseName(Owner, Segment.Name, Second);
    if (!Found)
    {
        OutError = FString::Printf("%s: %s has no field called \"%s\"", *Path, *Owner.GetName(), *Segment.Name);
        return nullptr;
    }
    // Loose matching can make two fields answer to one name, such as a bool bAura and a float
    // Aura. The path is then refused with both names in the error, rather than one being picked by
    // its order in the class.
    if (Second)
    {
        OutError = FString::Printf("%s: \"%s\" could be %s or %s in %s", *Path, *Segment.Name, *Found->GetName(),
                                   *Second->GetName(), *Owner.GetName());
        return nullptr;
    }
    return Found;
}

bool BwSetFieldFromJson(const FProperty& Field, void* ValueAddress, const TSharedPtr<FJsonValue>& Value,
                        const FString& Path, FString& OutChange, FString& OutError)
{
    OutChange.Empty();
    OutError.Empty();
    if (!Value)
    {
        OutError = FString::Printf("%s: no value", *Path);
        return false;
    }
    // Taken before the conversion, which overwrites the value; afterwards the old text could no
    // longer be had.
    const FString Before = ExportText(Field, ValueAddress);
    if (!BwPropertyPathPrivate::ConvertFromJson(Field, ValueAddress, Value, Path, OutError))
    {
        return false;
    }
    // The new text is read back from the field, so the change line shows what was stored, not what
    // the JSON said.
    OutChange = FString::Printf("%s: %s -> %s", *Path, *Before, *ExportText(Field, ValueAddress));
    return true;
}

bool BwApplyRulesPatchField(UObject& Target, const FString& Path, const TSharedPtr<FJsonValue>& Value,
                            FString& OutChange, FString& OutError)
{
    // Both texts are emptied first so that a caller reusing its strings doesn't see the result of
    // an earlier change.
    OutChange.Empty();
    OutError.Empty();
    if (!Value)
    {
        OutError = FString::Printf("%s: no value", *Path);
        return false;
    }
    TArray<FBwPropertyPathSegment> Segments;
    if (!BwParsePropertyPath(Path, Segments, OutError))
    {
        return false;
    }
    const UStruct* Owner = Target.GetClass();
    // Owner and Container must always match: Owner says which fields exist, Container is the
    // memory they are looked up in. StepInto replaces both at once.
    void* Container = &Target;
    for (size_t Index = 0; Index < Segments.size(); ++Index)
    {
        const FBwPropertyPathSegment& Segment = Segments[Index];
        const FProperty* Field = BwFindFieldByLooseName(*Owner, Segment, Path, OutError);
        if (!Field)
        {
            return false;
        }
        void* ValueAddress = Field->ContainerPtrToValuePtr(Container);
        if (!BwPropertyPathPrivate::StepToPlaces(Segment, Path, Field, ValueAddress, OutError))
        {
            return false;
        }
        // For "Waves[3].Groups[0].Count" the first two segments each land on a list entry and step
        // inside it; the third is the last, so its field is written and the walk ends.
        if (Index + 1 == Segments.size())
        {
            return BwSetFieldFromJson(*Field, ValueAddress, Value, Path, OutChange, OutError);
        }
        if (!BwPropertyPathPrivate::StepInto(*Field, ValueAddress, Segment, Path, Owner, Container, OutError))
        {
            return false;
        }
    }
    // Not reached in practice: an empty path is refused by the parser and any other gives at least
    // one segment, whose last turn returns from the loop.
    return false;
}
