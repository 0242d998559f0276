/*
 * Checks which audio driver is chosen for a machine, using a scratch directory in place of the
 * real runtime and sound device folders. Each case creates the files such a machine would have,
 * fills in the host description and compares the driver list and the "none" flag. The files are
 * empty and ordinary, so the choice can rest only on their presence and names.
 */
#include "engine/audio/audio_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/case_names.h"
#include "support/scratch_path.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using tavrin::test_support::PrintTo;

// One machine and the choice expected for it. Only the case's name and its files vary in form; the
// two flags stand for settings the user or environment made.
struct DriverCase {
  const char* name;
  bool requested, pulseServer;
  std::vector<std::string> runtimeFiles;  // under XDG_RUNTIME_DIR
  std::vector<std::string> deviceFiles;   // under /dev/snd
  const char* driver;  // expected; "" for SDL's own choice
  bool none;
};

class AudioDriverTest : public ::testing::TestWithParam<DriverCase> {};

TEST_P(AudioDriverTest, TheDriverFollowsWhatTheMachineHas) {
  const DriverCase& c = GetParam();
  const fs::path root = tavrin::test_support::TestScratchPath("tavrin-audio-driver");
  // Files left by an interrupted run would look like a sound server or card, so the tree starts
  // empty.
  fs::remove_all(root);
  AudioHost host;
  host.runtimeDir = root / "run";
  host.soundDevices = root / "snd";
  fs::create_directories(host.runtimeDir);
  fs::create_directories(host.soundDevices);
  for (const std::string& file : c.runtimeFiles) {
    // A name such as "pulse/native" lies in a subfolder, which must exist before the file can be
    // opened.
    fs::create_directories((host.runtimeDir / file).parent_path());
    std::ofstream(host.runtimeDir / file) << "";
  }
  for (const std::string& file : c.deviceFiles) std::ofstream(host.soundDevices / file) << "";
  if (c.requested) host.requestedDriver = "dummy";
  if (c.pulseServer) host.pulseServer = "tcp:localhost";

  const AudioDriverChoice choice = ChooseAudioDriver(host);
  EXPECT_EQ(choice.driver, c.driver);
  EXPECT_EQ(choice.none, c.none);
  // The reason is checked only when there is nothing to play on; its full wording is left open.
  if (c.none) {
    EXPECT_NE(choice.reason.find("no sound card"), std::string::npos) << choice.reason;
  }
  fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, AudioDriverTest,
    ::testing::Values(
        DriverCase{"TheUsersChoiceStands", true, false, {}, {}, "", false},
        DriverCase{"APulseServerSocket", false, false, {"pulse/native"}, {"pcmC0D0p"}, "pulseaudio,pipewire,alsa", false},
        DriverCase{"ARemotePulseServer", false, true, {}, {}, "pulseaudio,pipewire,alsa", false},
        DriverCase{"PipeWireAlone", false, false, {"pipewire-0"}, {}, "pipewire,pulseaudio,alsa", false},
        DriverCase{"ACardWithoutAServer", false, false, {}, {"controlC0", "pcmC0D0p", "pcmC0D0c"}, "alsa", false},
        // A card that only records, or only its control node, gives nothing to play on.
        DriverCase{"ACaptureOnlyCard", false, false, {}, {"controlC0", "pcmC0D0c", "timer"}, "", true},
        DriverCase{"NoServerAndNoCard", false, false, {}, {}, "", true}),
    tavrin::test_support::CaseName());

}  // namespace
}  // namespace engine
