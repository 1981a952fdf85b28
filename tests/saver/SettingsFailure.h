#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <unistd.h>

// Runs Scenario in a child process whose settings directory Home (and
// everything in it) it may read but not write: the tree is handed to nobody
// and made read-only, and the superuser, who writes anywhere, becomes
// nobody first. The scenario returns 0 when all went as expected, else a
// code that says which check failed; the test expects 0.
inline void ExpectWithReadOnlySettings(const std::filesystem::path& home, const std::function<int()>& scenario)
{
    EXPECT_EXIT(
        {
            namespace fs = std::filesystem;
            if (geteuid() == 0) {
                for (const fs::path& p : {home.parent_path(), home})
                    if (chown(p.c_str(), 65534, 65534) != 0)
                        std::_Exit(100);
                for (const auto& entry : fs::directory_iterator(home))
                    if (chown(entry.path().c_str(), 65534, 65534) != 0)
                        std::_Exit(101);
                if (setgid(65534) != 0 || setuid(65534) != 0)
                    std::_Exit(102);
            }
            fs::permissions(home, fs::perms(0555));
            std::_Exit(scenario());
        },
        ::testing::ExitedWithCode(0), "");
}
