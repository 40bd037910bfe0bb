#include "harness.h"

#include <gtest/gtest.h>

TEST(Numrep, Smoke)
{
    auto r = harness::run(PROGRAM, {{"numrepin.txt", "5 3 5\n"}}, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.stdinRead, 0);
    EXPECT_EQ(r.files["output.txt"], "");
}
TEST(Numrep, Pty)
{
    harness::Terminal t(PROGRAM);
    ASSERT_TRUE(t.waitFor("Press Enter to end -->  "));
    ASSERT_TRUE(t.waitingForInput());
    EXPECT_FALSE(t.exited(0.3));
    t.type("\n");
    ASSERT_TRUE(t.exited());
    EXPECT_EQ(t.status(), 0);
    EXPECT_EQ(t.screen(), "");
}
