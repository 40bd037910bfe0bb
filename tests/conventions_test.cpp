// What every program does alike: it answers arguments without touching a
// file or reading a byte, and where the input ends at a prompt or a pause it
// ends the line before it ends.
#include "harness.h"
#include "sessions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Program {
    std::string name;
    const char* path;
    std::string usage;  // but for its last line, which names the manual page
};

// clang-format off
const Program programs[] = {
    {"numrep", NUMREP,
     "Usage: numrep\n"
     "Reads the whole numbers in numrepin.txt and writes a report of them,\n"
     "with their average, median, mode and count, to output.txt.\n"
     "Files: reads numrepin.txt and writes output.txt, in the current folder.\n"
     "Takes no arguments (--help shows this, --version the version).\n"},
    {"menustat", MENUSTAT,
     "Usage: menustat\n"
     "Reads the whole numbers in random.txt and answers a lettered menu about\n"
     "them: the largest, the smallest, their sum, their average and their count.\n"
     "Files: reads random.txt, in the current folder.\n"
     "Takes no arguments (--help shows this, --version the version).\n"},
    {"loanbal", LOANBAL,
     "Usage: loanbal\n"
     "Asks for a loan's amount, the payments made, the monthly payment and the\n"
     "yearly interest rate, and prints the balance still owed.\n"
     "Files: none read or written.\n"
     "Takes no arguments (--help shows this, --version the version).\n"},
    {"kinergy", KINERGY,
     "Usage: kinergy\n"
     "Asks for the mass and the velocity of an object, as often as you like,\n"
     "and prints its kinetic energy.\n"
     "Files: none read or written.\n"
     "Takes no arguments (--help shows this, --version the version).\n"},
    {"salestax", SALESTAX,
     "Usage: salestax\n"
     "Prints a receipt for five items at fixed prices, with their subtotal,\n"
     "a 7 % sales tax and the total.\n"
     "Files: none read or written.\n"
     "Takes no arguments (--help shows this, --version the version).\n"},
    {"ticketcount", TICKETCOUNT,
     "Usage: ticketcount\n"
     "Asks how much was spent and prints how many tickets that earns.\n"
     "Files: none read or written.\n"
     "Takes no arguments (--help shows this, --version the version).\n"},
};
// clang-format on

// The usage text ends by naming the program's manual page, which Windows,
// having no man, has as a text file beside the program.
std::string usageText(const Program& program)
{
    const std::string page =
        harness::programsRunOnWindows() ? program.name + ".txt" : program.name + "(1)";
    return program.usage + "See " + page + ".\n";
}

// A folder as a user leaves it: both data files and a report kept from an
// earlier run, which no answer to arguments may change.
const harness::Files folder = {
    {"numrepin.txt", "5 3 5\n"},
    {"random.txt", "4 -2 9\n"},
    {"output.txt", "OLD\n"},
};

TEST(Arguments, AnsweredWithoutTouchingAFileOrReadingInput)
{
    // After the program's name; the version is the one CMake builds with.
    const std::string versionLines =
        std::string(" (consolesuite) ") + CONSOLESUITE_VERSION + "\nLicense MIT.\n";
    struct Row {
        std::vector<std::string> args;
        bool version;  // else the usage text
    };
    const Row rows[] = {
        {{"--help"}, false},
        {{"--version"}, true},
        {{"-h"}, false},
        {{"foo"}, false},
        {{""}, false},
        {{"--help", "extra"}, false},
        {{"--version", "extra"}, false},
    };
    for (const auto& program : programs)
        for (const auto& row : rows) {
            SCOPED_TRACE(program.name + " " + testing::PrintToString(row.args));
            harness::Options options;
            options.args = row.args;
            // A read would wait on this input until the watchdog.
            options.inputNeverWritten = true;
            options.timeoutSeconds = 5;
            auto r = harness::run(program.path, folder, "", options);
            harness::expectEndedCleanly(r);
            EXPECT_EQ(r.out, row.version ? program.name + versionLines : usageText(program));
            EXPECT_EQ(r.files, folder);
        }
}

// Ctrl-D typed at a terminal, at each read of a dialogue in turn, after the
// answers to the reads before it: the program's last byte on the screen is
// the line end it writes, not its prompt.
TEST(EndOfInput, CtrlDAtEachReadEndsTheLine)
{
    if (auto why = harness::unavailable(harness::Need::terminal); !why.empty())
        GTEST_SKIP() << why;
    struct Dialogue {
        std::string name;
        const char* path;
        harness::Files files;
        std::vector<std::string> answers;  // to each read but the last, a pause
    };
    const Dialogue dialogues[] = {
        {"numrep without its data file", NUMREP, {}, {}},
        {"menustat", MENUSTAT, {{"random.txt", "4 -2 9\n"}}, {"a\n", "f\n"}},
        {"menustat without its data file", MENUSTAT, {}, {}},
        {"loanbal", LOANBAL, {}, {"1000\n", "12\n", "50\n", "6\n"}},
        {"kinergy", KINERGY, {}, {"y\n", "2\n", "10\n", "n\n"}},
        {"ticketcount", TICKETCOUNT, {}, {}},
    };
    for (const auto& dialogue : dialogues)
        for (std::size_t at = 0; at <= dialogue.answers.size(); ++at) {
            SCOPED_TRACE(dialogue.name + ", Ctrl-D at read " + std::to_string(at + 1));
            harness::Terminal t(dialogue.path, dialogue.files);
            for (std::size_t i = 0; i < at; ++i) {
                ASSERT_TRUE(t.waitingForInput());
                t.type(dialogue.answers[i]);
            }
            ASSERT_TRUE(t.waitingForInput());
            t.type("\x04");
            ASSERT_TRUE(harness::expectEndedCleanly(t));
            ASSERT_FALSE(t.screen().empty());
            EXPECT_EQ(t.screen().back(), '\n') << t.screen();
        }
}

}  // namespace
