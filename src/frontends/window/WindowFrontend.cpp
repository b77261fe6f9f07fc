// The window front-end (see WindowFrontend.h).
//
// Present takes a snapshot of the machine: the text cells always, the
// pixels only when the graphics screen's change counter has moved. The
// picture is composed from the snapshot when the snapshot changed or a blink
// phase that shows on it turned, uploaded into a streaming texture of the
// picture's size, and drawn scaled into the window; a window that was
// resized or uncovered is drawn again from the same texture.
//
// Waiting for a key, the front-end sleeps in SDL's event queue until an
// event comes or the next blink edge is due, so an idle window costs
// nothing but its blinks.
#include "frontends/window/WindowFrontend.h"

#include <SDL.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "frontends/window/SquareWave.h"
#include "frontends/window/WindowFrame.h"
#include "frontends/window/WindowKeys.h"
#include "pc/Keyboard.h"

namespace frontends::window {

namespace {

constexpr int kMinWidth = 640;  // the smallest window: the pictures' width, at 4:3
constexpr int kMinHeight = kMinWidth * kAspectHeight / kAspectWidth;
constexpr Uint64 kTextBlinkMs = 267;    // each phase of blinking characters
constexpr Uint64 kCursorBlinkMs = 133;  // each phase of the cursor
constexpr Uint64 kIdleWakeMs = 1000;    // longest sleep when nothing blinks
constexpr int kSampleRate = 48000;
constexpr int16_t kAmplitude = 6000;    // about a fifth of full scale
constexpr Uint32 kMaxQueuedMs = 2000;   // tones beyond this much queued sound are dropped
constexpr Uint32 kDrainMs = 1000;       // how long Close lets queued tones play
constexpr int kMostWheelSteps = 10;     // keys one wheel event gives at most

const char* const kTitle = "Corvane Core Catalogue";

// The opening size: the largest 4:3 rectangle in nine tenths of the
// desktop, a whole number of 4 x 3 steps, and at least the smallest.
SDL_Point OpeningSize() {
  SDL_Rect usable{};
  int steps = kMinWidth / kAspectWidth;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
    steps = std::max(steps, std::min(usable.w * 9 / 10 / kAspectWidth, usable.h * 9 / 10 / kAspectHeight));
  return {steps * kAspectWidth, steps * kAspectHeight};
}

// Whether two text screens show the same: cells and cursor.
bool SameText(const pc::TextScreen& a, const pc::TextScreen& b) {
  if (a.CursorVisible() != b.CursorVisible() || a.CursorRow() != b.CursorRow() || a.CursorCol() != b.CursorCol())
    return false;
  for (int row = 1; row <= pc::TextScreen::kRows; ++row)
    for (int col = 1; col <= pc::TextScreen::kCols; ++col)
      if (!(a.At(row, col) == b.At(row, col))) return false;
  return true;
}

}  // namespace

struct WindowFrontend::State {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureWidth = 0;
  int textureHeight = 0;
  SDL_AudioDeviceID audio = 0;  // 0: no sound device
  int sampleRate = kSampleRate;
  bool open = false;
  bool closeRequested = false;  // the user closed the window

  // The snapshot of the machine presented last.
  pc::VideoMode mode = pc::VideoMode::Text;
  pc::TextScreen text;
  pc::GraphicsScreen graphics;
  uint64_t graphicsVersion = 0;
  bool havePicture = false;  // Present has been called

  Frame frame;               // the picture composed last
  bool frameStale = true;    // the snapshot changed since `frame` was composed
  BlinkPhase composedPhase;  // the blink phases `frame` shows
  bool windowStale = true;   // the window must be drawn again

  std::deque<std::string> keys;  // keys typed and not yet taken
  bool dropText = false;         // the last key press gave its key: drop its text

  BlinkPhase PhaseNow() const;
  bool Blinks() const;
  Uint64 NextBlinkIn() const;
  void Draw();
  void Handle(const SDL_Event& e);
  std::optional<ScreenCell> CellUnder(int x, int y) const;
  void Pump();
  void Release();
};

BlinkPhase WindowFrontend::State::PhaseNow() const {
  const Uint64 now = SDL_GetTicks64();
  return {(now / kTextBlinkMs) % 2 == 0, (now / kCursorBlinkMs) % 2 == 0};
}

// Whether the picture changes with the blink phases: only the text screen
// blinks, and only with a blinking cell or the cursor on it.
bool WindowFrontend::State::Blinks() const {
  if (mode != pc::VideoMode::Text) return false;
  if (text.CursorVisible()) return true;
  for (int row = 1; row <= pc::TextScreen::kRows; ++row)
    for (int col = 1; col <= pc::TextScreen::kCols; ++col)
      if (text.At(row, col).blink) return true;
  return false;
}

// Milliseconds to the next edge of either blink (the cursor's, the faster,
// is an edge of both).
Uint64 WindowFrontend::State::NextBlinkIn() const {
  const Uint64 now = SDL_GetTicks64();
  return kCursorBlinkMs - now % kCursorBlinkMs;
}

// Brings the window up to date: composes the picture when the snapshot or a
// visible blink phase changed, and draws it when anything did.
void WindowFrontend::State::Draw() {
  if (!open || !havePicture) return;
  const BlinkPhase phase = PhaseNow();
  const bool blinks = Blinks();
  const bool phaseTurned = blinks && (phase.text != composedPhase.text || phase.cursor != composedPhase.cursor);
  if (frameStale || phaseTurned) {
    ComposeFrame(mode, text, graphics, phase, frame);
    composedPhase = phase;
    frameStale = false;
    if (texture == nullptr || textureWidth != frame.width || textureHeight != frame.height) {
      if (texture != nullptr) SDL_DestroyTexture(texture);
      texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, frame.width,
                                  frame.height);
      textureWidth = frame.width;
      textureHeight = frame.height;
    }
    if (texture != nullptr)
      SDL_UpdateTexture(texture, nullptr, frame.pixels.data(), frame.width * static_cast<int>(sizeof(uint32_t)));
    windowStale = true;
  }
  if (!windowStale) return;
  windowStale = false;
  int outWidth = 0, outHeight = 0;
  if (SDL_GetRendererOutputSize(renderer, &outWidth, &outHeight) != 0) return;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  const Placement p = FitFrame(outWidth, outHeight);
  if (texture != nullptr && p.width > 0) {
    const SDL_Rect dst{p.x, p.y, p.width, p.height};
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
  }
  SDL_RenderPresent(renderer);
}

void WindowFrontend::State::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      closeRequested = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested = true;
      // Resized, uncovered or shown again: the window's pixels are gone.
      windowStale = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The texture's contents (or the texture itself) are lost.
      if (e.type == SDL_RENDER_DEVICE_RESET) texture = nullptr;
      frameStale = true;
      windowStale = true;
      break;
    case SDL_KEYDOWN: {
      std::string key = KeyDownString(e.key.keysym.sym, e.key.keysym.mod);
      dropText = !key.empty();
      if (!key.empty()) keys.push_back(std::move(key));
      break;
    }
    case SDL_TEXTINPUT:
      if (dropText) break;
      for (std::string& key : TextKeys(e.text.text)) keys.push_back(std::move(key));
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
        if (const auto cell = CellUnder(e.button.x, e.button.y)) keys.push_back(ClickKey(cell->row, cell->col));
      }
      break;
    case SDL_MOUSEWHEEL: {
      // One Up or Down a notch; a flipped wheel (natural scrolling) turns the other way.
      int steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      steps = std::clamp(steps, -kMostWheelSteps, kMostWheelSteps);
      for (; steps > 0; --steps) keys.push_back(pc::keys::kUp);
      for (; steps < 0; ++steps) keys.push_back(pc::keys::kDown);
      break;
    }
    default:
      break;
  }
}

// Takes every event waiting, then draws what changed.
void WindowFrontend::State::Pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
  Draw();
}

// The text cell under a point of the window, in the window's own
// coordinates (which on a high-density display are fewer than its pixels).
std::optional<ScreenCell> WindowFrontend::State::CellUnder(int x, int y) const {
  int outWidth = 0, outHeight = 0, winWidth = 0, winHeight = 0;
  if (SDL_GetRendererOutputSize(renderer, &outWidth, &outHeight) != 0) return std::nullopt;
  SDL_GetWindowSize(window, &winWidth, &winHeight);
  if (winWidth <= 0 || winHeight <= 0) return std::nullopt;
  const int px = static_cast<int>(static_cast<int64_t>(x) * outWidth / winWidth);
  const int py = static_cast<int>(static_cast<int64_t>(y) * outHeight / winHeight);
  return CellAt(FitFrame(outWidth, outHeight), px, py);
}

void WindowFrontend::State::Release() {
  if (texture != nullptr) SDL_DestroyTexture(texture);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (window != nullptr) SDL_DestroyWindow(window);
  if (audio != 0) SDL_CloseAudioDevice(audio);
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  audio = 0;
  // Under X11, SDL wakes its event wait by sending an event to the window
  // over a second connection. A loaded server can handle the window's
  // destruction before that event; the error then comes back only when
  // SDL_Quit closes the second connection, after SDL has put back Xlib's
  // default handler, which ends the program with status 1. So X11's video
  // stays up until the program ends, and the connections close unread.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::string_view(driver) == "x11") {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  SDL_Quit();
}

// ---- Public interface ----

WindowFrontend::WindowFrontend(std::unique_ptr<State> state) : state_(std::move(state)) {}

WindowFrontend::~WindowFrontend() { Close(); }

std::unique_ptr<WindowFrontend> WindowFrontend::Open(std::string* error) {
  auto fail = [error](std::string message) -> std::unique_ptr<WindowFrontend> {
    if (error != nullptr) *error = std::move(message);
    return nullptr;
  };
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");  // each pixel a block of window pixels, no smoothing
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::string message = std::string("Corvane cannot open a window: ") + SDL_GetError();
    SDL_Quit();
    return fail(message);
  }
  // With no display SDL falls back on drivers that show nothing; a window
  // no one can see would wait for keys for ever. They are used only when
  // asked for by name (SDL_VIDEODRIVER).
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
      (asked == nullptr || *asked == '\0')) {
    SDL_Quit();
    return fail("Corvane cannot open a window: there is no display (DISPLAY and WAYLAND_DISPLAY are not set).");
  }
  auto state = std::make_unique<State>();
  const SDL_Point size = OpeningSize();
  state->window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (state->window != nullptr) {
    state->renderer = SDL_CreateRenderer(state->window, -1, 0);
    if (state->renderer == nullptr) state->renderer = SDL_CreateRenderer(state->window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (state->window == nullptr || state->renderer == nullptr) {
    std::string message = std::string("Corvane cannot open a window: ") + SDL_GetError();
    state->Release();
    return fail(message);
  }
  SDL_SetWindowMinimumSize(state->window, kMinWidth, kMinHeight);

  // Sound is optional: without a device the program runs silently.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    state->audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (state->audio != 0) {
      state->sampleRate = have.freq;
      SDL_PauseAudioDevice(state->audio, 0);
    }
  }

  SDL_StartTextInput();
  state->open = true;
  // A black window until the program presents its first screen.
  SDL_SetRenderDrawColor(state->renderer, 0, 0, 0, 255);
  SDL_RenderClear(state->renderer);
  SDL_RenderPresent(state->renderer);
  return std::unique_ptr<WindowFrontend>(new WindowFrontend(std::move(state)));
}

void WindowFrontend::Present(const pc::Machine& machine) {
  State& s = *state_;
  if (!s.open) return;
  if (!s.havePicture || s.mode != machine.Mode() || !SameText(s.text, machine.text)) s.frameStale = true;
  s.mode = machine.Mode();
  s.text = machine.text;
  if (machine.InGraphics() && (s.graphicsVersion != machine.graphics.Version() || s.graphics.Width() == 0)) {
    s.graphics = machine.graphics;
    s.graphicsVersion = machine.graphics.Version();
    s.frameStale = true;
  }
  s.havePicture = true;
  s.Pump();
}

std::string WindowFrontend::NextKey() {
  State& s = *state_;
  for (;;) {
    if (!s.keys.empty()) {
      std::string key = std::move(s.keys.front());
      s.keys.pop_front();
      return key;
    }
    if (!s.open || s.closeRequested) throw QuitRequested();
    const Uint64 wait = s.Blinks() ? s.NextBlinkIn() : kIdleWakeMs;
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(wait))) s.Handle(e);
    s.Pump();
  }
}

bool WindowFrontend::KeyReady() {
  State& s = *state_;
  if (s.open) s.Pump();
  return !s.keys.empty() || !s.open || s.closeRequested;
}

void WindowFrontend::Tone(const pc::Tone& tone) {
  State& s = *state_;
  if (!s.open || s.audio == 0) return;
  const Uint32 bytesPerMs = static_cast<Uint32>(s.sampleRate) * sizeof(int16_t) / 1000;
  if (SDL_GetQueuedAudioSize(s.audio) > kMaxQueuedMs * bytesPerMs) return;
  const std::vector<int16_t> samples = SquareWave(tone, s.sampleRate, kAmplitude);
  if (!samples.empty())
    SDL_QueueAudio(s.audio, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
}

Capabilities WindowFrontend::Caps() const {
  Capabilities caps;
  caps.adapter = Adapter::kEga;
  return caps;
}

void WindowFrontend::Close() {
  State& s = *state_;
  if (!s.open) return;
  s.open = false;
  if (s.audio != 0) {
    const Uint64 until = SDL_GetTicks64() + kDrainMs;
    while (SDL_GetQueuedAudioSize(s.audio) > 0 && SDL_GetTicks64() < until) SDL_Delay(10);
  }
  SDL_StopTextInput();
  s.Release();
}

}  // namespace frontends::window
