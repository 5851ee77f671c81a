#pragma once

#include "Commandlets/Commandlet.h"
#include "UObject/ObjectMacros.h"

#include "BwSignThemeCommandlet.generated.h"

struct FBwThemeManifest;

// "Brambleward -run=BwSignTheme -Theme=<folder> -Key=<key file>" signs a theme (an add-on plug-in folder or a
// folder theme) with the release key and writes its theme.sig, once the new signature checks out with the game's
// ReleasePublicKey; "-Check" checks the theme.sig there instead; "-NewKey=<file>" makes a throwaway key file (for
// tests and trials: the game takes its signatures only with that key's public part as its ReleasePublicKey).
// Every message goes to LogBwSignTheme; exit code 0 on success, 1 otherwise. No secret is ever logged.
UCLASS()
class UBwSignThemeCommandlet : public UCommandlet
{
    GENERATED_BODY()
public:
    UBwSignThemeCommandlet();
    int32 Main(const FString& Params) override;

private:
    // The theme's manifest, from its descriptor or as a folder theme; false after its Error line.
    static bool BuildManifest(const FString& Folder, const FString& Name, FBwThemeManifest& OutManifest);
    static int32 Check(const FString& Name, const FBwThemeManifest& Manifest, const FString& Fingerprint);
    static int32 SignAndWrite(const FString& Params, const FString& Folder, const FString& Name,
                              FBwThemeManifest& Manifest, const FString& Fingerprint);
    static int32 MakeNewKey(const FString& KeyFile);
};
