/*
 * Default generator for procedural waves: an empty buffer and a zero count.
 */
#include "Sound/SoundWaveProcedural.h"

int32 USoundWaveProcedural::OnGeneratePCMAudio(TArray<uint8>& OutAudio, int32)
{
    OutAudio.clear();
    return 0;
}
