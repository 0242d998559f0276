/*
 * Tests the desktop device against a real scratch folder and real child processes, and the UUID,
 * web address and language helpers on their own. Device answers come back through callbacks that
 * run in Poll(), so a test has to ask first, then poll, then look at the result. State that should
 * outlast a device is checked by building a second device on the same folder. Opening an address
 * is tried both with a recording script as the opener and with a fake spawner that starts nothing.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "engine/platform/desktop/desktop_device.h"
#include "engine/testing/fake_device.h"
#include "engine/platform/log.h"
#include "engine/res/resources.h"
#include "support/scratch_path.h"

namespace engine {
namespace {

// Makes a scratch folder before each test and removes it with its contents afterwards, so an id
// file left by one test is not found by the next.
class DeviceFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tavrin::test_support::TestScratchPath("tavrin-device");
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  struct Answer {
    int calls = 0;
    std::string id;
    bool tracking = false;
    std::string error;
  };

  // Asks and polls once, so the answer must be ready by the first Poll(). The callback holds a
  // reference to the local answer and therefore has to run before this function returns.
  static Answer AskId(Device& device) {
    Answer answer;
    device.RequestAdvertisingId([&](const std::string& id, bool tracking, const std::string& error) {
      ++answer.calls;
      // The assignment replaces the whole struct, so the count just raised is passed back in; a
      // second call would show up as 2.
      answer = {answer.calls, id, tracking, error};
    });
    EXPECT_EQ(answer.calls, 0) << "the answer must wait for Poll()";
    device.Poll();
    EXPECT_EQ(answer.calls, 1);
    return answer;
  }

  std::filesystem::path dir_;
};

TEST_F(DeviceFolder, AdvertisingIdIsMadeOnceAndKept) {
  DesktopDevice first({.dataDir = dir_});
  const Answer made = AskId(first);
  EXPECT_TRUE(IsUuid(made.id)) << made.id;
  EXPECT_TRUE(made.tracking);
  EXPECT_EQ(made.error, "");

  // The first device is still alive here, so the id must already be in the folder when it is
  // answered, not saved on destruction.
  DesktopDevice later({.dataDir = dir_});
  EXPECT_EQ(AskId(later).id, made.id);

  // The id belongs to the folder: another data folder, not created yet, gets a different one.
  DesktopDevice elsewhere({.dataDir = dir_ / "other"});
  EXPECT_NE(AskId(elsewhere).id, made.id);
}

TEST_F(DeviceFolder, DamagedIdFileIsReplaced) {
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // device reads it.
  std::ofstream(dir_ / kAdvertisingIdFile) << "not-an-id";
  // Capturing starts before the device is built, so the single expected warning is counted whether
  // it comes from the constructor or from the request.
  LogCapture log;
  DesktopDevice device({.dataDir = dir_});
  const std::string id = AskId(device).id;
  EXPECT_TRUE(IsUuid(id));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  DesktopDevice again({.dataDir = dir_});
  // Equal ids show that the replacement was written over the damaged text, not just held in
  // memory.
  EXPECT_EQ(AskId(again).id, id);
}

TEST_F(DeviceFolder, IdThatCannotBeKeptStillAnswersWithTheError) {
  std::ofstream(dir_ / "file") << "x";  // a file where the data folder should be
  DesktopDevice device({.dataDir = dir_ / "file"});
  const Answer answer = AskId(device);
  EXPECT_TRUE(IsUuid(answer.id));
  EXPECT_NE(answer.error.find("cannot keep the advertising id"), std::string::npos) << answer.error;
}

TEST(Uuid, IsVersion4AndFresh) {
  const std::string a = NewUuid();
  EXPECT_TRUE(IsUuid(a));
  // In the 8-4-4-4-12 text form the third group starts at index 8+1+4+1 = 14, and its first digit
  // is the version.
  EXPECT_EQ(a[14], '4');
  // The fourth group starts at 14+4+1 = 19. Its top two bits are the variant, binary 10, which
  // leaves only 8, 9, a or b.
  EXPECT_NE(std::string("89ab").find(a[19]), std::string::npos);
  EXPECT_NE(NewUuid(), a);
  // This has the right length, 36, and only hex digits, but no hyphens, so the group layout has to
  // be checked too.
  EXPECT_FALSE(IsUuid("0123456789abcdef0123456789abcdef0123"));
}

TEST(WebUrl, OnlyHttpAndHttpsAddressesPass) {
  const std::map<std::string, bool> cases = {
      {"https://example.com/redeem/?tokens=1&coins=2", true},
      {"HTTP://Example.com", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com", false},
      {"--help", false},
      {"https://", false},
      {"http:///path", false},
      {"https://exa mple.com", false},
      {"https://example.com/\nrm -rf", false},
      {"", false},
  };
  for (const auto& [url, accepted] : cases) EXPECT_EQ(IsWebUrl(url), accepted) << url;
}

// Replaces the desktop's opener with a script. The script runs in another process, so what it
// received comes back through a file in the scratch folder.
class Opener : public DeviceFolder {
 protected:
  // An opener that writes its argument count and each argument on a line, then a done marker.
  std::filesystem::path WriteRecordingOpener() {
    const std::filesystem::path script = dir_ / "opener.sh";
    // The lines go to a .tmp file that is renamed at the end, so a reader that finds "args" finds
    // it complete. printf with %s writes each argument unchanged.
    std::ofstream(script) << "#!/bin/sh\n"
                             "out='"
                          << (dir_ / "args").string()
                          << "'\n"
                             "echo \"$#\" > \"$out.tmp\"\n"
                             "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.tmp\"; done\n"
                             "mv \"$out.tmp\" \"$out\"\n";
    // A file made by a stream has no execute permission, and the script could not be started
    // without it.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
  }

  // The opener may still be running when OpenURL returns, so this looks up to 500 times, 20 ms
  // apart, about 10 seconds, and gives nullopt if the file never appears.
  std::optional<std::string> WaitForArgs(Device& device) {
    for (int i = 0; i < 500; ++i) {
      device.Poll();
      if (auto text = ReadFileText(dir_ / "args")) return text;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
  }
};

TEST_F(Opener, PassesTheUrlAsOneArgumentWithoutAShell) {
  DesktopDevice device({.dataDir = dir_, .opener = WriteRecordingOpener().string()});
  // Full of characters a shell would act on, but without blanks, which would have the address
  // refused before the opener is started.
  const std::string url = "https://example.com/r/?a=1&b=2;touch${IFS}pwned|$(id)`id`'\"x";
  ASSERT_TRUE(device.OpenURL(url));
  const std::optional<std::string> args = WaitForArgs(device);
  ASSERT_TRUE(args);
  EXPECT_EQ(*args, "1\n" + url + "\n");
}

TEST(OpenUrl, RefusesOtherSchemesWithoutStartingTheOpener) {
  std::vector<std::vector<std::string>> spawned;
  // Records the command and starts nothing. Returning an errno value instead of 0 reports that the
  // start failed.
  DesktopDevice device({.opener = "opener", .spawn = [&](const std::vector<std::string>& argv, pid_t&) {
                          spawned.push_back(argv);
                          return ENOENT;
                        }});
  LogCapture log;
  EXPECT_FALSE(device.OpenURL("file:///etc/passwd"));
  EXPECT_FALSE(device.OpenURL("javascript:alert(1)"));
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Open URL Error : only http and https addresses are opened."));
  EXPECT_TRUE(spawned.empty());
  EXPECT_FALSE(device.OpenURL("https://example.com/a b")) << "a blank would split the address in a shell";
  EXPECT_TRUE(spawned.empty());
  EXPECT_FALSE(device.OpenURL("https://example.com/?q=1")) << "the spawner's failure is the call's failure";
  ASSERT_EQ(spawned.size(), 1u);
  // The only recorded command is the accepted address, passed as its own element after the
  // opener's name.
  EXPECT_EQ(spawned[0], (std::vector<std::string>{"opener", "https://example.com/?q=1"}));
}

TEST_F(Opener, MissingOpenerFailsAndLogs) {
  // No spawner is given, so the default one runs and must report a missing program from the
  // OpenURL call itself.
  DesktopDevice device({.dataDir = dir_, .opener = (dir_ / "no-such-opener").string()});
  LogCapture log;
  EXPECT_FALSE(device.OpenURL("https://example.com"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(Language, FromLocaleTexts) {
  // Only the language part decides: territory, encoding and modifier are ignored, and full
  // language names pass in either case. "C" and "POSIX" count as English, while an unlisted or
  // empty locale gives "Unknown".
  const std::map<std::string, std::string> cases = {
      {"pt_BR.UTF-8", "Portuguese"}, {"pt", "Portuguese"},  {"Portuguese", "Portuguese"}, {"portuguese", "Portuguese"},
      {"en_US.UTF-8", "English"},    {"es_ES@euro", "Spanish"}, {"de-DE", "German"},       {"C", "English"},
      {"C.UTF-8", "English"},        {"POSIX", "English"},   {"xx_YY", "Unknown"},        {"", "Unknown"},
  };
  for (const auto& [locale, language] : cases) EXPECT_EQ(LanguageFromLocale(locale), language) << locale;
}

TEST(Language, EnvironmentFollowsGettextPrecedence) {
  using Env = std::map<std::string, std::string>;
  // The first entry of LANGUAGE wins, then LC_ALL, LC_MESSAGES and LANG. An empty LANGUAGE is
  // passed over, as in the second case, where LC_ALL decides. With nothing set the result is
  // English, although an empty locale text alone gives "Unknown".
  const std::vector<std::pair<Env, std::string>> cases = {
      {{{"LANGUAGE", "pt_BR:en"}, {"LC_ALL", "es_ES"}, {"LANG", "de_DE"}}, "Portuguese"},
      {{{"LANGUAGE", ""}, {"LC_ALL", "es_ES"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "de_DE"}}, "Spanish"},
      {{{"LC_MESSAGES", "fr_FR"}, {"LANG", "de_DE"}}, "French"},
      {{{"LANG", "pt_PT.UTF-8"}}, "Portuguese"},
      {{}, "English"},
  };
  for (const auto& [env, language] : cases) {
    // Unset variables are returned as empty text, so the function under test cannot tell unset
    // from empty.
    EXPECT_EQ(LanguageFromEnvironment([&](const char* name) {
                const auto it = env.find(name);
                return it == env.end() ? std::string() : it->second;
              }),
              language);
  }
}

TEST(Language, OverrideBeatsTheLocale) {
  DesktopDevice device({.languageOverride = "pt_BR"});
  EXPECT_EQ(device.SystemLanguage(), "Portuguese");
}

TEST(CurrentDevice, InstallAndRestore) {
  auto fake = std::make_shared<FakeDevice>();
  fake->language = "Portuguese";
  Device::Install(fake);
  EXPECT_EQ(Device::Current().SystemLanguage(), "Portuguese");
  // Installing null brings the desktop device back, which also keeps the fake from staying current
  // for later tests in this process.
  Device::Install(nullptr);
  EXPECT_NE(dynamic_cast<DesktopDevice*>(&Device::Current()), nullptr);
}

}  // namespace
}  // namespace engine
