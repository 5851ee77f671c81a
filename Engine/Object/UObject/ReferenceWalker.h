#pragma once

#include "UObject/ObjectProperties.h"

class UObject;
class UStruct;

namespace BwObjectPrivate
{
// Visits the object references inside a value through the reflection tables: into structures, arrays,
// maps (keys and values), sets and optionals. Used by the garbage collector and by duplication.
class FReferenceVisitor
{
public:
    // Kinds: BwReflection::EReferenceKinds to visit. A walk that writes stores what Visit returns.
    FReferenceVisitor(uint8 InKinds, bool bInWrites) : Kinds(InKinds), bWrites(bInWrites) {}
    virtual ~FReferenceVisitor() = default;

    // Given an object a reference holds (never null); returns the object it should hold from now on (the
    // same to leave it, null to clear it). A set's entry or a map's key that becomes null leaves its
    // container, since a container of references has no use for a null one.
    virtual UObject* Visit(UObject* Object, const FObjectPropertyBase& Property) = 0;

    const uint8 Kinds;
    const bool bWrites;
};

// Every reference in the fields of an instance of the type (an object or a structure value).
void WalkReferences(const UStruct& Type, void* Container, FReferenceVisitor& Visitor);
// Every reference in one value of the property.
void WalkValue(const FProperty& Property, void* Value, FReferenceVisitor& Visitor);
} // namespace BwObjectPrivate
