#include "Diagnostics/BwBalanceLog.h"

#include "Json/JsonObject.h"

// Filled by the balance log's tower lines: the tower's own keys.
void UBwBalanceLog::WriteTowerFields(FJsonObject&, const ABwTowerBase&) const {}

// Filled by the balance log's tower lines: the build line.
void UBwBalanceLog::WriteBuildEvent(const ABwTowerBase&, const AController*, int64, int32) {}

// Filled by the balance log's tower lines: the upgrade line.
void UBwBalanceLog::WriteUpgradeEvent(const ABwTowerBase&, const AController*, int64, int32) {}

// Filled by the balance log's tower lines: the sell and broken lines.
void UBwBalanceLog::WriteTowerGoneEvent(const ABwTowerBase&, const AController*, int64, bool, int32) {}
