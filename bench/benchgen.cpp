// Writes COUNT seeded pseudo-random whole numbers from LOW to HIGH, one a
// line, to standard output. The same arguments always give the same file.
// SHAPE, random by default, gives the other files a sort or a reader may
// stumble on: sorted, reversed, all equal, two distinct values, long tokens
// (every number padded with zeros to 30 digits), normal (bell-shaped around
// the middle of the range, with a twentieth of the range as its standard
// deviation, so numbers of mixed lengths), and heavy (nine in ten one of 130
// values, the rest near one of them, at distances spread evenly over the
// powers of two from 2^0 to 2^23).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

long long normalValue(std::mt19937_64& random, double middle, double deviation);
long long heavyValue(std::mt19937_64& random, const std::vector<long long>& centres, long long low,
                     long long high);

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: benchgen COUNT LOW HIGH SEED "
                             "[random|sorted|reversed|equal|two|long|normal|heavy]\n");
        return 2;
    }
    long long count = std::atoll(argv[1]);
    long long low = std::atoll(argv[2]);
    long long high = std::atoll(argv[3]);
    std::mt19937_64 random(std::strtoull(argv[4], nullptr, 10));
    const char* shape = argc == 6 ? argv[5] : "random";
    auto span = static_cast<std::uint64_t>(high - low + 1);
    auto uniform = [&] { return low + static_cast<long long>(random() % span); };

    std::vector<long long> values(static_cast<std::size_t>(count));
    if (std::strcmp(shape, "normal") == 0) {
        const double middle = (static_cast<double>(low) + static_cast<double>(high)) / 2;
        const double deviation = (static_cast<double>(high) - static_cast<double>(low)) / 20;
        std::generate(values.begin(), values.end(), [&] {
            return std::clamp(normalValue(random, middle, deviation), low, high);
        });
    } else if (std::strcmp(shape, "heavy") == 0) {
        std::vector<long long> centres(130);
        std::generate(centres.begin(), centres.end(), uniform);
        std::generate(values.begin(), values.end(),
                      [&] { return heavyValue(random, centres, low, high); });
    } else {
        std::generate(values.begin(), values.end(), uniform);
    }
    if (std::strcmp(shape, "sorted") == 0)
        std::sort(values.begin(), values.end());
    else if (std::strcmp(shape, "reversed") == 0)
        std::sort(values.begin(), values.end(), std::greater<>());
    else if (std::strcmp(shape, "equal") == 0)
        std::fill(values.begin(), values.end(), values.empty() ? 0 : values[0]);
    else if (std::strcmp(shape, "two") == 0 && count >= 2) {
        // Two of the random values, so that the numbers are as long as in
        // the random file and only the sorting differs.
        const long long two[] = {values[0], values[1]};
        std::transform(values.begin(), values.end(), values.begin(), [&](long long value) {
            return two[static_cast<std::uint64_t>(value - low) % 2];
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

// A bell-shaped value: the sum of twelve uniform 32-bit draws has a standard
// deviation of 2^32 around 6 * 2^32 and no tail beyond six of them, which
// integer arithmetic gives alike everywhere (std::normal_distribution's
// values differ between standard libraries).
long long normalValue(std::mt19937_64& random, double middle, double deviation)
{
    std::int64_t sum = 0;
    for (int draw = 0; draw < 12; ++draw)
        sum += static_cast<std::int64_t>(random() >> 32);
    const double centred = static_cast<double>(sum - (std::int64_t{6} << 32));
    return std::llround(middle + centred * deviation / 4294967296.0);
}

// A value of the heavy shape, near one of `centres`.
long long heavyValue(std::mt19937_64& random, const std::vector<long long>& centres, long long low,
                     long long high)
{
    const long long centre = centres[random() % centres.size()];
    if (random() % 10 != 0)
        return centre;
    const auto power = static_cast<int>(random() % 23);
    const auto distance = static_cast<long long>((1ull << power) + random() % (1ull << power));
    return std::clamp(random() % 2 ? centre + distance : centre - distance, low, high);
}
