#include "Hud/BwKeptText.h"
#include "BwAllocationCount.h"

#include <gtest/gtest.h>

#include <string>

namespace BwKeptTextTest
{
TEST(KeptTextTest, PrintsWhatPrintfPrintsInTheRoomKept)
{
    // From empty, over a longer text, a shorter one, past all the room so far, and an empty result.
    const std::string Long(1000, 'x');
    FString Out;
    BwPrintfInto(Out, "Upgrade %d: %s", 3, "1,250");
    EXPECT_EQ(Out.ToStdString(), "Upgrade 3: 1,250");
    BwPrintfInto(Out, "Levels %d to %d  |  a level each: %s gold", 2, 5, "1,250");
    EXPECT_EQ(Out.ToStdString(), "Levels 2 to 5  |  a level each: 1,250 gold");
    const int64 Before = BwAllocationCount();
    BwPrintfInto(Out, "Sell %d: +%s", 12, "980");
    BwPrintfInto(Out, "All at level %d  |  a level each: %s gold", 4, "20");
    EXPECT_EQ(BwAllocationCount(), Before) << "texts no longer than an earlier one stay in its room";
    EXPECT_EQ(Out.ToStdString(), "All at level 4  |  a level each: 20 gold");
    BwPrintfInto(Out, "<%s>", Long.c_str());
    EXPECT_EQ(Out.ToStdString(), "<" + Long + ">");
    BwPrintfInto(Out, "%s", "");
    EXPECT_TRUE(Out.IsEmpty());
    EXPECT_STREQ(*Out, "");
}
} // namespace BwKeptTextTest
