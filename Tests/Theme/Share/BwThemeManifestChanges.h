#pragma once

#include "Containers/Containers.h"
#include "Theme/Share/BwThemeManifest.h"

// Each change of a manifest that makes another fingerprint (and so breaks a signature): a file's path (in case
// only), size or hash, the theme path, the base release, one more file. The manifest has at least one file.
inline TArray<TFunction<void(FBwThemeManifest&)>> BwFingerprintChanges()
{
    return {
        [](FBwThemeManifest& M) { M.Files[0].Path = M.Files[0].Path.ToUpper(); },
        [](FBwThemeManifest& M) { M.Files[0].Size += 1; },
        [](FBwThemeManifest& M) { M.Files[0].Hash += "0"; },
        [](FBwThemeManifest& M) { M.ThemePath = "/Forest/T.T"; },
        [](FBwThemeManifest& M) { M.BaseRelease = "1.0"; },
        [](FBwThemeManifest& M) {
            M.Files.push_back({"extra.png", 1, "abc"});
        },
    };
}
