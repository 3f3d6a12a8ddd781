// Text in the drawing: a line of characters in a text style's face, laid
// along any direction at any size, through the platform's font engine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cad/app/paint/pixel_canvas.h"

namespace standin::internal {

// Where a line of text goes, in client pixels: the start of its baseline,
// the direction one unit of text advances along the baseline (a character
// box of height 1 advances about 0.6 of it) and the direction "up" of one
// unit of height, both already scaled to the text's height and width
// factor, mirrored and slanted as the text is.
struct TextFrame {
  DevicePoint origin;
  DevicePoint advance;  // pixels per unit of cap height along the baseline
  DevicePoint up;       // pixels per unit of cap height upwards
};

// The TrueType face that draws a text style's font file: TrueType files by
// their family ("arial.ttf" is Arial), shape fonts (.shx) by the nearest
// TrueType face.
std::string face_for_font_file(std::string_view fileName);

// The width of the text in units of cap height, as it will be drawn in face.
double text_width(std::string_view text, const std::string& face);

// Draws the text (bytes in the ANSI code page; %%d, %%p and %%c are the
// degree, plus-minus and diameter signs) in pixel colour.
void draw_text(PixelCanvas& canvas, std::string_view text, const std::string& face, const TextFrame& frame,
               std::uint32_t pixel);

// The characters the host shows for text with control codes: %%d, %%p, %%c
// and %%% replaced, the code page's bytes kept.
std::u32string decoded_text(std::string_view text, const std::string& face);

// Multiline text without its format codes: paragraphs (\P) become line
// feeds, stacked fractions (\S1/2;) "1/2", and font, height, colour and the
// other inline changes are dropped.
std::string plain_mtext(std::string_view contents);

}  // namespace standin::internal
