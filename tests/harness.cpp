// How harness.h runs a program: in a fresh folder with pipes and a watchdog, or
// at a pseudo-terminal.
#include "harness.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace fs = std::filesystem;

namespace harness {
namespace {

using Clock = std::chrono::steady_clock;

// Root overrides permissions by two capabilities; dropped from the bounding
// set before exec, the program starts without them.
bool dropsPermissionOverride(const Options& options)
{
    return options.permissionsCount && geteuid() == 0;
}

Clock::time_point deadlineAfter(double seconds)
{
    return Clock::now() +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

int millisUntil(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

void fail(const std::string& what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

void writeFile(const fs::path& path, const std::string& contents)
{
    std::ofstream file(path, std::ios::binary);
    file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!file.flush())
        throw std::runtime_error("cannot write " + path.string());
}

std::string readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// A fresh folder under the system's temporary folder, with the program's
// working folder "work" inside it and room beside it for the harness's own files.
fs::path makeRoot(const Files& files, const Options& options)
{
    std::string pattern = (fs::temp_directory_path() / "run-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        fail("mkdtemp");
    fs::path root = pattern;
    fs::create_directory(root / "work");
    for (const auto& [name, contents] : files)
        writeFile(root / "work" / name, contents);
    if (options.prepare)
        options.prepare(root / "work");
    return root;
}

Files regularFiles(const fs::path& folder)
{
    Files files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.symlink_status().type() == fs::file_type::regular) {
            // A file the program created with no permissions is still read.
            fs::permissions(entry.path(), fs::perms::owner_read, fs::perm_options::add);
            files[entry.path().filename().string()] = readFile(entry.path());
        }
    return files;
}

// Puts the calling process in a mount namespace of its own, its mounts
// private to it, with an empty folder over /dev. False if it cannot be made.
bool hideDevices()
{
    return unshare(CLONE_NEWNS) == 0 &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("none", "/dev", "tmpfs", MS_NOSUID | MS_NOEXEC, "size=4k,mode=0755") == 0;
}

// The seccomp filter that makes each of `calls` fail with EPERM and lets
// every other call through; empty where none is refused. Made before fork,
// for the child to set.
std::vector<sock_filter> filterRefusing(const std::vector<long>& calls)
{
    if (calls.empty())
        return {};
    std::vector<sock_filter> filter = {
        {BPF_LD | BPF_W | BPF_ABS, 0, 0, offsetof(seccomp_data, nr)}};
    for (long call : calls) {
        filter.push_back({BPF_JMP | BPF_JEQ | BPF_K, 0, 1, static_cast<std::uint32_t>(call)});
        filter.push_back({BPF_RET | BPF_K, 0, 0, SECCOMP_RET_ERRNO | EPERM});
    }
    filter.push_back({BPF_RET | BPF_K, 0, 0, SECCOMP_RET_ALLOW});
    return filter;
}

// In the child: everything after fork up to exec. Only async-signal-safe
// calls from here on, then exec or _exit.
[[noreturn]] void execInChild(const std::string& program, const fs::path& work,
                              const Options& options, std::vector<char*>& argv,
                              std::vector<char*>& envp, std::vector<sock_filter>& filter)
{
    if (options.noDevices && !hideDevices())
        _exit(126);
    for (const auto& [resource, bytes] : options.limits) {
        rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
        setrlimit(resource, &limit);
    }
    // Windows has no signal of the file size limit, which would end wine
    // itself: its programs meet the limit as a write that fails.
    if (programsRunOnWindows())
        signal(SIGXFSZ, SIG_IGN);
    for (int fd : options.closed)
        close(fd);
    if (options.creationMask >= 0)
        umask(static_cast<mode_t>(options.creationMask));
    if (dropsPermissionOverride(options) &&
        (prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0 ||
         prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) != 0))
        _exit(126);
    if (chdir(work.c_str()) != 0)
        _exit(126);
    // Last, so that only the program meets it; no_new_privs lets a user who
    // is not root set it.
    sock_fprog refusing{static_cast<unsigned short>(filter.size()), filter.data()};
    if (!filter.empty() && (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
                            prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &refusing) != 0))
        _exit(126);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
}

// The program's name, then the options' arguments.
std::vector<std::string> argumentsFor(const std::string& program, const Options& options)
{
    std::vector<std::string> args = {program};
    args.insert(args.end(), options.args.begin(), options.args.end());
    return args;
}

// The inherited environment with the options' entries added or replaced.
std::vector<std::string> environmentFor(const Options& options)
{
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        bool replaced = false;
        for (const auto& extra : options.env)
            if (text.substr(0, text.find('=') + 1) == extra.substr(0, extra.find('=') + 1))
                replaced = true;
        if (!replaced)
            env.push_back(text);
    }
    env.insert(env.end(), options.env.begin(), options.env.end());
    return env;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (auto& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The seconds the process `pid` has spent waiting for a processor while it
// could have run, as the scheduler counts them; 0 where it does not say.
double secondsWaitingForProcessor(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/schedstat");
    unsigned long long runningNanoseconds = 0;
    unsigned long long waitingNanoseconds = 0;
    if (!(file >> runningNanoseconds >> waitingNanoseconds))
        return 0;
    return static_cast<double>(waitingNanoseconds) / 1e9;
}

// When the watchdog ends the program `pid`, started at `started` and allowed
// `seconds` of its own: on a busy machine, the time it waited for a processor
// is not its own, and a program that hangs, busy or blocked, uses its time
// all the same. A fixed span of wall-clock time would end a program that
// works, the busier the machine, the sooner.
Clock::time_point deadlineFor(pid_t pid, Clock::time_point started, double seconds)
{
    return started + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(seconds + secondsWaitingForProcessor(pid)));
}

int decodeStatus(int waitStatus)
{
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus))
        return 128 + WTERMSIG(waitStatus);
    return -1;
}

// Reads whatever `fd` has now into `into`; false once it is at its end.
bool readAvailable(int fd, std::string& into)
{
    char buffer[65536];
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
        into.append(buffer, static_cast<std::size_t>(got));
        return true;
    }
    return got < 0 && (errno == EINTR || errno == EAGAIN);
}

// Windows' console line ends as the harness gives them back: a CR LF as LF.
std::string withoutCarriageReturns(std::string text)
{
    std::string::size_type kept = 0;
    for (std::string::size_type i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            text[kept++] = text[i];
    text.resize(kept);
    return text;
}

}  // namespace

Result run(const std::string& program, const Files& files, const std::string& typed,
           const Options& options)
{
    fs::path root = makeRoot(files, options);
    int neverWritten[2] = {-1, -1};
    int input = -1;
    if (options.inputNeverWritten) {
        if (pipe2(neverWritten, O_CLOEXEC) == 0)
            input = neverWritten[0];
    } else {
        writeFile(root / "stdin", typed);
        input = open((root / "stdin").c_str(), O_RDONLY | O_CLOEXEC);
    }
    int outPipe[2];
    int errPipe[2];
    if (input < 0 || pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
        fail("run setup");
    std::vector<std::string> args = argumentsFor(program, options);
    std::vector<char*> argv = pointersTo(args);
    std::vector<std::string> env = environmentFor(options);
    std::vector<char*> envp = pointersTo(env);
    std::vector<sock_filter> filter = filterRefusing(options.refusedCalls);

    pid_t pid = fork();
    if (pid < 0)
        fail("fork");
    if (pid == 0) {
        setpgid(0, 0);
        dup2(input, 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        execInChild(program, root / "work", options, argv, envp, filter);
    }
    // Set here too, so that the group exists before the watchdog may kill it.
    setpgid(pid, pid);
    close(outPipe[1]);
    close(errPipe[1]);

    Result result;
    // An emulated program runs many times slower, the more so on a busy
    // machine: the watchdog, there only to end a program that hangs, waits
    // longer for it.
    const bool emulated = *CONSOLESUITE_EMULATOR != '\0';
    const auto started = Clock::now();
    const double allowed = options.timeoutSeconds * (emulated ? 4 : 1);
    auto deadline = deadlineAfter(allowed);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int openPipes = 2;
    while (openPipes > 0) {
        int ready = poll(fds, 2, millisUntil(deadline));
        if (ready == 0 && Clock::now() < (deadline = deadlineFor(pid, started, allowed)))
            continue;
        if (ready == 0) {
            result.timedOut = true;
            kill(-pid, SIGKILL);
            break;
        }
        for (int i = 0; i < 2; ++i)
            if (fds[i].fd >= 0 && fds[i].revents && !readAvailable(fds[i].fd, *sinks[i])) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --openPipes;
            }
    }
    for (auto& fd : fds)
        if (fd.fd >= 0)
            close(fd.fd);
    // Anything it left behind in its group is killed once it has ended, but
    // before it is reaped: until then its number, and so its group's, cannot
    // be given to a process of another run on a busy machine.
    siginfo_t ended{};
    while (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    kill(-pid, SIGKILL);
    int waitStatus = 0;
    while (waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    result.status = decodeStatus(waitStatus);
    if (!options.inputNeverWritten)
        result.stdinRead = lseek(input, 0, SEEK_CUR);
    close(input);
    if (neverWritten[1] >= 0)
        close(neverWritten[1]);
    result.files = regularFiles(root / "work");
    fs::remove_all(root);
    if (programsRunOnWindows()) {
        result.out = withoutCarriageReturns(result.out);
        result.err = withoutCarriageReturns(result.err);
    }
    return result;
}

std::string limitDefeatedByEmulator(decltype(RLIMIT_AS) resource)
{
    const char* emulator = CONSOLESUITE_EMULATOR;
    if (*emulator == '\0')
        return "";
    const std::string runUnder = std::string("the programs run under ") + emulator;
    if (resource == RLIMIT_AS)
        return runUnder + ", which needs more address space of its own than the limit allows";
    if (resource == RLIMIT_STACK)
        return runUnder + ", which sizes their stack itself";
    return "";
}

bool programsRunOnWindows()
{
    return std::string_view(CONSOLESUITE_PROGRAMS_SYSTEM) == "Windows";
}

std::string unavailable(Need need)
{
    if (!programsRunOnWindows())
        return "";
    const std::string runUnder = std::string("the programs run under ") + CONSOLESUITE_EMULATOR;
    switch (need) {
    case Need::terminal:
        return runUnder + ", which redraws its console on the terminal with escape sequences, "
                          "and whose own reads /proc shows";
    case Need::exactInputReads:
        return runUnder + ", where Windows reads standard input ahead and does not give it back";
    }
    return "";
}

std::string devicesCannotBeHidden()
{
    pid_t pid = fork();
    if (pid < 0)
        fail("fork");
    if (pid == 0)
        _exit(hideDevices() ? 0 : errno);
    int waitStatus = 0;
    while (waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0)
        return "";
    return std::string("an empty /dev in a mount namespace of its own cannot be made here: ") +
           std::strerror(WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : EINVAL);
}

Terminal::Terminal(const std::string& program, const Files& files, const Options& options)
    : root_(makeRoot(files, options))
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        fail("pseudo-terminal");
    std::string slaveName = ptsname(master_);
    std::vector<std::string> args = argumentsFor(program, options);
    std::vector<char*> argv = pointersTo(args);
    std::vector<std::string> env = environmentFor(options);
    std::vector<char*> envp = pointersTo(env);
    std::vector<sock_filter> filter = filterRefusing(options.refusedCalls);

    pid_ = fork();
    if (pid_ < 0)
        fail("fork");
    if (pid_ == 0) {
        setsid();
        int slave = open(slaveName.c_str(), O_RDWR);  // becomes the controlling terminal
        termios mode;
        tcgetattr(slave, &mode);
        mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        tcsetattr(slave, TCSANOW, &mode);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        if (slave > 2)
            close(slave);
        execInChild(program, root_ / "work", options, argv, envp, filter);
    }
}

Terminal::~Terminal()
{
    if (pid_ > 0 && status_ < 0) {
        kill(-pid_, SIGKILL);
        kill(pid_, SIGKILL);
        reap(true);
    }
    close(master_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void Terminal::drain(int waitMillis)
{
    pollfd fd{master_, POLLIN, 0};
    while (poll(&fd, 1, waitMillis) > 0 && (fd.revents & POLLIN) && readAvailable(master_, screen_))
        waitMillis = 0;
}

bool Terminal::reap(bool block)
{
    if (status_ >= 0)
        return true;
    int waitStatus = 0;
    if (waitpid(pid_, &waitStatus, block ? 0 : WNOHANG) != pid_)
        return false;
    status_ = decodeStatus(waitStatus);
    return true;
}

bool Terminal::waitFor(const std::string& text, double seconds)
{
    auto deadline = deadlineAfter(seconds);
    for (;;) {
        auto found = screen_.find(text, matched_);
        if (found != std::string::npos) {
            matched_ = found + text.size();
            return true;
        }
        if (Clock::now() >= deadline)
            return false;
        drain(std::min(50, millisUntil(deadline)));
        if (reap(false))
            drain(0);
    }
}

void Terminal::type(const std::string& text)
{
    if (write(master_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        fail("type");
}

bool Terminal::waitingForInput(double seconds)
{
    auto deadline = deadlineAfter(seconds);
    std::string syscallFile = "/proc/" + std::to_string(pid_) + "/syscall";
    for (;;) {
        drain(0);
        if (reap(false))
            return false;
        // A process blocked in read(0, ...) shows the number of read and a
        // first argument of 0.
        std::ifstream file(syscallFile);
        std::string number;
        std::string firstArgument;
        file >> number >> firstArgument;
        if (number == std::to_string(SYS_read) && firstArgument == "0x0") {
            drain(20);
            return true;
        }
        if (Clock::now() >= deadline)
            return false;
        usleep(10000);
    }
}

int threadsWhenWaiting(const std::string& program, const Files& files, const std::string& text,
                       const Options& options)
{
    Terminal terminal(program, files, options);
    if (!terminal.waitFor(text) || !terminal.waitingForInput())
        return -1;
    return terminal.threads();
}

int threadsOfOneThread()
{
    // qemu-user runs a thread of its own, for its read-copy-update work,
    // beside each program's.
    return *CONSOLESUITE_EMULATOR == '\0' ? 1 : 2;
}

int Terminal::threads() const
{
    return static_cast<int>(statusValue("Threads:"));
}

long Terminal::residentKiB() const
{
    return statusValue("VmRSS:");
}

// The number after `field` in the program's /proc status; 0 where there is none.
long Terminal::statusValue(const std::string& field) const
{
    std::ifstream file("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(file, line);)
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(field.size()));
    return 0;
}

std::map<int, std::string> Terminal::openFiles() const
{
    std::map<int, std::string> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid_) + "/fd", error))
        files[std::stoi(entry.path().filename().string())] =
            fs::read_symlink(entry.path(), error).string();
    return files;
}

bool Terminal::exited(double seconds)
{
    auto deadline = deadlineAfter(seconds);
    while (!reap(false)) {
        drain(std::min(20, millisUntil(deadline)));
        if (Clock::now() >= deadline)
            return false;
    }
    drain(0);
    return true;
}

}  // namespace harness
