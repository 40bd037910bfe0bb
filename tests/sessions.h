// Checks every test shares: a run that ended cleanly, a table of sessions
// (the files and the bytes typed, and the console output that must come of
// them), and a pause at a terminal.
#pragma once

#include "harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace harness {

// What a failure of the table row `row` begins with: its name, where it has one.
inline std::string rowPrefix(const std::string& row)
{
    return row.empty() ? "" : row + ": ";
}

// A check of a run: false, and a failure, where `actual` is not `expected`.
// The failure begins with `row`, the name of the table row the run is, where
// there is one, and then shows both values as EXPECT_EQ would.
template <typename T>
bool expectSame(const std::string& row, const char* what, const T& actual, const T& expected)
{
    if (actual == expected)
        return true;
    ADD_FAILURE() << rowPrefix(row)
                  << testing::internal::EqFailure(what, "expected", testing::PrintToString(actual),
                                                  testing::PrintToString(expected), false)
                         .message();
    return false;
}

// What every run must hold: it ends by itself with status 0 and says nothing
// on standard error. True if it did. Each failure begins with `row`, as above.
inline bool expectEndedCleanly(const Result& r, const std::string& row = "")
{
    if (r.timedOut)
        ADD_FAILURE() << rowPrefix(row) << "the watchdog had to kill it";
    const bool ended = expectSame(row, "exit status", r.status, 0);
    const bool silent = expectSame(row, "standard error", r.err, std::string());
    return !r.timedOut && ended && silent;
}

// The same at a terminal, where standard error is on the screen: it ends by
// itself in time, with status 0. True if it did.
inline bool expectEndedCleanly(Terminal& t)
{
    if (!t.exited()) {
        ADD_FAILURE() << "it did not end in time";
        return false;
    }
    EXPECT_EQ(t.status(), 0);
    return t.status() == 0;
}

struct Session {
    std::string name;
    std::string typed;
    std::string expected;
    Files files = {};  // the folder the program runs in, before and after
};

// Every session ends cleanly, writes exactly what its row expects and leaves
// its folder as it was; each failure begins with the row's name.
inline void expectSessions(const std::string& program, const std::vector<Session>& sessions,
                           const Options& options = {})
{
    for (const auto& session : sessions) {
        auto r = run(program, session.files, session.typed, options);
        expectEndedCleanly(r, session.name);
        expectSame(session.name, "standard output", r.out, session.expected);
        expectSame(session.name, "the folder's files afterwards", r.files, session.files);
    }
}

// The program sits at a pause: it waits until Enter is typed, then ends with
// status 0.
inline void expectWaitsForEnter(Terminal& t)
{
    ASSERT_TRUE(t.waitingForInput());
    EXPECT_FALSE(t.exited(0.3));
    t.type("\n");
    expectEndedCleanly(t);
}

}  // namespace harness
