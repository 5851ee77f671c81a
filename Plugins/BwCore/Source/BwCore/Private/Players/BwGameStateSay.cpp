// Lines said in the match: every machine keeps the last few as bubbles and a bounded conversation of them, with
// the ask a line may carry for one player.
#include "BwLog.h"
#include "Engine/World.h"
#include "GameFramework/PlayerState.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Players/BwSpeech.h"
#include "WorldActors/Audio/BwAIVoices.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>

namespace BwGameStateSayLocal
{
// Drops the oldest entries past the cap.
template <typename T>
void KeepNewest(TArray<T>& Entries, const int32 Cap)
{
    // New entries go in at the back, so the excess at the front is the oldest; 12 entries under a
    // cap of 10 lose the first two. Erasing moves the rest down, so no reference into the array
    // may be used afterwards.
    if (static_cast<int32>(Entries.size()) > Cap)
    {
        Entries.erase(Entries.begin(), Entries.begin() + (static_cast<int32>(Entries.size()) - Cap));
    }
}
} // namespace BwGameStateSayLocal

// Adds a bubble and its chat line as a pair, each at the back of its array, so a caller can
// complete them through back(). A dedicated server adds neither, which a caller has to check
// before it touches back().
void ABwGameState::AddSpeechBubble(APlayerState* const Speaker, const FString& Line, const FVector& Where,
                                   const bool bOverTower, const bool bAside)
{
    if (IsNetMode(NM_DedicatedServer))
    {
        return;
    }
    const ABwPlayerState* const Player = Cast<ABwPlayerState>(Speaker);
    FBwSpeechBubble& Bubble = SpeechBubbles.emplace_back();
    Bubble.SpeakerName = Speaker ? Speaker->GetPlayerName() : FString("AI");
    Bubble.ColourSlot = Player ? Player->ColorIndex : 0;
    Bubble.Line = Line;
    Bubble.Where = Where;
    Bubble.bOverTower = bOverTower;
    Bubble.bAside = bAside;
    Bubble.Speaker = Speaker;
    const UWorld* const World = GetWorld();
    // Real time rather than game time, so a bubble's age goes on counting through a pause or a
    // change of game speed.
    Bubble.Time = World ? World->GetRealTimeSeconds() : 0.0;
    FBwChatLine& Chat = ChatLog.emplace_back();
    Chat.Speaker = Bubble.SpeakerName;
    Chat.ColourIndex = Bubble.ColourSlot;
    Chat.Text = Line;
    Chat.bHidden = bAside;
    // A speaker without a player state of the game's own gets colour slot 0, which a real player
    // may also have; this flag tells the two apart.
    Chat.bNoColour = Player == nullptr;
    Chat.SpeakerState = Speaker;
    // The counter goes on when old lines are dropped, so it shows that a line was added even when
    // the log is at its cap and its size stays the same.
    Chat.Serial = NextChatSerial++;
    // Trimming comes last because it would invalidate the Bubble and Chat references used above.
    BwGameStateSayLocal::KeepNewest(SpeechBubbles, BwMaxSpeechBubbles);
    BwGameStateSayLocal::KeepNewest(ChatLog, BwMaxChatLines);
}

const FBwSpeechBubble* ABwGameState::GetLatestMoveBubble() const
{
    // Walks from the newest bubble back, so the first match is the latest. The pointer returned
    // leads into SpeechBubbles and must not be kept past the next bubble added.
    for (auto It = SpeechBubbles.rbegin(); It != SpeechBubbles.rend(); ++It)
    {
        if (It->bOverTower && !It->bAside)
        {
            return &*It;
        }
    }
    return nullptr;
}

void ABwGameState::AddLessonBubble(const FString& Label, const FString& Line, const FVector& Where,
                                   const bool bOverTower)
{
    AddSpeechBubble(nullptr, Line, Where, bOverTower, false);
    // Empty on a dedicated server, where the call above added nothing. Elsewhere back() is the
    // bubble just added, whose "AI" name from the null speaker gives way to the label in both
    // arrays.
    if (SpeechBubbles.empty())
    {
        return;
    }
    SpeechBubbles.back().SpeakerName = Label;
    SpeechBubbles.back().bLesson = true;
    ChatLog.back().Speaker = Label;
}

// Takes in one said line on this machine. An aside stops once it is recorded, so it is neither
// logged, broadcast to OnAISaid nor spoken.
void ABwGameState::MulticastSay_Implementation(APlayerState* const Speaker, const FString& Line,
                                               const FVector_NetQuantize Where, const bool bOverTower,
                                               const bool bAside)
{
    if (Line.IsEmpty() || IsNetMode(NM_DedicatedServer))
    {
        return;
    }
    AddSpeechBubble(Speaker, Line, Where, bOverTower, bAside);
    if (bAside)
    {
        return;
    }
    if (!HasAuthority())
    {
        UE_LOG(LogBwCore, Verbose, "Heard %s: %s", Speaker ? *Speaker->GetPlayerName() : "AI", *Line);
    }
    if (Speaker)
    {
        // Listeners get a place only for a line said over a tower; for others it is the zero
        // vector, although the bubble keeps the real one.
        OnAISaid.Broadcast(Speaker, Line, bOverTower ? FVector(Where) : FVector::ZeroVector, bAside);
    }
    // An AI teammate's line is heard too where its voice has a clip of it.
    const ABwPlayerState* const Player = Cast<ABwPlayerState>(Speaker);
    UBwAIVoices* const Voices = Player && !Player->AIVoice.IsEmpty() ? UBwAIVoices::Get(this) : nullptr;
    if (Voices)
    {
        Voices->SpeakLine(Player->AIVoice, Line);
    }
}

// Says the line through the other method's body, not through its multicast, so it is added on this
// machine alone and is not sent out a second time.
void ABwGameState::MulticastSayAsk_Implementation(APlayerState* const Speaker, const FString& Line,
                                                  const FVector_NetQuantize Where, const bool bOverTower,
                                                  APlayerState* const AskedOf, const uint8 Ask, const int32 PlanId,
                                                  ABwTowerBase* const Into, ABwTowerBase* const From)
{
    const int64 Before = NextChatSerial;
    MulticastSay_Implementation(Speaker, Line, Where, bOverTower, false);
    // Only the line this call added takes the ask; one that added nothing (an empty line) leaves the last alone.
    if (NextChatSerial == Before || Ask > BwAskMerge)
    {
        return;
    }
    // Trimming takes from the front, so back() is still the line this call added. Bubble and chat
    // line carry the same ask under different names: Into is TowerA and From is TowerB.
    FBwSpeechBubble& Bubble = SpeechBubbles.back();
    Bubble.Ask = Ask;
    Bubble.AskedOf = AskedOf;
    Bubble.PlanId = PlanId;
    Bubble.Into = Into;
    Bubble.From = From;
    FBwChatLine& Chat = ChatLog.back();
    Chat.Kind = Ask;
    Chat.Addressee = AskedOf;
    Chat.AskId = PlanId;
    Chat.TowerA = Into;
    Chat.TowerB = From;
}
