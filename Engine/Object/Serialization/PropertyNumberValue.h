#pragma once

#include "Text/String.h"

class FEnumProperty;
class FNumericProperty;
class FPropertyValueError;

// Numbers of numeric fields (and of enumerations' underlying fields) as text and from files. A value is
// stored only when the field holds it exactly: a whole-number field refuses fractions and numbers outside
// its range, a float refuses numbers beyond its range.

// The engine's text of a number: whole numbers in decimal, floats and doubles as "%f" ("1.500000"), and
// "inf", "-inf" or "nan" for what "%f" can't write as digits.
FString ExportNumericText(const FNumericProperty& Property, const void* Value);

// Reads a number's text: an optional sign and decimal digits (read exactly, beyond what a double holds
// too), or any decimal number ("2.5", "1e3", with an optional "f" after it, as C++ writes a float) which
// a whole-number field takes only when it has no fractional part; a float or double also takes "inf",
// "-inf" and "nan". Space around the number is ignored.
bool SetNumericValueFromText(const FNumericProperty& Property, void* Value, const FString& Text,
                             FPropertyValueError& Error);
bool SetNumericValueFromDouble(const FNumericProperty& Property, void* Value, double Number,
                               FPropertyValueError& Error);

// Enumerations are numbers with names. The short name of the entry that has the field's number ("Splash"),
// or empty when the enumeration names no entry with it.
FString GetEnumEntryName(const FEnumProperty& Property, const void* Value);
// An entry's name, short or full ("Splash", "EBwTrait::Splash"), in any case; or a whole number that the
// underlying type holds, named or not (so that every value written reads back).
bool SetEnumValueFromText(const FEnumProperty& Property, void* Value, const FString& Text, FPropertyValueError& Error);
