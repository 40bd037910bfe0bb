// Checks for the dialogue programs: a table of sessions, each the bytes typed
// and the console output that must come of them, and a pause at a terminal.
#pragma once

#include "harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace harness {

struct Session {
    std::string name;
    std::string typed;
    std::string expected;
};

// Every session ends by itself with status 0, says nothing on standard error
// and writes exactly what its row expects.
inline void expectSessions(const std::string& program, const std::vector<Session>& sessions)
{
    for (const auto& session : sessions) {
        SCOPED_TRACE(session.name);
        auto r = run(program, {}, session.typed);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, session.expected);
        EXPECT_EQ(r.err, "");
    }
}

// The program sits at a pause: it waits until Enter is typed, then ends with
// status 0.
inline void expectWaitsForEnter(Terminal& t)
{
    ASSERT_TRUE(t.waitingForInput());
    EXPECT_FALSE(t.exited(0.3));
    t.type("\n");
    ASSERT_TRUE(t.exited());
    EXPECT_EQ(t.status(), 0);
}

}  // namespace harness
