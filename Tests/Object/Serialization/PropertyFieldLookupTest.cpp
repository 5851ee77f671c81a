/*
 * Checks FindFieldByLooseName against a small reflected struct. One test runs a table of spellings
 * that match one field or none, and the other uses a name that fits two fields. The result comes
 * back as the return value, and a second match through the reference argument.
 */
#include "Serialization/PropertyFieldLookup.h"

#include "PropertyFieldLookupTestTypes.h"
#include "UObject/Property.h"
#include "UObject/ScriptStruct.h"

#include <gtest/gtest.h>

TEST(PropertyFieldLookup, LooseNamesDropUnderscoresCaseAndABoolsLeadingB)
{
    struct FCase
    {
        const char* Name;
        const char* Field;
    };
    const FCase Cases[] = {
        {"HealthGrowth", "HealthGrowth"},
        {"health_growth", "HealthGrowth"},
        {"HEALTHGROWTH", "HealthGrowth"},
        {"AuraGlobal", "bAuraGlobal"},
        {"b_aura_global", "bAuraGlobal"},
        {"HealthGrowt", nullptr},
        {"", nullptr},
        {"b", nullptr},
    };
    const UStruct& Struct = *FBwLooseNameTestStruct::StaticStruct();
    for (const FCase& Case : Cases)
    {
        // Second starts as a real field, so the null check below passes only if the lookup clears
        // it when there is no second match.
        const FProperty* Second = Struct.GetProperties().front();
        const FProperty* const Found = FindFieldByLooseName(Struct, Case.Name, Second);
        EXPECT_EQ(Second, nullptr) << Case.Name;
        if (!Case.Field)
        {
            EXPECT_EQ(Found, nullptr) << Case.Name;
            continue;
        }
        ASSERT_NE(Found, nullptr) << Case.Name;
        EXPECT_EQ(Found->GetName(), FString(Case.Field)) << Case.Name;
    }
}

TEST(PropertyFieldLookup, ANameTwoFieldsAnswerToGivesTheFirstAndTheSecond)
{
    const FProperty* Second = nullptr;
    // "spread" fits Spread as it stands and bSpread without its b; Spread is declared first.
    const FProperty* const Found = FindFieldByLooseName(*FBwLooseNameTestStruct::StaticStruct(), "spread", Second);
    ASSERT_NE(Found, nullptr);
    ASSERT_NE(Second, nullptr);
    EXPECT_EQ(Found->GetName(), FString("Spread"));
    EXPECT_EQ(Second->GetName(), FString("bSpread"));
}
