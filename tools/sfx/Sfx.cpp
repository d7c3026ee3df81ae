/*
 * Synthesizes looping music and short effects as mono 16-bit PCM, with no recorded input. Each
 * generator sizes a Buffer in seconds, mixes float samples into it through the note and drum
 * helpers or a per-sample loop, and ends with finish, which scales the peak and converts. Noise
 * starts from the same seed in every generator call, so adding or reordering draws changes the
 * rendered result. The table at the end pairs output file names with generators.
 */
#include "tools/sfx/Sfx.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sfx {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kFxRate = 22050;
constexpr int kMusicRate = 16000;

// A small fixed generator so every build renders the same noise.
struct Noise {
    // The xorshift state must never be zero, since shifts and xors would then yield zero forever.
    uint32_t s = 0x9E3779B9u;
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Maps the 32-bit state onto -1 to 1; 0x80000000 gives 0.
        return static_cast<float>(s) / 2147483648.0f - 1.0f;
    }
};

struct Buffer {
    int rate;
    std::vector<float> v;
    bool wrap;  // loops: what runs past the end continues at the start
    // The length is cut to whole samples: 0.09 s at 22050 Hz is 1984.5, so 1984 are kept.
    Buffer(int r, double seconds, bool w) : rate(r), v(static_cast<size_t>(seconds * r), 0.0f), wrap(w) {}
    void add(long i, float x) {
        if (v.empty()) return;
        if (wrap) {
            long n = static_cast<long>(v.size());
            // The second modulo handles negative indexes, because % keeps the sign: with n = 10,
            // -1 becomes 9.
            v[static_cast<size_t>(((i % n) + n) % n)] += x;
        } else if (i >= 0 && i < static_cast<long>(v.size())) {
            v[static_cast<size_t>(i)] += x;
        }
    }
    eng::PcmData finish(float peak = 0.85f) const {
        // The tiny starting value keeps the division below finite when the buffer is silent or
        // empty.
        float m = 1e-6f;
        for (float x : v) m = std::max(m, std::fabs(x));
        eng::PcmData pcm;
        pcm.sampleRate = rate;
        pcm.channels = 1;
        pcm.samples.resize(v.size());
        // Gains inside a generator only set the balance between its parts; the final level comes
        // from peak. A loudest sample of 1.7 with peak 0.85 gives g = 0.5.
        float g = peak / m;
        for (size_t i = 0; i < v.size(); ++i)
            pcm.samples[i] = static_cast<int16_t>(std::lround(std::clamp(v[i] * g, -1.0f, 1.0f) * 32767.0f));
        return pcm;
    }
};

// Note 69 is 440 Hz and 12 steps double the frequency, so 57 gives 220 Hz.
double midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

enum class Wave { Sine, Triangle, Square, Saw };

// Phase counts cycles, not radians, and only its fraction matters. Square and saw peak at 0.7 and
// 0.6, so equal gain gives them a lower peak than sine or triangle.
float osc(Wave w, double phase) {
    double p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine: return static_cast<float>(std::sin(2 * kPi * p));
    case Wave::Triangle: return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    case Wave::Square: return p < 0.5 ? 0.7f : -0.7f;
    case Wave::Saw: return static_cast<float>(2 * p - 1) * 0.6f;
    }
    return 0.0f;
}

// A note with a short attack and an exponential decay.
void note(Buffer& b, double start, double length, double freq, Wave w, float gain, double decay) {
    long s0 = static_cast<long>(start * b.rate);
    long n = static_cast<long>(length * b.rate);
    double attack = 0.006 * b.rate;
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / b.rate;
        double env = std::min(1.0, i / attack) * std::exp(-t * decay);
        // Fades the last 10 ms towards zero, 160 samples at 16 kHz, so a note cut off before it
        // has decayed does not click.
        double release = std::min(1.0, static_cast<double>(n - i) / (0.01 * b.rate));
        b.add(s0 + i, gain * static_cast<float>(env * release) * osc(w, freq * t));
    }
}

void kick(Buffer& b, double start, float gain) {
    long s0 = static_cast<long>(start * b.rate);
    long n = static_cast<long>(0.18 * b.rate);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / b.rate;
        double f = 50 + 110 * std::exp(-t * 30);
        // Phase is summed step by step because the pitch falls from 160 Hz towards 50; f * t would
        // misplace the sweep.
        phase += f / b.rate;
        b.add(s0 + i, gain * static_cast<float>(std::exp(-t * 18) * std::sin(2 * kPi * phase)));
    }
}

// The caller passes the generator in so that successive hats get different noise.
void hat(Buffer& b, double start, float gain, Noise& rng) {
    long s0 = static_cast<long>(start * b.rate);
    long n = static_cast<long>(0.04 * b.rate);
    float prev = 0;
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / b.rate;
        float x = rng.next();
        float hp = x - prev;  // crude high-pass: hats are bright
        prev = x;
        b.add(s0 + i, gain * static_cast<float>(std::exp(-t * 90)) * hp);
    }
}

} // namespace

eng::PcmData homeMusic() {
    // A calm pentatonic tune over a plucked bass: 2 bars of 4/4 at 100 bpm, looping.
    const double beat = 60.0 / 100.0;
    Buffer b(kMusicRate, beat * 8, true);
    const int melody[] = {67, 69, 72, 74, 72, 69, 67, 64, 62, 64, 67, 69, 67, 64, 62, 60};
    // Sixteen half-beat notes fill the eight beats exactly, so the tune meets its own start when
    // looped.
    for (int i = 0; i < 16; ++i) note(b, i * beat * 0.5, beat * 0.5, midi(melody[i]), Wave::Triangle, 0.35f, 4.0);
    const int bass[] = {48, 48, 55, 55, 45, 45, 52, 50};
    for (int i = 0; i < 8; ++i) note(b, i * beat, beat * 0.95, midi(bass[i]), Wave::Sine, 0.45f, 2.5);
    const int chord[] = {60, 64, 67};
    // The second bar moves the whole chord down three semitones: 60, 64, 67 becomes 57, 61, 64.
    for (int bar = 0; bar < 2; ++bar)
        for (int c : chord) note(b, bar * beat * 4, beat * 4, midi(c + (bar ? -3 : 0)), Wave::Sine, 0.08f, 0.6);
    return b.finish(0.6f);
}

eng::PcmData battleMusic() {
    // Driving minor riff with kick and hats: 2 bars of 4/4 at 140 bpm, looping.
    const double beat = 60.0 / 140.0;
    Buffer b(kMusicRate, beat * 8, true);
    Noise rng;
    const int riff[] = {57, 60, 64, 60, 62, 65, 64, 60, 57, 60, 64, 67, 65, 64, 62, 59};
    for (int i = 0; i < 16; ++i) note(b, i * beat * 0.5, beat * 0.45, midi(riff[i]), Wave::Square, 0.22f, 6.0);
    const int bass[] = {45, 45, 45, 45, 41, 41, 43, 44};
    for (int i = 0; i < 8; ++i) {
        note(b, i * beat, beat * 0.45, midi(bass[i]), Wave::Saw, 0.4f, 5.0);
        note(b, i * beat + beat * 0.5, beat * 0.4, midi(bass[i]), Wave::Saw, 0.3f, 6.0);
        kick(b, i * beat, i % 2 == 0 ? 0.9f : 0.6f);
        // Hats fall halfway between kicks, together with the second, softer bass note.
        hat(b, i * beat + beat * 0.5, 0.25f, rng);
    }
    return b.finish(0.65f);
}

eng::PcmData chop() {
    // Axe in wood: a dull knock with a splintery noise burst.
    Buffer b(kFxRate, 0.2, false);
    Noise rng;
    float lp = 0;
    for (size_t i = 0; i < b.v.size(); ++i) {
        double t = static_cast<double>(i) / b.rate;
        // One-pole low-pass: each step moves a quarter of the way to the new noise value, which
        // dulls the burst.
        lp += 0.25f * (rng.next() - lp);
        // The pitch heard is the slope of the phase, 190 - 120 * t, so it falls from 190 to 166 Hz
        // over 0.2 s.
        float knock = static_cast<float>(std::exp(-t * 35) * std::sin(2 * kPi * (190 - 60 * t) * t));
        b.v[i] = 0.8f * knock + 0.6f * static_cast<float>(std::exp(-t * 60)) * lp;
    }
    return b.finish();
}

eng::PcmData hit() {
    // Blade on bone: a short metallic clank.
    Buffer b(kFxRate, 0.16, false);
    Noise rng;
    for (size_t i = 0; i < b.v.size(); ++i) {
        double t = static_cast<double>(i) / b.rate;
        double env = std::exp(-t * 40);
        // The upper two frequencies are not whole multiples of 523, which makes the ring sound
        // metallic rather than like a musical note.
        float ring = static_cast<float>(0.5 * std::sin(2 * kPi * 523 * t) + 0.35 * std::sin(2 * kPi * 1187 * t) +
                                        0.2 * std::sin(2 * kPi * 2211 * t));
        b.v[i] = static_cast<float>(env) * ring + static_cast<float>(std::exp(-t * 120)) * 0.5f * rng.next();
    }
    return b.finish();
}

eng::PcmData button() {
    // A soft two-tone blip.
    Buffer b(kFxRate, 0.09, false);
    note(b, 0.0, 0.045, 880, Wave::Sine, 0.6f, 20.0);
    // Starts 5 ms before the first tone ends, so the two overlap while one fades out and the other
    // fades in.
    note(b, 0.04, 0.05, 1320, Wave::Sine, 0.5f, 25.0);
    return b.finish(0.7f);
}

eng::PcmData arrow() {
    // Bow twang and a whoosh that brightens as the arrow leaves.
    Buffer b(kFxRate, 0.3, false);
    Noise rng;
    // Plucked string (Karplus-Strong).
    const int period = kFxRate / 220;
    // Holds one cycle of the string: 22050 / 220 is 100 samples after integer division, so it
    // sounds at 220.5 Hz.
    std::vector<float> ring(static_cast<size_t>(period));
    for (auto& x : ring) x = rng.next();
    float lp = 0;
    for (size_t i = 0; i < b.v.size(); ++i) {
        double t = static_cast<double>(i) / b.rate;
        size_t k = i % static_cast<size_t>(period);
        float s = ring[k];
        // Averaging neighbours wears away high frequencies first, and 0.985 adds a steady loss on
        // each pass round the ring.
        ring[k] = 0.5f * (s + ring[(k + 1) % static_cast<size_t>(period)]) * 0.985f;
        // A filter coefficient, not a frequency: it climbs from 0.05 to 0.55 in 0.25 s, letting
        // more high noise through.
        float cutoff = static_cast<float>(0.05 + 0.5 * std::min(1.0, t / 0.25));
        lp += cutoff * (rng.next() - lp);
        double whoosh = std::sin(kPi * std::min(1.0, t / 0.3));
        b.v[i] = 0.7f * s * static_cast<float>(std::exp(-t * 12)) + 0.35f * static_cast<float>(whoosh) * lp;
    }
    return b.finish();
}

eng::PcmData cannon() {
    // A deep boom: falling sine thump and rumbling low noise.
    Buffer b(kFxRate, 0.65, false);
    Noise rng;
    float lp = 0, lp2 = 0;
    double phase = 0;
    for (size_t i = 0; i < b.v.size(); ++i) {
        double t = static_cast<double>(i) / b.rate;
        double f = 38 + 90 * std::exp(-t * 9);
        phase += f / b.rate;
        lp += 0.08f * (rng.next() - lp);
        // A second low-pass in series leaves only the rumble; the 2.5 gain below makes up for the
        // level lost.
        lp2 += 0.08f * (lp - lp2);
        float thump = static_cast<float>(std::exp(-t * 6) * std::sin(2 * kPi * phase));
        float crack = static_cast<float>(std::exp(-t * 50)) * rng.next() * 0.4f;
        b.v[i] = thump + 2.5f * static_cast<float>(std::exp(-t * 5)) * lp2 + crack;
    }
    return b.finish(0.9f);
}

eng::PcmData coin() {
    // A bright clink: two high partials ringing out.
    Buffer b(kFxRate, 0.22, false);
    for (size_t i = 0; i < b.v.size(); ++i) {
        double t = static_cast<double>(i) / b.rate;
        // The upper partials decay faster than the lowest: with the shared envelope below, the
        // rates are 16, 28 and 41.
        double ring = 0.55 * std::sin(2 * kPi * 2637 * t) + 0.35 * std::exp(-t * 12) * std::sin(2 * kPi * 3951 * t) +
                      0.15 * std::exp(-t * 25) * std::sin(2 * kPi * 5274 * t);
        b.v[i] = static_cast<float>(std::exp(-t * 16) * ring);
    }
    return b.finish(0.8f);
}

eng::PcmData bone() {
    // A skeleton falls apart: a dry rattle of short clacks.
    Buffer b(kFxRate, 0.45, false);
    Noise rng;
    const double clacks[] = {0.0, 0.05, 0.11, 0.16, 0.24, 0.33};
    for (double at : clacks) {
        const size_t s0 = static_cast<size_t>(at * b.rate);
        // Each clack lasts at most 50 ms, and the first test stops it at the end of the buffer.
        for (size_t i = 0; s0 + i < b.v.size() && i < static_cast<size_t>(0.05 * b.rate); ++i) {
            double t = static_cast<double>(i) / b.rate;
            float knock = static_cast<float>(std::exp(-t * 90) * std::sin(2 * kPi * (900 - 2000 * t) * t));
            b.add(static_cast<long>(s0 + i), 0.7f * knock + 0.3f * static_cast<float>(std::exp(-t * 140)) * rng.next());
        }
    }
    return b.finish(0.85f);
}

eng::PcmData blast() {
    // A bomb going off: a sharp crack, a wide boom falling in pitch, and debris crackling
    // as it dies away.
    Buffer b(kFxRate, 0.9, false);
    Noise rng;
    float lp = 0, lp2 = 0, hp = 0, prev = 0;
    double phase = 0;
    for (size_t i = 0; i < b.v.size(); ++i) {
        double t = static_cast<double>(i) / b.rate;
        double f = 30 + 140 * std::exp(-t * 12);
        phase += f / b.rate;
        const float n = rng.next();
        lp += 0.15f * (n - lp);
        lp2 += 0.1f * (lp - lp2);
        // One-pole high-pass: only changes between samples feed it, so steady input dies away and
        // the crackle stays bright.
        hp = 0.7f * (hp + n - prev);
        prev = n;
        float boom = static_cast<float>(std::exp(-t * 4.5) * std::sin(2 * kPi * phase));
        float roar = 3.0f * static_cast<float>(std::exp(-t * 3.5)) * lp2;
        float crack = static_cast<float>(std::exp(-t * 70)) * n;
        // The gate opens for about 0.75% of samples (0.015 of a range 2 wide), or some 165 clicks
        // a second.
        float debris = (rng.next() > 0.985f ? 1.0f : 0.0f) * hp * static_cast<float>(std::exp(-t * 3)) * 0.6f;
        b.v[i] = boom + roar + crack + debris;
    }
    return b.finish(0.9f);
}

const std::vector<SoundSpec>& sounds() {
    // Built once, on the first call, and the reference stays valid afterwards. It stores the
    // generators themselves, so nothing is rendered here.
    static const std::vector<SoundSpec> list = {
        {"home_music.wav", homeMusic}, {"battle_music.wav", battleMusic}, {"chop.wav", chop},
        {"hit.wav", hit},              {"button.wav", button},            {"arrow.wav", arrow},
        {"cannon.wav", cannon},        {"coin.wav", coin},                {"bone.wav", bone},
        {"blast.wav", blast},
    };
    return list;
}

} // namespace sfx
