/*
 * Builds reflected types from parameter tables and files structures, classes and enumerations in
 * the type registry. Functions aren't filed there: their class owns them, and the returned
 * FFunctionBuilder adds their parameters.
 */
#include "UObject/GeneratedCodeHelpers.h"

#include "UObject/TypeRegistry.h"

namespace BwReflection
{
UScriptStruct* ConstructScriptStruct(const FStructParams& Params, const FStructOps& Ops, int32 Size, int32 Alignment)
{
    // The super type is fetched first because the constructor takes it; a null SuperFunction gives
    // a type without one.
    UScriptStruct* const Super = Params.SuperFunction ? Params.SuperFunction() : nullptr;
    UScriptStruct* const Struct = new UScriptStruct(Params.Name, Params.PackageName, Params.MetaData, Super,
                                                    Params.LinkFunction, Ops, Size, Alignment);
    FTypeRegistry::Get().Add(Struct);
    return Struct;
}

UClass* ConstructClass(const FClassParams& Params, UClass::FClassConstructor Constructor, int32 Size, int32 Alignment)
{
    UClass* const Super = Params.SuperFunction ? Params.SuperFunction() : nullptr;
    UClass* const Class =
        new UClass(Params.Name, Params.Prefix, Params.PackageName, Params.MetaData, Super, Params.LinkFunction,
                   Params.Flags, Params.ConfigName, Constructor, Size, Alignment);
    FTypeRegistry::Get().Add(Class);
    return Class;
}

UEnum* ConstructEnum(const FEnumParams& Params)
{
    UEnum* const Enum = new UEnum(Params);
    FTypeRegistry::Get().Add(Enum);
    return Enum;
}

void FFunctionBuilder::AddParameter(TUniquePtr<FProperty> Property)
{
    // The flags are read before the property is moved away. An int32& parameter carries
    // CPF_OutParm and sets FUNC_HasOutParms; a const int32& doesn't, and a return value never
    // does.
    if (Property->HasAnyPropertyFlags(CPF_OutParm) && !Property->HasAnyPropertyFlags(CPF_ReturnParm))
    {
        Function.FunctionFlags |= FUNC_HasOutParms;
    }
    Function.AddOwnedProperty(std::move(Property));
}

void FTypeBuilder::AddProperty(TUniquePtr<FProperty> Property)
{
    Owner.AddOwnedProperty(std::move(Property));
}

FFunctionBuilder FTypeBuilder::AddFunction(const FFunctionParams& Params, const FStructOps* ParmsOps, int32 ParmsSize,
                                           int32 ParmsAlignment)
{
    // The cast relies on Owner being a UClass, so functions may be added only to a class.
    UClass& Class = static_cast<UClass&>(Owner);
    TUniquePtr<UFunction> Function =
        MakeUnique<UFunction>(Params.Name, Class.GetPackageName().ToStdString().c_str(), Params.MetaData, &Class,
                              Params.Flags, Params.Invoker, ParmsOps, ParmsSize, ParmsAlignment);
    // Taken before the move empties Function. The object itself stays in place, so this reference
    // and the raw pointer in Functions hold as long as OwnedFunctions keeps it.
    UFunction& Added = *Function;
    Class.Functions.push_back(Function.get());
    Class.OwnedFunctions.push_back(std::move(Function));
    return FFunctionBuilder(Added);
}
} // namespace BwReflection
