/*
 * Turns a reflected value into text by walking its type's properties; the object form passes the
 * object's runtime class, so a subclass is read as itself.
 */
#include "BwFieldsText.h"

#include "Serialization/PropertyText.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/Property.h"

FString BwFieldsText(const UStruct& Type, const void* Value)
{
    FString Text;
    for (const FProperty* const Field : Type.GetProperties())
    {
        Text += Field->GetName() + "=" + ExportText(*Field, Field->ContainerPtrToValuePtr(Value)) + "\n";
    }
    return Text;
}

FString BwObjectFieldsText(const UObject& Object)
{
    return BwFieldsText(*Object.GetClass(), &Object);
}
