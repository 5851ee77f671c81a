/*
 * Hashes a string through FCrc and a name by its comparison index alone.
 */
#include "Hash/TypeHash.h"

#include "Hash/Crc.h"
#include "Text/Name.h"
#include "Text/String.h"

uint32 GetTypeHash(const FString& Text)
{
    return FCrc::Strihash_DEPRECATED(Text);
}

uint32 GetTypeHash(const FName& Name)
{
    return Name.GetComparisonIndex();
}
