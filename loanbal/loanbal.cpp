// loanbal: asks for a loan's amount, the number of monthly payments already
// made, the monthly payment and the yearly interest rate, and prints the
// balance still owed on the loan.
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <type_traits>

template <typename Number>
bool askForNumber(const char* prompt, Number& value);
std::string takeNumberText(bool real);

int main()
{
    double loanAmount = 0;
    std::int32_t paymentsMade = 0;
    double monthlyPayment = 0;
    double yearlyRate = 0;

    if (!askForNumber("Enter the original loan amount:  ", loanAmount) ||
        !askForNumber("\nEnter the number of payments already made:  ", paymentsMade) ||
        !askForNumber("\nEnter the monthly payment amount:  ", monthlyPayment) ||
        !askForNumber("\nEnter the YEARLY interest rate as a percentage:  ", yearlyRate))
        return 0;
    std::cin.get();  // the line end after the rate, so that the pause below waits

    double monthlyRate = yearlyRate / 12 / 100;
    double growth = std::pow(1 + monthlyRate, static_cast<double>(paymentsMade));
    double balance = 0;
    if (monthlyRate == 0)  // the formula would be zero by zero; this is its limit
        balance = loanAmount - paymentsMade * monthlyPayment;
    else
        balance = loanAmount * growth - ((growth - 1) / monthlyRate) * monthlyPayment;

    std::cout << std::fixed << std::showpoint << std::setprecision(2);
    std::cout << "Loan amount                    $" << loanAmount << std::endl;
    std::cout << "Yearly interest rate            " << yearlyRate << "%\n";
    std::cout << "Number of payments made         " << paymentsMade << std::endl;
    std::cout << "Balance remaining              $" << balance << std::endl;

    std::cout << "\n\nProgram over - Press Enter to end" << std::flush;
    std::cin.get();
    return 0;
}

// Writes the prompt and reads a number, asking again after anything that is
// not one. False if standard input ends first.
template <typename Number>
bool askForNumber(const char* prompt, Number& value)
{
    for (;;) {
        std::cout << prompt << std::flush;
        std::string text = takeNumberText(std::is_floating_point_v<Number>);
        std::istringstream number(text);
        if (number >> value)
            return true;
        if (text.empty() && std::cin.eof())
            return false;
        std::string rest;
        std::getline(std::cin, rest);
        std::cout << text << rest << " is an invalid value. Please re-enter\n";
    }
}

// Takes from standard input, after any blanks and line ends, the characters
// that extracting a number with >> would take: a sign and digits and, for a
// real, one decimal point and an exponent after at least one digit. Taking
// them here rather than extracting straight from std::cin keeps them at hand,
// so that a rejected entry, one too large to fit say, can be shown whole.
std::string takeNumberText(bool real)
{
    std::string text;
    bool digitSeen = false;
    bool pointSeen = false;
    bool exponentSeen = false;
    auto isSign = [](int c) { return c == '+' || c == '-'; };

    std::cin >> std::ws;
    if (isSign(std::cin.peek()))
        text += static_cast<char>(std::cin.get());
    for (;;) {
        int c = std::cin.peek();
        if (c >= '0' && c <= '9') {
            digitSeen = true;
        } else if (real && c == '.' && !pointSeen && !exponentSeen) {
            pointSeen = true;
        } else if (real && (c == 'e' || c == 'E') && digitSeen && !exponentSeen) {
            exponentSeen = true;
            text += static_cast<char>(std::cin.get());
            if (!isSign(std::cin.peek()))
                continue;
        } else {
            return text;
        }
        text += static_cast<char>(std::cin.get());
    }
}
