/*
 * Plain arithmetic for scrolling and sizing windows, without state. BwLayoutWindowRoom hands a
 * shortage through Give step by step, each step taking what it can from what the one before left
 * missing.
 */
#include "Hud/BwWindowLayout.h"

#include <algorithm>
#include <cmath>

namespace BwWindowLayoutPrivate
{
// Takes up to Most (never below 0) from what is still missing; returns what was given.
float Give(float& Missing, const float Most)
{
    const float Given = std::clamp(Missing, 0.0f, std::max(Most, 0.0f));
    Missing -= Given;
    return Given;
}
} // namespace BwWindowLayoutPrivate

float BwClampScrollTop(const TArray<float>& RowHeights, const float CurrentTop, const int32 First, int32 Last,
                       const float ViewHeight)
{
    const int32 Rows = static_cast<int32>(RowHeights.size());
    if (First < 0 || First >= Rows)
    {
        return CurrentTop;
    }
    // A Last before First is raised to it, so a reversed range reveals First alone.
    Last = std::max(std::min(Last, Rows - 1), First);
    const float Rounded = std::round(CurrentTop);
    // Capping by the row count before the cast keeps a huge scroll value within int32.
    int32 Top = Rounded > 0.0f ? static_cast<int32>(std::min(Rounded, static_cast<float>(Rows))) : 0;
    Top = std::min(Top, First);
    const auto Height = [&RowHeights, Last](const int32 From)
    {
        float Sum = 0.0f;
        for (int32 Row = From; Row <= Last; ++Row)
        {
            Sum += RowHeights[static_cast<size_t>(Row)];
        }
        return Sum;
    };
    // With rows 20 high, a view of 60 and rows 4 to 5 to reveal, a Top of 0 moves to 3, where 60
    // fits.
    while (Top < First && Height(Top) > ViewHeight + 0.5f)
    {
        ++Top;
    }
    return static_cast<float>(Top);
}

float BwRoomForWindow(const float Wanted, const float Total, const float Used, const float Minimum)
{
    return std::min(Wanted, std::max(Total - Used, Minimum));
}

FBwWindowRoomOut BwLayoutWindowRoom(const FBwWindowRoomIn& In)
{
    using namespace BwWindowLayoutPrivate;
    FBwWindowRoomOut Out;
    const float Comfortable = std::max(5.0f * In.LineHeight, In.Opened);
    const float Target = std::min(In.List, Comfortable);
    float Missing = In.Buttons + In.Fixed + In.Graph + Target - In.Room;
    if (Missing <= 0.0f)
    {
        // With room to spare the list may grow past Target, up to its full height.
        Out.ListHeight = std::min(In.Room - In.Fixed - In.Buttons - In.Graph, In.List);
        return Out;
    }
    // Lines of 20, list 200, graph 100, buttons 50, header 30 and room 200 miss 80: the graph
    // gives 15, the buttons 10, the list 40 and the graph 15 more, leaving scales 0.7 and 0.8 and
    // a list of 60.
    float FromGraph = Give(Missing, 0.15f * In.Graph);
    const float FromButtons = Give(Missing, 0.2f * In.Buttons);
    const float FromList = Give(Missing, Target - std::min(3.0f * In.LineHeight, In.List));
    FromGraph += Give(Missing, 0.2f * In.Graph);
    Out.GraphScale = In.Graph > 0.0f ? 1.0f - FromGraph / In.Graph : 1.0f;
    Out.ButtonScale = In.Buttons > 0.0f ? 1.0f - FromButtons / In.Buttons : 1.0f;
    Out.ListHeight = Target - FromList;
    Out.Overflow = Missing;
    return Out;
}
