#pragma once

#include "Containers/Containers.h"
#include "Serialization/Archive.h"
#include "Text/String.h"

// Archives on files, as the file manager hands them out. Both go straight to the file (no buffer of their
// own), so IsError tells after each call whether the bytes were read or written.
namespace BwFileArchive
{
// Reads up to the size the file had when it was opened; others may go on writing it meanwhile.
TUniquePtr<FArchive> OpenReader(const FString& Filename, bool bSilent);
// EFileWrite flags: FILEWRITE_Append, FILEWRITE_EvenIfReadOnly, FILEWRITE_Silent.
TUniquePtr<FArchive> OpenWriter(const FString& Filename, uint32 WriteFlags);
} // namespace BwFileArchive
