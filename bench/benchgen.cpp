// Writes COUNT seeded pseudo-random whole numbers from LOW to HIGH, one a
// line, to standard output. The same arguments always give the same file.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: benchgen COUNT LOW HIGH SEED\n");
        return 2;
    }
    long long count = std::atoll(argv[1]);
    long long low = std::atoll(argv[2]);
    long long high = std::atoll(argv[3]);
    std::mt19937_64 random(std::strtoull(argv[4], nullptr, 10));
    auto span = static_cast<std::uint64_t>(high - low + 1);

    std::vector<char> block(1 << 20);
    std::size_t used = 0;
    for (long long i = 0; i < count; ++i) {
        if (block.size() - used < 32) {
            std::fwrite(block.data(), 1, used, stdout);
            used = 0;
        }
        long long value = low + static_cast<long long>(random() % span);
        char* end = std::to_chars(block.data() + used, block.data() + block.size(), value).ptr;
        *end++ = '\n';
        used = static_cast<std::size_t>(end - block.data());
    }
    std::fwrite(block.data(), 1, used, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
