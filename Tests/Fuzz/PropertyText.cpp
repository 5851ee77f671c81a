// The text form of reflected values (config values, change lines, map keys): the input's first line names a
// field of a structure or class ("BwFuzzEveryKind.Leaves", "/Script/BwCore.BwTowerStats.Range"; a leading "*"
// reads it as inside a structure), the rest is its text. What ImportText takes is exported, and the export imports back
// to a value that exports the same text.
#include "Serialization/PropertyText.h"
#include "BwFuzz.h"
#include "BwFuzzReflected.h"
#include "UObject/Class.h"
#include "UObject/Property.h"
#include "UObject/ScriptStruct.h"

namespace BwFuzzPropertyTextPrivate
{
const FProperty* FindField(FString Line, uint32& OutFlags)
{
    OutFlags = Line.RemoveFromStart("*") ? PPF_Delimited : PPF_None;
    int32 Dot = INDEX_NONE;
    if (!Line.FindLastChar('.', Dot))
    {
        return nullptr;
    }
    // A structure's field or a class's.
    const FString Owner = Line.Left(Dot);
    const UStruct* Struct = BwFuzz::FindStruct(Owner);
    if (!Struct)
    {
        Struct = UClass::FindClass(Owner);
    }
    return Struct ? Struct->FindPropertyByName(FName(Line.RightChop(Dot + 1))) : nullptr;
}
} // namespace BwFuzzPropertyTextPrivate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    BwFuzz::FInput Input(Data, Size);
    uint32 Flags = PPF_None;
    const FProperty* const Field = BwFuzzPropertyTextPrivate::FindField(Input.TakeLine(), Flags);
    if (!Field)
    {
        return 0;
    }
    {
        const FString Text = Input.TakeRestText();
        const FPropertyValueScope Value(*Field);
        FString Error;
        if (ImportText(*Field, Text, Value.Get(), Error, Flags))
        {
            const FString Exported = ExportText(*Field, Value.Get(), Flags);
            const FPropertyValueScope Again(*Field);
            BW_FUZZ_CHECK(ImportText(*Field, Exported, Again.Get(), Error, Flags),
                          "the export of %s imports back refused (%s): %s", *Field->GetName(), *Error, *Exported);
            const FString Reexported = ExportText(*Field, Again.Get(), Flags);
            BW_FUZZ_CHECK(Reexported.Equals(Exported, ESearchCase::CaseSensitive),
                          "%s imported back exports otherwise:\n%s\n%s", *Field->GetName(), *Exported, *Reexported);
        }
        else
        {
            BW_FUZZ_CHECK(!Error.IsEmpty(), "%s was refused without a reason", *Field->GetName());
        }
    }
    BwFuzz::CollectInputGarbage();
    return 0;
}
