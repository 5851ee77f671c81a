#pragma once

#include "CoreTypes.h"

// Where a check may run (the application contexts) and which lists it belongs to (the filters). The values are
// the engine's, so a flag word written as a number (0x4000003: editor, client, product) reads the same here.
enum class EAutomationTestFlags : uint32
{
    None = 0,

    EditorContext = 0x00000001,
    ClientContext = 0x00000002,
    ServerContext = 0x00000004,
    CommandletContext = 0x00000008,
    ApplicationContextMask = EditorContext | ClientContext | ServerContext | CommandletContext,

    SmokeFilter = 0x01000000,
    EngineFilter = 0x02000000,
    ProductFilter = 0x04000000,
    PerfFilter = 0x08000000,
    StressFilter = 0x10000000,
    // Checks that exist to fail: they prove that a failure is reported.
    NegativeFilter = 0x20000000,
    FilterMask = SmokeFilter | EngineFilter | ProductFilter | PerfFilter | StressFilter | NegativeFilter,
};

constexpr EAutomationTestFlags operator|(EAutomationTestFlags A, EAutomationTestFlags B)
{
    return static_cast<EAutomationTestFlags>(static_cast<uint32>(A) | static_cast<uint32>(B));
}

constexpr EAutomationTestFlags operator&(EAutomationTestFlags A, EAutomationTestFlags B)
{
    return static_cast<EAutomationTestFlags>(static_cast<uint32>(A) & static_cast<uint32>(B));
}

constexpr EAutomationTestFlags operator~(EAutomationTestFlags A)
{
    return static_cast<EAutomationTestFlags>(~static_cast<uint32>(A));
}

constexpr EAutomationTestFlags& operator|=(EAutomationTestFlags& A, EAutomationTestFlags B)
{
    return A = A | B;
}

constexpr EAutomationTestFlags& operator&=(EAutomationTestFlags& A, EAutomationTestFlags B)
{
    return A = A & B;
}

constexpr bool EnumHasAnyFlags(EAutomationTestFlags Flags, EAutomationTestFlags Contains)
{
    return (Flags & Contains) != EAutomationTestFlags::None;
}

constexpr bool EnumHasAllFlags(EAutomationTestFlags Flags, EAutomationTestFlags Contains)
{
    return (Flags & Contains) == Contains;
}

// How an expected error's text is compared with a logged warning or error (letter case is ignored either way).
enum class EAutomationExpectedErrorFlags : uint8
{
    Exact,
    Contains,
};
