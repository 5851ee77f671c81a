#pragma once

#include "Containers/Containers.h"
#include "Delegates/Delegate.h"
#include "Text/String.h"
#include "Text/Text.h"
#include "Types/Attribute.h"

class IToolTip;
class SWidget;
struct FButtonStyle;

// The few ready-made controls every menu screen is built from, in the menu style.

// A menu button: the label in the bold menu font of the size, shrunk to fit a narrow button (never enlarged),
// in the style's foreground; a click plays "Interface.Click" first and then runs the handler (when bound).
// A null style is the menu's ordinary button style.
TSharedRef<SWidget> BwMakeMenuButton(const FText& Label, int32 FontSize, FSimpleDelegate OnClicked,
                                     const FButtonStyle* Style = nullptr, float HorizontalPadding = 18.0f);
// A tooltip of a title and a body on the solid panel; with bScaleWithText it grows with the player's text scale.
TSharedRef<IToolTip> BwMakeMenuTooltip(const FText& Title, const FText& Body, bool bScaleWithText);
// A section label: the bold font of size 13 in the muted colour, on one line.
TSharedRef<SWidget> BwMakeMutedText(const FText& Text);
// The content with a pulsing ring of light over it while Glowing says so (it takes no room).
TSharedRef<SWidget> BwWrapWithGlowRing(const TSharedRef<SWidget>& Content, TAttribute<bool> Glowing);

// A text made from a value and made again only when the value changes, so that a frame in which nothing changed
// formats nothing. Held by value in a widget's bound getter.
template <class ValueType>
class TBwCachedText
{
public:
    template <class MakeType>
    const FText& Get(const ValueType& Value, MakeType&& Make)
    {
        if (!bMade || !(Value == Last))
        {
            Last = Value;
            Text = Make(Value);
            bMade = true;
        }
        return Text;
    }

private:
    ValueType Last{};
    FText Text;
    bool bMade = false;
};

// A whole number as the menus show it (a tier's gold in the tower book): BwWholeNumberString's form, grouped
// below 10^12 and in the short scale from there.
FString BwWholeNumberText(double Value);
// A multiplier as the menus show it: a localised number with exactly two decimals ("1.50").
FText BwTwoDecimalsText(float Multiplier);
