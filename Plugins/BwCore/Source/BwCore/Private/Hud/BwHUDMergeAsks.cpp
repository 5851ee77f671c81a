// The owner's list of the merge asks still open for them, oldest first: the approvals window answers only the oldest,
// so the list says what waits behind it and how long each has left.

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Hash/Crc.h"
#include "Hash/TypeHash.h"
#include "Hud/BwKeptText.h"
#include "Players/BwMergePlanning.h"
#include "Players/BwPlayerController.h"
#include "Theme/BwThemedNames.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <cmath>

namespace BwHUDMergeAsksPrivate
{
// Rows past these are counted in one line, so a burst of asks doesn't cover the screen.
constexpr int32 MostRows = 5;

// The player's own tower of the ask (the first, then its partners), else its first tower; null when none is left.
const ABwTowerBase* OwnersTower(const FBwApprovalAsk& Ask, const APlayerState* const Me)
{
    const ABwTowerBase* Fallback = nullptr;
    const auto Consider = [&](const ABwTowerBase* const Tower)
    {
        if (!Tower || Tower->Spec.Traits.empty())
        {
            return false;
        }
        Fallback = Fallback ? Fallback : Tower;
        return Me && Tower->GetOwningPlayerState() == Me;
    };
    if (Consider(Ask.First.Get()))
    {
        return Ask.First.Get();
    }
    for (const TWeakObjectPtr<ABwTowerBase>& Partner : Ask.Partners)
    {
        if (Consider(Partner.Get()))
        {
            return Partner.Get();
        }
    }
    return Fallback;
}
} // namespace BwHUDMergeAsksPrivate

FString BwMergeAskLine(const FString& Asker, const FString& Tower, const EBwMergeAskState State, const int32 Seconds)
{
    const char* const Where = State == EBwMergeAskState::Answering    ? "answer it above"
                              : State == EBwMergeAskState::TowersGone ? "its towers are gone"
                                                                      : "waiting";
    return FString::Printf("%s asks for your %s: %s (%d s)", *Asker, *Tower, Where, Seconds);
}

void ABwHUD::DrawMergeAsks(const ABwPlayerController& Controller)
{
    using namespace BwHUDMergeAsksPrivate;
    const TArray<FBwApprovalAsk>& Asks = Controller.ApprovalAsks;
    if (Asks.empty() || !Canvas)
    {
        return;
    }
    const float S = UIScale;
    const float W = 640.0f * S;
    const float X = (Canvas->ClipX - W) / 2.0f;
    const float Top = MergeApprovalsBottom > 0.0f ? MergeApprovalsBottom + 8.0f * S : 120.0f * S;
    const int32 Shown = std::min<int32>(static_cast<int32>(Asks.size()), MostRows);
    const bool bMore = static_cast<int32>(Asks.size()) > Shown;
    const float Row = LineHeight(1.0f) + 4.0f * S;
    const float H = 24.0f * S + LineHeight(1.0f) + 4.0f * S + static_cast<float>(Shown + (bMore ? 1 : 0)) * Row;
    FLinearColor Fill = Palette.Panel;
    Fill.A = std::max(Fill.A, 0.92f);
    DrawPanel(X, Top, W, H, Fill, Palette.PanelEdge);
    AddClickArea(X, Top, W, H, EBwHudAction::Panel, 0, true);
    DrawLabel("Merge asks", X + 14.0f * S, Top + 12.0f * S, AccentColor, 1.0f, 1, true);
    float Y = Top + 12.0f * S + LineHeight(1.0f) + 4.0f * S;
    const APlayerState* const Me = Controller.PlayerState.Get();
    const FBwThemeVoice* const Voice = BwGetActiveThemeVoice(this);
    const int64 Registry = BwGetTowerRegistryVersion(GetWorld());
    for (int32 Index = 0; Index < Shown; ++Index)
    {
        const FBwApprovalAsk& Ask = Asks[Index];
        const ABwTowerBase* const Tower = OwnersTower(Ask, Me);
        const EBwMergeAskState State = Index > 0                     ? EBwMergeAskState::Waiting
                                       : MergeApprovalsBottom > 0.0f ? EBwMergeAskState::Answering
                                                                     : EBwMergeAskState::TowersGone;
        const int32 Seconds = static_cast<int32>(std::max(0.0, std::ceil(Ask.ExpiresAt - Clock.RealSeconds)));
        // A line is worded again when its asker, tower, state or second changes; the tower's name through the
        // registry's counter and the theme.
        uint32 Key = HashCombine(GetTypeHash(Tower ? Tower->SimId : -1), GetTypeHash(Registry));
        Key = HashCombine(Key, GetTypeHash(static_cast<int64>(reinterpret_cast<uintptr_t>(Voice))));
        Key = HashCombine(Key, GetTypeHash(static_cast<int32>(State) * 100003 + Seconds));
        Key = FCrc::MemCrc32(*Ask.Asker, Ask.Asker.Len(), Key);
        if (MergeAskLines.size() <= static_cast<size_t>(Index))
        {
            MergeAskLines.resize(static_cast<size_t>(Index) + 1);
            MergeAskKeys.resize(static_cast<size_t>(Index) + 1, 0);
        }
        FString& Line = MergeAskLines[Index];
        if (MergeAskKeys[Index] != Key || Line.IsEmpty())
        {
            MergeAskKeys[Index] = Key;
            Line = BwMergeAskLine(Ask.Asker, Tower ? BwGetTowerDisplayName(Tower->Spec, this) : FString("tower"), State,
                                  Seconds);
        }
        DrawLabel(Line, X + 14.0f * S, Y, Index == 0 ? TextColor : MutedTextColor,
                  FitTextSize(Line, 1.0f, W - 28.0f * S), 0, true);
        Y += Row;
    }
    if (bMore)
    {
        BwPrintfInto(MergeAsksMore, "and %d more", static_cast<int32>(Asks.size()) - Shown);
        DrawLabel(MergeAsksMore, X + 14.0f * S, Y, MutedTextColor, 1.0f, 0, true);
    }
}
