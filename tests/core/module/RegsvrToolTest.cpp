// lyra-regsvr as a user runs it: its exit status and what it leaves in the
// registry file it is pointed at.

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "RegistryFixture.h"

namespace {

std::string BinDir() {
    const char* env = std::getenv("LYRA_BIN_DIR");
    return env && *env ? env : LYRA_BIN_DIR;
}

class RegsvrToolTest : public RegistryFixture {
protected:
    // The outcome of one run. The status is -1 if the tool could not be started or did not exit by
    // itself, which no expected status matches.
    struct Run {
        int status;
        std::string output;
    };
    Run Regsvr(const std::string& args) {
        // The assignment before the command sets the variable for the child process only and
        // points the tool at this test's registry file. The single quotes keep paths with spaces
        // whole, and 2>&1 brings error messages into the same output.
        const std::string command =
            "LYRA_REGISTRY='" + registryPath + "' '" + BinDir() + "/lyra-regsvr' " + args + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        Run run{-1, {}};
        if (!pipe)
            return run;
        char buffer[512];
        // Reads to the end before pclose, so the tool never waits on a full pipe. Longer lines
        // arrive in pieces and are joined.
        while (std::fgets(buffer, sizeof buffer, pipe))
            run.output += buffer;
        const int raw = pclose(pipe);
        // pclose answers a wait status, not the exit code: an exit with 5 typically arrives as
        // 0x0500, from which WEXITSTATUS takes the 5.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return run;
    }
    // Already quoted for the shell, so callers can put options or a second library beside it.
    std::string Library(const char* name) { return "'" + BinDir() + "/" + name + "'"; }
};

const char* const kStrumlineDoc = "CLSID\\{6BBFA6DF-8637-479C-8C39-07D2CAAADDEA}";
const char* const kSlurlineDoc = "CLSID\\{221527A8-99E3-435F-AF7F-9A60F7FBD70E}";

} // namespace

TEST_F(RegsvrToolTest, RegistersAndUnregistersBothLibraries) {
    Run r = Regsvr(Library("libStrumline.so"));
    EXPECT_EQ(r.status, 0) << r.output;
    r = Regsvr(Library("libSlurline.so"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("succeeded"), std::string::npos);
    // The tool ran as another process, so this also checks that its changes can be read back from
    // the file here.
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, kStrumlineDoc));
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, kSlurlineDoc));
    EXPECT_EQ(SubKeys(HKEY_LOCAL_MACHINE, "Software\\Meridian\\LYRA\\Plugins").size(), 2u);

    r = Regsvr("-u " + Library("libStrumline.so"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kStrumlineDoc));
    // Removing one plug-in leaves the other's classes alone.
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, kSlurlineDoc));

    // A second unregistration is refused: its plug-in key is gone.
    r = Regsvr("-u " + Library("libStrumline.so"));
    EXPECT_EQ(r.status, 5) << r.output;
    // This is the code of SELFREG_E_CLASS, passed on from the library's own unregistration.
    EXPECT_NE(r.output.find("0x80040201"), std::string::npos) << r.output;
}

// A registry file that cannot be read is never written, so a registration
// would be lost: it fails and names the file.
TEST_F(RegsvrToolTest, AnUnreadableRegistryFileFailsTheRegistration) {
    // The value zz is not a hexadecimal number, so the last line cannot be parsed.
    const std::string unreadable = "; LYRA registry\n[HKEY_CLASSES_ROOT\\CLSID]\n\"x\"=dword:zz\n";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // tool starts.
    std::ofstream(registryPath, std::ios::binary) << unreadable;
    // Unregistration has to fail in the same way as registration.
    for (const std::string& args : {Library("libStrumline.so"), "-u " + Library("libStrumline.so")}) {
        const Run r = Regsvr(args);
        EXPECT_EQ(r.status, 6) << args << "\n" << r.output;
        EXPECT_NE(r.output.find(registryPath), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("succeeded"), std::string::npos) << r.output;
    }
    std::ifstream in(registryPath, std::ios::binary);
    // Compared byte for byte: neither run may have rewritten the file, not even the part that does
    // parse.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), unreadable);
}

TEST_F(RegsvrToolTest, FailuresHaveTheirOwnStatusAndMessage) {
    const std::string notALibrary = dir + "/notes.txt";
    std::ofstream(notALibrary) << "not a library";
    // The status tells the stage reached: 1 for wrong arguments, 3 for a file that is missing or
    // does not load, 4 for a library that loads but lacks the entry point. libplatform.so serves
    // for the last, once in each direction, as the message names the function looked for.
    struct Case {
        std::string args;
        int status;
        const char* message;
    } cases[] = {
        {"", 1, "usage"},
        {"-x " + Library("libStrumline.so"), 1, "usage"},
        {Library("libStrumline.so") + " " + Library("libSlurline.so"), 1, "usage"},
        {"'" + dir + "/missing.so'", 3, "no such library file"},
        {"'" + notALibrary + "'", 3, "cannot be loaded"},
        {Library("libplatform.so"), 4, "has no entry point DllRegisterServer"},
        {"-u " + Library("libplatform.so"), 4, "has no entry point DllUnregisterServer"},
    };
    for (const auto& c : cases) {
        const Run r = Regsvr(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    }
    // None of them wrote anything.
    EXPECT_TRUE(SubKeys(HKEY_CLASSES_ROOT, "CLSID").empty());
}
