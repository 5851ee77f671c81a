// The small JSON reader of bytes (a .glb's JSON chunk): a document it takes is an object whose members pair
// names with values, nests at most 64 levels, and, written out again, reads back to the same tree (numbers to
// within rounding: the reader adds digits one by one).
#include "BwFuzz.h"
#include "Json/BwJsonValue.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace BwFuzzJsonValuePrivate
{
// Escapes the quote, the backslash and bytes below 0x20, which JSON doesn't allow bare in a
// string. Bytes from 0x80 up pass unchanged, so UTF-8 sequences stay whole.
void WriteString(const std::string& Text, std::string& Out)
{
    Out += '"';
    for (const char Char : Text)
    {
        // Where char is signed, a byte such as 0xC3 would be negative and count as below 0x20; the
        // unsigned copy keeps it out of the escape branch.
        const unsigned char Byte = static_cast<unsigned char>(Char);
        if (Char == '"' || Char == '\\')
        {
            Out += '\\';
            Out += Char;
        }
        else if (Byte < 0x20)
        {
            char Escape[8];
            std::snprintf(Escape, sizeof(Escape), "\\u%04x", Byte);
            Out += Escape;
        }
        else
        {
            Out += Char;
        }
    }
    Out += '"';
}

// False when the tree holds a number that JSON text can't carry (an infinity).
bool Write(const FBwJsonValue& Value, std::string& Out)
{
    switch (Value.Kind)
    {
    case EBwJsonKind::Null:
        Out += "null";
        return true;
    case EBwJsonKind::Bool:
        Out += Value.bBool ? "true" : "false";
        return true;
    case EBwJsonKind::Number:
    {
        // NaN is turned away here too. Either would print as a word such as "inf", which is no
        // JSON number.
        if (!std::isfinite(Value.Number))
        {
            return false;
        }
        char Number[40];
        // Seventeen significant digits are enough to tell any two doubles apart, so a difference
        // after rereading comes from the reading, not from this text.
        std::snprintf(Number, sizeof(Number), "%.17g", Value.Number);
        Out += Number;
        return true;
    }
    case EBwJsonKind::String:
        WriteString(Value.String, Out);
        return true;
    case EBwJsonKind::Array:
    case EBwJsonKind::Object:
    {
        const bool bObject = Value.Kind == EBwJsonKind::Object;
        Out += bObject ? '{' : '[';
        for (size_t Index = 0; Index < Value.Items.size(); ++Index)
        {
            if (Index > 0)
            {
                Out += ',';
            }
            if (bObject)
            {
                // Indexing Keys by the item's position needs one key for each item, which Check
                // establishes before the entry point calls Write.
                WriteString(Value.Keys[Index], Out);
                Out += ':';
            }
            // A false result passes up through all the enclosing levels and leaves Out half
            // written, so the caller must drop the text.
            if (!Write(Value.Items[Index], Out))
            {
                return false;
            }
        }
        Out += bObject ? '}' : ']';
        return true;
    }
    }
    return false;
}

// Returns the number of values in the tree, this one included, and checks the shape on the way
// down. {"a":[1,2]} gives 4: the object at depth 0, the array at 1 and two numbers at 2.
int32 Check(const FBwJsonValue& Value, const int32 Depth)
{
    BW_FUZZ_CHECK(Depth <= FBwJsonParser::MaxDepth + 1, "a value %d levels deep", Depth);
    if (Value.Kind == EBwJsonKind::Object)
    {
        BW_FUZZ_CHECK(Value.Keys.size() == Value.Items.size(), "%zu names for %zu members", Value.Keys.size(),
                      Value.Items.size());
    }
    else
    {
        BW_FUZZ_CHECK(Value.Keys.empty(), "names outside an object");
        BW_FUZZ_CHECK(Value.Kind == EBwJsonKind::Array || Value.Items.empty(), "items outside an array or object");
    }
    int32 Values = 1;
    for (const FBwJsonValue& Item : Value.Items)
    {
        Values += Check(Item, Depth + 1);
    }
    return Values;
}

void CheckSame(const FBwJsonValue& A, const FBwJsonValue& B)
{
    BW_FUZZ_CHECK(A.Kind == B.Kind, "kind %d read back as %d", static_cast<int32>(A.Kind), static_cast<int32>(B.Kind));
    BW_FUZZ_CHECK(A.bBool == B.bBool && A.String == B.String && A.Keys == B.Keys, "a value read back otherwise");
    // The tolerance is relative above 1 and absolute below it: 5000000 may come back 0.005 away,
    // 0.25 only 0.000000001 away.
    BW_FUZZ_CHECK(std::fabs(A.Number - B.Number) <= 1e-9 * std::fmax(1.0, std::fabs(A.Number)),
                  "%.17g read back as %.17g", A.Number, B.Number);
    // Has to come before the loop, which indexes B.Items by the size of A.Items.
    BW_FUZZ_CHECK(A.Items.size() == B.Items.size(), "%zu items read back as %zu", A.Items.size(), B.Items.size());
    for (size_t Index = 0; Index < A.Items.size(); ++Index)
    {
        CheckSame(A.Items[Index], B.Items[Index]);
    }
}
} // namespace BwFuzzJsonValuePrivate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    using namespace BwFuzzJsonValuePrivate;
    BwFuzz::FInput Input(Data, Size);
    const TArray<uint8> Bytes = Input.TakeRestBytes();
    FBwJsonValue Document;
    if (!FBwJsonParser::ParseDocument(Bytes.data(), Bytes.size(), Document))
    {
        return 0;
    }
    BW_FUZZ_CHECK(Document.Kind == EBwJsonKind::Object, "a document that isn't an object");
    // The count includes the document itself. Check also has to run before Write, which relies on
    // the pairing of names and members.
    BW_FUZZ_CHECK(Check(Document, 0) <= FBwJsonParser::MaxValues, "more values than the bound");
    std::string Written;
    if (!Write(Document, Written))
    {
        // A number that can't be written ends the run without a failure, since there is no text to
        // read back.
        return 0;
    }
    FBwJsonValue Again;
    BW_FUZZ_CHECK(FBwJsonParser::ParseDocument(reinterpret_cast<const uint8*>(Written.data()), Written.size(), Again),
                  "the written text reads back refused: %s", Written.c_str());
    CheckSame(Document, Again);
    return 0;
}
