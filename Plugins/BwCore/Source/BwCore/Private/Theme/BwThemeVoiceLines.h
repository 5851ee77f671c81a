#pragma once

struct FBwAILines;
class UBwThemeDataAsset;

// Adds the theme's own AI lines to a persona's: every kind of line the persona already uses gets the theme's
// lines of that kind that aren't empty, after its own; a kind the persona doesn't use stays unused. Nothing
// without a theme.
void BwApplyThemeAILines(FBwAILines& Lines, const UBwThemeDataAsset* Theme);
