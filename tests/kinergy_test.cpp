// kinergy run as a user meets it: the answers typed, the dialogue on the
// console, and its prompts and pause at a terminal.
#include "harness.h"
#include "sessions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The two leading line ends close the result line before it, since energy() returns text with no
// line end, and leave a blank line above the question.
const std::string question = "\n\nDo you wish to enter values: (Y or n):   ";
// Both prompts stop without a line end, and piped answers are not echoed, so in a session's
// expected text the velocity prompt directly follows the mass prompt on one line.
const std::string massPrompt = "Please enter a value of at least 1.5 kilograms for the mass:  ";
const std::string velocityPrompt =
    "Please enter a value of at least 5 meters per second for the velocity:  ";
const std::string ending = "\n\nProgram over\nPress Enter to end -->";
// The question once more, answered no or met by the end of input, and the ending.
const std::string noMore = question + ending;

// The argument is the entry as the program prints it back: the number for a value below its bound,
// the rest of the typed line for text. The closing line end puts the repeated prompt on a fresh
// line.
std::string invalid(const std::string& shown)
{
    return shown + " is an invalid value. Please re-enter\n";
}

std::string energy(const std::string& mass, const std::string& velocity, const std::string& value)
{
    return "\nThe kinetic energy of an object with mass " + mass + " kilograms\n" +
           " and a velocity of " + velocity + " meters per second is " + value;
}

// One turn that is asked, gets both prompts at once, and reports.
std::string turn(const std::string& mass, const std::string& velocity, const std::string& value)
{
    return question + massPrompt + velocityPrompt + energy(mass, velocity, value);
}

TEST(KinergyDialogue, EnergyAndNumberForms)
{
    const std::vector<harness::Session> sessions = {
        {"whole values show no decimal point", "y\n2\n10\nn\n\n", turn("2", "10", "100") + noMore},
        {"values equal to their bounds are accepted", "y\n1.5\n5\nn\n\n",
         turn("1.5", "5", "18.75") + noMore},
        {"ten million in exponent form", "y\n20\n1000\nn\n\n",
         turn("20", "1000", "1e+07") + noMore},
        {"fractions in six significant digits", "y\n2.345678\n7.25\nn\n\n",
         turn("2.34568", "7.25", "61.6473") + noMore},
        {"several turns", "Y\n2\n10\ny\n1.5\n5\nN\n\n",
         turn("2", "10", "100") + turn("1.5", "5", "18.75") + noMore},
        // The same on every processor: where the square of the velocity lies
        // beyond the largest double, it is infinite, and so is the energy, even
        // where half the mass, below 1, would bring the product back into
        // range, as a register of a wider exponent than a double's would.
        {"a square beyond a double, times 0.75", "y\n1.5\n1.4e154\nn\n\n",
         turn("1.5", "1.4e+154", "inf") + noMore},
        {"a square beyond a double, times 0.95", "y\n1.9\n1.35e154\nn\n\n",
         turn("1.9", "1.35e+154", "inf") + noMore},
        {"the largest velocity whose square is a double", "y\n1.5\n1.3407807929942596e154\nn\n\n",
         turn("1.5", "1.34078e+154", "1.34827e+308") + noMore},
        {"an energy beyond a double from the mass alone", "y\n1e308\n5\nn\n\n",
         turn("1e+308", "5", "inf") + noMore},
    };
    harness::expectSessions(PROGRAM, sessions);
}

TEST(KinergyDialogue, QuestionAnswers)
{
    // Ending takes the answer, one character dropped after it, and one for the pause. In the last
    // row those are n, o and the line end, so a single line is enough where N needs a second
    // Enter.
    const std::vector<harness::Session> sessions = {
        {"N at the first question asks nothing", "N\n\n", noMore},
        {"Enter alone goes on", "\n2\n10\nn\n\n", turn("2", "10", "100") + noMore},
        {"any other letter goes on", "x\n2\n10\nn\n\n", turn("2", "10", "100") + noMore},
        {"the rest of the answer's line is the mass", "y 2\n10\nn\n\n",
         turn("2", "10", "100") + noMore},
        {"no ends, its o taken for the line end", "no\n", noMore},
    };
    harness::expectSessions(PROGRAM, sessions);
}

TEST(KinergyDialogue, ValuesBelowTheirBoundsAreAskedAgain)
{
    // Only the rejected value is asked for again. In the second row the mass 2 survives two bad
    // velocities, which the final 100 joules' worth of 2 and 10 confirms.
    const std::vector<harness::Session> sessions = {
        {"mass", "y\n1.2\n2\n10\nn\n\n",
         question + massPrompt + invalid("1.2") + massPrompt + velocityPrompt +
             energy("2", "10", "100") + noMore},
        {"velocity, twice", "y\n2\n4.99\n-7\n10\nn\n\n",
         question + massPrompt + velocityPrompt + invalid("4.99") + velocityPrompt + invalid("-7") +
             velocityPrompt + energy("2", "10", "100") + noMore},
    };
    harness::expectSessions(PROGRAM, sessions);
}

TEST(KinergyDialogue, TextThatIsNoNumberIsShownAndAskedAgain)
{
    // A rejected line must be used up whole. If only its first word were dropped, "as" and "lead"
    // would each bring another complaint and prompt.
    const std::vector<harness::Session> sessions = {
        {"mass", "y\nabc\n2\n10\nn\n\n",
         question + massPrompt + invalid("abc") + massPrompt + velocityPrompt +
             energy("2", "10", "100") + noMore},
        {"the whole rest of the line, blanks kept", "y\nheavy as lead \n2\n10\nn\n\n",
         question + massPrompt + invalid("heavy as lead ") + massPrompt + velocityPrompt +
             energy("2", "10", "100") + noMore},
        {"velocity, then one below its bound", "y\n2\nfast\n3\n10\nn\n\n",
         question + massPrompt + velocityPrompt + invalid("fast") + velocityPrompt + invalid("3") +
             velocityPrompt + energy("2", "10", "100") + noMore},
    };
    harness::expectSessions(PROGRAM, sessions);
}

// Then the pause meets the end of the input too, and ends its line.
TEST(KinergyDialogue, EndOfInputEndsAsIfNWereAnswered)
{
    // Input that ends at a value prompt goes straight to the ending, without a second question, so
    // those rows use ending and not noMore. A last line without a line end still counts: 10
    // completes the turn, and abc is shown and asked again before the end is noticed.
    const std::vector<harness::Session> sessions = {
        {"at the first question", "", noMore + "\n"},
        {"at the mass", "y\n", question + massPrompt + ending + "\n"},
        {"at the velocity", "y\n2\n", question + massPrompt + velocityPrompt + ending + "\n"},
        {"after a mass below its bound", "y\n1.2\n",
         question + massPrompt + invalid("1.2") + massPrompt + ending + "\n"},
        {"after text with no line end", "y\n2\nabc",
         question + massPrompt + velocityPrompt + invalid("abc") + velocityPrompt + ending + "\n"},
        {"at the question after a turn", "y\n2\n10\n", turn("2", "10", "100") + noMore + "\n"},
        {"a velocity with no line end still completes its turn", "y\n2\n10",
         turn("2", "10", "100") + noMore + "\n"},
        {"at the pause after n", "n\n", noMore + "\n"},
        {"n with no line end", "n", noMore + "\n"},
    };
    harness::expectSessions(PROGRAM, sessions);
}

TEST(KinergyDialogue, PauseReadsOneCharacterAfterTheLineEnd)
{
    // A non-empty reason means the exact count of input read cannot be had here, so the test is
    // skipped, not failed.
    if (auto why = harness::unavailable(harness::Need::exactInputReads); !why.empty())
        GTEST_SKIP() << why;
    struct Row {
        const char* name;
        std::string typed;
    };
    // Both rows use up three characters, n with two line ends or n, o and one line end, and "left"
    // must stay unread.
    for (const auto& row : std::vector<Row>{{"n", "n\n\nleft"}, {"no", "no\nleft"}}) {
        SCOPED_TRACE(row.name);
        auto r = harness::run(PROGRAM, {}, row.typed);
        harness::expectEndedCleanly(r);
        EXPECT_EQ(r.out, noMore);
        EXPECT_EQ(r.stdinRead, 3);
    }
}

TEST(KinergyTerminal, EachPromptIsShownBeforeItsReadAndThePauseWaits)
{
    if (auto why = harness::unavailable(harness::Need::terminal); !why.empty())
        GTEST_SKIP() << why;
    harness::Terminal t(PROGRAM);
    // Each step: what the screen must show, then what the user types once
    // the program waits for it.
    struct Step {
        std::string shown;
        std::string typed;
    };
    // The typed Enter is echoed, so an invalid() text starts at the left edge here, and each step
    // expects only what is new since the last answer.
    std::vector<Step> steps = {
        {question, "y\n"},
        {massPrompt, "1.2\n"},
        {invalid("1.2") + massPrompt, "abc\n"},
        {invalid("abc") + massPrompt, "2\n"},
        {velocityPrompt, "10\n"},
        {energy("2", "10", "100") + question, "n\n"},
    };
    std::string screen;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shown);
        // The prompt has to be on the screen before the program blocks on its read; a prompt still
        // held in a buffer fails here. Typing comes last so that the echo lands after the prompt.
        ASSERT_TRUE(t.waitFor(step.shown));
        ASSERT_TRUE(t.waitingForInput());
        t.type(step.typed);
        screen += step.shown + step.typed;  // the terminal echoes what is typed
    }
    ASSERT_TRUE(t.waitFor(ending));
    harness::expectWaitsForEnter(t);
    // Comparing the whole screen catches extra or repeated text that waiting for each piece could
    // let through.
    EXPECT_EQ(t.screen(), screen + ending + "\n");
}

TEST(KinergyTerminal, NoAndEndOfInputEndWithoutWaiting)
{
    if (auto why = harness::unavailable(harness::Need::terminal); !why.empty())
        GTEST_SKIP() << why;
    struct Row {
        const char* name;
        std::string typed;
        std::string shown;  // after the question: the echo, the ending, and the line
                            // end Ctrl-D leaves the pause with
    };
    // With "no" the line end already typed satisfies the pause, so nothing follows the ending.
    // Ctrl-D on an empty line is end of input, which answers the question and the pause alike.
    for (const auto& row :
         std::vector<Row>{{"no", "no\n", "no\n" + ending}, {"Ctrl-D", "\x04", ending + "\n"}}) {
        SCOPED_TRACE(row.name);
        harness::Terminal t(PROGRAM);
        ASSERT_TRUE(t.waitFor(question));
        ASSERT_TRUE(t.waitingForInput());
        t.type(row.typed);
        // The screen is compared only once the program has ended, so that its last output is
        // included.
        ASSERT_TRUE(harness::expectEndedCleanly(t));
        EXPECT_EQ(t.screen(), question + row.shown);
    }
}

}  // namespace
