#pragma once

#include "Fixtures/BwTestTypes.h"

class FProperty;
class UStruct;

namespace BwTextTestValues
{
// Every field of FBwTestAllKinds changed from its default, with values that stress the text forms: quotes,
// separators and line breaks in texts, 64-bit numbers beyond a double's 53 bits, an enumeration entry, empty
// and one-entry containers. Object references stay empty (the tests that need objects make their own).
FBwTestAllKinds MakeChangedAllKinds();

// The field of the structure called Name; the test fails at once when there is none.
const FProperty& FindTestField(const UStruct& Struct, const char* Name);
} // namespace BwTextTestValues
