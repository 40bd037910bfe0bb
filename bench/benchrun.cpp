// benchrun INPUT FOLDER PROGRAM [ARGUMENTS...]
// Runs PROGRAM in FOLDER with INPUT as its standard input and its standard
// output discarded, then prints "SECONDS PEAK_KIB" for it: wall-clock time and
// peak resident memory.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: benchrun INPUT FOLDER PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int input = open(argv[1], O_RDONLY);
        int output = open("/dev/null", O_WRONLY);
        if (input < 0 || output < 0 || chdir(argv[2]) != 0)
            _exit(126);
        dup2(input, 0);
        dup2(output, 1);
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return 1;
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%.3f %ld\n", elapsed.count(), usage.ru_maxrss);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
