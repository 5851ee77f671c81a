/*
 * Turns references to objects and classes into text and sets them from text. Export reads the path
 * out of the field and, for object and weak object fields, puts the class of the object before it.
 * Import first handles the texts that mean no reference, then goes by the kind of property: soft
 * object fields store the path unresolved, while the other kinds look up an object or class and
 * check it before the field is written. The kinds overlap, since a soft object property is also an
 * FObjectPropertyBase, so each function has to tell the soft kind apart.
 */
#include "Serialization/PropertyReferenceText.h"

#include "Serialization/PropertyValueError.h"
#include "UObject/Class.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/ObjectProperties.h"
#include "UObject/SoftObjectPath.h"

namespace BwPropertyReferenceTextPrivate
{
bool IsNoneText(const FString& Text)
{
    return Text.IsEmpty() || Text.Equals("None", ESearchCase::IgnoreCase);
}

// The class named before the quotes of the form Class'Path', or null with the error set. Without that form
// there is no class to check and the answer is true with a null class.
bool FindQuotedClassPrefix(const FString& Text, UClass*& OutClass, FPropertyValueError& Error)
{
    OutClass = nullptr;
    int32 Quote = INDEX_NONE;
    // A quote at the very start has no class name before it, so such text is treated like a plain
    // path.
    if (!Text.FindChar('\'', Quote) || Quote == 0)
    {
        return true;
    }
    // For /Script/BwCore.BwTowerDefinition'/Game/Data/Towers/DA_Tower_Frost.DA_Tower_Frost' this
    // is the part up to the first quote, /Script/BwCore.BwTowerDefinition.
    const FString ClassText = Text.Left(Quote).TrimEnd();
    OutClass = UClass::FindClass(ClassText);
    return OutClass ? true : Error.Failf("no class called \"%s\"", *ClassText);
}

bool FailWrongClass(const FString& PathText, const UObject& Object, const UClass& Wanted, FPropertyValueError& Error)
{
    return Error.Failf("\"%s\" is a %s, not a %s", *PathText, *Object.GetClass()->GetName(), *Wanted.GetName());
}

bool FindObjectForText(const FString& Text, const UClass& PropertyClass, UObject*& OutObject,
                       FPropertyValueError& Error)
{
    UClass* NamedClass = nullptr;
    // The class prefix is resolved before anything is loaded, so an unknown class name fails
    // without a load.
    if (!FindQuotedClassPrefix(Text, NamedClass, Error))
    {
        return false;
    }
    const FSoftObjectPath Path(Text);
    if (!Path.IsValid())
    {
        return Error.Failf("\"%s\" is no object path", *Text);
    }
    UObject* const Object = StaticLoadObject(nullptr, Path.ToString());
    if (!Object)
    {
        return Error.Failf("no %s called \"%s\"", *PropertyClass.GetName(), *Path.ToString());
    }
    // The class is checked after loading, so an object of the wrong class gets a message of its
    // own instead of passing for a missing one. A prefix may name a base class of the object, as
    // IsA accepts it.
    if (NamedClass && !Object->IsA(NamedClass))
    {
        return FailWrongClass(Path.ToString(), *Object, *NamedClass, Error);
    }
    // A matching prefix isn't enough: the object must also fit the field, whose class may be
    // narrower than the one in the text or unrelated to it.
    if (!Object->IsA(&PropertyClass))
    {
        return FailWrongClass(Path.ToString(), *Object, PropertyClass, Error);
    }
    OutObject = Object;
    return true;
}

bool FindClassForText(const FString& Text, const UClass& MetaClass, UClass*& OutClass, FPropertyValueError& Error)
{
    // FSoftObjectPath takes the path out of the export form Class'Path'.
    const FString Name = FSoftObjectPath(Text).ToString();
    UClass* const Class = UClass::FindClass(Name);
    if (!Class)
    {
        return Error.Failf("no class called \"%s\"", *Name);
    }
    // IsChildOf is also true for the class itself, so the field's own class is accepted along with
    // those derived from it.
    if (!Class->IsChildOf(&MetaClass))
    {
        return Error.Failf("the class %s is no %s", *Class->GetName(), *MetaClass.GetName());
    }
    OutClass = Class;
    return true;
}

void ClearReference(const FProperty& Property, void* Value)
{
    if (const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(&Property))
    {
        // The soft kind is looked for inside the object branch because the outer cast accepts it
        // too. It is cleared by storing an empty path, the others by a null pointer.
        if (const FSoftObjectProperty* Soft = CastField<FSoftObjectProperty>(Object))
        {
            Soft->SetSoftObjectPath(Value, FSoftObjectPath());
        }
        else
        {
            Object->SetObjectPropertyValue(Value, nullptr);
        }
    }
    else if (const FClassProperty* Class = CastField<FClassProperty>(&Property))
    {
        Class->SetClassValue(Value, nullptr);
    }
    else if (const FSoftClassProperty* SoftClass = CastField<FSoftClassProperty>(&Property))
    {
        SoftClass->SetSoftObjectPath(Value, FSoftObjectPath());
    }
}
} // namespace BwPropertyReferenceTextPrivate

bool IsReferenceProperty(const FProperty& Property)
{
    return FObjectPropertyBase::IsKind(Property.GetKind()) || FClassProperty::IsKind(Property.GetKind()) ||
           FSoftClassProperty::IsKind(Property.GetKind());
}

FString GetReferencePathText(const FProperty& Property, const void* Value)
{
    // This has to come before the FObjectPropertyBase test, which would match soft fields as well.
    // The stored path is returned as it is, so a soft reference has a text even when its object
    // isn't loaded.
    if (const FSoftObjectProperty* Soft = CastField<FSoftObjectProperty>(&Property))
    {
        return Soft->GetSoftObjectPath(Value).ToString();
    }
    if (const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(&Property))
    {
        const UObject* const Referenced = Object->GetObjectPropertyValue(Value);
        return Referenced ? Referenced->GetPathName() : FString();
    }
    if (const FClassProperty* Class = CastField<FClassProperty>(&Property))
    {
        const UClass* const Referenced = Class->GetClassValue(Value);
        return Referenced ? Referenced->GetPathName() : FString();
    }
    if (const FSoftClassProperty* SoftClass = CastField<FSoftClassProperty>(&Property))
    {
        return SoftClass->GetSoftObjectPath(Value).ToString();
    }
    return FString();
}

FString ExportReferenceText(const FProperty& Property, const void* Value)
{
    const FString Path = GetReferencePathText(Property, Value);
    if (Path.IsEmpty())
    {
        return "None";
    }
    const FObjectPropertyBase* const Object = CastField<FObjectPropertyBase>(&Property);
    if (Object && !CastField<FSoftObjectProperty>(&Property))
    {
        // A path that isn't empty was taken from an object in this field, so the pointer is not
        // null here. The class written is that of the object, which may be derived from the
        // field's class.
        return Object->GetObjectPropertyValue(Value)->GetClass()->GetPathName() + "'" + Path + "'";
    }
    return Path;
}

bool SetReferenceFromText(const FProperty& Property, void* Value, const FString& Text, FPropertyValueError& Error)
{
    using namespace BwPropertyReferenceTextPrivate;
    const FString Trimmed = Text.TrimStartAndEnd();
    // Done before the kinds are told apart, since "None" would otherwise be looked up as a path or
    // a class name.
    if (IsNoneText(Trimmed))
    {
        ClearReference(Property, Value);
        return true;
    }
    if (const FSoftObjectProperty* Soft = CastField<FSoftObjectProperty>(&Property))
    {
        // Only the form of the path is checked: neither the existence nor the class of the object
        // is tested here.
        const FSoftObjectPath Path(Trimmed);
        if (!Path.IsValid())
        {
            return Error.Failf("\"%s\" is no object path", *Trimmed);
        }
        Soft->SetSoftObjectPath(Value, Path);
        return true;
    }
    if (const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(&Property))
    {
        UObject* Found = nullptr;
        // The && keeps the setter from running after a failed search, so the field isn't
        // overwritten with null.
        return FindObjectForText(Trimmed, *Object->GetPropertyClass(), Found, Error) &&
               Object->SetObjectPropertyValue(Value, Found);
    }
    UClass* Found = nullptr;
    if (const FClassProperty* Class = CastField<FClassProperty>(&Property))
    {
        return FindClassForText(Trimmed, *Class->GetMetaClass(), Found, Error) && Class->SetClassValue(Value, Found);
    }
    if (const FSoftClassProperty* SoftClass = CastField<FSoftClassProperty>(&Property))
    {
        if (!FindClassForText(Trimmed, *SoftClass->GetMetaClass(), Found, Error))
        {
            return false;
        }
        // Unlike a soft object, a soft class must be found now. Its full path is stored, so a
        // short name in the text is replaced by the path of the class it led to.
        SoftClass->SetSoftObjectPath(Value, FSoftObjectPath(Found->GetPathName()));
        return true;
    }
    return Error.Failf("%s holds no reference", *Property.GetCPPType());
}
