#pragma once

// The sentences that turn a player's action away before its own checks, each written once: the host's handlers
// refuse with them and a client explains a refusal with the same words.
namespace BwActionRefusals
{
// A person in a watched game, where only the AI players build.
inline constexpr const char* Watching = "You're watching the AI play: they build, you watch.";
// The match is won or lost, or lacks what every action needs (its rules, its game state).
inline constexpr const char* MatchOver = "The match is over.";
} // namespace BwActionRefusals
