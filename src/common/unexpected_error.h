// The answer to a request that failed in a way nobody planned for. The detail (a database or file error,
// which may name tables, paths or values) goes to the log; the client sees only this.
#pragma once

inline constexpr const char* kUnexpectedErrorMessage = "An unexpected error occurred.";
