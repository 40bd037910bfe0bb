// Input no person would give, for every program: data files of random bytes,
// NULs, endless digits and lines, and typing of control characters, long
// lines and input that stops at any byte. Whatever comes, each program ends
// by itself with status 0 and nothing on standard error, and the two
// data-file readers still read exactly what stream extraction reads.
#include "datafiles.h"
#include "harness.h"
#include "reference.h"
#include "sessions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using reference::Values;

// The text of an input for a failure message: bytes escaped, long ones cut.
std::string shown(const std::string& text)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < 300; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\')
            out += "\\\\";
        else if (c >= 32 && c < 127)
            out += static_cast<char>(c);
        else
            out += std::string("\\x") + hex[c >> 4] + hex[c & 15];
    }
    if (text.size() > 300)
        out += "... (" + std::to_string(text.size()) + " bytes)";
    return "\"" + out + "\"";
}

// Compares texts that may be megabytes long without printing them whole.
void expectSameText(const std::string& actual, const std::string& expected)
{
    if (actual.size() < 4096 && expected.size() < 4096) {
        EXPECT_EQ(actual, expected);
        return;
    }
    auto mismatch = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    auto at = static_cast<std::size_t>(mismatch.first - actual.begin());
    EXPECT_TRUE(actual == expected)
        << "first difference at byte " << at << " of " << actual.size() << " (expected "
        << expected.size() << "): got " << shown(actual.substr(at, 60)) << ", expected "
        << shown(expected.substr(at, 60));
}

harness::Options watchdog(double seconds)
{
    harness::Options options;
    options.timeoutSeconds = seconds;
    return options;
}

// ---------------------------------------------------------------------------
// The data-file readers

struct DataFile {
    std::string name;
    std::string text;
    Values values{};  // what stream extraction reads from it, filled in afterwards
};

std::string repeated(const std::string& piece, std::size_t times)
{
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// One line of 10 MB: numbers of every length, separated by a blank or a tab.
std::string tenMegabyteLine(std::mt19937& random)
{
    std::string line;
    while (line.size() < (10u << 20)) {
        line += std::to_string(static_cast<std::int32_t>(random()) >> (random() % 32));
        line += " \t"[random() % 2];
    }
    return line;
}

// A random data file with some of its bytes replaced by random bytes (or,
// for half the files, by NULs) at a rate between none and all.
std::string corrupted(std::mt19937& random, std::string text)
{
    static const double rates[] = {0, 0.001, 0.01, 0.1, 1};
    double rate = rates[random() % std::size(rates)];
    bool nuls = random() % 2;
    std::bernoulli_distribution hit(rate);
    for (auto& c : text)
        if (hit(random))
            c = nuls ? '\0' : static_cast<char>(random());
    return text;
}

// Fills in what stream extraction reads from each file.
std::vector<DataFile> readAsStreamExtraction(std::vector<DataFile> files)
{
    for (auto& file : files)
        file.values = datafiles::referenceRead(file.text);
    return files;
}

std::vector<DataFile> makeHostileDataFiles()
{
    const std::string nul(1, '\0');
    const std::string millionNines(1000000, '9');
    std::vector<DataFile> files = {
        {"empty", ""},
        {"whitespace only", " \t\n\v\f\r"},
        {"a megabyte of whitespace", repeated(" \t\n\v\f\r", 1 << 18)},
        {"a lone plus", "+"},
        {"a lone minus", "-"},
        {"a sign before a blank", "- 5"},
        {"two signs", "+-5"},
        {"a number, then a lone sign at the end", "7 -"},
        {"a number, then a sign before a line end", "7 +\n8"},
        {"signs glued after a number", "7--8"},
        {"the 32-bit limits, signed and with leading zeros",
         "2147483647 -2147483648 +2147483647 -0 +0 0002147483647 -0002147483648"},
        {"one beyond the largest", "5 2147483648 6"},
        {"one beyond the smallest", "5 -2147483649 6"},
        {"one beyond the largest with a plus and zeros", "5 +0002147483648 6"},
        {"2 to the 32nd", "5 4294967296 6"},
        {"2 to the 32nd plus 5, that wraps to 5", "5 4294967301 6"},
        {"2 to the 64th plus 5", "5 18446744073709551621 6"},
        {"a million digits", millionNines},
        {"a million digits after a number", "5 " + millionNines + " 6"},
        {"a million digits after a minus", "5 -" + millionNines},
        {"a million zeros, then a digit", "5 " + std::string(1000000, '0') + "7 8"},
        {"a line of 10 MB of blanks between two numbers", "3" + std::string(10 << 20, ' ') + "4"},
        {"NULs only", std::string(1000, '\0')},
        {"a NUL after a number", "12" + nul + " 5"},
        {"a NUL between two blanks", "12 " + nul + " 5"},
        {"a NUL inside a number", "1" + nul + "2 5"},
        {"a NUL after a sign", "-" + nul + "2 5"},
    };
    // A NUL right after a number and after a blank, at offsets around the
    // ends of the blocks a reader may read the file in.
    for (std::size_t at : {4095u, 4096u, 4097u, 65534u, 65535u, 65536u, 65537u, 131071u, 131072u}) {
        files.push_back({"a NUL after digits at offset " + std::to_string(at),
                         std::string(at - 2, ' ') + "12" + nul + "5"});
        files.push_back({"a NUL after a blank at offset " + std::to_string(at),
                         "7" + std::string(at - 1, ' ') + nul + "5"});
    }

    std::mt19937 random(20261222);
    files.push_back({"a line of 10 MB of numbers", tenMegabyteLine(random)});
    for (int i = 0; i < 40; ++i) {
        std::string bytes(random() % 4096, '\0');
        for (auto& c : bytes)
            c = static_cast<char>(random());
        files.push_back({"random bytes " + std::to_string(i), bytes});
    }
    for (int i = 0; i < 120; ++i)
        files.push_back({"corrupted data file " + std::to_string(i),
                         corrupted(random, datafiles::randomDataFile(random))});

    return readAsStreamExtraction(files);
}

// Built once: both readers' sweeps use the same files.
const std::vector<DataFile>& hostileDataFiles()
{
    static const std::vector<DataFile> files = makeHostileDataFiles();
    return files;
}

// Runs both readers on every file: numrep's report and menustat's answers
// must be those of the values that stream extraction reads from it.
void expectBothReadWhatStreamExtractionReads(const std::vector<DataFile>& files)
{
    using namespace reference;
    for (const auto& file : files) {
        SCOPED_TRACE(file.name + ": " + shown(file.text));
        auto report = harness::run(NUMREP, {{"numrepin.txt", file.text}}, "\n");
        auto menu = harness::run(MENUSTAT, {{"random.txt", file.text}}, "abcdef\n");
        if (!harness::expectEndedCleanly(report) || !harness::expectEndedCleanly(menu))
            return;
        if (file.values.empty()) {
            EXPECT_EQ(report.out, numrep::noNumbers + reference::pause);
            EXPECT_EQ(report.files.at("output.txt"), "");
            EXPECT_EQ(menu.out, menustat::noNumbers);
        } else {
            EXPECT_EQ(report.out, "");
            expectSameText(report.files.at("output.txt"), numrep::referenceReport(file.values));
            expectSameText(menu.out, menustat::dialogue(menustat::answersFor(file.values)));
        }
    }
}

TEST(HostileDataFile, BothReadersReadWhatStreamExtractionReads)
{
    expectBothReadWhatStreamExtractionReads(hostileDataFiles());
}

// What comes before a file's text so that it is read after a read block of
// 64 KiB of one-digit numbers, each in four bytes, where a reader may take
// the short numbers of the next block in a way of its own; and nothing, for
// the text alone.
const std::pair<std::string, std::string> readBefore[] = {
    {"", ""},
    {", after a block of short numbers",
     [] {
         std::string numbers;
         for (int i = 0; i < 16500; ++i)
             numbers += {static_cast<char>('0' + i % 10), ' ', ' ', '\n'};
         return numbers;
     }()},
};

// Every byte value where a reader decides: before a number, right after its
// sign and right after its digits. A digit test that takes ':' or a blank
// test that takes byte 14 shows here. After a block of short numbers, the
// bytes of ASCII, which hold every class a reader tells apart.
TEST(ReaderTable, EveryByteWhereAReaderDecides)
{
    std::vector<DataFile> files;
    for (int byte = 0; byte < 256; ++byte)
        for (const auto& [after, before] : readBefore) {
            if (byte >= 128 && !before.empty())
                continue;
            std::string c(1, static_cast<char>(byte));
            std::string name = "byte " + std::to_string(byte);
            files.push_back({name + " before a number" + after, before + "4 " + c + "12 3"});
            files.push_back({name + " after a sign" + after, before + "4 -" + c + "12 3"});
            files.push_back({name + " after digits" + after, before + "4 12" + c + "3 5"});
        }
    expectBothReadWhatStreamExtractionReads(readAsStreamExtraction(files));
}

// Numbers of every length from one digit to ten, with and without a sign,
// each between one of every length and the next: a reader that takes a
// number's length from the one before it shows here.
TEST(ReaderTable, LengthsThatChangeFromOneNumberToTheNext)
{
    std::vector<std::string> numbers;
    for (std::size_t length = 1; length <= 10; ++length)
        for (std::string sign : {"", "-"})
            numbers.push_back(sign + std::string("1234567890").substr(0, length));
    std::vector<DataFile> files;
    for (const auto& number : numbers)
        for (const auto& [after, before] : readBefore) {
            std::string text = before + number;
            for (const auto& other : numbers)
                text += " " + other + " " + number;
            files.push_back({number + " between every length" + after, text});
        }
    expectBothReadWhatStreamExtractionReads(readAsStreamExtraction(files));
}

// A lone sign, a sign with a digit and a sign with nine digits, at every
// offset near each power of two from 4 KiB to 4 MiB, so that whatever size of
// block a reader takes, one of them is cut by the end of a block and what
// follows begins the next.
TEST(ReaderTable, NumbersAndSignsAtTheEndsOfReadBlocks)
{
    std::vector<DataFile> files;
    for (std::size_t power = 4096; power <= (4u << 20); power *= 2)
        for (std::size_t at = power - 3; at <= power + 2; ++at) {
            std::string before(at, ' ');  // "1", then blanks up to the offset
            before[0] = '1';
            std::string offset = std::to_string(at);
            files.push_back({"a lone sign at offset " + offset, before + "- 5"});
            files.push_back({"a sign with a digit at offset " + offset, before + "-7 5"});
            files.push_back(
                {"a sign with nine digits at offset " + offset, before + "-123456789 5"});
        }
    expectBothReadWhatStreamExtractionReads(readAsStreamExtraction(files));
}

// One beyond each 32-bit limit ends the reading, whatever follows it.
TEST(ReaderTable, OneBeyondThe32BitLimits)
{
    std::vector<DataFile> files;
    for (std::string beyond : {"2147483648", "-2147483649"})
        for (std::string after : {" 7", " - 7", "- 7", "-", "+", "x 7", ""})
            files.push_back({beyond + " then \"" + after + "\"", "5 " + beyond + after});
    expectBothReadWhatStreamExtractionReads(readAsStreamExtraction(files));
}

// Leading zeros change nothing, however many stand before the digits, with
// or without a sign, up to the 32-bit limits and one beyond them.
TEST(ReaderTable, LeadingZeros)
{
    std::vector<DataFile> files;
    for (std::size_t zeros : {1, 2, 7, 8, 9, 15, 16, 17, 21, 40})
        for (std::string digits : {"0", "7", "12", "688482566", "2147483647", "2147483648"})
            for (std::string sign : {"", "-", "+"}) {
                std::string number = sign + std::string(zeros, '0') + digits;
                files.push_back({number, "5 " + number + " 6 -" + std::string(zeros, '0') + " 7"});
            }
    expectBothReadWhatStreamExtractionReads(readAsStreamExtraction(files));
}

// A folder where the data file should be opens like a file, but every read of
// it fails: the reading ends there, with the message and the pause. Windows
// cannot open a folder at all, and says so.
TEST(HostileDataFile, AFolderInPlaceOfTheDataFileEndsWithTheMessage)
{
    struct Row {
        const char* program;
        std::string dataFile;
        std::string out;
        harness::Files filesAfter;  // the folder is no regular file
    };
    const bool windows = harness::programsRunOnWindows();
    // clang-format off
    const Row rows[] = {
        {NUMREP, "numrepin.txt",
         (windows ? reference::numrep::cannotOpen : reference::numrep::noNumbers) +
             reference::pause,
         {{"output.txt", ""}}},
        {MENUSTAT, "random.txt",
         windows ? reference::menustat::cannotOpen : reference::menustat::noNumbers, {}},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dataFile);
        harness::Options options;
        options.prepare = [&](const std::filesystem::path& folder) {
            std::filesystem::create_directory(folder / row.dataFile);
        };
        auto r = harness::run(row.program, {}, "\n", options);
        if (!harness::expectEndedCleanly(r))
            continue;
        EXPECT_EQ(r.out, row.out);
        EXPECT_EQ(r.files, row.filesAfter);
    }
}

#ifndef SANITIZED  // the sanitizers need far more stack than a careful program does
// Both readers run whole on a stack of 64 KiB, as `ulimit -s 64` gives, with
// enough numbers that numrep's sort goes all its ways.
TEST(HostileProcess, BothReadersRunOnASmallStack)
{
    if (auto why = harness::limitDefeatedByEmulator(RLIMIT_STACK); !why.empty())
        GTEST_SKIP() << why;
    using namespace reference;
    std::mt19937 random(20261224);
    std::string numbers;
    for (int i = 0; i < 300000; ++i)
        numbers += std::to_string(static_cast<std::int32_t>(random()) / (1 << (i % 31))) + "\n";
    Values values = datafiles::referenceRead(numbers);
    harness::Options smallStack;
    smallStack.limits = {{RLIMIT_STACK, 64 << 10}};
    auto report = harness::run(NUMREP, {{"numrepin.txt", numbers}}, "", smallStack);
    auto menu = harness::run(MENUSTAT, {{"random.txt", numbers}}, "abcdef\n", smallStack);
    ASSERT_TRUE(harness::expectEndedCleanly(report) && harness::expectEndedCleanly(menu));
    expectSameText(report.files.at("output.txt"), numrep::referenceReport(values));
    EXPECT_EQ(menu.out, menustat::dialogue(menustat::answersFor(values)));
}
#endif

// ---------------------------------------------------------------------------
// The dialogues

struct Dialogue {
    const char* name;
    const char* program;
    harness::Files files;
    // A whole session, typed right, whose numbers and wrong answers are one
    // character long except where the program does not show them, so that
    // every cut of it is a shorter session of the same dialogue.
    std::string session;
    // How many random typings to try: few where the program reads at most a
    // character.
    int typings;
};

const Dialogue dialogues[] = {
    {"loanbal", LOANBAL, {}, "x\n1000\n12\n50\n6\n\n", 150},
    {"kinergy", KINERGY, {}, "y\n1\nx\n2.5\n7\nY\n3\nq\n5\nn\n\n", 150},
    {"salestax", SALESTAX, {}, "", 10},
    {"ticketcount", TICKETCOUNT, {}, "x\n-\n5\n", 150},
    {"menustat", MENUSTAT, {{"random.txt", "4 -2 9\n"}}, "a\nB\nz\n  c\nde\nF\n\n", 150},
    {"numrep_without_data", NUMREP, {}, "\n", 10},
};

// Names the dialogue in a failure message.
void PrintTo(const Dialogue& dialogue, std::ostream* out)
{
    *out << dialogue.name;
}

class HostileTyping : public testing::TestWithParam<Dialogue> {
  protected:
    harness::Result run(const std::string& typed)
    {
        return harness::run(GetParam().program, GetParam().files, typed, watchdog(5));
    }
};

// Typing no person would do: control characters, NULs and bytes above 127,
// very long lines, runs of letters and digits, numbers in every form and,
// among them, the answers the programs wait for.
std::string randomTyping(std::mt19937& random)
{
    static const std::string pieces[] = {
        "y",   "n",    "Y",           "N",  "f",     "F",     "a",      "\n",  "\n",  " ",
        "\t",  "\r\n", "12.5",        "-3", "1e308", "1e999", "-1e999", "nan", "inf", "0x1F",
        "1.5", "5",    "99999999999", ".",  "-",     "+",     "e5",     "1e",  "3,5", "\x04",
    };
    static const std::string alphanumerics =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };

    std::string typed;
    for (std::size_t tokens = below(40); tokens > 0; --tokens) {
        std::size_t kind = below(100);
        if (kind < 2) {  // a very long line, mostly of random bytes, now and then of one
            std::string line(1000 + below(100000), static_cast<char>(random()));
            if (below(10))
                for (auto& c : line)
                    c = static_cast<char>(random());
            std::replace(line.begin(), line.end(), '\n', ' ');
            typed += line + "\n";
        } else if (kind < 15) {
            typed += static_cast<char>(below(2) ? below(32) : 127);
        } else if (kind < 20) {
            typed += '\0';
        } else if (kind < 25) {
            typed += static_cast<char>(128 + below(128));
        } else if (kind < 50) {
            for (std::size_t n = below(10) + 1; n > 0; --n)
                typed += alphanumerics[below(alphanumerics.size())];
        } else {
            typed += pieces[below(std::size(pieces))];
        }
        if (below(3) == 0)  // so that a failed entry, which drops its line, drops little
            typed += '\n';
    }
    return typed;
}

TEST_P(HostileTyping, RandomBytesEndCleanly)
{
    std::mt19937 random(20261223);
    for (int i = 0; i < GetParam().typings; ++i) {
        std::string typed = randomTyping(random);
        SCOPED_TRACE("typing " + std::to_string(i) + ": " + shown(typed));
        if (!harness::expectEndedCleanly(run(typed)))
            break;
    }
}

// True if `out` is a beginning of `whole` followed by an end of it: the
// dialogue as far as the input went, then the words it ends with.
bool isBeginningThenEnd(const std::string& out, const std::string& whole)
{
    if (out.size() > whole.size())
        return false;
    for (std::size_t begin = 0; begin <= out.size(); ++begin) {
        if (whole.compare(0, begin, out, 0, begin) != 0)
            return false;
        if (whole.compare(whole.size() - (out.size() - begin), std::string::npos, out, begin) == 0)
            return true;
    }
    return false;
}

TEST_P(HostileTyping, InputCutAtEveryByteOfASession)
{
    const std::string& session = GetParam().session;
    auto whole = run(session);
    ASSERT_TRUE(harness::expectEndedCleanly(whole));
    for (std::size_t cut = 0; cut < session.size(); ++cut) {
        std::string typed = session.substr(0, cut);
        SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes: " + shown(typed));
        auto r = run(typed);
        if (!harness::expectEndedCleanly(r))
            break;
        // Input that stops early leaves the last line ended.
        if (!r.out.ends_with('\n')) {
            ADD_FAILURE() << "output " << shown(r.out) << " does not end its line";
            continue;
        }
        EXPECT_TRUE(isBeginningThenEnd(r.out.substr(0, r.out.size() - 1), whole.out))
            << "output " << shown(r.out) << "\nwhole session's output " << shown(whole.out);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDialogue, HostileTyping, testing::ValuesIn(dialogues),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
