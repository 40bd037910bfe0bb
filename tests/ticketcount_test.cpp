// ticketcount run as a user meets it: an amount typed, the tickets it earns
// on the console, and its prompt at a terminal.
#include "harness.h"
#include "sessions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string prompt = "How much was spent: (no $ sign) ";
// Starts with a space because the program puts what is left of the rejected line directly in front
// of it.
const std::string invalid = " is an invalid value. Please re-enter\n";

std::string issued(int tickets)
{
    return "The number of tickets to be issued is " + std::to_string(tickets) + "\n";
}

// An amount exactly on a bound belongs to the higher step: 19.999 still earns 2 tickets, while 20
// earns 3. Amounts below 10, zero and negative ones included, earn 1.
TEST(TicketcountSteps, EachBoundIsExclusive)
{
    struct Row {
        std::string typed;
        int tickets;
    };
    std::vector<Row> rows = {
        {"-25", 1}, {"0", 1},     {"9.99", 1}, {"10", 2},  {"19.999", 2},
        {"20", 3},  {"29.99", 3}, {"30", 4},   {"500", 4},
    };
    std::vector<harness::Session> sessions;
    // The typed amount also names the session, so a failure shows which row broke. Input is not
    // echoed here, so the ticket line follows the prompt directly.
    for (const auto& row : rows)
        sessions.push_back({row.typed, row.typed + "\n", prompt + issued(row.tickets)});
    harness::expectSessions(PROGRAM, sessions);
}

TEST(TicketcountEntry, NumberFormsAsStreamExtractionTakesThem)
{
    // Where a number stops early, the part already read counts: 25.5.5 is taken as 25.5 and earns
    // 3 tickets, 12abc as 12 and earns 2.
    const std::vector<harness::Session> sessions = {
        {"exponent", "1e1\n", prompt + issued(2)},
        {"signed exponent", "2.5e+1\n", prompt + issued(3)},
        {"leading point", ".5\n", prompt + issued(1)},
        {"trailing point", "25.\n", prompt + issued(3)},
        {"plus sign", "+15\n", prompt + issued(2)},
        {"blank lines before", "\n\n  \t25\n", prompt + issued(3)},
        {"the number ends at a second point", "25.5.5\n", prompt + issued(3)},
        {"the number ends at letters, which are left unread", "12abc\n", prompt + issued(2)},
        {"no line end after the number", "25", prompt + issued(3)},
    };
    harness::expectSessions(PROGRAM, sessions);
}

TEST(TicketcountEntry, InvalidValueIsReasked)
{
    // How much of a line is echoed depends on where extraction stopped. From "- 5" the sign is
    // taken and " 5" is left; "1e" is taken whole, so the message follows the prompt with nothing
    // before it; "inf" fails at its first letter and is shown in full.
    const std::vector<harness::Session> sessions = {
        {"letters", "abc\n25\n", prompt + "abc" + invalid + prompt + issued(3)},
        {"a dollar sign despite the prompt", "$25\n25\n",
         prompt + "$25" + invalid + prompt + issued(3)},
        // What the failed extraction took is gone; the rest of the line is shown.
        {"again and again", "x\n- 5\n1e\n25\n",
         prompt + "x" + invalid + prompt + " 5" + invalid + prompt + invalid + prompt + issued(3)},
        {"beyond double range", "1e999 dollars\n-1e999\n25\n",
         prompt + " dollars" + invalid + prompt + invalid + prompt + issued(3)},
        {"words that streams do not read as numbers", "inf\nnan\n25\n",
         prompt + "inf" + invalid + prompt + "nan" + invalid + prompt + issued(3)},
    };
    harness::expectSessions(PROGRAM, sessions);
}

// The prompt's line is ended, so that the shell's prompt starts on its own.
TEST(TicketcountEntry, EndOfInputEndsTheLineAtOnce)
{
    // A lone "-" uses up the input while the number is being read, so it counts as the end of
    // input and gets no invalid message. With "abc" the letters remain to be reported, and the end
    // is met only at the second prompt.
    const std::vector<harness::Session> sessions = {
        {"nothing typed", "", prompt + "\n"},
        {"only blanks typed", " \n\t\n", prompt + "\n"},
        {"after an invalid value", "abc", prompt + "abc" + invalid + prompt + "\n"},
        {"inside a number", "-", prompt + "\n"},
    };
    harness::expectSessions(PROGRAM, sessions);
}

TEST(TicketcountTerminal, PromptShownBeforeTheReadAndNoPause)
{
    // Check before the terminal is opened, so that a machine without one skips the test instead of
    // failing it.
    if (auto why = harness::unavailable(harness::Need::terminal); !why.empty())
        GTEST_SKIP() << why;
    harness::Terminal t(PROGRAM);
    // Seeing the prompt before anything is typed proves that it does not wait for input to appear.
    ASSERT_TRUE(t.waitFor(prompt));
    ASSERT_TRUE(t.waitingForInput());
    t.type("25\n");
    ASSERT_TRUE(t.waitFor(issued(3)));
    // No further Enter is typed, so a pause at the end would make this fail.
    ASSERT_TRUE(harness::expectEndedCleanly(t));
    // Unlike the piped sessions, the screen also holds the typed 25 and its line end.
    EXPECT_EQ(t.screen(), prompt + "25\n" + issued(3));
}

}  // namespace
