#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

struct FNetAdapterAddress;

// The LAN announcement: one UDP datagram of text lines a hosted game sends every 2 s, and what a listener makes
// of one. Pure functions, so the format is checked without sockets.

// The port announcements go to and are heard on.
inline constexpr int32 BwLanPort = 7788;
// A listener reads at most this much of a datagram; a longer one is no announcement.
inline constexpr int32 BwLanMaxDatagramBytes = 1024;
// Cleaned values keep at most this many characters.
inline constexpr int32 BwLanMaxValueCharacters = 48;

// A game heard on the home network.
struct FBwLanGame
{
    // What the menu joins: the sender's IP address, ":" and the announced port, where the game was heard.
    FString Address;
    // The announcement's join code in lower case when it had a valid one (the game is also reachable by code).
    FString JoinCode;
    FString Host;
    FString Theme;
    FString Map;
    bool bEndless = false;
    bool bWatch = false;
    // 0 to 1,000,000; 0 when missing or out of range.
    int32 Wave = 0;
    // 0 to 64; 0 when missing or out of range.
    int32 Players = 0;
    FString Difficulty;
    FString Version;
    // Seconds of the platform clock.
    double LastHeard = 0.0;
};

// What a hosted game says of itself, before it is written.
struct FBwLanAnnouncement
{
    // 32 hexadecimal digits.
    FString Id;
    int32 Port = 0;
    // The internet join code, empty when the game has none.
    FString Code;
    FString Host;
    FString Theme;
    bool bEndless = false;
    bool bWatch = false;
    FString Map;
    int32 Wave = 0;
    int32 Players = 0;
    // The difficulty label, ", pure" already added when the game is pure.
    FString Difficulty;
    FString Version;
};

// At most the first 48 characters, every control character a space, white space trimmed at both ends.
FString BwCleanLanValue(const FString& Value);

// The announcement's text (lines joined by line feeds, none after the last), values cleaned where the format
// says so.
FString BwMakeLanAnnouncement(const FBwLanAnnouncement& Announcement);

// Where announcements go: 255.255.255.255, then the broadcast address of every IPv4 network of an adapter that is
// up and not the loopback, with a prefix from 1 to 30, each once, in the adapters' order.
TArray<uint32> BwLanBroadcastAddressesFrom(const TArray<FNetAdapterAddress>& Adapters);
// The same for this machine's adapters; 255.255.255.255 alone, with a warning, when they can't be listed.
TArray<uint32> BwLanBroadcastAddresses();
