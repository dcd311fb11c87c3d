// The seeded club's people: names drawn from common Kenyan first and last names, so that part of a name
// matches many members as it does at a real club, and numbers that never repeat.
#pragma once

#include <random>
#include <string>

// "First Last", drawn from the generator.
std::string RandomPersonName(std::mt19937& random);
// A ten-digit mobile number ("07" and eight digits), a different one for every n below 100,000,000.
std::string SeededPhone(int n);
// An M-Pesa style transaction code: ten capital letters and digits.
std::string RandomMpesaCode(std::mt19937& random);
