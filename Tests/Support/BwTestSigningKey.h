#pragma once

#include "Files/FileIo.h"
#include "Text/String.h"
#include "Theme/BwThemeSettings.h"
#include "Theme/Share/BwThemeManifest.h"
#include "UObject/ObjectGlobals.h"

// RFC 6979's P-256 key (its appendix A.2.5) as a theme signing key file holds it: Base64 of the big-endian numbers,
// and its public part (X then Y) as ReleasePublicKey holds it.
namespace BwTestSigningKey
{
inline constexpr const char* D = "ya+p2EW6dRZrXCFXZ7HWk05Qw9s26JsSe4piKxIPZyE=";
inline constexpr const char* X = "YP7UuiVanTHJYet0xjVtaMBJuJI7Yfps5mliLmDyn7Y=";
inline constexpr const char* Y = "eQP+EAi4vJmkGunpVii8ZPLxsgwtfp9Rd6PClNRGIpk=";
inline constexpr const char* ReleaseKey =
    "YP7UuiVanTHJYet0xjVtaMBJuJI7Yfps5mliLmDyn7Z5A/4QCLi8maQa6elWKLxk8vGyDC1+n1F3o8KU1EYimQ==";

// A key file of the curve and numbers, readable by its owner alone; false when it can't be written.
inline bool WriteKeyFile(const FString& Path, const FString& Curve = "P-256", const FString& KeyD = D,
                         const FString& KeyX = X, const FString& KeyY = Y)
{
    const FString Text = FString::Printf("{\"Curve\": \"%s\", \"D\": \"%s\", \"X\": \"%s\", \"Y\": \"%s\"}", *Curve,
                                         *KeyD, *KeyX, *KeyY);
    BwFileIo::FWriteOptions Options;
    Options.bOwnerOnly = true;
    FString Error;
    return BwFileIo::WriteFile(Path, *Text, Text.Len(), Options, Error);
}

// The manifest signed with this key, written to the key file, and the key made the game's release key; false (with
// the reason) when it can't be.
inline bool SignAsRelease(const FBwThemeManifest& Manifest, const FString& KeyFile, FBwThemeManifest& OutSigned,
                          FString& OutError)
{
    GetMutableDefault<UBwThemeSettings>()->ReleasePublicKey = ReleaseKey;
    OutSigned = Manifest;
    FString Public;
    return WriteKeyFile(KeyFile) && Manifest.Sign(KeyFile, OutSigned.Signature, Public, OutError);
}
} // namespace BwTestSigningKey
