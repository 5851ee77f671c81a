/*
 * Reads a small JSON patch into a list of changes and writes them into rules objects. Parse checks
 * the form of the text and fills the list; Apply then asks the caller's resolver for the object
 * behind a change and hands the path and value to BwApplyRulesPatchField. Whether a target or path
 * exists shows up only in Apply. Both stop at the first failure, with a sentence for it in
 * OutError.
 */
#include "Profile/BwRulesPatch.h"

#include "Hash/Md5.h"
#include "Rules/BwPropertyPath.h"
#include "Json/JsonSerializer.h"

namespace BwRulesPatchPrivate
{
// Appends the change that one element of "changes" makes; false when the element lacks a part.
bool ReadChange(const TSharedPtr<FJsonValue>& Element, TArray<FBwRulesChange>& Changes)
{
    const TSharedPtr<FJsonObject>* Object = nullptr;
    if (!Element || !Element->TryGetObject(Object) || !*Object)
    {
        return false;
    }
    FString Target;
    FString Path;
    const TSharedPtr<FJsonValue> Value = (*Object)->TryGetField("value");
    // The types are tested before the reads, so a number given as "target" or "path" is refused
    // instead of being turned into text. Value must be set here because FBwRulesChange holds it as
    // a shared reference, which can't be null.
    if (!(*Object)->HasTypedField<EJson::String>("target") || !(*Object)->HasTypedField<EJson::String>("path") ||
        !Value)
    {
        return false;
    }
    (*Object)->TryGetStringField("target", Target);
    (*Object)->TryGetStringField("path", Path);
    Changes.push_back(FBwRulesChange{Target, Path, Value});
    return true;
}
} // namespace BwRulesPatchPrivate

bool FBwRulesPatch::Parse(const FString& Text, FBwRulesPatch& OutPatch, FString& OutError)
{
    // Starting from an empty patch keeps changes of an earlier read out. After a failure the patch
    // may still hold the changes read before it, so use it only when Parse returned true.
    OutPatch = FBwRulesPatch();
    TSharedPtr<FJsonObject> Document;
    if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Document) || !Document)
    {
        OutError = "the patch isn't JSON";
        return false;
    }
    // A tag that is no string doesn't fail the patch; the label just stays empty.
    if (Document->HasTypedField<EJson::String>("tag"))
    {
        Document->TryGetStringField("tag", OutPatch.Tag);
    }
    const TArray<TSharedPtr<FJsonValue>>* Elements = nullptr;
    if (!Document->TryGetArrayField("changes", Elements) || !Elements)
    {
        OutError = "the patch has no \"changes\" list";
        return false;
    }
    int32 Number = 0;
    for (const TSharedPtr<FJsonValue>& Element : *Elements)
    {
        // Counted before the read, so the message numbers the changes from 1.
        ++Number;
        if (!BwRulesPatchPrivate::ReadChange(Element, OutPatch.Changes))
        {
            OutError = FString::Printf("change %d needs a \"target\", a \"path\" and a \"value\"", Number);
            return false;
        }
    }
    return true;
}

bool FBwRulesPatch::Apply(const TFunction<UObject*(const FBwRulesChange&)>& ResolveTarget, TArray<FString>& OutNotes,
                          FString& OutError) const
{
    for (const FBwRulesChange& Change : Changes)
    {
        // A resolver that isn't set counts as finding no target. It is asked anew for each change,
        // even when several name the same target.
        UObject* const Target = ResolveTarget ? ResolveTarget(Change) : nullptr;
        if (!Target)
        {
            OutError = FString::Printf("%s: no such target as \"%s\"", *Change.Path, *Change.Target);
            return false;
        }
        FString Note;
        FString Error;
        if (!BwApplyRulesPatchField(*Target, Change.Path, Change.Value, Note, Error))
        {
            OutError = FString::Printf("%s (on %s)", *Error, *Change.Target);
            return false;
        }
        OutNotes.push_back(FString::Printf("%s: %s", *Change.Target, *Note));
    }
    return true;
}

FString FBwRulesPatch::Fingerprint(const FString& Text)
{
    // Eight hexadecimal digits are 32 bits, enough to tell runs apart but no proof that two texts
    // are equal. The raw text is hashed, so a changed blank gives another label even when the
    // changes are the same.
    return FMD5::HashAnsiString(Text).Left(8);
}
