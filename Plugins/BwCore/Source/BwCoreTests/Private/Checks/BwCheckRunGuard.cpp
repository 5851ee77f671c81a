#include "Checks/BwCheckRunGuard.h"

#include "AutomationTestBase.h"
#include "Checks/BwCheckRules.h"
#include "Config/ConfigCacheIni.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Hash/Blake3.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwGameRules.h"
#include "Serialization/PropertyText.h"
#include "UObject/Class.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/ScriptStruct.h"

namespace BwCheckRunGuardPrivate
{
// Where the project's default game mode names its rules asset.
constexpr const char* GameModeSection = "/Script/Brambleward.BramblewardGameMode";

// Every field of a reflected value, one "Name=Text" line each, in field order.
FString FieldsText(const UStruct& Type, const void* Value)
{
    FString Text;
    for (const FProperty* const Field : Type.GetProperties())
    {
        Text += Field->GetName() + "=" + ExportText(*Field, Field->ContainerPtrToValuePtr(Value)) + "\n";
    }
    return Text;
}

FString ShippedRulesPath()
{
    FString Path;
    return GConfig && GConfig->GetString(GameModeSection, "Rules", Path, GGameIni) ? Path : FString();
}

// The shipped rules as text when they are loaded.
FString LoadedRulesText()
{
    const FString Path = ShippedRulesPath();
    const UBwGameRules* const Rules = Path.IsEmpty() ? nullptr : FindObject<UBwGameRules>(nullptr, Path);
    return Rules ? FieldsText(*Rules->GetClass(), Rules) : FString();
}

TMap<FString, FString> SavedFiles()
{
    TMap<FString, FString> Files;
    const FString SavedDir = FPaths::ProjectSavedDir();
    const FString LogDir = FPaths::ProjectLogDir();
    TArray<FString> Paths;
    IFileManager::Get().FindFilesRecursive(Paths, SavedDir, "*", true, false, true);
    for (const FString& Path : Paths)
    {
        if (!LogDir.IsEmpty() && Path.StartsWith(LogDir))
        {
            continue;
        }
        TArray<uint8> Bytes;
        if (!FFileHelper::LoadFileToArray(Bytes, Path))
        {
            Files[Path] = "unreadable";
            continue;
        }
        const FBlake3Hash Digest = FBlake3::HashBuffer(Bytes.data(), static_cast<int64>(Bytes.size()));
        FString Entry = FString::Printf("%d:", static_cast<int32>(Bytes.size()));
        for (const uint8 Byte : Digest.Bytes)
        {
            Entry += FString::Printf("%02x", Byte);
        }
        Files[Path] = Entry;
    }
    return Files;
}
} // namespace BwCheckRunGuardPrivate

FBwCheckRunGuard::FSnapshot FBwCheckRunGuard::TakeSnapshot()
{
    using namespace BwCheckRunGuardPrivate;
    FSnapshot Snapshot;
    Snapshot.PlayerSettings = FieldsText(*FBwPlayerSettings::StaticStruct(), &FBwPlayerSettings::Get());
    Snapshot.StatusCurve = BwGetStatusCurveOverride();
    Snapshot.Rules = LoadedRulesText();
    Snapshot.SavedFiles = SavedFiles();
    return Snapshot;
}

TArray<FString> FBwCheckRunGuard::Differences(const FSnapshot& Before, const FSnapshot& After)
{
    TArray<FString> Changed;
    if (Before.PlayerSettings != After.PlayerSettings)
    {
        Changed.push_back("the player settings");
    }
    const FBwStatusCurveOverride& A = Before.StatusCurve;
    const FBwStatusCurveOverride& B = After.StatusCurve;
    if (A.bSet != B.bSet || A.Curve.Knee != B.Curve.Knee || A.Curve.Bend != B.Curve.Bend)
    {
        Changed.push_back("the status-curve override");
    }
    if (Before.Rules != After.Rules)
    {
        Changed.push_back("the loaded rules");
    }
    if (Before.SavedFiles != After.SavedFiles)
    {
        Changed.push_back("the saved folder's files");
    }
    return Changed;
}

FBwCheckRunGuard::FBwCheckRunGuard() = default;
FBwCheckRunGuard::~FBwCheckRunGuard() = default;

void FBwCheckRunGuard::BeforeRun(const FString& /*RunName*/)
{
    if (!bTriedRules)
    {
        bTriedRules = true;
        FString Error;
        ShippedRules.Reset(BwLoadShippedRules(Error));
    }
    Before = TakeSnapshot();
}

void FBwCheckRunGuard::AfterRun(const FString& RunName, FAutomationTestBase& Test)
{
    for (const FString& What : Differences(Before, TakeSnapshot()))
    {
        Test.AddError(FString::Printf("%s left %s changed", *RunName, *What));
    }
}
