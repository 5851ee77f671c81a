#pragma once

// Sounds made from oscillators, noise and envelopes, at 48 kHz, written as 16-bit PCM WAV. Every random number
// comes from a seeded generator, so the same maker writes the same bytes on every machine.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace HedgerowMaker
{
constexpr int SampleRate = 48000;

class FRandom
{
public:
    explicit FRandom(uint32_t Seed) : State(Seed * 2654435761u + 0x9E3779B9u) {}
    // 0 to 1.
    double Next()
    {
        State ^= State << 13;
        State ^= State >> 17;
        State ^= State << 5;
        return (State & 0xFFFFFF) / double(0x1000000);
    }
    double Signed() { return Next() * 2.0 - 1.0; }

private:
    uint32_t State;
};

// A seed from a name, so each sound is its own.
inline uint32_t SeedOf(const std::string& Name)
{
    uint32_t Hash = 2166136261u;
    for (const char C : Name)
    {
        Hash = (Hash ^ static_cast<uint8_t>(C)) * 16777619u;
    }
    return Hash;
}

enum class EWave
{
    Sine,
    Triangle,
    Square,
    Saw,
};

inline double WaveAt(EWave Wave, double Phase)
{
    const double P = Phase - std::floor(Phase);
    switch (Wave)
    {
    case EWave::Triangle:
        return 4.0 * std::fabs(P - 0.5) - 1.0;
    case EWave::Square:
        // Softened edges keep it from buzzing.
        return std::tanh(6.0 * std::sin(2.0 * M_PI * P));
    case EWave::Saw:
        return 2.0 * P - 1.0;
    default:
        return std::sin(2.0 * M_PI * P);
    }
}

// One channel of samples; a loop writes round its end, so what rings past the end comes back at its start.
struct FTrack
{
    std::vector<double> Samples;
    bool bWraps = false;

    explicit FTrack(double Seconds, bool bInWraps = false)
        : Samples(static_cast<size_t>(Seconds * SampleRate), 0.0), bWraps(bInWraps)
    {
    }
    void AddAt(long Index, double Value)
    {
        const long Size = static_cast<long>(Samples.size());
        if (bWraps)
        {
            Index %= Size;
        }
        if (Index >= 0 && Index < Size)
        {
            Samples[static_cast<size_t>(Index)] += Value;
        }
    }
    double Seconds() const { return double(Samples.size()) / SampleRate; }
};

// How loud a voice is over its life: a linear rise, then an exponential fall.
struct FEnvelope
{
    double Attack = 0.005;
    // Seconds for the level to fall to a third (about -9.5 dB).
    double Decay = 0.2;
    double Hold = 0.0;

    double At(double T) const
    {
        if (T < Attack)
        {
            return T / Attack;
        }
        if (T < Attack + Hold)
        {
            return 1.0;
        }
        return std::exp(-(T - Attack - Hold) / Decay);
    }
};

struct FTone
{
    double Start = 0.0;
    double Length = 0.3;
    double From = 440.0;
    double To = 440.0;
    EWave Wave = EWave::Sine;
    FEnvelope Envelope;
    double Gain = 0.5;
    double Vibrato = 0.0;
    double VibratoRate = 5.5;
    // A second partial, detuned, for thickness.
    double Detune = 0.0;
};

inline void AddTone(FTrack& Track, const FTone& Tone)
{
    const long First = static_cast<long>(Tone.Start * SampleRate);
    const long Count = static_cast<long>(Tone.Length * SampleRate);
    double Phase = 0.0;
    double PhaseB = 0.0;
    for (long I = 0; I < Count; ++I)
    {
        const double T = double(I) / SampleRate;
        const double Progress = Tone.Length > 0.0 ? T / Tone.Length : 0.0;
        double Frequency = Tone.From * std::pow(Tone.To / Tone.From, Progress);
        Frequency *= 1.0 + Tone.Vibrato * std::sin(2.0 * M_PI * Tone.VibratoRate * T);
        Phase += Frequency / SampleRate;
        double Value = WaveAt(Tone.Wave, Phase);
        if (Tone.Detune != 0.0)
        {
            PhaseB += Frequency * (1.0 + Tone.Detune) / SampleRate;
            Value = 0.5 * (Value + WaveAt(Tone.Wave, PhaseB));
        }
        // A short fade at the end so nothing clicks.
        const double Tail = std::fmin(1.0, (Count - I) / (0.004 * SampleRate));
        Track.AddAt(First + I, Value * Tone.Envelope.At(T) * Tone.Gain * Tail);
    }
}

// Noise through a low-pass whose corner moves from one frequency to another, and an optional high-pass.
struct FNoise
{
    double Start = 0.0;
    double Length = 0.3;
    double LowFrom = 8000.0;
    double LowTo = 8000.0;
    double High = 0.0;
    FEnvelope Envelope;
    double Gain = 0.5;
    uint32_t Seed = 1;
    // Above 0: the noise is chopped into grains this many a second (crackle, clatter).
    double Crackle = 0.0;
};

inline void AddNoise(FTrack& Track, const FNoise& Noise)
{
    FRandom Random(Noise.Seed);
    const long First = static_cast<long>(Noise.Start * SampleRate);
    const long Count = static_cast<long>(Noise.Length * SampleRate);
    double Low = 0.0;
    double LowB = 0.0;
    double HighState = 0.0;
    double Grain = 1.0;
    for (long I = 0; I < Count; ++I)
    {
        const double T = double(I) / SampleRate;
        const double Progress = Noise.Length > 0.0 ? T / Noise.Length : 0.0;
        const double Corner = Noise.LowFrom * std::pow(Noise.LowTo / Noise.LowFrom, Progress);
        const double A = 1.0 - std::exp(-2.0 * M_PI * Corner / SampleRate);
        const double White = Random.Signed();
        Low += A * (White - Low);
        LowB += A * (Low - LowB);
        double Value = LowB;
        if (Noise.High > 0.0)
        {
            const double H = 1.0 - std::exp(-2.0 * M_PI * Noise.High / SampleRate);
            HighState += H * (Value - HighState);
            Value -= HighState;
        }
        if (Noise.Crackle > 0.0)
        {
            if (Random.Next() < Noise.Crackle / SampleRate)
            {
                Grain = 0.3 + Random.Next();
            }
            Grain *= 0.9985;
            Value *= Grain;
        }
        const double Tail = std::fmin(1.0, (Count - I) / (0.004 * SampleRate));
        Track.AddAt(First + I, Value * Noise.Envelope.At(T) * Noise.Gain * 3.0 * Tail);
    }
}

// A bell: a sine whose phase another sine moves (frequency modulation).
inline void AddBell(FTrack& Track, double Start, double Frequency, double Decay, double Gain, double Ratio = 3.5,
                    double Index = 2.0)
{
    const long First = static_cast<long>(Start * SampleRate);
    const long Count = static_cast<long>(std::fmin(Decay * 6.0, 4.0) * SampleRate);
    for (long I = 0; I < Count; ++I)
    {
        const double T = double(I) / SampleRate;
        const double Level = std::exp(-T / Decay) * std::fmin(1.0, T / 0.002);
        const double Modulator = std::sin(2.0 * M_PI * Frequency * Ratio * T) * Index * std::exp(-T / (Decay * 0.5));
        Track.AddAt(First + I, std::sin(2.0 * M_PI * Frequency * T + Modulator) * Level * Gain);
    }
}

// A plucked string (Karplus-Strong): noise in a delay line that filters itself as it rings.
inline void AddPluck(FTrack& Track, double Start, double Frequency, double Length, double Gain, uint32_t Seed,
                     double Brightness = 0.5)
{
    FRandom Random(Seed);
    const int Period = std::max(2, static_cast<int>(std::lround(SampleRate / Frequency)));
    std::vector<double> Line(static_cast<size_t>(Period));
    for (double& Value : Line)
    {
        Value = Random.Signed();
    }
    const long First = static_cast<long>(Start * SampleRate);
    const long Count = static_cast<long>(Length * SampleRate);
    double Previous = 0.0;
    const double Keep = 0.5 + 0.496 * Brightness;
    for (long I = 0; I < Count; ++I)
    {
        const size_t At = static_cast<size_t>(I % Period);
        const double Value = Line[At];
        const double Next = Keep * Value + (1.0 - Keep) * Previous;
        Previous = Value;
        Line[At] = Next * 0.9985;
        const double Tail = std::fmin(1.0, (Count - I) / (0.01 * SampleRate));
        Track.AddAt(First + I, Value * Gain * Tail);
    }
}

// Drums of a loop.
inline void AddKick(FTrack& Track, double Start, double Gain)
{
    FTone Kick;
    Kick.Start = Start;
    Kick.Length = 0.35;
    Kick.From = 140.0;
    Kick.To = 42.0;
    Kick.Envelope = {0.002, 0.09};
    Kick.Gain = Gain;
    AddTone(Track, Kick);
}

inline void AddSnare(FTrack& Track, double Start, double Gain, uint32_t Seed)
{
    FNoise Snap;
    Snap.Start = Start;
    Snap.Length = 0.22;
    Snap.LowFrom = 7000.0;
    Snap.LowTo = 3000.0;
    Snap.High = 600.0;
    Snap.Envelope = {0.001, 0.06};
    Snap.Gain = Gain;
    Snap.Seed = Seed;
    AddNoise(Track, Snap);
    FTone Body;
    Body.Start = Start;
    Body.Length = 0.12;
    Body.From = 220.0;
    Body.To = 160.0;
    Body.Envelope = {0.001, 0.04};
    Body.Gain = Gain * 0.6;
    AddTone(Track, Body);
}

inline void AddHat(FTrack& Track, double Start, double Gain, uint32_t Seed, double Decay = 0.025)
{
    FNoise Hat;
    Hat.Start = Start;
    Hat.Length = Decay * 4.0;
    Hat.LowFrom = Hat.LowTo = 14000.0;
    Hat.High = 7000.0;
    Hat.Envelope = {0.0005, Decay};
    Hat.Gain = Gain;
    Hat.Seed = Seed;
    AddNoise(Track, Hat);
}

// A little room: a few feedback delays mixed back in, for music and long stings.
inline void AddRoom(FTrack& Track, double Amount, double Size = 1.0)
{
    const int Delays[4] = {1557, 1617, 1491, 1422};
    std::vector<double> Wet(Track.Samples.size(), 0.0);
    for (int Line = 0; Line < 4; ++Line)
    {
        const size_t Delay = static_cast<size_t>(Delays[Line] * Size);
        std::vector<double> Buffer(Delay, 0.0);
        double Damped = 0.0;
        // Twice round a loop, so the room is already full at its start.
        const size_t Passes = Track.bWraps ? 2 : 1;
        for (size_t Pass = 0; Pass < Passes; ++Pass)
        {
            for (size_t I = 0; I < Track.Samples.size(); ++I)
            {
                const size_t At = I % Delay;
                const double Out = Buffer[At];
                Damped += 0.4 * (Out - Damped);
                Buffer[At] = Track.Samples[I] + Damped * 0.78;
                if (Pass + 1 == Passes)
                {
                    Wet[I] += Out * 0.25;
                }
            }
        }
    }
    for (size_t I = 0; I < Track.Samples.size(); ++I)
    {
        Track.Samples[I] += Wet[I] * Amount;
    }
}

// Scales the channels together so the loudest sample is at the peak given.
inline void Normalise(std::vector<FTrack*> Channels, double Peak)
{
    double Loudest = 1e-9;
    for (const FTrack* const Channel : Channels)
    {
        for (const double Sample : Channel->Samples)
        {
            Loudest = std::fmax(Loudest, std::fabs(Sample));
        }
    }
    for (FTrack* const Channel : Channels)
    {
        for (double& Sample : Channel->Samples)
        {
            Sample *= Peak / Loudest;
        }
    }
}

// 16-bit PCM WAV of one or two channels (both the same length).
inline std::vector<uint8_t> WriteWav(const FTrack& Left, const FTrack* Right)
{
    const uint16_t Channels = Right ? 2 : 1;
    const uint32_t Frames = static_cast<uint32_t>(Left.Samples.size());
    const uint32_t DataBytes = Frames * Channels * 2;
    std::vector<uint8_t> File;
    const auto Put = [&File](uint32_t Value, int Bytes)
    {
        for (int B = 0; B < Bytes; ++B)
        {
            File.push_back(static_cast<uint8_t>(Value >> (8 * B)));
        }
    };
    File.insert(File.end(), {'R', 'I', 'F', 'F'});
    Put(36 + DataBytes, 4);
    File.insert(File.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put(16, 4);
    Put(1, 2);
    Put(Channels, 2);
    Put(SampleRate, 4);
    Put(SampleRate * Channels * 2, 4);
    Put(Channels * 2, 2);
    Put(16, 2);
    File.insert(File.end(), {'d', 'a', 't', 'a'});
    Put(DataBytes, 4);
    for (uint32_t Frame = 0; Frame < Frames; ++Frame)
    {
        for (int Channel = 0; Channel < Channels; ++Channel)
        {
            const double Value = (Channel == 0 ? Left : *Right).Samples[Frame];
            const long Sample = std::lround(std::clamp(Value, -1.0, 1.0) * 32767.0);
            Put(static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(Sample))), 2);
        }
    }
    return File;
}

// The frequency of a MIDI note (69 is A at 440 Hz).
inline double NoteFrequency(int Note)
{
    return 440.0 * std::pow(2.0, (Note - 69) / 12.0);
}
} // namespace HedgerowMaker
