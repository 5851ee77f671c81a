#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

// A fixed-size binary value written as Base64 (a key, a signature): the text trimmed of white space at both ends,
// decoded strictly (only the text Encode writes, padding bits zero) into Out, which must then hold exactly Count
// bytes. An empty text fails. Out is emptied first; after a failure it may hold what was decoded.
bool BwDecodeBase64Exact(const FString& Text, int32 Count, TArray<uint8>& Out);
