#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

class FArchive;

// One named, length-prefixed section of an archive, so that a reader can skip or bound a part it does not
// understand: the name (as the archive writes a string), an int64 byte count, then what the body writes.
// Reading a section of another name skips it unread; a body that reads more or fewer bytes than were saved
// is put back at the section's end. Either notes the problem in the serial refusal record
// (BwNoteSerialRefusal), whose first note is the one kept. A length that runs past the end of the archive is
// noted too and sets the archive's error.
void BwArchiveSection(FArchive& Ar, const FString& Name, const TFunction<void(FArchive&)>& Body);
// As above, the body also told where the section ends (its position in the archive once read whole; while
// saving, -1): a reader can tell a section an older writer left shorter.
void BwArchiveSection(FArchive& Ar, const FString& Name, const TFunction<void(FArchive&, int64 End)>& Body);
