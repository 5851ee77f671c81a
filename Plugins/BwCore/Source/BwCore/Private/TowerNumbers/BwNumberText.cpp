#include "TowerNumbers/BwNumberText.h"

#include "TowerNumbers/BwShortScaleText.h"

#include <cmath>

namespace BwNumberTextPrivate
{
void RemoveLast(FString& Text, const char Character)
{
    if (Text.Len() > 0 && Text[Text.Len() - 1] == Character)
    {
        Text = Text.LeftChop(1);
    }
}
} // namespace BwNumberTextPrivate

FString BwNumberText(const float Value)
{
    using namespace BwNumberTextPrivate;
    const float Size = std::fabs(Value);
    if (Size >= 1e12f)
    {
        return BwShortScaleText(Value, 3);
    }
    if (Size >= 100.0f)
    {
        return FString::Printf("%.0f", Value);
    }
    FString Text = FString::Printf(Size >= 10.0f ? "%.1f" : "%.2f", Value);
    RemoveLast(Text, '0');
    RemoveLast(Text, '0');
    RemoveLast(Text, '.');
    return Text == "-0" ? FString("0") : Text;
}
