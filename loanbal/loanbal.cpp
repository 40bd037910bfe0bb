// loanbal: asks for a loan's amount, the number of monthly payments already
// made, the monthly payment and the yearly interest rate, and prints the
// balance still owed on the loan.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <string>
#include <string_view>

template <typename Number>
bool askForNumber(const char* prompt, Number& value);
double balanceOwed(double loanAmount, std::int32_t paymentsMade, double monthlyPayment,
                   double yearlyRate);
int answerArguments(int argc, char* argv[]);
void endLineAtEndOfInput();

int main(int argc, char* argv[])
{
    if (argc > 1)
        return answerArguments(argc, argv);

    double loanAmount = 0;
    std::int32_t paymentsMade = 0;
    double monthlyPayment = 0;
    double yearlyRate = 0;

    if (!askForNumber("Enter the original loan amount:  ", loanAmount) ||
        !askForNumber("\nEnter the number of payments already made:  ", paymentsMade) ||
        !askForNumber("\nEnter the monthly payment amount:  ", monthlyPayment) ||
        !askForNumber("\nEnter the YEARLY interest rate as a percentage:  ", yearlyRate)) {
        endLineAtEndOfInput();
        return 0;
    }
    std::cin.get();  // the line end after the rate, so that the pause below waits

    double balance = balanceOwed(loanAmount, paymentsMade, monthlyPayment, yearlyRate);
    // A balance that shows as zero at two decimals (below 0.005: the double
    // nearest 0.005 lies above it and shows as 0.01) is written without a
    // sign, 0.00 and never -0.00; so is one that is not a number, whose sign
    // means nothing.
    if (std::isnan(balance) || std::abs(balance) < 0.005)
        balance = std::abs(balance);

    std::cout << std::fixed << std::showpoint << std::setprecision(2);
    std::cout << "Loan amount                    $" << loanAmount << std::endl;
    std::cout << "Yearly interest rate            " << yearlyRate << "%\n";
    std::cout << "Number of payments made         " << paymentsMade << std::endl;
    std::cout << "Balance remaining              $" << balance << std::endl;

    std::cout << "\n\nProgram over - Press Enter to end" << std::flush;
    std::cin.get();
    endLineAtEndOfInput();
    return 0;
}

// No argument is taken, and none passes unseen: --version alone gives the
// version, anything else this usage text. No file is touched and nothing read.
int answerArguments(int argc, char* argv[])
{
    if (argc == 2 && std::string_view(argv[1]) == "--version")
        std::cout << "loanbal (consolesuite) " CONSOLESUITE_VERSION "\nLicense MIT.\n";
    else
        std::cout << "Usage: loanbal\n"
                     "Asks for a loan's amount, the payments made, the monthly payment and the\n"
                     "yearly interest rate, and prints the balance still owed.\n"
                     "Files: none read or written.\n"
                     "Takes no arguments (--help shows this, --version the version).\n"
                     "See loanbal(1).\n";
    return 0;
}

// Where the input ended before the user's Enter, ends the line the program
// left open, so that the shell's prompt starts on a line of its own.
void endLineAtEndOfInput()
{
    if (std::cin.eof())
        std::cout << std::endl;
}

// Writes the prompt and reads a number; after anything that is not one it
// shows the rest of that line and asks again. False if standard input ends
// first.
template <typename Number>
bool askForNumber(const char* prompt, Number& value)
{
    for (;;) {
        std::cout << prompt << std::flush;
        if (std::cin >> value)
            return true;
        if (std::cin.eof())
            return false;
        std::cin.clear();
        std::string rest;
        std::getline(std::cin, rest);
        std::cout << rest << " is an invalid value. Please re-enter\n";
    }
}

// Each step of the balance is rounded to a double in memory: i386's x87 keeps
// a wider exponent in its registers, where a step beyond the range of a
// double would stay finite.
double stored(double value)
{
    volatile double inMemory = value;
    return inMemory;
}

// A real as hi + lo times 2 to the power exponent, lo far below hi, with hi
// kept in [0.5, 1) so that no product of two of them leaves the range of a
// double however large the power grows.
struct Scaled {
    double hi;
    double lo;
    std::int64_t exponent;
};

// x as high + low, halves of at most 26 bits each, whose products are exact.
void split(double x, double& high, double& low)
{
    constexpr double splitter = 134217729.0;  // 2^27 + 1
    double scaled = x * splitter;
    high = scaled - (scaled - x);
    low = x - high;
}

// The product of two doubles exactly, as its rounded value and the error of
// that rounding: Dekker's product, which needs every step rounded to a
// double's 53 bits, as i386's x87 does only in loanbal as it is built there.
Scaled exactProduct(double a, double b)
{
    double aHigh = 0;
    double aLow = 0;
    split(a, aHigh, aLow);
    double bHigh = 0;
    double bLow = 0;
    split(b, bHigh, bLow);
    double product = a * b;
    double error = ((aHigh * bHigh - product) + aHigh * bLow + aLow * bHigh) + aLow * bLow;
    return {product, error, 0};
}

// hi + lo as a Scaled, with hi the rounded sum and back in [0.5, 1).
Scaled normalised(double hi, double lo, std::int64_t exponent)
{
    double sum = hi + lo;
    double error = lo - (sum - hi);
    int shift = 0;
    sum = std::frexp(sum, &shift);
    return {sum, std::ldexp(error, -shift), exponent + shift};
}

Scaled multiply(const Scaled& x, const Scaled& y)
{
    Scaled product = exactProduct(x.hi, y.hi);
    return normalised(product.hi, product.lo + (x.hi * y.lo + x.lo * y.hi),
                      x.exponent + y.exponent);
}

Scaled reciprocal(const Scaled& x)
{
    double quotient = 1 / x.hi;
    Scaled product = exactProduct(quotient, x.hi);
    double remainder = ((1 - product.hi) - product.lo) - quotient * x.lo;
    return normalised(quotient, remainder / x.hi, -x.exponent);
}

// base to the power exponent, the same on every processor: the C library's
// pow may differ in the last bit from one processor to the next. The power is
// taken by squaring in about twice the precision of a double and rounded once.
double wholePower(double base, std::int32_t exponent)
{
    if (base == 0 || !std::isfinite(base))
        return std::pow(base, exponent);  // 0, 1, infinity or not a number, exactly
    int shift = 0;
    double mantissa = std::frexp(base, &shift);
    Scaled square = {mantissa, 0, shift};
    Scaled power = {0.5, 0, 1};  // one
    auto left = static_cast<std::uint32_t>(exponent);
    if (exponent < 0)
        left = 0 - left;
    for (; left > 0; left /= 2) {
        if (left % 2 == 1)
            power = multiply(power, square);
        if (left > 1)
            square = multiply(square, square);
    }
    if (exponent < 0)
        power = reciprocal(power);
    // Beyond these bounds the result is infinite or zero anyway. A result
    // below the normal doubles is rounded from hi alone.
    auto powerOfTwo = static_cast<int>(std::clamp<std::int64_t>(power.exponent, -4000, 4000));
    return stored(std::ldexp(power.hi + power.lo, powerOfTwo));
}

// What is still owed after the payments made, by the closed formula of an
// annuity loan.
double balanceOwed(double loanAmount, std::int32_t paymentsMade, double monthlyPayment,
                   double yearlyRate)
{
    double monthlyRate = stored(stored(yearlyRate / 12) / 100);
    double growth = wholePower(stored(1 + monthlyRate), paymentsMade);
    if (monthlyRate == 0)  // the formula would be zero by zero; this is its limit
        return stored(loanAmount - stored(paymentsMade * monthlyPayment));
    double grownLoan = stored(loanAmount * growth);
    double grownPayments = stored(stored(stored(growth - 1) / monthlyRate) * monthlyPayment);
    return stored(grownLoan - grownPayments);
}
