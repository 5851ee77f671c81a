/*
 * Looks up a theme's text by tower look, so that callers see blank and missing entries alike.
 */
#include "Rules/BwThemeVoice.h"

TOptional<FString> BwFindLookText(const TMap<EBwTowerRole, FString>& Texts, const EBwTowerRole Look)
{
    const auto Found = Texts.find(Look);
    if (Found == Texts.end())
    {
        return {};
    }
    FString Text = Found->second.TrimStartAndEnd();
    if (Text.IsEmpty())
    {
        return {};
    }
    return Text;
}
