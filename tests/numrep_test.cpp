// numrep run from outside: a data file in a fresh folder, the report it
// leaves in output.txt, and what it says on the console when it cannot work.
#include "datafiles.h"
#include "harness.h"
#include "reference.h"
#include "sessions.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using reference::pause;
using reference::Values;
using reference::numrep::noNumbers;
using reference::numrep::referenceReport;
using reference::numrep::report;

// What numrep says, before its pause, when it cannot work.
const std::string& cannotOpenData = reference::numrep::cannotOpen;
const std::string cannotOpenOutput = "Cannot open output.txt.  Program ending\n\n";
const std::string cannotWriteOutput = "Cannot write output.txt.  Program ending\n\n";

harness::Result runWithData(const std::string& data, const harness::Options& options = {})
{
    return harness::run(PROGRAM, {{"numrepin.txt", data}}, "", options);
}

void expectReport(const harness::Result& run, const std::string& expected)
{
    harness::expectEndedCleanly(run);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.stdinRead, 0) << "a successful run must not wait for Enter";
    EXPECT_EQ(run.files.at("output.txt"), expected);
}

TEST(NumrepReport, ExampleIsWrittenExactly)
{
    expectReport(runWithData("5 3 5\n"),
                 "The values read are:\n5 3 5 \n\n\nAverage of values is 4\n\n\n"
                 "The sorted result is:\n3 5 5 \n\n\nThe median of the values is: 5\n\n\n"
                 "The mode of the values is 5 which occurs 2 times\n\n"
                 " Total of 3 items in the array and vector\n\n\nProgram Over");
}

TEST(NumrepReport, BlocksWrapAfterFifteenNumbers)
{
    expectReport(runWithData("15 14 13 12 11 10 9 8 7 6 5 4 3 2 1"),
                 "The values read are:\n15 14 13 12 11 10 9 8 7 6 5 4 3 2 1 \n\n\n\n"
                 "Average of values is 8\n\n\n"
                 "The sorted result is:\n1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 \n\n\n\n"
                 "The median of the values is: 8\n\n\n"
                 "The mode of the values is 1 which occurs 1 times\n\n"
                 " Total of 15 items in the array and vector\n\n\nProgram Over");
    expectReport(runWithData("16\n15\n14\n13\n12\n11\n10\n9\n8\n7\n6\n5\n4\n3\n2\n-1\n"),
                 "The values read are:\n16 15 14 13 12 11 10 9 8 7 6 5 4 3 2 \n-1 \n\n\n"
                 "Average of values is 8\n\n\n"
                 "The sorted result is:\n-1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 \n16 \n\n\n"
                 "The median of the values is: 8\n\n\n"
                 "The mode of the values is -1 which occurs 1 times\n\n"
                 " Total of 16 items in the array and vector\n\n\nProgram Over");
}

TEST(NumrepReport, Figures)
{
    struct Row {
        std::string data;
        std::int64_t average, median;
        std::int32_t mode;
        std::size_t occurrences;
    };
    const Row rows[] = {
        {"7", 7, 7, 7, 1},
        {"2 1 2 2", 1, 2, 2, 3},    // the longest run is the last
        {"2 2 1 1", 1, 1, 1, 2},    // equal runs: the smaller value wins
        {"9 -4 3 8", 4, 5, -4, 1},  // all distinct: the smallest value
        {"4 1 3 2", 2, 2, 1, 1},    // even count: (2 + 3) / 2
        {"-2 -1", -1, -1, -2, 1},   // -3 / 2 truncates toward zero
        {"3 4", 3, 3, 3, 1},        // 7 / 2
        {"-3 -4", -3, -3, -4, 1},   // -7 / 2
        {"4 -4", 0, 0, -4, 1},      // a total of zero is still a report
        {"2147483647 2147483647 2147483646", 2147483646, 2147483647, 2147483647, 2},
        {"2147483647 2147483647", 2147483647, 2147483647, 2147483647, 2},
        {"-2147483648 -2147483648 -2147483647 -2147483647", -2147483647, -2147483647, INT32_MIN, 2},
        {"-2147483648 -2147483648", INT32_MIN, INT32_MIN, INT32_MIN, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.data);
        Values values = datafiles::referenceRead(row.data);
        expectReport(runWithData(row.data),
                     report(values, row.average, row.median, row.mode, row.occurrences));
    }
}

// The report of a long data file, read as `values`, is written whole.
void expectLongReport(const std::string& data, const Values& values)
{
    auto run = runWithData(data);
    harness::expectEndedCleanly(run);
    EXPECT_TRUE(run.files.at("output.txt") == referenceReport(values));  // too long to print a diff
}

TEST(NumrepReading, StopsWhereNoNumberStands)
{
    struct Row {
        std::string data;
        Values values;
    };
    const Row rows[] = {
        {"3 7 x 9", {3, 7}},
        {"5-3", {5, -3}},
        {"010 +4 -007", {10, 4, -7}},
        {"1\n2 3\t4\r\n5\v6\f7", {1, 2, 3, 4, 5, 6, 7}},
        {"  \n\n 8", {8}},
        {"3.5 4", {3}},
        {"12abc 7", {12}},
        {"6 - 5", {6}},
        {"6 +", {6}},
        {"6+-1", {6}},
        {"2147483647 -2147483648 2147483648 1", {2147483647, -2147483648}},
        {"1 -2147483649 1", {1}},
        {"1 " + std::string(1000, '0') + "2 99999999999999999999 5", {1, 2}},
        {std::string("4 \0 5", 5), {4}},
        // Numbers longer than the sixteen bytes the reader first looks at,
        // every length with both signs, and a bad token after a full line.
        {"7 " + std::string(300, '0') + "123456789 -" + std::string(200, '0') + "42 5",
         {7, 123456789, -42, 5}},
        {"1 22 333 4444 55555 666666 7777777 88888888 999999999 -1 -22 -333 -4444",
         {1, 22, 333, 4444, 55555, 666666, 7777777, 88888888, 999999999, -1, -22, -333, -4444}},
        {"11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 2x 27 28 29 30 31 32 33 34 35 36 37",
         {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 2}},
        {"11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 + 27 28 29 30 31 32 33 34 35 36 37",
         {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
        {"11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 2147483648 27 28 29 30 31 32 33 34",
         {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
        {"11 12 13 14 15 16 17 18 19 20 21 22 23 24 25-26-27-28-29-30-31-32-33-34-35-36-x",
         {11, 12, 13,  14,  15,  16,  17,  18,  19,  20,  21,  22,  23,
          24, 25, -26, -27, -28, -29, -30, -31, -32, -33, -34, -35, -36}},
        // Lengths that change from one number to the next, ten digits beside one.
        {"1 -1000000000 22 2147483647 -3 1234567890 +5 -2147483648 0",
         {1, -1000000000, 22, 2147483647, -3, 1234567890, 5, INT32_MIN, 0}},
        // Signs and the bytes between '+' and '9' inside a number, among its
        // last eight digits and before them.
        {"3 1,5 2", {3, 1}},
        {"4/2 4", {4}},
        {"2 +.5", {2}},
        {"1-23456789 5 12345678-9 6", {1, -23456789, 5, 12345678, -9, 6}},
        // A byte below the blank after a number, which is no blank.
        {"7 12\x01 5", {7, 12}},
        // Zeros in front, to about the sixteen bytes first looked at.
        {"0000000000000042 -000000000000042 00000000000000042 000000000000000 00000000001",
         {42, -42, 42, 0, 1}},
    };
    // Each alone, and after a read block of one-digit numbers, where the
    // numbers of the next block are taken byte by byte.
    std::string oneDigitNumbers;
    Values oneDigitValues;
    for (int i = 0; i < 40000; ++i) {
        oneDigitNumbers += {static_cast<char>('0' + i % 10), '\n'};
        oneDigitValues.push_back(i % 10);
    }
    for (const auto& row : rows) {
        SCOPED_TRACE(row.data);
        expectReport(runWithData(row.data), referenceReport(row.values));
        Values values = oneDigitValues;
        values.insert(values.end(), row.values.begin(), row.values.end());
        expectLongReport(oneDigitNumbers + row.data, values);
    }
}

TEST(NumrepReading, AgreesWithStreamExtractionOnRandomFiles)
{
    std::mt19937 random(20261221);
    for (int i = 0; i < 300; ++i) {
        std::string data = datafiles::randomDataFile(random);
        Values values = datafiles::referenceRead(data);
        if (values.empty())
            continue;
        SCOPED_TRACE("file " + std::to_string(i) + ": " + data);
        ASSERT_EQ(runWithData(data).files.at("output.txt"), referenceReport(values));
    }
}

// Two million one-digit numbers: they cross many read blocks, and their
// report fills the write buffer many times over.
TEST(NumrepReading, ManyShortNumbersKeepTheirOrder)
{
    std::mt19937 random(20261225);
    std::string data;
    for (int i = 0; i < 2000000; ++i)
        data += {static_cast<char>('0' + random() % 10), '\n'};
    const auto values = datafiles::referenceRead(data);
    expectLongReport(data, values);
}

TEST(NumrepReading, NumbersCutByTheReadBlocksAreWhole)
{
    // Long runs of blanks and leading zeros put numbers and signs across
    // every offset of the program's read blocks; so do short numbers of
    // mixed lengths, which are taken byte by byte.
    std::string data;
    std::string shortNumbers;
    const char* const separators[] = {" +", " -", "\n", "\n"};
    for (int i = 0; i < 400000; ++i) {
        data += std::string(i % 7 + (i % 3 ? 0 : 1), ' ') + (i % 3 ? "-" : "") +
                std::string(i % 5, '0') + std::to_string(std::int64_t{i} * 7919 % 100003);
        const std::string number = std::to_string(std::int64_t{i} * 7919 % 991);
        shortNumbers += separators[i % 4] + number;
    }
    for (const auto& text : {data, shortNumbers}) {
        auto values = datafiles::referenceRead(text);
        ASSERT_EQ(values.size(), 400000u);
        expectLongReport(text, values);
    }
}

std::string asData(const Values& values)
{
    std::string data;
    for (std::int32_t value : values)
        data += std::to_string(value) + " ";
    return data;
}

// `count` values for one path of the sort: random ones from `low` up to
// `low + spread`, `times` values `equal` and one `lone`, each in a part of
// the range of its own, all shuffled, and the unique `extreme` in second
// place, where the scan for the smallest and the largest value begins.
Values forSortPath(int count, std::int64_t low, std::int64_t spread, std::int32_t equal, int times,
                   std::int32_t lone, std::int32_t extreme)
{
    std::mt19937 random(static_cast<unsigned>(count));
    std::uniform_int_distribution<std::int64_t> pick(low, low + spread - 1);
    Values values(static_cast<std::size_t>(times), equal);
    values.push_back(lone);
    while (values.size() + 1 < static_cast<std::size_t>(count))
        values.push_back(static_cast<std::int32_t>(pick(random)));
    std::shuffle(values.begin(), values.end(), random);
    values.insert(values.begin() + 1, extreme);
    return values;
}

// The values where a writer of decimal numbers goes wrong, by kind, each
// with its negative: the edges of every length, the ends of the range, every
// first one or two digits of every length, and runs of 9s and of 0s below
// them, where a fixed-point fraction is nearest to carrying into the digit
// above or dropping below it.
std::vector<std::pair<std::string, Values>> valuesHardToWrite()
{
    std::vector<std::pair<std::string, Values>> rows = {
        {"zero and one", {0, 1}},
        {"the ends of the range", {INT32_MAX, INT32_MAX - 1, INT32_MIN + 1}},
        {"lengths that change from one value to the next",
         {7, 1000000000, 42, 99999999, 100, 5, 2147483647, 10, 123456789, 99, 1000}},
    };
    Values powers;
    for (std::int64_t power = 10; power <= 1000000000; power *= 10)
        for (std::int64_t near : {power - 1, power, power + 1})
            powers.push_back(static_cast<std::int32_t>(near));
    rows.emplace_back("each power of ten and its neighbours", powers);
    for (std::int64_t below = 1; below <= 100000000; below *= 10) {
        // Every first one or two digits of the length, then 9s, or 0s and a 1.
        Values heads;
        for (std::int64_t head = 1; head <= 99 && head * below <= INT32_MAX; ++head)
            for (std::int64_t value : {head * below + below - 1, head * below + (below > 1)})
                if (value <= INT32_MAX)
                    heads.push_back(static_cast<std::int32_t>(value));
        rows.emplace_back("first digits over " + std::to_string(below), heads);
    }
    for (auto& [name, values] : rows)
        for (std::size_t i = 0, size = values.size(); i < size; ++i)
            values.push_back(-values[i]);
    rows.push_back({"the most negative", {INT32_MIN}});
    return rows;
}

// Each of them is written as the stream writes it, in the values as read and
// in the sorted ones, all in one run: alone, and each followed by a value of
// ten digits, so that the lengths in the values as read are mixed.
TEST(NumrepReport, ValuesHardToWriteAreWrittenAsTheStreamWritesThem)
{
    const auto rows = valuesHardToWrite();
    for (const bool mixed : {false, true}) {
        SCOPED_TRACE(mixed ? "each followed by a value of ten digits" : "alone");
        Values values;
        for (const auto& [name, row] : rows)
            for (std::int32_t value : row) {
                values.push_back(value);
                if (mixed)
                    values.push_back(1000000007);
            }
        auto run = runWithData(asData(values));
        harness::expectEndedCleanly(run);
        const std::string& written = run.files.at("output.txt");
        EXPECT_TRUE(written == referenceReport(values)) << "the report differs";

        // Each value's own text in the block of the values as read, to name
        // those written wrong.
        const std::string heading = "The values read are:\n";
        ASSERT_EQ(written.compare(0, heading.size(), heading), 0);
        std::size_t at = heading.size();
        auto nextText = [&] {
            const std::size_t end = written.find_first_of(" \n", at);
            EXPECT_NE(end, std::string::npos);
            std::string text = written.substr(at, end - at);
            at = written.find_first_not_of(" \n", end);
            return text;
        };
        for (const auto& [name, row] : rows) {
            SCOPED_TRACE(name);
            for (std::int32_t value : row) {
                ASSERT_NE(at, std::string::npos);
                EXPECT_EQ(nextText(), std::to_string(value));
                if (mixed) {
                    EXPECT_EQ(nextText(), "1000000007");
                }
            }
        }
    }
}

// Sorted numbers close together, as those of a large file are, share their
// first digits with the number before them, which are then copied: each row
// is a run of neighbours, read in a shuffled order, whose digits before the
// last four change, in length too, cross zero, or reach an end of the range.
TEST(NumrepReport, SortedNumbersCloseTogetherAreWrittenAsTheStreamWritesThem)
{
    struct Row {
        std::string name;
        std::int64_t first, last;
    };
    const Row rows[] = {
        {"across zero, with fewer than five digits", -25000, 25000},
        {"first digits of one length and of two", 99980000, 100020000},
        {"negatives whose first digits change length", -100020000, -99980000},
        {"the largest", std::int64_t{INT32_MAX} - 30000, INT32_MAX},
        {"the smallest", INT32_MIN, std::int64_t{INT32_MIN} + 30000},
    };
    std::mt19937 random(28);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Values values;
        for (std::int64_t value = row.first; value <= row.last; ++value)
            values.push_back(static_cast<std::int32_t>(value));
        std::shuffle(values.begin(), values.end(), random);
        expectLongReport(asData(values), values);
    }
}

// Each way the sort can take a range, at the top and in the buckets it splits
// a range into: a bucket of one value, one of only equal values, one that
// is split again, and one that is mostly one value.
TEST(NumrepSort, EveryPathAgreesWithTheReference)
{
    struct Row {
        std::string path;
        int count;
        std::int64_t low, spread;
        std::int32_t equal;
        int times;
        std::int32_t lone, largest, smallest;
    };
    constexpr std::int32_t min = INT32_MIN;
    constexpr std::int32_t max = INT32_MAX;
    // clang-format off
    const Row rows[] = {
        {"counting", 1000, 0, 200, 300, 65, 350, 400, -100},
        {"through the scratch area", 1000, -500000000, 500000000, 200000000, 65, 300000000,
         500000000, -1000000000},
        {"split, the buckets by insertion", 200, -2000000000, 2000000000, 500000000, 65,
         1000000000, max, min},
        {"split, one bucket split again", 170, min + 1, 30000000, 500000000, 65, 1000000000, max,
         min},
        {"split, the buckets through the scratch area", 300000, min + 1, max, 1000000000, 65,
         1500000000, max, min},
        {"split, one bucket split again and its buckets through the scratch area", 300000,
         min + 1, 1 << 27, 1000000000, 65, 1500000000, max, min},
        {"mostly one value, the rest spread around it", 80000, 7000000 - (1 << 23), 1 << 24,
         7000000, 72000, 7000001, max, min},
        {"split, a bucket mostly one value", 300000, min + 1, 4294967294, 1000000000, 100000,
         1500000000, max, min},
    };
    // clang-format on
    std::vector<std::pair<std::string, Values>> cases = {
        {"65 values, the largest second", {1, 100}},
        {"65 values, the smallest second", {1, -100}},
        {"71 values, a bucket of one", {0}},
        {"the values that tell one value most common, and the mode another", {}},
        {"more than 2^24 values, which the copy deals by their top digit", {}},
    };
    for (std::int32_t i = 2; i <= 64; ++i) {
        cases[0].second.push_back(i);
        cases[1].second.push_back(i);
    }
    cases[2].second.insert(cases[2].second.end(), 39, -2000000000);
    cases[2].second.push_back(2000000000);
    cases[2].second.insert(cases[2].second.end(), 29, 0);
    cases[2].second.push_back(-2000000000);
    // Of 80000 values, the sixteen evenly spaced that tell which value a range
    // holds mostly are all 7, which stands no more often; 12345 stands 304 times.
    for (std::int32_t i = 0; i < 80000; ++i) {
        std::int32_t value = i * 26843 - 1000000000;  // distinct, over half the range
        if (i % 5000 == 0)
            value = 7;
        else if (i % 5000 < 20)
            value = 12345;
        cases[3].second.push_back(value);
    }
    std::mt19937 random(35);
    std::uniform_int_distribution<std::int32_t> pick(0, 99999);
    for (int i = 0; i < (1 << 24) + 7; ++i)
        cases[4].second.push_back(pick(random));
    for (const auto& row : rows)
        for (std::int32_t extreme : {row.largest, row.smallest})
            cases.emplace_back(row.path + ", " + (extreme == row.largest ? "largest" : "smallest") +
                                   " second",
                               forSortPath(row.count, row.low, row.spread, row.equal, row.times,
                                           row.lone, extreme));
    for (const auto& [name, values] : cases) {
        SCOPED_TRACE(name);
        auto run = runWithData(asData(values));
        harness::expectEndedCleanly(run);
        EXPECT_TRUE(run.files.at("output.txt") == referenceReport(values));
    }
}

// Where the sort splits the values into buckets, the mode is found bucket by
// bucket: of runs of equal length, in buckets far apart or in one, the
// smallest value still wins, and a longer run in a later bucket beats it.
TEST(NumrepSort, TheModeOfSplitValuesIsTheFirstOfTheLongestRuns)
{
    struct Row {
        std::string name;
        std::vector<std::pair<std::int32_t, int>> repeated;  // a value and how often it stands
    };
    const Row rows[] = {
        {"every value once", {}},
        {"two runs of three in the first and the last bucket", {{-2000000000, 3}, {2000000000, 3}}},
        {"two runs of three in one bucket", {{1000, 3}, {1001, 3}}},
        {"a longer run in the last bucket", {{-2000000000, 3}, {2000000000, 4}}},
    };
    std::mt19937 random(29);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Distinct values over the whole range, many more than one bucket holds.
        Values values;
        for (std::int64_t value = INT32_MIN + 7; value < INT32_MAX - 14000; value += 14000)
            values.push_back(static_cast<std::int32_t>(value));
        for (const auto& [value, times] : row.repeated)
            values.insert(values.end(), static_cast<std::size_t>(times), value);
        std::shuffle(values.begin(), values.end(), random);
        expectLongReport(asData(values), values);
    }
}

void makeOutputAFolder(const std::filesystem::path& folder)
{
    std::filesystem::create_directory(folder / "output.txt");
}

void makeOutputTheFullDevice(const std::filesystem::path& folder)
{
    std::filesystem::create_symlink("/dev/full", folder / "output.txt");
}

// Makes output.txt a pipe (a FIFO) with a reader of its own, which reads
// the first `bytes` of the report and goes; with -1 it reads none and keeps
// the pipe open for ten seconds.
void makeOutputAPipeReadFor(const std::filesystem::path& folder, long bytes)
{
    const std::string fifo = (folder / "output.txt").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The reader is a grandchild, so that no child of the tests is left to reap.
    const pid_t child = fork();
    if (child == 0) {
        if (fork() == 0) {
            alarm(10);
            const int fd = open(fifo.c_str(), O_RDONLY);
            char buffer[4096];
            for (long left = bytes; left > 0;) {
                const ssize_t got = read(fd, buffer, std::min<long>(left, sizeof buffer));
                if (got <= 0)
                    break;
                left -= got;
            }
            if (bytes < 0)
                sleep(10);
        }
        _exit(0);
    }
    waitpid(child, nullptr, 0);
}

harness::Options preparedBy(std::function<void(const std::filesystem::path&)> prepare)
{
    harness::Options options;
    options.prepare = std::move(prepare);
    return options;
}

// A report far larger than the file size limit it is written under.
const std::string manyNumbers = [] {
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "123456 ";
    return text;
}();

harness::Options fileSizeLimit(long long bytes)
{
    harness::Options options;
    options.limits = {{RLIMIT_FSIZE, bytes}};
    return options;
}

// The same, for a user for whom permissions count (root too, without its power
// to override them) and whose umask of 0777 has output.txt created with no
// permissions, so that it cannot be opened again by name.
harness::Options fileSizeLimitForUnwritableReport(long long bytes)
{
    harness::Options options = fileSizeLimit(bytes);
    options.creationMask = 0777;
    options.permissionsCount = true;
    return options;
}

// As many values as give a report of whole 4 KiB blocks and `beyond` bytes
// more, taken in turn from `cycle`, so that a block reserved beyond the
// report's end, or one short of it, shows. (A report whose average, median
// and mode take an odd number of digits in all always has an odd length:
// hence no row of 7s or of zeros alone for whole blocks.)
std::string numbersFillingBlocks(const Values& cycle, std::size_t beyond)
{
    Values values = {cycle[0]};
    for (std::size_t missing = 0;
         (missing = (4096 + beyond - referenceReport(values).size() % 4096) % 4096) != 0 &&
         values.size() < 100000;) {
        // A value seldom adds more than 40 bytes: the next whole block is
        // neared in long steps, then in single values.
        const std::size_t adding = std::max<std::size_t>(1, missing / 40);
        for (std::size_t i = 0; i < adding; ++i)
            values.push_back(cycle[values.size() % cycle.size()]);
    }
    return asData(values);
}

// Runs numrep on `data` with output.txt a link to a file outside the run's
// folder, so that its blocks can be counted afterwards: `file` is that
// file's state as the run left it.
harness::Result runIntoFileOutside(const std::string& data, harness::Options options,
                                   struct stat& file)
{
    const auto target = std::filesystem::temp_directory_path() /
                        ("numrep-blocks-" + std::to_string(getpid()) + ".txt");
    options.prepare = [&](const std::filesystem::path& folder) {
        std::filesystem::create_symlink(target, folder / "output.txt");
    };
    auto run = harness::run(PROGRAM, {{"numrepin.txt", data}}, "\n", options);
    EXPECT_EQ(stat(target.c_str(), &file), 0);
    std::filesystem::remove(target);
    return run;
}

// The report's disk blocks are reserved before it is written; not one of
// them may lie beyond its end. Each row is a kind of value whose digits and
// sign the reserved length must count right.
TEST(NumrepReport, KeepsNoDiskBlocksBeyondItsEnd)
{
    const std::vector<std::pair<std::string, Values>> rows = {
        {"tens", {10}},
        {"mostly zeros", {0, 0, 0, 40}},
        {"negatives", {-10, -100, -1000}},
        {"every length, at and below each power of ten, of both signs",
         {INT32_MIN, -1000000000, -999999999, -100000, -99999, -10, -9, -1, 0, 1, 9, 10, 99, 100,
          99999, 100000, 999999999, 1000000000, INT32_MAX}},
    };
    for (const auto& [name, cycle] : rows) {
        SCOPED_TRACE(name);
        const std::string data = numbersFillingBlocks(cycle, 0);
        const auto expected = referenceReport(datafiles::referenceRead(data)).size();
        ASSERT_EQ(expected % 4096, 0u) << "no count of these values gives whole blocks";
        struct stat written {};
        auto run = runIntoFileOutside(data, {}, written);
        harness::expectEndedCleanly(run);
        EXPECT_EQ(written.st_size, static_cast<off_t>(expected));
        EXPECT_LE(written.st_blocks * 512, written.st_size);
    }
}

// True if a file in the system's temporary folder can have blocks reserved
// beyond its end, as numrep reserves the report's.
bool temporaryFolderReservesBlocks()
{
    const auto probe = std::filesystem::temp_directory_path() /
                       ("numrep-probe-" + std::to_string(getpid()) + ".txt");
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    const bool reserved = fd >= 0 && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, 4096) == 0;
    if (fd >= 0)
        close(fd);
    std::filesystem::remove(probe);
    return reserved;
}

// Not one byte of the report may lie beyond its reserved blocks either: on a
// disk that is nearly full, a reservation short of the report would let it
// start and fail halfway. The reservation shows where nothing of the report
// can be written (a file size limit of 0) and the file cannot be emptied
// (ftruncate refused): the file then keeps the blocks reserved, which must
// hold the whole report. The report is a byte longer than whole blocks, so
// that a reservation a byte short holds a block less.
TEST(NumrepReport, ReservesEveryByteOfTheReport)
{
    if (harness::programsRunOnWindows())
        GTEST_SKIP()
            << "Windows has no call that reserves a file's blocks: numrep reserves none there";
#ifndef NUMREP_RESERVES_BLOCKS
    GTEST_SKIP() << "numrep is built without fallocate here, and reserves no blocks";
#endif
    if (!temporaryFolderReservesBlocks())
        GTEST_SKIP() << "the temporary folder's file system reserves no blocks";
    const std::string data = numbersFillingBlocks({7}, 1);
    const auto expected = referenceReport(datafiles::referenceRead(data)).size();
    ASSERT_EQ(expected % 4096, 1u) << "no count of these values gives a byte beyond whole blocks";
    harness::Options options = fileSizeLimit(0);
    options.refusedCalls = {SYS_ftruncate};
    struct stat left {};
    auto run = runIntoFileOutside(data, options, left);
    harness::expectEndedCleanly(run);
    EXPECT_EQ(run.out, cannotWriteOutput + pause);
    EXPECT_EQ(left.st_size, 0);
    EXPECT_GE(left.st_blocks * 512, static_cast<blkcnt_t>(expected));
}

TEST(NumrepFailures, MessageAndPause)
{
    struct Row {
        std::string name;
        harness::Files files;
        harness::Options options;
        std::string message;
        bool outputEmpty;  // else output.txt is no regular file
    };
    // clang-format off
    const Row rows[] = {
        {"no data file", {}, {}, cannotOpenData, true},
        {"no data file, old report", {{"output.txt", "old report"}}, {}, cannotOpenData, true},
        {"empty data file", {{"numrepin.txt", ""}}, {}, noNumbers, true},
        {"only whitespace", {{"numrepin.txt", " \n\t\r\n"}}, {}, noNumbers, true},
        {"a word first", {{"numrepin.txt", "abc 5"}}, {}, noNumbers, true},
        {"a lone sign", {{"numrepin.txt", "- 5"}}, {}, noNumbers, true},
        {"first number too large", {{"numrepin.txt", "2147483648 5"}}, {}, noNumbers, true},
        {"output.txt is a folder", {{"numrepin.txt", "5 3 5"}}, preparedBy(makeOutputAFolder),
         cannotOpenOutput, false},
        {"output.txt is a folder, no data file", {}, preparedBy(makeOutputAFolder),
         cannotOpenOutput, false},
        {"output.txt on a full disk", {{"numrepin.txt", "5 3 5"}},
         preparedBy(makeOutputTheFullDevice), cannotWriteOutput, false},
        // What was written before the limit is not left to pass for a report.
        {"a report over the file size limit", {{"numrepin.txt", manyNumbers}},
         fileSizeLimit(64 << 10), cannotWriteOutput, true},
        // Small enough to be written only when the report is closed.
        {"a short report over the file size limit", {{"numrepin.txt", "5 3 5"}},
         fileSizeLimit(static_cast<long long>(referenceReport({5, 3, 5}).size()) - 1),
         cannotWriteOutput, true},
        {"a report created with no permissions, over the file size limit",
         {{"numrepin.txt", manyNumbers}}, fileSizeLimitForUnwritableReport(64 << 10),
         cannotWriteOutput, true},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto run = harness::run(PROGRAM, row.files, "\n", row.options);
        harness::expectEndedCleanly(run);
        EXPECT_EQ(run.out, row.message + pause);
        EXPECT_EQ(run.stdinRead, 1) << "the pause reads the Enter";
        EXPECT_EQ(run.files.count("output.txt"), row.outputEmpty ? 1u : 0u);
        if (row.outputEmpty) {
            EXPECT_EQ(run.files.at("output.txt"), "");
        }
    }
}

// A report to a pipe whose reader has gone is a report not written whole,
// as one over the file size limit is: the signal of the broken pipe does
// not end numrep before it says so.
TEST(NumrepFailures, ReportToAPipeWhoseReaderGoes)
{
    if (harness::programsRunOnWindows())
        GTEST_SKIP() << "Windows has no such pipe: under wine the program waits at its opening";
    auto run =
        harness::run(PROGRAM, {{"numrepin.txt", manyNumbers}}, "\n",
                     preparedBy([](const auto& folder) { makeOutputAPipeReadFor(folder, 10); }));
    harness::expectEndedCleanly(run);
    EXPECT_EQ(run.out, cannotWriteOutput + pause);
}

// Started with standard descriptors closed, numrep must not take one of them
// for output.txt: console text would then land in the report.
TEST(NumrepFailures, ClosedStandardDescriptorsNeverReachTheReport)
{
    struct Row {
        std::vector<int> closed;
        harness::Files files;
        std::string report;
    };
    const harness::Files letters = {{"numrepin.txt", "abc"}};
    const harness::Files numbers = {{"numrepin.txt", "5 3 5"}};
    const std::string whole = referenceReport({5, 3, 5});
    // With 0 and 1 closed, filling 0 alone would leave 1 free for output.txt.
    const Row rows[] = {
        {{1}, letters, ""},       {{1, 2}, letters, ""},
        {{0, 1, 2}, letters, ""}, {{0, 1}, letters, ""},
        {{0, 1}, {}, ""},         {{0}, numbers, whole},
        {{1, 2}, numbers, whole}, {{0, 1, 2}, numbers, whole},
        {{2}, numbers, whole},    {{0, 1}, numbers, whole},
    };
    for (const auto& row : rows) {
        harness::Options options;
        options.closed = row.closed;
        auto run = harness::run(PROGRAM, row.files, "", options);
        SCOPED_TRACE(testing::PrintToString(row.closed) + " closed, data " +
                     (row.files.empty() ? "none" : row.files.at("numrepin.txt")));
        harness::expectEndedCleanly(run);
        EXPECT_EQ(run.files.at("output.txt"), row.report);
    }
}

// Where /dev/null cannot be opened either (a bare chroot, a container with an
// empty /dev), a closed standard descriptor stays closed, and output.txt is
// never given it: the console's text would land in the report. The report is
// still written whole, and still emptied when it cannot be; with 0 closed the
// pause finds no input and ends its line, with 1 closed the message goes nowhere.
TEST(NumrepFailures, ReportNeverOnAStandardDescriptorWhereDevNullIsMissing)
{
    if (auto why = harness::devicesCannotBeHidden(); !why.empty())
        GTEST_SKIP() << why;
    struct Row {
        std::string name;
        std::vector<int> closed;
        harness::Files files;
        harness::Options options;
        std::string out;
        std::string report;
    };
    const harness::Files numbers = {{"numrepin.txt", "5 3 5"}};
    const harness::Files many = {{"numrepin.txt", manyNumbers}};
    std::vector<Row> rows = {
        {"a whole report", {0}, numbers, {}, "", referenceReport({5, 3, 5})},
        {"a report over the file size limit",
         {0},
         many,
         fileSizeLimit(64 << 10),
         cannotWriteOutput + pause + "\n",
         ""},
        {"a whole report, 1 closed", {1}, numbers, {}, "", referenceReport({5, 3, 5})},
        {"no data file, 1 closed", {1}, {}, {}, "", ""},
        {"no numbers, 1 closed", {1}, {{"numrepin.txt", "abc"}}, {}, "", ""},
        {"a report over the file size limit, 1 closed", {1}, many, fileSizeLimit(64 << 10), "", ""},
        {"no data file, 0, 1 and 2 closed", {0, 1, 2}, {}, {}, "", ""},
    };
#ifndef SANITIZED  // the sanitizers reserve far more address space than the limit allows
    if (harness::limitDefeatedByEmulator(RLIMIT_AS).empty()) {
        harness::Options small;
        small.limits = {{RLIMIT_AS, 32LL << 20}};
        std::string ones;
        for (int i = 0; i < 12000000; ++i)
            ones += "1 ";
        rows.push_back({"values that do not fit in memory, 1 closed",
                        {1},
                        {{"numrepin.txt", ones}},
                        small,
                        "",
                        ""});
    }
#endif
    for (auto row : rows) {
        SCOPED_TRACE(row.name);
        row.options.closed = row.closed;
        row.options.noDevices = true;
        auto run = harness::run(PROGRAM, row.files, "", row.options);
        harness::expectEndedCleanly(run);
        EXPECT_EQ(run.out, row.out);
        EXPECT_TRUE(run.files.at("output.txt") == row.report)
            << "output.txt holds " << run.files.at("output.txt").size() << " bytes";
    }
}

TEST(NumrepFailures, PauseEndsItsLineAtEndOfInput)
{
    auto run = harness::run(PROGRAM, {}, "");
    harness::expectEndedCleanly(run);
    EXPECT_EQ(run.out, cannotOpenData + pause + "\n");
}

#ifndef SANITIZED  // the sanitizers reserve far more address space than any limit here allows
TEST(NumrepFailures, ValuesThatDoNotFitInMemory)
{
    if (auto why = harness::limitDefeatedByEmulator(RLIMIT_AS); !why.empty())
        GTEST_SKIP() << why;
    harness::Options small;
    small.limits = {{RLIMIT_AS, 32LL << 20}};
    // 4 million values fit while they are read, but not twice over; at 12
    // million the reading itself runs out.
    for (int count : {4000000, 12000000}) {
        SCOPED_TRACE(std::to_string(count) + " values");
        std::string ones;
        for (int i = 0; i < count; ++i)
            ones += "1 ";
        auto run = runWithData(ones, small);
        harness::expectEndedCleanly(run);
        EXPECT_EQ(run.out,
                  "Not enough memory to read numrepin.txt.  Program ending\n\n" + pause + "\n");
        EXPECT_EQ(run.files.at("output.txt"), "");
    }
    expectReport(runWithData("5 3 5", small), referenceReport({5, 3, 5}));
}

// The values fit only in the room they need, with the sorted array beside
// it: the list's room is reserved for as many numbers as the file could hold,
// and where that leaves no room for the array, they are read again into a
// list that grows as it reads. Where every value takes two bytes of the file,
// the room reserved is the room they need, and only the first reading fits:
// a list that grows, or a second reading, would take more.
TEST(NumrepFailures, ValuesThatFitOnlyInTheRoomTheyNeed)
{
    if (auto why = harness::limitDefeatedByEmulator(RLIMIT_AS); !why.empty())
        GTEST_SKIP() << why;
    struct Row {
        std::string value;  // each value as it stands in the file, with its blanks
        int count;
        long long limit;
    };
    const Row rows[] = {
        {"1     ", 4000000, 64LL << 20},  // room for six times as many: read again
        {"1 ", 4200000, 48LL << 20},      // about 40 MiB; growing, the list needs 56
        // The first reading's room fits beside the array; the values are not
        // read again, which would take a growing list beside the array.
        {"1234567 ", 1200000, 22LL << 20},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.count) + " times \"" + row.value + "\"");
        harness::Options limited;
        limited.limits = {{RLIMIT_AS, row.limit}};
        std::string data;
        for (int i = 0; i < row.count; ++i)
            data += row.value;
        auto run = runWithData(data, limited);
        harness::expectEndedCleanly(run);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.files.at("output.txt") ==
                    referenceReport(Values(row.count, std::stoi(row.value))));
    }
}
#endif

TEST(NumrepTerminal, MissingFilePauseWaitsForEnter)
{
    if (auto why = harness::unavailable(harness::Need::terminal); !why.empty())
        GTEST_SKIP() << why;
    harness::Terminal terminal(PROGRAM);
    ASSERT_TRUE(terminal.waitFor(cannotOpenData + pause));
    harness::expectWaitsForEnter(terminal);
}

// A pause may last as long as the user likes: numrep holds neither the
// report nor the memory of the values it read through it.
TEST(NumrepTerminal, HoldsNeitherTheReportNorTheValuesAtThePause)
{
    if (auto why = harness::unavailable(harness::Need::terminal); !why.empty())
        GTEST_SKIP() << why;
    std::string millionsOfValues;
    for (int i = 0; i < 4000000; ++i)
        millionsOfValues += "1 ";
    struct Row {
        std::string name;
        harness::Files files;
        harness::Options options;
        std::string message;
    };
    const Row rows[] = {
        {"no data file", {}, {}, cannotOpenData},
        {"no numbers", {{"numrepin.txt", "abc 5"}}, {}, noNumbers},
        {"a report of millions of values over the file size limit",
         {{"numrepin.txt", millionsOfValues}},
         fileSizeLimit(64 << 10),
         cannotWriteOutput},
    };
    // The memory held at the pause with nothing read, the first row's, is the
    // floor: under an emulator, the emulator's own memory is counted too.
    long floorKiB = -1;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        harness::Terminal terminal(PROGRAM, row.files, row.options);
        ASSERT_TRUE(terminal.waitFor(row.message + pause));
        ASSERT_TRUE(terminal.waitingForInput());
        for (const auto& [fd, file] : terminal.openFiles())
            EXPECT_NE(std::filesystem::path(file).filename(), "output.txt");
        if (floorKiB < 0)
            floorKiB = terminal.residentKiB();
#ifndef SANITIZED  // a sanitizer keeps freed memory a while, to catch its later use
        EXPECT_LT(terminal.residentKiB(), floorKiB + (8 << 10)) << "the values took 32 MiB";
#endif
        terminal.type("\n");
        EXPECT_TRUE(terminal.exited());
    }
}

// Where /dev/null cannot fill a closed standard descriptor, the report is
// never given its number. Seen while the report is written: into a pipe that
// is read no further.
TEST(NumrepTerminal, ReportNeverTakesAStandardDescriptorNumber)
{
    if (auto why = harness::unavailable(harness::Need::terminal); !why.empty())
        GTEST_SKIP() << why;
    if (auto why = harness::devicesCannotBeHidden(); !why.empty())
        GTEST_SKIP() << why;
    for (const std::vector<int>& closed : {std::vector<int>{0}, {1}, {2}, {0, 1, 2}}) {
        SCOPED_TRACE(testing::PrintToString(closed) + " closed");
        harness::Options options =
            preparedBy([](const auto& folder) { makeOutputAPipeReadFor(folder, -1); });
        options.closed = closed;
        options.noDevices = true;
        harness::Terminal terminal(PROGRAM, {{"numrepin.txt", manyNumbers}}, options);
        int reportNumber = -1;
        for (int tries = 0; tries < 500 && reportNumber < 0; ++tries) {
            for (const auto& [fd, file] : terminal.openFiles())
                if (std::filesystem::path(file).filename() == "output.txt")
                    reportNumber = fd;
            usleep(10000);
        }
        EXPECT_GT(reportNumber, 2);
    }
}

// numrep runs as one thread, whatever the machine's processors: at the
// pause, which may last as long as the user likes, it runs no other.
TEST(NumrepTerminal, OneThreadWaitsAtThePause)
{
    if (auto why = harness::unavailable(harness::Need::terminal); !why.empty())
        GTEST_SKIP() << why;
    EXPECT_EQ(harness::threadsWhenWaiting(PROGRAM, {{"numrepin.txt", "abc 5"}}, noNumbers + pause),
              harness::threadsOfOneThread());
}

}  // namespace
