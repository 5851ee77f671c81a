#include "Hud/BwTowerWindowRows.h"

void BwLayoutScrollRows(FBwTowerDetails& Details, const float L)
{
    Details.ScrollHeights.clear();
    Details.ScrollRow.clear();
    Details.ScrollLine.clear();
    Details.RowFirst.clear();
    Details.RowLast.clear();
    for (int32 Index = 0; Index < static_cast<int32>(Details.Rows.size()); ++Index)
    {
        Details.RowFirst.push_back(static_cast<int32>(Details.ScrollHeights.size()));
        Details.ScrollHeights.push_back(L);
        Details.ScrollRow.push_back(Index);
        Details.ScrollLine.push_back(-1);
        for (int32 Line = 0; Line < static_cast<int32>(Details.Rows[Index].Lines.size()); ++Line)
        {
            Details.ScrollHeights.push_back(0.9f * L);
            Details.ScrollRow.push_back(Index);
            Details.ScrollLine.push_back(Line);
        }
        Details.RowLast.push_back(static_cast<int32>(Details.ScrollHeights.size()) - 1);
    }
}
