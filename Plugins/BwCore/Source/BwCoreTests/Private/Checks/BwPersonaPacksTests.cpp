/*
 * Reads persona documents one at a time through ReadPersona, then writes a small tree of packs to
 * disk and runs ScanPersonaFolder over it. Both work against rules holding a single persona,
 * Merger, which serves as the base to inherit from and as the id a pack may not take. The
 * captain's document is used in both halves, so a change to it affects the field checks and the
 * scan's final list of names.
 */
#include "AI/BwPersonaPacks.h"
#include "AutomationTest.h"
#include "Checks/BwCheckRules.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Misc/Guid.h"
#include "Rules/BwAITypes.h"
#include "Rules/BwGameRules.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/Audio/BwAIVoices.h"

// A persona pack's persona.json is read within its bounds over the base it names, what can't be read is refused
// with its reason, and a scan of the packs skips, with a warning, every folder that can't be a persona of its own.

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwPersonaPacksTest, "Brambleward.AI.PersonaPacks",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwPersonaPacksTestsPrivate
{
// Several values are off on purpose: the name has outer spaces and a tab, which the raw string
// leaves as an escape for the JSON reader; saving and line_gap are out of range; one line is
// blank. The base is written in lower case, though the rules call it Merger.
const char* const CaptainDocument = R"({
  "format": 1,
  "base": "merger",
  "display_name": "  Captain\tBarnacle ",
  "crowd": 1.4,
  "saving": 7,
  "line_gap": 1,
  "lines": {
    "good_move": ["Now that's seamanship, {player}!", "  "],
    "boss_coming": ["Something big off the starboard bow."]
  }
})";

UBwGameRules* MakeMergerRules()
{
    UBwGameRules* const Rules = BwMakeTestRules();
    FBwAIPersonality Merger;
    Merger.Id = FName("Merger");
    Merger.DisplayName = FText::FromString("Merger");
    Merger.Description = FText::FromString("Builds towers to merge them.");
    // Values the captain's document leaves out, so finding them in the result shows that they came
    // from the base.
    Merger.Merging = 2.0f;
    Merger.AskGain = 0.35f;
    Merger.Lines.GoodMove = {FText::FromString("Ooh, that'll merge beautifully.")};
    Merger.Lines.Idle = {FText::FromString("Crowns. We need more crowns.")};
    Rules->AIPlayers = {Merger};
    return Rules;
}

bool LinesAre(const TArray<FText>& Lines, const FString& Only)
{
    return Lines.size() == 1 && Lines[0].ToString() == Only;
}

// Builds a whole document whose idle moment has Count lines of Length letters each, for going past
// both limits at once.
FString IdleLinesOf(const int32 Count, const int32 Length)
{
    FString Lines;
    for (int32 Line = 0; Line < Count; ++Line)
    {
        Lines += (Lines.IsEmpty() ? "\"" : ", \"") + FString::ChrN(Length, 'x') + "\"";
    }
    return "{\"format\": 1, \"lines\": {\"idle\": [" + Lines + "]}}";
}
} // namespace BwPersonaPacksTestsPrivate

bool FBwPersonaPacksTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwPersonaPacksTestsPrivate;

    // Holds a strong reference, since a raw pointer alone wouldn't keep the rules object from
    // garbage collection while the test runs.
    const TStrongObjectPtr<UBwGameRules> Rules(MakeMergerRules());

    TestEqual("GoodMove is good_move", BwPersonaKey("GoodMove"), FString("good_move"));
    TestEqual("SaysYesOverPlan is says_yes_over_plan", BwPersonaKey("SaysYesOverPlan"), FString("says_yes_over_plan"));
    TestTrue("A folder name is an id", BwIsValidPersonaId("Captain_Barnacle-2"));
    TestFalse("A space isn't", BwIsValidPersonaId("Captain Barnacle"));
    TestFalse("Nor is a long name", BwIsValidPersonaId(FString::ChrN(33, 'a')));

    FBwAIPersonality Captain;
    FString Reason;
    TestTrue("The captain reads",
             UBwPersonaSubsystem::ReadPersona(CaptainDocument, FName("CaptainBarnacle"), *Rules, Captain, Reason));
    TestTrue("Its id is its folder's", Captain.Id == FName("CaptainBarnacle"));
    TestEqual("Its name, on one line", Captain.DisplayName.ToString(), FString("Captain Barnacle"));
    TestEqual("The base's description stays", Captain.Description.ToString(), FString("Builds towers to merge them."));
    // The document's 1.4 is within bounds and comes through as written, unlike saving, 7 brought
    // down to 1, and the line gap, 1 raised to 3.
    TestEqual("Its crowd", Captain.Crowd, 1.4f);
    TestEqual("The base's merging stays", Captain.Merging, 2.0f);
    TestEqual("The base's ask stays", Captain.AskGain, 0.35f);
    TestEqual("Saving is kept to 1", Captain.Saving, 1.0f);
    TestEqual("A line gap is kept to 3 s", Captain.LineGap, 3.0f);
    TestTrue("Its good moves replace the base's, blank lines dropped",
             LinesAre(Captain.Lines.GoodMove, "Now that's seamanship, {player}!"));
    TestEqual("A moment it adds", Captain.Lines.BossComing.size(), 1);
    // Lines are replaced moment by moment: giving good_move drops the base's good moves but leaves
    // its idle lines in place.
    TestTrue("A moment it leaves out keeps the base's",
             LinesAre(Captain.Lines.Idle, Rules->AIPlayers[0].Lines.Idle[0].ToString()));

    FBwAIPersonality Plain;
    // With no base to build on, fields start from a default FBwAIPersonality, and the name falls
    // back to the id passed in.
    TestTrue("A persona without a base reads",
             UBwPersonaSubsystem::ReadPersona(R"({"format": 1, "lines": {"idle": []}})", FName("Plain"), *Rules, Plain,
                                              Reason));
    TestEqual("It's named for its folder", Plain.DisplayName.ToString(), FString("Plain"));
    TestEqual("Default damage", Plain.Damage, FBwAIPersonality().Damage);
    TestTrue("Nothing to say", Plain.Lines.GoodMove.empty() && Plain.Lines.Idle.empty());

    FBwAIPersonality Chatty;
    // 25 lines of 250 letters go in; 20 lines of 200 come out. Going over a limit trims the
    // persona and doesn't refuse it.
    TestTrue("A chatty persona reads",
             UBwPersonaSubsystem::ReadPersona(IdleLinesOf(25, 250), FName("Chatty"), *Rules, Chatty, Reason));
    TestEqual("At most so many lines a moment", Chatty.Lines.Idle.size(), 20);
    TestEqual("Each line cut to its length", Chatty.Lines.Idle.empty() ? 0 : Chatty.Lines.Idle[0].ToString().Len(),
              200);

    struct FRefusal
    {
        const char* What;
        const char* Text;
    };
    const FRefusal Refusals[] = {
        {"Not JSON", "{ format: "},
        {"No format", R"({"base": "Merger"})"},
        {"A newer format", R"({"format": 99})"},
        {"A base the rules lack", R"({"format": 1, "base": "Pirate"})"},
    };
    for (const FRefusal& Refusal : Refusals)
    {
        FBwAIPersonality Bad;
        // Emptied before each read so that a reason left by an earlier case can't pass for this
        // one's.
        Reason.Empty();
        TestFalse(Refusal.What, UBwPersonaSubsystem::ReadPersona(Refusal.Text, FName("Bad"), *Rules, Bad, Reason));
    }
    // Reads the reason left by the last case in the table, so the unknown base has to stay last.
    TestTrue("Which says what the kinds are", Reason.Contains("Merger"));

    // Two packs of the check's own, the player's and a theme's, gone again once scanned.
    IFileManager& Files = IFileManager::Get();
    // A fresh GUID gives each run its own folder, so files left by another run can't join the
    // scan.
    const FString Root =
        FPaths::Combine(FPaths::AutomationTransientDir(), "PersonaPacks-" + FGuid::NewGuid().ToString());
    struct FPersonaFile
    {
        const char* Pack;
        const char* Folder;
        const char* Document;
    };
    // Just the first and last rows should survive. The others take the rules' own id, have a space
    // in the folder name, need a newer format, hold no persona.json, or repeat an id already found
    // in the pack scanned before.
    const FPersonaFile Personas[] = {
        {"Own", "CaptainBarnacle", CaptainDocument},
        {"Own", "Merger", R"({"format": 1, "display_name": "Not the Merger"})"},
        {"Own", "Bad Name", R"({"format": 1})"},
        {"Own", "FromTheFuture", R"({"format": 99})"},
        {"Own", "Empty", nullptr},
        {"Theme", "CaptainBarnacle", R"({"format": 1, "display_name": "Theme's captain"})"},
        {"Theme", "Ghost", R"({"format": 1, "base": "Merger", "display_name": "Ghost"})"},
    };
    for (const FPersonaFile& Persona : Personas)
    {
        const FString Folder = FPaths::Combine(Root, Persona.Pack, Persona.Folder);
        Files.MakeDirectory(Folder, true);
        // A null document leaves the folder made but empty.
        if (Persona.Document)
        {
            FFileHelper::SaveStringToFile(Persona.Document, FPaths::Combine(Folder, "persona.json"));
        }
    }
    // Set up before the scan that logs these messages. The count is part of the check, so adding
    // or removing a folder that warns means changing the 4.
    AddExpectedError("skipped", EAutomationExpectedErrorFlags::Contains, 4, false);
    // Order matters: Own comes before Theme, so the player's captain wins over the theme's.
    // Missing was never created, and the scan has to cope with a path that isn't there.
    const TArray<FBwAIPersonality> Found = UBwPersonaSubsystem::ScanPersonaFolder(
        {FPaths::Combine(Root, "Own"), FPaths::Combine(Root, "Theme"), FPaths::Combine(Root, "Missing")}, *Rules);
    // Deleted before the results are checked; the personas found are already in memory and no
    // longer need their files.
    Files.DeleteDirectory(Root, false, true);

    FString Names;
    for (const FBwAIPersonality& Persona : Found)
    {
        Names += (Names.IsEmpty() ? "" : ", ") + Persona.DisplayName.ToString();
    }
    TestEqual("The player's captain and the theme's ghost, nothing else", Names, FString("Captain Barnacle, Ghost"));
    return true;
}
