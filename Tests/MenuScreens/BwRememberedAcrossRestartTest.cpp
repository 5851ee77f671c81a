#include "Config/ConfigCacheIni.h"
#include "Files/Paths.h"
#include "Match/BwMatchSave.h"
#include "Menu/BwMenuHooks.h"
#include "MenuScreens/BwViewportWidget.h"
#include "MenuScreens/SBwLockerPanel.h"
#include "MenuScreens/SBwSettingsPanel.h"
#include "MenuScreens/SBwSkillsPanel.h"
#include "MenuScreens/SBwTowerBookPanel.h"
#include "Players/BwKeyBindings.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "UITestSupport.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace BwRememberedAcrossRestartTestPrivate
{
// What a player changes on the four screens (a setting, a skill rank, the bar, a worn cosmetic) must be there
// when the game starts again. RememberedAcrossRestart.sh runs this program twice: first with BW_RESTART_PHASE
// "change", which changes one of each through its screen and leaves this run's folders in BW_RESTART_FOLDER;
// then, in a new process, with "check", which takes those folders in as its own before anything is read.
class BwRememberedAcrossRestartTest : public BwUITest::FUITest
{
protected:
    void SetUp() override
    {
        const char* const Phase = std::getenv("BW_RESTART_PHASE");
        const char* const Folder = std::getenv("BW_RESTART_FOLDER");
        if (!Phase || !Folder)
        {
            GTEST_SKIP() << "only for RememberedAcrossRestart.sh";
        }
        PhaseName = Phase;
        Kept = Folder;
        FUITest::SetUp();
        BwInstallKeyBindingHooks();
        BwInstallMenuHooks();
        Rules.Reset(LoadObject<UBwGameRules>(nullptr, "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble"));
        ASSERT_TRUE(Rules);
    }
    void TearDown() override
    {
        FBwViewportWidget::RemoveAndFocusGame(Holder);
        Holder.reset();
        if (!PhaseName.empty())
        {
            FUITest::TearDown();
        }
    }
    // The run's own folder: its saved folder and per-user settings folder lie in it.
    static std::filesystem::path RunFolder()
    {
        return std::filesystem::path(*FPaths::ProjectSavedDir()).lexically_normal().parent_path().parent_path();
    }
    // Every file of the run's folder but the logs being written.
    static void CopyFolder(const std::filesystem::path& From, const std::filesystem::path& To)
    {
        for (const auto& Entry : std::filesystem::recursive_directory_iterator(From))
        {
            const std::filesystem::path Relative = std::filesystem::relative(Entry.path(), From);
            if (Relative.string().find("Logs") != std::string::npos || !Entry.is_regular_file())
            {
                continue;
            }
            std::filesystem::create_directories((To / Relative).parent_path());
            std::filesystem::copy_file(Entry.path(), To / Relative, std::filesystem::copy_options::overwrite_existing);
        }
    }
    bool Painted(const std::string_view Text) const { return BwUITest::FindTextElement(Elements, Text) != nullptr; }
    void ClickText(const std::string_view Text)
    {
        const FSlateDrawElement* const Element = BwUITest::FindTextElement(Elements, Text);
        ASSERT_NE(Element, nullptr) << "no painted text \"" << Text << "\"";
        Click(Element->Position + Element->Size * 0.5);
        Paint();
        Paint();
    }
    void Shown()
    {
        Paint();
        Paint();
    }

    std::string PhaseName;
    std::filesystem::path Kept;
    TStrongObjectPtr<UBwGameRules> Rules;
    TSharedPtr<FBwViewportWidget> Holder;
};
} // namespace BwRememberedAcrossRestartTestPrivate

using BwRememberedAcrossRestartTestPrivate::BwRememberedAcrossRestartTest;

TEST_F(BwRememberedAcrossRestartTest, ASettingARankTheBarAndAWornCosmeticSurviveARestart)
{
    const FName Benched = BwTowerKindNameAt(*Rules, 0);
    if (PhaseName == "change")
    {
        // Points to spend and five combos' credit, as a player who has played a while.
        UBwPlayerProfile::SettleSkillPoints(*Rules);
        UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
        Profile->SkillScore = 20 * Rules->ScorePerSkillPoint;
        Profile->ComboUnlockFloor = 5;
        ASSERT_TRUE(UBwPlayerProfile::Save(Profile));

        BwGetHolder(Holder);
        SBwSettingsPanel::Show(Holder, Viewport, FLinearColor(1.0f, 0.8f, 0.3f, 1.0f), 0);
        Shown();
        ClickText("Crits only");
        SBwSettingsPanel::Close(Holder);

        SBwSkillsPanel::Show(Holder, Viewport, FLinearColor(1.0f, 0.8f, 0.3f, 1.0f), Rules.Get());
        Shown();
        ClickText("+ Spend 1 point");
        SBwSkillsPanel::Close(Holder);

        const TSharedPtr<FBwTowerBookHandle> Book = MakeShared<FBwTowerBookHandle>();
        SBwTowerBookPanel::Show(Book, Viewport, FLinearColor(1.0f, 0.8f, 0.3f, 1.0f), nullptr, Rules.Get(),
                                {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, FBwTowerBookHooks());
        Shown();
        static_cast<SBwTowerBookPanel&>(*Book->Widget).ToggleOnBar(0);
        SBwTowerBookPanel::Close(Book);

        SBwLockerPanel::Show(Holder, Viewport, FLinearColor(1.0f, 0.8f, 0.3f, 1.0f), Rules.Get());
        Shown();
        static_cast<SBwLockerPanel&>(*Holder->Widget).OnItemChosen(EBwCosmeticKind::Ping, FName("Diamond"));
        SBwLockerPanel::Close(Holder);

        std::filesystem::create_directories(Kept);
        CopyFolder(RunFolder(), Kept);
        return;
    }
    ASSERT_EQ(PhaseName, "check");
    // A fresh start over the first run's files: nothing of this process's own is read before.
    CopyFolder(Kept, RunFolder());
    GConfig->Flush(true, GGameUserSettingsIni);
    FBwPlayerSettings::Unload();
    const FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
    EXPECT_EQ(Settings.DamageNumbers, EBwDamageNumbersMode::CritsOnly);
    EXPECT_TRUE(Settings.BenchedTowers.contains(Benched));
    const UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    EXPECT_EQ(Profile->GetSkillRank(FName("Hub.Damage")), 2);
    EXPECT_EQ(Profile->Cosmetics.Ping, FName("Diamond"));

    // And each screen shows what was kept.
    BwGetHolder(Holder);
    const TSharedPtr<FBwTowerBookHandle> Book = MakeShared<FBwTowerBookHandle>();
    SBwTowerBookPanel::Show(Book, Viewport, FLinearColor(1.0f, 0.8f, 0.3f, 1.0f), nullptr, Rules.Get(),
                            {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, FBwTowerBookHooks());
    Shown();
    EXPECT_FALSE(static_cast<SBwTowerBookPanel&>(*Book->Widget).IsOnBar(0));
    SBwTowerBookPanel::Close(Book);
    SBwLockerPanel::Show(Holder, Viewport, FLinearColor(1.0f, 0.8f, 0.3f, 1.0f), Rules.Get());
    Shown();
    EXPECT_EQ(static_cast<SBwLockerPanel&>(*Holder->Widget).GetChoice().Ping, FName("Diamond"));
    SBwLockerPanel::Close(Holder);
}
