/*
 * Edits a context's list of key mappings in place: mapping appends an entry, and unmapping erases
 * by action and key together.
 */
#include "Input/InputMappingContext.h"

#include "Input/InputAction.h"
#include "Input/InputModifiers.h"

#include <algorithm>

FEnhancedActionKeyMapping& UInputMappingContext::MapKey(const UInputAction* Action, const FKey ToKey)
{
    // Nothing looks for an existing entry, so a pair mapped twice gets two; UnmapKey then removes
    // both.
    FEnhancedActionKeyMapping& Mapping = Mappings.emplace_back();
    // The context holds the action; nothing changes it through the mapping.
    Mapping.Action = const_cast<UInputAction*>(Action);
    Mapping.Key = ToKey;
    return Mapping;
}

void UInputMappingContext::UnmapKey(const UInputAction* Action, const FKey Key)
{
    std::erase_if(Mappings, [&](const FEnhancedActionKeyMapping& Mapping)
                  { return Mapping.Action.Get() == Action && Mapping.Key == Key; });
}

void UInputMappingContext::UnmapAll()
{
    Mappings.clear();
}
