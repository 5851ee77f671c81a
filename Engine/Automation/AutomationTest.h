#pragma once

// What a check's source includes: the check base, the framework, latent commands and the registration macros.
#include "AutomationLatentCommand.h"
#include "AutomationTestBase.h"
#include "AutomationTestFlags.h"
#include "AutomationTestFramework.h"

// The members every check declares alike. The source file and line are those of the macro's use.
#define BW_AUTOMATION_TEST_MEMBERS(TClass, PrettyName, TFlags, bComplex)                                               \
public:                                                                                                                \
    explicit TClass(const FString& InName) : FAutomationTestBase(InName, bComplex) {}                                  \
    EAutomationTestFlags GetTestFlags() const override                                                                 \
    {                                                                                                                  \
        return TFlags;                                                                                                 \
    }                                                                                                                  \
    FString GetBeautifiedTestName() const override                                                                     \
    {                                                                                                                  \
        return PrettyName;                                                                                             \
    }                                                                                                                  \
    uint32 GetRequiredDeviceNum() const override                                                                       \
    {                                                                                                                  \
        return 1;                                                                                                      \
    }                                                                                                                  \
    FString GetTestSourceFileName() const override                                                                     \
    {                                                                                                                  \
        return __FILE__;                                                                                               \
    }                                                                                                                  \
    int32 GetTestSourceFileLine() const override                                                                       \
    {                                                                                                                  \
        return __LINE__;                                                                                               \
    }                                                                                                                  \
    bool RunTest(const FString& Parameters) override;                                                                  \
    bool IsStressTest() const override                                                                                 \
    {                                                                                                                  \
        return bComplex;                                                                                               \
    }

// A check with one run and no parameter; the source then defines TClass::RunTest.
#define IMPLEMENT_SIMPLE_AUTOMATION_TEST(TClass, PrettyName, TFlags)                                                   \
    class TClass : public FAutomationTestBase                                                                          \
    {                                                                                                                  \
        BW_AUTOMATION_TEST_MEMBERS(TClass, PrettyName, TFlags, false)                                                  \
        void GetTests(TArray<FString>& OutBeautifiedNames, TArray<FString>& OutTestCommands) const override            \
        {                                                                                                              \
            OutBeautifiedNames.push_back(GetBeautifiedTestName());                                                     \
            OutTestCommands.push_back(FString());                                                                      \
        }                                                                                                              \
    };                                                                                                                 \
    namespace                                                                                                          \
    {                                                                                                                  \
    TClass TClass##AutomationTestInstance(#TClass);                                                                    \
    }

// A check with one run per command; the source then defines TClass::GetTests and TClass::RunTest.
#define IMPLEMENT_COMPLEX_AUTOMATION_TEST(TClass, PrettyName, TFlags)                                                  \
    class TClass : public FAutomationTestBase                                                                          \
    {                                                                                                                  \
        BW_AUTOMATION_TEST_MEMBERS(TClass, PrettyName, TFlags, true)                                                   \
        void GetTests(TArray<FString>& OutBeautifiedNames, TArray<FString>& OutTestCommands) const override;           \
    };                                                                                                                 \
    namespace                                                                                                          \
    {                                                                                                                  \
    TClass TClass##AutomationTestInstance(#TClass);                                                                    \
    }
