#include "TowerNumbers/BwWholeNumberText.h"

#include "Rules/BwMoneyRounding.h"
#include "Text/Text.h"
#include "TowerNumbers/BwShortScaleText.h"

#include <cmath>

FString BwWholeNumberString(const double Value)
{
    // The test comes before the rounding: 999,999,999,999.5 still reads as thirteen digits.
    if (std::fabs(Value) >= 1e12)
    {
        return BwShortScaleText(Value, 3);
    }
    return FText::AsNumber(BwRoundToInt64(Value)).ToString();
}
