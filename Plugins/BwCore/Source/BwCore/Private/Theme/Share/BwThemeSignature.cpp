/*
 * Signs theme manifests with a P-256 key, checks such signatures and writes the signature and key
 * files. Signing and checking meet in ComputeSignedDigest, so both always hash the same text. The
 * private key comes from a JSON key file, which BwMakeThemeKeyFile writes and ReadKeyFile reads,
 * while the key to check against comes from the theme settings. The private number is kept in an
 * FSecret, which wipes itself on every way out of a function. Public keys are X followed by Y
 * throughout.
 */
#include "Theme/Share/BwThemeSignature.h"

#include "Crypto/EcdsaP256.h"
#include "Files/FileHelper.h"
#include "Files/FileIo.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Hash/Sha256.h"
#include "Misc/Base64.h"
#include "Theme/BwDecodeBase64Exact.h"
#include "Theme/BwThemeSettings.h"
#include "Theme/Share/BwThemeManifest.h"
#include "UObject/ObjectGlobals.h"
#include "Json/JsonObject.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"
#include "Json/JsonWriter.h"

#include <cstring>
#include <string_view>

// Starts the signed text. A change to a single character, the line feed included, changes the
// digest, and signatures made before no longer verify.
const char* const BwThemeSignaturePreamble = "Brambleward theme signature 1\n";

namespace BwThemeSignaturePrivate
{
static_assert(std::string_view("Brambleward theme signature 1").size() == 29, "the preamble's line is 29 characters");
// A key file is a few hundred bytes.
constexpr int64 MaxKeyFileBytes = 4096;

// Bytes that are overwritten with zeros when they go.
template <int32 Size>
struct FSecret
{
    // Zeroed from the start, so nothing undefined is read if filling it fails. Copying is deleted
    // because each copy would be another place that holds the secret.
    uint8 Bytes[Size] = {};
    FSecret() = default;
    FSecret(const FSecret&) = delete;
    FSecret& operator=(const FSecret&) = delete;
    ~FSecret() { FEcdsaP256::Wipe(Bytes, Size); }
};

bool DecodeExactly(const FString& Text, uint8* Out, const int32 Size)
{
    TArray<uint8> Bytes;
    // Out is written only on success, and must have room for Size bytes.
    const bool bDecoded = BwDecodeBase64Exact(Text, Size, Bytes);
    if (bDecoded)
    {
        std::memcpy(Out, Bytes.data(), static_cast<size_t>(Size));
    }
    FEcdsaP256::Wipe(Bytes.data(), static_cast<int64>(Bytes.size()));
    return bDecoded;
}

bool DecodeReleaseKey(uint8 (&OutKey)[FEcdsaP256::PublicKeySize])
{
    // Read from the settings at each call, not cached.
    return DecodeExactly(GetDefault<UBwThemeSettings>()->ReleasePublicKey, OutKey, FEcdsaP256::PublicKeySize);
}

FString NotAKey(const FString& KeyFile)
{
    return FString::Printf("%s isn't a P-256 key (make one with -run=BwSignTheme -NewKey=<file>)", *KeyFile);
}

// D, X and Y of a key file; the error says what is wrong without a word of what the file holds.
bool ReadKeyFile(const FString& KeyFile, FSecret<FEcdsaP256::NumberSize>& OutD,
                 uint8 (&OutPublic)[FEcdsaP256::PublicKeySize], FString& OutError)
{
    // Asked before the file is opened, so a key that others may read isn't loaded at all.
    if (BwFileIo::IsOpenToOthers(KeyFile))
    {
        OutError = FString::Printf("others may read the key file %s, so it isn't used (chmod 600 it, and make a new "
                                   "key if it was ever shared)",
                                   *KeyFile);
        return false;
    }
    FString Text;
    TSharedPtr<FJsonObject> Object;
    const bool bRead = FFileHelper::LoadFileToString(Text, KeyFile, FILEREAD_Silent, MaxKeyFileBytes) &&
                       FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object) && Object;
    // Overwrites the string's own storage, and does so before the result is looked at, so that a
    // file which isn't valid JSON is wiped from memory too.
    FEcdsaP256::Wipe(Text.GetStdString().data(), Text.Len());
    if (!bRead)
    {
        OutError = FString::Printf("couldn't read the key file %s", *KeyFile);
        return false;
    }
    FString Curve;
    FString D;
    FString X;
    FString Y;
    // Zeroed because the chain below stops at its first failure, yet both arrays are copied out
    // whatever the result.
    uint8 XBytes[FEcdsaP256::NumberSize] = {};
    uint8 YBytes[FEcdsaP256::NumberSize] = {};
    // Either name of the curve will do, in any case. D is decoded straight into the caller's
    // FSecret.
    const bool bKey =
        Object->TryGetStringField("Curve", Curve) &&
        (Curve.Equals("nistP256", ESearchCase::IgnoreCase) || Curve.Equals("P-256", ESearchCase::IgnoreCase)) &&
        Object->TryGetStringField("D", D) && BwDecodeKeyCoordinate(D, OutD.Bytes) &&
        Object->TryGetStringField("X", X) && BwDecodeKeyCoordinate(X, XBytes) && Object->TryGetStringField("Y", Y) &&
        BwDecodeKeyCoordinate(Y, YBytes);
    // X fills the first 32 bytes and Y the last 32, the order in which the public key is later
    // encoded.
    std::memcpy(OutPublic, XBytes, sizeof(XBytes));
    std::memcpy(OutPublic + FEcdsaP256::NumberSize, YBytes, sizeof(YBytes));
    FEcdsaP256::Wipe(D.GetStdString().data(), D.Len());
    Object.reset();
    if (!bKey)
    {
        // D may have decoded before X or Y failed, so it is cleared rather than left with the
        // caller.
        FEcdsaP256::Wipe(OutD.Bytes, sizeof(OutD.Bytes));
        OutError = NotAKey(KeyFile);
    }
    return bKey;
}

FString EncodeNumber(const uint8* Bytes)
{
    // Takes exactly one number from the pointer on, so a public key is encoded in two calls, the
    // second starting at Y.
    return FBase64::Encode(Bytes, FEcdsaP256::NumberSize);
}
} // namespace BwThemeSignaturePrivate

bool FBwThemeManifest::ComputeSignedDigest(uint8 (&OutDigest)[32]) const
{
    const FString Text = FString(BwThemeSignaturePreamble) + ComputeFingerprint();
    // Exactly the text's length is hashed, without a closing zero; a tool that makes signatures
    // elsewhere must do the same.
    return FSha256::HashBuffer(*Text, Text.Len(), OutDigest);
}

bool FBwThemeManifest::VerifySignature() const
{
    uint8 Key[FEcdsaP256::PublicKeySize];
    uint8 Value[FEcdsaP256::SignatureSize];
    uint8 Digest[FEcdsaP256::DigestSize];
    // The buffers start out unfilled. Each step fills one and the chain stops at the first
    // failure, so Verify runs only when all three hold data.
    return BwThemeSignaturePrivate::DecodeReleaseKey(Key) &&
           BwThemeSignaturePrivate::DecodeExactly(Signature, Value, FEcdsaP256::SignatureSize) &&
           ComputeSignedDigest(Digest) && FEcdsaP256::Verify(Key, Digest, Value);
}

bool FBwThemeManifest::Sign(const FString& KeyFile, FString& OutSignature, FString& OutPublicKey,
                            FString& OutError) const
{
    using namespace BwThemeSignaturePrivate;
    FSecret<FEcdsaP256::NumberSize> D;
    uint8 Public[FEcdsaP256::PublicKeySize];
    if (!ReadKeyFile(KeyFile, D, Public, OutError))
    {
        return false;
    }
    // Set before signing, so it is filled even when signing then fails; the return value decides
    // whether the signature counts.
    OutPublicKey = FBase64::Encode(Public, FEcdsaP256::PublicKeySize);
    uint8 Digest[FEcdsaP256::DigestSize];
    uint8 Made[FEcdsaP256::SignatureSize];
    // A digest that can't be made is reported as a signing that couldn't start, so the switch
    // below covers it too.
    const FEcdsaP256::ESignResult Result = ComputeSignedDigest(Digest) ? FEcdsaP256::Sign(D.Bytes, Public, Digest, Made)
                                                                       : FEcdsaP256::ESignResult::CouldNotStart;
    switch (Result)
    {
    case FEcdsaP256::ESignResult::Signed:
        OutSignature = FBase64::Encode(Made, FEcdsaP256::SignatureSize);
        return true;
    case FEcdsaP256::ESignResult::CouldNotStart:
        OutError = "signing couldn't start";
        return false;
    case FEcdsaP256::ESignResult::KeyRefused:
        OutError = "the key doesn't hold together (are D, X and Y one key?)";
        return false;
    // Leaves the switch for the general message at the end, which also serves a result that has no
    // case here.
    case FEcdsaP256::ESignResult::CouldNotSign:
        break;
    }
    OutError = "couldn't sign with the key";
    return false;
}

bool BwHasReleaseKey()
{
    uint8 Key[FEcdsaP256::PublicKeySize];
    // Tells only that the setting decodes to the right size, not that the key is a point on the
    // curve.
    return BwThemeSignaturePrivate::DecodeReleaseKey(Key);
}

bool BwDecodeKeyCoordinate(const FString& Text, uint8 (&OutBytes)[32])
{
    TArray<uint8> Bytes;
    // Takes 1 to 32 bytes and refuses more, even if the extra ones are leading zeros. OutBytes is
    // untouched on failure.
    const bool bDecoded = FBase64::Decode(Text.TrimStartAndEnd(), Bytes) && !Bytes.empty() && Bytes.size() <= 32;
    if (bDecoded)
    {
        // Some writers drop a number's leading zeros. 31 bytes go to positions 1 to 31 with a 0 in
        // front, which keeps the value; copied to the start they would make another number.
        std::memset(OutBytes, 0, sizeof(OutBytes));
        std::memcpy(OutBytes + (32 - Bytes.size()), Bytes.data(), Bytes.size());
    }
    FEcdsaP256::Wipe(Bytes.data(), static_cast<int64>(Bytes.size()));
    return bDecoded;
}

bool BwWriteThemeSignature(const FString& Folder, const FString& SignatureText)
{
    // The line feed is trimmed again by BwReadThemeSignature. Without a byte order mark the file
    // holds just the signature's text and that line end.
    return FFileHelper::SaveStringToFile(SignatureText + "\n", FPaths::Combine(Folder, FString("theme.sig")),
                                         FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
}

bool BwMakeThemeKeyFile(const FString& KeyFile, FString& OutPublicKey, FString& OutError)
{
    using namespace BwThemeSignaturePrivate;
    // A folder of that name is refused as well.
    if (IFileManager::Get().FileExists(KeyFile) || IFileManager::Get().DirectoryExists(KeyFile))
    {
        OutError = FString::Printf("%s is there already, and a key is never written over", *KeyFile);
        return false;
    }
    FSecret<FEcdsaP256::NumberSize> D;
    uint8 Public[FEcdsaP256::PublicKeySize];
    if (!FEcdsaP256::MakeKey(D.Bytes, Public))
    {
        OutError = "no key could be made";
        return false;
    }
    // The member names must stay those ReadKeyFile looks up, and "P-256" is one of the two curve
    // names it takes.
    FString Text =
        FString::Printf("{\n    \"Curve\": \"P-256\",\n    \"D\": \"%s\",\n    \"X\": \"%s\",\n    \"Y\": "
                        "\"%s\"\n}\n",
                        *EncodeNumber(D.Bytes), *EncodeNumber(Public), *EncodeNumber(Public + FEcdsaP256::NumberSize));
    BwFileIo::FWriteOptions Options;
    // ReadKeyFile refuses a key file that others may read, so one written without this could be
    // unusable.
    Options.bOwnerOnly = true;
    // The look above gives the plain answer; this one holds against a file made since.
    Options.bNeverReplace = true;
    FString WriteError;
    const bool bWritten = BwFileIo::WriteFile(KeyFile, *Text, Text.Len(), Options, WriteError);
    // Done before the result is looked at, so a failed write doesn't leave the key's text in this
    // string.
    FEcdsaP256::Wipe(Text.GetStdString().data(), Text.Len());
    if (!bWritten)
    {
        OutError = FString::Printf("couldn't write %s (%s)", *KeyFile, *WriteError);
        return false;
    }
    // Given out only once the file is written, so the caller never gets a public key whose private
    // half was lost.
    OutPublicKey = FBase64::Encode(Public, FEcdsaP256::PublicKeySize);
    return true;
}
