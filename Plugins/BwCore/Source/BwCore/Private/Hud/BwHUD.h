#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Delegates/DelegateHandle.h"
#include "GameFramework/HUD.h"
#include "Text/String.h"
#include "UObject/WeakObjectPtr.h"

#include "BwHUD.generated.h"

class ABwGameState;
struct FBwMoment;

// A player coming, going or handed to the AI, as the HUD lists it.
struct FBwHudPlayerNotice
{
    FString Title;
    FString Body;
    bool bTakenOver = false;
    // Real-time seconds when it came.
    double Time = 0.0;
};

// The in-match heads-up display of one local player, owned by that player's controller. It turns the match's
// moments into what the player reads (the big banner, the caster's line, the lives lost close together added
// up, the notices of players coming and going) and draws them over the world each rendered frame. Its logic
// runs in headless matches too; there it only never draws. Times are the platform's real-time seconds.
UCLASS(Transient)
class ABwHUD : public AHUD
{
    GENERATED_BODY()
public:
    ABwHUD();

    // Listens to the world's game state's moments, once there is one.
    void BeginPlay() override;
    // Stops listening.
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    // Keeps listening to the current game state: a joiner's arrives after its HUD.
    void Tick(float DeltaSeconds) override;
    // The frame: its set-up, then the banner, the caster's line, the life-loss count and the notices.
    void DrawHUD() override;

    // Listens to this game state's moments (and no longer to the last one's); nothing for the same one.
    void BindMoments(ABwGameState* GameState);
    // A moment the game state passed on, arriving now.
    void OnMoment(const FBwMoment& Moment);
    // A moment arriving at Now: the caster's line, then what its kind shows.
    void HandleMoment(const FBwMoment& Moment, double Now);

    // The interface scale for a canvas of that height and the player's interface scale: the screen's factor
    // (height over 1080, within 0.5 to 2) times the player's scale times 1.3.
    static float ComputeUIScale(float CanvasHeight, float InterfaceScale);

    // ---- Frame values
    // Every length of every window is multiplied by it.
    float UIScale = 1.0f;

    // ---- The banner: a new one replaces the one shown
    FString BannerTitle;
    // May be empty.
    FString BannerSubtitle;
    // When it appeared; negative for no banner.
    double BannerStart = -1.0;
    float BannerSeconds = 0.0f;
    float BannerTitleSize = 1.0f;

    // ---- The caster's line
    FString CasterLine;
    double CasterLineTime = -1000.0;
    // Goes up with each line shown and picks among a moment's wordings.
    int32 CasterLineNumber = 0;

    // ---- The lives lost close together, added up
    double LifeLossTime = -1000.0;
    int32 LifeLossCount = 0;

    // ---- Players coming and going, oldest first, at most MaxPlayerNotices
    static constexpr int32 MaxPlayerNotices = 4;
    TArray<FBwHudPlayerNotice> PlayerNotices;

    // The game state whose moments the HUD hears, and that binding.
    TWeakObjectPtr<ABwGameState> MomentGameState;
    FDelegateHandle MomentHandle;

private:
    void NoteCasterLine(const FBwMoment& Moment, double Now);
    void ShowBanner(const FString& Title, const FString& Subtitle, float Seconds, float TitleSize, double Now);
    void NoteLifeLost(const FBwMoment& Moment, double Now);
    void NotePlayerNotice(const FBwMoment& Moment, double Now);
    // The local player's name; empty without a player state.
    FString GetLocalPlayerName() const;

    void DrawBanner(double Now);
    void DrawCasterLine(double Now);
    void DrawLifeLossCount(double Now);
    void DrawPlayerNotices(double Now);
};
