#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Delegates/DelegateHandle.h"
#include "Engine/Canvas.h"
#include "GameFramework/HUD.h"
#include "Hud/BwAskRecord.h"
#include "Hud/BwCardLine.h"
#include "Hud/BwControlsHelpRows.h"
#include "Hud/BwForecastChips.h"
#include "Hud/BwHudChip.h"
#include "Hud/BwHudTypes.h"
#include "Hud/BwInterfacePalette.h"
#include "Hud/BwLifeRows.h"
#include "Hud/BwMarkNumber.h"
#include "Hud/BwNumberRows.h"
#include "Hud/BwPlayerRows.h"
#include "Hud/BwPrediction.h"
#include "Hud/BwTowerWindowRows.h"
#include "Math/LinearColor.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Players/BwMatchHud.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "Time/DateTime.h"
#include "TowerNumbers/BwMergeReason.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

#include <functional>
#include <unordered_map>
#include <utility>

#include "BwHUD.generated.h"

class ABwEnemy;
class ABwModelPreview;
class UBwEnemyDefinition;
class ABwFoliage;
class ABwGameState;
class ABwPlayerController;
class ABwPlayerState;
class UWorld;
class ABwTowerBase;
class IOnlineServices;
class APlayerState;
class UBwGameRules;
class UBwThemeDataAsset;
class UFont;
class UMaterialInterface;
class UStaticMesh;
class UTexture2D;
struct FBwCardBuilder;
struct FBwCardGroupEntry;
struct FBwCosmetics;
struct FBwDifficulty;
struct FBwDrawnPing;
struct FBwForecastWave;
struct FBwShareCardInfo;
struct FBwEnemyCardSubject;
struct FBwTowerCardSubject;
struct FBwAffordableLevels;
struct FBwMoment;
struct FBwMouthKind;
struct FBwRoleWeight;
struct FBwTowerSpec;
struct FBwThemeVoice;
struct FBwTowerStats;
struct FBwViewportWidget;
struct FBwVote;
struct FBwGoldLedger;

// A player coming, going or handed to the AI, as the HUD's player toasts list it.
struct FBwPlayerToast
{
    FString Title;
    FString Body;
    // In the accent colour: the player's towers were handed to the AI.
    bool bAccent = false;
    // Platform clock seconds when it came.
    double Time = 0.0;
};

// The in-match heads-up display of one local player, owned by that player's controller. Every frame it draws the
// match's windows on the canvas from replicated state (the game state, the player states, the local controller)
// in one fixed order, registering click areas as it goes; a left click reaches it first (HandleClick) and only a
// click no area takes goes into the world. Between frames it keeps only its windows' open flags, offsets, scroll
// positions and a few caches. The frame is BwHUD.cpp; the drawing primitives BwHUDPrimitives.cpp; clicks
// BwHUDClicks.cpp; placement and scrolling BwHUDPlacement.cpp; each window its own file (Hud/README.md).
UCLASS(Transient)
class ABwHUD : public AHUD, public IBwMatchHud
{
    GENERATED_BODY()
public:
    ABwHUD();

    // Reads the start-up switches once; listens to the game state's moments.
    void BeginPlay() override;
    // Stops listening.
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    // Keeps the moments bound and counts the play time; runs while paused too.
    void Tick(float DeltaSeconds) override;
    // The frame: its set-up, then every window in its order, then the modal windows.
    void DrawHUD() override;

    // ---- Moments: the banner, the caster's line, the life-loss count and the player notices (BwHUDMoments.cpp)
    // Keeps OnGameEvent bound to this game state's moments (none: unbound), moving the binding when it changes.
    void BindGameEvents(ABwGameState* GameState);
    void OnGameEvent(const FBwMoment& Moment);
    void HandleMoment(const FBwMoment& Moment, double Now);

    // ---- Frame values
    // The interface scale for a canvas of that height and the player's interface scale: the screen's factor
    // (height over 1080, within 0.5 to 2) times the player's scale times 1.3.
    static float ComputeUIScale(float CanvasHeight, float InterfaceScale);
    // The clocks this frame reads; a test may freeze them (FrozenClock).
    FBwHudClock GetClock() const;
    static TOptional<FBwHudClock> FrozenClock;

    // ---- Drawing primitives (BwHUDPrimitives.cpp)
    void DrawLabel(const FString& Text, float X, float Y, const FLinearColor& Color, float Size, int32 FontSlot,
                   bool bShadow);
    float MeasureLabel(const FString& Text, float Size, int32 FontSlot) const;
    float LineHeight(float Size) const;
    TArray<FString> WrapText(const FString& Text, float MaxWidth, float Size) const;
    // WrapText for a text a window wraps every frame: the lines wrapped before for the same text, width, size,
    // scales and face, so a steady frame allocates nothing. 32 are kept, the least recently asked for replaced
    // first, so the lines of the last 31 asks stay where they are.
    const TArray<FString>& WrapTextKept(const FString& Text, float MaxWidth, float Size);
    FLinearColor GetPanelColor() const;
    float GetCornerRadius() const;
    void DrawBox(float X, float Y, float W, float H, float Radius, const FLinearColor& Fill, const FLinearColor& Edge,
                 float SideEdge, float TopEdge, float BottomEdge);
    void DrawPanel(float X, float Y, float W, float H, const TOptional<FLinearColor>& Fill = {},
                   const TOptional<FLinearColor>& Edge = {});
    // A button and its click area; the registered area's label (null while clicks are blocked).
    const FString* DrawButton(const FString& Label, float X, float Y, float W, float H, EBwHudAction Action, int32 Arg,
                              bool bEnabled, bool bPrimary, const TOptional<FLinearColor>& Color = {},
                              const FString& KeyText = FString());
    float DrawKeyCap(const FString& KeyText, float X, float Y, float H, const FLinearColor& Color, bool bDraw);
    void DrawWorldRing(const FVector& Center, float Radius, const FLinearColor& Color, float Fraction);
    void DrawGroundMarker(const FVector& Location, float Radius, const FLinearColor& Color, float Thickness,
                          int32 Sides);
    void DrawGlow(float X, float Y, float W, float H);
    void DrawResourceIcon(float X, float Y, float Size);
    // A tower look's icon from the theme, or its colour with the name's first letter until the icon is loaded.
    void DrawTowerLookIcon(const UBwThemeDataAsset* Theme, const FBwTowerSpec& Spec, float X, float Y, float Size);
    void DrawHeart(float X, float Y, float Size, const FLinearColor& Color);
    void FillTriangle(const FVector2D& A, const FVector2D& B, const FVector2D& C, const FLinearColor& Color);
    // The stat graph of a tower's role weights, with a ghost shape of its next level or a merge (BwHUDStatGraph.cpp).
    void DrawStatGraph(float X, float Y, const FString& Title, const TArray<FBwRoleWeight>& Now,
                       const TArray<FBwRoleWeight>* Ghost, const FString& GhostCaption, const FString& Hint,
                       float Width);
    float GetStatGraphHeight(bool bWithGhost, float Width) const;
    float GetStatGraphWidth(float Wanted, float Room, bool bWithGhost) const;
    void DrawSpeakerIcon(float X, float Y, float Size, const FLinearColor& Color, float Volume);
    // The generated corner (or ring) texture of a radius and two edge widths.
    UTexture2D* GetCornerTexture(int32 Radius, int32 SideEdge, int32 EndEdge);
    const UBwThemeDataAsset* GetActiveTheme() const;

    // ---- Text fitting and the tooltip (BwHUDText.cpp)
    float FitTextSize(const FString& Text, float Size, float MaxWidth, bool bBold = false) const;
    float TextSizeForHeight(float PixelHeight) const;
    float FitTextSizeToBox(const FString& Text, float Size, float MaxWidth, float MaxHeight, bool bBold) const;
    float ScaleWithText(float Length, float Size) const;
    // The width of the wave controls ("Start wave now" and the auto-start switch), wider with large text so their
    // labels fit.
    float WaveStartControlsWidth() const;
    void SetTooltip(const FString& Title, const FString& Body);
    void SetTooltipColored(const FString& Title, const FString& Body, const FLinearColor& Color);
    void DrawTooltip();

    // ---- Click areas and clicks (BwHUDClicks.cpp)
    void AddClickArea(float X, float Y, float W, float H, EBwHudAction Action, int32 Arg, bool bEnabled);
    // Empties the frame's click areas, keeping their labels' room for the next frame's buttons.
    void ClearClickAreas();
    bool IsMouseOver(float X, float Y, float W, float H) const;
    // A left click at a canvas point; true when the HUD took it.
    bool HandleClick(const FVector2D& Point) override;
    // A right click the window drag didn't take; true when a click area is under the point.
    bool HandleSecondaryClick(const FVector2D& Point) override;
    FString DescribeClickArea(const FVector2D& Point) const override;
    // The point lies strictly inside a window drawn this frame.
    bool IsPointOverWindow(const FVector2D& Point) const override;
    // Escape: closes the topmost of the HUD's own open windows; false when none was open.
    bool CloseTopWindow() override;
    // The stats key: opens or closes the numbers window.
    void ToggleStats() override { bShowStats = !bShowStats; }
    float GetQuickChatScale() const override { return QuickChatScale; }
    // The graph key: the window under the point flips between its graph and its details.
    bool FlipGraphAtPointer(const TOptional<FVector2D>& Point) override;
    // The match's join code for the clipboard: the host's online id when the address is one, else empty.
    FString GetJoinCode() const;

    // ---- Window placement, dragging and scrolling (BwHUDPlacement.cpp)
    void PlaceWindow(FName Name, float& X, float& Y, float W, float H);
    void AddCoveredArea(const FBox2D& Box, bool bFirst, bool bWheelOnly = false);
    // The centre x nearest the screen's centre for a window that wide in the band from Top to Bottom where no
    // covered area of this frame lies; the screen's centre when no gap is wide enough.
    float FindFreeSlotX(float Top, float Bottom, float Width) const;
    bool BeginWindowDrag(const FVector2D& Point) override;
    void EndWindowDrag() override;
    void SetWindowOffset(FName Name, const FVector2D& Offset);
    // Forgets a scroll area's offset: it starts at the top next time.
    void RemoveScrollOffset(FName Name);
    int32 UpdateScrollArea(FName Name, const TArray<float>& RowHeights, float X, float Y, float W, float H,
                           int32& OutVisible, float Step, const TOptional<FBox2D>& WheelBox = {});
    // The wheel at a point: true when a covered area took it.
    bool ScrollAt(const FVector2D& Point, float WheelDelta) override;
    void DrawScrollBar(float X, float Y, float W, float H, int32 First, int32 Visible, int32 Total);
    float GetBottomReserve(const ABwGameState* GameState) const;
    // The lowest y a window or card may use: the canvas height less the bottom reserve of the world's game state, or
    // less 24 S without one.
    float GetWindowBottom() const;
    // The height of a large row at the bottom (the watching banner in place of the tower bar).
    float LargeRowHeight() const;
    FBwTowerBarLayout GetTowerBarLayout(int32 SlotCount) const;
    // Where the main windows stand, as shares of the screen.
    TArray<FBox2D> GetOpenWindowRects() const;
    // Glides a window kept under the key toward the wanted place (X, Y), writing the eased place back; a window not
    // eased the frame before starts where it is wanted.
    void EaseWindowPosition(FName Key, float& X, float& Y);

    // ---- The card panel (BwHUDCardPanel.cpp)
    // Appends the text wrapped to the card's width less the indent, a line per piece; only the first gets the gap.
    void DrawParagraph(TArray<FBwCardLine>& Lines, const FString& Text, float Scale, const FLinearColor& Colour,
                       float Gap, float Indent = 0.0f) const;
    // Sizes, places and draws a card's lines; the card window ("Card") also gets its part headers and close
    // button. A card window or a scrollable panel scrolls; another shrinks its lines to fit (never below 0.6).
    void DrawCardPanel(const TArray<FBwCardLine>& Lines, bool bCardWindow, bool bTall, bool bScrollable,
                       const TArray<FBwCardLine>* Footer, float ExtraTop);
    FBwCardPanelRoom GetCardPanelRoom(bool bCardWindow, float Wanted) const;

    // ---- The tower numbers window "Stats" (BwHUDStatsWindow.cpp): the shown tower's numbers, the towers by damage
    // (the player's or everyone's), the team's four jobs, the bestiary.
    void DrawStatsWindow(ABwGameState& GameState, ABwPlayerController& Controller, ABwTowerBase* Tower,
                         const UBwThemeDataAsset* Theme);
    void BuildThisTowerNumbers(ABwTowerBase& Tower, const UBwGameRules* Rules, const UBwThemeDataAsset* Theme,
                               FBwNumberContent& Out);
    void BuildTowerRanking(const ABwPlayerController& Controller, bool bAll, const UBwThemeDataAsset* Theme,
                           FBwNumberContent& Out);
    // What the shown scope (0 this tower, 1 or 4 a ranking, 2 the team, 3 the bestiary) reads from the towers, the
    // player and the theme, with what its rows' wrapping is measured by: the window keeps its rows and lines while
    // it stays the same.
    uint32 StatsContentKey(const ABwGameState& GameState, const ABwPlayerController& Controller, ABwTowerBase* Tower,
                           int32 Shown, const UBwThemeDataAsset* Theme, float Width);
    void BuildTeamNumbers(const ABwGameState& GameState, const UBwGameRules& Rules, FBwNumberContent& Out);
    void BuildBestiary(const ABwPlayerController& Controller, const UBwGameRules& Rules, FBwNumberContent& Out);

    // ---- The details card and the tower card (BwHUDTowerCard.cpp)
    void DrawDetailsCard(ABwGameState& GameState, ABwPlayerController& Controller);
    // A placed tower (BarIndex -1) or the tower kind at BarIndex of the rules (Tower null).
    void DrawTowerCard(ABwGameState& GameState, ABwPlayerController& Controller, ABwTowerBase* Tower, int32 BarIndex);
    FBwTowerCardSubject GetTowerCardSubject(const ABwGameState& GameState, const ABwPlayerController& Controller,
                                            ABwTowerBase* Tower, int32 BarIndex) const;
    void AddTowerCardHead(FBwCardBuilder& Card, const FBwTowerCardSubject& Subject);
    void AddTowerCardDamage(FBwCardBuilder& Card, const FBwTowerCardSubject& Subject, const UBwGameRules* Rules);
    void AddTowerCardTraits(FBwCardBuilder& Card, const FBwTowerCardSubject& Subject, const UBwGameRules* Rules);
    void AddTowerCardSkills(FBwCardBuilder& Card, const FBwTowerCardSubject& Subject, const UBwGameRules* Rules);
    void AddTowerCardIncome(FBwCardBuilder& Card, const ABwGameState& GameState, const FBwTowerCardSubject& Subject);
    void AddTowerCardFusions(FBwCardBuilder& Card, const FBwTowerCardSubject& Subject, const UBwGameRules* Rules);
    void AddTowerCardMasteries(FBwCardBuilder& Card, const ABwPlayerController& Controller,
                               const FBwTowerCardSubject& Subject, const UBwGameRules* Rules);
    void AddTowerCardNextLevels(FBwCardBuilder& Card, const ABwGameState& GameState,
                                const ABwPlayerController& Controller, const FBwTowerCardSubject& Subject,
                                const UBwGameRules* Rules);
    void AddTowerCardThisGame(FBwCardBuilder& Card, const ABwPlayerController& Controller, ABwTowerBase& Tower,
                              const FBwTowerCardSubject& Subject, const UBwGameRules* Rules);
    // A titled group of entries, each a header of its own (ChildBase + its index) over its lines.
    void AddGroupPart(FBwCardBuilder& Card, int32 Id, int32 ChildBase, const FString& Title,
                      const TArray<FBwCardGroupEntry>& Entries, const FLinearColor& Colour);
    // One paragraph "Title: names" of variant texts (their names as BwSplitVariantEntries finds them); nothing
    // without texts.
    void AddVariantSummary(FBwCardBuilder& Card, const FString& Title, const TArray<FString>& Texts,
                           const FLinearColor& Colour);
    // The Graph button and, for a placed tower, its speaker; the Graph button's left edge.
    float DrawCardTopButtons(ABwPlayerController& Controller, ABwTowerBase* Tower);

    // ---- The tower card's search (BwHUDCardSearch.cpp)
    // What is typed in the card's search box; empty without one.
    FString GetCardSearchQuery() const;
    // Narrows the card's lines to the search, with a line that says so when nothing but the name stays; a search
    // that changed (not only in case) takes the card back to its top.
    void ApplyCardSearch(FBwCardBuilder& Card, const FString& Query);
    // Places the search box over the card's top line, from its left edge to Right (canvas pixels).
    void ShowCardSearch(ABwPlayerController& Controller, float Right);
    // A frame that drew no tower card ends its search.
    void EndCardSearchFrame();
    TSharedPtr<FBwViewportWidget> CardSearchBox;
    bool bCardSearchShown = false;
    // The search of the last frame that drew the tower card's text.
    FString CardSearchText;

    // ---- The cards' turning 3D picture (BwHUDModelPreview.cpp)
    // The preview actor, spawned in the world on first use; null without a world.
    ABwModelPreview* FindOrMakeModelPreview();
    // Shows the mesh in the preview and draws its picture, Size pixels square at (X, Y); nothing without a mesh or
    // a picture.
    void DrawModelPreview(UStaticMesh* Mesh, UMaterialInterface* Material, const FRotator& Rotation, float X, float Y,
                          float Size);
    // A frame in which no card showed the picture stops it.
    void EndModelPreviewFrame();
    UPROPERTY(Transient) TObjectPtr<ABwModelPreview> ModelPreview;
    bool bModelPreviewShown = false;

    // ---- The enemy card and the summon card (BwHUDEnemyCard.cpp, BwHUDSummonCard.cpp), in the card slot
    // The match's difficulty; every value 1 without a game state.
    FBwDifficulty GetDifficulty() const;
    FBwEnemyCardSubject GetEnemyCardSubject(const ABwGameState& GameState, const ABwPlayerController& Controller) const;
    void DrawEnemyCard(ABwGameState& GameState, ABwPlayerController& Controller);
    void AddEnemyCardLines(TArray<FBwCardLine>& Lines, const ABwGameState& GameState,
                           const ABwPlayerController& Controller, const FBwEnemyCardSubject& Subject);
    void DrawSummonCard(ABwGameState& GameState, ABwPlayerController& Controller);
    // -BwShowEnemyCard and -BwShowSummonCard: the first enemy, or summon, on the map gets its card once.
    void ShowCardBySwitch(ABwPlayerController& Controller);
    bool bShowEnemyCard = false;
    bool bShowSummonCard = false;

    // ---- The forecast strip (BwHUDForecastStrip.cpp): a chip per coming wave under the top bar
    void DrawForecastStrip(const ABwGameState& GameState, const UBwThemeDataAsset* Theme);
    void DrawForecastMarks(const FBwForecastChip& Group, float IconX, float IconY, float Icon, float Alpha,
                           float BackingAlpha);
    void DrawForecastTooltip(const FString& Text);
    void DrawForecastSummary(const FString& Text, float StripX, float StripW);
    // The icons drawn this frame, what a right click on one opens; each shown wave's merged groups (room kept).
    TArray<FBwForecastChip> ForecastChips;
    TArray<TArray<FBwForecastChip>> ForecastMergedScratch;
    FBwForecastSummary ForecastSummaryShown;
    FString ForecastSummaryLine;

    // ---- The next-waves window (BwHUDWaveForecast.cpp), open while bShowWaves is set: every coming wave with its
    // enemies, a line per kind that opens its card
    void DrawWaveForecast(const ABwGameState& GameState, const UBwThemeDataAsset* Theme);
    // One wave's block at Y: its header and summary, twist lines and enemy rows (the lists' entry Index).
    void DrawWaveBlock(const FBwForecastWave& Forecast, bool bFirst, const UBwThemeDataAsset* Theme, float Left,
                       float Right, float Y, int32 Index);
    float GetWaveBlockHeight(int32 Index) const;
    // Each listed wave's merged groups, summary and twist lines of this frame (room kept).
    TArray<TArray<FBwForecastChip>> WaveRowsScratch;
    TArray<FString> WaveHeaderTexts;
    TArray<FString> WaveSummaryTexts;
    TArray<TArray<FString>> WaveTwistLinesScratch;
    TArray<float> WaveBlockHeights;
    // The next-waves window keeps its rows, their lines, twists, footer and title until its key changes.
    uint32 WaveWindowKey(const ABwGameState& GameState, const UBwGameRules& Rules, const FBwDifficulty& Difficulty,
                         const FBwThemeVoice* Voice, float Width) const;
    void BuildWaveWindow(const ABwGameState& GameState, const UBwGameRules& Rules, const FBwDifficulty& Difficulty,
                         const FBwThemeVoice* Voice, float Width);
    TArray<TArray<FString>> WaveRowLines;
    TArray<FString> WaveFooterLines;
    FString WaveWindowTitle;
    float WaveWindowContent = 0.0f;
    uint32 WaveWindowShownKey = 0;

    // ---- The path lines between waves (BwHUDPathDashes.cpp): dashes marching along the enemies' ways
    void DrawPathDashes(const ABwGameState& GameState);
    // One dash from A to B when it is one the pattern shows and both ends lie in front of the eye.
    void DrawPathDash(const FVector& A, const FVector& B, int32 Segment, int32 March);
    // An enemy path's points a dash apart, kept until the path or its length changes.
    struct FBwSampledPath
    {
        TWeakObjectPtr<const AActor> Path;
        double Length = -1.0;
        TArray<FVector> Points;
    };
    TArray<FBwSampledPath> PathDashLines;

    // ---- The boss bars (BwHUDBossBars.cpp): the boss's wide bar and up to four minibosses' under the strip
    void DrawBossBars();
    // The boss's bar and what stands under it; the top of what comes next.
    float DrawBossBar(ABwEnemy& Boss, float Y);
    void DrawMinibossBars(const TArray<ABwEnemy*>& Minibosses, float Y);
    // A row of chips centred on CentreX; its height (0 for no chips). The chip under the mouse goes to OutHovered.
    float DrawChipRow(const TArray<FBwHudChip>& Chips, float CentreX, float Top, float Size, float Opacity,
                      FName* OutHovered);
    float MeasureChipRow(const TArray<FBwHudChip>& Chips, float Size, TArray<float>* OutWidths) const;
    // The known affixes as chips (their codes or names), shortened with "+N" past a width limit above 0.
    float DrawAffixChips(const TArray<FName>& Affixes, float CentreX, float Top, float Size, bool bCodes, float Opacity,
                         FName* OutHovered, float WidthLimit);
    float DrawResistChips(const TArray<EBwDamageType>& Types, float ShareIgnored, float CentreX, float Top, float Size,
                          bool bCodes, float Opacity, FName* OutHovered);
    void DrawAffixTooltip(FName Id, float Top);
    // The box of the strip's and the bars' tooltips.
    void DrawTooltipBox(float X, float Y, float W, float H);
    // ---- The rings around marked enemies and the aim ring of a mark being placed (BwHUDEnemyRings.cpp)
    void DrawEnemyMarks(const ABwGameState& GameState, const ABwPlayerController& Controller);
    void DrawEnemyRing(const ABwEnemy& Enemy, const FLinearColor& Colour, float SizeFactor, float Thickness);
    // The enemies whose bars were drawn this frame, boss first: what a click on a bar opens.
    TArray<TWeakObjectPtr<ABwEnemy>> BarEnemies;
    // A click of either button on bar Index: its enemy's card, while it is still there.
    void PickBarEnemy(int32 Index, ABwPlayerController& Controller);
    // A click of either button on a forecast chip's icon or a next-waves line: that kind's card as entry Index of
    // ForecastChips sends it.
    void OpenForecastEnemyCard(int32 Index, ABwPlayerController& Controller);
    TArray<ABwEnemy*> BossBarScratch;
    TArray<FBwHudChip> ChipScratch;

    // ---- The towers' badges (BwHUDTowerBadges.cpp)
    void DrawTowerBadges();
    // The enemies in a tower's mouth: an icon each with its count, "+N" for what the width leaves out; the width.
    float DrawMouthRow(const UBwThemeDataAsset* Theme, const TArray<FBwMouthKind>& Mouth, float X, float Y,
                       float IconSize, float TextSize, float MaxWidth, bool bCentred, const FLinearColor& Colour);
    void DrawChevron(float X, float Y, float W, float H, const FLinearColor& Colour);
    void DrawStar(float X, float Y, float Size, const FLinearColor& Colour);
    // An enemy kind's icon, or a square in its colour with its initial; a crown over a boss.
    void DrawEnemyIcon(const UBwThemeDataAsset* Theme, const UBwEnemyDefinition& Definition, bool bBoss, float X,
                       float Y, float Size, float Alpha);
    // Whether the pointer is strictly inside the badge and clicks aren't blocked: its tooltip is made only then.
    bool IsOverBadge(float X, float Y, float W, float H) const;

    // ---- The powers bar (BwHUDPowersBar.cpp): three cells at Y; the y below them, Y when none is drawn
    float DrawPowersBar(const ABwGameState& GameState, const ABwPlayerController& Controller, float Y);

    // ---- The controls list (BwHUDControlsHelp.cpp), over everything while the controller's flag is on
    void DrawControlsHelp();
    void MeasureControlsRows(float Size, float& OutKeys, float& OutDescriptions) const;

    // ---- What an upgrade button would buy (BwHUDUpgradeCards.cpp)
    // The tooltip of one tower's upgrade (Way -1) or way, after the levels already queued in savings.
    void ShowUpgradeTooltip(const ABwGameState& GameState, ABwTowerBase& Tower, int32 Way, int32 Queued);
    // One tower's card, or the tooltip without a Max plan while the player keeps change details off.
    void DrawUpgradeCostCard(const ABwGameState& GameState, ABwTowerBase& Tower, int32 Way,
                             const FBwAffordableLevels* MaxPlan, int32 Queued);
    // Several towers' card: a plan entry per level bought (a tower's index), kept until what it shows changes.
    void DrawUpgradeAllCard(const ABwGameState& GameState, const TArray<ABwTowerBase*>& Towers,
                            const TArray<int32>& Plan, int64 Cost, bool bMax, int32 Way);
    // A tower before and after a change: its effective DPS (without auras, so that both read alike) and, when the
    // options ask, every number that changes.
    void AddComparisonLines(TArray<FBwCardLine>& Lines, const UBwGameRules* Rules, const FBwTowerSpec& SpecBefore,
                            const FBwTowerStats& StatsBefore, const FBwTowerSpec& SpecAfter,
                            const FBwTowerStats& StatsAfter, const FBwComparisonOptions& Options);

    // ---- The sound focus window (BwHUDSoundFocus.cpp): one tower's and its kind's volumes
    void DrawSoundFocus(ABwPlayerController& Controller);
    // A speaker button with its icon at the tower's loudness; while the window is open for the tower, its anchor.
    void DrawSpeakerButton(ABwPlayerController& Controller, ABwTowerBase& Tower, float X, float Y, float Size,
                           int32 Arg, float IconSize, float Inset);
    ABwTowerBase* GetSoundFocusTower() const;
    bool IsSoundFocusOn(const ABwTowerBase* Tower) const;
    void ToggleSoundFocus(ABwTowerBase* Tower);
    void CloseSoundFocus();
    // Track 0 sets the tower's own volume, track 1 its kind's.
    void SetSoundFocusVolume(ABwPlayerController& Controller, int32 Track, float Volume);
    void DragVolumeTo(ABwPlayerController& Controller, int32 Track, float MouseX);
    void ToggleMute(ABwPlayerController& Controller, int32 Track);

    // ---- The players window (BwHUDPlayers.cpp): the other players and the owners away, listed every frame
    TArray<FBwPlayerRow> BuildPlayerRows(const UWorld* World, const ABwGameState& GameState,
                                         const ABwPlayerState* LocalPlayer, const FLinearColor& AwayColour) const;
    // The same into Rows in place, the room of the rows already there kept, for what lists them every frame.
    void BuildPlayerRows(const UWorld* World, const ABwGameState& GameState, const ABwPlayerState* LocalPlayer,
                         const FLinearColor& AwayColour, TArray<FBwPlayerRow>& Rows) const;
    int32 CountPlayersListed(const ABwGameState& GameState) const;
    void DrawPlayers(ABwGameState& GameState);
    void DrawPlayerRow(const FBwPlayerRow& Row, float X, float Y, float Wi, float N);

    // ---- The savings window (BwHUDSavings.cpp): pills of the queued goals above the tower bar
    TArray<FBwSavingRow> BuildSavingRows(const ABwGameState& GameState) const;
    void DrawSavingRows(ABwGameState& GameState, ABwPlayerController& Controller);
    // What the pills (or, every player's, the ground marks) say comes from: the goals, the gold, the names and the
    // towers they level up.
    uint32 SavingsKey(const ABwGameState& GameState, bool bEveryPlayer) const;
    // The rows drawn, kept with their key until it changes; the pills' widths (room kept).
    TArray<FBwSavingRow> SavingRowsKept;
    uint32 SavingRowsKeyKept = 0;
    bool bSavingRowsKept = false;
    TArray<float> SavingWidthsScratch;

    // ---- On a joiner whose host has been quiet for a while: how long, and "Leave game" (BwHUDHostSilence.cpp)
    void DrawHostSilenceNotice();

    // ---- The end panel (BwHUDEndScreen.cpp): over most windows once the match is won or lost and recorded
    void DrawEndScreen(ABwGameState& GameState);
    // When the panel last copied the run code and the duel code (the clock's world seconds).
    double RunCodeCopyTime = -100.0;
    double DuelCodeCopyTime = -100.0;

    // ---- What is said: bubbles over the map, the recent lines, the chat window and the ask prompt
    // (BwHUDSpeech.cpp, BwHUDConversation.cpp)
    void DrawSpeechBubbles(ABwGameState* GameState);
    void DrawRecentLines(ABwGameState& GameState);
    void DrawConversation(ABwGameState* GameState);
    void DrawAskPrompt(ABwGameState* GameState);
    // Whether the local player can still answer that ask.
    bool CanAnswerAsk(ABwGameState* GameState, uint8 Ask, int32 PlanId, APlayerState* AskedOf, ABwTowerBase* Into,
                      ABwTowerBase* From) const;
    // A click on ask record Index opens the prompt for 20 s of real time; the prompt's buttons answer it.
    void OpenAskRecord(int32 Index);
    void AnswerOpenAsk(EBwHudAction Action, ABwPlayerController& Controller);
    void ToggleConversation();
    bool HasLivePrompt(ABwGameState* GameState) const override;
    // The asks drawn this frame (the first NumAskRecords: those after them are kept from earlier frames, so that a
    // record is copied only when its ask changes), the open prompt and when it closes itself (the clock's real
    // seconds).
    TArray<FBwAskRecord> AskRecords;
    int32 NumAskRecords = 0;
    // The next ask record of this frame, labelled Name ": " Line: the one kept in its place when it names the same
    // ask, else rewritten. Its index.
    int32 KeepAskRecord(uint8 Ask, int32 PlanId, const TWeakObjectPtr<APlayerState>& Speaker,
                        const TWeakObjectPtr<ABwTowerBase>& Into, const TWeakObjectPtr<ABwTowerBase>& From,
                        const FString& Name, const FString& Line);
    // A bubble's or a recent line's texts as this frame draws them, in room kept from earlier frames.
    FString SpeechNameScratch;
    FString SpeechLineScratch;
    FString SpeechWholeScratch;
    TOptional<FBwAskRecord> OpenAsk;
    double AskCloseAt = 0.0;
    // The open prompt's texts, made again only when what they say changes: the ask, its speaker and their name,
    // the seconds left, the plan's merge and agreement, or the two towers' worth, tier and way (what names the
    // merge). The names are compared apart, letter case counting.
    struct FAskPromptKey
    {
        uint8 Ask = 0;
        int32 PlanId = 0;
        const void* Speaker = nullptr;
        const void* Into = nullptr;
        const void* From = nullptr;
        int32 Seconds = -1;
        bool bAgreed = false;
        bool bOwnsInto = false;
        int64 IntoSpent = -1;
        int64 FromSpent = -1;
        int32 IntoTier = 0;
        int32 FromTier = 0;
        int32 IntoBranch = 0;
        int32 FromBranch = 0;
        bool operator==(const FAskPromptKey& Other) const = default;
    };
    struct FAskPromptTexts
    {
        FAskPromptKey Key;
        FString Asker;
        FString Merged;
        FString Title;
        FString Body;
        FString First;
        FString Second;
    } AskPromptTexts;
    bool bConversationOpen = false;
    // The chat window's lines as wrapped, in the log's order.
    TArray<FBwWrappedChatLine> ConversationWraps;
    TArray<float> ConversationHeights;

    // ---- The quick-chat wheel around the spot the player talks about (BwHUDQuickChatWheel.cpp)
    void DrawQuickChatWheel(ABwPlayerController& Controller);
    // max(text scale, 1) x the interface scale, as the last frame that drew the wheel found it.
    float QuickChatScale = 1.0f;

    // ---- The AI team's plan on the map (BwHUDTeamPlan.cpp): rings, the dashed line and its label; no clicks
    void DrawTeamPlan(const ABwGameState& GameState);
    FString TeamPlanLineKept;
    FString TeamPlanTitleKept;

    // ---- Ground marks (BwHUDWorldMarkers.cpp): the owners' ring cosmetics under their towers and every player's
    // savings goals, a ring and a numbered label each
    void DrawTowerRings(const ABwGameState& GameState);
    void DrawSavingGoals(const ABwGameState& GameState, const ABwPlayerController& Controller);
    // The goal marks' labels in the order they are drawn, kept with their key until it changes.
    TArray<FString> SavingGoalLabelsKept;
    uint32 SavingGoalLabelsKey = 0;
    bool bSavingGoalLabelsKept = false;

    // ---- The life history window (BwHUDLifeHistory.cpp, rows in BwLifeRows), while the lives toggle is on
    void DrawLifeHistory(ABwGameState& GameState);
    // The rows and their figures as made from the log, kept with its key until it changes; the head line and the
    // rows' steps (room kept).
    TArray<FBwLifeRow> LifeRowsKept;
    TArray<FString> LifeRowNumbersKept;
    uint32 LifeRowsKeyKept = 0;
    bool bLifeRowsKept = false;
    FString LifeHeadText;
    TArray<float> LifeStepsScratch;

    // ---- The crew strip (BwHUDCrewStrip.cpp): a watched AI game's caster view, in place of the ordinary windows
    void DrawCrew(ABwGameState& GameState);
    // The crew's best wave in the crew book, found on the first crew frame; the record line was raised.
    TOptional<int32> CrewBest;
    bool bRecordShown = false;
    // The wave and the figures, printed into the same strings every frame.
    FString CrewWaveText;
    FString CrewFiguresText;

    // ---- The windows this frame draws
    void DrawTopBar(ABwGameState& GameState);
    // A box edged like the top bar's cells: their corner radius and edge thickness.
    void DrawCellBox(float X, float Y, float W, float H, const FLinearColor& Fill, const FLinearColor& Edge);
    // One cell; the suffix follows the value at its size, the caption is drawn at CaptionSize.
    float DrawTopBarCell(float Left, bool bIconRoom, const FString& Value, const FString& Suffix,
                         const FString& Caption, float ContentWidth, float ValueSize, float CaptionSize = 0.95f);
    float DrawNote(const FString& Text, float Top);
    void DrawDifficultyTooltip(const ABwGameState& GameState, float X, float Y);
    void DrawMatchButtons(ABwGameState& GameState, ABwPlayerController& Controller);
    void DrawSpeedControl(const ABwGameState& GameState, float X, float Y, float W, float H);
    void DrawRightColumnLine(const FString& Text, const FLinearColor& Color);
    // Asks for the speed under the pointer while the speed knob is dragged.
    void DragSpeedTo(float MouseX);
    void DrawTowerBar(ABwGameState& GameState, ABwPlayerController& Controller, const UBwThemeDataAsset* Theme);
    void ShowBuildWayTooltip(const ABwGameState& GameState, const ABwPlayerController& Controller,
                             const FBwTowerSpec& Spec);
    void DrawReadyGate(ABwGameState& GameState, ABwPlayerController& Controller);
    void DrawMessageLine(const ABwPlayerController& Controller);
    void DrawToasts();
    // The controller's notices of towers destroyed: a box each, a pulsing ring where the tower stood and a marker
    // at the screen's edge when that is out of view.
    void DrawTowersLost(const ABwPlayerController& Controller);
    // A toast for a few seconds; past MaxToasts the oldest goes.
    void AddToast(const FBwToast& Toast);
    // "Achievement: %s  (+%d skill point%s)" for 6 s, with the name and description as its tooltip.
    void ShowAchievementToast(const FString& Name, const FString& Description, int32 Points);
    // "New %s: %s  -  discovered %d of %d  (Combos: %s)" for 6 s.
    void ShowComboDiscovered(const FString& Name, bool bSignatureTower, int32 Discovered, int32 Possible);
    void DrawBanner();
    // The confetti of a beaten milestone wave (the seed), from the same seed the same on every machine; 6 s long.
    void StartCelebration(int32 Seed) override;
    // The confetti and the milestone's banner while the celebration runs.
    void DrawMilestone();
    void DrawTowerPicker(ABwPlayerController& Controller);
    void DrawBoxSelection(const ABwPlayerController& Controller);
    // Over the map (BwHUDMapOverlays.cpp): the floating damage numbers in the theme's style, and the stretches
    // of the path no tower reaches while the numbers window shows the team.
    void DrawDamageNumbers(const UBwThemeDataAsset* Theme);
    void DrawUncoveredPath();
    // The marks over the enemies (BwHUDEnemyMarks.cpp): health bars, pips, armour, status symbols, guard lines.
    void DrawEnemyOverlays();
    float DrawStatusSymbols(const ABwEnemy& Enemy, float X, float Y, float C);
    float DrawStackCount(float X, float Y, float C, int32 Stacks);
    float DrawArmourMark(const ABwEnemy& Enemy, float X, float Y, float BarHeight);
    // A stack count's text (bCount) or an armour figure's at that size in the bold face, and its width: made again
    // only when no kept one matches.
    const FBwMarkNumber& KeepMarkNumber(bool bCount, double Value, float Size);
    static constexpr int32 MaxMarkNumbers = 32;
    FBwMarkNumber MarkNumbersKept[MaxMarkNumbers];
    // The kept one the next new number replaces.
    int32 NextMarkNumber = 0;
    // A swallower's reach ring, filled as it readies, and its swallows left as pips on the ring's near side.
    void DrawSwallowerMarks(const ABwEnemy& Enemy);
    // The affix chips over a boss or miniboss, and a boss's resist chips above them.
    void DrawEnemyChips(const ABwEnemy& Enemy);
    void DrawShieldShape(float X, float Y, float Size, const FLinearColor& Colour);
    // A status symbol's dark disc behind the cell of size C whose top left is (X, Y).
    void DrawSymbolDisc(float X, float Y, float C);
    void FillRect(float X, float Y, float W, float H, const FLinearColor& Colour);
    void DrawDisc(float CX, float CY, float Radius, int32 Sides, const FLinearColor& Colour);
    // How many status symbols an enemy shows.
    static int32 CountStatusSymbols(const ABwEnemy& Enemy);
    // The world's popups: rising words and growing rings (BwHUDPopups.cpp).
    void DrawPopups();
    // The lines and pings players drew, fading at the end of their time, in their pens' colours and their pings'
    // shapes (BwHUDDrawings.cpp).
    void DrawDrawings(const ABwGameState& GameState);
    void DrawPingShape(const FBwDrawnPing& Ping, uint8 Shape, float Age, float Alpha);
    // The other players' towers in hand and merges being set up, in their colours (BwHUDTeammateIntents.cpp).
    void DrawTeammateIntents(const ABwGameState& GameState, const ABwPlayerController& Controller);
    void DrawIntentLabel(const FString& Text, const FVector& Where, const FLinearColor& Colour);
    // What a click will do, beside the pointer, with the rings it speaks of (BwHUDPointerHints.cpp).
    void DrawPointerHints(ABwGameState& GameState, ABwPlayerController& Controller);
    void DrawPointerHintLine(const FString& Text, float Y, const FLinearColor& Color);
    // Taking a piece out of a merged tower: the rings at the spot and what a click there does, from Y down.
    void DrawTakeApartHint(const ABwGameState& GameState, const ABwPlayerController& Controller, ABwTowerBase& Moving,
                           float Y);
    // What an aura, Reach or Beacon tower of those stats would do at the spot, a line each, ringing the towers it
    // would reach; what the selected support tower gives the pointed tower (BwHUDAuraHints.cpp).
    TArray<FString> GetPlacementAuraLines(const ABwGameState& GameState, const FBwTowerSpec& Spec,
                                          const FBwTowerStats& Stats, const FVector& Spot);
    void GetSupportLinesAt(ABwTowerBase& Pointed, ABwTowerBase& Selected, TArray<FString>& OutLines,
                           TArray<FLinearColor>& OutColours);
    // The Reach bonus at a world point: a tower standing there reaches (1 + it) x its range. Leaving, when given, is
    // a tower about to leave its place, whose own Reach no longer counts.
    float GetReachBonusAt(const FVector& Point, const ABwTowerBase* Leaving = nullptr) const;
    // A world point raised by Height on the screen; false when it lies behind the eye.
    bool ProjectAbove(const FVector& Location, double Height, FVector2D& OutPoint) const;
    // The tower window and the selected towers' ground marks (BwHUDTowerWindow.cpp).
    // The focus tower: the one tower the window shows, or the one unfolded in a selection; null for none.
    ABwTowerBase* DrawSelectedTowers(ABwGameState& GameState, ABwPlayerController& Controller);
    void DrawTowerWindow(ABwGameState& GameState, ABwPlayerController& Controller, const TArray<ABwTowerBase*>& Towers);
    // The group controls of several selected towers (BwHUDTowerGroup.cpp).
    void GatherTowerGroup(const ABwGameState& GameState, const ABwPlayerController& Controller,
                          const TArray<ABwTowerBase*>& Towers, FBwTowerGroup& Out) const;
    float GetTowerGroupHeight(const FBwTowerGroup& Group) const;
    void DrawTowerGroup(const ABwGameState& GameState, ABwPlayerController& Controller,
                        const TArray<ABwTowerBase*>& Towers, const FBwTowerGroup& Group, float X, float Y0,
                        float Inner);
    // Opens the view the player keeps for a tower: its graph, its details (and card) or the stats panel.
    void ApplyTowerView(ABwPlayerController& Controller, ABwTowerBase& Tower, bool bCloseStats);
    // The open tower's details: built, fitted into the room left, drawn (BwHUDTowerDetails.cpp).
    void BuildTowerDetails(ABwTowerBase& Tower, const ABwGameState& GameState, const ABwPlayerController& Controller,
                           float Inner2, FBwTowerDetails& Out);
    uint32 TowerDetailsKey(ABwTowerBase& Tower, const ABwGameState& GameState, const ABwPlayerController& Controller,
                           float Inner2, int32 Queued) const;
    void LayOutTowerDetails(FBwTowerDetails& Details, float Available, float Inner2);
    // Header lines wrapped, the first to FirstWidth and the others to LaterWidth (less their leading blanks, which
    // every piece keeps; bold lines to 0.94 of it), each piece with its line's colour, scale and face.
    TArray<FBwTowerWindowLine> WrapLines(const TArray<FBwTowerWindowLine>& Lines, float FirstWidth,
                                         float LaterWidth) const;
    float DrawTowerDetails(ABwTowerBase& Tower, FBwTowerDetails& Details, float X0, float Y0, float Inner2);
    // The open tower's controls, its targeting list and the view or give-away popup (BwHUDTowerActions.cpp).
    void DrawDropDownButton(const FString& Label, float X, float Y, float W, float H, EBwHudAction Action, int32 Arg,
                            bool bEnabled, bool bOpen, const FString& KeyText = FString());
    void DrawTowerActions(ABwGameState& GameState, ABwPlayerController& Controller, ABwTowerBase& Tower, float X1,
                          float Top, float Inner2, float ControlsScale);
    void DrawTargetingList(ABwPlayerController& Controller);
    void DrawChoicePopup(ABwGameState& GameState, ABwPlayerController& Controller);
    // The modal windows and the foliage window (BwHUDOptions.cpp).
    void DrawOptions(ABwPlayerController& Controller);
    void DrawQuitConfirm(ABwPlayerController& Controller);
    void DrawSellConfirm(ABwGameState& GameState, ABwPlayerController& Controller);
    void DrawFoliageWindow(ABwGameState& GameState, ABwPlayerController& Controller, ABwFoliage& Foliage);
    // The ground ring around the foliage under the pointer, unless it is the patch picked for clearing.
    void DrawHoveredFoliageRing(const ABwPlayerController& Controller);
    // A confirmation's dimmed screen, box and title; the title's size. ConfirmTitleSize: that size alone.
    float DrawConfirmBox(const FString& Title, float Height, float& OutX, float& OutY, float& OutW);
    float ConfirmTitleSize(const FString& Title) const;

    // ---- The tower extractor's chooser (BwHUDTakeOutChooser.cpp): the kinds of part a merged tower can give up
    void DrawTakeOutChooser(ABwPlayerController& Controller);
    // A row's click: that kind starts coming out, else the chooser closes.
    void TakeOutPart(ABwPlayerController& Controller, int32 Index);

    // ---- The watching banner (BwHUDWatching.cpp), in place of the tower bar in a watched game
    void DrawWatching(const ABwGameState& GameState, const ABwPlayerController& Controller);

    // ---- The boss-wave predictions (BwHUDPredictions.cpp), under the watching banner
    // Carries the prediction on by the match's state, every tick of a watched game, drawn or not (the caster view
    // hides it).
    void UpdatePrediction(const ABwGameState& GameState);
    // The question, the answer or the result, with a result still showing above a question that follows at once.
    void DrawPredictions(const ABwGameState& GameState);
    // The question waits for an answer: asked about this wave, still building, not answered.
    bool IsPredictionOpen(EBwMatchPhase Phase, int32 WaveNumber) const;
    // The answer's click: the team holds (1) or not (0); may change while the question stands, and a click that
    // comes once it has gone (the wave began) answers nothing.
    void Predict(int32 Arg);
    const FBwPrediction& GetPrediction() const { return Prediction; }
    int32 GetPredictionsMade() const { return PredictionsMade; }
    int32 GetPredictionsRight() const { return PredictionsRight; }

    // ---- Photo mode and the share card (BwHUDPhotoMode.cpp)
    // Runs photo mode for the frame: false when the interface is hidden this frame (photo mode, or a shot under
    // way), true when the windows draw as usual.
    bool DrawPhotoMode(ABwGameState& GameState, ABwPlayerController& Controller);
    // Turns photo mode on or off; a host playing alone pauses a running game while it is on.
    void SetPhotoModePause(ABwGameState& GameState, ABwPlayerController& Controller, bool bOn);
    // A shot starts with the picture's stage (unless one is under way); each frame carries it on: false while it
    // hides the interface.
    void StartShot(double Now);
    bool ContinueShot(const ABwGameState& GameState, double Now);
    void DrawShareCard(const ABwGameState& GameState);
    // What the share card states of the match this frame.
    FBwShareCardInfo GatherShareCardFacts(const ABwGameState& GameState) const;
    // A one-line hint box at the top centre.
    void DrawTopHint(const FString& Text);
    // The real time at which the automatic shot is due; negative: the switch not read yet; 0: none (or taken).
    double PhotoAfterTime = -1.0;
    // 0 no shot under way, 1 taking the picture, 2 taking the share card.
    uint8 ShotStage = 0;
    // The engine's screenshot of the current stage was asked for.
    bool bShotRequested = false;
    double ShotStartTime = 0.0;
    // The local time the shot began: both files are named from it.
    FDateTime ShotStamp;
    bool bPhotoMode = false;
    // Turning photo mode on paused the game.
    bool bPhotoPaused = false;
    double PhotoStartTime = 0.0;
    FString PhotoStatus;
    double PhotoStatusUntil = 0.0;

    // ---- Merging from the screen (BwHUDMerging.cpp, BwHUDMergePreview.cpp)
    // The player's own merges waiting for approval, the rings of every pending merge and the last outcome.
    void DrawPendingMerges(ABwGameState& GameState, ABwPlayerController& Controller);
    // The oldest ask to approve a merge into this player's towers, with Approve and Decline.
    void DrawMergeApprovals(ABwGameState& GameState, ABwPlayerController& Controller);
    // Every merge ask still open for this player, oldest first, with where each stands, under the approvals window
    // that answers the oldest (BwHUDMergeAsks.cpp).
    void DrawMergeAsks(const ABwPlayerController& Controller);
    // The approvals window's bottom this frame; 0 while it isn't drawn.
    float MergeApprovalsBottom = 0.0f;
    // The asks' lines as last worded, each with the key of what it was worded from, and the count of the rest.
    TArray<FString> MergeAskLines;
    TArray<uint32> MergeAskKeys;
    FString MergeAsksMore;
    // The details card's merge preview of what the merge makes, with its graph; bDetails shows the lines too.
    void AddMergePreviewSection(ABwGameState& GameState, ABwPlayerController& Controller, const FBwTowerSpec& Result,
                                bool bDetails);
    // The loss an owner picked to tell an AI asker why they decline, and the ask it belongs to (-1 for none);
    // the reasons of this frame's clickable loss lines, by their click areas' numbers.
    FBwMergeReason DeclineReason;
    int32 DeclineReasonMergeId = -1;
    TArray<FBwMergeReason> ApprovalLossReasons;
    // Whether a foldable section ("MergePreview", "Towers", else the card) shows its graph alone.
    bool IsGraphView(FName Section) const;
    void SetGraphView(FName Section, bool bGraph);
    // The player flipped the merge preview away from what the change-details setting gives.
    bool bMergePreviewFlipped = false;
    TArray<FBwCardLine> MergePreviewLines;
    TArray<FBwCardLine> MergePreviewFooter;
    // ---- The new combo banners over the player's towers that could make a combo never made (BwHUDNewCombos.cpp)
    void DrawNewComboBanners(const ABwGameState& GameState, ABwPlayerController& Controller);
    // ---- The votes (BwHUDVotes.cpp): pause, resume or speed at the top right; the pact offered before a wave
    void DrawGameVote(ABwGameState& GameState, ABwPlayerController& Controller);
    void DrawPactVote(ABwGameState& GameState, ABwPlayerController& Controller);
    // ---- The gold ledger (BwHUDGoldLedger.cpp): the purse's sources, totals, gifts and best earners
    void DrawGoldLedger(ABwGameState& GameState, ABwPlayerController& Controller);
    // One total line at the ledger's row position, which moves down a line.
    void DrawLedgerTotalRow(const FString& Label, const FString& Amount, const FLinearColor& Colour, bool bBold);
    float LedgerLeft = 0.0f;
    float LedgerInner = 0.0f;
    float LedgerRowY = 0.0f;
    TArray<float> LedgerRowHeights;

    // ==== Frame values (set at the start of every frame)
    float UIScale = 1.0f;
    float TextScale = 1.0f;
    bool bHighContrast = false;
    float LineUnitHeight = 20.0f;
    float FontBaselineOffset = 0.0f;
    FBwInterfacePalette Palette;
    FLinearColor TextColor = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    FLinearColor MutedTextColor = FLinearColor(0.5f, 0.5f, 0.5f, 1.0f);
    FLinearColor AccentColor = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    FVector2D MousePosition = FVector2D(-1.0, -1.0);
    FVector2D ScreenSize = FVector2D::ZeroVector;
    FBwHudClock Clock;

    // ==== Click areas and the tooltip of this frame
    TArray<FBwClickArea> ClickAreas;
    // Labels of earlier frames' click areas, emptied, whose room the next buttons' labels take (at most
    // MaxSpareClickLabels).
    static constexpr size_t MaxSpareClickLabels = 256;
    TArray<FString> SpareClickLabels;
    // The options window is open: the windows under it register no click areas and see no mouse-over.
    bool bBlockClicks = false;
    FString TooltipTitle;
    FString TooltipBody;
    FLinearColor TooltipColour = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    // What DrawTooltip drew last, its body's paragraph and lines: kept for their room.
    FString TooltipTitleShown;
    FString TooltipBodyShown;
    FString TooltipParagraph;
    TArray<FString> TooltipBodyLines;

    // ==== Window placement and scrolling
    TMap<FName, FVector2D> WindowOffsets;
    // Eased windows' places and the frame each was last eased in.
    TMap<FName, FBwEasedWindow> EasedWindows;
    uint64 HudFrameNumber = 0;
    TArray<FBwWindowRect> WindowRects;
    FName DraggedWindow;
    FVector2D DragStartMouse = FVector2D::ZeroVector;
    FVector2D DragStartOffset = FVector2D::ZeroVector;
    TMap<FName, float> ScrollOffsets;
    TArray<FBwCoveredArea> CoveredAreas;
    // FindFreeSlotX's spans of the covered areas in its band (room kept).
    mutable TArray<std::pair<double, double>> FreeSlotExtentsScratch;

    // ==== Windows' open flags (the start-up switches preset several)
    bool bShowStats = false;
    int32 StatsScope = 0;
    bool bStatsWasOpen = false;
    bool bStatsOpenedWithTower = false;
    bool bGraphView = false;
    bool bCardGraphView = false;
    int32 ShowTrait = -1;
    bool bCardPartsOpen = false;
    bool bShowGold = false;
    bool bShowWaves = false;
    bool bShowLives = false;
    bool bShowPlayers = false;
    bool bPlayersShownForWatch = false;
    bool bCasterView = false;
    bool bShowUpgradePreview = false;
    TWeakObjectPtr<ABwTowerBase> ShownTower;

    // ==== Edges that windows record each frame for the ones placed around them
    TOptional<float> PuzzleNoteY;
    float TopBarBottom = 0.0f;
    float TopBarBottomForButtons = 0.0f;
    float TopLeftBottom = 0.0f;
    float TopBarCellsRight = 0.0f;
    float ScoreCellLeft = 0.0f;
    float RightColumnY = 0.0f;
    float LeftControlsBottom = 0.0f;
    float LeftControlsRight = 0.0f;
    float TowerWindowLeft = 0.0f;
    float ForecastBottom = 0.0f;
    FBox2D LivesCellBox;

    // ==== The boss-wave predictions: the question, this match's score and the last result's line
    FBwPrediction Prediction;
    int32 PredictionsMade = 0;
    int32 PredictionsRight = 0;
    FString PredictionResult;
    // Wall-clock seconds.
    double PredictionResultUntil = 0.0;
    // This frame's top of the predictions' boxes, for the recent lines to stand above; 0 while none is drawn.
    float PredictionTop = 0.0f;

    // ==== The top bar's memory
    float CountdownMaxSeconds = 0.0f;
    int32 CountdownWave = -1;
    TOptional<int64> CachedBestScore;
    TOptional<TArray<int64>> CachedBestPace;

    // ==== The speed control's drag
    bool bDraggingSpeed = false;
    float SpeedTrackLeft = 0.0f;
    float SpeedTrackWidth = 0.0f;
    float DragSpeed = 0.0f;

    // ==== Notices: the message line as this HUD saw it change, the toasts and the banner
    FString SeenMessage;
    float SeenMessageTime = -1.0e9f;
    double MessageShownAt = -1.0e9;
    static constexpr int32 MaxConfetti = 320;
    int32 CelebrationSeed = 0;
    double CelebrationStart = 0.0;
    TArray<FBwConfettiPiece> Confetti;
    static constexpr int32 MaxToasts = 6;
    TArray<FBwToast> Toasts;
    FString BannerTitle;
    FString BannerSubtitle;
    double BannerStart = -1.0;
    float BannerSeconds = 0.0f;
    float BannerTitleSize = 1.0f;

    // ---- The caster's line, the lives lost close together, players coming and going
    FString CasterLine;
    double CasterLineTime = -1000.0;
    int32 CasterLineNumber = 0;
    double LifeLostFlashTime = -1000.0;
    int32 LifeLossCount = 0;
    static constexpr int32 MaxPlayerNotices = 4;
    TArray<FBwPlayerToast> PlayerNotices;
    TWeakObjectPtr<ABwGameState> BoundGameState;
    FDelegateHandle GameEventHandle;

    // ==== The tower window's memory
    // The towers listed this frame, for the list's clicks; one sold or merged away since reads null.
    TArray<TWeakObjectPtr<ABwTowerBase>> TowerWindowList;
    TWeakObjectPtr<ABwTowerBase> TowerWindowOpenTower;
    TWeakObjectPtr<ABwTowerBase> TowerWindowLastSingle;
    bool bTowerWindowFolded = false;
    int32 TowerWindowScrollToTower = -1;
    TWeakObjectPtr<ABwTowerBase> TowerWindowDetailsTower;
    int32 TowerWindowOpenRow = -1;
    bool bTowerWindowDpsOpen = false;
    bool bTowerWindowWayOpen = true;
    TSet<int32> TowerWindowOpenGroups;
    int32 TowerWindowScrollToRow = -1;
    FBwTowerDetails TowerDetailsScratch;
    TArray<ABwTowerBase*> SelectedTowersScratch;
    TArray<int32> DistinctScratch;
    // The group controls' texts and the tower window's title, printed into the same strings every frame.
    TArray<FString> TowerGroupTexts;
    TArray<FString> TowerActionTexts;
    FString TowerWindowTitle;
    FString StatGraphCaption;
    // What TowerDetailsScratch was built for: its tower and the key of what it read.
    TArray<FBwKeptWrap> KeptWraps;
    uint64 KeptWrapAsks = 0;
    uint32 TowerDetailsKeyKept = 0;
    TWeakObjectPtr<ABwTowerBase> TowerDetailsTowerKept;
    FBwTowerGroup TowerGroupScratch;
    // The damage numbers' face, loaded once for the theme it came from; the path cover's counts and towers,
    // kept so a frame needn't allocate them again.
    UPROPERTY(Transient) TObjectPtr<UFont> DamageNumberFont;
    TWeakObjectPtr<const UBwThemeDataAsset> DamageNumberFontTheme;
    TArray<int32> PathCoverCounts;
    TArray<ABwTowerBase*> PathCoverTowers;
    // What a tower's cover is counted from: whether it covers all of the path, none or what its reach takes in, where
    // it stands and how far it reaches. The counts are made again only when these or the path's points change.
    struct FBwCoverSource
    {
        uint8 Covers = 0;
        double X = 0.0;
        double Y = 0.0;
        double Range = 0.0;
        bool operator==(const FBwCoverSource& Other) const = default;
    };
    TArray<FBwCoverSource> PathCoverSources;
    TArray<FBwCoverSource> PathCoverSourcesKept;
    TArray<FVector> PathCoverPointsKept;
    // The counts the uncovered runs were last found from, and those runs.
    TArray<int32> PathCoverCountsKept;
    TArray<std::pair<int32, int32>> PathCoverRuns;
    // The way buttons' plans, made again only when what they were made from changes.
    TArray<FBwWayPlan> WayPlanCache;
    uint64 WayPlanKey = 0;
    TArray<float> TowerRowHeights;
    // The windows the graph key flips this frame.
    TArray<FName> FlipSections;
    // The targeting list: the tower, whether it is open, where its button stood this frame, where the list is.
    TWeakObjectPtr<ABwTowerBase> TargetingListTower;
    bool bTargetingListOpen = false;
    bool bTargetingListAnchored = false;
    FBox2D TargetingListAnchor;
    FBox2D TargetingListRect;
    // The choice popup: 0 shut, 1 the tower's view, 2 whom to give the tower to.
    uint8 ChoicePopupKind = 0;
    TWeakObjectPtr<ABwTowerBase> ChoicePopupTower;
    bool bChoicePopupAnchored = false;
    FBox2D ChoicePopupAnchor;
    FBox2D ChoicePopupRect;
    // The player array indices the give-away popup offers.
    TArray<int32> GiveCandidates;

    // ==== The options window: when the join code was last copied (the world's real time, which runs while paused).
    double LastCodeCopyTime = -100.0;

    // ==== The pointer hint's left edge this frame
    float HintAnchorX = 0.0f;

    // ==== The card panel: where the last one stood this frame, its scroll and the parts the player opened
    double CardX = 0.0;
    double CardY = 0.0;
    float CardHeight = 0.0f;
    int32 CardFirstLine = 0;
    FString CardScrollTitle;
    TSet<int32> OpenCardParts;
    TArray<float> CardLineHeights;
    // The subject the opened parts belong to, and the card's lines of this frame (their room kept).
    TWeakObjectPtr<ABwTowerBase> CardPartsTower;
    int32 CardPartsBarIndex = -1;
    TArray<FBwCardLine> CardLinesScratch;

    // ==== The tower bar's towers of this frame and its hint line, kept while the key it names stays
    // Scratch: filled anew where it is used, kept only for its room (the bottom reserve's own, as the bar's
    // windows ask for it while the bar is drawn).
    TArray<int32> TowersOnBarScratch;
    mutable TArray<int32> ReserveBarScratch;
    TArray<ABwTowerBase*> BadgeTowersScratch;
    FString TowerBarHint;
    FString TowerBarHintKey;

    // ==== The controls list's rows of this frame
    TArray<FBwControlsRow> ControlsRows;
    TArray<float> ControlsRowHeights;

    // ==== The upgrade cards: the upgrade-all card's lines and the hash of what they were made from
    TArray<FBwCardLine> UpgradeAllLines;
    uint32 UpgradeAllKey = 0;
    TArray<int32> UpgradeAllLevelsScratch;
    TArray<FBwCardLine> UpgradeCostLines;

    // ==== The sound focus window
    TWeakObjectPtr<ABwTowerBase> SoundFocusTower;
    bool bSoundFocusOpen = false;
    bool bSoundButtonShown = false;
    FBox2D SoundButtonBox;
    FBox2D SoundFocusBox;
    float SoundSliderLeft[2] = {0.0f, 0.0f};
    float SoundSliderWidth[2] = {0.0f, 0.0f};
    int32 SoundSliderDrag = -1;

    // ==== The players window's rows of this frame and what lists them (their room kept)
    mutable TArray<FBwPlayerRow> PlayerRowsScratch;
    mutable TArray<int32> PlayerTowerCountsScratch;
    mutable TArray<const FString*> AwayOwnersScratch;
    mutable TArray<ABwTowerBase*> PlayerTowersScratch;
    TArray<float> PlayerRowHeights;
    FString PlayerNameScratch;
    // The options window's join code and its line, as read at JoinCodeReadTime from those services.
    FString JoinCodeKept;
    FString JoinCodeLine;
    const IOnlineServices* JoinCodeServices = nullptr;
    double JoinCodeReadTime = 0.0;
    // The options window's volumes row: its words, kept for the counts they were made for (-1: none yet).
    TArray<ABwTowerBase*> OptionsTowersScratch;
    FString TowerVolumesText;
    int32 TowerVolumesTextTowers = -1;
    int32 TowerVolumesTextKinds = -1;

    // ==== The numbers window's rows of this frame (their room kept)
    FBwNumberContent StatsContentScratch;
    TArray<FBwNumberRowLayout> StatsLayoutScratch;
    TArray<float> StatsRowHeights;
    TArray<FString> StatsHeaderLines;
    float StatsLabelWidth = 0.0f;
    // The key of what the rows above were made from (0: nothing made yet).
    uint32 StatsKeyKept = 0;
    TArray<ABwTowerBase*> StatsTowersScratch;

    // ==== Caches
    // Panels' corner textures by radius and edge widths, kept for the HUD's life (at most MaxCornerTextures).
    UPROPERTY(Transient) TMap<uint32, TObjectPtr<UTexture2D>> CornerTextures;
    static constexpr int32 MaxCornerTextures = 256;
    // The ground height under rounded ring points, emptied when full.
    std::unordered_map<FBwGroundKey, float, FBwGroundKeyHash> GroundHeightCache;
    static constexpr int32 MaxGroundHeights = 60000;
    // One triangle's room, reused by every filled triangle.
    TArray<FCanvasUVTri> TriangleScratch;
    // Undilated seconds of unpaused play, counted by Tick.
    double PlaySeconds = 0.0;

private:
    void NoteCasterLine(const FBwMoment& Moment, double Now);
    void ShowBanner(const FString& Title, const FString& Subtitle, float Seconds, float TitleSize, double Now);
    void NoteLifeLost(const FBwMoment& Moment, double Now);
    void NotePlayerNotice(const FBwMoment& Moment, double Now);
    FString GetLocalPlayerName() const;
    // The moments feed: the caster's line and the player notices.
    void DrawMomentsFeed(double Now);
    void DrawCasterLine(double Now);
    // Red edges and the "LifeLost" caption for a moment after lives were lost.
    void DrawLifeLostFlash(double Now);
    void DrawPlayerNotices(double Now);

    // The frame's steps (BwHUD.cpp).
    void SetUpFrame(ABwPlayerController& Controller);
    void ContinueDrags(ABwPlayerController& Controller);
    void DrawWorldLayers(ABwGameState& GameState, ABwPlayerController& Controller, const UBwThemeDataAsset* Theme);
    void DrawWindows(ABwGameState& GameState, ABwPlayerController& Controller, const UBwThemeDataAsset* Theme);
    // The details card, told afresh whether it shows the turning picture and the search box; a search box it
    // didn't place is cleared.
    void DrawCardWithItsExtras(ABwGameState& GameState, ABwPlayerController& Controller);
    // A frame that draws no card (photo mode, the caster view) stops the picture and clears the search.
    void EndCardFrameWithoutCard();
    void DrawModalWindows(ABwGameState& GameState, ABwPlayerController& Controller);
    // Carries out a click area's action (BwHUDClicks.cpp).
    void RunClickAction(const FBwClickArea& Area, ABwPlayerController& Controller);
    // A click on a tower's entry in the tower window's list, and on one of its rows.
    void ClickTowerListEntry(int32 Index, ABwPlayerController& Controller);
    void ClickTowerWindowRow(int32 Key);
    void PlayInterfaceSound(FName Sound) const;
    // The card's covered area spans its panel; another scrolling card takes the wheel over the whole screen.
    void KeepCardCovered(const FBox2D& PanelBox, bool bCardWindow);
};

// The rows a scroll area of that view height shows at a first-row offset: rows scroll whole, the largest first row
// keeps the last rows in view, and the first row shown always counts.
FBwScrollRows BwScrollWindow(const TArray<float>& RowHeights, float ViewHeight, float Offset);
// A volume at the mouse on a track: its share of the track, within 0 and 1, in steps of 0.05.
float BwSteppedVolume(float MouseX, float Left, float Length);
// The merge windows' texts: an approver's answer line, the share of the timer bar left (full at 20 s), the parts
// of a merge ("A + B + C", or "A + %d towers" past three), the sale value of the towers' gold (saturating) and the
// preview's footer (a list, partners queued by Shift, or a single pick).
FString BwApproverLine(const FString& Name, EBwApproval Answer);
// Where an open merge ask stands for its owner: the one the approvals window shows, one whose towers can't be
// shown, or one waiting behind them.
enum class EBwMergeAskState : uint8
{
    Answering,
    TowersGone,
    Waiting,
};
// A merge ask's row: who asks for which tower of the player's, where it stands and the seconds it has left.
FString BwMergeAskLine(const FString& Asker, const FString& Tower, EBwMergeAskState State, int32 Seconds);
float BwMergeTimerShare(float SecondsLeft);
FString BwMergePartsText(const FString& Source, const TArray<FString>& Members);
int64 BwMergeSaleValue(const TArray<int64>& Spent, float SellRefund);
FString BwMergeFooterText(bool bList, bool bQueued, int32 Members);
// One row of the gold ledger: a source of gold and what it booked.
struct FBwLedgerLine
{
    FString Label;
    int64 Amount = 0;
};

// The (first, last) indices, both inclusive, of every run of at least two consecutive values below the
// threshold, in order.
TArray<std::pair<int32, int32>> BwRunsBelow(const TArray<int32>& Values, int32 Threshold);

// The cosmetics of the player with that id in the game state's players; all empty for -1 or no such player.
FBwCosmetics BwCosmeticsOfPlayer(const ABwGameState& GameState, int32 PlayerId);

// "Started with" and then each source that booked gold, in the ledger's order; the towers by gold earned, most first.
TArray<FBwLedgerLine> BwGoldLedgerLines(const FBwGoldLedger& Ledger, int64 CurrentGold);
TArray<ABwTowerBase*> BwSortTowersByGoldEarned(TArray<ABwTowerBase*> Towers);
// The votes' texts and counts: the answers that are yes (or no), how many of the candidates equal each name, and
// "%s asked %s." for who asked what.
int32 BwCountVoteAnswers(const FBwVote& Vote, bool bYes);
TArray<int32> BwCountMatches(const TArray<FName>& Names, const TArray<FName>& Candidates);
// The votes for each offered pact, in offer order; a vote for a pact not offered counts nowhere.
TArray<int32> BwCountVotesPerOffer(const ABwGameState& GameState);
FString BwGameVoteText(const FBwVote& Vote, const FString& Who);
// The sound focus window's last line: "Heard at %d%%. ..." or "Not heard. ..." below 0.001.
FString BwSoundFocusResultText(float Factor);
// The path dashes' march: the segment the pattern has moved on to at that world time (one every quarter second),
// and whether a segment of that number shows (two in every three do).
int32 BwPathDashMarch(double WorldSeconds);
bool BwIsPathDashShown(int32 Segment, int32 March);
