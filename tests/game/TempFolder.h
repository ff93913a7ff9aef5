#pragma once
// A folder of its own for one test, removed with everything in it at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix)
    {
        path = std::filesystem::temp_directory_path() /
               (prefix + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(std::random_device{}()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::filesystem::path path;
};
