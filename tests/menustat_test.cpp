// menustat run as a user meets it: a random.txt in a fresh folder, the
// letters typed on standard input, and the console output compared byte for
// byte.
#include "datafiles.h"
#include "harness.h"
#include "reference.h"
#include "sessions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace reference::menustat;
using reference::pause;

// The folder menustat runs in, with `data` in its random.txt.
harness::Files randomTxt(const std::string& data)
{
    // The result holds one entry, name to contents, so the run finds no other file in its folder;
    // the bytes of `data` go in unchanged, with no line end added.
    return {{"random.txt", data}};
}

// Each row gives a data file and typed letters; the expected output is built from the answers by
// dialogue(). The arguments of allFive() are the largest, smallest, sum, average and count: "4 -2
// 9" gives 9, -2, 11, 11 / 3 = 3 and 3. Rows whose data breaks off show that the numbers before
// the break still count: "5 2147483648 9" is answered from 5 alone.
TEST(MenustatDialogue, AnswersEachLetterFromTheFiguresRead)
{
    // `answers` holds the replies in the order the letters are served, not one for each line
    // typed. The letter F has no entry there, and an empty list means that the menu is left before
    // any figure is given.
    struct Row {
        std::string name;
        std::string data;
        std::string typed;
        std::vector<std::string> answers;
    };
    // clang-format off
    const Row rows[] = {
        {"every letter in upper case", "4 -2 9", "A\nB\nC\nD\nE\nF\n", allFive(9, -2, 11, 3, 3)},
        {"every letter in lower case", "4 -2 9\n", "a\nb\nc\nd\ne\nf\n", allFive(9, -2, 11, 3, 3)},
        {"several letters on one line are served in turn", "4 -2 9\n", "ae\ncD f\n",
         {largest(9), count(3), sum(11), average(3)}},
        {"blanks, tabs and empty lines before a letter", "4 -2 9\n", "\n\n  \t b\n\n   \n F\n",
         {smallest(-2)}},
        {"invalid letters, a digit and a sign, then the menu again", "4 -2 9\n", "g\nG 7 -a\nf\n",
         {invalid('g'), invalid('G'), invalid('7'), invalid('-'), largest(9)}},
        {"one number", "-7\n", "abcdef\n", allFive(-7, -7, -7, -7, 1)},
        {"the average truncates toward zero", "-7 -2\n", "cdf\n", {sum(-9), average(-4)}},
        {"numbers over many lines, signed, with leading zeros, the last without a line end",
         "\t010\n\n+4\r\n -0 \v\f7", "abcdef\n", allFive(10, 0, 21, 5, 4)},
        {"a point ends the reading", "3.5 8\n", "abcdef\n", allFive(3, 3, 3, 3, 1)},
        {"letters glued to a number end the reading", "12abc 7\n", "abcdef\n",
         allFive(12, 12, 12, 12, 1)},
        {"a sign needs no separator", "5-3\n", "abcdef\n", allFive(5, -3, 2, 1, 2)},
        {"the 32-bit limits are read", "2147483647 -2147483648\n", "abcdef\n",
         allFive(2147483647, -2147483648LL, -1, 0, 2)},
        {"a number beyond 32 bits ends the reading", "5 2147483648 9\n", "abcdef\n",
         allFive(5, 5, 5, 5, 1)},
        {"a sum beyond 32 bits is given in full", "2147483647 2147483647 2147483647\n", "cdf\n",
         {sum(6442450941LL), average(2147483647)}},
        {"a negative sum beyond 32 bits is given in full", "-2147483648 -2147483648 -1\n", "cdf\n",
         {sum(-4294967297LL), average(-1431655765)}},
        {"numbers longer than the sixteen bytes the reader first looks at",
         "7 " + std::string(300, '0') + "123456789 -" + std::string(200, '0') + "42 5", "abcdef\n",
         allFive(123456789, -42, 123456759, 30864189, 4)},
        {"a bad token after a full line of good numbers",
         "11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 2x 27 28 29 30 31 32 33 34 35 36 37",
         "abcdef\n", allFive(25, 2, 272, 17, 16)},
        {"a lone sign after a full line of good numbers",
         "11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 + 99 98 97 96 95 94 93 92 91 90 89 88",
         "abcdef\n", allFive(25, 11, 270, 18, 15)},
        {"the end of the input after a letter leaves as F does", "4 -2 9\n", "a", {largest(9)}},
        {"the end of the input before any letter leaves as F does", "4 -2 9\n", "", {}},
        {"only blanks typed leave as F does", "4 -2 9\n", " \n\n\t", {}},
    };
    // clang-format on
    std::vector<harness::Session> sessions;
    // A session takes its name, the typed input, the expected output and the files, in that order;
    // the first three are all text, so a swap would still compile.
    for (const auto& row : rows)
        sessions.push_back({row.name, row.typed, dialogue(row.answers), randomTxt(row.data)});
    harness::expectSessions(PROGRAM, sessions);
}

// The letters a and f stand ready on the input in these rows too, yet the expected output is the
// message alone: a menu shown after it, or a figure given, would fail the comparison.
TEST(MenustatDialogue, EndsAtOnceWhenThereAreNoFiguresToGive)
{
    // Without a value in `data` there is no random.txt at all, which is a different case from an
    // empty one: the first expects cannotOpen, the second noNumbers.
    struct Row {
        std::string name;
        std::optional<std::string> data;
        std::string out;
    };
    // A token that only ends the reading when it follows a good number leaves nothing to report
    // when it comes first, so "2147483648 1" gives noNumbers although a valid 1 follows.
    const Row rows[] = {
        {"no random.txt", std::nullopt, cannotOpen},
        {"an empty file", "", noNumbers},
        {"only whitespace", " \n\t\r\n\v\f", noNumbers},
        {"a first token that is no number", "x 5\n", noNumbers},
        {"a first point", ".5\n", noNumbers},
        {"a lone first sign", "- 5\n", noNumbers},
        {"a first number beyond 32 bits", "2147483648 1\n", noNumbers},
        {"a first number below 32 bits", "-2147483649 1\n", noNumbers},
    };
    std::vector<harness::Session> sessions;
    for (const auto& row : rows)
        sessions.push_back(
            {row.name, "a\nf\n", row.out, row.data ? randomTxt(*row.data) : harness::Files{}});
    harness::expectSessions(PROGRAM, sessions);
}

// Many signed numbers of every length, so that numbers and signs fall across
// the boundaries of the blocks the file is read in.
std::string largeDataFile(std::mt19937& random)
{
    static const char whitespace[] = " \t\n\v\f\r";
    std::string text;
    for (int i = 0; i < 300000; ++i) {
        // One draw decides three things through separate divisions. For pick = 23, 23 % 3 = 2 asks
        // for both a blank and a sign, 23 / 3 % 6 = 1 picks the tab, and 23 / 18 % 2 = 1 picks the
        // minus.
        auto pick = random();
        // A remainder of 0 leaves out the blank and a remainder of 1 the sign, never both, so two
        // numbers cannot run together into one. The modulus of 6 also keeps the index off the
        // array's closing null byte, which would end the reading.
        if (pick % 3 != 0 || text.empty())
            text += whitespace[pick / 3 % 6];
        if (pick % 3 != 1)
            text += "+-"[pick / 18 % 2];
        // Shifting a 31-bit number right by 0 to 31 places spreads the lengths from ten digits
        // down to a single one; unshifted, nearly all would have nine or ten.
        auto shift = random() % 32;
        // The mask keeps the number at or below 2147483647, so it fits in 32 bits with either sign
        // and the reading goes on to the end of the text.
        text += std::to_string((random() & 0x7FFFFFFF) >> shift);
    }
    return text;
}

// The expected figures come from datafiles::referenceRead, not from a table, so any text can be
// tried. Typing all five letters before f compares every figure menustat gives for it.
TEST(MenustatReading, AgreesWithStreamExtraction)
{
    // The fixed seed makes a failing file come back on the next run. The generator is shared by
    // all the texts below, so a draw added or removed changes each text made after it.
    std::mt19937 random(20240603);
    std::vector<std::string> texts;
    for (int i = 0; i < 400; ++i)
        texts.push_back(datafiles::randomDataFile(random));
    texts.push_back(largeDataFile(random));
    // Short numbers, which after the first read block are taken byte by byte.
    std::string shortNumbers;
    // Every fifth number, starting with the first, follows a line end and a minus, the others a
    // single blank. With values of 0 to 999 the text comes to about 400 KB.
    for (int i = 0; i < 100000; ++i)
        shortNumbers += std::string(i % 5 ? " " : "\n-") + std::to_string(random() % 1000);
    texts.push_back(shortNumbers);

    std::vector<harness::Session> sessions;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto& text = texts[i];
        auto values = datafiles::referenceRead(text);
        // A text of 4096 bytes or more is named by its number only, to keep failure messages
        // readable. When the reference reads no value, no menu is expected, so the typed letters
        // go unanswered.
        sessions.push_back(
            {"data file " + std::to_string(i) + (text.size() < 4096 ? ": " + text : ""), "abcdef\n",
             values.empty() ? noNumbers : dialogue(answersFor(values)), randomTxt(text)});
    }
    harness::expectSessions(PROGRAM, sessions);
}

// Piped output shows what was written but not when, so this needs a terminal. The prompt has no
// line end and would stay in a buffer unless it is flushed before the read.
TEST(MenustatTerminal, ShowsEachPromptBeforeWaitingAndFAloneWaitsAtThePause)
{
    if (auto why = harness::unavailable(harness::Need::terminal); !why.empty())
        GTEST_SKIP() << why;
    harness::Terminal t(PROGRAM, randomTxt("4 -2 9\n"));
    ASSERT_TRUE(t.waitFor("Enter your choice -->  "));
    ASSERT_TRUE(t.waitingForInput());
    t.type("ae\n");
    ASSERT_TRUE(t.waitFor(largest(9)));
    ASSERT_TRUE(t.waitFor(count(3)));
    ASSERT_TRUE(t.waitFor("Enter your choice -->  "));
    ASSERT_TRUE(t.waitingForInput());
    // Nothing but the line end follows F here, so the pause has no typed text left to take and
    // must wait for an Enter of its own.
    t.type("F\n");
    ASSERT_TRUE(t.waitFor(closing));
    harness::expectWaitsForEnter(t);
}

// menustat runs as one thread, whatever the machine's processors: with the
// menu, which may wait as long as the user likes, it runs no other.
TEST(MenustatTerminal, OneThreadWaitsWithTheMenu)
{
    if (auto why = harness::unavailable(harness::Need::terminal); !why.empty())
        GTEST_SKIP() << why;
    // The count is compared with the harness's own figure for a program of one thread, not with a
    // literal 1.
    EXPECT_EQ(
        harness::threadsWhenWaiting(PROGRAM, randomTxt("4 -2 9\n"), "Enter your choice -->  "),
        harness::threadsOfOneThread());
}

TEST(MenustatTerminal, FWithMoreOnItsLineEndsWithoutWaiting)
{
    if (auto why = harness::unavailable(harness::Need::terminal); !why.empty())
        GTEST_SKIP() << why;
    harness::Terminal t(PROGRAM, randomTxt("4 -2 9\n"));
    ASSERT_TRUE(t.waitFor("Enter your choice -->  "));
    // The x left on the line after f is input the pause can take at once, so the program ends with
    // no further Enter.
    t.type("fx\n");
    ASSERT_TRUE(t.waitFor(closing));
    harness::expectEndedCleanly(t);
}

TEST(MenustatTerminal, WaitsForEnterWhenRandomTxtIsMissing)
{
    if (auto why = harness::unavailable(harness::Need::terminal); !why.empty())
        GTEST_SKIP() << why;
    // No files are passed, so the folder has no random.txt; the pause must then hold the message
    // on the screen until Enter is typed.
    harness::Terminal t(PROGRAM);
    ASSERT_TRUE(t.waitFor(cannotOpen));
    harness::expectWaitsForEnter(t);
}

}  // namespace
