/*
 * Sets an instance's parent, null included; a parent whose chain contains the instance is refused
 * and the old one kept.
 */
#include "Materials/MaterialInstance.h"

#include <algorithm>

bool UMaterialInstance::SetParent(UMaterialInterface* NewParent)
{
    if (NewParent)
    {
        const TArray<const UMaterialInterface*> Chain = NewParent->GetChain();
        if (std::find(Chain.begin(), Chain.end(), this) != Chain.end())
        {
            return false;
        }
    }
    Parent = NewParent;
    return true;
}
