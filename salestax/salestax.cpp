// salestax: prints the receipt for five items at fixed prices: each price,
// their subtotal, the sales tax on it and the total.
#include <iostream>
#include <iterator>
#include <numeric>
#include <string_view>

int answerArguments(int argc, char* argv[]);
const char* manualPage();
double stored(double value);

int main(int argc, char* argv[])
{
    if (argc > 1)
        return answerArguments(argc, argv);

    const double prices[] = {15.95, 24.95, 6.95, 12.95, 3.95};
    // Kept in single precision on purpose: the factor applied is the float
    // nearest 0.07, widened, not the double 0.07.
    const float taxRate = 0.07f;

    double subtotal = std::accumulate(std::begin(prices), std::end(prices), 0.0,
                                      [](double sum, double price) { return stored(sum + price); });
    double tax = stored(subtotal * static_cast<double>(taxRate));
    double total = stored(subtotal + tax);

    std::cout << "The items are:\n";
    for (int k = 1; k <= 5; ++k)
        std::cout << "Item " << k << " = $" << prices[k - 1] << (k < 5 ? "\n" : "\n\n");
    std::cout << "The sub total is:              $" << subtotal << "\n\n";
    std::cout << "The tax is:                    $" << tax << "\n\n";
    std::cout << "The total cost is:             $" << total << "\n\n\n";
    std::cout << "Program Over \n\n\n";
    return 0;
}

// Each step of the sums is rounded to a double in memory: i386's x87 would
// keep it in a register of more bits.
double stored(double value)
{
    volatile double inMemory = value;
    return inMemory;
}

// No argument is taken, and none passes unseen: --version alone gives the
// version, anything else this usage text. No file is touched and nothing read.
int answerArguments(int argc, char* argv[])
{
    if (argc == 2 && std::string_view(argv[1]) == "--version")
        std::cout << "salestax (consolesuite) " CONSOLESUITE_VERSION "\nLicense MIT.\n";
    else
        std::cout << "Usage: salestax\n"
                     "Prints a receipt for five items at fixed prices, with their subtotal,\n"
                     "a 7 % sales tax and the total.\n"
                     "Files: none read or written.\n"
                     "Takes no arguments (--help shows this, --version the version).\n"
                     "See "
                  << manualPage() << ".\n";
    return 0;
}

// ---- Platform: the manual page ----
// The usage text names the manual page as man knows it, or on Windows, which
// has no man, the page as text beside the program.
const char* manualPage()
{
#ifdef _WIN32
    return "salestax.txt";
#else
    return "salestax(1)";
#endif
}
