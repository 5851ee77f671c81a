/*
 * Turns a mega rank, counted from 1, into its mark. The caller's words come first, then letters,
 * hex numbers and symbols, with the length of each band taken off before the next one is tried.
 */
#include "TowerNumbers/BwMegaRankMark.h"

#include <algorithm>

namespace BwMegaRankMarkPrivate
{
constexpr const char* Symbols[] = {"●", "▲", "■", "◆", "★", "♥", "⬟", "⬢", "▼", "◀", "▶", "♠",
                                   "♣", "○", "△", "□", "◇", "☆", "♡", "⬠", "⬡", "◐", "◑", "◒",
                                   "◓", "◉", "◎", "◈", "▣", "⬣", "⬬", "⬭", "◢", "◣", "◤", "◥"};
constexpr int64 SymbolCount = static_cast<int64>(sizeof(Symbols) / sizeof(Symbols[0]));
static_assert(SymbolCount == 36, "one symbol per digit of base 36");

constexpr int64 Letters = 26;
constexpr int64 HexMarks = 256;

// Most significant symbol first: the lowest digit is x mod 36, then x becomes x / 36 - 1 while it stays >= 0.
FString SymbolMark(int64 Value)
{
    TArray<const char*> Digits;
    while (Value >= 0)
    {
        Digits.push_back(Symbols[Value % SymbolCount]);
        Value = Value / SymbolCount - 1;
    }
    FString Mark;
    // The digits were gathered lowest first, so they are read backwards.
    for (auto Digit = Digits.rbegin(); Digit != Digits.rend(); ++Digit)
    {
        Mark += *Digit;
    }
    return Mark;
}
} // namespace BwMegaRankMarkPrivate

FString BwMegaRankMark(const int32 MegaRank, const TArray<FString>& MegaWords)
{
    using namespace BwMegaRankMarkPrivate;
    if (MegaRank <= 0)
    {
        return FString();
    }
    const int64 WordCount = static_cast<int64>(MegaWords.size());
    if (MegaRank <= WordCount)
    {
        return MegaWords[static_cast<size_t>(MegaRank - 1)];
    }
    // Still counted from 1, unlike the value SymbolMark takes. With 2 words, rank 3 leaves 1 and
    // gives "A"; rank 29 leaves 27 and gives "0x0".
    const int64 PastWords = int64(MegaRank) - WordCount;
    if (PastWords <= Letters)
    {
        return FString::Chr(static_cast<char>('A' + PastWords - 1));
    }
    if (PastWords <= Letters + HexMarks)
    {
        return FString::Printf("0x%llX", static_cast<unsigned long long>(PastWords - Letters - 1));
    }
    // The first count past the hex numbers is 283, which becomes 0 and so the first symbol.
    return SymbolMark(PastWords - Letters - HexMarks - 1);
}
