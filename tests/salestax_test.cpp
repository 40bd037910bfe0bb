// salestax run as a user meets it: the receipt it prints, with nothing read.
#include "harness.h"
#include "sessions.h"

#include <gtest/gtest.h>

namespace {

TEST(Salestax, PrintsTheReceiptAndReadsNothing)
{
    auto r = harness::run(PROGRAM, {}, "typed ahead\n");
    harness::expectEndedCleanly(r);
    EXPECT_EQ(r.out, "The items are:\n"
                     "Item 1 = $15.95\n"
                     "Item 2 = $24.95\n"
                     "Item 3 = $6.95\n"
                     "Item 4 = $12.95\n"
                     "Item 5 = $3.95\n\n"
                     "The sub total is:              $64.75\n\n"
                     "The tax is:                    $4.5325\n\n"
                     "The total cost is:             $69.2825\n\n\n"
                     "Program Over \n\n\n");
    EXPECT_EQ(r.stdinRead, 0);
}

}  // namespace
