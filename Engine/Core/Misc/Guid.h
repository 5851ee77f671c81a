#pragma once

#include "CoreTypes.h"

class FString;

// The text forms of a GUID.
enum class EGuidFormats : uint8
{
    // 32 upper-case hexadecimal digits: "00000000000000000000000000000000".
    Digits,
    // 36 characters, upper case: "00000000-0000-0000-0000-000000000000".
    DigitsWithHyphens,
};

// A 128-bit globally unique id as four 32-bit parts. The zero GUID is the invalid one.
struct FGuid
{
    uint32 A = 0;
    uint32 B = 0;
    uint32 C = 0;
    uint32 D = 0;

    FGuid() = default;
    constexpr FGuid(uint32 InA, uint32 InB, uint32 InC, uint32 InD) : A(InA), B(InB), C(InC), D(InD) {}

    // 128 random bits from the operating system; never the zero GUID.
    static FGuid NewGuid();

    // Reads the 32-digit or the 36-character form, in either case. False, with OutGuid zeroed, otherwise.
    static bool Parse(const FString& Text, FGuid& OutGuid);
    // Reads exactly the given form; letters may be in either case.
    static bool ParseExact(const FString& Text, EGuidFormats Format, FGuid& OutGuid);

    FString ToString(EGuidFormats Format = EGuidFormats::Digits) const;

    bool IsValid() const { return (A | B | C | D) != 0; }
    void Invalidate() { A = B = C = D = 0; }

    friend bool operator==(const FGuid& X, const FGuid& Y)
    {
        return X.A == Y.A && X.B == Y.B && X.C == Y.C && X.D == Y.D;
    }
    friend bool operator!=(const FGuid& X, const FGuid& Y) { return !(X == Y); }
    // Part by part, A first, so ordered containers keyed by GUID have a fixed order.
    friend bool operator<(const FGuid& X, const FGuid& Y);
};

uint32 GetTypeHash(const FGuid& Guid);
