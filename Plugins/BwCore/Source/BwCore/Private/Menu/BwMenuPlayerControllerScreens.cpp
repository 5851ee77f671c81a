/*
 * Opens and closes the screens that lie over the title screen, and gives the keyboard back to it
 * afterwards. An opening method prepares the member that holds its screen, then passes it to the
 * panel's Show with the viewport and accent colour. The close callbacks set here end in
 * RefocusMainMenu. OpenSkills and PreviewAITeammate share one holder, SkillsPanel, but pass
 * different callbacks.
 */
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
#include "TowerNumbers/BwSkillTexts.h"

#include <algorithm>

FLinearColor ABwMenuPlayerController::GetScreenAccent() const
{
    return BwPaletteForTheme(this).UIAccentColor;
}

// Sets OnClosed anew at each opening. The callback is bound weakly, so a screen that closes after
// the controller is gone calls nothing.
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
    // FSlateApplication::Get() must not be called before Slate is up or after it has shut down,
    // which can be the case when a screen closes during exit.
    if (!MainMenu || !FSlateApplication::IsInitialized())
    {
        return;
    }
    // With the host panel up the focus belongs in that panel, not on the menu around it.
    if (MainMenu->IsHostPanelShown())
    {
        BwRefocusOpenPanel(MainMenu);
        return;
    }
    FSlateApplication::Get().SetKeyboardFocus(MainMenu, EFocusCause::SetDirectly);
}

void ABwMenuPlayerController::OpenSettings(const uint8 StartPage)
{
    // Called for its effect on the member: the holder has its close callback before Show receives
    // it.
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
    // Goes round GetScreenHolder because the close callback is handed to Show, and it has to
    // refresh the skill mark as well.
    BwGetHolder(SkillsPanel);
    SBwSkillsPanel::Show(SkillsPanel, GetViewportClient(), GetScreenAccent(), MenuRules,
                         FSimpleDelegate::CreateWeakLambda(this,
                                                           [this]
                                                           {
                                                               // Points may have been spent on the screen, so the
                                                               // mark is worked out again from HasSkillToBuy.
                                                               RefreshSkillMark();
                                                               RefocusMainMenu();
                                                           }));
}

// Shows the skill screen filled with the ranks an AI teammate would have at the chosen difficulty.
// An id that isn't among the offered kinds opens nothing.
void ABwMenuPlayerController::PreviewAITeammate(const FName Personality)
{
    if (!MenuRules)
    {
        return;
    }
    // Kind points into this local array, so the array has to live until the view has been filled.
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
    // The plan is captured by value because the view keeps this function after the method has
    // returned.
    View.GetRank = [Plan](const FName Node) { return BwSkillRankIn(Plan, Node); };
    View.bPure = bPure;
    View.Title = BwSkillsViewAIPreviewTitle(Kind->DisplayName);
    View.Summary = BwSkillsViewAIPreviewText(Difficulty, Points, !Kind->SkillPlan.empty());
    // The extra note is added only where there are points to spend and the game isn't pure;
    // otherwise the summary stands alone.
    if (Points > 0 && !bPure)
    {
        View.Summary =
            FText::Format(FText::AsCultureInvariant("{0} {1}"), View.Summary, BwSkillsViewAIUniqueNote(Points));
    }
    View.Help = BwSkillsViewAIHelpText(bPure);
    // A preview changes no points, so the Skills button's mark stays as it was.
    BwGetHolder(SkillsPanel);
    SBwSkillsPanel::Show(SkillsPanel, GetViewportClient(), GetScreenAccent(), MenuRules,
                         FSimpleDelegate::CreateWeakLambda(this, [this] { RefocusMainMenu(); }), std::move(View));
}

void ABwMenuPlayerController::RefreshSkillMark() const
{
    if (MainMenu)
    {
        MainMenu->SetSkillPointsToSpend(HasSkillToBuy());
    }
}

// Closes the screens one by one, whichever of them are open. A new screen needs its own line here,
// or it stays up when the others go.
void ABwMenuPlayerController::CloseScreens()
{
    SBwSettingsPanel::Close(SettingsHolder);
    SBwScoresPanel::Close(ScoresHolder);
    SBwLockerPanel::Close(LockerHolder);
    SBwSkillsPanel::Close(SkillsPanel);
    FBwViewportWidget::RemoveAndFocusGame(CombosOverlay);
    CloseReports();
}
