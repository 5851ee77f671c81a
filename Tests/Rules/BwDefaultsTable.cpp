/*
 * Collects the names that reflection lists for a type, compares them with the table's in one go,
 * then reads each row's value back as text.
 */
#include "BwDefaultsTable.h"

#include "BwReflectedFieldText.h"
#include "UObject/Struct.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

void BwExpectDefaults(const UStruct& Type, const void* const Instance,
                      const std::initializer_list<FBwFieldDefault> Table)
{
    // Compared as std::string: FString's == ignores case, and a default's text must match exactly.
    std::vector<std::string> Names;
    for (const FProperty* const Field : Type.GetOwnProperties())
    {
        Names.push_back(Field->GetName().ToStdString());
    }
    std::vector<std::string> ExpectedNames;
    for (const FBwFieldDefault& Row : Table)
    {
        ExpectedNames.push_back(Row.Field);
    }
    // Comparing whole lists makes an added, missing or moved field fail here; EXPECT lets the
    // value checks below still run.
    EXPECT_EQ(Names, ExpectedNames) << "fields of " << *Type.GetName();
    for (const FBwFieldDefault& Row : Table)
    {
        EXPECT_EQ(BwReflectedFieldText(Type, Instance, Row.Field).ToStdString(), Row.Expected)
            << *Type.GetName() << "." << Row.Field;
    }
}
