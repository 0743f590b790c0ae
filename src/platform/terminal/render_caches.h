// What the terminal's pictures keep from one to the next, so that what comes round again is
// looked up rather than worked out: the palette's colours, the cells of blocks, the legends
// found, chosen and placed, the glyph templates and the 256-colour answers. The terminal
// front end owns one and gives it to every picture; the pictures are the same whatever it
// holds.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

// The parts kept by the screen's composition and by the legend search, each known to its
// own file and made at its first use.
struct ScreenAnswers;
struct LegendAnswers;
void forget_answers(ScreenAnswers* answers);
void forget_answers(LegendAnswers* answers);
struct ForgetAnswers {
  template <typename T>
  void operator()(T* answers) const {
    forget_answers(answers);
  }
};

// The nearest colour of the 256-colour palette, as last worked out for a 24-bit colour.
struct ColourAnswer {
  uint32_t rgb = 0xFFFFFFFF;  // no 24-bit colour
  int index = 0;
};

struct RenderCaches {
  std::unique_ptr<ScreenAnswers, ForgetAnswers> screen;
  std::unique_ptr<LegendAnswers, ForgetAnswers> legends;
  std::array<ColourAnswer, 256> colours{};
};
