// lyra-curvegen OUTDIR: writes the bundled curve library (OUTDIR/<category>/<name>.mid).
// Each curve is a Standard MIDI File of format 0 with one track at 480 ticks a
// quarter: a note-on at tick 0, so the curve's start marker sits on the note
// start, then pitch bends every 30 ticks, the last bend setting the end marker,
// and the note-off after it (the reader takes no record from a note-off).
// The glides set a bend range of an octave (RPN 0), so that joining two notes
// up to an octave apart sounds right whatever range the track uses.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kDivision = 480;
constexpr int kStep = 30;
constexpr int kCentre = 8192;
constexpr int kTop = 16383;

using Bytes = std::vector<unsigned char>;

void putVariableLength(Bytes& out, unsigned value) {
    unsigned char groups[4];
    int n = 0;
    do {
        groups[n++] = static_cast<unsigned char>(value & 0x7F);
        value >>= 7;
    } while (value && n < 4);
    while (n > 1)
        out.push_back(groups[--n] | 0x80);
    out.push_back(groups[0]);
}

void putBigEndian(Bytes& out, unsigned value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

struct Curve {
    const char* category;
    const char* file;
    int length;                         // ticks from the first to the last bend
    int range;                          // bend range the curve sets (RPN 0) in semitones, 0: none
    std::function<double(double)> wave; // position 0..1 -> bend -1..1 around the centre
};

// The bends of one curve, value at time t = length × position.
Bytes curveFile(const Curve& curve) {
    Bytes track;
    const auto event = [&track](unsigned delta, std::initializer_list<unsigned char> bytes) {
        putVariableLength(track, delta);
        track.insert(track.end(), bytes);
    };
    event(0, {0x90, 60, 100});
    if (curve.range)
        for (unsigned char cc : {0x65, 0x64})
            event(0, {0xB0, cc, 0});
    if (curve.range)
        event(0, {0xB0, 0x06, static_cast<unsigned char>(curve.range)});
    unsigned last = 0;
    for (int t = 0; t <= curve.length; t += kStep) {
        const double shape = std::clamp(curve.wave(static_cast<double>(t) / curve.length), -1.0, 1.0);
        const int value = std::clamp(static_cast<int>(std::lround(kCentre + shape * (kTop - kCentre))), 0, kTop);
        event(static_cast<unsigned>(t) - last,
              {0xE0, static_cast<unsigned char>(value & 0x7F), static_cast<unsigned char>(value >> 7)});
        last = static_cast<unsigned>(t);
    }
    event(kStep, {0x80, 60, 64});
    event(0, {0xFF, 0x2F, 0x00});

    Bytes file = {'M', 'T', 'h', 'd'};
    putBigEndian(file, 6, 4);
    putBigEndian(file, 0, 2); // format 0
    putBigEndian(file, 1, 2); // one track
    putBigEndian(file, kDivision, 2);
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    putBigEndian(file, static_cast<unsigned>(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

double smooth(double x) { return x * x * (3 - 2 * x); }

const std::vector<Curve>& curves() {
    constexpr double pi = std::numbers::pi;
    static const std::vector<Curve> all = {
        // At the usual range of 2 semitones a half step is half way up.
        {"Bend Up", "Half Step.mid", 240, 0, [](double x) { return 0.5 * smooth(x); }},
        {"Bend Up", "Whole Step.mid", 480, 0, [](double x) { return smooth(x); }},
        {"Bend Up", "Slow Rise.mid", 960, 0, [](double x) { return x; }},
        {"Vibrato", "Gentle.mid", 960, 0, [](double x) { return 0.15 * std::sin(2 * pi * 4 * x); }},
        {"Vibrato", "Wide.mid", 960, 0, [](double x) { return 0.3 * std::sin(2 * pi * 4 * x); }},
        {"Vibrato", "Delayed.mid", 960, 0,
         [](double x) { return x < 0.25 ? 0.0 : 0.2 * (x - 0.25) / 0.75 * std::sin(2 * pi * 6 * (x - 0.25)); }},
        {"Fall", "Short Fall.mid", 240, 0, [](double x) { return -x * x; }},
        {"Fall", "Long Fall.mid", 720, 0, [](double x) { return -x * x * x; }},
        {"Glide", "Smooth.mid", 480, 12, [](double x) { return smooth(x); }},
        {"Glide", "Straight.mid", 480, 12, [](double x) { return x; }},
    };
    return all;
}

constexpr const char* kUsage = "usage: lyra-curvegen OUTDIR\n"
                               "  writes the bundled pitch-bend curves into OUTDIR/<category>/<name>.mid\n";

} // namespace

int main(int argc, char** argv) {
    const char* outdir = nullptr;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (a == "-h" || a == "--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if ((!optionsEnded && a.size() > 1 && a[0] == '-') || outdir) {
            if (a[0] == '-' && !optionsEnded)
                std::fprintf(stderr, "lyra-curvegen: unknown option %s\n", a.c_str());
            std::fputs(kUsage, stderr);
            return 2;
        } else {
            outdir = argv[i];
        }
    }
    if (!outdir) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::filesystem::path root = outdir;
    for (const Curve& curve : curves()) {
        const std::filesystem::path folder = root / curve.category;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const Bytes bytes = curveFile(curve);
        std::ofstream out(folder / curve.file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (error || !out.flush()) {
            std::fprintf(stderr, "lyra-curvegen: cannot write %s\n", (folder / curve.file).c_str());
            return 1;
        }
    }
    return 0;
}
