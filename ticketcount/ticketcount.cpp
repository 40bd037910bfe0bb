// ticketcount: asks how much was spent and prints how many tickets that
// earns: one below 10, two below 20, three below 30 and four from there on.
#include <iostream>
#include <string>

template <typename Number>
bool askForNumber(const char* prompt, Number& value);
int ticketsFor(double amount);

int main()
{
    double amount = 0;
    if (!askForNumber("How much was spent: (no $ sign) ", amount))
        return 0;
    std::cout << "The number of tickets to be issued is " << ticketsFor(amount) << std::endl;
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

// Each bound is exclusive: exactly 10 already earns two tickets.
int ticketsFor(double amount)
{
    if (amount < 10)
        return 1;
    if (amount < 20)
        return 2;
    if (amount < 30)
        return 3;
    return 4;
}
