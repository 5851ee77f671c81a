#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

class FProperty;

// The engine's text form of a reflected value, written and read from the reflection tables alone: what
// change lines, config values and map keys show.
//
//   bool                 True, False (read also: true/false/yes/no/1/0 in any case)
//   whole numbers        decimal: -32, 18446744073709551615
//   float, double        "%f": 0.250000 (read also: 0.25, 1e3, 1.5f, inf, nan)
//   enumeration          the entry's short name: Splash (read also: EBwTrait::Splash, any case);
//                        a number the enumeration doesn't name is written as the number
//   FString              the text itself at the top level; inside a structure or container quoted, with
//                        \\, \", \n, \r and \t escaped: "say \"hi\"" (read also unquoted, up to "," or ")")
//   FName                the name, None for no name; inside a structure or container quoted only when it
//                        holds one of , ( ) = " ' \ or begins or ends with a space
//   FText                NSLOCTEXT("Namespace", "Key", "Source") for a text with a key, else
//                        INVTEXT("Source") (read also a plain string, which makes a text without a key)
//   structure            (Count=3,Label="inner"): every field with its declared name, in field order;
//                        core structures the same way: (X=1.000000,Y=2.000000,Z=3.000000). A field the
//                        text leaves out keeps its value.
//   TArray, TSet, T[N]   (1,2,3); () when empty. A C array's entries that the text leaves out keep theirs.
//   TMap                 ((One,1),(Two,2))
//   TOptional            the value (written as inside a container, so that a set empty string reads ""),
//                        or nothing at all when unset
//   object reference     /Script/BwCore.BwTowerDefinition'/Game/Data/Towers/DA_Tower_X.DA_Tower_X', None
//                        (read also the path alone; see SetReferenceFromText for how objects are found)
//   soft reference       /Game/Data/Towers/DA_Tower_X.DA_Tower_X, None
//   class reference      /Script/BwCore.BwTowerBase, None (read also the class's name)
//
// White space between the parts of a structure or container is ignored when reading.
enum EPropertyPortFlags : uint32
{
    PPF_None = 0,
    // The value stands inside a structure or container: texts are quoted.
    PPF_Delimited = 0x1,
};

// The value's text. Value is the address of the value (Property.ContainerPtrToValuePtr of its container).
FString ExportText(const FProperty& Property, const void* Value, uint32 PortFlags = PPF_None);

// Reads the whole text as a value of the property, in any form ExportText writes with the same flags. On
// failure the value is left as it was and OutError says why and where ("Groups[1].Count: \"x\" is no
// number"). Nesting, entry counts and the memory entries take are bounded
// (BwPropertyReadLimits).
bool ImportText(const FProperty& Property, const FString& Text, void* Value, FString& OutError,
                uint32 PortFlags = PPF_None);
