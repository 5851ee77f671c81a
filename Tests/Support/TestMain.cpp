#include <gtest/gtest.h>

int main(int ArgC, char** ArgV)
{
    testing::InitGoogleTest(&ArgC, ArgV);
    return RUN_ALL_TESTS();
}
