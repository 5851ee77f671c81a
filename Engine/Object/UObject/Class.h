#pragma once

#include "UObject/Object.h"
#include "UObject/Struct.h"

class UFunction;

// A reflected class: its fields, functions, flags and default object. Classes derive from UObject alone
// (single inheritance through reflected classes), so a class's place in the tree answers IsChildOf at once.
class UClass final : public UStruct
{
public:
    // Constructs the C++ object in memory of the class's size and alignment; null for a class that C++ can't
    // construct (one with pure virtual functions).
    using FClassConstructor = UObject* (*)(void* Memory);

    UClass(const char* InName, char InPrefix, const char* InPackageName,
           const BwReflection::FMetaDataParams& InMetaData, UClass* InSuperClass,
           BwReflection::FLinkFunction InLinkFunction, EClassFlags InFlags, const char* InConfigName,
           FClassConstructor InConstructor, int32 InSize, int32 InAlignment);
    // Out of line, where UFunction is complete, so that headers need only declare it.
    ~UClass() override;

    UClass* GetSuperClass() const { return static_cast<UClass*>(GetSuperStruct()); }
    const char* GetPrefixCPP() const override { return Prefix; }

    EClassFlags GetClassFlags() const { return ClassFlags; }
    bool HasAnyClassFlags(EClassFlags Mask) const { return (ClassFlags & Mask) != 0; }
    bool HasAllClassFlags(EClassFlags Mask) const { return (ClassFlags & Mask) == Mask; }
    // The configuration its Config fields are read from ("Game" for UCLASS(Config = Game)), inherited from
    // the parent unless the class names its own; None when the class has none.
    FName GetConfigName() const { return ConfigName; }

    // The class default object: made on first use from the C++ constructor, rooted, never freed. Null for a
    // class that C++ can't construct.
    UObject* GetDefaultObject(bool bCreateIfNeeded = true) const;
    template <class T>
    T* GetDefaultObject() const
    {
        UObject* Object = GetDefaultObject();
        return Object && Object->IsA(T::StaticClass()) ? static_cast<T*>(Object) : nullptr;
    }

    // The reflected function of that name, looked for in this class and then in its parents.
    UFunction* FindFunctionByName(FName Name, bool bIncludeSuper = true) const;
    // The functions this class declares itself, in declaration order.
    std::span<UFunction* const> GetFunctions() const
    {
        EnsureLinked();
        return {Functions.data(), Functions.size()};
    }

    // By name with or without its prefix ("UBwGameRules", "BwGameRules") or by path
    // ("/Script/BwCore.BwGameRules"), ignoring case; null when no class has it.
    static UClass* FindClass(const FString& NameOrPath);

    // For NewObject: whether C++ can construct the class, and the construction itself.
    bool CanConstruct() const { return Constructor != nullptr; }
    UObject* ConstructObject(void* Memory) const { return Constructor(Memory); }
    // The next number for a made-up name ("BwTower_3").
    int32 NextUniqueNameNumber() const { return UniqueNameCounter++; }

private:
    friend class BwReflection::FTypeBuilder;

    void PostLink() override;

    char Prefix[2];
    EClassFlags ClassFlags;
    FName ConfigName;
    FClassConstructor Constructor;
    TArray<UFunction*> Functions;
    TArray<TUniquePtr<UFunction>> OwnedFunctions;
    mutable UObject* DefaultObject = nullptr;
    mutable int32 UniqueNameCounter = 0;

public:
    // Where an instance's strong references lie, worked out by the garbage collector on first use.
    mutable const void* GarbageCollectionSchema = nullptr;
};

namespace BwReflection
{
// Orders classes by path name, null first: <0, 0 or >0.
int32 CompareClassPaths(const UClass* A, const UClass* B);
} // namespace BwReflection

// The classes derived from a class (not the class itself), ordered by path; with bRecursive, derived ones
// at every depth, else only the direct children.
void GetDerivedClasses(const UClass* ClassToLookFor, TArray<UClass*>& Results, bool bRecursive = true);
