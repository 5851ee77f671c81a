#pragma once

class ABwTowerBase;

// While a look batch is open, towers that level up wait for its end to re-apply their theme looks, so several
// levels bought in one request dress each tower once. Batches nest; the outermost end dresses the towers. Game
// thread only.
void BwBeginLookBatch();
void BwEndLookBatch();

// True, with the tower kept for the batch's end (each tower once), while a batch is open.
bool BwDeferToLookBatch(ABwTowerBase* Tower);

// Opens a look batch for the scope it lives in.
class FBwScopedLookBatch
{
public:
    FBwScopedLookBatch() { BwBeginLookBatch(); }
    ~FBwScopedLookBatch() { BwEndLookBatch(); }
    FBwScopedLookBatch(const FBwScopedLookBatch&) = delete;
    FBwScopedLookBatch& operator=(const FBwScopedLookBatch&) = delete;
};
