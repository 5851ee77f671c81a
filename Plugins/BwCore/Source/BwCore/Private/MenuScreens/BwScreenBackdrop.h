#pragma once

#include "Containers/Containers.h"
#include "Types/Attribute.h"
#include "Types/Margin.h"

class SWidget;

// The outermost widget of a full-screen menu screen: black at 35 % over the whole viewport, taking every mouse
// press that reaches it so nothing behind the screen gets a click, with the screen's box centred on it. A box
// taller or wider than the viewport (a large interface size on a small window) is shrunk to fit, so its buttons
// stay in reach. The padding keeps the box off part of the viewport (the combos screen's dock).
TSharedRef<SWidget> BwMakeScreenBackdrop(const TSharedRef<SWidget>& Box, TAttribute<FMargin> Padding = FMargin());
