#pragma once

#include "CoreTypes.h"
#include "Math/Box2D.h"
#include "Math/LinearColor.h"
#include "Math/Vector2D.h"
#include "Text/Name.h"
#include "Text/String.h"

// What a click on a HUD click area does; the numbers are fixed, the HUD's windows register them and the click
// handling carries them out (BwHUDClicks.cpp). Kind 0 takes the click and does nothing (a window's panel).
enum class EBwHudAction : uint8
{
    Panel = 0,
    PickTowerToBuild = 1,
    UpgradeSelected = 2,
    SellSelected = 3,
    SetTargeting = 4,
    ClearSelection = 5,
    CallNextWave = 6,
    TogglePause = 7,
    RestartNewWaves = 8,
    OpenOptions = 9,
    CloseOptions = 10,
    LeaveGame = 11,
    RestartFromFirstWave = 12,
    PickSelectedForCard = 13,
    ResetPickState = 14,
    MergeButton = 15,
    DragSpeed = 16,
    ApproveMerge = 17,
    DeclineMerge = 18,
    PickDeclineReason = 19,
    VoteYes = 20,
    VoteNo = 21,
    BuildLevelDown = 22,
    BuildLevelUp = 23,
    OpenSettings = 24,
    OpenReportPrompt = 25,
    OpenTowerBook = 26,
    UpgradeSelection = 27,
    UpgradeSelectionMax = 28,
    UpgradeSelectionWay = 29,
    SellSelection = 30,
    SellSelectionConfirmed = 31,
    CancelSellConfirm = 32,
    SelectListedTower = 33,
    SelectOwnListedTowers = 34,
    ClearMultiSelection = 35,
    MergeSelection = 36,
    DropTowerInHand = 37,
    CancelMerge = 38,
    ToggleWaves = 39,
    ToggleWavesToo = 40,
    OpenEnemyCard = 41,
    CycleBuildWay = 42,
    CrossOffSavings = 43,
    PickTowerWay = 44,
    KeepPlayingInSandbox = 45,
    ContinueAfterVictory = 46,
    ToggleReady = 47,
    StartNow = 48,
    OpenQuitConfirm = 49,
    QuitNow = 50,
    CloseQuitConfirm = 51,
    ToggleAutoStart = 52,
    TowerListEntry = 53,
    TowerWindowRow = 54,
    ToggleGraph = 55,
    ToggleCardPart = 56,
    ToggleGold = 57,
    ToggleLives = 58,
    ToggleFollowAction = 59,
    ToggleCasterView = 60,
    Predict = 61,
    ToggleStats = 62,
    SetStatsScope = 63,
    OpenPrompt = 64,
    AcceptPrompt = 65,
    DeclinePrompt = 66,
    WithdrawPrompt = 67,
    ToggleConversation = 68,
    AskForMore = 69,
    ClearPickedFoliage = 70,
    ForgetPickedFoliage = 71,
    MoveSelected = 72,
    CopyJoinCode = 73,
    CopyRunCode = 74,
    CopyDuelCode = 75,
    GiveGold = 76,
    GiveTower = 77,
    RestartSameWaves = 78,
    OpenSkills = 79,
    PickBarEnemy = 80,
    ToggleCombos = 81,
    ToggleSkills = 82,
    BeginFocusMark = 83,
    UseSurge = 84,
    TryUsePower = 85,
    TakeOutPart = 86,
    CloseInspected = 87,
    SoundFocus = 88,
    CloseSoundFocus = 89,
    DragVolume = 90,
    MuteVolume = 91,
    TargetingList = 92,
    ResetTowerSounds = 93,
    PickPact = 94,
    ShowAISkills = 95,
    TogglePlayers = 96,
    ChoicePopupOne = 97,
    ChoicePopupTwo = 98,
    SetTowerView = 99,
    ToggleExtraInfo = 100,
};

// The red of lives lost: the life-lost flash and the life history's losses.
inline const FLinearColor BwLossRed(1.0f, 0.14702727f, 0.19461782f, 1.0f);

// The point lies strictly inside the box (a point on its edge is not): how every HUD hit test is made.
inline bool BwStrictlyInside(const FBox2D& Box, const FVector2D& Point)
{
    return Box.bIsValid && Point.X > Box.Min.X && Point.X < Box.Max.X && Point.Y > Box.Min.Y && Point.Y < Box.Max.Y;
}

// One text WrapText wrapped, with what its lines depend on (the HUD's text scales and face), kept across frames.
struct FBwKeptWrap
{
    FString Text;
    float MaxWidth = 0.0f;
    float Size = 0.0f;
    float TextScale = 0.0f;
    float UIScale = 0.0f;
    float FaceScale = 0.0f;
    const void* Face = nullptr;
    TArray<FString> Lines;
    // When it was last asked for, on the HUD's count of asks: the least recent is the one replaced.
    uint64 LastAsked = 0;
};

// One click area of a frame: a rectangle, its action and argument, whether the control may be used, and the label
// of the button that registered it.
struct FBwClickArea
{
    FBox2D Box;
    uint8 Action = 0;
    int32 Arg = 0;
    bool bEnabled = true;
    FString Label;
};

// A named window placed this frame: where it went and how far the player's offset moved it.
struct FBwWindowRect
{
    FName Key;
    FBox2D Box;
    FVector2D AppliedOffset = FVector2D::ZeroVector;
};

// An area that takes the mouse wheel this frame: a plain window (no key, no scrolling) or a named scroll area.
struct FBwCoveredArea
{
    FName Key;
    FBox2D Box;
    float MaxScroll = 0.0f;
    float ScrollStep = 1.0f;
    // It takes only the wheel: the pointer over it still points into the world (a merge being set up).
    bool bWheelOnly = false;
};

// A window gliding to its place: where it stands and the HUD frame that last placed it.
struct FBwEasedWindow
{
    FVector2D Position = FVector2D::ZeroVector;
    uint64 Frame = 0;
    double Seconds = 0.0;
};

// The rows a scroll area shows: the largest first row, the first row shown and how many fit.
struct FBwScrollRows
{
    int32 MaxFirst = 0;
    int32 First = 0;
    int32 Visible = 0;
};

// The tower bar's slots for a number of towers.
struct FBwTowerBarLayout
{
    int32 Count = 1;
    float SlotWidth = 0.0f;
    float SlotHeight = 0.0f;
    float SlotScale = 0.0f;
    float Gap = 0.0f;
    float Margin = 0.0f;
    float Top = 0.0f;
    float TotalWidth = 0.0f;
};

// Where a card panel may stand this frame: its left edge, the top and bottom it must keep within, and the fewest
// lines a scrolling card shows.
struct FBwCardPanelRoom
{
    float X = 0.0f;
    float Top = 0.0f;
    float Bottom = 0.0f;
    int32 MinLines = 8;
};

// What a comparison of two towers adds besides their effective DPS (ABwHUD::AddComparisonLines).
struct FBwComparisonOptions
{
    // Every number row that changes, is new or is gone.
    bool bRows = false;
    // The rate the rows are figured at: how much faster something makes the tower work (1 for nothing).
    float RowsRate = 1.0f;
};

// A piece of the milestone's confetti.
struct FBwConfettiPiece
{
    // A share of the canvas width.
    float X = 0.0f;
    float Delay = 0.0f;
    // Canvas heights a second.
    float FallRate = 0.0f;
    float Sway = 0.0f;
    float Spin = 0.0f;
    // Before the interface scale.
    float Size = 0.0f;
    FLinearColor Colour;
};

// A toast: a short line in a small panel until its time runs out.
struct FBwToast
{
    FString Text;
    // Wall-clock seconds.
    double ExpiresAt = 0.0;
    FString TooltipTitle;
    FString TooltipBody;
};

// The HUD's clocks for one frame: the platform's wall clock, the world's game time, and the play time the HUD
// counts (undilated seconds of unpaused play), which measures how long the message line stays.
struct FBwHudClock
{
    double WallSeconds = 0.0;
    double WorldSeconds = 0.0;
    double PlaySeconds = 0.0;
    // The world's real time, which runs on while the game is paused.
    double RealSeconds = 0.0;
};

// A ring point rounded to whole units: the key of the HUD's ground heights (the three integers, so that two points
// never share a height by a hash collision).
struct FBwGroundKey
{
    int32 X = 0;
    int32 Y = 0;
    int32 Z = 0;
    bool operator==(const FBwGroundKey&) const = default;
};

struct FBwGroundKeyHash
{
    size_t operator()(const FBwGroundKey& Key) const noexcept
    {
        return (static_cast<size_t>(static_cast<uint32>(Key.X)) * 73856093u) ^
               (static_cast<size_t>(static_cast<uint32>(Key.Y)) * 19349663u) ^
               (static_cast<size_t>(static_cast<uint32>(Key.Z)) * 83492791u);
    }
};
