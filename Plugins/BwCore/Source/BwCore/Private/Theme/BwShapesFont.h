#pragma once

class UFontFace;
class UObject;

// The symbol face the interface fonts fall back to for the geometric shapes in tower and player names: the game
// plug-in's Fonts/NotoSansSymbols2-Shapes.ttf, read whole into a new face inside the outer. Null, with a warning
// naming the path, when the file is missing or empty; the fonts are then made without it.
UFontFace* BwLoadShapesFont(UObject* Outer);
