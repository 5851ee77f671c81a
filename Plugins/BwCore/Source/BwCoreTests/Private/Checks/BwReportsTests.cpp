#include "AutomationTest.h"
#include "Diagnostics/BwReportFolder.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Time/DateTime.h"
#include "Time/Timespan.h"

// What a player report's folder is built with: safe attachment names, a log's tail, the newest log of a folder.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwReportsTest, "Brambleward.Diagnostics.Reports",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwReportsTestsPrivate
{
FString LoadedText(const FString& Path)
{
    FString Text;
    FFileHelper::LoadFileToString(Text, Path);
    return Text;
}
} // namespace BwReportsTestsPrivate

bool FBwReportsTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwReportsTestsPrivate;
    TestEqual("A plain name stays", BwSafeReportFileName("game.log"), FString("game.log"));
    TestEqual("Odd characters become dashes", BwSafeReportFileName("diag-Client-a b.c.jsonl"),
              FString("diag-Client-a-b-c.jsonl"));
    TestEqual("Another extension goes as text", BwSafeReportFileName("clicks.csv"), FString("clicks.txt"));
    TestTrue("A long name is cut to the server's 80",
             BwSafeReportFileName(FString::ChrN(200, 'a') + ".log").Len() <= 80);

    // A folder of this check's own under the automation temporary folder, gone again at the end.
    IFileManager& Files = IFileManager::Get();
    const FString Folder = FPaths::Combine(FPaths::AutomationTransientDir(), "BwReportsTest");
    const FString From = FPaths::Combine(Folder, "from.log");
    const FString To = FPaths::Combine(Folder, "to.log");
    Files.DeleteDirectory(Folder, false, true);
    Files.MakeDirectory(Folder, true);
    FFileHelper::SaveStringToFile("0123456789", From);

    TestTrue("The tail copies", BwReadFileTail(From, To, 4));
    TestEqual("Only the last 4 bytes", LoadedText(To), FString("6789"));
    TestTrue("A short file copies whole", BwReadFileTail(From, To, 100));
    TestEqual("All of it", LoadedText(To), FString("0123456789"));
    TestFalse("A missing file doesn't copy", BwReadFileTail(FPaths::Combine(Folder, "none.log"), To, 100));

    // "to.log" was written just now; an hour back, "from.log" is the older of the two whatever the listing order.
    Files.SetTimeStamp(From, FDateTime::UtcNow() - FTimespan::FromHours(1.0));
    TestEqual("The newest file", BwFindNewestFile(Folder, "*.log"), To);

    Files.DeleteDirectory(Folder, false, true);
    return true;
}
