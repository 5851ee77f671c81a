/*
 * Keeps one list for the whole process, created at its first use.
 */
#include "Profile/BwPlayerNotices.h"

#include <utility>

TArray<FText>& BwPlayerNotices()
{
    static TArray<FText> Notices;
    return Notices;
}

TArray<FText> BwTakeMenuNotices()
{
    return std::exchange(BwPlayerNotices(), TArray<FText>());
}
