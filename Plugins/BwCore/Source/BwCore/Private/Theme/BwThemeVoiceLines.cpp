/*
 * Mixes a theme's AI lines into a persona's by walking the text lists of FBwAILines through
 * reflection.
 */
#include "Theme/BwThemeVoiceLines.h"

#include "Rules/BwAITypes.h"
#include "Theme/BwThemeDataAsset.h"
#include "UObject/ContainerProperties.h"
#include "UObject/Property.h"
#include "UObject/ScriptStruct.h"

void BwApplyThemeAILines(FBwAILines& Lines, const UBwThemeDataAsset* const Theme)
{
    if (!Theme)
    {
        return;
    }
    // Every list of the lines, found through the structure's fields, so that a kind of line added later is
    // covered too.
    for (const FProperty* const Property : StaticStruct<FBwAILines>()->GetProperties())
    {
        const FArrayProperty* const List =
            Property->GetKind() == EPropertyKind::Array ? static_cast<const FArrayProperty*>(Property) : nullptr;
        // Only arrays of FText may pass, since the casts below treat the field's memory as
        // TArray<FText>.
        if (!List || List->GetInner()->GetKind() != EPropertyKind::Text)
        {
            continue;
        }
        TArray<FText>& Own = *Property->ContainerPtrToValuePtr<TArray<FText>>(&Lines);
        // The same property is applied to both structures, which pairs each list with its themed
        // counterpart.
        const TArray<FText>& Themed =
            *static_cast<const TArray<FText>*>(Property->ContainerPtrToValuePtr(&Theme->Voice.AILines));
        // An empty list marks a kind the persona doesn't use, so it must stay empty.
        if (Own.empty())
        {
            continue;
        }
        for (const FText& Line : Themed)
        {
            if (!Line.ToString().IsEmpty())
            {
                Own.push_back(Line);
            }
        }
    }
}
