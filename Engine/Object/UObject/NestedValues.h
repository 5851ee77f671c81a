#pragma once

#include "CoreTypes.h"

class FProperty;
class UStruct;

// A type that holds itself through a container (a tree of structures holding lists of themselves, as skill
// trees and memories are) nests as deep as its data goes, and the C++ destructors free such a value one level
// inside another: deep enough, that overflows the stack. The engine's own frees of reflected values (DestroyStruct,
// DestroyAndFreeValue, an array's Empty, the garbage collector's) take such values apart in a flat loop first.
namespace BwReflection
{
// Moves every container nested in the value (the structure's fields, or the property's entries) out, and frees
// the containers one by one, each once the containers inside its own entries are moved out in turn. What is left
// frees with no more recursion than the type itself has. Nothing happens for a type whose nesting is bounded
// (UStruct::HasUnboundedNesting). Keys of maps and entries of sets are left in place: they can't be changed.
void ReleaseNestedValues(const UStruct& Struct, void* Data);
void ReleaseNestedValues(const FProperty& Property, void* Value);
} // namespace BwReflection
