#include "Theme/Share/BwThemeSignature.h"

#include "Files/FileHelper.h"
#include "Files/FileIo.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Hash/HexText.h"
#include "Misc/Base64.h"
#include "TestFolder.h"
#include "Theme/BwThemeSettings.h"
#include "Theme/Share/BwThemeManifest.h"
#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

// Theme signatures: the signed digest (pinned with sha256sum), signing with a key file and checking with the release
// key, what a key file and a release key may be, and theme.sig written and read back.
namespace BwThemeSignatureTestPrivate
{
// RFC 6979's P-256 key, as a key file holds it (Base64 of the big-endian numbers).
constexpr const char* KeyD = "ya+p2EW6dRZrXCFXZ7HWk05Qw9s26JsSe4piKxIPZyE=";
constexpr const char* KeyX = "YP7UuiVanTHJYet0xjVtaMBJuJI7Yfps5mliLmDyn7Y=";
constexpr const char* KeyY = "eQP+EAi4vJmkGunpVii8ZPLxsgwtfp9Rd6PClNRGIpk=";

// The manifest BwThemeManifestTest pins the fingerprint of.
FBwThemeManifest SignedForest()
{
    FBwThemeManifest Manifest;
    Manifest.PluginName = "Forest";
    Manifest.Files.push_back({"theme.json", 2, "abc"});
    return Manifest;
}

class BwThemeSignature : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SavedKey = Settings().ReleasePublicKey;
        // X then Y, 64 bytes: the release key of these tests.
        TArray<uint8> X;
        TArray<uint8> Y;
        FBase64::Decode(KeyX, X);
        FBase64::Decode(KeyY, Y);
        X.insert(X.end(), Y.begin(), Y.end());
        Settings().ReleasePublicKey = FBase64::Encode(X);
    }
    void TearDown() override { Settings().ReleasePublicKey = SavedKey; }

    static UBwThemeSettings& Settings() { return *GetMutableDefault<UBwThemeSettings>(); }

    FString WriteKey(const FString& Name, const FString& Curve, const FString& D, const FString& X, const FString& Y,
                     const mode_t Mode = 0600) const
    {
        const FString Path = Folder / Name;
        const FString Text =
            FString::Printf("{\"Curve\": \"%s\", \"D\": \"%s\", \"X\": \"%s\", \"Y\": \"%s\"}", *Curve, *D, *X, *Y);
        BwFileIo::FWriteOptions Options;
        Options.bOwnerOnly = true;
        FString Error;
        EXPECT_TRUE(BwFileIo::WriteFile(Path, *Text, Text.Len(), Options, Error)) << *Error;
        ::chmod(*Path, Mode);
        return Path;
    }

    FString SignForest(const FString& KeyFile) const
    {
        FString Signature;
        FString Public;
        FString Error;
        EXPECT_TRUE(SignedForest().Sign(KeyFile, Signature, Public, Error)) << *Error;
        EXPECT_EQ(Public, Settings().ReleasePublicKey);
        return Signature;
    }

    FTestFolder Folder{"BwThemeSignature"};
    FString SavedKey;
};
} // namespace BwThemeSignatureTestPrivate

using namespace BwThemeSignatureTestPrivate;

TEST_F(BwThemeSignature, TheSignedDigestIsThePreambleAndTheFingerprint)
{
    EXPECT_EQ(FString(BwThemeSignaturePreamble), "Brambleward theme signature 1\n");
    // printf 'Brambleward theme signature 1\n1a4c2ab8...dbc9c4' | sha256sum, with Forest's pinned fingerprint.
    uint8 Digest[32];
    ASSERT_TRUE(SignedForest().ComputeSignedDigest(Digest));
    EXPECT_EQ(BytesToHexLower(Digest, 32), "8eee995bf2a78a6e6f3513628812135738ea501b931f431d5a2d62166d1a8451");
}

TEST_F(BwThemeSignature, ASignatureChecksOutOnlyForWhatItSigned)
{
    FBwThemeManifest Signed = SignedForest();
    Signed.Signature = SignForest(WriteKey("key.json", "P-256", KeyD, KeyX, KeyY));
    EXPECT_EQ(Signed.Signature.Len(), 88);
    EXPECT_TRUE(Signed.VerifySignature());
    const TFunction<void(FBwThemeManifest&)> Changes[] = {
        [](FBwThemeManifest& M) { M.Files[0].Path = "theme.JSON"; },
        [](FBwThemeManifest& M) { M.Files[0].Size = 3; },
        [](FBwThemeManifest& M) { M.Files[0].Hash = "abd"; },
        [](FBwThemeManifest& M) { M.ThemePath = "/Forest/T.T"; },
        [](FBwThemeManifest& M) { M.BaseRelease = "1.0"; },
        [](FBwThemeManifest& M) {
            M.Files.push_back({"extra.png", 1, "abc"});
        },
    };
    for (const auto& Change : Changes)
    {
        FBwThemeManifest Changed = Signed;
        Change(Changed);
        EXPECT_FALSE(Changed.VerifySignature());
    }
    struct FCase
    {
        FString Signature;
        bool bChecks;
    };
    const FString Text = Signed.Signature;
    const FCase Texts[] = {
        {Text + "\n", true},
        {"  " + Text + " \r\n", true},
        {Text.Left(40) + "\n" + Text.RightChop(40), false},
        {Text.LeftChop(2), false},
        {FString(), false},
        {FBase64::Encode(TArray<uint8>(64, 0)), false},
    };
    for (const FCase& Case : Texts)
    {
        FBwThemeManifest Read = Signed;
        Read.Signature = Case.Signature;
        EXPECT_EQ(Read.VerifySignature(), Case.bChecks) << *Case.Signature;
    }
}

TEST_F(BwThemeSignature, OnlyAReleaseKeyOfSixtyFourBytesChecksAnything)
{
    FBwThemeManifest Signed = SignedForest();
    Signed.Signature = SignForest(WriteKey("key.json", "P-256", KeyD, KeyX, KeyY));
    const FString Good = Settings().ReleasePublicKey;
    TArray<uint8> Bytes;
    ASSERT_TRUE(FBase64::Decode(Good, Bytes));
    TArray<uint8> Short(Bytes.begin(), Bytes.end() - 1);
    TArray<uint8> Long = Bytes;
    Long.push_back(0);
    struct FCase
    {
        FString Key;
        bool bHasKey;
    };
    const FCase Cases[] = {
        {Good, true},
        {" \t" + Good + "\n", true},
        {FBase64::Encode(Short), false},
        {FBase64::Encode(Long), false},
        {FString(), false},
        {"not Base64 at all", false},
    };
    for (const FCase& Case : Cases)
    {
        Settings().ReleasePublicKey = Case.Key;
        EXPECT_EQ(BwHasReleaseKey(), Case.bHasKey) << *Case.Key;
        EXPECT_EQ(Signed.VerifySignature(), Case.bHasKey) << *Case.Key;
    }
}

TEST_F(BwThemeSignature, AKeyFileIsTakenOnlyWhenItIsOnePrivateP256Key)
{
    // The RFC's X with its first byte dropped: 31 bytes, which a key file may hold for a number under 2^248.
    TArray<uint8> X;
    FBase64::Decode(KeyX, X);
    uint8 Padded[32];
    ASSERT_TRUE(BwDecodeKeyCoordinate(FBase64::Encode(TArray<uint8>(X.begin() + 1, X.end())), Padded));
    EXPECT_EQ(Padded[0], 0);
    EXPECT_EQ(Padded[1], X[1]);
    EXPECT_EQ(Padded[31], X[31]);
    for (const FString& Refused : {FString(), FString("===="), FBase64::Encode(TArray<uint8>(33, 1)), FString("a b")})
    {
        EXPECT_FALSE(BwDecodeKeyCoordinate(Refused, Padded)) << *Refused;
    }

    struct FCase
    {
        const char* Name;
        FString Curve;
        FString D;
        mode_t Mode;
        FString Error;
    };
    const FString OtherD = FBase64::Encode(TArray<uint8>(32, 7));
    const FCase Cases[] = {
        {"nistP256", "nistP256", KeyD, 0600, ""},
        {"p-256", "p-256", KeyD, 0400, ""},
        {"P-384", "P-384", KeyD, 0600, " isn't a P-256 key (make one with -run=BwSignTheme -NewKey=<file>)"},
        {"no D", "P-256", "", 0600, " isn't a P-256 key (make one with -run=BwSignTheme -NewKey=<file>)"},
        {"another D", "P-256", OtherD, 0600, "the key doesn't hold together (are D, X and Y one key?)"},
        {"readable", "P-256", KeyD, 0640, "others may read the key file "},
        {"writable", "P-256", KeyD, 0602, "others may read the key file "},
    };
    for (const FCase& Case : Cases)
    {
        const FString Path = WriteKey(FString(Case.Name) + ".json", Case.Curve, Case.D, KeyX, KeyY, Case.Mode);
        FString Signature;
        FString Public;
        FString Error;
        const bool bSigned = SignedForest().Sign(Path, Signature, Public, Error);
        EXPECT_EQ(bSigned, Case.Error.IsEmpty()) << Case.Name;
        EXPECT_TRUE(Error.Contains(Case.Error)) << Case.Name << ": " << *Error;
        EXPECT_FALSE(Error.Contains(KeyD)) << Case.Name;
    }
    FString Signature;
    FString Public;
    FString Error;
    EXPECT_FALSE(SignedForest().Sign(Folder / "missing.json", Signature, Public, Error));
    EXPECT_EQ(Error, "couldn't read the key file " + Folder / "missing.json");
}

TEST_F(BwThemeSignature, ANewKeyFileIsItsOwnersAloneAndNeverWrittenOver)
{
    const FString Path = Folder / "new.json";
    FString Public;
    FString Error;
    ASSERT_TRUE(BwMakeThemeKeyFile(Path, Public, Error)) << *Error;
    EXPECT_FALSE(BwFileIo::IsOpenToOthers(Path));
    TArray<uint8> PublicBytes;
    ASSERT_TRUE(FBase64::Decode(Public, PublicBytes));
    EXPECT_EQ(PublicBytes.size(), 64u);
    FString Signature;
    FString Derived;
    ASSERT_TRUE(SignedForest().Sign(Path, Signature, Derived, Error)) << *Error;
    EXPECT_EQ(Derived, Public);
    Settings().ReleasePublicKey = Public;
    FBwThemeManifest Signed = SignedForest();
    Signed.Signature = Signature;
    EXPECT_TRUE(Signed.VerifySignature());

    TArray<uint8> Before;
    FFileHelper::LoadFileToArray(Before, Path);
    EXPECT_FALSE(BwMakeThemeKeyFile(Path, Public, Error));
    EXPECT_TRUE(Error.Contains("is there already")) << *Error;
    TArray<uint8> After;
    FFileHelper::LoadFileToArray(After, Path);
    EXPECT_EQ(Before, After);
}

TEST_F(BwThemeSignature, ThemeSigIsTheTextAndALineFeedAndReadsBackTrimmed)
{
    ASSERT_TRUE(BwWriteThemeSignature(Folder.Get(), "c2lnbmF0dXJl"));
    TArray<uint8> Bytes;
    ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, Folder / "theme.sig"));
    EXPECT_EQ(std::string(Bytes.begin(), Bytes.end()), "c2lnbmF0dXJl\n");
    EXPECT_EQ(BwReadThemeSignature(Folder.Get()), "c2lnbmF0dXJl");
    ASSERT_TRUE(BwWriteThemeSignature(Folder.Get(), "b3RoZXI="));
    EXPECT_EQ(BwReadThemeSignature(Folder.Get()), "b3RoZXI=");
}
