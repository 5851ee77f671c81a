#pragma once

// How long an AI teammate's ask stays on a person's screen, and how long the server holds the game for it once
// it opens: the hold outlasts the prompt a little, so that the prompt's own timeout, not the server's, ends it.
inline constexpr double BwAskPromptSeconds = 20.0;
inline constexpr double BwPromptHoldSeconds = 22.0;
static_assert(BwPromptHoldSeconds > BwAskPromptSeconds, "the server's hold must outlast the ask on the screen");
