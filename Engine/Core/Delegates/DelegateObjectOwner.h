#pragma once

#include "Containers/Containers.h"

class UObject;

namespace BwDelegates
{
// Tells whether a UObject a delegate is bound to still exists (neither freed nor marked for destruction),
// without keeping it. Declared here so that delegates can bind objects; defined by the object module
// (Engine/Object/UObject/ScriptDelegates.cpp), which every program that has objects links.
TFunction<bool()> MakeObjectAliveCheck(const UObject* Object);
} // namespace BwDelegates
