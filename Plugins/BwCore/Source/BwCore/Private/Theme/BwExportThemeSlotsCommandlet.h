#pragma once

#include "Commandlets/Commandlet.h"
#include "UObject/ObjectMacros.h"

#include "BwExportThemeSlotsCommandlet.generated.h"

// "Brambleward -run=BwExportThemeSlots [-Rules=<object path>] [-Markdown=<file>] [-Json=<file>] [-Check]" publishes
// the theme slot registry of the rules (the default game mode's unless named) as docs/THEME_ASSETS.md and
// Saved/ThemeSlots/theme_slots.json; with -Check it only confirms that the Markdown document still matches and
// writes nothing. One line in LogBwThemeSlots; exit code 0 on success, 1 otherwise.
UCLASS()
class UBwExportThemeSlotsCommandlet : public UCommandlet
{
    GENERATED_BODY()
public:
    UBwExportThemeSlotsCommandlet();
    int32 Main(const FString& Params) override;
};
