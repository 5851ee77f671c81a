#include "Theme/Share/BwThemeSignature.h"

#include "BwTestSigningKey.h"
#include "BwThemeManifestChanges.h"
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
using BwTestSigningKey::D;
using BwTestSigningKey::X;
using BwTestSigningKey::Y;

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
        Settings().ReleasePublicKey = BwTestSigningKey::ReleaseKey;
    }
    void TearDown() override { Settings().ReleasePublicKey = SavedKey; }

    static UBwThemeSettings& Settings() { return *GetMutableDefault<UBwThemeSettings>(); }

    FString WriteKey(const FString& Name, const FString& Curve, const FString& KeyD, const FString& KeyX,
                     const FString& KeyY, const mode_t Mode = 0600) const
    {
        const FString Path = Folder / Name;
        EXPECT_TRUE(BwTestSigningKey::WriteKeyFile(Path, Curve, KeyD, KeyX, KeyY));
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
    Signed.Signature = SignForest(WriteKey("key.json", "P-256", D, X, Y));
    EXPECT_EQ(Signed.Signature.Len(), 88);
    EXPECT_TRUE(Signed.VerifySignature());
    for (const auto& Change : BwFingerprintChanges())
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
    Signed.Signature = SignForest(WriteKey("key.json", "P-256", D, X, Y));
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
    TArray<uint8> XBytes;
    FBase64::Decode(X, XBytes);
    uint8 Padded[32];
    ASSERT_TRUE(BwDecodeKeyCoordinate(FBase64::Encode(TArray<uint8>(XBytes.begin() + 1, XBytes.end())), Padded));
    EXPECT_EQ(Padded[0], 0);
    EXPECT_EQ(Padded[1], XBytes[1]);
    EXPECT_EQ(Padded[31], XBytes[31]);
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
        {"nistP256", "nistP256", D, 0600, ""},
        {"p-256", "p-256", D, 0400, ""},
        {"P-384", "P-384", D, 0600, " isn't a P-256 key (make one with -run=BwSignTheme -NewKey=<file>)"},
        {"no D", "P-256", "", 0600, " isn't a P-256 key (make one with -run=BwSignTheme -NewKey=<file>)"},
        {"another D", "P-256", OtherD, 0600, "the key doesn't hold together (are D, X and Y one key?)"},
        {"readable", "P-256", D, 0640, "others may read the key file "},
        {"writable", "P-256", D, 0602, "others may read the key file "},
    };
    for (const FCase& Case : Cases)
    {
        const FString Path = WriteKey(FString(Case.Name) + ".json", Case.Curve, Case.D, X, Y, Case.Mode);
        FString Signature;
        FString Public;
        FString Error;
        const bool bSigned = SignedForest().Sign(Path, Signature, Public, Error);
        EXPECT_EQ(bSigned, Case.Error.IsEmpty()) << Case.Name;
        EXPECT_TRUE(Error.Contains(Case.Error)) << Case.Name << ": " << *Error;
        EXPECT_FALSE(Error.Contains(D)) << Case.Name;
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
