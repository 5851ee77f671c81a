/*
 * Joins the relative path to the saved or project folder and makes it absolute.
 */
#include "Rules/BwDataFilePath.h"

#include "Files/Paths.h"

FString BwDataFilePath(const FString& RelativePath, const bool bSaved)
{
    return FPaths::ConvertRelativePathToFull(
        FPaths::Combine(bSaved ? FPaths::ProjectSavedDir() : FPaths::ProjectDir(), RelativePath));
}
