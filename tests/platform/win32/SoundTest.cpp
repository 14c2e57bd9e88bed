// PlaySound: which files play, and what a sound already playing does.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/win32/WinSound.h"
#include "platform/win32/sound/SoundOutput.h"
#include "support/ScratchDir.h"

namespace {

// Checks PlaySound without needing a sound device: a fake output counts starts and stops and keeps
// the last wave, and the tests compare those with PlaySound's return value. WAV bytes are built in
// memory, written to a scratch directory and passed by path. setSoundOutput takes ownership of the
// fake, so the counters live in the fixture where tests can still read them; the fake only refers
// to them, and TearDown replaces it before they are destroyed. One test drops the fake to try the
// build's own output.
struct Played {
    int starts = 0;
    int stops = 0;
    bool playing = false;
    lyra::Wave last;
};

class FakeOutput : public lyra::SoundOutput {
public:
    explicit FakeOutput(Played& p) : p_(p) {}
    bool start(const lyra::Wave& wave, bool) override {
        ++p_.starts;
        // Stays true until stop() is called. A sound never runs out by itself here, so the
        // SND_NOSTOP refusal does not depend on timing.
        p_.playing = true;
        p_.last = wave;
        return true;
    }
    void stop() override {
        ++p_.stops;
        p_.playing = false;
    }
    bool playing() const override { return p_.playing; }

private:
    Played& p_;
};

// Builds a 44-byte header followed by the sample data. With truncate the header still declares
// dataBytes, but only half follow: 500 of 1000.
std::vector<std::uint8_t> wave(std::uint16_t format, std::uint16_t bits, std::uint32_t dataBytes,
                               bool truncate = false) {
    std::vector<std::uint8_t> b;
    auto put32 = [&](std::uint32_t v) {
        // WAV numbers are little-endian, lowest byte first: 22050 is 0x5622 and is stored as 22 56
        // 00 00.
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes plus the data,
    // or 4446 for 4410 bytes.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    // Size of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2.
    put32(16);
    put16(format);
    put16(1);         // mono
    put32(22050);     // samples per second
    put32(22050 * 2); // bytes per second
    // Bytes in one frame; with a single channel that is one sample, 2 bytes at 16 bits.
    put16(bits / 8);
    put16(bits);
    tag("data");
    put32(dataBytes);
    b.resize(b.size() + (truncate ? dataBytes / 2 : dataBytes), 0x10);
    return b;
}

class Sound : public testing::Test {
protected:
    void SetUp() override { lyra::setSoundOutput(std::make_unique<FakeOutput>(played)); }
    void TearDown() override { lyra::setSoundOutput(nullptr); }
    std::string file(const char* name, const std::vector<std::uint8_t>& bytes) {
        const auto path = dir / name;
        // The temporary stream closes at the end of this statement, so the file is written out
        // before its path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    Played played;
    lyra::test::ScratchDir dir{"sound"};
    static constexpr DWORD kMenuFlags = SND_FILENAME | SND_NOWAIT | SND_NOSTOP | SND_NODEFAULT | SND_ASYNC;
};

} // namespace

TEST_F(Sound, APcmWaveFilePlaysAndNoStopRefusesWhileOnePlays) {
    const std::string path = file("ok.wav", wave(1, 16, 4410));
    // 0x20000 + 0x2000 + 0x10 + 0x2 + 0x1, in the order in which the flags are listed.
    EXPECT_EQ(kMenuFlags, 0x22013u);
    ASSERT_TRUE(PlaySound(path.c_str(), nullptr, kMenuFlags));
    EXPECT_EQ(played.starts, 1);
    EXPECT_EQ(played.last.channels, 1u);
    EXPECT_EQ(played.last.bitsPerSample, 16u);
    // 4410 bytes at 2 per sample are 2205 samples, which at 22050 a second last 100 ms.
    EXPECT_EQ(played.last.duration(), 100u);
    EXPECT_FALSE(PlaySound(path.c_str(), nullptr, kMenuFlags)); // still playing
    EXPECT_EQ(played.starts, 1);
    // A null name stops the current sound; without this the next SND_NOSTOP call would be refused
    // as well.
    EXPECT_TRUE(PlaySound(nullptr, nullptr, 0)); // stop
    EXPECT_TRUE(PlaySound(path.c_str(), nullptr, kMenuFlags));
    EXPECT_EQ(played.starts, 2);
    // Without SND_NOSTOP a new sound replaces the old one.
    EXPECT_TRUE(PlaySound(path.c_str(), nullptr, SND_FILENAME | SND_ASYNC));
    EXPECT_EQ(played.starts, 3);
}

TEST_F(Sound, WithoutAlsaNothingPlaysAndPlaySoundSaysSo) {
    if (LYRA_HAVE_ALSA)
        GTEST_SKIP() << "built with ALSA: whether a device answers depends on the machine";
    lyra::setSoundOutput(nullptr); // the build's own output
    const std::string path = file("ok.wav", wave(1, 16, 4410));
    EXPECT_FALSE(PlaySound(path.c_str(), nullptr, kMenuFlags));
    EXPECT_FALSE(PlaySound(path.c_str(), nullptr, SND_FILENAME));
    EXPECT_TRUE(PlaySound(nullptr, nullptr, 0)); // stopping nothing succeeds
}

TEST_F(Sound, WhatIsNotAReadablePcmWaveFails) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // In turn: a format tag other than 1 (PCM), an unsupported sample size, less data than
    // declared, no bytes at all, and a file that ends just after its RIFF tag.
    const Case cases[] = {
        {"compressed.wav", wave(2, 16, 100)},       {"24bit.wav", wave(1, 24, 99)},
        {"truncated.wav", wave(1, 16, 1000, true)}, {"empty.wav", {}},
        {"text.wav", {'R', 'I', 'F', 'F', 'x'}},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(PlaySound(file(c.name, c.bytes).c_str(), nullptr, kMenuFlags)) << c.name;
    EXPECT_FALSE(PlaySound((dir / "missing.wav").string().c_str(), nullptr, kMenuFlags));
    // A scheme may name a pipe or a device: refused, neither waited on nor
    // read without end.
    ASSERT_EQ(mkfifo((dir / "pipe.wav").c_str(), 0644), 0);
    // Nothing opens the pipe for writing, so an ordinary blocking open for reading would never
    // return.
    EXPECT_FALSE(PlaySound((dir / "pipe.wav").string().c_str(), nullptr, kMenuFlags));
    EXPECT_FALSE(PlaySound("/dev/zero", nullptr, kMenuFlags));
    // Every refusal has to come before the output is started.
    EXPECT_EQ(played.starts, 0);
}

TEST_F(Sound, BackslashPathsNameTheSameFile) {
    std::string path = file("slashes.wav", wave(1, 8, 100));
    // A backslash is an ordinary file name character on POSIX systems, so without translation this
    // path would name no existing file.
    for (char& c : path)
        if (c == '/')
            c = '\\';
    EXPECT_TRUE(PlaySound(path.c_str(), nullptr, kMenuFlags));
    EXPECT_EQ(played.last.bitsPerSample, 8u);
}
