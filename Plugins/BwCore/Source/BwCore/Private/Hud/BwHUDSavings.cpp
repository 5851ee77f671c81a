// The savings window: the player's queued goals as a stack of pills above the tower bar, with how much is saved,
// the later goals and, with one shared purse, the teammates' goals; the own pills cross goals off.
#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Engine/World.h"
#include "Hash/Crc.h"
#include "Hash/TypeHash.h"
#include "Hud/BwPlayerRows.h"
#include "Hud/BwSavingText.h"
#include "Players/BwGameState.h"
#include "Players/BwMergePlanning.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwThemedNames.h"
#include "WorldActors/BwInterfaceColours.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <cmath>

namespace BwHUDSavingsPrivate
{
const FLinearColor AffordableGreen(0.3f, 0.9f, 0.3f, 1.0f);
// The later goals the queue line names before it only counts them.
constexpr int32 NamedLaterGoals = 2;

// Share 0 gives From and 1 gives To; the result takes Alpha as passed, so the alpha of neither
// colour counts. Share isn't clamped here, so callers must keep it within 0 to 1.
FLinearColor Blend(const FLinearColor& From, const FLinearColor& To, const float Share, const float Alpha)
{
    return FLinearColor(From.R + (To.R - From.R) * Share, From.G + (To.G - From.G) * Share,
                        From.B + (To.B - From.B) * Share, Alpha);
}

// One player's part of the rows' key: who, the gold shown and every goal as planned (a level-up by its tower).
uint32 MixSavingPlayer(uint32 Key, const ABwPlayerState& Player, const int64 Gold)
{
    // The running key seeds the name's hash, so the ID and the name both chain onto what was mixed
    // before. The name has to count because a teammate's row quotes it.
    Key = FCrc::StrCrc32(Player.GetPlayerName(), HashCombine(Key, GetTypeHash(Player.GetUniqueID())));
    Key = HashCombine(Key, GetTypeHash(Gold));
    for (const FBwSavingFor& Goal : Player.SavingQueue.GetOrderedItems())
    {
        // A goal with no tower mixes in -1 for its tower. The number of combo parts goes in ahead
        // of the parts themselves, which keeps the end of one goal's parts apart from the start of
        // the next goal's fields.
        for (const int32 Field : {Goal.Id, Goal.TowerIndex, Goal.Level, Goal.Branch, Goal.bLevelUp ? 1 : 0,
                                  Goal.Tower ? Goal.Tower->SimId : -1, static_cast<int32>(Goal.ComboParts.size())})
        {
            Key = HashCombine(Key, GetTypeHash(Field));
        }
        for (const int32 Part : Goal.ComboParts)
        {
            Key = HashCombine(Key, GetTypeHash(Part));
        }
    }
    return Key;
}
} // namespace BwHUDSavingsPrivate

// Whatever BuildSavingRows reads has to be mixed in here, or DrawSavingRows goes on showing kept
// rows that no longer hold. With bEveryPlayer the key covers the goals of all players in the match
// and leaves their gold out.
uint32 ABwHUD::SavingsKey(const ABwGameState& GameState, const bool bEveryPlayer) const
{
    using namespace BwHUDSavingsPrivate;
    const UBwGameRules* const Rules = GameState.Rules.Get();
    uint32 Key = HashCombine(GetTypeHash(GameState.GetUniqueID()), GetTypeHash(Rules ? Rules->GetUniqueID() : -1));
    Key = HashCombine(Key, GetTypeHash(Rules ? Rules->SkillTreeVersion : 0));
    // The first three fields decide whether there are rows at all, and the gold mode decides whose
    // purse counts and whether teammates get rows.
    for (const int32 Field :
         {GameState.bSandbox ? 1 : 0, GameState.bWatching ? 1 : 0, static_cast<int32>(GameState.Phase),
          static_cast<int32>(GameState.GetGoldMode()), bEveryPlayer ? 1 : 0})
    {
        Key = HashCombine(Key, GetTypeHash(Field));
    }
    // Names follow the theme; a level-up's name and price follow its tower's level, way and spec.
    Key = HashCombine(Key, PointerHash(BwGetActiveThemeVoice(this)));
    Key = HashCombine(Key, GetTypeHash(BwGetTowerRegistryVersion(GetWorld())));
    const APlayerController* const Owner = PlayerOwner.Get();
    const ABwPlayerState* const Local = Owner ? Cast<ABwPlayerState>(Owner->PlayerState.Get()) : nullptr;
    const bool bShared = GameState.GetGoldMode() == EBwGoldMode::Shared;
    // The local player decides which rows are own ones with buttons, so the same goals seen by
    // someone else need another key.
    Key = HashCombine(Key, GetTypeHash(Local ? Local->GetUniqueID() : 0));
    // The marks name every player's goals and say nothing of gold; the pills show the gold.
    if (Local && !bEveryPlayer)
    {
        Key = MixSavingPlayer(Key, *Local, bShared ? GameState.Gold : Local->Gold);
    }
    // With separate purses teammates have no rows, so a change in their goals leaves the rows' key
    // alone.
    if (bShared || bEveryPlayer)
    {
        for (const TObjectPtr<APlayerState>& Entry : GameState.PlayerArray)
        {
            const ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry.Get());
            // For the rows the local player is already mixed in above and is skipped here; with
            // bEveryPlayer that step didn't run, so the local player is taken in this loop.
            if (Player && (bEveryPlayer || Player != Local))
            {
                Key = MixSavingPlayer(Key, *Player, bEveryPlayer ? 0 : GameState.Gold);
            }
        }
    }
    return Key;
}

// The order is fixed: the player's own first goal, then the line of later goals if there are any,
// then one row for each teammate who has goals, if the purse is shared. No goals, no rules, a
// sandbox, watching or a finished match give an empty list or leave those rows out.
TArray<FBwSavingRow> ABwHUD::BuildSavingRows(const ABwGameState& GameState) const
{
    using namespace BwHUDSavingsPrivate;
    TArray<FBwSavingRow> Rows;
    const UBwGameRules* const Rules = GameState.Rules.Get();
    if (!Rules || GameState.bSandbox || GameState.bWatching || GameState.Phase == EBwMatchPhase::Won ||
        GameState.Phase == EBwMatchPhase::Lost)
    {
        return Rows;
    }
    const APlayerController* const Owner = PlayerOwner.Get();
    const ABwPlayerState* const Local = Owner ? Cast<ABwPlayerState>(Owner->PlayerState.Get()) : nullptr;
    const bool bShared = GameState.GetGoldMode() == EBwGoldMode::Shared;
    const auto AddPlayer = [&](const ABwPlayerState& Player, const bool bOwn)
    {
        const TArray<FBwSavingFor>& Goals = Player.SavingQueue.GetOrderedItems();
        if (Goals.empty())
        {
            return;
        }
        const int64 Gold = bShared ? GameState.Gold : Player.Gold;
        // Only the first goal is weighed against the gold; later goals never turn a row green.
        const int64 Price = Player.SavingQueue.GetPrice(0, Rules);
        const FString Label = Player.SavingQueue.DescribeItem(0, Rules, this);
        const int32 Further = static_cast<int32>(Goals.size()) - 1;
        // A teammate's text is given the number of further goals because teammates get no second
        // row for them.
        Rows.push_back({bOwn ? BwSavingForText(Label, Gold, Price)
                             : BwTeammateSavingText(Player.GetPlayerName(), Label, Gold, Price, Further),
                        bOwn, Gold >= Price, Goals[0].Id, "Cancel"});
        if (!bOwn || Further < 1)
        {
            return;
        }
        TArray<FString> Named;
        for (int32 Index = 1; Index <= std::min(Further, NamedLaterGoals); ++Index)
        {
            Named.push_back(Player.SavingQueue.DescribeItem(Index, Rules, this));
        }
        // With four goals Further is 3, two are named and 1 is left to count; with two goals one
        // is named and 0 are left. The Id of -1 marks this row as the queue line instead of a
        // goal, which DrawSavingRows relies on for its colours and its button.
        Rows.push_back(
            {BwSavingQueueText(Named, Further - static_cast<int32>(Named.size())), true, false, -1, "Clear"});
    };
    if (Local)
    {
        AddPlayer(*Local, true);
    }
    if (!bShared)
    {
        return Rows;
    }
    for (const TObjectPtr<APlayerState>& Entry : GameState.PlayerArray)
    {
        const ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry.Get());
        if (Player && Player != Local)
        {
            AddPlayer(*Player, false);
        }
    }
    return Rows;
}

void ABwHUD::DrawSavingRows(ABwGameState& GameState, ABwPlayerController& Controller)
{
    using namespace BwHUDSavingsPrivate;
    if (!Canvas)
    {
        return;
    }
    // The rows are made again only when what they say changes: a frame of the same goals and gold draws the kept
    // ones.
    const uint32 Key = SavingsKey(GameState, false);
    // The flag covers the first draw, when there are no kept rows yet and the new key could equal
    // the initial one by chance.
    if (Key != SavingRowsKeyKept || !bSavingRowsKept)
    {
        SavingRowsKept = BuildSavingRows(GameState);
        SavingRowsKeyKept = Key;
        bSavingRowsKept = true;
    }
    const TArray<FBwSavingRow>& Rows = SavingRowsKept;
    // The widest row is looked up below by dereferencing max_element, which needs at least one
    // row.
    if (Rows.empty())
    {
        return;
    }
    const float S = UIScale;
    const float Hr = std::max(36.0f * S, LineHeight(1.1f) + 14.0f * S);
    const float Step = Hr + 4.0f * S;
    const float Bottom = Canvas->ClipY - GetBottomReserve(&GameState);
    // The bottom of the stack stays put and more rows push its top up: three rows start three
    // steps above Bottom.
    const float Y0 = Bottom - static_cast<float>(Rows.size()) * Step;
    TArray<float>& Widths = SavingWidthsScratch;
    Widths.clear();
    for (const FBwSavingRow& Row : Rows)
    {
        // The 50 units of an own row are 10 before the text, 10 between text and button, 20 of
        // padding inside the button and 10 after it. A change to the button's place below has to
        // be matched here.
        Widths.push_back(Row.bOwn ? MeasureLabel(Row.Text, 1.1f, 1) + MeasureLabel(Row.Button, 1.1f, 0) + 50.0f * S
                                  : MeasureLabel(Row.Text, 1.1f, 0) + 20.0f * S);
    }
    // Nearest the screen's centre where no other window covers the stack's band.
    const float CentreX = FindFreeSlotX(Y0, Bottom, *std::max_element(Widths.begin(), Widths.end()));
    const double Now = Clock.WorldSeconds;
    // Red while the player is about to spend what is set aside, fading over the 2 s after a refusal.
    const float Warning =
        Controller.IsSettingSavingsAside()
            ? 1.0f
            : std::clamp(1.0f - static_cast<float>(Now - Controller.SavingBlockTime) * 0.5f, 0.0f, 1.0f);
    // The pulse runs from -1 to 1 about every 0.7 s. That moves FillShare between 0.175 and 0.35
    // and EdgeShare between 0.15 and 0.3, so at full warning the edge's alpha peaks at 0.7 + 0.3 =
    // 1.
    const float Pulse = std::sin(9.0f * static_cast<float>(Now));
    const float FillShare = 0.2625f + 0.0875f * Pulse;
    const float EdgeShare = 0.225f + 0.075f * Pulse;
    for (size_t Index = 0; Index < Rows.size(); ++Index)
    {
        const FBwSavingRow& Row = Rows[Index];
        // A warning concerns the player's own savings, so teammates' rows keep their normal
        // colours.
        const float W = Row.bOwn ? Warning : 0.0f;
        const float Width = Widths[Index];
        const float X = CentreX - Width / 2.0f;
        const float Y = Y0 + static_cast<float>(Index) * Step;
        const FLinearColor Base = Row.bAffordable ? AffordableGreen : Row.bOwn ? AccentColor : MutedTextColor;
        DrawPanel(X, Y, Width, Hr, Blend(GetPanelColor(), BwBadColour(), W * FillShare, 0.85f),
                  Blend(Base, BwBadColour(), W, 0.7f + W * EdgeShare));
        AddClickArea(X, Y, Width, Hr, EBwHudAction::Panel, 0, true);
        const bool bGoal = Row.bOwn && Row.Id != -1;
        const FLinearColor TextColour = Row.bAffordable ? AffordableGreen : bGoal ? TextColor : MutedTextColor;
        DrawLabel(Row.Text, X + 10.0f * S, Y + (Hr - LineHeight(1.1f)) / 2.0f, TextColour, 1.1f, bGoal ? 1 : 0, false);
        if (Row.bOwn)
        {
            const float Wb = MeasureLabel(Row.Button, 1.1f, 0);
            // The click carries the row's Id: the goal to cross off, or -1 from the queue line's
            // button.
            DrawButton(Row.Button, X + Width - 10.0f * S - (Wb + 20.0f * S), Y + 4.0f * S, Wb + 20.0f * S,
                       Hr - 8.0f * S, EBwHudAction::CrossOffSavings, Row.Id, true, false);
        }
    }
}
