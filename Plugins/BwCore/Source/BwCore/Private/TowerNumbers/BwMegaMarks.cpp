/*
 * Turns a place in the mega sequence into its mark by taking off one band after another: letters,
 * then hex numbers, then shapes counted like the columns of a spreadsheet.
 */
#include "TowerNumbers/BwMegaMarks.h"

namespace BwMegaMarksLocal
{
constexpr int64 Letters = 26;
constexpr int64 HexMarks = 256;
} // namespace BwMegaMarksLocal

const std::array<std::string_view, 36>& BwMegaShapes()
{
    static const std::array<std::string_view, 36> Shapes = {
        "\u25CF", "\u25B2", "\u25A0", "\u25C6", "\u2605", "\u2665", "\u2B1F", "\u2B22", "\u25BC",
        "\u25C0", "\u25B6", "\u2660", "\u2663", "\u25CB", "\u25B3", "\u25A1", "\u25C7", "\u2606",
        "\u2661", "\u2B20", "\u2B21", "\u25D0", "\u25D1", "\u25D2", "\u25D3", "\u25C9", "\u25CE",
        "\u25C8", "\u25A3", "\u2B23", "\u2B2C", "\u2B2D", "\u25E2", "\u25E3", "\u25E4", "\u25E5",
    };
    return Shapes;
}

FString BwMegaSequenceMark(const int64 Position)
{
    using namespace BwMegaMarksLocal;
    if (Position < 0)
    {
        return FString();
    }
    if (Position < Letters)
    {
        return FString().AppendChar(static_cast<char>('A' + Position));
    }
    if (Position < Letters + HexMarks)
    {
        return FString::Printf("0x%llX", static_cast<unsigned long long>(Position - Letters));
    }
    const int64 Count = static_cast<int64>(BwMegaShapes().size());
    std::string Mark;
    // The - 1 makes the pairs start again at the first shape: Left 36 gives shape 0, then 36 / 36
    // - 1 = 0 gives shape 0 again. Below 36 the step gives -1 and ends the loop.
    for (int64 Left = Position - Letters - HexMarks; Left >= 0; Left = Left / Count - 1)
    {
        Mark.insert(0, BwMegaShapes()[static_cast<size_t>(Left % Count)]);
    }
    return FString(Mark);
}
