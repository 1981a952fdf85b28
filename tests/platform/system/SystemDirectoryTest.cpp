/*
 * Checks how TSystemDirectory picks its directory from KOLVANE_HOME, XDG_CONFIG_HOME and HOME, and
 * how Resolve places bare file names in that directory. The fixture saves the three variables
 * before each test and puts them back or unsets them afterwards, so each case can set them freely.
 */
#include "platform/system/SystemDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Saves and restores the variables the directory depends on.
class SystemDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (auto& [name, value] : saved_)
            if (const char* v = std::getenv(name))
                value = v;
    }
    void TearDown() override
    {
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }

    // A null value unsets the variable, which lets the cases tell a variable that is absent from
    // one set to an empty string.
    static void Set(const char* name, const char* value)
    {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

private:
    // Each entry pairs a variable name with its saved value. An empty optional means the variable
    // was unset, so TearDown unsets it again rather than setting it to an empty string.
    std::pair<const char*, std::optional<std::string>> saved_[3] = {
        {"KOLVANE_HOME", {}}, {"XDG_CONFIG_HOME", {}}, {"HOME", {}}};
};

TEST_F(SystemDirectoryTest, ChoosesByTheEnvironment)
{
    struct Case {
        const char* kolvaneHome;
        const char* xdgConfigHome;
        const char* home;
        const char* expected;
    };
    // From the cases: a non-empty KOLVANE_HOME wins and is returned as given, trailing slash kept.
    // An empty one falls through to XDG_CONFIG_HOME, whose trailing slash is dropped before
    // "kolvane" is added. A relative XDG_CONFIG_HOME is passed over for HOME plus
    // ".config/kolvane".
    for (const Case& c : {Case{"/k", "/x", "/h", "/k"}, Case{"/k/", nullptr, "/h", "/k/"},
                          Case{"", "/x", "/h", "/x/kolvane"}, Case{nullptr, "/x/", "/h", "/x/kolvane"},
                          Case{nullptr, "relative", "/h", "/h/.config/kolvane"},
                          Case{nullptr, nullptr, "/h/", "/h/.config/kolvane"}}) {
        Set("KOLVANE_HOME", c.kolvaneHome);
        Set("XDG_CONFIG_HOME", c.xdgConfigHome);
        Set("HOME", c.home);
        EXPECT_EQ(TSystemDirectory::Path(), c.expected) << (c.kolvaneHome ? c.kolvaneHome : "-") << " "
                                                        << (c.xdgConfigHome ? c.xdgConfigHome : "-");
    }
}

TEST_F(SystemDirectoryTest, ResolvesOnlyBareNames)
{
    // Both spellings of the home, with and without a trailing slash, must give one separator in
    // the joined path. An absolute path, or one with a directory part, comes back unchanged.
    for (const char* home : {"/k", "/k/"}) {
        Set("KOLVANE_HOME", home);
        EXPECT_EQ(TSystemDirectory::Resolve("kolvane.txt"), "/k/kolvane.txt");
        EXPECT_EQ(TSystemDirectory::Resolve("/etc/x.txt"), "/etc/x.txt");
        EXPECT_EQ(TSystemDirectory::Resolve("sub/x.txt"), "sub/x.txt");
    }
}

} // namespace
