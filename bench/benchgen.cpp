// Writes COUNT seeded pseudo-random whole numbers from LOW to HIGH, one a
// line, to standard output. The same arguments always give the same file.
// SHAPE, random by default, gives the awkward files a sort or a reader may
// stumble on: sorted, reversed, all equal, four distinct values, or long
// tokens (every number padded with zeros to 30 digits).
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: benchgen COUNT LOW HIGH SEED "
                             "[random|sorted|reversed|equal|few|long]\n");
        return 2;
    }
    long long count = std::atoll(argv[1]);
    long long low = std::atoll(argv[2]);
    long long high = std::atoll(argv[3]);
    std::mt19937_64 random(std::strtoull(argv[4], nullptr, 10));
    const char* shape = argc == 6 ? argv[5] : "random";
    auto span = static_cast<std::uint64_t>(high - low + 1);

    std::vector<long long> values(static_cast<std::size_t>(count));
    std::generate(values.begin(), values.end(),
                  [&] { return low + static_cast<long long>(random() % span); });
    if (std::strcmp(shape, "sorted") == 0)
        std::sort(values.begin(), values.end());
    else if (std::strcmp(shape, "reversed") == 0)
        std::sort(values.begin(), values.end(), std::greater<>());
    else if (std::strcmp(shape, "equal") == 0)
        std::fill(values.begin(), values.end(), values.empty() ? 0 : values[0]);
    else if (std::strcmp(shape, "few") == 0 && count >= 4) {
        // Four of the random values, so that the numbers are as long as in
        // the random file and only the sorting differs.
        const std::vector<long long> four(values.begin(), values.begin() + 4);
        std::transform(values.begin(), values.end(), values.begin(), [&](long long value) {
            return four[static_cast<std::uint64_t>(value - low) % 4];
        });
    }
    bool padded = std::strcmp(shape, "long") == 0;

    std::vector<char> block(1 << 20);
    std::size_t used = 0;
    for (long long value : values) {
        if (block.size() - used < 64) {
            std::fwrite(block.data(), 1, used, stdout);
            used = 0;
        }
        char* out = block.data() + used;
        if (padded) {
            char digits[32];
            char* end =
                std::to_chars(digits, digits + sizeof digits, value < 0 ? -value : value).ptr;
            if (value < 0)
                *out++ = '-';
            auto length = static_cast<std::size_t>(end - digits);
            out = std::fill_n(out, 30 - length, '0');
            out = std::copy(digits, end, out);
        } else {
            out = std::to_chars(out, block.data() + block.size(), value).ptr;
        }
        *out++ = '\n';
        used = static_cast<std::size_t>(out - block.data());
    }
    std::fwrite(block.data(), 1, used, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
