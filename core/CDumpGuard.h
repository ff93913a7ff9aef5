#pragma once

// Held while a pool writes its dump.
class CDumpGuard {
public:
    virtual ~CDumpGuard() = default;
};
