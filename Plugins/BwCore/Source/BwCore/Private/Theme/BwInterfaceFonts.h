#pragma once

class UFont;
class UObject;
struct FBwInterfaceStyle;

// The regular and bold runtime fonts of a theme's lettering, made in the outer at the interface's size times
// its FaceScale, with the shapes face (BwLoadShapesFont) for the symbols in names. Both null when Face isn't
// loaded; the bold one falls back to the regular face.
void BwMakeThemeFonts(const FBwInterfaceStyle& Style, UObject* Outer, UFont*& OutRegular, UFont*& OutBold);
