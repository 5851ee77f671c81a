#pragma once

// The process-wide batch flag: a watched offline game started with -BwBatch, while it runs. The presentation
// reads it on every machine of the process (a batch run has its cosmetics off); the host's set-up sets it and
// the game mode's end of play clears it.
bool BwIsBatchRun();
void BwSetBatchRun(bool bBatch);
