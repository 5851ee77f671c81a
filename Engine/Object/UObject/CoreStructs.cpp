/*
 * Describes the core math, color, guid and time structures to the reflection system by hand. Each
 * use of BW_IMPLEMENT_BASE_STRUCTURE defines the Get of one TBaseStructure and a static registrant
 * that is given its address. The first call of Get constructs the UScriptStruct, passing a
 * function that adds the fields to a type builder; later calls return the same pointer. Fields are
 * described by name, offset and type text, so this list must change together with the members of
 * the structures.
 */
#include "UObject/CoreStructs.h"

#include "Math/Box.h"
#include "Math/Box2D.h"
#include "Math/Color.h"
#include "Math/IntPoint.h"
#include "Math/LinearColor.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Misc/Guid.h"
#include "Time/DateTime.h"
#include "Time/Timespan.h"
#include "UObject/GeneratedCodeHelpers.h"

#include <cstddef>
#include <type_traits>

namespace BwCoreStructsPrivate
{
// Shared by all structures below, so their paths differ only in the name after the dot.
constexpr const char* CorePackage = "/Script/CoreUObject";

// TField is the member's real type and Type is its spelling as text. Nothing here checks one
// against the other, so both must be changed together.
template <class TField>
void AddCoreField(BwReflection::FTypeBuilder& Builder, const char* Name, size_t Offset, const char* Type)
{
    // The offset arrives as size_t, and a braced list refuses a narrowing conversion, hence the
    // explicit cast. All core fields share this one set of flags; a change here reaches every
    // structure in the file.
    Builder.AddProperty<TField>(
        {Name, static_cast<int32>(Offset), Type, CPF_Edit | CPF_BlueprintVisible | CPF_SaveGame, nullptr, {}});
}

// FDateTime and FTimespan keep their ticks private; as their only member, of a standard-layout type, the
// ticks lie at the structure's address.
template <class T>
void AddTicksField(BwReflection::FTypeBuilder& Builder)
{
    // The equal size leaves no room for a second member, so adding one to FDateTime or FTimespan
    // stops the build here instead of leaving it out of the reflected fields.
    static_assert(sizeof(T) == sizeof(int64) && std::is_standard_layout_v<T> && std::is_trivially_copyable_v<T>);
    // The offset is written as 0 because offsetof and decltype cannot name a private member from
    // here, which is also why these two types do not use BW_CORE_FIELD.
    AddCoreField<int64>(Builder, "Ticks", 0, "int64");
}
} // namespace BwCoreStructsPrivate

// Works only inside the function written by BW_IMPLEMENT_BASE_STRUCTURE, which supplies both T and
// Builder. The member's name becomes the reflected name, so renaming a member renames the field: X
// of FVector gives "X", its offset in FVector and the type double.
#define BW_CORE_FIELD(Field, Text)                                                                                     \
    BwCoreStructsPrivate::AddCoreField<decltype(T::Field)>(Builder, #Field, offsetof(T, Field), Text)

// Type is the C++ type and Name the reflected name without the "F", which also makes the
// registrant's name unique. The field list comes in as __VA_ARGS__ and is pasted as statements,
// hence the semicolons between fields. Struct is a local static, so it is built once, on first
// use, even when another structure's Get is called earlier or from several threads.
#define BW_IMPLEMENT_BASE_STRUCTURE(Type, Name, ...)                                                                   \
    UScriptStruct* TBaseStructure<Type>::Get()                                                                         \
    {                                                                                                                  \
        static UScriptStruct* const Struct =                                                                           \
            BwReflection::ConstructScriptStruct<Type>({#Name,                                                          \
                                                       BwCoreStructsPrivate::CorePackage,                              \
                                                       nullptr,                                                        \
                                                       [](BwReflection::FTypeBuilder& Builder)                         \
                                                       {                                                               \
                                                           using T = Type;                                             \
                                                           __VA_ARGS__;                                                \
                                                       },                                                              \
                                                       {}});                                                           \
        return Struct;                                                                                                 \
    }                                                                                                                  \
    static const BwReflection::FTypeRegistrant BwRegisterCoreStruct_##Name(&TBaseStructure<Type>::Get);

// Fields are added in the order written. A field that is itself a structure, such as Translation
// in FTransform, is named by its C++ type, "FVector", not by the reflected name "Vector".
BW_IMPLEMENT_BASE_STRUCTURE(FVector, Vector, BW_CORE_FIELD(X, "double"); BW_CORE_FIELD(Y, "double");
                            BW_CORE_FIELD(Z, "double"))
BW_IMPLEMENT_BASE_STRUCTURE(FVector2D, Vector2D, BW_CORE_FIELD(X, "double"); BW_CORE_FIELD(Y, "double"))
BW_IMPLEMENT_BASE_STRUCTURE(FRotator, Rotator, BW_CORE_FIELD(Pitch, "double"); BW_CORE_FIELD(Yaw, "double");
                            BW_CORE_FIELD(Roll, "double"))
BW_IMPLEMENT_BASE_STRUCTURE(FQuat, Quat, BW_CORE_FIELD(X, "double"); BW_CORE_FIELD(Y, "double");
                            BW_CORE_FIELD(Z, "double"); BW_CORE_FIELD(W, "double"))
BW_IMPLEMENT_BASE_STRUCTURE(FTransform, Transform, BW_CORE_FIELD(Rotation, "FQuat");
                            BW_CORE_FIELD(Translation, "FVector"); BW_CORE_FIELD(Scale3D, "FVector"))
BW_IMPLEMENT_BASE_STRUCTURE(FLinearColor, LinearColor, BW_CORE_FIELD(R, "float"); BW_CORE_FIELD(G, "float");
                            BW_CORE_FIELD(B, "float"); BW_CORE_FIELD(A, "float"))
BW_IMPLEMENT_BASE_STRUCTURE(FColor, Color, BW_CORE_FIELD(B, "uint8"); BW_CORE_FIELD(G, "uint8");
                            BW_CORE_FIELD(R, "uint8"); BW_CORE_FIELD(A, "uint8"))
BW_IMPLEMENT_BASE_STRUCTURE(FIntPoint, IntPoint, BW_CORE_FIELD(X, "int32"); BW_CORE_FIELD(Y, "int32"))
BW_IMPLEMENT_BASE_STRUCTURE(FBox, Box, BW_CORE_FIELD(Min, "FVector"); BW_CORE_FIELD(Max, "FVector");
                            BW_CORE_FIELD(IsValid, "bool"))
BW_IMPLEMENT_BASE_STRUCTURE(FBox2D, Box2D, BW_CORE_FIELD(Min, "FVector2D"); BW_CORE_FIELD(Max, "FVector2D");
                            BW_CORE_FIELD(bIsValid, "bool"))
BW_IMPLEMENT_BASE_STRUCTURE(FGuid, Guid, BW_CORE_FIELD(A, "uint32"); BW_CORE_FIELD(B, "uint32");
                            BW_CORE_FIELD(C, "uint32"); BW_CORE_FIELD(D, "uint32"))
BW_IMPLEMENT_BASE_STRUCTURE(FDateTime, DateTime, BwCoreStructsPrivate::AddTicksField<T>(Builder))
BW_IMPLEMENT_BASE_STRUCTURE(FTimespan, Timespan, BwCoreStructsPrivate::AddTicksField<T>(Builder))

#undef BW_IMPLEMENT_BASE_STRUCTURE
#undef BW_CORE_FIELD
