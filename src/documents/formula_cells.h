// Texts a spreadsheet program would take for a formula when it opens an exported file: a cell starting with
// "=", "+", "-" or "@" (or a tab or carriage return, which some programs skip before looking) is evaluated,
// and a member's name or a note can make it fetch a web address or run a command. Exports write such
// cells as text.
#pragma once

#include <string_view>

bool ReadsAsFormula(std::string_view text);
