#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

    // Has the user nobody write a file into the settings directory: into a
    // directory that everyone may write (Open), or, with the directory kept
    // private, into a staging directory from which it is moved in, keeping
    // its owner. False when the test does not run as the superuser, which
    // alone can act as another user.
    bool PlantAsNobody(const std::string& name, const std::string& bytes, bool open)
    {
        namespace fs = std::filesystem;
        if (geteuid() != 0)
            return false;
        fs::permissions(root_, fs::perms(0711));
        const fs::path staging = root_ / "staging";
        fs::create_directory(staging);
        fs::permissions(open ? home_ : staging, fs::perms::all);
        const fs::path target = (open ? home_ : staging) / name;
        pid_t writer = fork();
        if (writer == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0)
                std::_Exit(3);
            std::ofstream out(target, std::ios::binary);
            out << bytes;
            out.close();
            std::_Exit(out ? 0 : 1);
        }
        int status = -1;
        waitpid(writer, &status, 0);
        if (!open)
            fs::rename(target, home_ / name);
        fs::remove(staging);
        fs::permissions(root_, fs::perms::owner_all);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    std::filesystem::path root_;
    std::filesystem::path home_;

private:
    std::optional<std::string> oldHome_;
};
