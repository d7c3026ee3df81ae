#pragma once
// 16-bit PCM WAV files: reading (8- or 16-bit PCM, mono or stereo) and writing.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

struct PcmData {
    std::vector<int16_t> samples;   // interleaved
    int sampleRate = 0;
    int channels = 0;
    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

// Parses WAV bytes; false with a reason for anything it cannot read.
bool parseWav(const std::vector<uint8_t>& bytes, PcmData& out, std::string& error);
bool readWav(const std::filesystem::path& file, PcmData& out, std::string& error);
std::vector<uint8_t> encodeWav(const PcmData& pcm);
// Written to a temporary file first and renamed, so a reader never sees half a file.
bool writeWav(const std::filesystem::path& file, const PcmData& pcm, std::string& error);

} // namespace eng
