// Runs a built program as a user meets it: in a fresh temporary folder, with
// the bytes typed on standard input, or at a pseudo-terminal.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace harness {

// Name to contents of the regular files in the run's folder.
using Files = std::map<std::string, std::string>;

struct Options {
    // The program's arguments, after its name.
    std::vector<std::string> args;
    // For run: standard input is a pipe the harness holds open and never
    // writes, in place of the typed bytes, so that any read waits until the
    // watchdog.
    bool inputNeverWritten = false;
    // Called with the run's folder after the files are written: make a
    // subfolder, a link, anything the plain file map cannot say.
    std::function<void(const std::filesystem::path&)> prepare;
    // Extra "NAME=value" entries on top of the inherited environment.
    std::vector<std::string> env;
    // Resource limits for the program, each a resource (RLIMIT_AS,
    // RLIMIT_FSIZE, RLIMIT_STACK, ...) and its limit in bytes.
    std::vector<std::pair<decltype(RLIMIT_AS), long long>> limits;
    // Standard descriptors (0, 1, 2) the program starts with closed, as
    // some daemons and cron setups leave them.
    std::vector<int> closed;
    // The file mode creation mask the program starts with; -1 keeps the inherited one.
    int creationMask = -1;
    // Permissions count for the program even where the tests run as root:
    // it starts without root's power to override them.
    bool permissionsCount = false;
    // The program runs in a mount namespace of its own whose /dev is an empty
    // folder, as in a bare chroot or a container: not even /dev/null can be
    // opened. Needs what devicesCannotBeHidden() checks.
    bool noDevices = false;
    // System calls (SYS_ftruncate, say) refused to the program: each fails
    // with EPERM, by a seccomp filter set just before it starts. The numbers
    // are this machine's, whose calls the programs make, natively or through
    // an emulator.
    std::vector<long> refusedCalls;
    // The watchdog kills the program after this many seconds (four times as
    // many where the programs run under an emulator).
    double timeoutSeconds = 10;
};

struct Result {
    std::string out;
    std::string err;
    int status = -1;          // exit status, or 128 + signal number
    bool timedOut = false;    // the watchdog had to kill it
    Files files;              // regular files in the folder afterwards
    long long stdinRead = 0;  // bytes of standard input the program consumed
};

// Runs `program` with the options' arguments in a fresh folder holding
// `files`, with `typed` as its standard input (a regular file, so end of
// input comes after the last byte).
Result run(const std::string& program, const Files& files, const std::string& typed,
           const Options& options = {});

// Empty where the programs run natively. Where they run under an emulator
// (qemu-user, as make check-cross runs them), the reason that a test of this
// limit proves nothing there, for the test to skip with: the emulator takes
// address space of its own before the program starts, and sizes the
// program's stack itself.
std::string limitDefeatedByEmulator(decltype(RLIMIT_AS) resource);

// True where the tested programs are built for Windows and run under wine
// (make check-cross ARCH=windows): their console output, in Windows' text
// mode, ends its lines with CR LF, which run() gives back as LF.
bool programsRunOnWindows();

// What the programs under wine do not give, which tests of it need.
enum class Need {
    terminal,         // a pseudo-terminal that shows only the program's bytes, and its reads
    exactInputReads,  // standard input read no further than the program takes
};
// Empty where the programs give `need`; else the reason a test of it skips with.
std::string unavailable(Need need);

// Empty where a program can be run with Options::noDevices; else the reason
// it cannot (a mount namespace of its own needs root), for the test to skip with.
std::string devicesCannotBeHidden();

// The threads that `program`, at a pseudo-terminal in a fresh folder holding
// `files`, runs once it has shown `text` and waits for input; -1 where it
// does not come to that.
int threadsWhenWaiting(const std::string& program, const Files& files, const std::string& text,
                       const Options& options = {});
// The threads that a program of one thread runs, as threadsWhenWaiting
// counts them: the emulator's own too, where the programs run under one.
int threadsOfOneThread();

// A program running at a pseudo-terminal, driven like a person at a console.
// Output post-processing is off, so the screen holds the program's bytes as
// written plus the terminal's echo of what was typed.
class Terminal {
  public:
    explicit Terminal(const std::string& program, const Files& files = {},
                      const Options& options = {});
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Waits until `text` has appeared on the screen at or after the part
    // already matched by earlier calls.
    bool waitFor(const std::string& text, double seconds = 5);
    // Types `text` exactly as given; "\n" is Enter.
    void type(const std::string& text);
    // True once the program sits blocked reading the terminal; false if it
    // ends or keeps running past the deadline.
    bool waitingForInput(double seconds = 5);
    // The threads the program runs now, any of a sanitizer's or an
    // emulator's own among them; 0 once it has ended.
    int threads() const;
    // The program's memory that is in use now, in KiB (its resident set).
    long residentKiB() const;
    // The program's open descriptors, each with what it refers to: a file by its path.
    std::map<int, std::string> openFiles() const;
    // Waits for the program to end; true if it did within the time.
    bool exited(double seconds = 5);
    int status() const
    {
        return status_;
    }
    const std::string& screen() const
    {
        return screen_;
    }

  private:
    long statusValue(const std::string& field) const;
    void drain(int waitMillis);
    bool reap(bool block);

    std::filesystem::path root_;
    int master_ = -1;
    pid_t pid_ = -1;
    int status_ = -1;
    std::string screen_;
    std::size_t matched_ = 0;
};

}  // namespace harness
