#pragma once

#include "CoreTypes.h"

// ECDSA on the NIST P-256 curve over a digest the caller made (32 bytes, SHA-256), in raw forms only: a public key
// is X then Y, a private key the scalar D, a signature r then s, each number 32 bytes big-endian. Copies of a
// private key this code makes are overwritten with zeros before they are let go. Any thread.
struct FEcdsaP256
{
    static constexpr int32 NumberSize = 32;
    static constexpr int32 PublicKeySize = 2 * NumberSize;
    static constexpr int32 SignatureSize = 2 * NumberSize;
    static constexpr int32 DigestSize = 32;

    enum class ESignResult : uint8
    {
        Signed,
        // The crypto library wouldn't start (no P-256, out of memory).
        CouldNotStart,
        // D, X and Y are not one key, or X and Y are no point of the curve.
        KeyRefused,
        CouldNotSign,
    };

    // True only for a valid signature of the digest by the key; a point off the curve, or r or s zero or past
    // the curve's order, is false.
    static bool Verify(const uint8 (&PublicKey)[PublicKeySize], const uint8 (&Digest)[DigestSize],
                       const uint8 (&Signature)[SignatureSize]);
    // Signs with a fresh random nonce, so two signatures of one digest differ; both verify.
    static ESignResult Sign(const uint8 (&PrivateKey)[NumberSize], const uint8 (&PublicKey)[PublicKeySize],
                            const uint8 (&Digest)[DigestSize], uint8 (&OutSignature)[SignatureSize]);
    // A new key pair from the system's random source; false, with both zeroed, when none can be made.
    static bool MakeKey(uint8 (&OutPrivateKey)[NumberSize], uint8 (&OutPublicKey)[PublicKeySize]);

    // Overwrites the bytes with zeros in a way the compiler keeps.
    static void Wipe(void* Bytes, int64 Count);
};
