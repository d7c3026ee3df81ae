/*
 * Converts between WAV bytes and interleaved 16-bit samples. Reading loads a size-limited file
 * into memory and walks its chunks up to the first sample data, which must follow the format
 * chunk. Writing builds a 44-byte header and the samples in memory, then puts them on disk through
 * a temporary file. Failures return false with a reason in the caller's string.
 */
#include "engine/audio/Wav.h"

#include "engine/data/Files.h"

#include <cstring>
#include <fstream>
#include <system_error>

namespace eng {
namespace {

// Sound effects are short; a file this size is not one of them.
constexpr std::size_t kMaxWavBytes = 64u << 20;


// Building values by shifts keeps them independent of the host's byte order and alignment. The top
// byte is widened to unsigned first, since shifting it as an int could reach the sign bit.
uint32_t u32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
void put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}

} // namespace

bool parseWav(const std::vector<uint8_t>& b, PcmData& out, std::string& error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return false;
    }
    size_t pos = 12;
    int format = 0, channels = 0, rate = 0, bits = 0;
    bool haveFmt = false;
    while (pos + 8 <= b.size()) {
        const uint8_t* h = b.data() + pos;
        uint32_t size = u32(h + 4);
        size_t body = pos + 8;
        // The loop condition guarantees body <= b.size(), so this subtraction cannot wrap, whereas
        // adding size to body could where size_t is 32 bits.
        if (size > b.size() - body) {
            error = "WAV chunk runs past the end of the file";
            return false;
        }
        if (std::memcmp(h, "fmt ", 4) == 0) {
            if (size < 16) {
                error = "WAV format chunk too short";
                return false;
            }
            format = u16(b.data() + body);
            channels = u16(b.data() + body + 2);
            // A rate too large for int turns negative here and is then refused by the range check
            // below.
            rate = static_cast<int>(u32(b.data() + body + 4));
            bits = u16(b.data() + body + 14);
            haveFmt = true;
        } else if (std::memcmp(h, "data", 4) == 0) {
            if (!haveFmt) {
                error = "WAV data before its format";
                return false;
            }
            if (format != 1 || (bits != 8 && bits != 16) || channels < 1 || channels > 2 || rate < 1000 || rate > 192000) {
                error = "unsupported WAV format (need 8- or 16-bit PCM, mono or stereo)";
                return false;
            }
            const uint8_t* d = b.data() + body;
            size_t n = bits == 16 ? size / 2 : size;
            // Drops an incomplete last frame: 7 bytes of 16-bit stereo give 3 samples, cut to 2.
            n -= n % static_cast<size_t>(channels);
            out.samples.resize(n);
            // 8-bit samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            for (size_t i = 0; i < n; ++i)
                out.samples[i] = bits == 16 ? static_cast<int16_t>(u16(d + 2 * i))
                                            : static_cast<int16_t>((static_cast<int>(d[i]) - 128) << 8);
            out.sampleRate = rate;
            out.channels = channels;
            return true;
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte: a body at 20
        // with size 5 puts the next header at 26.
        pos = body + size + (size & 1u);
    }
    error = "WAV file has no data";
    return false;
}

bool readWav(const std::filesystem::path& file, PcmData& out, std::string& error) {
    std::string text;
    if (!readWholeFile(file, kMaxWavBytes, text, error)) {
        error = "cannot open " + file.string() + ": " + error;
        return false;
    }
    std::vector<uint8_t> bytes(text.begin(), text.end());
    if (!parseWav(bytes, out, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

namespace {
// One byte at a time: GCC 12 sees a bogus overflow in a 4-byte vector insert after reserve().
void putTag(std::vector<uint8_t>& v, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(tag[i]));
}
} // namespace

std::vector<uint8_t> encodeWav(const PcmData& pcm) {
    std::vector<uint8_t> v;
    uint32_t data = static_cast<uint32_t>(pcm.samples.size() * 2);
    v.reserve(44 + data);
    putTag(v, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8, plus the
    // samples.
    put32(v, 36 + data);
    putTag(v, "WAVE");
    putTag(v, "fmt ");
    put32(v, 16);
    put16(v, 1);
    put16(v, static_cast<uint16_t>(pcm.channels));
    put32(v, static_cast<uint32_t>(pcm.sampleRate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    put32(v, static_cast<uint32_t>(pcm.sampleRate * pcm.channels * 2));
    put16(v, static_cast<uint16_t>(pcm.channels * 2));
    put16(v, 16);
    putTag(v, "data");
    put32(v, data);
    for (int16_t s : pcm.samples) put16(v, static_cast<uint16_t>(s));
    return v;
}

bool writeWav(const std::filesystem::path& file, const PcmData& pcm, std::string& error) {
    std::vector<uint8_t> bytes = encodeWav(pcm);
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot create " + tmp.string();
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a failed last write shows up in the check below, before
        // the rename can replace the target.
        out.close();
        if (!out) {
            error = "cannot write " + tmp.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        error = "cannot replace " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace eng
