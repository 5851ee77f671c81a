#pragma once

// The process's life: start-up, the main loop, shut-down. Returns the process's exit code.
int GuardedMain(int ArgC, char** ArgV);
