// loanbal: asks for a loan's amount, the number of monthly payments already
// made, the monthly payment and the yearly interest rate, and prints the
// balance still owed on the loan.
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <string>

template <typename Number>
bool askForNumber(const char* prompt, Number& value);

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
