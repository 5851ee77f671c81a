/*
 * Keeps the shown combo rows in step with the search text, the filters and the favourites, and
 * runs the panel's single hover hint. RebuildFilteredList picks row pointers from AllRows into
 * ShownRows, so both lists refer to the same row objects. The favourite methods end in
 * ToggleFavourite, which changes the profile, saves it and rebuilds the shown list. For hints,
 * AttachHint gives a box an id and two callbacks, which the box runs when the mouse enters or
 * leaves.
 */
#include "BwLog.h"
#include "MenuScreens/SBwCombosPanel.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemedNames.h"
#include "Widgets/Views/SListView.h"

#include <algorithm>

void SBwCombosPanel::RebuildFilteredList()
{
    ShownRows.clear();
    const FString Query = SearchText.TrimStartAndEnd();
    // TowerFilter is a position in RoleTowers, not a tower index. A value out of range, such as
    // -1, turns the filter off.
    const bool bTowerFilter = TowerFilter >= 0 && TowerFilter < static_cast<int32>(RoleTowers.size());
    for (const FRowPtr& Row : AllRows)
    {
        if ((bMadeOnly && !Row->bMade) || (bSignatureOnly && !Row->bSignature))
        {
            continue;
        }
        if (bTowerFilter &&
            std::find(Row->Towers.begin(), Row->Towers.end(), RoleTowers[TowerFilter]) == Row->Towers.end())
        {
            continue;
        }
        // A combo not made shows no name, so the search finds only made ones.
        if (!Query.IsEmpty() &&
            (!Row->bMade || (!Row->Spec.DisplayName.ToString().Contains(Query) && !Row->TowerNames.Contains(Query))))
        {
            continue;
        }
        ShownRows.push_back(Row);
    }
    // Favourites move to the top, and the stable sort keeps the AllRows order within both groups:
    // A, B*, C, D* becomes B*, D*, A, C.
    std::stable_sort(ShownRows.begin(), ShownRows.end(),
                     [](const FRowPtr& A, const FRowPtr& B) { return A->bFavourite && !B->bFavourite; });
    if (ListView)
    {
        ListView->RequestListRefresh();
    }
}

void SBwCombosPanel::ToggleFavourite(const FRowPtr& Row)
{
    if (!Row || !Row->bMade)
    {
        return;
    }
    UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    if (!Profile)
    {
        return;
    }
    // The row takes the state the profile returns instead of flipping its own flag. A failed save
    // is only logged, so the change still holds in memory.
    Row->bFavourite = Profile->ToggleFavouriteCombo(Row->Key);
    if (!UBwPlayerProfile::Save(Profile))
    {
        UE_LOG(LogBwCore, Warning, "Combos: couldn't save the profile after favouriting %s.", *Row->Key);
    }
    // Keep this last: the rebuild clears ShownRows, and Row may be a reference into that array.
    RebuildFilteredList();
}

// Returns whether the combo ends up as wanted. An unknown key or a combo not made gives false,
// even when bWanted is false.
bool SBwCombosPanel::SetFavourite(const FString& Key, const bool bWanted)
{
    const auto Found =
        std::find_if(AllRows.begin(), AllRows.end(), [&Key](const FRowPtr& Row) { return Row->Key == Key; });
    if (Found == AllRows.end() || !(*Found)->bMade)
    {
        return false;
    }
    if ((*Found)->bFavourite != bWanted)
    {
        ToggleFavourite(*Found);
    }
    return (*Found)->bFavourite == bWanted;
}

// Goes backwards from the end of AllRows. Rows that are already favourites don't use up Count.
// Toggling rebuilds only ShownRows, so the iterator into AllRows stays valid.
void SBwCombosPanel::FavouriteLastMade(int32 Count)
{
    for (auto Row = AllRows.rbegin(); Row != AllRows.rend() && Count > 0; ++Row)
    {
        if ((*Row)->bMade && !(*Row)->bFavourite)
        {
            ToggleFavourite(*Row);
            --Count;
        }
    }
}

void SBwCombosPanel::OpenCardByKey(const FString& Key)
{
    const auto Found =
        std::find_if(AllRows.begin(), AllRows.end(), [&Key](const FRowPtr& Row) { return Row->Key == Key; });
    if (Found != AllRows.end())
    {
        OpenCard(*Found);
    }
}

FString SBwCombosPanel::GetRoleTowerName(const EBwTowerRole Look) const
{
    if (!Rules)
    {
        return FString();
    }
    for (const int32 Index : RoleTowers)
    {
        const UBwTowerDefinition* const Tower = Rules->Towers[static_cast<size_t>(Index)].Get();
        if (Tower && Tower->Spec.Look == Look)
        {
            return BwGetThemedTowerName(Theme ? &Theme->Voice : nullptr, Tower->Spec);
        }
    }
    return FString();
}

void SBwCombosPanel::ShowHoverHint(const FText& Text, const FGeometry& Geometry, const int32 Id)
{
    HintText = Text;
    // The hint's corner is the bottom left of the hovered widget, in absolute coordinates.
    HintPosition = Geometry.LocalToAbsolute(FVector2D(0.0, Geometry.GetLocalSize().Y));
    HintId = Id;
    bHintShown = true;
}

void SBwCombosPanel::HideHoverHint(const int32 Id)
{
    // If box 8 is entered before box 7 reports its leave, HintId is already 8 and the late leave
    // changes nothing.
    if (HintId == Id)
    {
        bHintShown = false;
    }
}

void SBwCombosPanel::ShowFirstBadgeHint()
{
    if (const TSharedPtr<SWidget> Badge = FirstBadge.lock())
    {
        // No hinted picture has the id -1, so leaving one never hides this hint.
        ShowHoverHint(FText::FromString(FirstBadgeName), Badge->GetCachedGeometry(), -1);
    }
}

void SBwCombosPanel::AttachHint(SBwCombosHintBox& Box, const FString& Hint)
{
    const int32 Id = ++NextHintId;
    // The callbacks hold a bare this, so they test the weak pointer first in case a box outlives
    // the panel. AsShared needs a panel already owned by a shared pointer, so this can't run in
    // its constructor.
    const TWeakPtr<SWidget> Weak = AsShared();
    Box.OnEnter = [this, Weak, Text = FText::FromString(Hint), Id](const FGeometry& Geometry)
    {
        if (Weak.lock())
        {
            ShowHoverHint(Text, Geometry, Id);
        }
    };
    Box.OnLeave = [this, Weak, Id]
    {
        if (Weak.lock())
        {
            HideHoverHint(Id);
        }
    };
}

void SBwCombosHintBox::OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    SBox::OnMouseEnter(MyGeometry, MouseEvent);
    if (OnEnter)
    {
        OnEnter(MyGeometry);
    }
}

void SBwCombosHintBox::OnMouseLeave(const FPointerEvent& MouseEvent)
{
    SBox::OnMouseLeave(MouseEvent);
    if (OnLeave)
    {
        OnLeave();
    }
}
