// The one-off happenings every machine runs: the game's sounds and effects, milestones, moments in one line, and
// the players' pings, quick chats and lines.
#include "BwLog.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/WorldSettings.h"
#include "Players/BwDrawingSubsystem.h"
#include "Players/BwGameState.h"
#include "Players/BwMatchHud.h"
#include "Players/BwPlayerState.h"
#include "Players/BwQuickChat.h"
#include "Profile/BwInterfaceSettings.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/BwThemedNames.h"
#include "UObject/Enum.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/Effects/BwEffectsSubsystem.h"

#include <algorithm>

namespace BwGameStateEventsLocal
{
// The player id of this machine's own player; none without a local player with a player state.
TOptional<int32> LocalPlayerId(const UWorld* World)
{
    // The first local controller found decides: if it has no player state yet, the search ends
    // there without an id, even when another local controller follows.
    for (TActorIterator<APlayerController> It(World); It; ++It)
    {
        if (It->IsLocalController())
        {
            return It->PlayerState ? TOptional<int32>(It->PlayerState->GetPlayerId()) : TOptional<int32>();
        }
    }
    return TOptional<int32>();
}

bool IsLocalPlayer(const UWorld* World, const int32 PlayerId)
{
    // An unset id matches nobody, so a dedicated server, or a joiner whose player state hasn't
    // arrived, treats every player as somebody else.
    const TOptional<int32> Local = LocalPlayerId(World);
    return Local.has_value() && *Local == PlayerId;
}

// What a quick chat is about, by the name this machine shows it under; empty for nothing nameable.
FString SubjectName(const AActor* About, const UObject* WorldContext)
{
    // The spec is read only after HasSpec has passed; a tower without one falls through both casts
    // and ends as an empty name.
    if (const ABwTowerBase* const Tower = Cast<ABwTowerBase>(About); Tower && Tower->HasSpec())
    {
        return BwGetTowerDisplayName(Tower->Spec, WorldContext);
    }
    if (const ABwEnemy* const Enemy = Cast<ABwEnemy>(About); Enemy && Enemy->Definition)
    {
        return BwGetEnemyDisplayName(*Enemy->Definition, WorldContext);
    }
    return FString();
}

// The piece of BwMomentText that depends on Count. It brings its own leading comma because it is
// appended straight after the name and wave: LifeLost with Count 1 gives ", 1 life", with 3 ", 3
// lives". A merge without a count adds nothing.
FString KindCount(const FBwMoment& Moment)
{
    switch (Moment.Kind)
    {
    case EBwMoment::LifeLost:
        return FString::Printf(", %d %s", Moment.Count, Moment.Count == 1 ? "life" : "lives");
    case EBwMoment::LowLives:
    case EBwMoment::LastLife:
        return FString::Printf(", %d left", Moment.Count);
    case EBwMoment::MergeMade:
    case EBwMoment::SignatureMade:
        return Moment.Count > 0 ? FString::Printf(", %d towers", Moment.Count) : FString();
    case EBwMoment::NewBest:
        return FString::Printf(", past %d", Moment.Count);
    default:
        return FString();
    }
}

// A moment's bBoss flag changes its meaning with the kind, and this is where the readings are put
// into words. NoteWaveEndScore relies on the same reading of GameOver, so a change here belongs
// there too.
const char* BossNote(const EBwMoment Kind)
{
    switch (Kind)
    {
    case EBwMoment::GameOver:
        return " (won)";
    case EBwMoment::MergeMade:
        return " (mega)";
    default:
        return " (boss)";
    }
}

// A game event's effect plays this big and this long; a milestone's bigger and for about three real seconds.
constexpr float GameEventEffectScale = 1.0f;
constexpr float GameEventEffectSeconds = 1.5f;
constexpr float MilestoneEffectScale = 4.0f;
constexpr float MilestoneEffectRealSeconds = 3.0f;
// Keeps the speed above zero, so an effect length multiplied by it never becomes zero: a 3-second
// burst still gets 0.03 game seconds.
constexpr float SlowestGameSpeed = 0.01f;

// Turns real seconds into game seconds by multiplication: at speed 2 the milestone's 3 real
// seconds become 6 game seconds, at 0.5 they become 1.5. Without a world or its settings the speed
// counts as 1.
float GameSpeedOf(const UWorld* World)
{
    const AWorldSettings* const Settings = World ? World->GetWorldSettings() : nullptr;
    return std::max(Settings ? Settings->GetEffectiveTimeDilation() : 1.0f, SlowestGameSpeed);
}
} // namespace BwGameStateEventsLocal

void ABwGameState::MulticastGameEvent_Implementation(const FName SlotId, const FVector_NetQuantize Location,
                                                     const bool bOnScreen)
{
    using namespace BwGameStateEventsLocal;
    if (UBwAudioSubsystem* const Audio = UBwAudioSubsystem::Get(this))
    {
        // An on-screen event hands over no location and stops before the effect; an event in the
        // world gives its spot to both sound and effect.
        Audio->PlaySound(SlotId, bOnScreen ? TOptional<FVector>() : TOptional<FVector>(Location), FBwTowerVolume());
    }
    if (bOnScreen)
    {
        return;
    }
    if (UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(this))
    {
        Effects->SpawnEffect(SlotId, Location, GameEventEffectScale, GameEventEffectSeconds);
    }
}

void ABwGameState::MulticastMilestone_Implementation(const int32 Wave)
{
    using namespace BwGameStateEventsLocal;
    if (IsNetMode(NM_DedicatedServer))
    {
        return;
    }
    if (UBwAudioSubsystem* const Audio = UBwAudioSubsystem::Get(this))
    {
        const FName Milestone("Game.Milestone");
        // Played once, ahead of the loop over controllers, so several local players don't stack
        // the sound. A theme without a milestone sound gets the victory sound instead.
        Audio->PlaySound(BwThemeHasSound(this, Milestone) ? Milestone : FName("Game.Victory"), {}, FBwTowerVolume());
    }
    // The effect bursts around each local player's view, and each local player's HUD throws its confetti.
    UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(this);
    // On a listen server this also meets the joiners' controllers, which the local check skips;
    // their own machines run this multicast for them.
    for (TActorIterator<APlayerController> It(GetWorld()); It; ++It)
    {
        if (!It->IsLocalController())
        {
            continue;
        }
        if (IBwMatchHud* const Hud = BwMatchHudOf(**It))
        {
            Hud->StartCelebration(Wave);
        }
        // Tested after the HUD call so that the celebration still runs on a machine without the
        // effects subsystem.
        if (!Effects)
        {
            continue;
        }
        FVector Where = FVector::ZeroVector;
        FRotator Facing;
        It->GetPlayerViewPoint(Where, Facing);
        // Effects run on game time: scaled by the game speed, the burst lasts the same real time at any speed.
        Effects->SpawnEffect("Game.Milestone", Where, MilestoneEffectScale,
                             MilestoneEffectRealSeconds * GameSpeedOf(GetWorld()));
    }
    UE_LOG(LogBwCore, Log, "Milestone: wave %d beaten.", Wave);
}

FString BwMomentName(const EBwMoment Kind)
{
    return StaticEnum<EBwMoment>()->GetNameStringByValue(static_cast<int64>(Kind));
}

// Builds the line piece by piece, leaving out what the moment doesn't carry. A MergeMade in wave
// 12 with Count 3, bBoss set, no player, What "A" and Other "B" reads "MergeMade wave 12, 3 towers
// (mega) (A) -> B".
FString BwMomentText(const FBwMoment& Moment)
{
    using namespace BwGameStateEventsLocal;
    FString Text = BwMomentName(Moment.Kind);
    if (Moment.Wave > 0)
    {
        Text += FString::Printf(" wave %d", Moment.Wave);
    }
    Text += KindCount(Moment);
    if (Moment.bBoss)
    {
        Text += BossNote(Moment.Kind);
    }
    if (Moment.Who)
    {
        Text += " by " + Moment.Who->GetPlayerName();
    }
    if (!Moment.What.IsEmpty())
    {
        Text += FString::Printf(" (%s)", *Moment.What);
    }
    if (!Moment.Other.IsEmpty())
    {
        Text += " -> " + Moment.Other;
    }
    return Text;
}

void ABwGameState::NoteWaveEndScore(const FBwMoment& Moment)
{
    // Index becomes the number of the wave that has just ended: the start of wave 5 gives 4, a
    // game won in wave 5 gives 5. Other moments, a lost game and the start of wave 1 leave it at 0
    // and record nothing.
    int32 Index = 0;
    if (Moment.Kind == EBwMoment::WaveStart)
    {
        Index = Moment.Wave - 1;
    }
    else if (Moment.Kind == EBwMoment::GameOver && Moment.bBoss)
    {
        Index = Moment.Wave;
    }
    if (Index <= 0)
    {
        return;
    }
    const size_t Wanted = static_cast<size_t>(Index);
    // Taken before the resize, because the gap loop needs to know where the old entries stopped.
    // With 2 entries and Index 5, the array grows to 5, slots 2 and 3 become -1 and slot 4 gets
    // the score. When the slot already exists, the loop doesn't run and the entry is overwritten.
    const size_t OldLength = ScoreAfterWave.size();
    if (ScoreAfterWave.size() < Wanted)
    {
        ScoreAfterWave.resize(Wanted, 0);
    }
    // Waves that ended without a record between the last one kept and this one are marked as having none.
    for (size_t Gap = OldLength; Gap + 1 < Wanted; ++Gap)
    {
        ScoreAfterWave[Gap] = -1;
    }
    // Wave numbers start at 1 and slots at 0. The value kept is this machine's copy of Score at
    // this instant.
    ScoreAfterWave[Wanted - 1] = Score;
    LastWaveEndScore = Score;
}

void ABwGameState::MulticastPing_Implementation(const int32 PlayerId, const int32 ColorIndex,
                                                const FVector_NetQuantize Location)
{
    // Only the log line is limited to other players' pings; ShowPing runs for the player's own too
    // and sorts out what they still need.
    if (!BwGameStateEventsLocal::IsLocalPlayer(GetWorld(), PlayerId))
    {
        UE_LOG(LogBwCore, Log, "Ping from player %d at (%.0f, %.0f).", PlayerId, Location.X, Location.Y);
    }
    ShowPing(PlayerId, ColorIndex, Location);
}

void ABwGameState::ShowPing(const int32 PlayerId, const int32 ColorIndex, const FVector& Location)
{
    if (IsNetMode(NM_DedicatedServer))
    {
        return;
    }
    // Comes before the own-player check, so the player who pinged hears the sound as well.
    if (UBwAudioSubsystem* const Audio = UBwAudioSubsystem::Get(this))
    {
        Audio->PlaySound(FName("Interface.Ping"), TOptional<FVector>(Location), FBwTowerVolume());
    }
    // The player's own ping showed on their screen when they made it.
    if (BwGameStateEventsLocal::IsLocalPlayer(GetWorld(), PlayerId))
    {
        return;
    }
    // Rules supplies the player colours and can still be null on a joiner until it has replicated;
    // the ping is then heard but not drawn.
    if (UBwDrawingSubsystem* const Drawing = UWorld::GetSubsystem<UBwDrawingSubsystem>(GetWorld()); Drawing && Rules)
    {
        Drawing->AddPing(Location, BwPlayerColour(Rules->PlayerColors, ColorIndex), PlayerId);
    }
}

void ABwGameState::MulticastQuickChat_Implementation(APlayerState* const Speaker, const uint8 Phrase,
                                                     const FVector_NetQuantize Where, AActor* const About)
{
    ABwPlayerState* const Player = Cast<ABwPlayerState>(Speaker);
    // Speaker can be null here when that actor isn't known on this machine yet. Phrase values from
    // BwNoQuickChatPhrase upwards stand for no phrase.
    if (!Player || Phrase >= BwNoQuickChatPhrase || IsNetMode(NM_DedicatedServer))
    {
        return;
    }
    // The subject's name is looked up on each machine rather than sent, so every player reads the
    // name their own machine shows. A missing subject gives an empty name.
    const FString Line = BwQuickChatLine(Phrase, BwGameStateEventsLocal::SubjectName(About, this));
    UE_LOG(LogBwCore, Log, "Quick chat from %s: %s", *Player->GetPlayerName(), *Line);
    // The speaker's own machine gets the sound but no second mark on the map, while the bubble is
    // added there as everywhere else.
    ShowPing(Player->GetPlayerId(), Player->ColorIndex, Where);
    AddSpeechBubble(Player, Line, Where, true, false);
}

void ABwGameState::MulticastDrawingPoints_Implementation(const int32 PlayerId, const int32 ColorIndex,
                                                         const int32 LineId, const TArray<FVector_NetQuantize>& Points)
{
    // The player's own line was drawn on their screen as they drew it.
    if (!Rules || BwGameStateEventsLocal::IsLocalPlayer(GetWorld(), PlayerId))
    {
        return;
    }
    UE_LOG(LogBwCore, Log, "Drawing from player %d: line %d, %d points.", PlayerId, LineId,
           static_cast<int32>(Points.size()));
    if (UBwDrawingSubsystem* const Drawing = UWorld::GetSubsystem<UBwDrawingSubsystem>(GetWorld()))
    {
        // The points arrive in the quantized network type, rounded to whole units, and are copied
        // into plain vectors for the drawing.
        Drawing->AddLinePoints(PlayerId, LineId, BwPlayerColour(Rules->PlayerColors, ColorIndex),
                               TArray<FVector>(Points.begin(), Points.end()));
    }
}
