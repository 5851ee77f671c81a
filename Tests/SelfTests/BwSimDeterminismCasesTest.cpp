// The Deterministic case compares two boards of one process; this holds its fingerprint to the committed one, so
// that another process, another build (the sanitised one too) and another day play the same match to the bit. A
// change that is meant to change what the simulation does writes the file anew:
//     BW_REFRESH_GOLDEN=1 Build/Test/bin/BwTestSelfTests --gtest_filter='BwSimDeterminismCases.*'

#include "Files/FileHelper.h"
#include "Files/Paths.h"
#include "SelfTests/BwSimCases.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <cstring>

namespace BwSimDeterminismCasesTest
{
FString GoldenPath()
{
    return FPaths::Combine(FPaths::ProjectDir(), "Tests/SelfTests/BwSimDeterminism.Fingerprint.golden");
}

bool ShouldRefresh()
{
    const char* const Value = std::getenv("BW_REFRESH_GOLDEN");
    return Value != nullptr && Value[0] != '\0' && std::strcmp(Value, "0") != 0;
}

// One number a line, its bits in hex and its value beside them for the reader.
FString FingerprintText(const TArray<float>& Fingerprint)
{
    FString Text = "# The Deterministic case's fingerprint: bits, value. Written with BW_REFRESH_GOLDEN=1.\n";
    for (const float Number : Fingerprint)
    {
        Text += FString::Printf("%08x %.9g\n", std::bit_cast<uint32>(Number), Number);
    }
    return Text;
}

TEST(BwSimDeterminismCases, TheFingerprintIsTheCommittedOne)
{
    const FString Text = FingerprintText(BwDeterminismFingerprint());
    if (ShouldRefresh())
    {
        ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, GoldenPath()));
        return;
    }
    FString Golden;
    ASSERT_TRUE(FFileHelper::LoadFileToString(Golden, GoldenPath())) << *GoldenPath();
    EXPECT_EQ(Text.ToStdString(), Golden.ToStdString());
}
} // namespace BwSimDeterminismCasesTest
