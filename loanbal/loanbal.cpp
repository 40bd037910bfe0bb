// loanbal: asks for a loan's amount, the number of monthly payments already
// made, the monthly payment and the yearly interest rate, and prints the
// balance still owed on the loan.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

template <typename Number>
bool askForNumber(const char* prompt, Number& value);
double balanceOwed(double loanAmount, std::int32_t paymentsMade, double monthlyPayment,
                   double yearlyRate);
int answerArguments(int argc, char* argv[]);
const char* manualPage();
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
                     "See "
                  << manualPage() << ".\n";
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

// A wide number is a positive real, a whole number times 2 to the power
// exponent: its digits, a fixed count of 32-bit digits, lowest first, with the
// top bit set, and the exponent, held side by side.

// topBits * 2^scale, topBits having its top bit set, in digitCount digits.
void widened(std::uint64_t topBits, std::int64_t scale, std::size_t digitCount,
             std::vector<std::uint32_t>& digits, std::int64_t& exponent)
{
    digits.assign(digitCount, 0);
    digits[digitCount - 1] = static_cast<std::uint32_t>(topBits >> 32);
    digits[digitCount - 2] = static_cast<std::uint32_t>(topBits);
    exponent = scale - 32 * static_cast<std::int64_t>(digitCount - 2);
}

// One more in the last digit: what was cut off, counted upward.
void addOne(std::vector<std::uint32_t>& digits, std::int64_t& exponent)
{
    for (auto& digit : digits) {
        digit += 1;
        if (digit != 0)  // no carry into the next digit
            return;
    }
    digits.back() = std::uint32_t{1} << 31;  // 2^(32 digits) is 2^(32 digits - 1) times 2
    ++exponent;
}

void doubleDigits(std::vector<std::uint32_t>& digits)
{
    std::uint32_t carry = 0;
    for (auto& digit : digits) {
        std::uint32_t topBit = digit >> 31;
        digit = (digit << 1) | carry;
        carry = topBit;
    }
}

// The wide number times a factor of as many digits, or times itself to
// square it: what is cut off is dropped, or where `upward` counted as one more
// in the last digit.
void multiplyBy(std::vector<std::uint32_t>& digits, std::int64_t& exponent,
                const std::vector<std::uint32_t>& factorDigits, std::int64_t factorExponent,
                bool upward)
{
    std::size_t count = digits.size();
    std::vector<std::uint32_t> product(2 * count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < count; ++j) {
            carry += std::uint64_t{digits[i]} * factorDigits[j] + product[i + j];
            product[i + j] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        product[i + count] = static_cast<std::uint32_t>(carry);
    }
    exponent += factorExponent + 32 * static_cast<std::int64_t>(count);
    if (product.back() >> 31 == 0) {  // the factors' top bits make the top bit or the next
        doubleDigits(product);
        --exponent;
    }
    auto kept = product.begin() + static_cast<std::ptrdiff_t>(count);
    bool cut = std::any_of(product.begin(), kept, [](std::uint32_t digit) { return digit != 0; });
    digits.assign(kept, product.end());
    if (upward && cut)
        addOne(digits, exponent);
}

// 1 / (mantissa * 2^scale), the mantissa in [2^52, 2^53), cut off or, where
// `upward`, counted one more in the last digit.
void reciprocal(std::uint64_t mantissa, std::int64_t scale, std::size_t digitCount, bool upward,
                std::vector<std::uint32_t>& digits, std::int64_t& exponent)
{
    constexpr std::uint64_t one = std::uint64_t{1} << 52;
    if (mantissa == one) {
        widened(std::uint64_t{1} << 63, -115 - scale, digitCount, digits, exponent);
        return;
    }
    // 2^52 / mantissa in binary, one bit at a time, the first of them 1. The
    // remainder is never zero: the mantissa has an odd factor above 1.
    digits.assign(digitCount, 0);
    exponent = -52 - scale - 32 * static_cast<std::int64_t>(digitCount);
    std::uint64_t remainder = one;
    for (std::size_t bit = 32 * digitCount; bit-- > 0;) {
        remainder *= 2;
        if (remainder >= mantissa) {
            remainder -= mantissa;
            digits[bit / 32] |= std::uint32_t{1} << (bit % 32);
        }
    }
    if (upward)
        addOne(digits, exponent);
}

// The wide number to the power count, each product rounded as `upward` says.
void raise(std::vector<std::uint32_t>& digits, std::int64_t& exponent, std::uint32_t count,
           bool upward)
{
    std::vector<std::uint32_t> baseDigits = digits;
    std::int64_t baseExponent = exponent;
    widened(std::uint64_t{1} << 63, -63, baseDigits.size(), digits, exponent);  // one
    for (; count > 0; count /= 2) {
        if (count % 2 == 1)
            multiplyBy(digits, exponent, baseDigits, baseExponent, upward);
        if (count > 1)
            multiplyBy(baseDigits, baseExponent, baseDigits, baseExponent, upward);
    }
}

bool bitOf(const std::vector<std::uint32_t>& digits, std::int64_t bit)
{
    return (digits[static_cast<std::size_t>(bit / 32)] >> (bit % 32)) % 2 == 1;
}

// The wide number rounded once to the nearest double, ties to even: to 53
// bits, or to the grid of the subnormal doubles, 2^-1074, below 2^-1022.
double nearestDouble(const std::vector<std::uint32_t>& digits, std::int64_t exponent)
{
    const auto bits = 32 * static_cast<std::int64_t>(digits.size());
    std::int64_t top = exponent + bits;  // the number lies in [2^(top - 1), 2^top)
    if (top > 1024)
        return std::numeric_limits<double>::infinity();
    std::int64_t grid = std::max<std::int64_t>(top - 53, -1074);
    std::int64_t cut = grid - exponent;  // bits below the grid, at least 11
    if (cut > bits)                      // below half the smallest subnormal
        return 0;
    std::uint64_t kept = 0;
    for (std::int64_t bit = bits - 1; bit >= cut; --bit)
        kept = 2 * kept + (bitOf(digits, bit) ? 1 : 0);
    bool rest = false;
    for (std::int64_t bit = 0; bit < cut - 1; ++bit)
        rest = rest || bitOf(digits, bit);
    if (bitOf(digits, cut - 1) && (rest || kept % 2 == 1))
        ++kept;
    // kept * 2^grid is a double, or beyond the largest one: ldexp is exact.
    return stored(std::ldexp(static_cast<double>(kept), static_cast<int>(grid)));
}

// (mantissa * 2^scale)^count in digitCount digits, every step cut off, or
// where `upward` rounded up, so that it bounds the power from below or from
// above.
void powerBound(std::uint64_t mantissa, std::int64_t scale, std::int32_t count,
                std::size_t digitCount, bool upward, std::vector<std::uint32_t>& digits,
                std::int64_t& exponent)
{
    auto magnitude = static_cast<std::uint32_t>(count);
    if (count >= 0) {
        widened(mantissa << 11, scale - 11, digitCount, digits, exponent);
        raise(digits, exponent, magnitude, upward);
    } else {
        reciprocal(mantissa, scale, digitCount, upward, digits, exponent);
        raise(digits, exponent, 0 - magnitude, upward);
    }
}

// base to the power count, correctly rounded and the same on every
// processor: the C library's pow may differ in the last bit from one processor
// to the next. The power is bounded from below and from above in whole
// numbers, in ever more digits, until both bounds round to the same double; a
// power that lies exactly halfway between two doubles has few enough bits to
// be found exactly.
double wholePower(double base, std::int32_t count)
{
    if (base == 0 || !std::isfinite(base))
        return std::pow(base, count);  // 0, 1, infinity or not a number, exactly
    int shift = 0;
    double fraction = std::frexp(std::abs(base), &shift);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    double sign = base < 0 && count % 2 != 0 ? -1 : 1;
    std::vector<std::uint32_t> boundDigits;
    std::int64_t boundExponent = 0;
    for (std::size_t digitCount = 2;; digitCount *= 2) {
        powerBound(mantissa, shift - 53, count, digitCount, false, boundDigits, boundExponent);
        double below = nearestDouble(boundDigits, boundExponent);
        powerBound(mantissa, shift - 53, count, digitCount, true, boundDigits, boundExponent);
        double above = nearestDouble(boundDigits, boundExponent);
        if (below == above)
            return sign * below;
    }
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

// ---- Platform: the manual page ----
// The usage text names the manual page as man knows it, or on Windows, which
// has no man, the page as text beside the program.
const char* manualPage()
{
#ifdef _WIN32
    return "loanbal.txt";
#else
    return "loanbal(1)";
#endif
}
