// The window front end. The program polls; this front end turns its waits into waits on
// the display's socket (or SDL_WaitEventTimeout where there is none), shows the screen when it
// changed (and when blinking text or the cursor changes phase), and hands keys to the machine as
// the PC keyboard would.
#include "platform/sdl/sdl_frontend.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/hardware.h"
#include "platform/keymap.h"
#include "platform/local_time.h"
#include "platform/machine.h"
#include "platform/render.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/x11_areas.h"
#include "platform/signals.h"
#include "platform/sound_device.h"

namespace {

constexpr uint64_t blink_phase_ms = 267;  // the VGA blinks at about 1.87 Hz
// SDL resumes its wait after a signal, so its waits are cut into slices of this length for
// a quit signal to be noticed soon. On X11 the wait is the program's own and ends at a
// signal; there it is sliced only for a while after the window system's last event, for
// what SDL keeps to report later (a focus change comes some 200 ms after its event).
constexpr uint64_t signal_check_ms = 250;
constexpr uint64_t after_events_ms = 1000;

// A key press whose character may still come in the SDL_TEXTINPUT that SDL sends right
// after it.
struct PendingKey {
  uint8_t scan;
  bool host_caps;
  bool takes_text;  // false: the key went out already (with Ctrl or Alt); its text is dropped
  bool needs_text;  // a typing key that brings no text (a dead key) gives nothing
};

// The shift and lock keys only change the shift state.
bool is_shift_key(uint8_t scan) {
  return scan == 0x1D || scan == 0x2A || scan == 0x36 || scan == 0x38 || scan == 0x45 ||
         scan == 0x46;
}

// Decodes one UTF-8 sequence and steps over it; U+FFFD for a malformed one.
char32_t next_code_point(const unsigned char*& s) {
  unsigned char c = *s++;
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    if ((*s & 0xC0) != 0x80) return 0xFFFD;
    cp = cp << 6 | (*s++ & 0x3F);
  }
  return cp;
}

// The right Alt key alone is AltGr where the layout types characters with it: then it is a
// shift key whose characters come as text, not an Alt combination.
bool alt_held(uint16_t mod) {
  bool altgr = machine.kb.altgr && (mod & KMOD_RALT) && !(mod & (KMOD_LALT | KMOD_CTRL));
  return (mod & KMOD_ALT) && !altgr;
}

void set_modifiers(uint16_t mod) {
  uint8_t flags = 0, ext = 0;
  if (mod & KMOD_LSHIFT) flags |= hw::kf_left_shift;
  if (mod & KMOD_RSHIFT) flags |= hw::kf_right_shift;
  if (mod & KMOD_CTRL) flags |= hw::kf_ctrl;
  if (mod & KMOD_ALT) flags |= hw::kf_alt;
  if (mod & KMOD_LCTRL) ext |= hw::kx_left_ctrl;
  if (mod & KMOD_RCTRL) ext |= hw::kx_right_ctrl;
  if (mod & KMOD_LALT) ext |= hw::kx_left_alt;
  if (mod & KMOD_RALT) ext |= hw::kx_right_alt;
  machine_set_modifiers(flags, ext);
}

// The largest whole multiple of the frame that fits the window, centred. A window smaller
// than the frame shows it shrunk, its shape kept.
SDL_Rect fit(int out_w, int out_h, int w, int h) {
  int k = std::min(out_w / w, out_h / h);
  int dw = w * k, dh = h * k;
  if (k < 1) {
    dw = std::min(out_w, out_h * w / h);
    dh = dw * h / w;
  }
  return SDL_Rect{(out_w - dw) / 2, (out_h - dh) / 2, dw, dh};
}

// Whether the renderer is OpenGL drawn by the CPU (Mesa's llvmpipe or softpipe, as on a
// machine without a graphics card or on Xvfb). Such a GL costs ten times what SDL's own
// software renderer does for a frame this small.
bool gl_on_the_cpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  auto name = get_string ? reinterpret_cast<const char*>(get_string(GL_RENDERER)) : nullptr;
  return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
                  std::strstr(name, "Software Rasterizer"));
}

uint64_t clock_ns(clockid_t id) {
  timespec t{};
  clock_gettime(id, &t);
  return uint64_t(t.tv_sec) * 1000000000u + uint64_t(t.tv_nsec);
}

// A DRI render node is what a hardware GL needs.
bool graphics_card_present() {
  for (int i = 128; i < 136; ++i)
    if (access(("/dev/dri/renderD" + std::to_string(i)).c_str(), R_OK | W_OK) == 0) return true;
  return false;
}

class SdlFrontEnd final : public FrontEnd {
 public:
  ~SdlFrontEnd() override { close(); }
  bool open(std::string& error);

  const char* name() const override { return "window"; }
  uint64_t now_ms() override { return SDL_GetTicks64() - start_ticks_; }
  int64_t start_local_seconds() override { return start_local_; }
  void pump() override;
  void wait_until(uint64_t deadline_ms) override;
  void present() override;
  void sound(int hz) override;
  void shutdown() override { close(); }

 private:
  bool handle_events(bool look);
  bool display_has_news();
  bool look_due();
  bool handle(const SDL_Event& e);
  void key_down(const SDL_KeyboardEvent& k);
  void text_input(const char* utf8);
  void flush_pending();
  void refresh();
  void draw();
  void start_audio();
  void close();
  void bench_note_key();
  void bench_note_present();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Frame frame_;
  ShownScreen shown_;  // what frame_ holds
  uint64_t start_ticks_ = 0;
  int64_t start_local_ = 0;
  std::optional<PendingKey> pending_;
  bool blinking_ = false;     // the frame shown has blinking text or the cursor
  uint64_t shown_phase_ = 0;  // blink phase (now / blink_phase_ms) of the frame shown
  bool redraw_ = false;       // the window needs the frame again (exposed, resized)
  int changed_first_ = INT_MAX, changed_last_ = 0;  // rows of the texture not yet drawn
  std::vector<FrameArea> areas_;                    // what the last render changed
  std::vector<SDL_Rect> changed_;                   // areas of the texture not yet drawn
  std::vector<SDL_Rect> parts_;                     // and where they went in the window
  SDL_Rect drawn_{0, 0, 0, 0};                      // where the whole frame was last drawn
  bool software_ = false;  // the renderer is SDL's own, on the window's framebuffer
  bool sdl_up_ = false;
  int windowed_w_ = 0, windowed_h_ = 0;
  Display* display_ = nullptr;  // the X11 display, when the window is on one
  X11Areas x11_;                // changed areas put into it without SDL, where they can be
  int display_fd_ = -1;         // and its socket
  uint64_t last_look_ms_ = 0;   // when SDL last looked at the window system
  uint64_t last_event_ms_ = 0;  // when that look last found an event
  bool audio_started_ = false;  // SDL's audio was started, or found missing
  uint64_t last_pump_ms_ = UINT64_MAX;
  // KEYSTRELLE_BENCH_LOG: the wall time of the first frame shown, and for each key the
  // time from its event to the first frame that shows the program's answer to it.
  std::FILE* bench_log_ = nullptr;
  bool bench_first_shown_ = false;
  uint64_t bench_key_ns_ = 0;  // a key is waiting to be shown; its event time
  uint32_t bench_key_generation_ = 0;
};

// A display that takes the connection but never answers (a stopped X server, a stale
// forwarding) would hold SDL_Init for ever: a child process tries it first, and when it has
// not come back within this time the window is given up.
constexpr int display_answer_ms = 4000;

// Whether SDL's video starts within display_answer_ms, tried in a child process (it is
// killed when it does not): false only when it did not come back in time.
bool display_answers() {
  pid_t child = fork();
  if (child < 0) return true;  // no child: the window is tried as it is
  if (child == 0) {
    alarm(display_answer_ms / 1000 + 2);  // never outlives the wait for it
    bool up = SDL_Init(SDL_INIT_VIDEO) == 0;
    _exit(up ? 0 : 1);
  }
  int status = 0;
  for (int waited = 0; waited < display_answer_ms; waited += 10) {
    pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child || (done < 0 && errno != EINTR)) return true;
    poll(nullptr, 0, 10);
  }
  kill(child, SIGKILL);
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return false;
}

bool SdlFrontEnd::open(std::string& error) {
  // The quit signals are the machine's: SDL must not turn them into a quit of its own.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");  // a tutor waiting in a menu may blank
  // With only an X display named, X it is: a failed Wayland probe would only add noise.
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (std::getenv("DISPLAY") && !(wayland && *wayland)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (!display_answers()) {
    error = "cannot open the window: the display did not answer within " +
            std::to_string(display_answer_ms / 1000) + " seconds";
    return false;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    // The display the user named, in the program's words; SDL's reason after it.
    std::string on = wayland && *wayland      ? std::string(" on WAYLAND_DISPLAY=") + wayland
                     : std::getenv("DISPLAY") ? std::string(" on DISPLAY=") + std::getenv("DISPLAY")
                                              : "";
    error = "cannot open the window" + on + " (" + SDL_GetError() + ")";
    return false;
  }
  sdl_up_ = true;
  // Where no display opens SDL may fall back to a driver that draws into memory: a window
  // there would be a program nobody sees.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"))) {
    error =
        std::string("cannot open the window: SDL's video driver \"") + driver + "\" shows nothing";
    close();
    return false;
  }
  if (const char* log = std::getenv("KEYSTRELLE_BENCH_LOG")) bench_log_ = std::fopen(log, "w");
  start_ticks_ = SDL_GetTicks64();
  start_local_ = local_seconds_now();

  // The largest whole multiple of 640x480 that the desktop holds with room for a frame.
  int k = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
    k = std::max(1, std::min((usable.w - 32) / hw::gfx_width, (usable.h - 64) / hw::gfx_height));
  window_ = SDL_CreateWindow("Keystrelle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             hw::gfx_width * k, hw::gfx_height * k,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  // Unless the user chose a renderer: without a graphics card (no DRI render node) GL
  // could only be drawn by the CPU, so the software renderer is taken at once, sparing the
  // tens of megabytes and the threads that loading Mesa costs.
  bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  if (window_ && !chosen && !graphics_card_present()) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (window_ && !renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  // A GL without a graphics card gives way to the software renderer on the window
  // system's own (shared-memory) framebuffer.
  if (renderer_ && !chosen && gl_on_the_cpu(renderer_)) {
    SDL_DestroyRenderer(renderer_);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_)
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 hw::gfx_width, hw::gfx_height);
  if (!texture_) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    close();
    return false;
  }
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  SDL_SetWindowMinimumSize(window_, hw::gfx_width / 2, hw::gfx_height / 2);
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);  // nothing uses the mouse: no wake-ups for it
  SDL_StartTextInput();
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (SDL_GetWindowWMInfo(window_, &wm) && wm.subsystem == SDL_SYSWM_X11) {
    display_ = wm.info.x11.display;
    display_fd_ = ConnectionNumber(display_);
    if (software_) x11_areas_open(x11_, display_, wm.info.x11.window);
  }
  draw();
  return true;
}

// A tone may open the device: what the sound system says then goes nowhere.
void SdlFrontEnd::sound(int hz) {
  if (hz > 0) start_audio();
  if (hz > 0)
    without_stderr([&] { sdl_audio_tone(hz); });
  else
    sdl_audio_tone(hz);
}

// Starting SDL's audio probes the sound system for tens of milliseconds: it is done in the
// first wait after the first frame, or at the first tone if that comes sooner, and only where
// there is a sound device; without one the program carries on silently, and quietly.
void SdlFrontEnd::start_audio() {
  if (audio_started_) return;
  audio_started_ = true;
  if (sound_device_present()) without_stderr([] { sdl_audio_open(); });
}

void SdlFrontEnd::close() {
  if (!sdl_up_) return;
  sdl_up_ = false;
  sdl_audio_close();
  x11_areas_close(x11_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  SDL_Quit();
  if (bench_log_) std::fclose(bench_log_);
  bench_log_ = nullptr;
}

void SdlFrontEnd::bench_note_key() {
  if (!bench_log_ || bench_key_ns_) return;
  bench_key_ns_ = clock_ns(CLOCK_MONOTONIC);
  bench_key_generation_ = machine.generation;
}

// The black window drawn before the machine starts is not a frame of the program's.
void SdlFrontEnd::bench_note_present() {
  if (!bench_first_shown_ && frame_.width > 0) {
    bench_first_shown_ = true;
    std::fprintf(bench_log_, "first %llu\n", (unsigned long long)clock_ns(CLOCK_REALTIME));
    std::fflush(bench_log_);
  }
  if (bench_key_ns_ && machine.generation != bench_key_generation_) {
    std::fprintf(bench_log_, "key %llu\n",
                 (unsigned long long)(clock_ns(CLOCK_MONOTONIC) - bench_key_ns_));
    std::fflush(bench_log_);
    bench_key_ns_ = 0;
  }
}

void SdlFrontEnd::present() {
  if (!texture_) return;
  uint64_t phase = now_ms() / blink_phase_ms;
  if (machine.generation != machine.presented || (blinking_ && phase != shown_phase_)) {
    auto [first, last] = render_changes(frame_, shown_, phase % 2 == 0, &areas_);
    blinking_ = frame_has_blink();
    shown_phase_ = phase;
    int pitch = frame_.width * int(sizeof(uint32_t));
    for (const FrameArea& a : areas_) {
      SDL_Rect r{a.x1, a.y1, a.x2 - a.x1, a.y2 - a.y1};
      SDL_UpdateTexture(texture_, &r,
                        &frame_.rgb[size_t(a.y1) * size_t(frame_.width) + size_t(a.x1)], pitch);
      changed_.push_back(r);
    }
    if (first < last) {
      changed_first_ = std::min(changed_first_, first);
      changed_last_ = std::max(changed_last_, last);
    }
    machine.presented = machine.generation;
  }
  if (redraw_ || changed_first_ < changed_last_) draw();
}

// The software renderer draws into the window's own framebuffer, which keeps what was
// drawn: there only the areas that changed are scaled again, and only they are sent to the
// window system. Anything else draws it all.
void SdlFrontEnd::draw() {
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  SDL_Rect dst{0, 0, 0, 0};
  if (frame_.width > 0 && out_w > 0 && out_h > 0)
    dst = fit(out_w, out_h, frame_.width, frame_.height);
  bool whole = redraw_ || !software_ || !SDL_RectEquals(&dst, &drawn_) || dst.h == 0 ||
               dst.h % frame_.height != 0;
  redraw_ = false;
  if (whole) {
    // The bars around a frame that does not fill the window; a frame that does covers all.
    if (dst.w < out_w || dst.h < out_h) {
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
    }
    if (dst.w > 0) {
      SDL_Rect src{0, 0, frame_.width, frame_.height};
      SDL_RenderCopy(renderer_, texture_, &src, &dst);
    }
    drawn_ = dst;
  } else {
    int k = dst.h / frame_.height;
    parts_.clear();
    for (const SDL_Rect& src : changed_) {
      SDL_Rect part{dst.x + src.x * k, dst.y + src.y * k, src.w * k, src.h * k};
      // Put straight into the window, the area is not in SDL's framebuffer: that is drawn
      // whole again before SDL next shows it.
      if (x11_.gc)
        x11_put_area(x11_, frame_, src.x, src.y, src.w, src.h, k, part.x, part.y);
      else
        SDL_RenderCopy(renderer_, texture_, &src, &part);
      parts_.push_back(part);
    }
  }
  changed_first_ = INT_MAX;
  changed_last_ = 0;
  changed_.clear();
  if (whole) {
    SDL_RenderPresent(renderer_);
  } else if (x11_.gc) {
    x11_areas_flush(x11_);
  } else {
    SDL_RenderFlush(renderer_);
    SDL_UpdateWindowSurfaceRects(window_, parts_.data(), int(parts_.size()));
  }
  if (bench_log_) bench_note_present();
}

// A new blink phase, or a window that lost its contents.
void SdlFrontEnd::refresh() {
  if (blinking_ && now_ms() / blink_phase_ms != shown_phase_)
    present();
  else if (redraw_)
    draw();
}

// The program polls the keyboard many times between two keys while it redraws; asking the
// window system more than once a millisecond finds nothing new and costs a system call.
void SdlFrontEnd::pump() {
  if (!texture_) return;
  uint64_t now = now_ms();
  if (now == last_pump_ms_) return;
  last_pump_ms_ = now;
  handle_events(display_has_news());
  if (redraw_) draw();
}

void SdlFrontEnd::wait_until(uint64_t deadline_ms) {
  if (machine.generation != machine.presented) present();
  if (frame_.width > 0) start_audio();
  for (;;) {
    uint64_t now = now_ms();
    if (now >= deadline_ms) return;
    uint64_t until = deadline_ms;
    if (display_fd_ < 0 || now - last_event_ms_ < after_events_ms)
      until = std::min(until, now + signal_check_ms);
    if (blinking_) until = std::min(until, (now / blink_phase_ms + 1) * blink_phase_ms);
    int timeout = int(std::min<uint64_t>(until - now, INT_MAX));
    bool input = false;
    if (display_fd_ >= 0) {
      // SDL's own wait sends the display a wake-up message for every event it queues: on
      // X11 the socket is waited on here. What Xlib has read already (while presenting)
      // is taken first.
      if (handle_events(QLength(display_) > 0)) return;
      pollfd p[2] = {{display_fd_, POLLIN, 0}, {quit_signal_fd(), POLLIN, 0}};
      bool readable = poll(p, 2, timeout) > 0 && (p[0].revents & POLLIN);
      input = handle_events(readable || look_due());
      // The socket has just been looked at: a pump in this millisecond would find nothing.
      last_pump_ms_ = now_ms();
    } else {
      SDL_Event e;
      if (SDL_WaitEventTimeout(&e, timeout)) input = handle(e);
      // The rest of the batch, and the key that waited for its text: the wait has just
      // looked at the window system, so what came is queued already.
      input |= handle_events(false);
    }
    refresh();
    sdl_audio_idle();
    if (input) return;
  }
}

// Whether SDL should look at the window system: on X11 only when Xlib holds events it has
// read (while presenting, say) or the socket has more, and now and then for what SDL keeps
// for later (a focus change). Each look reads the socket several times over.
bool SdlFrontEnd::display_has_news() {
  if (!display_ || QLength(display_) > 0 || look_due()) return true;
  pollfd p{display_fd_, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

// A look at the window system for what SDL may still hold, while events are recent.
bool SdlFrontEnd::look_due() {
  uint64_t now = now_ms();
  return now - last_event_ms_ < after_events_ms && now - last_look_ms_ >= signal_check_ms;
}

// Drains SDL's queue; true when anything came for the program (a key, a quit).
bool SdlFrontEnd::handle_events(bool look) {
  bool input = false;
  // One look at the window system at most, then the queue drained without looking again
  // (each SDL_PollEvent would read the display's socket once more).
  if (look) {
    SDL_PumpEvents();
    last_look_ms_ = now_ms();
  }
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    input |= handle(e);
    last_event_ms_ = now_ms();
  }
  flush_pending();  // the batch is over: a key without text goes out as it is
  if (quit_signal_received()) request_quit();
  return input || machine.quit_requested;
}

bool SdlFrontEnd::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      request_quit();
      return true;
    case SDL_KEYDOWN:
      flush_pending();
      set_modifiers(e.key.keysym.mod);
      key_down(e.key);
      bench_note_key();
      return true;
    case SDL_KEYUP:
      flush_pending();
      set_modifiers(e.key.keysym.mod);
      return true;
    case SDL_TEXTINPUT:
      text_input(e.text.text);
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        redraw_ = true;
      return false;
    default:
      return false;
  }
}

void SdlFrontEnd::key_down(const SDL_KeyboardEvent& k) {
  uint8_t scan = sdl_scancode_to_pc(k.keysym.scancode);
  bool caps = k.keysym.mod & KMOD_CAPS;
  bool ctrl = k.keysym.mod & KMOD_CTRL, alt = alt_held(k.keysym.mod);
  if (scan == 0 || is_shift_key(scan)) return;
  if (scan == hw::scan::caps_lock) {
    // The machine's Caps Lock is the one that counts: the program may have switched it.
    if (!k.repeat) machine_set_caps_lock(!(machine.kb.flags & hw::kf_caps_lock));
    return;
  }
  if (alt && scan == hw::scan::enter) {
    if (!k.repeat) {
      // Back from full screen the window is given its old size explicitly: without a
      // window manager nobody else restores it, and SDL would go on drawing for the screen.
      bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
      if (!full) SDL_GetWindowSize(window_, &windowed_w_, &windowed_h_);
      SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      if (full) SDL_SetWindowSize(window_, windowed_w_, windowed_h_);
      redraw_ = true;
    }
    return;
  }
  if (ctrl || alt) {
    // The word comes from the key and the shift state: Ctrl+letter needs the letter the
    // layout puts on the key, Alt no character at all.
    SDL_Keycode sym = k.keysym.sym;
    uint8_t ch = !alt && sym >= ' ' && sym < 0x7F ? uint8_t(sym) : 0;
    machine_key_press(scan, ch, caps);
    pending_ = PendingKey{scan, caps, false, false};
    return;
  }
  pending_ = PendingKey{scan, caps, true, us_char(scan, false) >= ' '};
}

void SdlFrontEnd::text_input(const char* utf8) {
  auto s = reinterpret_cast<const unsigned char*>(utf8);
  SDL_Keymod mod = SDL_GetModState();
  while (*s) {
    char32_t cp = next_code_point(s);
    int ch = cp < 0x80 ? int(cp) : unicode_to_cp437(cp);
    if (pending_) {
      PendingKey p = *pending_;
      pending_.reset();
      if (p.takes_text && ch > 0) machine_key_press(p.scan, uint8_t(ch), p.host_caps);
      continue;
    }
    if (alt_held(mod) || ch <= 0) continue;
    // Text that no key press of its own brought (an input method's): the US key that types
    // it, else the character alone, as the BIOS gives a character typed on the keypad.
    if (auto key = us_key_for(uint8_t(ch)))
      machine_key_press(key->scan, uint8_t(ch), mod & KMOD_CAPS);
    else
      machine_key_word(uint16_t(ch));
  }
}

void SdlFrontEnd::flush_pending() {
  if (!pending_) return;
  PendingKey p = *pending_;
  pending_.reset();
  if (p.takes_text && !p.needs_text) machine_key_press(p.scan, 0, p.host_caps);
}

}  // namespace

FrontEnd* make_sdl_frontend(std::string& error) {
  auto* front = new SdlFrontEnd;
  if (!front->open(error)) {
    delete front;
    return nullptr;
  }
  return front;
}
