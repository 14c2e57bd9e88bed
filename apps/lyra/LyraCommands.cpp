/*
 * Each song command takes the same path: parse() sorts the arguments or ends the command with a
 * status, the number of files is checked, a SeqHost is filled from a song file or by the demo
 * builder, and the result is dumped, saved or played. setup touches no song; it registers
 * libraries and installs sounds, and gathers a Step from each so that one failure does not stop
 * the next. usageError() and failure() print to standard error and return the exit status, so a
 * command can return their result directly. The kCommands table serves both the dispatch in main()
 * and the usage texts.
 */
#include "apps/lyra/LyraCommands.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "apps/lyra/DemoSong.h"
#include "host/SeqHost.h"
#include "host/midi/SongDump.h"
#include "host/player/AlsaOutput.h"
#include "host/player/HostPlayer.h"
#include "host/player/SynthOutput.h"
#include "host/songfile/SongFile.h"
#include "host/sounds/MenuSoundScheme.h"
#include "host/transport/Transport.h"
#include "platform/com/Activation.h"
#include "platform/registry/Registry.h"
#include "platform/win32/Module.h"
#include "platform/win32/shell/ShellFolders.h"

namespace lyra::app {

namespace {

// parse() returns these too, and its callers take a status of 0 or more as the end of the command,
// so none of them may be negative.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// The first line of each usage text is shown alone in the list of commands, so it has to stand by
// itself as the synopsis. Each name must equal the string its function passes to parse() and
// usageError(), or usageOf() finds no text for it.
constexpr Command kCommands[] = {
    {"dump",
     "lyra dump SONG\n"
     "  Prints the song (a LYRA song file or a Standard MIDI File) as an event list.",
     dumpCommand},
    {"convert",
     "lyra convert IN OUT\n"
     "  Reads a song and writes it again: OUT ending in .lyra is a LYRA song file\n"
     "  (with the palettes' stored documents), anything else a format 1 MIDI file.",
     convertCommand},
    {"demo",
     "lyra demo OUT\n"
     "  Writes the demonstration song (.lyra or a MIDI file, by the name).",
     demoCommand},
    {"play",
     "lyra play SONG [--alsa PORT] [--wav OUT.wav]\n"
     "  Plays the song through the synthesizer's sound device and, with --alsa,\n"
     "  an ALSA sequencer port (\"client:port\" or a client name); or, with --wav,\n"
     "  renders it to a WAV file as fast as it goes.",
     playCommand},
    {"setup",
     "lyra setup [LIBRARY...]\n"
     "  Registers both palettes (the libraries beside lyra, or the LIBRARY files\n"
     "  named), the note palette, the help viewer and the menu sounds into the\n"
     "  user's registry ($LYRA_REGISTRY when set). Running it again changes nothing.",
     setupCommand},
};

// A string_view need not end in a null character, so the length goes along as the precision of
// %.*s, which must be an int.
void printUsage(std::FILE* to, std::string_view usage) {
    std::fprintf(to, "usage: %.*s\n", static_cast<int>(usage.size()), usage.data());
}

std::string_view usageOf(std::string_view name) {
    for (const Command& c : kCommands)
        if (c.name == name)
            return c.usage;
    // An unknown name gives an empty text, not an error.
    return {};
}

int usageError(std::string_view name, const std::string& why) {
    std::fprintf(stderr, "lyra %.*s: %s\n", static_cast<int>(name.size()), name.data(), why.c_str());
    printUsage(stderr, usageOf(name));
    return kUsage;
}

int failure(const std::string& why) {
    std::fprintf(stderr, "lyra: %s\n", why.c_str());
    return kFailed;
}

// A command's arguments: file names in order, and the values of the options
// it takes ("--wav FILE" or "--wav=FILE"). kDone after printing the help,
// kUsage after a usage error, -1 to go on.
struct Arguments {
    // Names without an option, in the order typed; the commands check the count themselves.
    std::vector<std::string> files;
    std::vector<std::pair<std::string, std::string>> options;
    // The first of repeated options wins: "--wav a --wav b" answers "a". An empty answer means the
    // option was not given, which is unambiguous because parse() refuses empty values.
    std::string option(std::string_view name) const {
        for (const auto& [n, v] : options)
            if (n == name)
                return v;
        return {};
    }
};

// "-" alone is too short to be an option and counts as a file name or a value. "--" does count as
// one, so parse() has to deal with it before looking names up.
bool looksLikeOption(std::string_view a) { return a.size() > 1 && a[0] == '-'; }

// Works from left to right and stops at the first help request or error. "lyra dump a b --help"
// therefore prints the help, since the number of files is checked only after parse() returns -1.
int parse(std::string_view command, std::span<char*> args, std::span<const std::string_view> valueOptions,
          Arguments* out) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (optionsEnded || !looksLikeOption(a)) {
            out->files.emplace_back(a);
            continue;
        }
        // Reached only while options are still open, so a second "--" is a file name: "-- -x --"
        // gives the files "-x" and "--".
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        if (a == "-h" || a == "--help") {
            printUsage(stdout, usageOf(command));
            return kDone;
        }
        // Without "=", find() answers npos and the name is the whole argument. The split is at the
        // first "=", so "--wav=a=b" is the option "--wav" with the value "a=b".
        const std::size_t eq = a.find('=');
        const std::string_view name = a.substr(0, eq);
        bool known = false;
        for (std::string_view o : valueOptions)
            known = known || o == name;
        if (!known)
            return usageError(command, "unknown option " + std::string(a));
        // A value given apart never looks like an option ("--wav --help" is
        // no file named "--help"); "--wav=-x" names such a file.
        if (eq != std::string_view::npos) {
            out->options.emplace_back(name, a.substr(eq + 1));
        } else if (i + 1 < args.size() && !looksLikeOption(args[i + 1])) {
            // The value is stepped over here, or the next round would take it for a file.
            out->options.emplace_back(name, args[++i]);
        } else {
            return usageError(command, std::string(name) + " needs a value");
        }
        // Catches both "--wav=" and an empty argument after "--wav", which looksLikeOption() lets
        // through as a value.
        if (out->options.back().second.empty())
            return usageError(command, std::string(name) + " needs a value");
    }
    return -1;
}

// Prints the reason itself, so the caller only has to return kFailed. dump and play pass null for
// opened because they use nothing but the song in the host.
bool openSong(host::SeqHost& host, const std::string& path, host::OpenedSong* opened) {
    std::string error;
    if (host::openSongFile(host, path, opened, &error))
        return true;
    failure(error);
    return false;
}

// Drops the part of a second and does not go over to hours: 61500 gives "1:01" and 3600000 gives
// "60:00".
std::string minutesAndSeconds(INT64 ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(ms / 60000),
                  static_cast<long long>(ms / 1000 % 60));
    return text;
}

} // namespace

std::span<const Command> commands() { return kCommands; }

// Help is recognized in the first argument only. For an unknown command, main() passes the
// arguments with the name still in front, so args[0] is what the message shows.
int usageCommand(std::span<char*> args) {
    const bool help = !args.empty() && (std::string_view(args[0]) == "-h" || std::string_view(args[0]) == "--help" ||
                                        std::string_view(args[0]) == "help");
    std::FILE* to = help ? stdout : stderr;
    if (!help && !args.empty())
        std::fprintf(to, "lyra: unknown command %s\n", args[0]);
    std::fputs("usage: lyra COMMAND [ARGUMENTS]   (lyra COMMAND --help says more)\n"
               "  lyra run [--song FILE] [--script FILE|-] [--lang en|ja] [--display headless|x11] [--out DIR]\n",
               to);
    for (const Command& c : kCommands) {
        // A usage text without a line break would be taken whole, as find() then answers npos.
        const std::string_view first = c.usage.substr(0, c.usage.find('\n'));
        std::fprintf(to, "  %.*s\n", static_cast<int>(first.size()), first.data());
    }
    return help ? kDone : kUsage;
}

int dumpCommand(std::span<char*> args) {
    Arguments a;
    if (const int status = parse("dump", args, {}, &a); status >= 0)
        return status;
    if (a.files.size() != 1)
        return usageError("dump", a.files.empty() ? "which song?" : "one song at a time");
    host::SeqHost host;
    if (!openSong(host, a.files[0], nullptr))
        return kFailed;
    // Written as it is made, through a buffer of its own rather than the C library's.
    std::ios::sync_with_stdio(false);
    host::writeSongDump(host.song(), std::cout);
    // A full disk may show only when the buffer is written out, so the stream is flushed before
    // its state is tested.
    std::cout.flush();
    if (!std::cout)
        return failure("standard output: write error");
    return kDone;
}

int convertCommand(std::span<char*> args) {
    Arguments a;
    if (const int status = parse("convert", args, {}, &a); status >= 0)
        return status;
    if (a.files.size() != 2)
        return usageError("convert", "give the song to read and the file to write");
    host::SeqHost host;
    host::OpenedSong opened;
    if (!openSong(host, a.files[0], &opened))
        return kFailed;
    const std::string& out = a.files[1];
    std::string error;
    if (!host::saveSongAs(host.song(), opened.documents, out, &error))
        return failure(error);
    // The output is already written at this point. This message and the next are notes on what was
    // left out, and the status stays kDone.
    if (!opened.documents.empty() && host::songFormatForPath(out) == host::SongFormat::Midi)
        std::fprintf(stderr, "lyra: %s holds the song only; the %zu palette document%s stored in %s %s not kept\n",
                     out.c_str(), opened.documents.size(), opened.documents.size() == 1 ? "" : "s", a.files[0].c_str(),
                     opened.documents.size() == 1 ? "is" : "are");
    if (opened.unmatchedNoteOffs)
        std::fprintf(stderr, "lyra: %s: left out %zu note-off%s that ended no note\n", a.files[0].c_str(),
                     opened.unmatchedNoteOffs, opened.unmatchedNoteOffs == 1 ? "" : "s");
    return kDone;
}

int demoCommand(std::span<char*> args) {
    Arguments a;
    if (const int status = parse("demo", args, {}, &a); status >= 0)
        return status;
    if (a.files.size() != 1)
        return usageError("demo", "give the file to write");
    host::SeqHost host;
    buildDemoSong(host);
    std::string error;
    // The demo has no palette documents to store, hence the empty list.
    if (!host::saveSongAs(host.song(), {}, a.files[0], &error))
        return failure(error);
    return kDone;
}

int playCommand(std::span<char*> args) {
    static constexpr std::string_view kOptions[] = {"--alsa", "--wav"};
    Arguments a;
    if (const int status = parse("play", args, kOptions, &a); status >= 0)
        return status;
    if (a.files.size() != 1)
        return usageError("play", a.files.empty() ? "which song?" : "one song at a time");
    const std::string alsa = a.option("--alsa"), wav = a.option("--wav");
    // Checked before the song is opened, so a wrong combination costs no loading and writes no
    // file.
    if (!alsa.empty() && !wav.empty())
        return usageError("play", "--wav renders to a file as fast as it goes; it does not play to --alsa too");
    host::SeqHost host;
    if (!openSong(host, a.files[0], nullptr))
        return kFailed;
    // Goes through the tempo map, so tempo changes within the song count in its length.
    const INT64 songMs = host.song().tempoMap().ticksToMilliseconds(host.song().endTick());
    // The sound's release after the last note.
    const INT64 endMs = songMs + 1500;
    std::string error;
    if (!wav.empty()) {
        // Rendering runs on the manual clock, as fast as it goes, straight to the file.
        std::shared_ptr<host::SynthOutput> synth =
            host::SynthOutput::create({host::SynthOutput::kDefaultSoundFont, false, &host.transport().clock()}, &error);
        if (!synth)
            return failure(error);
        // The file is set up before the output is added and the clock moves, so the rendering has
        // somewhere to go from the first note.
        if (!synth->streamToWav(wav, &error))
            return failure(error);
        host.playerObject().addOutput(synth);
        host.transport().setState(1);
        // One call moves the manual clock over the whole song and its release; nothing here waits
        // for real time.
        host.transport().advance(endMs);
        host.transport().setState(0);
        synth->renderToNow();
        // The local shared pointer keeps the synthesizer alive after the player has let go of it,
        // as finishWav() still needs it.
        host.playerObject().removeOutput(synth.get());
        // Success is reported only after the file has been completed, since that can fail too.
        if (!synth->finishWav(&error))
            return failure(error);
        std::printf("Rendered %s (%s) to %s\n", a.files[0].c_str(), minutesAndSeconds(endMs).c_str(), wav.c_str());
        return kDone;
    }
    // Ctrl+C (or a TERM) stops the song, its sounding notes released, rather
    // than ending the process with notes left hanging on an outside synthesizer.
    // The signals are blocked before any output or the transport starts a
    // thread, so every thread leaves them to the wait below.
    sigset_t stopSignals, previous;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);
    // Every return from here on has to call this first. A signal that came in while blocked stays
    // pending and takes its usual effect once the old mask is back.
    const auto restoreSignals = [&previous] { pthread_sigmask(SIG_SETMASK, &previous, nullptr); };
    int outputs = 0;
    std::string why;
    // A synthesizer without a sound device is not added. That is no failure yet, as an ALSA port
    // may still serve; the reason is kept in why for the case that no output is found.
    if (auto synth = host::SynthOutput::create({}, &error); synth && synth->hasAudioDevice()) {
        host.playerObject().addOutput(std::move(synth));
        ++outputs;
    } else {
        // The variable declared in the if is still in scope here, which tells a missing device
        // from a synthesizer that could not be made.
        why = synth ? "the synthesizer finds no sound device" : error;
    }
    if (!alsa.empty()) {
        auto out = host::AlsaOutput::open(alsa, &error);
        if (!out) {
            restoreSignals();
            // An error that already begins with the port's name is used as it is, so the name does
            // not appear twice.
            return failure(error.rfind(alsa, 0) == 0 ? error : "cannot play to " + alsa + ": " + error);
        }
        host.playerObject().addOutput(std::move(out));
        ++outputs;
    }
    if (!outputs) {
        restoreSignals();
        return failure("nothing to play to: " + why +
                       "; name an ALSA sequencer port with --alsa PORT, or render with --wav OUT.wav");
    }
    std::printf("Playing %s (%s)\n", a.files[0].c_str(), minutesAndSeconds(songMs).c_str());
    // Into a pipe or file this line would otherwise stay in the buffer until the song is over.
    std::fflush(stdout);
    host.transport().useRealTime();
    host.transport().setState(1);
    // The nanoseconds must stay below one second, so the length is split: 61500 ms becomes 61 s
    // and 500,000,000 ns.
    const timespec length{static_cast<time_t>(endMs / 1000), static_cast<long>(endMs % 1000) * 1'000'000};
    int signal = -1;
    // Waits for the end of the song and for a stop signal at once. The result is the signal's
    // number, or negative when the time has run out; an interruption by another signal's handler
    // (EINTR) is neither, so the wait is taken up again.
    do
        signal = sigtimedwait(&stopSignals, nullptr, &length);
    while (signal < 0 && errno == EINTR);
    // The transport stops while the signals are still blocked, so a second Ctrl+C cannot end the
    // process before the stop is through.
    host.transport().setState(0);
    restoreSignals();
    if (signal > 0) {
        std::printf("Stopped\n");
        // The shell's convention for an end by signal: 130 for SIGINT, 143 for SIGTERM.
        return 128 + signal;
    }
    return kDone;
}

// ---- setup ---------------------------------------------------------------------------

namespace {

// The folder comes from the running program's own link, not from argv[0] or the working directory,
// so the libraries beside it are found wherever lyra is started. The path is empty when the link
// cannot be read.
std::filesystem::path programFolder() {
    char exe[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return {};
    // readlink() writes no terminating null, so the string is built from the returned length.
    return std::filesystem::path(std::string(exe, static_cast<std::size_t>(n))).parent_path();
}

// One line of the setup summary. The exit status depends on failed alone, not on the outcome's
// text, so a skipped step leaves it false.
struct Step {
    std::string what;
    std::string where;
    std::string outcome; // "registered", "already registered", "skipped: ..."
    bool failed = false;
};

// DllRegisterServer of the library; the registry compared before and after
// tells a new registration from one that was already there.
Step registerLibrary(const std::string& what, const std::filesystem::path& file) {
    // Until the file is resolved, where holds the path as given, so a failure shows what the user
    // typed.
    Step step{what, file.string(), {}, false};
    std::error_code ec;
    // canonical() follows links and reports a missing file through ec instead of throwing.
    const std::filesystem::path absolute = std::filesystem::canonical(file, ec);
    if (ec || !std::filesystem::is_regular_file(absolute)) {
        step.outcome = "failed: no such library file";
        step.failed = true;
        return step;
    }
    step.where = absolute.string();
    HMODULE module = LoadLibrary(absolute.c_str());
    if (!module) {
        step.outcome = "failed: the library cannot be loaded";
        step.failed = true;
        return step;
    }
    auto fn = reinterpret_cast<DllRegisterServerFn>(GetProcAddress(module, "DllRegisterServer"));
    if (!fn) {
        // Every return after a successful load has to give the library back.
        FreeLibrary(module);
        step.outcome = "failed: not a server library (no DllRegisterServer)";
        step.failed = true;
        return step;
    }
    // The first dump must come before the call, or there would be nothing to compare with.
    const std::string before = registryDump();
    const HRESULT hr = fn();
    // fn points into the library and must not be called after this; only hr is needed from here
    // on.
    FreeLibrary(module);
    // A call that succeeds is still a failure when the registry file cannot be read back
    // afterwards.
    if (FAILED(hr) || !registryFileReadable()) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
        step.outcome = FAILED(hr) ? std::string("failed: its registration was refused (") + code + ")"
                                  : std::string("failed: the registry file cannot be written");
        step.failed = true;
        return step;
    }
    step.outcome = registryDump() == before ? "already registered" : "registered";
    return step;
}

Step installSounds() {
    Step step{"menu sounds", {}, {}, false};
    char data[MAX_PATH];
    // CSIDL_FLAG_CREATE makes the folder when the user has none yet.
    if (FAILED(SHGetFolderPath(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, data))) {
        step.outcome = "failed: no data folder for the user";
        step.failed = true;
        return step;
    }
    const std::filesystem::path folder = std::filesystem::path(data) / "lyra" / "sounds";
    step.where = folder.string();
    const std::string before = registryDump();
    // Has to be asked before the installation, which writes these files.
    const bool filesThere =
        std::filesystem::exists(folder / "MenuPopup.wav") && std::filesystem::exists(folder / "MenuCommand.wav");
    if (!InstallMenuSoundScheme(folder) || !registryFileReadable()) {
        step.outcome = "failed: the sound files or their keys cannot be written";
        step.failed = true;
        return step;
    }
    // Both conditions are needed: if a sound file was deleted while its keys stayed, the registry
    // compares equal, yet something was installed.
    step.outcome = filesThere && registryDump() == before ? "already installed" : "installed";
    return step;
}

} // namespace

int setupCommand(std::span<char*> args) {
    Arguments a;
    if (const int status = parse("setup", args, {}, &a); status >= 0)
        return status;
    // Tested before any step, so an unreadable registry file is left as it is.
    if (!registryFileReadable())
        return failure("the registry file " + registryFilePath() +
                       " cannot be read; nothing was registered (move it aside to start afresh)");
    const std::filesystem::path bin = programFolder();
    std::vector<Step> steps;
    // Named libraries take the place of the two palettes only; the note palette, the help viewer
    // and the sounds follow in either case.
    if (a.files.empty()) {
        steps.push_back(registerLibrary("Strumline, the chord palette", bin / "libStrumline.so"));
        steps.push_back(registerLibrary("Slurline, the pitch-bend palette", bin / "libSlurline.so"));
    } else {
        for (const std::string& file : a.files)
            steps.push_back(registerLibrary(std::filesystem::path(file).filename().string(), file));
    }
    const std::filesystem::path notePalette = bin / "libNotePalette.so";
    // The note palette is optional, so its absence is a skip. A missing help viewer goes through
    // registerLibrary() and counts as a failure.
    if (std::filesystem::exists(notePalette))
        steps.push_back(registerLibrary("the note palette", notePalette));
    else
        steps.push_back({"the note palette", notePalette.string(), "skipped: not built", false});
    steps.push_back(registerLibrary("the help viewer", bin / "liblyrahelp.so"));
    steps.push_back(installSounds());

    std::printf("LYRA setup, into the registry %s:\n", registryFilePath().c_str());
    // The widest entry of each column is found first, so that the printed lines align.
    std::size_t width = 0, outcomeWidth = 0;
    for (const Step& s : steps) {
        width = std::max(width, s.what.size());
        outcomeWidth = std::max(outcomeWidth, s.outcome.size());
    }
    bool failed = false;
    for (const Step& s : steps) {
        std::printf("  %-*s  %-*s  %s\n", static_cast<int>(width), s.what.c_str(), static_cast<int>(outcomeWidth),
                    s.outcome.c_str(), s.where.c_str());
        failed = failed || s.failed;
    }
    // Output is buffered, so a write error may show only here. The registrations stay in place
    // even though the status is then 1.
    if (std::fflush(stdout) != 0)
        return failure("standard output: write error; the summary of what was set up is lost");
    if (failed)
        std::fprintf(stderr, "lyra setup: not everything could be set up (see above)\n");
    return failed ? kFailed : kDone;
}

} // namespace lyra::app
