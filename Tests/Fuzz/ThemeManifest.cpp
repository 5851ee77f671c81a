// Theme manifests as a host sends them to its joiners: the reader takes or refuses any text, and a manifest it
// takes is written again and reads back with the same fingerprint and signature.
#include "BwFuzz.h"
#include "Theme/Share/BwThemeManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const FString Text(reinterpret_cast<const char*>(Data), static_cast<int32>(Size));
    FBwThemeManifest Manifest;
    FString Reason;
    if (!FBwThemeManifest::FromJson(Text, Manifest, Reason))
    {
        BW_FUZZ_CHECK(!Reason.IsEmpty(), "a manifest was refused without a reason");
        BW_FUZZ_CHECK(Manifest.PluginName.IsEmpty() && Manifest.Files.empty(), "a refused manifest left values");
        return 0;
    }
    BW_FUZZ_CHECK(static_cast<int32>(Manifest.Files.size()) <= FBwThemeManifest::MaxFiles, "%zu files were read",
                  Manifest.Files.size());
    // A folder theme's check never crashes on what the reader takes.
    FString CheckReason;
    BwCheckFolderThemePackage(Manifest, CheckReason);
    const FString Written = Manifest.ToJson();
    FBwThemeManifest Again;
    BW_FUZZ_CHECK(FBwThemeManifest::FromJson(Written, Again, Reason), "the manifest written again is refused: %s",
                  *Reason);
    BW_FUZZ_CHECK(Again.ComputeFingerprint() == Manifest.ComputeFingerprint() &&
                      Again.Signature.Equals(Manifest.Signature, ESearchCase::CaseSensitive),
                  "the manifest written again reads otherwise: %s", *Written);
    return 0;
}
