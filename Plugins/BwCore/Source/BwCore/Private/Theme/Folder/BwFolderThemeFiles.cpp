/*
 * Decides which relative paths may belong to a folder theme and walks a folder to gather the files
 * that do. The checks build on each other: the general path check comes first, the file check adds
 * the length, hidden-name and extension rules, and the listing puts the regular files it meets
 * through the file check. Files that fail it are passed over silently, while a clash of names or a
 * broken limit refuses the whole folder with a reason.
 */
#include "Theme/Folder/BwFolderThemeFiles.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

namespace BwFolderThemeFilesPrivate
{
constexpr const char* Extensions[] = {"json", "png", "wav", "glb", "ttf", "otf", "md", "txt"};

// Splits at every "/" and keeps empty parts, so "a//b" gives "a", "" and "b", and "a/" ends in "".
// The path check relies on these empty parts to refuse doubled and trailing slashes.
TArray<FString> SplitParts(const FString& Path)
{
    TArray<FString> Parts;
    FString Part;
    // Runs one step past the last character so that the final part is stored too. The length test
    // stands first in the condition, so no character is read there.
    for (int32 Index = 0; Index <= Path.Len(); ++Index)
    {
        if (Index == Path.Len() || Path[Index] == '/')
        {
            Parts.push_back(Part);
            Part.Empty();
            continue;
        }
        Part.AppendChar(Path[Index]);
    }
    return Parts;
}
} // namespace BwFolderThemeFilesPrivate

bool BwIsSafeThemePath(const FString& RelativePath)
{
    if (RelativePath.IsEmpty() || RelativePath.StartsWith("/") || RelativePath.Contains(":") ||
        RelativePath.Contains("\\"))
    {
        return false;
    }
    for (const FString& Part : BwFolderThemeFilesPrivate::SplitParts(RelativePath))
    {
        if (Part.IsEmpty() || Part == "." || Part == "..")
        {
            return false;
        }
    }
    return true;
}

bool BwIsFolderThemeFilePath(const FString& RelativePath)
{
    using namespace BwFolderThemeFilesPrivate;
    if (!BwIsSafeThemePath(RelativePath) || RelativePath.Len() > BwMaxFolderThemePathLength)
    {
        return false;
    }
    // Folders count as well as the file name: "art/.cache/a.png" is refused.
    for (const FString& Part : SplitParts(RelativePath))
    {
        if (Part.StartsWith("."))
        {
            return false;
        }
    }
    const int32 Dot = RelativePath.Find(".", ESearchCase::CaseSensitive, ESearchDir::FromEnd);
    const int32 Slash = RelativePath.Find("/", ESearchCase::CaseSensitive, ESearchDir::FromEnd);
    // The last dot must lie in the file name. "v1.2/readme" has its dot at 2 and its slash at 4,
    // so it has no extension.
    if (Dot < 0 || Dot < Slash)
    {
        return false;
    }
    const FString Extension = RelativePath.RightChop(Dot + 1);
    return std::any_of(std::begin(Extensions), std::end(Extensions),
                       [&Extension](const char* const Allowed)
                       { return Extension.Equals(Allowed, ESearchCase::IgnoreCase); });
}

// The results are emptied at the start and again on each refusal, so a refused folder leaves no
// partial list behind. OutReason is written only on refusal.
bool BwListFolderThemeFiles(const FString& Folder, TArray<FString>& OutFiles, int64& OutTotalBytes, FString& OutReason)
{
    namespace fs = std::filesystem;
    OutFiles.clear();
    OutTotalBytes = 0;
    std::error_code Error;
    const fs::path Root(Folder.ToStdString());
    // Asks about the folder itself and not a link's target, so a theme folder that is a link is
    // refused.
    const fs::file_status RootStatus = fs::symlink_status(Root, Error);
    if (Error || !fs::is_directory(RootStatus))
    {
        OutReason = "its folder can't be read";
        return false;
    }
    // Folders are entered and files taken only when they are what they say: links are neither.
    fs::recursive_directory_iterator It(Root, fs::directory_options::skip_permission_denied, Error);
    const fs::recursive_directory_iterator End;
    // The paths met so far, by their lower-case form.
    std::map<FString, FString> ByCase;
    for (; !Error && It != End; It.increment(Error))
    {
        const fs::file_status Status = It->symlink_status(Error);
        if (Error)
        {
            break;
        }
        // Folders are skipped here as well, but the iterator still goes into them.
        if (fs::is_symlink(Status) || !fs::is_regular_file(Status))
        {
            continue;
        }
        std::error_code RelativeError;
        const fs::path Relative = fs::relative(It->path(), Root, RelativeError);
        if (RelativeError || Relative.empty())
        {
            continue;
        }
        FString Path(Relative.generic_string());
        Path.ReplaceInline("\\", "/");
        if (!BwIsFolderThemeFilePath(Path))
        {
            continue;
        }
        std::error_code SizeError;
        const uintmax_t Size = fs::file_size(It->path(), SizeError);
        if (SizeError)
        {
            continue;
        }
        // FString's order ignores case: two spellings of one path meet here.
        const auto [Found, bNew] = ByCase.emplace(Path, Path);
        // Only files that passed the checks above are compared: "A.txt" and "a.txt" clash, "A.bak"
        // and "a.bak" don't.
        if (!bNew)
        {
            OutReason = FString::Printf("it has two files whose names differ only in case (%s and %s)",
                                        *Found->second.Left(80), *Path.Left(80));
            OutFiles.clear();
            OutTotalBytes = 0;
            return false;
        }
        OutTotalBytes += static_cast<int64>(Size);
        OutFiles.push_back(Path);
        // Counted after adding, so 1000 files pass and the next one ends the walk.
        if (static_cast<int32>(OutFiles.size()) > BwMaxFolderThemeFiles)
        {
            OutReason = FString::Printf("it has more than %d files", BwMaxFolderThemeFiles);
            OutFiles.clear();
            OutTotalBytes = 0;
            return false;
        }
    }
    if (OutTotalBytes > BwMaxFolderThemeBytes)
    {
        OutReason = FString::Printf("its files come to %.1f GB; a theme may be at most 1 GB",
                                    static_cast<double>(OutTotalBytes) / static_cast<double>(BwMaxFolderThemeBytes));
        OutFiles.clear();
        OutTotalBytes = 0;
        return false;
    }
    // Compared as std::string because FString's own order ignores case; "B.png" comes before
    // "a.png".
    std::sort(OutFiles.begin(), OutFiles.end(),
              [](const FString& A, const FString& B) { return A.ToStdString() < B.ToStdString(); });
    return true;
}
