#include "platform/sdl/x11_areas.h"

#include <X11/Xutil.h>

#include <algorithm>

bool x11_areas_open(X11Areas& x, Display* display, ::Window window) {
  XWindowAttributes a{};
  if (!display || !window || !XGetWindowAttributes(display, window, &a) || !a.visual) return false;
  const Visual* v = a.visual;
  if (a.depth != 24 || v->red_mask != 0xFF0000 || v->green_mask != 0xFF00 || v->blue_mask != 0xFF)
    return false;
  // The server's byte order and pixel size for that depth must be the frame's own.
  uint32_t probe = 1;
  bool lsb_host = *reinterpret_cast<uint8_t*>(&probe) == 1;
  if ((ImageByteOrder(display) == LSBFirst) != lsb_host) return false;
  int formats = 0;
  bool thirty_two = false;
  if (XPixmapFormatValues* f = XListPixmapFormats(display, &formats)) {
    for (int i = 0; i < formats; ++i)
      if (f[i].depth == 24) thirty_two = f[i].bits_per_pixel == 32;
    XFree(f);
  }
  if (!thirty_two) return false;
  x.display = display;
  x.window = window;
  x.visual = a.visual;
  x.depth = a.depth;
  x.gc = XCreateGC(display, window, 0, nullptr);
  return x.gc != nullptr;
}

void x11_areas_close(X11Areas& x) {
  if (x.gc) XFreeGC(x.display, x.gc);
  x = X11Areas{};
}

namespace {

// The area (sx, sy, w, h) of an image of iw x ih pixels put at (left, top) of the window.
void put(X11Areas& x, uint32_t* pixels, int iw, int ih, int sx, int sy, int w, int h, int left,
         int top) {
  XImage* image =
      XCreateImage(x.display, x.visual, unsigned(x.depth), ZPixmap, 0,
                   reinterpret_cast<char*>(pixels), unsigned(iw), unsigned(ih), 32, iw * 4);
  if (!image) return;
  XPutImage(x.display, x.window, x.gc, image, sx, sy, left, top, unsigned(w), unsigned(h));
  image->data = nullptr;  // the pixels are not the image's to free
  XDestroyImage(image);
}

}  // namespace

void x11_put_area(X11Areas& x, const Frame& frame, int x0, int y0, int w, int h, int k, int left,
                  int top) {
  if (!x.gc || w <= 0 || h <= 0 || k <= 0) return;
  if (k == 1) {  // the frame's own pixels, the area cut out of them by the X server
    put(x, const_cast<uint32_t*>(frame.rgb.data()), frame.width, frame.height, x0, y0, w, h, left,
        top);
    return;
  }
  int sw = w * k, sh = h * k;
  x.scaled.resize(size_t(sw) * size_t(sh));
  for (int y = 0; y < h; ++y) {
    const uint32_t* src = &frame.rgb[size_t(y0 + y) * size_t(frame.width) + size_t(x0)];
    uint32_t* row = &x.scaled[size_t(y) * size_t(k) * size_t(sw)];
    for (int i = 0; i < w; ++i) std::fill_n(row + size_t(i) * size_t(k), k, src[i]);
    for (int r = 1; r < k; ++r) std::copy_n(row, sw, row + size_t(r) * size_t(sw));
  }
  put(x, x.scaled.data(), sw, sh, 0, 0, sw, sh, left, top);
}

void x11_areas_flush(X11Areas& x) {
  if (x.display) XFlush(x.display);
}
