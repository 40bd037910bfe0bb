// Checks every test shares: a run that ended cleanly, a table of sessions
// (the files and the bytes typed, and the console output that must come of
// them), and a pause at a terminal.
#pragma once

#include "harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace harness {

// What every run must hold: it ends by itself with status 0 and says nothing
// on standard error. True if it did.
inline bool expectEndedCleanly(const Result& r)
{
    EXPECT_FALSE(r.timedOut) << "the watchdog had to kill it";
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    return !r.timedOut && r.status == 0 && r.err.empty();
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
// its folder as it was.
inline void expectSessions(const std::string& program, const std::vector<Session>& sessions,
                           const Options& options = {})
{
    for (const auto& session : sessions) {
        SCOPED_TRACE(session.name);
        auto r = run(program, session.files, session.typed, options);
        expectEndedCleanly(r);
        EXPECT_EQ(r.out, session.expected);
        EXPECT_EQ(r.files, session.files);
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
