// numrep run from outside: a data file in a fresh folder, the report it
// leaves in output.txt, and what it says on the console when it cannot work.
#include "datafiles.h"
#include "harness.h"
#include "sessions.h"
#include "reference.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using reference::Values;
using reference::pause;
using reference::numrep::noNumbers;
using reference::numrep::referenceReport;
using reference::numrep::report;

harness::Result runWithData(const std::string& data, const harness::Options& options = {})
{
    return harness::run(PROGRAM, {{"numrepin.txt", data}}, "", options);
}

void expectReport(const harness::Result& run, const std::string& expected)
{
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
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
        {"2 1 2 2", 1, 2, 2, 3},                // the longest run is the last
        {"2 2 1 1", 1, 1, 1, 2},                // equal runs: the smaller value wins
        {"9 -4 3 8", 4, 5, -4, 1},              // all distinct: the smallest value
        {"4 1 3 2", 2, 2, 1, 1},                // even count: (2 + 3) / 2
        {"-2 -1", -1, -1, -2, 1},               // -3 / 2 truncates toward zero
        {"3 4", 3, 3, 3, 1},                    // 7 / 2
        {"-3 -4", -3, -3, -4, 1},               // -7 / 2
        {"4 -4", 0, 0, -4, 1},                  // a total of zero is still a report
        {"2147483647 2147483647 2147483646", 2147483646, 2147483647, 2147483647, 2},
        {"2147483647 2147483647", 2147483647, 2147483647, 2147483647, 2},
        {"-2147483648 -2147483648 -2147483647 -2147483647", -2147483647, -2147483647, INT32_MIN,
         2},
        {"-2147483648 -2147483648", INT32_MIN, INT32_MIN, INT32_MIN, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.data);
        auto run = runWithData(row.data);
        Values values = datafiles::referenceRead(row.data);
        expectReport(run, report(values, row.average, row.median, row.mode, row.occurrences));
    }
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
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.data);
        expectReport(runWithData(row.data), referenceReport(row.values));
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
        auto run = runWithData(data);
        ASSERT_EQ(run.files.at("output.txt"), referenceReport(values));
    }
}

TEST(NumrepReading, NumbersCutByTheReadBlocksAreWhole)
{
    // Long runs of blanks and leading zeros put numbers and signs across
    // every offset of the program's read blocks.
    std::string data;
    for (int i = 0; i < 400000; ++i)
        data += std::string(i % 7 + (i % 3 ? 0 : 1), ' ') + (i % 3 ? "-" : "") + std::string(i % 5, '0') +
                std::to_string(std::int64_t{i} * 7919 % 100003);
    auto values = datafiles::referenceRead(data);
    ASSERT_EQ(values.size(), 400000u);
    auto run = runWithData(data);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.files.at("output.txt") == referenceReport(values));  // too long to print a diff
}

void makeOutputAFolder(const std::filesystem::path& folder)
{
    std::filesystem::create_directory(folder / "output.txt");
}

void makeOutputTheFullDevice(const std::filesystem::path& folder)
{
    std::filesystem::create_symlink("/dev/full", folder / "output.txt");
}

TEST(NumrepFailures, MessageAndPause)
{
    struct Row {
        std::string name;
        harness::Files files;
        std::function<void(const std::filesystem::path&)> prepare;
        std::string message;
        bool outputEmpty;  // else output.txt is no regular file
    };
    const Row rows[] = {
        {"no data file", {}, nullptr, "Cannot open numrepin.txt.  Program ending\n\n", true},
        {"no data file, old report", {{"output.txt", "old report"}}, nullptr,
         "Cannot open numrepin.txt.  Program ending\n\n", true},
        {"empty data file", {{"numrepin.txt", ""}}, nullptr, noNumbers, true},
        {"only whitespace", {{"numrepin.txt", " \n\t\r\n"}}, nullptr, noNumbers, true},
        {"a word first", {{"numrepin.txt", "abc 5"}}, nullptr, noNumbers, true},
        {"a lone sign", {{"numrepin.txt", "- 5"}}, nullptr, noNumbers, true},
        {"first number too large", {{"numrepin.txt", "2147483648 5"}}, nullptr, noNumbers, true},
        {"output.txt is a folder", {{"numrepin.txt", "5 3 5"}}, makeOutputAFolder,
         "Cannot open output.txt.  Program ending\n\n", false},
        {"output.txt is a folder, no data file", {}, makeOutputAFolder,
         "Cannot open output.txt.  Program ending\n\n", false},
        {"output.txt on a full disk", {{"numrepin.txt", "5 3 5"}}, makeOutputTheFullDevice,
         "Cannot write output.txt.  Program ending\n\n", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        harness::Options options;
        options.prepare = row.prepare;
        auto run = harness::run(PROGRAM, row.files, "\n", options);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, row.message + pause);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.stdinRead, 1) << "the pause reads the Enter";
        EXPECT_EQ(run.files.count("output.txt"), row.outputEmpty ? 1u : 0u);
        if (row.outputEmpty) {
            EXPECT_EQ(run.files.at("output.txt"), "");
        }
    }
}

TEST(NumrepFailures, PauseEndsAtEndOfInput)
{
    auto run = harness::run(PROGRAM, {}, "");
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "Cannot open numrepin.txt.  Program ending\n\n" + pause);
}

#ifndef SANITIZED  // the sanitizers reserve far more address space than any limit here allows
TEST(NumrepFailures, ValuesThatDoNotFitInMemory)
{
    harness::Options small;
    small.addressSpaceLimit = 32LL << 20;
    std::string manyOnes;
    for (int i = 0; i < 4000000; ++i)
        manyOnes += "1 ";
    auto run = runWithData(manyOnes, small);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "Not enough memory to read numrepin.txt.  Program ending\n\n" + pause);
    EXPECT_EQ(run.files.at("output.txt"), "");
    expectReport(runWithData("5 3 5", small), referenceReport({5, 3, 5}));
}
#endif

TEST(NumrepTerminal, MissingFilePauseWaitsForEnter)
{
    harness::Terminal terminal(PROGRAM);
    ASSERT_TRUE(terminal.waitFor("Cannot open numrepin.txt.  Program ending\n\n" + pause));
    harness::expectWaitsForEnter(terminal);
}

}  // namespace
