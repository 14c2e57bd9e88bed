/*
 * Synthesizes two short fading sine tones as WAVE files and registers them as the user's menu
 * sounds. Installing takes one event at a time: its tone is built in memory and written to the
 * folder, and only then is its registry value pointed at the file.
 */
#include "host/sounds/MenuSoundScheme.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <string>
#include <system_error>

#include "platform/registry/Registry.h"

namespace lyra {

namespace {

constexpr std::uint32_t kRate = 22050;

struct Tone {
    double hertz;
    int milliseconds;
};

// WAVE numbers are little-endian, so the low byte goes first: 0x1234 is stored as 34 12.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// At 40 ms this makes 22050 * 40 / 1000 = 882 samples, or 1764 data bytes.
std::vector<std::uint8_t> wave(Tone tone) {
    const std::uint32_t samples = kRate * static_cast<std::uint32_t>(tone.milliseconds) / 1000;
    const std::uint32_t dataBytes = samples * 2;
    std::vector<std::uint8_t> out;
    putTag(out, "RIFF");
    // The RIFF size leaves out its own eight-byte header: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data header make 36. With 1764 data bytes it is 1800.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, kRate);
    // Bytes per second, then bytes per sample frame and bits per sample; all three must agree with
    // 16-bit mono.
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // A sine that fades out, so the click ends without a crack.
        const double fade = 1.0 - static_cast<double>(i) / samples;
        // The factor 0.3 keeps the peak near 9830, well inside the 16-bit range.
        const double s = std::sin(2 * std::numbers::pi * tone.hertz * i / kRate) * fade * 0.3;
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(s * 32767)));
    }
    return out;
}

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one test covers both opening
    // and writing.
    return static_cast<bool>(file);
}

bool setSchemeValue(const char* event, const std::string& file) {
    const std::string key = std::string("AppEvents\\Schemes\\Apps\\.Default\\") + event + "\\.Current";
    HKEY hkey = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &hkey, nullptr) !=
        ERROR_SUCCESS)
        return false;
    // The null name selects the key's default value; the size includes the terminating zero, as
    // REG_SZ expects.
    const LONG set = RegSetValueEx(hkey, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(file.c_str()),
                                   static_cast<DWORD>(file.size() + 1));
    RegCloseKey(hkey);
    return set == ERROR_SUCCESS;
}

} // namespace

std::vector<std::uint8_t> MenuSoundWave(const char* event) {
    if (std::strcmp(event, "MenuPopup") == 0)
        return wave({1320.0, 40});
    if (std::strcmp(event, "MenuCommand") == 0)
        return wave({880.0, 60});
    return {};
}

bool InstallMenuSoundScheme(const std::filesystem::path& folder) {
    // The error is not looked at here: if the folder cannot be made, writing the files fails and
    // gives the answer.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    bool ok = true;
    for (const char* event : {"MenuPopup", "MenuCommand"}) {
        const std::filesystem::path file = folder / (std::string(event) + ".wav");
        // ok stands last so that the second event is still tried after the first has failed.
        ok = writeFile(file, MenuSoundWave(event)) && setSchemeValue(event, file.string()) && ok;
    }
    return ok;
}

} // namespace lyra
