/*
 * Checks how the type registry resolves names that several packages share, and how it orders its
 * classes. The first test builds small registries of its own, one for each order of registration,
 * and asks them the same questions. The second reads the global registry that the program's own
 * types have filled.
 */
#include "UObject/TypeRegistry.h"
#include "UObject/Class.h"
#include "UObject/Enum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

namespace BwTypeRegistryTest
{
// Three enumerations of one name in three packages; by lower-cased path "/script/alpha" comes first, then
// "/script/Mid", then "/script/zeta".
constexpr std::array<const char*, 3> Packages = {"/Script/Zeta", "/Script/alpha", "/Script/Mid"};

// The single entry goes with the count of 1 that MakeEnum passes beside it; the two must change
// together.
constexpr BwReflection::FEnumEntryParams Entries[] = {{"EBwShared::Only", 0, {}}};

std::unique_ptr<UEnum> MakeEnum(const char* const PackageName)
{
    return std::make_unique<UEnum>(
        BwReflection::FEnumParams{"EBwShared", PackageName, "uint8", UEnum::ECppForm::EnumClass, Entries, 1, {}});
}
} // namespace BwTypeRegistryTest

TEST(TypeRegistryTest, AShortNameFindsTheTypeFirstByPathWhateverTheRegistrationOrder)
{
    using namespace BwTypeRegistryTest;
    // Has to start sorted: next_permutation steps upwards and returns false after the last order,
    // so the loop runs 3! = 6 times.
    std::array<int32, 3> Order = {0, 1, 2};
    do
    {
        // Declared before the registry, so the enums are destroyed after it; the registry is
        // handed raw pointers to them.
        std::array<std::unique_ptr<UEnum>, 3> Enums;
        BwReflection::FTypeRegistry Registry;
        for (const int32 Index : Order)
        {
            // Stored by package and not by turn, so Enums[1] is the one in "/Script/alpha"
            // whatever the order.
            Enums[static_cast<size_t>(Index)] = MakeEnum(Packages[static_cast<size_t>(Index)]);
            Registry.Add(Enums[static_cast<size_t>(Index)].get());
        }
        SCOPED_TRACE(testing::Message() << "registered " << Order[0] << Order[1] << Order[2]);
        // The short names must give the enum in "/Script/alpha". Comparing paths with case would
        // put "/Script/Mid" first, since capitals sort before small letters. A full path picks its
        // own package, and an unknown package does not fall back to the short name.
        const std::pair<const char*, const UEnum*> Cases[] = {
            {"EBwShared", Enums[1].get()},
            {"bwshared", Enums[1].get()},
            {" ebwSHARED ", Enums[1].get()},
            {"/Script/Zeta.EBwShared", Enums[0].get()},
            {"/script/mid.ebwshared", Enums[2].get()},
            {"/Script/Alpha.EBwShared", Enums[1].get()},
            {"/Script/Other.EBwShared", nullptr},
            {"EBwOther", nullptr},
        };
        for (const auto& [Key, Wanted] : Cases)
        {
            EXPECT_EQ(Registry.FindEnum(Key), Wanted) << Key;
        }
    } while (std::next_permutation(Order.begin(), Order.end()));
}

TEST(TypeRegistryTest, TheGamesClassesAreListedByPathIgnoringCase)
{
    const TArray<UClass*>& Classes = BwReflection::FTypeRegistry::Get().GetClasses();
    ASSERT_FALSE(Classes.empty());
    EXPECT_NE(std::find(Classes.begin(), Classes.end(), UObject::StaticClass()), Classes.end());
    for (size_t Index = 1; Index < Classes.size(); ++Index)
    {
        // Neighbours are compared in lower case, which is enough to prove the whole list sorted.
        EXPECT_LE(Classes[Index - 1]->GetPathName().ToLower().ToStdString(),
                  Classes[Index]->GetPathName().ToLower().ToStdString());
    }
}
