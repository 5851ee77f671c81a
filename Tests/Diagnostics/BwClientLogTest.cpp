#include "Diagnostics/BwClientLog.h"

#include <gtest/gtest.h>

namespace
{
TEST(BwClientLogTest, TheHostsLogNameMakesAFileNameInTheFolderOnly)
{
    const struct
    {
        const char* HostLogName;
        const char* FileName;
    } Cases[] = {
        {"20261227-224203_L-Meadow_Medium_551973633", "20261227-224203_L-Meadow_Medium_551973633"},
        {"../../../.config/autostart/x", "configautostartx"},
        {"/etc/passwd", "etcpasswd"},
        {"a\\b:c*d?e\"f<g>h|i j\tk\nl", "abcdefghijkl"},
        {"", "host"},
        {"../..", "host"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwClientLogBaseName(Case.HostLogName), Case.FileName) << Case.HostLogName;
    }
    EXPECT_EQ(BwClientLogBaseName(FString::Printf("%s/%s", *FString::ChrN(100, 'a'), *FString::ChrN(100, 'b'))),
              FString::ChrN(100, 'a') + FString::ChrN(20, 'b'));
}
} // namespace
