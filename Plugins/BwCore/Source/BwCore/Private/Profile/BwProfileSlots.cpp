/*
 * Each slot name is worked out afresh from one command-line switch, whose value replaces the
 * profile's name outright but is only appended to the others through a shared helper.
 */
#include "Profile/BwProfileSlots.h"

#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

namespace BwProfileSlotsPrivate
{
// The switch's value; empty without the switch.
FString ReadProfileSlotSwitch()
{
    FString Value;
    // A switch given with no value leaves this empty too, so callers fall back to the usual names.
    FParse::Value(FCommandLine::Get(), "BwProfileSlot=", Value);
    return Value;
}
} // namespace BwProfileSlotsPrivate

FString BwPlayerProfileSlotName()
{
    const FString Value = BwProfileSlotsPrivate::ReadProfileSlotSwitch();
    return Value.IsEmpty() ? FString("BwPlayerProfile") : Value;
}

FString BwSlotNameWithProfileSwitch(const FString& BaseName)
{
    const FString Value = BwProfileSlotsPrivate::ReadProfileSlotSwitch();
    // With "-BwProfileSlot=T1", "BwBestScores" becomes "BwBestScores_T1".
    return Value.IsEmpty() ? BaseName : BaseName + "_" + Value;
}

FString BwScoreLedgerSlotName()
{
    return BwSlotNameWithProfileSwitch("BwScoreLedger");
}

FString BwBestScoresSlotName()
{
    return BwSlotNameWithProfileSwitch("BwBestScores");
}
