#pragma once
// Thrown when a music file cannot be opened; the player functions turn it
// into error 3.
#include <stdexcept>

class CMp3OpenError : public std::runtime_error {
public:
    explicit CMp3OpenError(const char* what) : std::runtime_error(what) {}
};
