#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

// Copies the last bytes of Source (all of it when it is smaller than Limit) as they are into Destination, while
// others may still write Source; false when it can't be read or Destination can't be written.
bool BwReadFileTail(const FString& Source, const FString& Destination, int64 Limit);
// A file name safe to post: the base's characters other than letters, digits and "_" become "-", an extension
// other than .log, .jsonl, .json, .txt or .png becomes .txt, at most 80 characters, "file" for an empty base.
FString BwSafeReportFileName(const FString& FileName);
// The folder's file matching the wildcard last written (the first listed on a tie); empty when none.
FString BwFindNewestFile(const FString& Folder, const FString& Wildcard);
// Keeps the 20 newest report folders (by name) in Saved/Reports.
void BwPruneReportFolders();
// Saved/Reports, as a full path.
FString BwReportsFolder();
// Where a screenshot taken for the next report waits: "pending-screenshot.png" in Saved/Reports.
FString BwPendingScreenshotPath();
