#include "Application/SlateApplication.h"
#include "Hud/BwInterfacePalette.h"
#include "Menu/BwMenuPlayerController.h"
#include "Menu/SBwMainMenu.h"
#include "MenuScreens/BwViewportWidget.h"
#include "MenuScreens/SBwCombosPanel.h"
#include "MenuScreens/SBwLockerPanel.h"
#include "MenuScreens/SBwScoresPanel.h"
#include "MenuScreens/SBwSettingsPanel.h"
#include "MenuScreens/SBwSkillsPanel.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwAITypes.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwSkillPoints.h"

#include <algorithm>

FLinearColor ABwMenuPlayerController::GetScreenAccent() const
{
    return BwPaletteForTheme(this).UIAccentColor;
}

FBwViewportWidget& ABwMenuPlayerController::GetScreenHolder(TSharedPtr<FBwViewportWidget>& Member)
{
    FBwViewportWidget& Holder = BwGetHolder(Member);
    // Focus given back to the game viewport reaches no widget of the title screen: it takes the keyboard back, so
    // a player without a mouse carries on from it.
    Holder.OnClosed = FSimpleDelegate::CreateWeakLambda(this, [this] { RefocusMainMenu(); });
    return Holder;
}

void ABwMenuPlayerController::RefocusMainMenu() const
{
    if (!MainMenu || !FSlateApplication::IsInitialized())
    {
        return;
    }
    if (MainMenu->IsHostPanelShown())
    {
        BwRefocusOpenPanel(MainMenu);
        return;
    }
    FSlateApplication::Get().SetKeyboardFocus(MainMenu, EFocusCause::SetDirectly);
}

void ABwMenuPlayerController::OpenSettings(const uint8 StartPage)
{
    GetScreenHolder(SettingsHolder);
    SBwSettingsPanel::Show(SettingsHolder, GetViewportClient(), GetScreenAccent(), StartPage);
}

void ABwMenuPlayerController::OpenScores()
{
    GetScreenHolder(ScoresHolder);
    SBwScoresPanel::Show(ScoresHolder, GetViewportClient(), GetScreenAccent(), MenuRules);
}

void ABwMenuPlayerController::OpenLocker()
{
    GetScreenHolder(LockerHolder);
    SBwLockerPanel::Show(LockerHolder, GetViewportClient(), GetScreenAccent(), MenuRules);
}

void ABwMenuPlayerController::OpenSkills()
{
    GetScreenHolder(SkillsPanel).OnClosed = FSimpleDelegate::CreateWeakLambda(this,
                                                                              [this]
                                                                              {
                                                                                  RefreshSkillMark();
                                                                                  RefocusMainMenu();
                                                                              });
    SBwSkillsPanel::Show(SkillsPanel, GetViewportClient(), GetScreenAccent(), MenuRules);
}

void ABwMenuPlayerController::PreviewAITeammate(const FName Personality)
{
    if (!MenuRules)
    {
        return;
    }
    const TArray<FBwAIPersonality> Offered = GetOfferedAIKinds();
    const auto Kind = std::find_if(Offered.begin(), Offered.end(),
                                   [Personality](const FBwAIPersonality& Each) { return Each.Id == Personality; });
    if (Kind == Offered.end())
    {
        return;
    }
    const int32 Points = MenuRules->GetDifficultySkillPoints(DifficultyName, DifficultyValues, SkillLevel);
    const TArray<FBwSkillRank> Plan = MenuRules->PlanSkillRanks(Points, 0, &Kind->SkillPlan);
    const FText Difficulty = FText::FromString(DifficultyName);
    FBwSkillsView View;
    View.GetRank = [Plan](const FName Node) { return BwSkillRankIn(Plan, Node); };
    View.bPure = bPure;
    View.Title =
        FText::Format(NSLOCTEXT("BwSkillsView", "PreviewTitle", "{0} AI teammate's skills"), Kind->DisplayName);
    if (Points <= 0)
    {
        View.Summary = FText::Format(
            NSLOCTEXT("BwSkillsView", "PreviewNone", "On {0} an AI teammate plays untrained: no skill points."),
            Difficulty);
    }
    else
    {
        View.Summary = FText::Format(
            Kind->SkillPlan.empty()
                ? NSLOCTEXT("BwSkillsView", "PreviewPoints",
                            "On {0} this AI teammate joins trained with {1} skill {1}|plural(one=point,other=points), "
                            "spread over the tree.")
                : NSLOCTEXT("BwSkillsView", "PreviewFocused",
                            "On {0} this AI teammate joins trained with {1} skill {1}|plural(one=point,other=points), "
                            "put into the towers its kind favours."),
            Difficulty, Points);
        if (!bPure)
        {
            const FText Unique =
                Points < 1000 ? NSLOCTEXT("BwSkillsView", "PreviewNoUnique",
                                          "Unique skills cost more than this difficulty gives an AI: it buys none.")
                              : NSLOCTEXT("BwSkillsView", "PreviewUnique",
                                          "From 1,000 points up each kind of AI also buys the unique skills its plan "
                                          "names: a game's own view of that AI lists them.");
            View.Summary = FText::Format(FText::AsCultureInvariant("{0} {1}"), View.Summary, Unique);
        }
    }
    View.Help = bPure ? NSLOCTEXT("BwSkillsView", "PreviewPure",
                                  "Pure: trees are off, so AI towers are built at rank 1. This is what this kind would "
                                  "have with trees on. Click a node to see what it does.")
                      : NSLOCTEXT("BwSkillsView", "PreviewRanks",
                                  "Each kind of AI teammate joins with ranks of its own, set by the difficulty and the "
                                  "kind's skill plan. Click a node to see what it does now and at the next rank.");
    GetScreenHolder(SkillsPanel);
    SBwSkillsPanel::Show(SkillsPanel, GetViewportClient(), GetScreenAccent(), MenuRules, std::move(View));
}

void ABwMenuPlayerController::RefreshSkillMark() const
{
    if (MainMenu)
    {
        MainMenu->SetSkillPointsToSpend(MenuRules && UBwPlayerProfile::Get()->CanBuyAnyRank(*MenuRules));
    }
}

void ABwMenuPlayerController::CloseScreens()
{
    SBwSettingsPanel::Close(SettingsHolder);
    SBwScoresPanel::Close(ScoresHolder);
    SBwLockerPanel::Close(LockerHolder);
    SBwSkillsPanel::Close(SkillsPanel);
    FBwViewportWidget::RemoveAndFocusGame(CombosOverlay);
    CloseReports();
}
