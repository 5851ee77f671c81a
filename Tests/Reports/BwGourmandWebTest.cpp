#include "BwReportGolden.h"

#include <gtest/gtest.h>

using namespace BwReportGolden;

namespace BwGourmandWebTest
{
void GourmandAndThree(UBwGameRules& Rules)
{
    KeepKinds(Rules, {"Frost", "Blaze", "Poison", "Gourmand"});
}
} // namespace BwGourmandWebTest

// The Gourmand signatures the four kinds make (those led by Eat only; one led by Poison with an Eat in it is not
// reported), each played against crowds of 1 and 5 of three healths, web off and on, enemies replaced as they die.
TEST(BwGourmandWeb, GoldenLinesOnTheFixture)
{
    ExpectGoldenLines("GourmandWeb", &FBwReportContext::GourmandWeb, "", "GourmandWeb.txt",
                      &BwGourmandWebTest::GourmandAndThree);
}

TEST(BwGourmandWeb, NoGourmandMeasuresNothing)
{
    ExpectNothingMeasured("GourmandWeb", &FBwReportContext::GourmandWeb);
}
