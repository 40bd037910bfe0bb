// loanbal: asks for a loan's amount, the number of monthly payments already
// made, the monthly payment and the yearly interest rate, and prints the
// balance still owed on the loan.
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <string>
#include <string_view>

template <typename Number>
bool askForNumber(const char* prompt, Number& value);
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
