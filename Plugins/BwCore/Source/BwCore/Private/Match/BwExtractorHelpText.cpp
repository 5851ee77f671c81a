/*
 * Fills the key's name and the kill count into one fixed help text; the arguments must keep the
 * order of the placeholders, the name for %s and then the number for %d.
 */
#include "Match/BwExtractorHelpText.h"

#include "Rules/BwGameRules.h"

FString BwExtractorHelpText(const FBwPlayerPowers& Powers, const FString& KeyName)
{
    return FString::Printf(
        "Press %s, then click a merged tower and pick a tower in its list: all of that kind comes out as its own "
        "tower, wherever you click, and the rest stays where it stood. Nothing is paid and nothing is lost: what "
        "comes out is worth what went in. Towers merged before this update can't be taken apart. Your towers' "
        "kills charge it (%d of them for the next one); everyone starts charged.",
        *KeyName, Powers.ExtractKills);
}
