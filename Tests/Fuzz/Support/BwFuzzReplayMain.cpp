// The harnesses' main under the usual compiler: every saved input (files, or folders of them) is run once, as a
// regression test, so that a fixed finding stays fixed. An input that takes longer than a second of processor
// time fails the run too.
#include "BwFuzz.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Declared here because BwFuzz.h doesn't do it. libFuzzer calls this function by itself; in a
// replay, main has to.
extern "C" int LLVMFuzzerInitialize(int* ArgC, char*** ArgV);

namespace BwFuzzReplayPrivate
{
constexpr double MaxSecondsPerInput = 1.0;

bool CollectInputs(const std::filesystem::path& Path, std::vector<std::filesystem::path>& OutInputs)
{
    std::error_code Error;
    if (std::filesystem::is_regular_file(Path, Error))
    {
        OutInputs.push_back(Path);
        return true;
    }
    if (!std::filesystem::is_directory(Path, Error))
    {
        std::fprintf(stderr, "%s is no input file or folder.\n", Path.c_str());
        return false;
    }
    std::vector<std::filesystem::path> Found;
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(Path, Error))
    {
        if (Entry.is_regular_file())
        {
            Found.push_back(Entry.path());
        }
    }
    // Folders are listed in no fixed order, so the paths are sorted to replay in the same order
    // each time. Only this folder's files are sorted; the arguments keep their own order.
    std::sort(Found.begin(), Found.end());
    OutInputs.insert(OutInputs.end(), Found.begin(), Found.end());
    return true;
}

std::string ReadBytes(const std::filesystem::path& Path)
{
    std::ifstream File(Path, std::ios::binary);
    // Stream-buffer iterators copy the bytes as they are, where formatted reading would skip white
    // space.
    return std::string((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
}
} // namespace BwFuzzReplayPrivate

int main(int ArgC, char** ArgV)
{
    using namespace BwFuzzReplayPrivate;
    LLVMFuzzerInitialize(&ArgC, &ArgV);
    std::vector<std::filesystem::path> Inputs;
    for (int Index = 1; Index < ArgC; ++Index)
    {
        if (!CollectInputs(ArgV[Index], Inputs))
        {
            // Nothing has been replayed yet, as all paths are collected first. A bad path gives 2,
            // slow inputs give 1.
            return 2;
        }
    }
    int Slow = 0;
    double Slowest = 0.0;
    for (const std::filesystem::path& Input : Inputs)
    {
        const std::string Bytes = ReadBytes(Input);
        // Counts the process's processor time, so waiting on a busy machine isn't held against an
        // input. Reading the file comes before the start and isn't counted.
        const std::clock_t Start = std::clock();
        // A failed check aborts inside this call, so the loop goes on only past inputs whose
        // checks held.
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size());
        const double Seconds = static_cast<double>(std::clock() - Start) / CLOCKS_PER_SEC;
        Slowest = std::max(Slowest, Seconds);
        // Exactly 1.0 s still passes. A slow input is counted and the rest still run, so one
        // replay names each slow one.
        if (Seconds > MaxSecondsPerInput)
        {
            std::fprintf(stderr, "%s took %.2f s, longer than the %.0f s an input may take.\n", Input.c_str(), Seconds,
                         MaxSecondsPerInput);
            ++Slow;
        }
    }
    std::fprintf(stderr, "Replayed %zu inputs; the slowest took %.0f ms.\n", Inputs.size(), Slowest * 1000.0);
    return Slow == 0 ? 0 : 1;
}
