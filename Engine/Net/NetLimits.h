#pragma once

#include "CoreTypes.h"

// Bounds on what the net layer reads from a packet, so that a hostile peer can neither make it allocate
// without end nor read past what it was sent. A packet that breaks one closes its connection.
namespace BwNetLimits
{
// A string value, and the shorter texts of the protocol.
inline constexpr int32 MaxStringBytes = 64 * 1024;
inline constexpr int32 MaxNameBytes = 1024;
inline constexpr int32 MaxPathBytes = 1024;
// Entries of one array, map or set, and of all of them in one message.
inline constexpr int32 MaxContainerEntries = 64 * 1024;
inline constexpr int64 MaxEntriesPerMessage = 256 * 1024;
// Structures inside structures (a type may hold an array of itself).
inline constexpr int32 MaxDepth = 32;
// Fields of one object in one message, items of a fast array's change, components of one actor.
inline constexpr int32 MaxFieldsPerObject = 4096;
inline constexpr int32 MaxFastArrayItems = 64 * 1024;
inline constexpr int32 MaxComponents = 256;
// Replicated actors one joiner accepts from its host.
inline constexpr int32 MaxActorsPerConnection = 200000;
// Names never made in this process before that a peer's messages may add to the name table, which never forgets:
// a host takes that many from each joiner's machine over its life, a joiner from its host. Beyond them a name
// this process doesn't know reads as None; known names always read as themselves.
inline constexpr int32 MaxNewNamesPerJoiner = 64;
inline constexpr int32 MaxNewNamesFromHost = 8192;
} // namespace BwNetLimits
