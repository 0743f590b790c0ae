// Areas of the frame put straight into an X11 window, scaled by a whole number. SDL's
// software framebuffer ends every update by waiting for the X server's answer; a blinking
// key updates a few small areas at every tick, which need no answer: they are sent and the
// connection flushed.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

#include "platform/render.h"

struct X11Areas {
  Display* display = nullptr;
  ::Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  std::vector<uint32_t> scaled;  // one area at a time, in the window's pixels
};

// Whether the window's pixels are 32-bit 0x00RRGGBB, as the frame's are: only then is the
// frame put as it is (else the caller keeps drawing through SDL).
bool x11_areas_open(X11Areas& x, Display* display, ::Window window);
void x11_areas_close(X11Areas& x);
// The frame's area (x, y, w, h) drawn k times its size at (left, top) of the window.
void x11_put_area(X11Areas& x, const Frame& frame, int x0, int y0, int w, int h, int k, int left,
                  int top);
void x11_areas_flush(X11Areas& x);
