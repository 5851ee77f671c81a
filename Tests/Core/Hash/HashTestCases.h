#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

#include <gtest/gtest.h>
#include <initializer_list>

// A text and the 32-bit hash it must give: the tables of pinned values in the hash tests.
struct FTextHashCase
{
    const char* Text;
    uint32 Expected;
};

template <class FHashFunction>
void ExpectTextHashes(FHashFunction&& Hash, std::initializer_list<FTextHashCase> Cases)
{
    for (const FTextHashCase& Case : Cases)
    {
        EXPECT_EQ(Hash(FString(Case.Text)), Case.Expected) << Case.Text;
    }
}
