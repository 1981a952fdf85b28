/*
 * Tests TRegistryFile, which reads a REGEDIT4 text export and answers OpenKey and ReadInteger. A
 * table maps export texts to TRegistryRead outcomes. The integer passed to ReadInteger must keep
 * its old value unless the outcome is rrOk. Load reads from TempHome's directory, and a missing,
 * oversized or planted file must leave the key closed.
 */
#include "platform/system/RegistryFile.h"

#include <gtest/gtest.h>

#include "tests/platform/system/TempHome.h"

namespace {

constexpr const char* kDesktop = "Control Panel\\desktop";

struct ReadCase {
    const char* what;
    std::string text;
    TRegistryRead outcome;
    std::int32_t value;
};

class RegistryFileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RegistryFileRead, GivesTheOutcomeTheSaverNeeds)
{
    const ReadCase& c = GetParam();
    TRegistryFile registry(c.text);
    // 12345 marks a value that was never written, and it must survive every outcome except rrOk.
    std::int32_t value = 12345;
    bool opened = registry.OpenKey(kDesktop);
    // OpenKey fails exactly in the rrNoKey cases. A read after a failed OpenKey still reports
    // rrNoKey.
    EXPECT_EQ(opened, c.outcome != TRegistryRead::rrNoKey) << c.what;
    EXPECT_EQ(registry.ReadInteger("ScreenSaveUsePassword", value), c.outcome) << c.what;
    EXPECT_EQ(value, c.outcome == TRegistryRead::rrOk ? c.value : 12345) << c.what;
}

const std::string kHeader = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\desktop]\n";

// A dword needs exactly eight hex digits and is read as a 32-bit pattern, so FFFFFFFF is -1. Any
// other form, including a missing '=', gives rrOtherType. A deleted or absent value gives
// rrMissing. A missing REGEDIT4 line, another root, or only the parent key gives rrNoKey. A BOM,
// CRLF, blanks around '=' and a trailing backslash on the key are accepted.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RegistryFileRead,
    ::testing::Values(
        ReadCase{"zero", kHeader + "\"ScreenSaveUsePassword\"=dword:00000000\n", TRegistryRead::rrOk, 0},
        ReadCase{"one", kHeader + "\"ScreenSaveUsePassword\"=dword:00000001\n", TRegistryRead::rrOk, 1},
        ReadCase{"all bits", kHeader + "\"ScreenSaveUsePassword\"=dword:FFFFFFFF\n", TRegistryRead::rrOk, -1},
        ReadCase{"names ignore case",
                 "REGEDIT4\n[hkey_current_user\\control panel\\DESKTOP]\n\"screensaveusepassword\"=DWORD:0000000a\n",
                 TRegistryRead::rrOk, 10},
        ReadCase{"BOM, CRLF and blanks",
                 "\xEF\xBB\xBFREGEDIT4\r\n[HKEY_CURRENT_USER\\Control Panel\\desktop\\]\r\n"
                 "  \"ScreenSaveUsePassword\" = dword:00000002 \r\n",
                 TRegistryRead::rrOk, 2},
        ReadCase{"text value", kHeader + "\"ScreenSaveUsePassword\"=\"0\"\n", TRegistryRead::rrOtherType, 0},
        ReadCase{"binary value", kHeader + "\"ScreenSaveUsePassword\"=hex:00,00,00,00\n",
                 TRegistryRead::rrOtherType, 0},
        ReadCase{"dword too long", kHeader + "\"ScreenSaveUsePassword\"=dword:000000000\n",
                 TRegistryRead::rrOtherType, 0},
        ReadCase{"dword not hex", kHeader + "\"ScreenSaveUsePassword\"=dword:0000000g\n",
                 TRegistryRead::rrOtherType, 0},
        ReadCase{"dword empty", kHeader + "\"ScreenSaveUsePassword\"=dword:\n", TRegistryRead::rrOtherType, 0},
        ReadCase{"no equals sign", kHeader + "\"ScreenSaveUsePassword\" dword:0\n", TRegistryRead::rrOtherType, 0},
        ReadCase{"value missing", kHeader + "\"ScreenSaveActive\"=dword:00000000\n", TRegistryRead::rrMissing, 0},
        ReadCase{"value deleted", kHeader + "\"ScreenSaveUsePassword\"=-\n", TRegistryRead::rrMissing, 0},
        ReadCase{"value under another key",
                 kHeader + "[HKEY_CURRENT_USER\\Control Panel\\other]\n\"ScreenSaveUsePassword\"=dword:00000000\n",
                 TRegistryRead::rrMissing, 0},
        ReadCase{"key missing", "REGEDIT4\n[HKEY_CURRENT_USER\\Control Panel]\n\"ScreenSaveUsePassword\"=dword:0\n",
                 TRegistryRead::rrNoKey, 0},
        ReadCase{"key of another root",
                 "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Control Panel\\desktop]\n\"ScreenSaveUsePassword\"=dword:0\n",
                 TRegistryRead::rrNoKey, 0},
        ReadCase{"no REGEDIT4 line", "[HKEY_CURRENT_USER\\Control Panel\\desktop]\n\"ScreenSaveUsePassword\"=dword:0\n",
                 TRegistryRead::rrNoKey, 0},
        ReadCase{"empty file", "", TRegistryRead::rrNoKey, 0},
        ReadCase{"binary junk", std::string("REGEDIT4\n[\0\xFF\n\"", 14), TRegistryRead::rrNoKey, 0}));

TEST(RegistryFile, ClosedKeyReadsNothing)
{
    TRegistryFile registry(kHeader + "\"ScreenSaveUsePassword\"=dword:00000000\n");
    // After CloseKey, reads report rrNoKey even though the key was open before.
    ASSERT_TRUE(registry.OpenKey(kDesktop));
    registry.CloseKey();
    std::int32_t value = 0;
    EXPECT_EQ(registry.ReadInteger("ScreenSaveUsePassword", value), TRegistryRead::rrNoKey);
}

class RegistryFileLoad : public TempHome {};

TEST_F(RegistryFileLoad, ReadsDesktopRegFromTheSystemDirectory)
{
    std::int32_t value = 5;
    // With no file yet, Load returns an object whose OpenKey fails.
    EXPECT_FALSE(TRegistryFile::Load("desktop.reg").OpenKey(kDesktop));

    WriteFile("desktop.reg", kHeader + "\"ScreenSaveUsePassword\"=dword:00000000\n");
    TRegistryFile registry = TRegistryFile::Load("desktop.reg");
    ASSERT_TRUE(registry.OpenKey(kDesktop));
    EXPECT_EQ(registry.ReadInteger("ScreenSaveUsePassword", value), TRegistryRead::rrOk);
    EXPECT_EQ(value, 0);
}

TEST_F(RegistryFileLoad, OversizedFileHoldsNoKeys)
{
    // MaxFileSize blanks after a valid entry put the file over the limit, so none of its keys are
    // seen.
    WriteFile("desktop.reg", kHeader + "\"ScreenSaveUsePassword\"=dword:00000000\n" +
                                 std::string(TRegistryFile::MaxFileSize, ' '));
    EXPECT_FALSE(TRegistryFile::Load("desktop.reg").OpenKey(kDesktop));
}

TEST_F(RegistryFileLoad, APlantedFileLeavesThePromptOn)
{
    // Only a file of the user's own may switch the prompt off.
    const std::string off = kHeader + "\"ScreenSaveUsePassword\"=dword:00000000\n";
    for (bool openDirectory : {false, true}) {
        SCOPED_TRACE(openDirectory ? "directory others can write" : "file of another user");
        // Each pass plants the file either in a home others can write or as another user's file,
        // and the problem text must name that reason. The test is skipped when PlantAsNobody
        // returns false.
        if (!PlantAsNobody("desktop.reg", off, openDirectory))
            GTEST_SKIP() << "only the superuser can act as another user";
        std::string problem;
        EXPECT_FALSE(TRegistryFile::Load("desktop.reg", &problem).OpenKey(kDesktop));
        EXPECT_NE(problem.find(openDirectory ? "can be written by other users" : "belongs to another user"),
                  std::string::npos)
            << problem;
        // Removes the planted file and puts home_ back to 0700 before the next pass.
        std::filesystem::remove(PathOf("desktop.reg"));
        std::filesystem::permissions(home_, std::filesystem::perms::owner_all);
    }
}

} // namespace
