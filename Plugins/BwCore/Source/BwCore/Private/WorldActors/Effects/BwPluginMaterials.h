#pragma once

// The game plug-in's own materials, made in code with a plain look until a theme brings its own: bolts (shots) and
// flashes and balls (shot balls) glow, drawn as the outlines of their cylinders and spheres (additive, unlit; four
// per-instance floats: red, green, blue, alpha), rings are flat glowing rings (five: red, green, blue, alpha,
// thickness), beams are see-through (their "Color" and "Opacity").
struct FBwPluginMaterials
{
    static constexpr const char* Beam = "/BwCore/Materials/M_Bw_Beam.M_Bw_Beam";
    static constexpr const char* Shot = "/BwCore/Materials/M_Bw_Shot.M_Bw_Shot";
    static constexpr const char* ShotBall = "/BwCore/Materials/M_Bw_ShotBall.M_Bw_ShotBall";
    static constexpr const char* ShotRing = "/BwCore/Materials/M_Bw_ShotRing.M_Bw_ShotRing";
};
