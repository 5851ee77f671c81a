/*
 * Parses the text of a property value by recursive descent, with one position that moves forward
 * through the text. ReadAll enters at ReadValue, which picks a method by the property's kind;
 * structures and containers go through ReadList, whose callbacks come back to ReadValue one level
 * deeper, and everything else ends in ReadLeaf. A null value pointer runs the same grammar without
 * storing, which is how ReadArray counts its entries before it makes them. The first failure sets
 * the reason, and the callers add their field names and indices to it as the calls return.
 */
#include "Serialization/PropertyTextReader.h"

#include "Serialization/PropertyFieldLookup.h"
#include "Serialization/PropertyNumberValue.h"
#include "Serialization/PropertyReadLimits.h"
#include "Serialization/PropertyReferenceText.h"
#include "Serialization/PropertyTextQuoting.h"
#include "Serialization/PropertyValueError.h"
#include "UObject/ContainerProperties.h"
#include "UObject/ScriptStruct.h"

namespace BwPropertyTextReaderPrivate
{
bool IsSpace(char Character)
{
    return Character == ' ' || Character == '\t' || Character == '\r' || Character == '\n';
}

// Sets bOutValue only when a word matches. Case doesn't matter, so "yes" and "TRUE" both give
// true, but white space does: ReadLeaf trims the token first.
bool ParseBoolText(const FString& Text, bool& bOutValue)
{
    for (const char* Word : {"True", "Yes", "1"})
    {
        if (Text.Equals(Word, ESearchCase::IgnoreCase))
        {
            bOutValue = true;
            return true;
        }
    }
    for (const char* Word : {"False", "No", "0"})
    {
        if (Text.Equals(Word, ESearchCase::IgnoreCase))
        {
            bOutValue = false;
            return true;
        }
    }
    return false;
}

// The parentheses and the comma end a name too, so that "Items(0)=5" stops after "Items" and is
// refused at the "(" where "=" belongs, instead of being looked up as one odd name.
bool IsFieldNameEnd(char Character)
{
    return IsSpace(Character) || Character == '=' || Character == ',' || Character == '(' || Character == ')';
}
} // namespace BwPropertyTextReaderPrivate

// With bDelimited, the text "5,6" for a number reads 5 and is refused at ",6". Without it a plain
// leaf takes the whole rest of the text, so the check for the end matters for lists, optionals and
// text macros.
bool FPropertyTextReader::ReadAll(const FProperty& Property, void* Value, bool bDelimited, FPropertyValueError& Error)
{
    if (!ReadValue(Property, Value, bDelimited, 0, Error))
    {
        return false;
    }
    SkipSpace();
    return AtEnd() ? true : Error.Failf("the text goes on after the value: %s", *DescribeHere());
}

// Every nested value comes through here, so this one depth check bounds the recursion. Callers
// pass Depth + 1 for a field, an entry, a key, a mapped value or the value of an optional.
bool FPropertyTextReader::ReadValue(const FProperty& Property, void* Value, bool bDelimited, int32 Depth,
                                    FPropertyValueError& Error)
{
    if (!FPropertyReadLimiter::CheckDepth(Property, Depth, Error))
    {
        return false;
    }
    switch (Property.GetKind())
    {
    case EPropertyKind::Struct:
        return ReadStruct(*CastFieldChecked<FStructProperty>(&Property)->GetStruct(), Value, Depth, Error);
    case EPropertyKind::Array:
    case EPropertyKind::FixedArray:
    case EPropertyKind::Map:
    case EPropertyKind::Set:
        return ReadContainer(Property, Value, Depth, Error);
    case EPropertyKind::Optional:
        return ReadOptional(*CastFieldChecked<FOptionalProperty>(&Property), Value, Depth, Error);
    default:
        return ReadLeaf(Property, Value, bDelimited, Error);
    }
}

// Reads "(Name=Value,...)" with the fields in any order. A field the text doesn't name isn't
// touched, so it keeps what the instance already held.
bool FPropertyTextReader::ReadStruct(const UStruct& Struct, void* Instance, int32 Depth, FPropertyValueError& Error)
{
    return ReadList(Error, false,
                    [&](int32)
                    {
                        SkipSpace();
                        const size_t NameStart = Pos;
                        while (!AtEnd() && !BwPropertyTextReaderPrivate::IsFieldNameEnd(Text[Pos]))
                        {
                            ++Pos;
                        }
                        // An empty name means that a separator stands here, as after the last
                        // comma in "(A=1,)".
                        if (Pos == NameStart)
                        {
                            return FailExpected("a field name", Error);
                        }
                        const FString Name(Text.substr(NameStart, Pos - NameStart));
                        const FProperty* const Field = FindFieldIgnoringCase(Struct, Name);
                        if (!Field)
                        {
                            return Error.Failf("unknown field %s in %s", *Name, *Struct.GetName());
                        }
                        SkipSpace();
                        if (!Consume('='))
                        {
                            return FailExpected("\"=\"", Error);
                        }
                        // While skipping there is no instance to offset from, and the null has to
                        // reach the nested read as null.
                        void* const FieldValue = Instance ? Field->ContainerPtrToValuePtr(Instance) : nullptr;
                        if (!ReadValue(*Field, FieldValue, true, Depth + 1, Error))
                        {
                            // The field's name goes in front of the place already recorded, so a
                            // failure at "[3]" inside Waves becomes "Waves[3]".
                            Error.AddOuterField(Field->GetName());
                            return false;
                        }
                        return true;
                    });
}

bool FPropertyTextReader::ReadContainer(const FProperty& Property, void* Value, int32 Depth, FPropertyValueError& Error)
{
    if (const FArrayProperty* Array = CastField<FArrayProperty>(&Property))
    {
        return ReadArray(*Array, Value, Depth, Error);
    }
    if (const FFixedArrayProperty* Fixed = CastField<FFixedArrayProperty>(&Property))
    {
        return ReadList(Error, true,
                        [&](int32 Index)
                        {
                            // Too many entries are refused before the element pointer is taken,
                            // which would lie past the field's end. Fewer are accepted, and the
                            // remaining elements keep their values: "(7,8)" read into a field of
                            // three changes the first two.
                            if (Index >= Fixed->GetCount())
                            {
                                return Error.Failf("this field holds %d entries, and the text has more",
                                                   Fixed->GetCount());
                            }
                            void* const Entry = Value ? Fixed->GetElementPtr(Value, Index) : nullptr;
                            return ReadValue(*Fixed->GetInner(), Entry, true, Depth + 1, Error);
                        });
    }
    if (const FSetProperty* Set = CastField<FSetProperty>(&Property))
    {
        const FProperty& Element = *Set->GetElementProperty();
        // Skipping needs no set, no staging value and no reservation, only the form of each entry.
        if (!Value)
        {
            return ReadList(Error, true, [&](int32) { return ReadValue(Element, nullptr, true, Depth + 1, Error); });
        }
        Set->Empty(Value);
        // Each entry is made on its own as it is read, so counting each before it is made bounds them.
        return ReadList(Error, true,
                        [&](int32)
                        {
                            if (!Limiter.Reserve(1, Element.GetSize(), Error))
                            {
                                return false;
                            }
                            // The element is read into a value of its own and added when complete,
                            // because its place in the set depends on its content.
                            const FPropertyValueScope Entry(Element);
                            if (!ReadValue(Element, Entry.Get(), true, Depth + 1, Error))
                            {
                                return false;
                            }
                            return Set->Add(Value, Entry.Get()) ? true : Error.Fail("the entry is given twice");
                        });
    }
    const FMapProperty* const Map = CastFieldChecked<FMapProperty>(&Property);
    if (Value)
    {
        // The old pairs go before the first new one is read, so the map ends up with the pairs of
        // the text alone.
        Map->Empty(Value);
    }
    // A pair counts as one entry with the size of its key and value together: a 4-byte key and an
    // 8-byte value reserve 12 bytes.
    const int32 PairSize = Map->GetKeyProperty()->GetSize() + Map->GetValueProperty()->GetSize();
    return ReadList(Error, true,
                    [&](int32) {
                        // Only a read that makes the pair reserves memory for it. A map inside an
                        // array is first skipped and then read, and would otherwise be charged
                        // twice.
                        return (!Value || Limiter.Reserve(1, PairSize, Error)) &&
                               ReadMapPair(*Map, Value, Depth, Error);
                    });
}

// Goes over the list twice: once with null values to check its form and count it, then again from
// the same position to fill the entries. An array inside an array does the same in its own turn,
// so text that lies k arrays deep is scanned k + 1 times.
bool FPropertyTextReader::ReadArray(const FArrayProperty& Array, void* Value, int32 Depth, FPropertyValueError& Error)
{
    const FProperty& Inner = *Array.GetInner();
    const auto SkipEntry = [&](int32) { return ReadValue(Inner, nullptr, true, Depth + 1, Error); };
    if (!Value)
    {
        return ReadList(Error, true, SkipEntry);
    }
    // The entries lie in one block: they are counted first, so that the bound is checked before any is made and
    // the block is made once, at its size, instead of growing past the bound on the way.
    const size_t Start = Pos;
    // Stays 0 for "()", where the callback never runs.
    int32 Count = 0;
    const bool bCounted = ReadList(Error, true,
                                   [&](int32 Index)
                                   {
                                       Count = Index + 1;
                                       return SkipEntry(Index);
                                   });
    if (!bCounted)
    {
        return false;
    }
    // The second pass has to begin at the same "(" as the first.
    Pos = Start;
    if (!Limiter.Reserve(Count, Inner.GetSize(), Error))
    {
        return false;
    }
    // Emptying before resizing drops the old entries, so a field that an entry's text leaves out
    // can't take its value from the entry that used to have that index.
    Array.Empty(Value);
    Array.Resize(Value, Count);
    return ReadList(Error, true,
                    [&](int32 Index)
                    { return ReadValue(Inner, Array.GetElementPtr(Value, Index), true, Depth + 1, Error); });
}

// Reads "(Key,Value)" into staging values and touches the map only after the closing ")". Failures
// inside the pair get its index from ReadList, not the text of the key.
bool FPropertyTextReader::ReadMapPair(const FMapProperty& Map, void* Value, int32 Depth, FPropertyValueError& Error)
{
    SkipSpace();
    if (!Consume('('))
    {
        return FailExpected("\"(\"", Error);
    }
    // Skipping (no map to read into) makes no staging values either.
    TOptional<FPropertyValueScope> Key;
    TOptional<FPropertyValueScope> PairValue;
    if (Value)
    {
        Key.emplace(*Map.GetKeyProperty());
        PairValue.emplace(*Map.GetValueProperty());
    }
    if (!ReadValue(*Map.GetKeyProperty(), Key ? Key->Get() : nullptr, true, Depth + 1, Error))
    {
        return false;
    }
    SkipSpace();
    if (!Consume(','))
    {
        return FailExpected("\",\"", Error);
    }
    if (!ReadValue(*Map.GetValueProperty(), PairValue ? PairValue->Get() : nullptr, true, Depth + 1, Error))
    {
        return false;
    }
    SkipSpace();
    if (!Consume(')'))
    {
        return FailExpected("\")\"", Error);
    }
    if (!Value)
    {
        return true;
    }
    // The check comes before FindOrAdd, which would hand back the existing entry and let the
    // second value replace the first unnoticed.
    if (Map.FindValue(Value, Key->Get()))
    {
        return Error.Fail("the key is given twice");
    }
    Map.GetValueProperty()->MoveValue(Map.FindOrAdd(Value, Key->Get()), PairValue->Get());
    return true;
}

// An unset optional is written as nothing at all: in "(A=,B=1)" the reader stands at the comma
// when it comes to A, so A is reset and the comma is left for ReadList.
bool FPropertyTextReader::ReadOptional(const FOptionalProperty& Optional, void* Value, int32 Depth,
                                       FPropertyValueError& Error)
{
    SkipSpace();
    if (AtEnd() || Peek() == ',' || Peek() == ')')
    {
        if (Value)
        {
            Optional.Reset(Value);
        }
        return true;
    }
    // The value is written as inside a container, at the top level too.
    return ReadValue(*Optional.GetValueProperty(), Value ? Optional.Emplace(Value) : nullptr, true, Depth + 1, Error);
}

// ReadEntry must leave the reader just behind its entry, since the loop expects "," or ")" there.
// Its captures are used only during this call.
bool FPropertyTextReader::ReadList(FPropertyValueError& Error, bool bIndexed,
                                   BwReflection::TFunctionRef<bool(int32 Index)> ReadEntry)
{
    SkipSpace();
    if (!Consume('('))
    {
        return FailExpected("\"(\"", Error);
    }
    // The empty list is settled before the loop, because the loop always reads an entry first. For
    // the same reason "(1,)" asks for a second entry after the comma.
    SkipSpace();
    if (Consume(')'))
    {
        return true;
    }
    for (int32 Index = 0;; ++Index)
    {
        // Index starts at 0, so Index + 1 is the count including the entry about to be read. An
        // entry past the limit is refused before any of it is parsed.
        if (!FPropertyReadLimiter::CheckEntryCount(Index + 1, Error))
        {
            return false;
        }
        if (!ReadEntry(Index))
        {
            // A structure passes false here, since its own callback adds the field's name and a
            // position would only get in the way.
            if (bIndexed)
            {
                Error.AddOuterIndex(Index);
            }
            return false;
        }
        SkipSpace();
        if (Consume(')'))
        {
            return true;
        }
        if (!Consume(','))
        {
            return FailExpected("\",\" or \")\"", Error);
        }
    }
}

// Texts go their own way because a macro such as NSLOCTEXT("a","b","c") holds commas and
// parentheses that ReadToken would stop at. The other kinds are one token, which is then converted
// by kind.
bool FPropertyTextReader::ReadLeaf(const FProperty& Property, void* Value, bool bDelimited, FPropertyValueError& Error)
{
    if (const FTextProperty* TextProperty = CastField<FTextProperty>(&Property))
    {
        FText Read;
        if (!ReadTextValue(Read, bDelimited, Error))
        {
            return false;
        }
        if (Value)
        {
            TextProperty->SetPropertyValue(Value, Read);
        }
        return true;
    }
    // References may hold single-quoted paths, so the token reader has to know about them before
    // it looks for the end.
    const bool bReference = IsReferenceProperty(Property);
    FString Token;
    if (!ReadToken(bDelimited, bReference, Token, Error))
    {
        return false;
    }
    // Skipping reads the words alone: what they mean is checked when they are read into a value.
    if (!Value)
    {
        return true;
    }
    if (bReference)
    {
        return SetReferenceFromText(Property, Value, Token, Error);
    }
    switch (Property.GetKind())
    {
    case EPropertyKind::Bool:
    {
        bool bRead = false;
        if (!BwPropertyTextReaderPrivate::ParseBoolText(Token.TrimStartAndEnd(), bRead))
        {
            return Error.Failf("\"%s\" is neither True nor False", *Token.TrimStartAndEnd());
        }
        CastFieldChecked<FBoolProperty>(&Property)->SetPropertyValue(Value, bRead);
        return true;
    }
    case EPropertyKind::Enum:
        return SetEnumValueFromText(*CastFieldChecked<FEnumProperty>(&Property), Value, Token, Error);
    case EPropertyKind::String:
        CastFieldChecked<FStrProperty>(&Property)->SetPropertyValue(Value, Token);
        return true;
    case EPropertyKind::Name:
        CastFieldChecked<FNameProperty>(&Property)->SetPropertyValue(Value, FName(Token));
        return true;
    // What is left is taken to be a number. CastFieldChecked insists on it, so a new kind that
    // isn't numeric needs a case of its own above.
    default:
        return SetNumericValueFromText(*CastFieldChecked<FNumericProperty>(&Property), Value, Token, Error);
    }
}

// Tries the two macro forms and otherwise takes the token as plain text. "INVTEXT is a word" has
// no "(" after the name and so stays plain text.
bool FPropertyTextReader::ReadTextValue(FText& OutText, bool bDelimited, FPropertyValueError& Error)
{
    const size_t Start = Pos;
    SkipSpace();
    // A macro's name counts only when its "(" follows.
    const auto StartsMacro = [this](std::string_view Name)
    {
        if (Text.substr(Pos, Name.size()) != Name)
        {
            return false;
        }
        size_t After = Pos + Name.size();
        while (After < Text.size() && BwPropertyTextReaderPrivate::IsSpace(Text[After]))
        {
            ++After;
        }
        return After < Text.size() && Text[After] == '(';
    };
    if (StartsMacro("NSLOCTEXT"))
    {
        // Steps over the nine characters of the name; the seven of INVTEXT are stepped over in the
        // same way below.
        Pos += 9;
        return ReadTextMacro(OutText, true, Error);
    }
    if (StartsMacro("INVTEXT"))
    {
        Pos += 7;
        return ReadTextMacro(OutText, false, Error);
    }
    // Goes back to before the white space that was skipped to look for a macro, because at the top
    // level that space belongs to the text.
    Pos = Start;
    FString Source;
    if (!ReadToken(bDelimited, false, Source, Error))
    {
        return false;
    }
    OutText = FText::FromString(Source);
    return true;
}

bool FPropertyTextReader::ReadTextMacro(FText& OutText, bool bLocalized, FPropertyValueError& Error)
{
    SkipSpace();
    // The result needs no check: StartsMacro has already seen the "(" behind the same white space.
    Consume('(');
    // Namespace, key and source, or the source alone.
    FString Parts[3];
    const int32 Count = bLocalized ? 3 : 1;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        SkipSpace();
        // ReadQuoted starts one character past Pos without looking at it, so the opening quote has
        // to be checked here.
        if (Peek() != '"')
        {
            return FailExpected("a quoted text", Error);
        }
        if (!ReadQuoted(Parts[Index], Error))
        {
            return false;
        }
        SkipSpace();
        // A comma is asked for between parts only: after parts 0 and 1 of three, and not at all
        // for a single source.
        if (Index + 1 < Count && !Consume(','))
        {
            return FailExpected("\",\"", Error);
        }
    }
    if (!Consume(')'))
    {
        return FailExpected("\")\"", Error);
    }
    OutText = bLocalized ? FText::AsLocalizable(Parts[0], Parts[1], Parts[2]) : FText::AsCultureInvariant(Parts[0]);
    return true;
}

bool FPropertyTextReader::ReadToken(bool bDelimited, bool bSingleQuotedParts, FString& OutToken,
                                    FPropertyValueError& Error)
{
    // At the top level nothing ends the value, so quotes, commas and outer spaces are all taken
    // literally and no escape is undone.
    if (!bDelimited)
    {
        OutToken = FString(Text.substr(Pos));
        Pos = Text.size();
        return true;
    }
    SkipSpace();
    if (Peek() == '"')
    {
        return ReadQuoted(OutToken, Error);
    }
    const size_t Start = Pos;
    bool bInSingleQuotes = false;
    for (; !AtEnd(); ++Pos)
    {
        const char Character = Text[Pos];
        // In Class'/A,B',Next the comma after A lies between single quotes and is kept, and the
        // token ends at the second comma. For other kinds an apostrophe is an ordinary character,
        // so that "don't" can't swallow the separators after it.
        if (bSingleQuotedParts && Character == '\'')
        {
            bInSingleQuotes = !bInSingleQuotes;
        }
        else if (!bInSingleQuotes && (Character == ',' || Character == ')'))
        {
            break;
        }
    }
    // Spaces before the separator aren't part of the word: "Red )" gives "Red". The token may be
    // empty, and whether that is a value is left to the conversion.
    OutToken = FString(Text.substr(Start, Pos - Start)).TrimEnd();
    return true;
}

bool FPropertyTextReader::ReadQuoted(FString& OutText, FPropertyValueError& Error)
{
    return ReadQuotedText(Text, Pos, OutText) ? true : Error.Fail("the quoted text has no closing quote");
}

void FPropertyTextReader::SkipSpace()
{
    while (!AtEnd() && BwPropertyTextReaderPrivate::IsSpace(Text[Pos]))
    {
        ++Pos;
    }
}

bool FPropertyTextReader::Consume(char Character)
{
    // Peek gives '\0' at the end of the text, which would match a '\0' asked for; the test for the
    // end keeps Pos from moving past the size.
    if (Peek() != Character || AtEnd())
    {
        return false;
    }
    ++Pos;
    return true;
}

FString FPropertyTextReader::DescribeHere() const
{
    if (AtEnd())
    {
        return "the end of the text";
    }
    constexpr size_t MaxShown = 20;
    const std::string_view Shown = Text.substr(Pos, MaxShown);
    // With 25 characters left the first 20 are shown, followed by "..."; with exactly 20 there are
    // no dots.
    return "\"" + FString(Shown) + (Text.size() - Pos > MaxShown ? "...\"" : "\"");
}

bool FPropertyTextReader::FailExpected(const char* What, FPropertyValueError& Error) const
{
    return Error.Failf("%s was expected, not %s", What, *DescribeHere());
}
