/*
 * Chooses what an AI seat says, paces it in real time and hands it to the game state to multicast.
 * TrySay decides whether a line may go out, PickLine deals one from a shuffled order kept per
 * list, and Say sends it. SayWithReason is a second way out that bypasses Say and has its own
 * gate. Both measure the gap from LastLineTime, which SerializeSilence carries across a save.
 */
#include "AI/BwAIPlayer.h"
#include "BwLog.h"
#include "Engine/World.h"
#include "Players/BwFillBlanks.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Players/BwSpeech.h"
#include "Profile/BwPlayerSettings.h"
#include "Serialization/Archive.h"
#include "WorldActors/BwTowerBase.h"

#include <cmath>
#include <utility>

namespace BwAIPlayerSpeechPrivate
{
bool IsQuiet()
{
    return FBwPlayerSettings::Get().AIChatter == EBwAIChatter::Quiet;
}

// The gap between unforced lines: the personality's, halved for a chatty player.
double LineGapOf(const FBwAIPersonality& Personality)
{
    const double Gap = static_cast<double>(Personality.LineGap);
    return FBwPlayerSettings::Get().AIChatter == EBwAIChatter::Chatty ? Gap * 0.5 : Gap;
}

double GetRealTime(const UWorld* const World)
{
    return World ? World->GetRealTimeSeconds() : 0.0;
}
} // namespace BwAIPlayerSpeechPrivate

double ABwAIPlayer::GetSilence() const
{
    return BwAIPlayerSpeechPrivate::GetRealTime(GetWorld()) - LastLineTime;
}

void ABwAIPlayer::SerializeSilence(FArchive& Ar)
{
    // A resumed game's real clock starts again from nothing: what carries over is how long the seat has been quiet.
    double Silence = GetSilence();
    Ar << Silence;
    // A silence that is not finite is dropped: a NaN in LastLineTime would make the gap test in
    // TrySay false from then on.
    if (Ar.IsLoading() && !Ar.IsError() && std::isfinite(Silence))
    {
        // A silence of 12 loaded at clock 3 sets LastLineTime to -9, so GetSilence gives 12 again.
        LastLineTime = BwAIPlayerSpeechPrivate::GetRealTime(GetWorld()) - Silence;
    }
}

int32 ABwAIPlayer::FindLineList(const TArray<FText>& Lines) const
{
    // A list is known by which list of the personality it is, so equal texts in two lists keep their own orders.
    const TArray<FText>* const First = &Personality.Lines.GoodMove;
    // Walks FBwAILines as a row of lists, so that struct must hold nothing but text lists, with
    // GoodMove first. Lists from elsewhere give -1 and share one order in PickLine.
    const TArray<FText>* const End = First + sizeof(FBwAILines) / sizeof(TArray<FText>);
    const TArray<FText>* const List = &Lines;
    return List >= First && List < End ? static_cast<int32>(List - First) : -1;
}

const TArray<FText>* ABwAIPlayer::GetLineList(const int32 Index) const
{
    const TArray<FText>* const First = &Personality.Lines.GoodMove;
    const int32 Count = static_cast<int32>(sizeof(FBwAILines) / sizeof(TArray<FText>));
    return Index >= 0 && Index < Count ? First + Index : nullptr;
}

// bForce skips the quiet setting and the gap, but a line list, game state and player state are
// still required.
bool ABwAIPlayer::TrySay(const TArray<FText>& Lines, const TMap<FString, FString>& Blanks,
                         const TOptional<FVector>& Location, const bool bForce)
{
    using namespace BwAIPlayerSpeechPrivate;
    if (Lines.empty() || !BwGetGameState(GetWorld()) || !GetAIPlayerState())
    {
        return false;
    }
    if (!bForce && (IsQuiet() || GetSilence() < LineGapOf(Personality)))
    {
        return false;
    }
    Say(PickLine(Lines, Blanks), Location);
    return true;
}

// Deals each line of a list once, in shuffled order, before any comes round again.
FString ABwAIPlayer::PickLine(const TArray<FText>& Lines, const TMap<FString, FString>& Blanks)
{
    if (Lines.empty())
    {
        return FString();
    }
    const int32 Count = static_cast<int32>(Lines.size());
    const int32 Key = FindLineList(Lines);
    TArray<int32>& Order = LineOrders[Key];
    int32& Cursor = LineCursors[Key];
    const bool bFits = static_cast<int32>(Order.size()) == Count;
    // An order whose length differs from the list's cannot index it, so it is rebuilt just like
    // one that is used up.
    if (!bFits || Cursor >= Count || Cursor < 0)
    {
        const int32 Previous = bFits && Cursor >= 1 ? Order[static_cast<size_t>(Cursor - 1)] : -1;
        Order.resize(static_cast<size_t>(Count));
        for (int32 Index = 0; Index < Count; ++Index)
        {
            Order[static_cast<size_t>(Index)] = Index;
        }
        for (int32 K = Count - 1; K >= 1; --K)
        {
            // The cast rounds down to 0..K; the min below covers a fraction of exactly 1, which
            // would give K + 1.
            const int32 J = static_cast<int32>(Random.GetFraction() * static_cast<float>(K + 1));
            std::swap(Order[static_cast<size_t>(K)], Order[static_cast<size_t>(std::min(J, K))]);
        }
        // Keeps the last line of the old order from opening the new one. With 4 lines and a
        // fraction of 0.5, slot 0 swaps with slot 2.
        if (Count > 1 && Order[0] == Previous)
        {
            const int32 J = static_cast<int32>(Random.GetFraction() * static_cast<float>(Count - 1));
            std::swap(Order[0], Order[static_cast<size_t>(std::min(J + 1, Count - 1))]);
        }
        Cursor = 0;
    }
    const int32 Index = Order[static_cast<size_t>(Cursor)];
    ++Cursor;
    return BwFillBlanks(Lines[static_cast<size_t>(Index)].ToString(), Blanks);
}

void ABwAIPlayer::Say(const FString& Text, const TOptional<FVector>& Location)
{
    ABwGameState* const State = BwGetGameState(GetWorld());
    ABwPlayerState* const Player = GetAIPlayerState();
    if (Text.IsEmpty() || !State || !Player)
    {
        return;
    }
    LastLineTime = BwAIPlayerSpeechPrivate::GetRealTime(GetWorld());
    UE_LOG(LogBwCore, Log, "%s says: %s", *Player->GetPlayerName(), *Text);
    // The zero vector is only a filler; the has_value flag sent with it tells whether there is a
    // place.
    const FVector Where = Location.value_or(FVector::ZeroVector);
    if (AskContext.Ask != 0 && AskContext.AskedOf.IsValid())
    {
        State->MulticastSayAsk(Player, Text, Where, Location.has_value(), AskContext.AskedOf.Get(), AskContext.Ask,
                               AskContext.PlanId, AskContext.Into.Get(), AskContext.From.Get());
        return;
    }
    State->MulticastSay(Player, Text, Where, Location.has_value(), false);
}

void ABwAIPlayer::SayWithReason(const FString& Line, const FVector& Location, const FString& Reason)
{
    using namespace BwAIPlayerSpeechPrivate;
    ABwGameState* const State = BwGetGameState(GetWorld());
    ABwPlayerState* const Player = GetAIPlayerState();
    if (Line.IsEmpty() || !State || !Player || IsQuiet())
    {
        return;
    }
    // Only the latest reason is remembered, so an older one may be given again once another has
    // come between.
    if (Personality.bExplains && !Reason.IsEmpty() && !Reason.Equals(LastReason, ESearchCase::IgnoreCase) &&
        GetSilence() >= LineGapOf(Personality))
    {
        const FString Text = Line + ": " + Reason + ".";
        State->MulticastSay(Player, Text, Location, true, false);
        LastLineTime = GetRealTime(GetWorld());
        LastReason = Reason;
        UE_LOG(LogBwCore, Log, "%s says: %s", *Player->GetPlayerName(), *Text);
        return;
    }
    if (State->bWatching || FBwPlayerSettings::Get().AIChatter == EBwAIChatter::Chatty)
    {
        // The bare line leaves LastLineTime alone, so it does not hold back the next spoken one.
        State->MulticastSay(Player, Line, Location, true, true);
    }
}
