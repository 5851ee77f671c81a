#pragma once

#include "CoreTypes.h"

// What a header that declares reflected types includes first (and its own "X.generated.h" last). The marks
// below mean nothing to the compiler: the header tool reads them and writes the tables (see README.md).
class UObject;
class UClass;
class UScriptStruct;
class UEnum;
class UFunction;

#define UCLASS(...)
#define USTRUCT(...)
#define UENUM(...)
#define UPROPERTY(...)
#define UFUNCTION(...)
#define UMETA(...)
// A data member of a USTRUCT that is deliberately no field: saves, assets and field-by-field copies skip it.
#define BW_NOT_REFLECTED

// GENERATED_BODY() stands for the macro the header tool wrote for this line of this header.
#define BW_GENERATED_BODY_JOIN_INNER(A, B, C, D) A##B##C##D
#define BW_GENERATED_BODY_JOIN(A, B, C, D) BW_GENERATED_BODY_JOIN_INNER(A, B, C, D)
#define GENERATED_BODY(...) BW_GENERATED_BODY_JOIN(CURRENT_FILE_ID, _, __LINE__, _GENERATED_BODY)

// The reflected class of T and the reflected enumeration E. Each generated header declares the
// specialisations for its types; they are defined in the generated sources, so a field may refer to a class
// that its header only forward-declares.
template <class T>
UClass* StaticClass();
template <class E>
UEnum* StaticEnum();

namespace BwReflection
{
// Says at compile time whether an enumeration is reflected (the generated header specialises it).
template <class E>
struct TEnumInfo
{
    static constexpr bool bReflected = false;
};
} // namespace BwReflection

#define BW_FLAG_OPERATORS(Enum, Bits)                                                                                  \
    inline constexpr Enum operator|(Enum A, Enum B)                                                                    \
    {                                                                                                                  \
        return static_cast<Enum>(static_cast<Bits>(A) | static_cast<Bits>(B));                                         \
    }                                                                                                                  \
    inline constexpr Enum operator&(Enum A, Enum B)                                                                    \
    {                                                                                                                  \
        return static_cast<Enum>(static_cast<Bits>(A) & static_cast<Bits>(B));                                         \
    }                                                                                                                  \
    inline constexpr Enum operator~(Enum A)                                                                            \
    {                                                                                                                  \
        return static_cast<Enum>(~static_cast<Bits>(A));                                                               \
    }                                                                                                                  \
    inline constexpr Enum& operator|=(Enum& A, Enum B)                                                                 \
    {                                                                                                                  \
        return A = A | B;                                                                                              \
    }                                                                                                                  \
    inline constexpr Enum& operator&=(Enum& A, Enum B)                                                                 \
    {                                                                                                                  \
        return A = A & B;                                                                                              \
    }

// Flags of an object.
enum EObjectFlags : uint32
{
    RF_NoFlags = 0,
    // The class's default object, made once per class and never freed.
    RF_ClassDefaultObject = 0x10,
    // An object that others are made from (a template); like the default object, no instance.
    RF_ArchetypeObject = 0x20,
    // Never saved.
    RF_Transient = 0x40,
    // BeginDestroy has run: the object is on its way out.
    RF_BeginDestroyed = 0x8000,
    // Marked for destruction (MarkAsGarbage): weak pointers and IsValid read it as gone, and the next
    // CollectGarbage clears reflected references to it and frees it once nothing else holds it.
    RF_MirroredGarbage = 0x40000000,
};
BW_FLAG_OPERATORS(EObjectFlags, uint32)

// Flags of a reflected field (what UPROPERTY's specifiers say), with the engine's bits.
enum EPropertyFlags : uint64
{
    CPF_None = 0,
    CPF_Edit = 0x1,
    CPF_ConstParm = 0x2,
    CPF_BlueprintVisible = 0x4,
    CPF_ExportObject = 0x8,
    CPF_BlueprintReadOnly = 0x10,
    CPF_Net = 0x20,
    CPF_EditFixedSize = 0x40,
    CPF_Parm = 0x80,
    CPF_OutParm = 0x100,
    CPF_ReturnParm = 0x400,
    CPF_DisableEditOnTemplate = 0x800,
    CPF_Transient = 0x2000,
    CPF_Config = 0x4000,
    CPF_DisableEditOnInstance = 0x10000,
    CPF_EditConst = 0x20000,
    CPF_GlobalConfig = 0x40000,
    CPF_InstancedReference = 0x80000,
    CPF_DuplicateTransient = 0x200000,
    CPF_SaveGame = 0x1000000,
    CPF_NoClear = 0x2000000,
    CPF_ReferenceParm = 0x8000000,
    CPF_BlueprintAssignable = 0x10000000,
    CPF_RepSkip = 0x80000000,
    CPF_RepNotify = 0x100000000,
    CPF_Interp = 0x200000000,
    CPF_NonTransactional = 0x400000000,
    CPF_AssetRegistrySearchable = 0x10000000000,
    CPF_SimpleDisplay = 0x20000000000,
    CPF_AdvancedDisplay = 0x40000000000,
    CPF_BlueprintCallable = 0x100000000000,
    CPF_TextExportTransient = 0x400000000000,
    CPF_SkipSerialization = 0x80000000000000,
};
BW_FLAG_OPERATORS(EPropertyFlags, uint64)

// Flags of a reflected class (what UCLASS's specifiers say), with the engine's bits.
enum EClassFlags : uint32
{
    CLASS_None = 0,
    CLASS_Abstract = 0x1,
    CLASS_DefaultConfig = 0x2,
    CLASS_Config = 0x4,
    CLASS_Transient = 0x8,
    CLASS_ProjectUserConfig = 0x40,
    CLASS_NotPlaceable = 0x200,
    CLASS_PerObjectConfig = 0x400,
    CLASS_EditInlineNew = 0x1000,
    CLASS_Const = 0x10000,
    CLASS_MinimalAPI = 0x80000,
    CLASS_DefaultToInstanced = 0x200000,
    CLASS_Deprecated = 0x2000000,
    CLASS_HideDropDown = 0x4000000,
    CLASS_GlobalUserConfig = 0x8000000,
    CLASS_ConfigDoNotCheckDefaults = 0x40000000,
    // What a class passes on to the classes derived from it.
    CLASS_Inherit = CLASS_Transient | CLASS_DefaultConfig | CLASS_Config | CLASS_PerObjectConfig |
                    CLASS_ConfigDoNotCheckDefaults | CLASS_NotPlaceable | CLASS_Const | CLASS_Deprecated |
                    CLASS_DefaultToInstanced | CLASS_GlobalUserConfig | CLASS_ProjectUserConfig,
};
BW_FLAG_OPERATORS(EClassFlags, uint32)

// Flags of a reflected function (what UFUNCTION's specifiers say), with the engine's bits.
enum EFunctionFlags : uint32
{
    FUNC_None = 0,
    FUNC_BlueprintAuthorityOnly = 0x4,
    FUNC_BlueprintCosmetic = 0x8,
    FUNC_Net = 0x40,
    FUNC_NetReliable = 0x80,
    FUNC_Exec = 0x200,
    FUNC_Native = 0x400,
    FUNC_Event = 0x800,
    FUNC_Static = 0x2000,
    FUNC_NetMulticast = 0x4000,
    FUNC_Public = 0x20000,
    FUNC_Private = 0x40000,
    FUNC_Protected = 0x80000,
    FUNC_NetServer = 0x200000,
    FUNC_HasOutParms = 0x400000,
    FUNC_NetClient = 0x1000000,
    FUNC_BlueprintCallable = 0x4000000,
    FUNC_BlueprintEvent = 0x8000000,
    FUNC_BlueprintPure = 0x10000000,
    FUNC_Const = 0x40000000,
    FUNC_NetValidate = 0x80000000,
};
BW_FLAG_OPERATORS(EFunctionFlags, uint32)
