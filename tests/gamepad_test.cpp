// Game controllers through SDL's virtual joysticks: the buttons and the stick
// hold the play keys and send their key-downs, Back held for a second is Esc,
// pads come and go, extra mappings are taken, and the real game is played
// with a pad on the windowed platform, whose keyboard honours the bindings.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/main_loop.h"
#include "core/startup.h"
#include "platform/sdl_gamepad.h"
#include "platform/sdl_platform.h"
#include "platform/virtual_keys.h"
#include "ui/attach_controls.h"

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A folder of the test's own, removed with everything in it at the end.
struct ScratchFolder {
  ScratchFolder()
      : path(fs::temp_directory_path() / ("zk-pad-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::create_directories(path);
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

// The GUID a mapping names for a device: its GUID without the CRC, as the
// mapping files write them.
std::string MappingGuid(int deviceIndex) {
  SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(deviceIndex);
  guid.data[2] = guid.data[3] = 0;
  char text[33];
  SDL_JoystickGetGUIDString(guid, text, sizeof text);
  return text;
}

// A joystick SDL knows no mapping for: two axes, four buttons.
int AttachPlainJoystick() { return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0); }

// A virtual controller with SDL's own mapping of every button and axis.
int AttachController() {
  return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX,
                                   0);
}

class GamepadTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError(); }
  void TearDown() override {
    pad_.reset();
    for (SDL_Joystick* j : joysticks_) SDL_JoystickClose(j);
    SDL_Quit();
  }
  void Start(const std::string& mappingFile = "") {
    pad_ = std::make_unique<SdlGamepad>(
        keys_, [this](int16_t key) { events_.push_back(key); }, mappingFile);
    Pump();
  }
  SDL_Joystick* AttachAndOpen() {
    const int index = AttachController();
    EXPECT_GE(index, 0) << SDL_GetError();
    return Open(index);
  }
  SDL_Joystick* Open(int index) {
    SDL_Joystick* j = SDL_JoystickOpen(index);
    joysticks_.push_back(j);
    return j;
  }
  void Detach(SDL_Joystick* j) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(j);
    std::erase(joysticks_, j);
    SDL_JoystickClose(j);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
  }
  void Pump(uint32_t nowMs = 0) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) pad_->HandleEvent(event, nowMs);
    pad_->Update(nowMs);
  }
  void Button(SDL_Joystick* j, int button, bool down, uint32_t nowMs = 0) {
    SDL_JoystickSetVirtualButton(j, button, down ? 1 : 0);
    Pump(nowMs);
  }
  void Axis(SDL_Joystick* j, int axis, int value) {
    SDL_JoystickSetVirtualAxis(j, axis, static_cast<Sint16>(value));
    Pump();
  }
  // The game's poll of a virtual key, with no keyboard key down.
  bool Polled(int16_t key) {
    return keys_.Query(
        key, [](int32_t) { return false; }, false);
  }

  KeyPoll keys_;
  std::vector<int16_t> events_;
  std::unique_ptr<SdlGamepad> pad_;
  std::vector<SDL_Joystick*> joysticks_;
};

}  // namespace

TEST_F(GamepadTest, ButtonsAndTheStickHoldThePlayKeysAndSendTheirKeyDowns) {
  SDL_Joystick* j = AttachAndOpen();
  Start();
  ASSERT_EQ(pad_->Count(), 1u);
  struct Case {
    const char* what;
    bool isAxis;
    int input;
    int value;  // axis position
    int16_t held;
    int16_t event;
  };
  const Case cases[] = {
      {"d-pad left", false, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, vk::kLeft, vk::kLeft},
      {"d-pad right", false, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, vk::kRight, vk::kRight},
      {"d-pad up", false, SDL_CONTROLLER_BUTTON_DPAD_UP, 0, vk::kUp, vk::kUp},
      {"d-pad down", false, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, vk::kDown, vk::kDown},
      {"south", false, SDL_CONTROLLER_BUTTON_A, 0, vk::kUp, vk::kSpace},
      {"west", false, SDL_CONTROLLER_BUTTON_X, 0, vk::kLetter('X'), vk::kLetter('X')},
      {"east", false, SDL_CONTROLLER_BUTTON_B, 0, vk::kLetter('X'), vk::kLetter('X')},
      {"start", false, SDL_CONTROLLER_BUTTON_START, 0, vk::kSpace, vk::kSpace},
      {"stick left", true, SDL_CONTROLLER_AXIS_LEFTX, -32768, vk::kLeft, vk::kLeft},
      {"stick right", true, SDL_CONTROLLER_AXIS_LEFTX, 32767, vk::kRight, vk::kRight},
      {"stick up", true, SDL_CONTROLLER_AXIS_LEFTY, -20000, vk::kUp, vk::kUp},
      {"stick down", true, SDL_CONTROLLER_AXIS_LEFTY, 20000, vk::kDown, vk::kDown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    events_.clear();
    c.isAxis ? Axis(j, c.input, c.value) : Button(j, c.input, true);
    EXPECT_TRUE(keys_.Held(c.held));
    EXPECT_EQ(events_, std::vector<int16_t>{c.event});
    c.isAxis ? Axis(j, c.input, 0) : Button(j, c.input, false);
    EXPECT_FALSE(keys_.Held(c.held));
    // A press let go before the game asked still counts once.
    EXPECT_TRUE(Polled(c.held));
    EXPECT_FALSE(Polled(c.held));
    EXPECT_EQ(events_.size(), 1u);
  }
  // Buttons the game has no use for do nothing.
  events_.clear();
  Button(j, SDL_CONTROLLER_BUTTON_Y, true);
  Button(j, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  EXPECT_TRUE(events_.empty());
  for (const int16_t key : {vk::kLeft, vk::kRight, vk::kUp, vk::kDown, vk::kLetter('X'), vk::kSpace}) {
    EXPECT_FALSE(Polled(key)) << key;
  }
}

TEST_F(GamepadTest, TheStickActsPastHalfWayAndLetsGoALittleNearer) {
  SDL_Joystick* j = AttachAndOpen();
  Start();
  // Positions in order; whether the stick then counts as pushed left.
  const std::pair<int, bool> steps[] = {{-8000, false},  {-16383, false}, {-16384, true}, {-12000, true},
                                        {-11999, false}, {-14000, false}, {-32768, true}, {0, false}};
  for (const auto& [value, left] : steps) {
    Axis(j, SDL_CONTROLLER_AXIS_LEFTX, value);
    EXPECT_EQ(keys_.Held(vk::kLeft), left) << value;
    EXPECT_FALSE(keys_.Held(vk::kRight)) << value;
  }
  // A diagonal holds both of its directions.
  Axis(j, SDL_CONTROLLER_AXIS_LEFTX, 25000);
  Axis(j, SDL_CONTROLLER_AXIS_LEFTY, -25000);
  EXPECT_TRUE(keys_.Held(vk::kRight));
  EXPECT_TRUE(keys_.Held(vk::kUp));
}

TEST_F(GamepadTest, BackHeldForASecondSendsEscapeOnce) {
  SDL_Joystick* j = AttachAndOpen();
  Start();
  Button(j, SDL_CONTROLLER_BUTTON_BACK, true, 5000);
  Pump(5999);
  EXPECT_TRUE(events_.empty());
  Pump(6000);
  EXPECT_EQ(events_, std::vector<int16_t>{vk::kEscape});
  Pump(9000);
  Button(j, SDL_CONTROLLER_BUTTON_BACK, false, 9000);
  EXPECT_EQ(events_.size(), 1u);
  // A short press sends nothing; the next long one sends Esc again.
  Button(j, SDL_CONTROLLER_BUTTON_BACK, true, 10000);
  Button(j, SDL_CONTROLLER_BUTTON_BACK, false, 10900);
  Pump(12000);
  EXPECT_EQ(events_.size(), 1u);
  Button(j, SDL_CONTROLLER_BUTTON_BACK, true, 13000);
  Pump(14000);
  EXPECT_EQ(events_, (std::vector<int16_t>{vk::kEscape, vk::kEscape}));
}

TEST_F(GamepadTest, PadsPluggedInAndOutWhileRunning) {
  Start();
  EXPECT_EQ(pad_->Count(), 0u);
  SDL_Joystick* first = AttachAndOpen();
  Pump();
  ASSERT_EQ(pad_->Count(), 1u);
  SDL_Joystick* second = AttachAndOpen();
  Pump();
  ASSERT_EQ(pad_->Count(), 2u);
  Button(first, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  Button(second, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  Button(second, SDL_CONTROLLER_BUTTON_A, true);
  // Left stays held while either pad holds it; a pad pulled out lets go of
  // everything it held.
  Button(first, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  EXPECT_TRUE(keys_.Held(vk::kLeft));
  Detach(second);
  Pump();
  EXPECT_EQ(pad_->Count(), 1u);
  EXPECT_FALSE(keys_.Held(vk::kLeft));
  EXPECT_FALSE(keys_.Held(vk::kUp));
  // The pad left in still plays.
  Button(first, SDL_CONTROLLER_BUTTON_X, true);
  EXPECT_TRUE(keys_.Held(vk::kLetter('X')));
}

TEST_F(GamepadTest, MappingsComeFromTheEnvironmentAndFromTheFileBesideTheSettings) {
  EXPECT_EQ(GamepadMappingFile((fs::path("games") / "zenkubo-vs-tarupon.ini").string()),
            (fs::path("games") / "gamecontrollerdb.txt").string());
  // The plain joystick is no controller until a mapping names it.
  const std::string guid = MappingGuid(AttachPlainJoystick());
  Start();
  EXPECT_EQ(pad_->Count(), 0u);
  pad_.reset();
  SDL_Quit();

  // SDL reads SDL_GAMECONTROLLERCONFIG when it starts: here button 1 is the
  // south button.
  {
    ScopedEnv config("SDL_GAMECONTROLLERCONFIG", guid + ",Test Pad,a:b1,b:b0,start:b2,back:b3,leftx:a0,lefty:a1,");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    SDL_Joystick* j = Open(AttachPlainJoystick());
    Start();
    ASSERT_EQ(pad_->Count(), 1u);
    Button(j, 1, true);
    EXPECT_TRUE(keys_.Held(vk::kUp));
    EXPECT_EQ(events_, std::vector<int16_t>{vk::kSpace});
    pad_.reset();
    SDL_JoystickClose(j);
    joysticks_.clear();
    SDL_Quit();
  }

  // The file beside the settings file: button 2 is the south button.
  const ScratchFolder dir;
  {
    std::ofstream db(dir.path / "gamecontrollerdb.txt");
    db << "# extra pads\n" << guid << ",File Pad,a:b2,x:b0,leftx:a0,lefty:a1,platform:Linux,\n";
  }
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
  SDL_Joystick* j = Open(AttachPlainJoystick());
  events_.clear();
  Start(GamepadMappingFile((dir.path / "zenkubo-vs-tarupon.ini").string()));
  ASSERT_EQ(pad_->Count(), 1u);
  Button(j, 2, true);
  EXPECT_TRUE(keys_.Held(vk::kUp));
  Button(j, 0, true);
  EXPECT_TRUE(keys_.Held(vk::kLetter('X')));
}

namespace {

// The windowed platform with the settings file in a scratch folder and a
// step of the test before each event dispatch.
class SteppedSdlPlatform : public SdlPlatform {
 public:
  explicit SteppedSdlPlatform(std::string settingsPath) : settingsPath_(std::move(settingsPath)) {}
  std::string SettingsPath() const override { return settingsPath_; }
  void DispatchEvents() override {
    if (step) step();
    SdlPlatform::DispatchEvents();
  }
  std::function<void()> step;

 private:
  std::string settingsPath_;
};

// The stepped platform on SDL's dummy video and audio drivers.
struct DummyWindow {
  ScratchFolder dir;
  ScopedEnv video{"SDL_VIDEODRIVER", "dummy"};
  ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
  ScopedEnv temp{"TEMP", dir.path.string()};
  // The dummy window never has the keyboard focus that pad events wait for.
  ScopedEnv background{"SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1"};
  SteppedSdlPlatform platform{(dir.path / "game.ini").string()};
};

}  // namespace

// The real game on SDL's dummy video and audio drivers, in real time: Start
// starts a game and skips its card, the stick walks the hero left and the
// south button jumps.
TEST(GamepadGame, StartStartsAGameTheStickWalksTheHeroAndSouthJumps) {
  DummyWindow window;
  SteppedSdlPlatform& platform = window.platform;
  ASSERT_TRUE(platform.Ok()) << SDL_GetError();
  const int index = AttachController();
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  auto world = std::make_unique<World>();
  World& w = *world;

  // Each phase waits for the game to reach a state, then moves the pad.
  enum Phase { kTitle, kStarted, kCard, kPlay, kWalking, kJumping, kDone } phase = kTitle;
  int64_t frameMark = 0;
  int64_t skippedAt = -1;  // frames of the card shown
  Single startX = 0, floorY = 0, lowestY = 0, walkedX = 0;
  bool walkedLeft = false;
  const uint32_t deadline = SDL_GetTicks() + 20000;
  platform.step = [&]() {
    const int64_t frames = platform.FramesPresented();
    if (SDL_GetTicks() > deadline) platform.EndProcess(1);
    const auto next = [&](Phase to) {
      phase = to;
      frameMark = frames;
    };
    switch (phase) {
      case kTitle:
        if (frames < 5) break;
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
        next(kStarted);
        break;
      case kStarted:
        if (!w.gameRunning) break;
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 0);
        next(kCard);
        break;
      case kCard:
        // A second press skips the card.
        if (frames >= frameMark + 3) SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
        if (w.sceneCardTimer == 160) {
          // Nothing else moves, so that only the pad steers the hero.
          w.layerSwitch[2] = w.layerSwitch[4] = w.layerSwitch[5] = false;
          SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 0);
          skippedAt = frames - frameMark;
          next(kPlay);
        }
        break;
      case kPlay:
        if (frames < frameMark + 5) break;
        startX = w.heroX;
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -30000);
        next(kWalking);
        break;
      case kWalking:
        if (frames < frameMark + 15) break;
        walkedX = w.heroX;
        walkedLeft = w.heroFacingLeft;
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
        floorY = lowestY = w.heroY;
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
        next(kJumping);
        break;
      case kJumping:
        if (frames >= frameMark + 4) SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
        if (w.heroY < lowestY) lowestY = w.heroY;
        if (frames >= frameMark + 30) next(kDone);
        break;
      case kDone:
        platform.EndProcess(0);
    }
  };
  int exitCode = -1;
  try {
    StartUpWithControlsProc(w, platform);
    MainLoopProc(w);
  } catch (const ProcessEnd& end) {
    exitCode = end.exitCode;
  }
  SDL_JoystickClose(pad);
  EXPECT_EQ(exitCode, 0) << "stopped in phase " << phase;
  EXPECT_LT(skippedAt, 100);
  EXPECT_TRUE(w.gameRunning);
  EXPECT_EQ(w.sceneNo, 1);
  EXPECT_LT(walkedX, startX - 200);
  EXPECT_TRUE(walkedLeft);
  EXPECT_LT(lowestY, floorY - 200);
}

TEST(WindowedKeys, KeyPressesReachThePlayPollsThroughTheBindings) {
  DummyWindow window;
  SteppedSdlPlatform& platform = window.platform;
  ASSERT_TRUE(platform.Ok()) << SDL_GetError();
  KeyBindings bindings = KeyBindings::Defaults();
  bindings.keys[static_cast<size_t>(PlayAction::kLeft)] = {SDLK_a};
  platform.SetKeyBindings(bindings);
  std::vector<int16_t> keyDowns;
  platform.Handlers().keyDown = [&](int16_t key, int16_t) { keyDowns.push_back(key); };
  const auto press = [&](SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
    platform.DispatchEvents();
  };
  press(SDLK_a);
  EXPECT_TRUE(platform.GetAsyncKey(vk::kLeft));
  EXPECT_FALSE(platform.GetAsyncKey(vk::kLeft));
  press(SDLK_LEFT);
  EXPECT_FALSE(platform.GetAsyncKey(vk::kLeft));
  press(SDLK_z);
  EXPECT_TRUE(platform.GetAsyncKey(vk::kUp));
  // The key-down commands see every key as it is.
  EXPECT_EQ(keyDowns, (std::vector<int16_t>{vk::kLetter('A'), vk::kLeft, vk::kLetter('Z')}));
}

TEST(WindowedPad, StartResumesAPausedGameWhoseKeyDownsWaitMeanwhile) {
  DummyWindow window;
  SteppedSdlPlatform& platform = window.platform;
  ASSERT_TRUE(platform.Ok()) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(AttachController());
  std::vector<int16_t> keyDowns;
  platform.Handlers().keyDown = [&](int16_t key, int16_t) { keyDowns.push_back(key); };
  platform.Pause().inPlay = [] { return true; };
  platform.DispatchEvents();
  const auto pushP = [] {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_p;
    SDL_PushEvent(&event);
  };
  // P pauses; the pad's Start, pressed while paused, resumes within the same
  // dispatch, and reaches the game neither as Space nor as anything else.
  pushP();
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
  // Should Start fail to resume, a second P ends the pause after 3 s.
  const SDL_TimerID rescue = SDL_AddTimer(
      3000,
      [](Uint32, void*) -> Uint32 {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = SDLK_p;
        SDL_PushEvent(&event);
        return 0;
      },
      nullptr);
  const uint32_t before = SDL_GetTicks();
  platform.DispatchEvents();
  SDL_RemoveTimer(rescue);
  EXPECT_LT(SDL_GetTicks() - before, 2000u);
  EXPECT_FALSE(platform.Pause().Paused());
  EXPECT_TRUE(keyDowns.empty());
  // Out of the pause the pad's presses reach the game again.
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 0);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 1);
  platform.DispatchEvents();
  EXPECT_EQ(keyDowns, std::vector<int16_t>{vk::kLetter('X')});
  SDL_JoystickClose(pad);
}
