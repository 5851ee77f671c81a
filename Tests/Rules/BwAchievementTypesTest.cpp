#include "Rules/BwAchievementTypes.h"

#include "BwDefaultsTable.h"
#include "UObject/ScriptStruct.h"

#include <gtest/gtest.h>

TEST(BwAchievementTypes, DefaultsAreTheDataModels)
{
    const FBwAchievement Achievement;
    BwExpectDefaults(*FBwAchievement::StaticStruct(), &Achievement,
                     {
                         {"Id", "None"},
                         {"DisplayName", ""},
                         {"Description", ""},
                         {"bHard", "false"},
                         {"Kind", "WinQuick"},
                         {"Amount", "0"},
                     });
}
