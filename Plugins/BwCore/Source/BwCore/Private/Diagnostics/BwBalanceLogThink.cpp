/*
 * Turns one think of an AI seat into a "think" line of the balance log. The installed callback
 * looks up the log of the world it is handed at each call, so it keeps no log pointer beyond that
 * world's life, and a world without a log drops the event.
 */
#include "AI/BwThinkTrace.h"
#include "Diagnostics/BwBalanceLog.h"
#include "Diagnostics/BwDiagnosticFigures.h"
#include "Engine/World.h"
#include "FrameProfile/BwFrameProfile.h"
#include "Text/String.h"
#include "Json/JsonObject.h"

void UBwBalanceLog::WriteThinkEvent(const int32 Seat, const double MatchTime, const FBwThinkFingerprints& Fingerprints)
{
    const FBwScopedPhaseTimer Timer(EBwFramePhase::DeepLogWrite);
    if (LogPath.IsEmpty() || bClosed)
    {
        return;
    }
    const TSharedRef<FJsonObject> Line = BeginEvent("think", LastWave);
    Line->SetNumberField("ai", Seat);
    Line->SetNumberField("at", BwRoundDecimals(MatchTime, 2));
    // Eight hex digits, padded with zeros and kept as text: 255 gives "000000ff". Two fingerprints
    // can then be compared as plain strings.
    Line->SetStringField("towers", FString::Printf("%08x", Fingerprints.Towers));
    Line->SetStringField("stats", FString::Printf("%08x", Fingerprints.Stats));
    Line->SetStringField("purses", FString::Printf("%08x", Fingerprints.Purses));
    Line->SetStringField("enemies", FString::Printf("%08x", Fingerprints.Enemies));
    Line->SetStringField("match", FString::Printf("%08x", Fingerprints.Match));
    WriteLine(Line, true);
}

void BwInstallThinkTraceWriter()
{
    BwThinkTraceWriter() =
        [](UWorld& World, const int32 Seat, const double MatchTime, const FBwThinkFingerprints& Fingerprints)
    {
        if (UBwBalanceLog* const Log = UBwBalanceLog::Get(&World))
        {
            Log->WriteThinkEvent(Seat, MatchTime, Fingerprints);
        }
    };
}
