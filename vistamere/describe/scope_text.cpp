// The description text builder: wrapping, formatting and composing.
#include "describe/scope_text.h"

#include <cstdio>
#include <vector>

#include "describe/display_texts.h"
#include "describe/multibyte.h"
#include "host/host.h"
#include "host/sysvar.h"

namespace vistamere {

namespace {

constexpr std::size_t kWrapAt = 70;
constexpr std::size_t kCutAbove = 90;
constexpr std::size_t kCutTo = 80;
// The host's formatters write less than 256 bytes.
constexpr std::size_t kFormatterBuffer = 256;

constexpr double kSquareFeetPerSquareInch = 0.006944444444444444;
constexpr double kAcresPerSquareInch = 1.5942250790735638e-07;
constexpr double kAcresPerSquareFoot = 2.295684113865932e-05;

}  // namespace

void ScopeText::Append(std::string& section, std::string_view text) {
  std::string fragment(text);
  const std::size_t lineLength = CurrentLineLength(section);
  if (lineLength == 0) fragment = std::string(TrimLeadingSpace(fragment));
  // The whole fragment counts, line breaks inside it included.
  const std::size_t combined = lineLength + fragment.size();
  if (combined > kCutAbove) {
    // A double-byte character is never split: the cut moves back to its
    // first byte.
    fragment = std::string(PrefixOnBoundary(fragment, kCutTo));
    fragment += Text(kTextEllipsis);
  }
  if (combined > kWrapAt) fragment += Text(kTextLineBreak);
  section += fragment;
}

void ScopeText::AppendFormatV(std::string& section, const char* format, va_list args) {
  if (format == nullptr) return;
  va_list measure;
  va_copy(measure, args);
  const int needed = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (needed < 0) return;
  std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  Append(section, std::string_view(buffer.data(), static_cast<std::size_t>(needed)));
}

void ScopeText::AppendFormat(std::string& section, const char* format, ...) {
  va_list args;
  va_start(args, format);
  AppendFormatV(section, format, args);
  va_end(args);
}

void ScopeText::EndLine(std::string& section) {
  if (!section.empty() && section.back() != '\n') Append(section, "\n");
}

void ScopeText::AppendDistance(std::string& section, const char* format, double value, int unit) {
  char buffer[kFormatterBuffer] = "0";
  acdbRToS(value, unit, -1, buffer);
  buffer[kFormatterBuffer - 1] = '\0';
  AppendFormat(section, format, buffer);
}

void ScopeText::AppendAngle(std::string& section, const char* format, double value, int unit) {
  char buffer[kFormatterBuffer] = "0";
  acdbAngToS(value, unit, -1, buffer);
  buffer[kFormatterBuffer - 1] = '\0';
  AppendFormat(section, format, buffer);
}

void ScopeText::AppendIncludedAngle(std::string& section, const char* format, double value,
                                    int unit) {
  const double angbase = GetRealSysvar(Text(kTextAngbase), 0.0);
  AppendAngle(section, format, value + angbase, unit);
}

void ScopeText::AppendArea(std::string& section, double area) {
  const int lunits = GetIntSysvar(Text(kTextLunits));
  const int luprec = GetIntSysvar(Text(kTextLuprec));
  if (lunits == 3 || lunits == 4) {
    // Engineering and architectural units: the drawing unit is the inch.
    if (area > 5000000.0)
      AppendFormat(section, Text(kTextAreaAcres), luprec, area * kAcresPerSquareInch, luprec,
                   area * kSquareFeetPerSquareInch);
    else
      AppendFormat(section, Text(kTextAreaSquareFeet), luprec, area * kSquareFeetPerSquareInch,
                   luprec, area);
    return;
  }
  AppendFormat(section, Text(kTextArea), luprec, area);
  // Decimal units: the drawing unit is taken to be the foot.
  if (lunits == 2 && area > 15000.0)
    AppendFormat(section, Text(kTextAcresSuffix), luprec, area * kAcresPerSquareFoot);
}

std::string ScopeText::Compose() const {
  ScopeText copy = *this;
  copy.EndLine(copy.Prefix);
  copy.EndLine(copy.Body);
  copy.EndLine(copy.Suffix);
  const std::string joined = copy.Prefix + copy.Body + copy.Suffix;
  return std::string(TrimSpace(joined));
}

}  // namespace vistamere
