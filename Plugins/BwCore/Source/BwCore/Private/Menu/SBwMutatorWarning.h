#pragma once

#include "Containers/Containers.h"
#include "Styling/ButtonStyle.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

#include <span>

// "Start with mutators?": before a game with mutators is hosted, the chosen mutators by name, what joining
// players get and how points count, with Back and Start anyway. A press on the dimmed backdrop goes nowhere;
// Escape goes back. Texts "BwMutatorWarning".
class SBwMutatorWarning : public SCompoundWidget
{
public:
    BW_BEGIN_ARGS(SBwMutatorWarning)
    BW_ARGUMENT(FLinearColor, AccentColor, 1.0f, 0.8f, 0.3f, 1.0f)
    BW_ARGUMENT(TArray<FName>, Mutators)
    BW_EVENT(FSimpleDelegate, OnStart)
    BW_EVENT(FSimpleDelegate, OnBack)
    BW_END_ARGS()

    void Construct(const FArguments& InArgs);

    bool SupportsKeyboardFocus() const override { return true; }
    FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    // The wheel goes no further than the screen: what it covers never scrolls.
    FReply OnMouseWheel(const FGeometry&, const FPointerEvent&) override { return FReply::Handled(); }

private:
    FReply OnButtonClicked(const FSimpleDelegate& Action) const;

    FButtonStyle ButtonStyle;
    FButtonStyle SelectedButtonStyle;
    FSimpleDelegate OnBack;
    FSimpleDelegate OnStart;
};

// The notes on a list of mutators (texts "BwMutators"): what a game with them means for those who join, and how
// its points count; empty for none. A mutator's tip: its description and multiplier; empty for an unknown id.
FText BwMutatorJoinNote(std::span<const FName> Mutators);
FText BwMutatorScoreNote(std::span<const FName> Mutators);
FText BwMutatorTip(FName Mutator);
