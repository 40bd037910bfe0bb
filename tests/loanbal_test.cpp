// loanbal run as a user meets it: the four answers typed, the balance on the
// console, and its prompts and pause at a terminal.
#include "harness.h"
#include "sessions.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string askLoan = "Enter the original loan amount:  ";
const std::string askPayments = "\nEnter the number of payments already made:  ";
const std::string askPayment = "\nEnter the monthly payment amount:  ";
const std::string askRate = "\nEnter the YEARLY interest rate as a percentage:  ";
const std::string allPrompts = askLoan + askPayments + askPayment + askRate;
const std::string invalid = " is an invalid value. Please re-enter\n";
const std::string pause = "\n\nProgram over - Press Enter to end";

// The four result lines, as they stand on the screen, and the pause after them.
std::string results(const std::string& loan, const std::string& rate, const std::string& payments,
                    const std::string& balance)
{
    // clang-format off
    return "Loan amount                    $" + loan + "\n" +
           "Yearly interest rate            " + rate + "%\n" +
           "Number of payments made         " + payments + "\n" +
           "Balance remaining              $" + balance + "\n" + pause;
    // clang-format on
}

const std::string exampleResults = results("1000.00", "6.00", "12", "444.90");

TEST(LoanbalBalance, ResultLines)
{
    const std::vector<harness::Session> sessions = {
        {"a year of payments at 6 %", "1000\n12\n50\n6\n\n", allPrompts + exampleResults},
        {"no payments made: the loan is still owed", "1000\n0\n50\n6\n\n",
         allPrompts + results("1000.00", "6.00", "0", "1000.00")},
        {"payments beyond the loan give a negative balance", "1000\n24\n100\n12\n\n",
         allPrompts + results("1000.00", "12.00", "24", "-1427.61")},
        {"interest-free: loan minus what was paid", "1200\n12\n50\n0\n\n",
         allPrompts + results("1200.00", "0.00", "12", "600.00")},
        {"large amounts stay in fixed notation", "12345678.9\n0\n100\n7.25\n\n",
         allPrompts + results("12345678.90", "7.25", "0", "12345678.90")},
        {"all four answers on one line", "1000 12 50 6\n\n", allPrompts + exampleResults},
        {"answers spread over blank lines and tabs", "\n\n 1000\t\n\n12\n  50\n\t6\n\n",
         allPrompts + exampleResults},
        {"input ends right after the rate: the pause ends the line at once", "1000\n12\n50\n6",
         allPrompts + exampleResults + "\n"},
    };
    harness::expectSessions(PROGRAM, sessions);
}

// A number as the program writes it, with two decimals.
std::string fixed2(double value)
{
    std::array<char, 400> text{};
    std::snprintf(text.data(), text.size(), "%.2f", value);
    return text.data();
}

// The balance is the same to the last bit on every processor. A loan of 2^50
// and no payment shows every bit of the growth (1 + r)^n in its digits; these
// growths are the correctly rounded powers. Each row is also run with glibc's
// FMA code paths turned off, under which its pow gives other last bits.
TEST(LoanbalBalance, SameBytesOnEveryProcessor)
{
    const std::string twoTo50 = "1125899906842624";
    const std::vector<harness::Session> sessions = {
        {"every bit of 1.0108333...^103", twoTo50 + "\n103\n0\n13\n\n",
         allPrompts + results(twoTo50 + ".00", "13.00", "103", "3415811761245895.00")},
        {"every bit of 1.0243833...^469", twoTo50 + "\n469\n0\n29.26\n\n",
         allPrompts + results(twoTo50 + ".00", "29.26", "469", "90868657988665393152.00")},
        {"every bit of 1.00625^360", twoTo50 + "\n360\n0\n7.5\n\n",
         allPrompts + results(twoTo50 + ".00", "7.50", "360", "10607704145648880.00")},
        {"every bit of 1.0003083...^100000", twoTo50 + "\n100000\n0\n0.37\n\n",
         allPrompts +
             results(twoTo50 + ".00", "0.37", "100000", "27553852297884661887243649024.00")},
        {"every bit of 0.99625^240, at a negative rate", twoTo50 + "\n240\n0\n-4.5\n\n",
         allPrompts + results(twoTo50 + ".00", "-4.50", "240", "456982995585633.12")},
        {"a negative count of payments takes the reciprocal", twoTo50 + "\n-12\n0\n6\n\n",
         allPrompts + results(twoTo50 + ".00", "6.00", "-12", "1060491134184428.50")},
        {"a negative count of a power of two: 2^-1 is exact", "1000\n-1\n50\n1200\n\n",
         allPrompts + results("1000.00", "1200.00", "-1", "525.00")},
        {"every bit of 1.0080583...^-311", twoTo50 + "\n-311\n0\n9.67\n\n",
         allPrompts + results(twoTo50 + ".00", "9.67", "-311", "92780824577768.75")},
        // A reciprocal only cut off lies below the true one, and the power
        // raised from it, though rounded upward, may too: the two bounds then
        // agree on a double that is not the nearest.
        {"every bit of 0.7205^-410, where the bound from above needs its reciprocal counted upward",
         "1\n-410\n0\n-335.40\n\n",
         allPrompts + results("1.00", "-335.40", "-410",
                              "23445855740475464231172131469999225663487376993657391415296.00")},
        // The last bit of powers near 2^31, where a power taken in twice a
        // double's precision is out by a quarter.
        {"every bit of 1.0000001927...^2146486344",
         "4.341325682588042e-165\n2146486344\n0\n0.00023129\n\n",
         allPrompts + results("0.00", "0.00", "2146486344", "2054799926157124.25")},
        {"a power halfway between two doubles rounds to the even one: 1.5^34",
         "4294967296\n34\n0\n600\n\n",
         allPrompts + results("4294967296.00", "600.00", "34", "4169295424916642.00")},
        // 1.5^34's even neighbour lies below it, where a tie always cut off
        // is right too; 7^19's lies above.
        {"a power halfway between two doubles rounds to the even one above it: 7^19",
         "1\n19\n0\n7200\n\n",
         allPrompts + results("1.00", "7200.00", "19", "11398895185373144.00")},
        {"below -100 % a month the growth of an odd count is negative: (-1.5)^-3",
         "1000\n-3\n50\n-3000\n\n", allPrompts + results("1000.00", "-3000.00", "-3", "-322.22")},
        {"below -100 % a month the growth of an even count is positive: (-1.5)^2",
         "1000\n2\n50\n-3000\n\n", allPrompts + results("1000.00", "-3000.00", "2", "2275.00")},
        {"below -100 % a month the growth of a positive odd count is negative: (-1.5)^3",
         "1000\n3\n50\n-3000\n\n", allPrompts + results("1000.00", "-3000.00", "3", "-3462.50")},
        // A monthly rate of -100 %: the growth is 0 to the power of the count.
        {"-100 % a month, no payments: 0^0 is 1", "1000\n0\n50\n-1200\n\n",
         allPrompts + results("1000.00", "-1200.00", "0", "1000.00")},
        {"-100 % a month, a payment paid back: 0^-1 is infinite", "1000\n-1\n50\n-1200\n\n",
         allPrompts + results("1000.00", "-1200.00", "-1", "inf")},
        {"a balance beyond a double below zero keeps its sign: -1000 * 2^2000 less 2^2000 * 10",
         "-1000\n2000\n10\n1200\n\n", allPrompts + results("-1000.00", "1200.00", "2000", "-inf")},
        // A subnormal growth, rounded once to its grid, shows in the cent.
        {"a subnormal growth: 0.9166750...^8145", "8.545988755790344e+305\n8145\n0\n-99.99\n\n",
         allPrompts + results(fixed2(8.545988755790344e+305), "-99.99", "8145", "0.01")},
        {"a growth just below 2^1024 rounds to infinity: 1.0049627...^143377",
         "1.1125369292536007e-308\n143377\n0\n5.9552856531536413\n\n",
         allPrompts + results("0.00", "5.96", "143377", "nan")},
        // Zero or a hair's breadth from it, on one side or the other by the
        // processor's rounding, or by the last bit of the growth.
        {"near zero, where a fused multiply-subtract goes below",
         "165557.0\n181\n3229.478113497033\n22.61\n\n",
         allPrompts + results("165557.00", "22.61", "181", "0.00")},
        {"near zero, where the last bit of the growth decides",
         "191755.79\n103\n3098.7444122297547\n13\n\n",
         allPrompts + results("191755.79", "13.00", "103", "0.00")},
        {"paid off to within a cent, just over", "1000\n12\n86.06643\n6\n\n",
         allPrompts + results("1000.00", "6.00", "12", "0.00")},
        {"interest-free, just over", "1000\n1\n1000.004\n0\n\n",
         allPrompts + results("1000.00", "0.00", "1", "0.00")},
        {"interest-free, over by a cent keeps its sign", "1000\n1\n1000.006\n0\n\n",
         allPrompts + results("1000.00", "0.00", "1", "-0.01")},
        // Where the x87 keeps 64 bits of mantissa, (g - 1) / r is out in its last
        // bit, which a payment this large shows.
        {"every bit of (g - 1) / r, times a payment of 7e37", "1\n1\n7e37\n50\n\n",
         allPrompts + results("1.00", "50.00", "1", "-70000000000000113649909058438567034880.00")},
        {"growth overflows: infinity less infinity times a zero payment", "2\n1000\n0\n8680\n\n",
         allPrompts + results("2.00", "8680.00", "1000", "nan")},
        {"steps beyond the range of a double are infinite: 2 * 2^1023 less 2^1023 * 2",
         "2\n1023\n2\n1200\n\n", allPrompts + results("2.00", "1200.00", "1023", "nan")},
    };
    harness::expectSessions(PROGRAM, sessions);
    SCOPED_TRACE("glibc's FMA code paths off");
    harness::Options withoutFma;
    withoutFma.env = {"GLIBC_TUNABLES=glibc.cpu.hwcaps=-FMA,-AVX2_Usable,-AVX2,-FMA4"};
    harness::expectSessions(PROGRAM, sessions, withoutFma);
}

// A number typed so that it reads back as exactly this double.
std::string typed(double value)
{
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%.17g", value);
    return text.data();
}

struct Power {
    double rounded;  // base^count correctly rounded, subnormals to their own grid
    double beyond;   // the double next to it on the exact power's side
};

// base^count by MPFR, as exactly as a double holds it.
Power exactPower(double base, long count)
{
    const mpfr_exp_t emin = mpfr_get_emin();
    const mpfr_exp_t emax = mpfr_get_emax();
    mpfr_set_emin(-1073);  // 2^-1074 is 0.5 * 2^-1073
    mpfr_set_emax(1024);
    mpfr_t x;
    mpfr_t power;
    mpfr_init2(x, 53);
    mpfr_init2(power, 53);
    mpfr_set_d(x, base, MPFR_RNDN);
    int above = mpfr_subnormalize(power, mpfr_pow_si(power, x, count, MPFR_RNDN), MPFR_RNDN);
    double rounded = mpfr_get_d(power, MPFR_RNDN);
    mpfr_clear(x);
    mpfr_clear(power);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    return {rounded, std::nextafter(rounded, above > 0 ? 0.0 : HUGE_VAL)};
}

// A loan whose balance at no payment, loan times growth, tells the growth
// from the other double; 0 if none does, where the growth is too small.
double loanTelling(double growth, double other)
{
    int binade = std::ilogb(growth);
    if (binade >= -971)  // the balance in [2^51, 2^52) shows every bit
        return std::ldexp(1.0, 51 - binade);
    // Else one that puts a half cent between the two balances.
    for (double cent = 0.005; cent < 4; cent += 0.01) {
        double loan = 2 * cent / (growth + other);
        for (int step = 0; step < 8 && std::isfinite(loan); ++step) {
            if (fixed2(loan * growth) != fixed2(loan * other))
                return loan;
            loan = std::nextafter(loan, growth < other ? 0.0 : HUGE_VAL);
        }
    }
    return 0;
}

// The growth (1 + r)^n is the correctly rounded power, rounded once, for
// bases and counts drawn at random, growths normal and subnormal: each row's
// loan makes the balance show the growth's last bit.
TEST(LoanbalBalance, GrowthIsTheCorrectlyRoundedPower)
{
    struct Kind {
        const char* name;
        std::int32_t fewestPayments;
        std::int32_t mostPayments;
        double lowestBinade;  // of the growth
        double highestBinade;
    };
    const std::vector<Kind> kinds = {
        {"counts up to 1000", 1, 1000, -60, 60},
        {"counts up to 2^31 - 1", 1 << 20, 2147483647, -60, 60},
        {"negative counts down to -2^31", -2147483647 - 1, -1, -60, 60},
        {"subnormal growths", -100000, 100000, -1031, -1022},
        {"the smallest normal growths", 1, 100000, -1022, -960},
        {"the largest growths", 1, 1000, 1000, 1023.9},
        // Few enough steps that two digits already settle the power: there a
        // reciprocal not counted upward leaves the bound from above too low.
        {"negative counts down to -1000", -1000, -1, -60, 60},
    };
    std::mt19937_64 random(22);
    std::vector<harness::Session> sessions;
    for (const auto& kind : kinds) {
        for (int row = 0; row < 50; ++row) {
            std::int32_t count = std::uniform_int_distribution<std::int32_t>(
                kind.fewestPayments, kind.mostPayments)(random);
            if (count == 0)
                continue;
            double binade = std::uniform_real_distribution<double>(kind.lowestBinade,
                                                                   kind.highestBinade)(random);
            double rate =
                std::strtod(typed((std::exp2(binade / count) - 1) * 1200).c_str(), nullptr);
            double monthlyRate = rate / 12 / 100;
            Power growth = exactPower(1 + monthlyRate, count);
            double loan = loanTelling(growth.rounded, growth.beyond);
            ASSERT_NE(loan, 0) << kind.name << ": rate " << typed(rate) << ", " << count
                               << " payments";
            std::string name = std::string(kind.name) + ": " + typed(loan) + ", " +
                               std::to_string(count) + ", 0, " + typed(rate);
            std::string answers =
                typed(loan) + "\n" + std::to_string(count) + "\n0\n" + typed(rate);
            sessions.push_back(
                {name, answers + "\n\n",
                 allPrompts + results(fixed2(loan), fixed2(rate), std::to_string(count),
                                      fixed2(loan * growth.rounded))});
        }
    }
    harness::expectSessions(PROGRAM, sessions);
}

TEST(LoanbalInvalid, ReaskedWithTheSamePrompt)
{
    const std::vector<harness::Session> sessions = {
        {"letters for the loan", "abc\n1000\n12\n50\n6\n\n",
         askLoan + "abc" + invalid + allPrompts + exampleResults},
        {"the whole rest of the line is shown", "$1,000 dollars\n1000\n12\n50\n6\n\n",
         askLoan + "$1,000 dollars" + invalid + allPrompts + exampleResults},
        // What the failed extraction took is gone; the rest of the line is shown.
        {"payments beyond 32 bits", "1000\n99999999999\n-2147483649 payments\n12\n50\n6\n\n",
         askLoan + askPayments + invalid + askPayments + " payments" + invalid + askPayments +
             askPayment + askRate + exampleResults},
        {"a sign or exponent with no number after it", "1000\n12\n1e\n50\n-x\n6\n\n",
         askLoan + askPayments + askPayment + invalid + askPayment + askRate + "x" + invalid +
             askRate + exampleResults},
        {"a real beyond double range", "1e999\n1000\n12\n50\n6\n\n",
         askLoan + invalid + allPrompts + exampleResults},
    };
    harness::expectSessions(PROGRAM, sessions);
}

// The prompt's line is ended, so that the shell's prompt starts on its own.
TEST(LoanbalEndOfInput, EndsTheLineAtOnceWithoutResults)
{
    const std::vector<harness::Session> sessions = {
        {"nothing typed", "", askLoan + "\n"},
        {"only blanks typed", "  \n\n", askLoan + "\n"},
        {"after the loan", "1000\n", askLoan + askPayments + "\n"},
        {"before the rate", "1000\n12\n50\n", allPrompts + "\n"},
        {"after an invalid value", "1000\n12\nabc",
         askLoan + askPayments + askPayment + "abc" + invalid + askPayment + "\n"},
        {"inside a number", "1000\n12\n50\n-", allPrompts + "\n"},
        {"at the pause", "1000\n12\n50\n6\n", allPrompts + exampleResults + "\n"},
    };
    harness::expectSessions(PROGRAM, sessions);
}

TEST(LoanbalTerminal, PromptsShownBeforeEachReadAndPauseWaits)
{
    if (auto why = harness::unavailable(harness::Need::terminal); !why.empty())
        GTEST_SKIP() << why;
    harness::Terminal t(PROGRAM);
    std::vector<std::pair<std::string, std::string>> dialogue = {
        {askLoan, "abc\n"},    {"abc" + invalid + askLoan, "1000\n"},
        {askPayments, "12\n"}, {askPayment, "50\n"},
        {askRate, "6\n"},
    };
    std::string transcript;
    for (const auto& [prompt, answer] : dialogue) {
        SCOPED_TRACE(prompt);
        ASSERT_TRUE(t.waitFor(prompt));
        ASSERT_TRUE(t.waitingForInput());
        t.type(answer);
        transcript += prompt + answer;
    }
    ASSERT_TRUE(t.waitFor(exampleResults));
    harness::expectWaitsForEnter(t);
    EXPECT_EQ(t.screen(), transcript + exampleResults + "\n");
}

}  // namespace
