#pragma once

#include "CoreTypes.h"

class FNetWriter;

// The net layer's messages. Every packet is a run of messages, each its type (one byte), its length (a
// variable-length number) and that many bytes; a reader never reads one message into the next. Both sides
// run the same build (the login checks), but the numbers stay fixed so that an old peer is told as much
// rather than misread.
namespace BwNetProtocol
{
// Raised whenever a message's layout changes.
inline constexpr uint32 ProtocolVersion = 2;

enum class EMessage : uint8
{
    // Joiner to host, first: protocol version, build version, net checksum, login options, the ticket from the
    // online service that says who the joiner is (empty for none).
    Hello = 1,
    // Host to joiner: the map to load (its package path).
    Welcome = 2,
    // Host to joiner: the join is refused (failure kind, reason).
    Failure = 3,
    // Joiner to host: the map is loaded; the game may begin.
    Join = 4,
    // Either way: the link is ending (leave reason, text).
    Leave = 5,
    // Either way, on the unreliable lane: nothing else to say.
    KeepAlive = 6,
    // Host to joiner: an actor starts replicating (net id, what it is, where, its role, its components, its
    // fields that differ from its class's defaults).
    SpawnActor = 10,
    // Host to joiner: fields that changed (net id, role, then blocks of changed fields per object).
    UpdateActor = 11,
    // Host to joiner: the actor is gone (net id).
    DestroyActor = 12,
    // Host to joiner, at the join: a map-placed actor that is gone (its place in the map).
    DestroyStartupActor = 13,
    // Either way: a remote call (net id, object, function, parameters).
    RemoteCall = 20,
};

// Why a link ends, as Leave says.
enum class ELeaveReason : uint8
{
    // The player or the host left the game.
    Left = 0,
    // The host moves to a new map and the joiner follows: no leaving.
    ServerTravel = 1,
};

// What a SpawnActor names.
enum class ESpawnKind : uint8
{
    // Spawned in play: the joiner makes one of the class.
    Dynamic = 0,
    // Placed by the map, which the joiner loaded too: found by its place in the map.
    Startup = 1,
    // The world's own settings.
    WorldSettings = 2,
};

// How an object reference travels.
enum class EObjectRef : uint8
{
    None = 0,
    // A replicated actor, by the net id its host gave it.
    NetId = 1,
    // A map-placed actor, by its place in the map.
    Startup = 2,
    // A component (or other inner object) of such an actor, by name.
    SubObject = 3,
    // Anything outside the world (an asset, a class's default object), by its path.
    Path = 4,
};

// Appends one message to a packet.
void WriteMessage(FNetWriter& Packet, EMessage Type, const FNetWriter& Payload);
} // namespace BwNetProtocol
