// The play keys of the settings file's "KEYS" section: key lists, reading and
// writing the section, the poll through the bindings, and a rebound game
// driven through the headless driver.
#include "platform/key_bindings.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "driver_fixture.h"
#include "platform/profile_strings.h"
#include "platform/virtual_keys.h"

TEST(KeyBindings, KeyListsNameSdlKeysSeparatedByCommas) {
  struct Case {
    const char* text;
    std::vector<int32_t> keys;
    std::vector<std::string> unknown;
  };
  const Case cases[] = {
      {"Left,A", {SDLK_LEFT, SDLK_a}, {}},
      {" keypad 4 ,  z ", {SDLK_KP_4, SDLK_z}, {}},
      {"Right Shift,Space", {SDLK_RSHIFT, SDLK_SPACE}, {}},
      {"Foo,X,Left Arrow", {SDLK_x}, {"Foo", "Left Arrow"}},
      {"a,A,,", {SDLK_a}, {}},
      {"", {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> unknown;
    EXPECT_EQ(ParseKeyList(c.text, unknown), c.keys) << c.text;
    EXPECT_EQ(unknown, c.unknown) << c.text;
  }
  const KeyBindings defaults = KeyBindings::Defaults();
  EXPECT_EQ(defaults.keys[static_cast<size_t>(PlayAction::kJump)], (std::vector<int32_t>{SDLK_UP, SDLK_z}));
  EXPECT_EQ(defaults.keys[static_cast<size_t>(PlayAction::kAttack)], std::vector<int32_t>{SDLK_x});
}

class KeyBindingsFile : public DriverFixture {
 protected:
  KeyBindings ReadBack() {
    messages_.clear();
    KeyBindings read = ReadKeyBindings(Path("game.ini").string(), messages_);
    FinishProfileWrites();  // the missing lines are written in the background
    return read;
  }
  std::vector<std::string> messages_;
};

TEST_F(KeyBindingsFile, AFreshFileGetsEveryActionWithItsDefaults) {
  Write("game.ini", "[GAME]\r\nHISCORE=12\r\n");
  const KeyBindings read = ReadBack();
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(read.keys, KeyBindings::Defaults().keys);
  EXPECT_EQ(Read("game.ini"),
            "[GAME]\r\nHISCORE=12\r\n[KEYS]\r\nLEFT=Left\r\nRIGHT=Right\r\nJUMP=Up,Z\r\nDROP=Down\r\nATTACK=X\r\n");
  // Without a settings file nothing is read or written.
  EXPECT_EQ(ReadKeyBindings("", messages_).keys, KeyBindings::Defaults().keys);
}

TEST_F(KeyBindingsFile, LinesAreKeptAsWrittenAndBadNamesFallBack) {
  const std::string text =
      "[KEYS]\r\n; my keys\r\njump = W, Nope\r\nATTACK=Foo,Bar\r\nLEFT=\r\n[GAME]\r\nSOUND=False\r\n";
  Write("game.ini", text);
  const KeyBindings read = ReadBack();
  EXPECT_EQ(read.keys[static_cast<size_t>(PlayAction::kJump)], std::vector<int32_t>{SDLK_w});
  EXPECT_EQ(read.keys[static_cast<size_t>(PlayAction::kAttack)], std::vector<int32_t>{SDLK_x});
  EXPECT_EQ(read.keys[static_cast<size_t>(PlayAction::kLeft)], std::vector<int32_t>{SDLK_LEFT});
  EXPECT_EQ(messages_, (std::vector<std::string>{
                           "[KEYS] LEFT: no known key, keeping Left",
                           "[KEYS] JUMP: unknown key name 'Nope' ignored",
                           "[KEYS] ATTACK: unknown key name 'Foo' ignored",
                           "[KEYS] ATTACK: unknown key name 'Bar' ignored",
                           "[KEYS] ATTACK: no known key, keeping X",
                       }));
  // The player's lines stay as they were; only the missing ones are added.
  EXPECT_EQ(Read("game.ini"),
            "[KEYS]\r\n; my keys\r\njump = W, Nope\r\nATTACK=Foo,Bar\r\nLEFT=\r\nRIGHT=Right\r\n"
            "DROP=Down\r\n[GAME]\r\nSOUND=False\r\n");
  ReadBack();
  EXPECT_EQ(messages_.size(), 5u);
}

TEST(KeyPoll, PlayPollsAnswerThroughTheBindingsAndOtherKeysForThemselves) {
  KeyPoll poll;
  KeyBindings bindings = KeyBindings::Defaults();
  bindings.keys[static_cast<size_t>(PlayAction::kLeft)] = {SDLK_a, SDLK_q};
  bindings.keys[static_cast<size_t>(PlayAction::kAttack)] = {SDLK_q};
  poll.SetBindings(bindings);
  std::vector<int32_t> down;
  const auto query = [&](int16_t key, bool ownDown = false) {
    return poll.Query(
        key, [&](int32_t code) { return std::find(down.begin(), down.end(), code) != down.end(); }, ownDown);
  };
  // The Left arrow was bound away: held or tapped, its poll stays quiet.
  down = {SDLK_LEFT};
  poll.Press(SDLK_LEFT, vk::kLeft);
  EXPECT_FALSE(query(vk::kLeft, true));
  // Q is bound to two actions and presses both; a tap counts once per poll.
  down.clear();
  poll.Press(SDLK_q, vk::kLetter('Q'));
  EXPECT_TRUE(query(vk::kLeft));
  EXPECT_FALSE(query(vk::kLeft));
  EXPECT_TRUE(query(vk::kLetter('X')));
  // Z still jumps, answering the jump's poll of Up; its own poll is quiet.
  poll.Press(SDLK_z, vk::kLetter('Z'));
  EXPECT_FALSE(query(vk::kLetter('Z')));
  EXPECT_TRUE(query(vk::kUp));
  // Keys outside the bindings: the test stroke's S and the mouse buttons.
  poll.Press(SDLK_s, vk::kLetter('S'));
  EXPECT_TRUE(query(vk::kLetter('S')));
  EXPECT_TRUE(query(vk::kLButton, true));
  poll.Press(0, vk::kRButton);
  EXPECT_TRUE(query(vk::kRButton));
  EXPECT_FALSE(query(vk::kRButton));
}

namespace {

constexpr int64_t kStart = 1000000;

class RemapDriverTest : public DriverFixture {
 protected:
  // Starts a game and skips its card; play runs from 2000 ms on.
  void SetUp() override {
    DriverFixture::SetUp();
    Hold(1000, 40, "Space");
    Hold(1500, 40, "Space");
  }
  void Hold(int64_t ms, int64_t forMs, const std::string& key) {
    script_ += std::to_string(kStart + ms) + " key " + key + " down\n";
    script_ += std::to_string(kStart + ms + forMs) + " key " + key + " up\n";
  }
  // Runs to the last time, with a state file at each.
  void RunWithStates(const std::vector<int64_t>& times) {
    Write("script.txt", script_);
    std::string options =
        "--input " + Path("script.txt").string() + " --until " + std::to_string(kStart + times.back());
    for (size_t i = 0; i < times.size(); ++i) {
      const std::string file = Path(StateFileName(i)).string();
      options += " --state " + std::to_string(kStart + times[i]) + ":" + file;
    }
    ASSERT_EQ(Run(options), 0) << Read("err.txt");
  }
  double Field(size_t state, const std::string& name) const {
    return std::stod(JsonField(Read(StateFileName(state)), name));
  }
  std::string script_;
};

}  // namespace

TEST_F(RemapDriverTest, ReboundKeysSteerTheHeroAndReplacedKeysNoLonger) {
  Write("game.ini", "[KEYS]\r\nLEFT=A\r\nJUMP=Space, F\r\n");
  Hold(2500, 1000, "A");
  Hold(4000, 1000, "Left");
  Hold(5500, 300, "F");
  RunWithStates({2400, 3600, 5100, 5500, 5600, 5900});
  EXPECT_EQ(JsonField(Read("s0.json"), "sceneCardTimer"), "160");
  EXPECT_LT(Field(1, "heroX"), Field(0, "heroX") - 500);  // A walks left
  EXPECT_EQ(JsonField(Read("s1.json"), "heroFacingLeft"), "true");
  EXPECT_EQ(Field(2, "heroX"), Field(1, "heroX"));  // Left no longer does
  EXPECT_GT(Field(4, "jumpCharge"), 0);             // F charges a jump...
  EXPECT_LT(Field(5, "heroY"), Field(3, "heroY"));  // ...and jumps
  // A key command on a bound key still runs: F also shows the FPS.
  EXPECT_EQ(JsonField(Read("s5.json"), "showFps"), "true");
  EXPECT_NE(Read("game.ini").find("ATTACK=X\r\n"), std::string::npos);
}

TEST_F(RemapDriverTest, BadKeyNamesAreReportedAndTheDefaultsKept) {
  Write("game.ini", "[KEYS]\r\nLEFT=Nowhere\r\nJUMP=Blip\r\n");
  Hold(2500, 1000, "Left");
  Hold(4000, 300, "Up");
  RunWithStates({2400, 3600, 4000, 4400});
  EXPECT_LT(Field(1, "heroX"), Field(0, "heroX") - 500);
  EXPECT_LT(Field(3, "heroY"), Field(2, "heroY"));
  const std::string err = Read("err.txt");
  EXPECT_NE(err.find("zenkubo-vs-tarupon-headless: [KEYS] LEFT: unknown key name 'Nowhere' ignored\n"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("[KEYS] LEFT: no known key, keeping Left\n"), std::string::npos);
  EXPECT_NE(err.find("[KEYS] JUMP: no known key, keeping Up,Z\n"), std::string::npos);
}
