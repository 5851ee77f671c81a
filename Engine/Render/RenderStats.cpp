/*
 * Holds the shared frame statistics, which start at zero or empty.
 */
#include "RenderStats.h"

uint32 GGameThreadTime = 0;
uint32 GRenderThreadTime = 0;
uint32 GGPUFrameTime = 0;
FRenderFrameCounts GRenderFrameCounts;
FString GRHIAdapterName;
FString GRHIName;
FString GRHIAdapterUserDriverVersion;

uint32 RHIGetGPUFrameCycles()
{
    return GGPUFrameTime;
}
