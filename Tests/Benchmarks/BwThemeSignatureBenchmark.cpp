// What checking a theme package's signature costs: the check of a manifest alone (its digest and one P-256
// verification), which a joiner makes for each host's manifest, and the whole check of an add-on package on disk
// (its files hashed, then the signature), which every start makes before it mounts one, for a package of 1 and
// 64 MiB.
#include "BwBenchmarkMain.h"
#include "Files/FileHelper.h"
#include "Files/FileIo.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Theme/BwThemeSettings.h"
#include "Theme/Share/BwThemeManifest.h"
#include "Theme/Share/BwThemeSignature.h"
#include "UObject/ObjectGlobals.h"

#include <benchmark/benchmark.h>

namespace BwThemeSignatureBenchmarkPrivate
{
constexpr const char* ThemePath = "/Forest/DA_Theme_Forest.DA_Theme_Forest";

// An add-on folder with a package of the size, signed by a new key that the settings take as the release key.
FString MakeSignedAddOnNow(const int64 PackageBytes)
{
    const FString Folder =
        FPaths::Combine(FPaths::ProjectSavedDir(), FString::Printf("Bench%lld", PackageBytes), FString("Forest"));
    FFileHelper::SaveStringToFile("{\"CanContainContent\": true}", Folder + "/Forest.uplugin");
    TArray<uint8> Bytes(static_cast<size_t>(PackageBytes));
    for (size_t Index = 0; Index < Bytes.size(); ++Index)
    {
        Bytes[Index] = static_cast<uint8>(Index * 131);
    }
    IFileManager::Get().MakeDirectory(Folder + "/Content/Paks/Windows", true);
    FFileHelper::SaveArrayToFile(Bytes, Folder + "/Content/Paks/Windows/Forest.pak");
    const FString KeyFile = FPaths::GetPath(Folder) + "/key.json";
    FString Public;
    FString Error;
    if (!BwMakeThemeKeyFile(KeyFile, Public, Error))
    {
        return FString();
    }
    GetMutableDefault<UBwThemeSettings>()->ReleasePublicKey = Public;
    FBwThemeManifest Manifest;
    FString Signature;
    if (!BwBuildThemeManifest(Folder, ThemePath, Manifest) || !Manifest.Sign(KeyFile, Signature, Public, Error))
    {
        return FString();
    }
    BwWriteThemeSignature(Folder, Signature);
    return Folder;
}

// Made once per size: the benchmark library runs each benchmark's body more than once.
FString MakeSignedAddOn(const int64 PackageBytes)
{
    static TMap<int64, std::pair<FString, FString>> Made;
    if (Made.find(PackageBytes) == Made.end())
    {
        const FString Folder = MakeSignedAddOnNow(PackageBytes);
        Made[PackageBytes] = {Folder, GetDefault<UBwThemeSettings>()->ReleasePublicKey};
    }
    GetMutableDefault<UBwThemeSettings>()->ReleasePublicKey = Made[PackageBytes].second;
    return Made[PackageBytes].first;
}

void BM_VerifyManifestSignature(benchmark::State& State)
{
    FBwThemeManifest Manifest;
    BwBuildThemeManifest(MakeSignedAddOn(4096), ThemePath, Manifest);
    for (auto _ : State)
    {
        benchmark::DoNotOptimize(Manifest.VerifySignature());
    }
    State.counters["verified"] = Manifest.VerifySignature() ? 1 : 0;
}
BENCHMARK(BM_VerifyManifestSignature)->Unit(benchmark::kMicrosecond);

void BM_CheckPackageOnDisk(benchmark::State& State)
{
    const FString Folder = MakeSignedAddOn(State.range(0) * 1024 * 1024);
    bool bChecked = false;
    for (auto _ : State)
    {
        FBwThemeManifest Manifest;
        bChecked = BwBuildThemeManifest(Folder, ThemePath, Manifest) && Manifest.VerifySignature();
        benchmark::DoNotOptimize(bChecked);
    }
    State.counters["verified"] = bChecked ? 1 : 0;
    State.SetBytesProcessed(static_cast<int64>(State.iterations()) * State.range(0) * 1024 * 1024);
}
BENCHMARK(BM_CheckPackageOnDisk)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond);
} // namespace BwThemeSignatureBenchmarkPrivate

int main(int ArgC, char** ArgV)
{
    return BwRunBenchmarksWithOwnSavedFolder(ArgC, ArgV, "BwThemeSignatureBenchmark");
}
