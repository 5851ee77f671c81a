#pragma once

#include "Delegates/Delegate.h"
#include "Math/Color.h"
#include "Styling/ButtonStyle.h"
#include "Text/String.h"
#include "Time/DateTime.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

class SWidget;

// Over the top of the title screen after the game closed unexpectedly in an earlier run: when and what went
// wrong, how many crashes wait, and whether their reports may go to the report server ("Send report", "Don't
// send"); without a server only where they are kept, and "OK". Takes no keyboard focus. Texts "BwCrashNotice".
class SBwCrashNotice : public SCompoundWidget
{
public:
    BW_BEGIN_ARGS(SBwCrashNotice)
    // The newest waiting crash's time (as the player's clock shows it) and message.
    BW_ARGUMENT(FDateTime, When)
    BW_ARGUMENT(FString, WhatWentWrong)
    BW_ARGUMENT(int32, WaitingCount, 1)
    // The first report server; empty when there is none.
    BW_ARGUMENT(FString, Server)
    BW_ARGUMENT(FLinearColor, AccentColor, 1.0f, 0.8f, 0.3f, 1.0f)
    BW_EVENT(FSimpleDelegate, OnSend)
    BW_EVENT(FSimpleDelegate, OnDontSend)
    BW_END_ARGS()

    void Construct(const FArguments& InArgs);

private:
    TSharedRef<SWidget> MakeButton(const FText& Label, const FSimpleDelegate& Action);

    FButtonStyle ButtonStyle;
};
