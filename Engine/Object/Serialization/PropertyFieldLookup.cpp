/*
 * Finds a reflected field by a name that comes from outside the program, either exactly but for
 * case or loosely. The loose search folds the wanted name once, then folds each field's name in
 * turn and compares the two. Both searches walk GetProperties in order, so that order decides
 * which field is returned when several would match.
 */
#include "Serialization/PropertyFieldLookup.h"

#include "UObject/Property.h"
#include "UObject/Struct.h"

namespace PropertyFieldLookupPrivate
{
// Underscores dropped, A to Z lower-cased: health_growth, HealthGrowth and HEALTHGROWTH fold alike.
FString FoldFieldName(const FString& Name)
{
    FString Folded;
    Folded.Reserve(Name.Len());
    for (int32 Index = 0; Index < Name.Len(); ++Index)
    {
        const char Character = Name[Index];
        if (Character == '_')
        {
            continue;
        }
        Folded.AppendChar(Character >= 'A' && Character <= 'Z' ? static_cast<char>(Character - 'A' + 'a') : Character);
    }
    return Folded;
}

bool MatchesLoosely(const FProperty& Field, const FString& FoldedName)
{
    const FString FoldedField = FoldFieldName(Field.GetName());
    if (FoldedField.Equals(FoldedName))
    {
        return true;
    }
    // bAuraGlobal folds to "bauraglobal"; without its first letter that is "auraglobal", the
    // folded form of Aura_Global. The length test keeps a bool named just "b" from matching an
    // empty name.
    return Field.GetKind() == EPropertyKind::Bool && FoldedField.Len() > 1 && FoldedField[0] == 'b' &&
           FoldedField.RightChop(1).Equals(FoldedName);
}
} // namespace PropertyFieldLookupPrivate

const FProperty* FindFieldIgnoringCase(const UStruct& Struct, const FString& Name)
{
    // A struct has tens of fields and a file names most of them: the length tells most names apart before
    // their letters are compared.
    const int32 Length = Name.Len();
    for (const FProperty* Field : Struct.GetProperties())
    {
        const FString& FieldName = Field->GetName();
        if (FieldName.Len() == Length && FieldName.Equals(Name, ESearchCase::IgnoreCase))
        {
            return Field;
        }
    }
    return nullptr;
}

const FProperty* FindFieldByLooseName(const UStruct& Struct, const FString& Name, const FProperty*& OutSecondMatch)
{
    using namespace PropertyFieldLookupPrivate;
    const FString FoldedName = FoldFieldName(Name);
    const FProperty* Found = nullptr;
    OutSecondMatch = nullptr;
    for (const FProperty* const Field : Struct.GetProperties())
    {
        if (!MatchesLoosely(*Field, FoldedName))
        {
            continue;
        }
        // A second match is enough to show that the name is ambiguous, so the search ends there
        // and further matches go unreported. Found stays the first.
        if (Found)
        {
            OutSecondMatch = Field;
            break;
        }
        Found = Field;
    }
    return Found;
}
