#pragma once

#include "Text/String.h"

class FFormatArgumentValue;

// Fills the arguments of a text pattern (see FText::Format). FindArgument gives the value of an argument by
// the name written between the braces, or null when there is none.
namespace FTextFormatter
{
FString FormatPattern(const FString& Pattern,
                      const TFunction<const FFormatArgumentValue*(const FString&)>& FindArgument);
} // namespace FTextFormatter
