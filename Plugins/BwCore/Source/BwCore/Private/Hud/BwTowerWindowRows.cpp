/*
 * Turns rows that fold open into one flat list of scroll rows, with indexes leading both ways.
 * BwLayoutScrollRows counts the lines of each detail row, lets BwFlattenEffectRows number them and
 * moves the results over the old ones in Details, so it has to run again whenever Rows or their
 * Lines change.
 */
#include "Hud/BwTowerWindowRows.h"

#include <utility>

FBwEffectRows BwFlattenEffectRows(const TArray<int32>& LineCounts, const float EffectHeight, const float LineHeight)
{
    FBwEffectRows Rows;
    for (int32 Effect = 0; Effect < static_cast<int32>(LineCounts.size()); ++Effect)
    {
        // The size of Heights is the index of the next row: line counts 2 and 0 give first rows 0
        // and 3, last rows 2 and 3.
        Rows.EffectFirstRow.push_back(static_cast<int32>(Rows.Heights.size()));
        Rows.Heights.push_back(EffectHeight);
        Rows.RowEffect.push_back(Effect);
        Rows.RowLine.push_back(-1);
        for (int32 Line = 0; Line < LineCounts[static_cast<size_t>(Effect)]; ++Line)
        {
            Rows.Heights.push_back(LineHeight);
            Rows.RowEffect.push_back(Effect);
            Rows.RowLine.push_back(Line);
        }
        Rows.EffectLastRow.push_back(static_cast<int32>(Rows.Heights.size()) - 1);
    }
    return Rows;
}

void BwLayoutScrollRows(FBwTowerDetails& Details, const float L)
{
    TArray<int32> LineCounts;
    for (const FBwTowerWindowRow& Row : Details.Rows)
    {
        LineCounts.push_back(static_cast<int32>(Row.Lines.size()));
    }
    FBwEffectRows Rows = BwFlattenEffectRows(LineCounts, L, 0.9f * L);
    Details.ScrollHeights = std::move(Rows.Heights);
    Details.ScrollRow = std::move(Rows.RowEffect);
    Details.ScrollLine = std::move(Rows.RowLine);
    Details.RowFirst = std::move(Rows.EffectFirstRow);
    Details.RowLast = std::move(Rows.EffectLastRow);
}
