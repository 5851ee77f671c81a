#include "Serialization/PropertyFieldLookup.h"

#include "UObject/Struct.h"

const FProperty* FindFieldIgnoringCase(const UStruct& Struct, const FString& Name)
{
    for (const FProperty* Field : Struct.GetProperties())
    {
        if (Field->GetName().Equals(Name, ESearchCase::IgnoreCase))
        {
            return Field;
        }
    }
    return nullptr;
}
