#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

// A fresh, empty system directory for each test: KOLVANE_HOME points into a
// new temporary directory and is put back afterwards.
class TempHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* old = std::getenv("KOLVANE_HOME"))
            oldHome_ = old;
        std::string pattern = (std::filesystem::temp_directory_path() / "kolvane-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        home_ = root_ / "home";
        std::filesystem::create_directory(home_);
        // Settings count only in a directory nobody else can write.
        std::filesystem::permissions(home_, std::filesystem::perms::owner_all);
        setenv("KOLVANE_HOME", home_.c_str(), 1);
    }

    void TearDown() override
    {
        if (oldHome_)
            setenv("KOLVANE_HOME", oldHome_->c_str(), 1);
        else
            unsetenv("KOLVANE_HOME");
        std::error_code ignored;
        std::filesystem::permissions(home_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(root_, ignored);
    }

    std::filesystem::path PathOf(const std::string& name) const { return home_ / name; }

    void WriteFile(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(PathOf(name), std::ios::binary);
        out << bytes;
    }

    std::string ReadFile(const std::string& name) const
    {
        std::ifstream in(PathOf(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path root_;
    std::filesystem::path home_;

private:
    std::optional<std::string> oldHome_;
};
