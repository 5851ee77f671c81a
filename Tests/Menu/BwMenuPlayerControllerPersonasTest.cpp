// The host screen's AI kinds: the rules' own and the persona packs', offered again when the packs may have changed.
#include "AI/BwPersonaPacks.h"
#include "BwMenuTest.h"
#include "Engine/GameInstance.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Rules/BwGameRules.h"
#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwMenuPersonasTestPrivate
{
using BwMenuTest::FMenuTest;

// Puts one persona pack on disk before the test starts the menu, so the pack is there when the
// kinds are first read.
class BwMenuPersonas : public FMenuTest
{
protected:
    void SetUp() override
    {
        FMenuTest::SetUp();
        // The folder's name serves as the persona's id, underscore included; the name with a blank
        // in persona.json is a separate value.
        Pack = FPaths::ConvertRelativePathToFull(
            FPaths::Combine(FPaths::ProjectPersistentDownloadDir(), FString("Personas"), FString("Captain_Barnacle")));
        IFileManager::Get().MakeDirectory(Pack, true);
        ASSERT_TRUE(FFileHelper::SaveStringToFile(R"({"format": 1, "base": "Merger", "name": "Captain Barnacle"})",
                                                  FPaths::Combine(Pack, FString("persona.json"))));
    }
    void TearDown() override
    {
        // The test may have deleted the folder already: false lets a missing folder pass, and true
        // removes what is in it.
        IFileManager::Get().DeleteDirectory(Pack, false, true);
        FMenuTest::TearDown();
    }

    bool Offers(const FName Id) const
    {
        const TArray<FBwAIPersonality> Kinds = Menu().GetOfferedAIKinds();
        return std::any_of(Kinds.begin(), Kinds.end(), [Id](const FBwAIPersonality& Kind) { return Kind.Id == Id; });
    }

    FString Pack;
};
} // namespace BwMenuPersonasTestPrivate

using BwMenuPersonasTestPrivate::BwMenuPersonas;

TEST_F(BwMenuPersonas, APackPersonaIsOfferedAfterTheRulesKindsAndGoesWhenThePacksChange)
{
    Start(false);
    Menu().MenuRules = LoadObject<UBwGameRules>(nullptr, "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble");
    ASSERT_NE(Menu().MenuRules, nullptr);
    const TArray<FBwAIPersonality> Kinds = Menu().GetOfferedAIKinds();
    // The one more is the fixture's pack, so another pack in the same folder would break this
    // count.
    ASSERT_EQ(Kinds.size(), Menu().MenuRules->AIPlayers.size() + 1);
    EXPECT_EQ(Kinds.back().Id, FName("Captain_Barnacle"));
    EXPECT_EQ(Kinds.front().Id, Menu().MenuRules->AIPlayers.front().Id);

    // One kind that will go and one that stays, to show that only the missing one is dropped.
    Menu().ChosenAI = {FName("Captain_Barnacle"), Kinds.front().Id};
    IFileManager::Get().DeleteDirectory(Pack, false, true);
    UBwPersonaSubsystem* const Personas = GameInstance->GetSubsystem<UBwPersonaSubsystem>();
    ASSERT_NE(Personas, nullptr);
    // As a theme change does it: the packs go stale and the menu is told.
    Personas->bPacksStale = true;
    // The flag comes before the broadcast, so that a listener asking for the kinds on being told
    // doesn't get the list read earlier.
    Personas->OnPersonasChanged.Broadcast();
    EXPECT_FALSE(Offers("Captain_Barnacle"));
    EXPECT_EQ(Menu().ChosenAI, TArray<FName>{Kinds.front().Id}) << "a chosen kind that is gone is dropped";
}
