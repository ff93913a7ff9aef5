/*
 * Reads settings from the environment, treating an empty value as absent; SetDefault never
 * overwrites an existing value.
 */
#include "platform/host/Settings.h"

#include <cerrno>
#include <cstdlib>

namespace plat {

const char* Settings::Get(const char* name)
{
    const char* v = std::getenv(name);
    if (v == nullptr || *v == '\0')
        return nullptr;
    return v;
}

std::optional<long long> Settings::GetInt(const char* name)
{
    const char* v = Get(name);
    if (v == nullptr)
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    long long n = std::strtoll(v, &end, 10);
    // errno catches overflow; the end checks reject "12x" and trailing spaces.
    if (errno != 0 || end == v || *end != '\0')
        return std::nullopt;
    return n;
}

void Settings::SetDefault(const char* name, const char* value) { setenv(name, value, 0); }

}  // namespace plat
