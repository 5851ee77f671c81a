/*
 * Puts the test settings in the category the tests read back.
 */
#include "Config/ConfigTestTypes.h"

UBwConfigTestSettings::UBwConfigTestSettings()
{
    CategoryName = FName("Game");
}
