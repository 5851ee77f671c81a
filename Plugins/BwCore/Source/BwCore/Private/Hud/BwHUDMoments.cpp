/*
 * Turns game moments into what the HUD shows about them: the caster's line, the banner, the count
 * of lost lives and the notices about players. OnGameEvent stamps a moment with wall time;
 * HandleMoment offers it to the caster's line first and then, by its kind, to one of the other
 * methods. They store texts, counts and start times and draw nothing, though a player notice also
 * plays a sound. DrawBanner, DrawCasterLine, DrawLifeLostFlash and DrawPlayerNotices later compare
 * those times with their own Now, so both sides must use the same clock.
 */
#include "HAL/PlatformTime.h"
#include "Hud/BwHUD.h"

#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "Hud/BwMatchTexts.h"
#include "Players/BwGameState.h"
#include "Players/BwMoment.h"
#include "Players/BwPlayerNotice.h"
#include "Theme/BwThemedNames.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"

namespace BwHUDMomentsLocal
{
// A caster's line stays at least this long before the next moment's replaces it; the game's end always does.
constexpr double CasterLineHoldSeconds = 2.5;
// Lives lost within this long of the last loss add up on the count.
constexpr double LifeLossRunSeconds = 1.6;
// Every hundredth wave has a celebration of its own in place of the banner.
constexpr int32 CelebratedWaveStep = 100;

// How long a banner stays, in seconds, and the text size its title grows to.
struct FBannerLook
{
    float Seconds;
    float TitleSize;
};
constexpr FBannerLook WaveStartBanner{2.2f, 2.6f};
constexpr FBannerLook WaveClearedBanner{1.4f, 1.8f};
constexpr FBannerLook MilestoneBanner{3.0f, 2.8f};
} // namespace BwHUDMomentsLocal

void ABwHUD::OnGameEvent(const FBwMoment& Moment)
{
    HandleMoment(Moment, GetClock().WallSeconds);
}

void ABwHUD::HandleMoment(const FBwMoment& Moment, const double Now)
{
    using namespace BwHUDMomentsLocal;
    // Before the switch, so that moments which fall to the default case can have a line too.
    NoteCasterLine(Moment, Now);
    switch (Moment.Kind)
    {
    case EBwMoment::WaveStart:
        ShowBanner(BwGetCaption("WaveStart", {Moment.Wave}, this), Moment.What, WaveStartBanner.Seconds,
                   WaveStartBanner.TitleSize, Now);
        break;
    case EBwMoment::WaveCleared:
        ShowBanner(BwGetCaption("WaveCleared", {}, this), FString(), WaveClearedBanner.Seconds,
                   WaveClearedBanner.TitleSize, Now);
        break;
    case EBwMoment::Milestone:
        // Wave 150 leaves 50 and gets the banner; wave 200 leaves 0 and gets none here.
        if (Moment.Wave % CelebratedWaveStep != 0)
        {
            ShowBanner(BwGetCaption("Milestone", {Moment.Wave}, this), FString(), MilestoneBanner.Seconds,
                       MilestoneBanner.TitleSize, Now);
        }
        break;
    case EBwMoment::LifeLost:
        NoteLifeLost(Moment, Now);
        break;
    case EBwMoment::PlayerLeft:
    case EBwMoment::PlayerTakenOver:
    case EBwMoment::PlayerBack:
        NotePlayerNotice(Moment, Now);
        break;
    default:
        break;
    }
}

void ABwHUD::NoteCasterLine(const FBwMoment& Moment, const double Now)
{
    using namespace BwHUDMomentsLocal;
    const ABwGameState* const GameState = BwGetGameState(GetWorld());
    const FString Line = BwCasterLine(Moment, GameState ? GameState->GetLives() : 0, CasterLineNumber);
    if (Line.IsEmpty())
    {
        return;
    }
    // A line set at 10.0 s holds off the others until 12.5 s. Those are dropped, not queued, and
    // leave the number and the time as they were.
    if (Now - CasterLineTime < CasterLineHoldSeconds && Moment.Kind != EBwMoment::GameOver)
    {
        return;
    }
    CasterLine = Line;
    ++CasterLineNumber;
    CasterLineTime = Now;
}

void ABwHUD::ShowBanner(const FString& Title, const FString& Subtitle, const float Seconds, const float TitleSize,
                        const double Now)
{
    BannerTitle = Title;
    BannerSubtitle = Subtitle;
    BannerStart = Now;
    BannerSeconds = Seconds;
    BannerTitleSize = TitleSize;
}

void ABwHUD::NoteLifeLost(const FBwMoment& Moment, const double Now)
{
    using namespace BwHUDMomentsLocal;
    // A loss of 2 at 10.0 s and of 1 at 11.0 s make 3. Each loss moves the time on, so another at
    // 12.5 s still adds to them.
    if (Now - LifeLostFlashTime < LifeLossRunSeconds)
    {
        // Saturating: a long run of leaks never turns the count negative.
        LifeLossCount = static_cast<int32>(
            std::min<int64>(static_cast<int64>(LifeLossCount) + Moment.Count, std::numeric_limits<int32>::max()));
    }
    else
    {
        LifeLossCount = Moment.Count;
    }
    LifeLostFlashTime = Now;
}

void ABwHUD::NotePlayerNotice(const FBwMoment& Moment, const double Now)
{
    // The player who came back is told so by their own screen, not by a notice about themselves.
    if (Moment.Kind == EBwMoment::PlayerBack && Moment.What.Equals(GetLocalPlayerName(), ESearchCase::IgnoreCase))
    {
        return;
    }
    FBwPlayerToast Notice;
    // No text for this moment means no notice and no sound.
    if (!FBwPlayerNotice::Text(Moment, Notice.Title, Notice.Body))
    {
        return;
    }
    Notice.bAccent = Moment.Kind == EBwMoment::PlayerTakenOver;
    Notice.Time = Now;
    PlayerNotices.push_back(std::move(Notice));
    // The newest is at the back, so the oldest give way.
    while (PlayerNotices.size() > static_cast<size_t>(MaxPlayerNotices))
    {
        PlayerNotices.erase(PlayerNotices.begin());
    }
    if (UBwAudioSubsystem* const Audio = UBwAudioSubsystem::Get(this))
    {
        Audio->PlaySound("Interface.Approval", {}, FBwTowerVolume());
    }
}

FString ABwHUD::GetLocalPlayerName() const
{
    const APlayerState* const PlayerState = PlayerOwner ? PlayerOwner->PlayerState.Get() : nullptr;
    return PlayerState ? PlayerState->GetPlayerName() : FString();
}
