// Producer quirks absorbed by the reader (see the header for where each is
// seen).
#include "cad/dxf/internal/producer_quirks.h"

#include <charconv>
#include <numbers>
#include <cmath>
#include <string>

#include "cad/dxf/internal/record_items.h"

namespace standin::internal {

std::string_view quirk_skip_byte_order_mark(std::string_view bytes) {
  if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
      static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF) {
    return bytes.substr(3);
  }
  return bytes;
}

std::optional<double> quirk_parse_real(std::string_view trimmed) {
  if (!trimmed.empty() && trimmed.front() == '+') trimmed.remove_prefix(1);
  if (trimmed.empty() || trimmed.size() > 64) return std::nullopt;
  std::string text(trimmed);
  const std::size_t comma = text.find(',');
  if (comma != std::string::npos) {
    if (text.find(',', comma + 1) != std::string::npos || text.find('.') != std::string::npos) {
      return std::nullopt;
    }
    text[comma] = '.';
  }
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::int64_t> quirk_parse_integer(std::string_view trimmed) {
  double value = 0.0;
  const char* last = trimmed.data() + trimmed.size();
  auto [ptr, ec] = std::from_chars(trimmed.data(), last, value);
  if (ec != std::errc() || ptr != last || !std::isfinite(value)) return std::nullopt;
  if (value != std::floor(value) || std::fabs(value) > 9.0e15) return std::nullopt;
  return static_cast<std::int64_t>(value);
}

namespace {
std::optional<std::int64_t> unsigned_bits(std::string_view text, std::int64_t limit, std::int64_t wrap) {
  std::string_view trimmed = text;
  while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t')) trimmed.remove_prefix(1);
  while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t' || trimmed.back() == '\r')) {
    trimmed.remove_suffix(1);
  }
  std::int64_t value = 0;
  const char* last = trimmed.data() + trimmed.size();
  auto [ptr, ec] = std::from_chars(trimmed.data(), last, value);
  if (ec != std::errc() || ptr != last || trimmed.empty()) return std::nullopt;
  if (value < wrap / 2 || value > limit) return std::nullopt;
  return value - wrap;
}
}  // namespace

std::optional<std::int64_t> quirk_unsigned_int16(std::string_view text) {
  return unsigned_bits(text, 0xFFFF, 0x10000);
}

std::optional<std::int64_t> quirk_unsigned_int32(std::string_view text) {
  return unsigned_bits(text, 0xFFFFFFFFLL, 0x100000000LL);
}

bool quirk_is_stray_header_endsec(int nextCode) { return nextCode == 9; }

bool quirk_drops_pointer_that_is_not_a_handle(int code, std::string_view value) {
  const bool pointer = (code >= 320 && code <= 369) || (code >= 390 && code <= 399) ||
                       (code >= 480 && code <= 481);
  if (!pointer) return false;
  // Printable text only: control bytes are malformed input, not a name.
  for (char c : value) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

namespace {

DxfItem* first_item(std::vector<DxfItem>& items, int code) {
  for (DxfItem& item : items) {
    if (item.rb.restype == code) return &item;
  }
  return nullptr;
}

void swap_ellipse_axes(std::vector<DxfItem>& items) {
  DxfItem* major = first_item(items, 11);
  DxfItem* ratio = first_item(items, 40);
  if (major == nullptr || ratio == nullptr || !(ratio->rb.resval.rreal > 1.0)) return;
  double normal[3] = {0.0, 0.0, 1.0};
  if (const DxfItem* extrusion = first_item(items, 210)) {
    for (int i = 0; i < 3; ++i) normal[i] = extrusion->rb.resval.rpoint[i];
  }
  const double* m = major->rb.resval.rpoint;
  const double r = ratio->rb.resval.rreal;
  const double minor[3] = {(normal[1] * m[2] - normal[2] * m[1]) * r, (normal[2] * m[0] - normal[0] * m[2]) * r,
                           (normal[0] * m[1] - normal[1] * m[0]) * r};
  for (int i = 0; i < 3; ++i) major->rb.resval.rpoint[i] = minor[i];
  ratio->rb.resval.rreal = 1.0 / r;
  DxfItem* start = first_item(items, 41);
  DxfItem* end = first_item(items, 42);
  double startParam = start != nullptr ? start->rb.resval.rreal : 0.0;
  double endParam = end != nullptr ? end->rb.resval.rreal : 2 * std::numbers::pi;
  startParam -= std::numbers::pi / 2;
  endParam -= std::numbers::pi / 2;
  if (startParam < 0.0) {
    startParam += 2 * std::numbers::pi;
    endParam += 2 * std::numbers::pi;
  }
  if (start != nullptr) start->rb.resval.rreal = startParam;
  if (end != nullptr) end->rb.resval.rreal = endParam;
}

// The codes among the common ones that a class's own data uses, by its
// subclass marker (the DXF reference's entity pages).
struct OwnCommonCodes {
  std::string_view marker;
  int codes[2];
};
constexpr OwnCommonCodes kOwnCommonCodes[] = {
    // ACAD_TABLE: 284 is the visibility flag of a border type.
    {"AcDbTable", {284, 0}},
};

bool class_owns_code(std::string_view marker, int code) {
  for (const OwnCommonCodes& own : kOwnCommonCodes) {
    if (own.marker != marker) continue;
    for (int owned : own.codes) {
      if (owned == code) return true;
    }
  }
  return false;
}

bool is_marker(const DxfItem& item) { return item.rb.restype == 100; }

std::string_view marker_name(const DxfItem& item) {
  return item.rb.resval.rstring != nullptr ? std::string_view(item.rb.resval.rstring) : std::string_view();
}

}  // namespace

void quirk_move_common_groups_to_entity_level(std::vector<DxfItem>& items) {
  // The AcDbEntity level: its marker, and where it ends (the next marker).
  std::size_t levelEnd = items.size();
  std::size_t entityMarker = items.size();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!is_marker(items[i])) continue;
    if (entityMarker == items.size() && marker_name(items[i]) == "AcDbEntity") {
      entityMarker = i;
      continue;
    }
    levelEnd = i;
    break;
  }
  if (levelEnd == items.size()) return;
  const std::size_t levelBegin = entityMarker < levelEnd ? entityMarker + 1 : 0;
  auto in_entity_level = [&](int code) {
    for (std::size_t i = levelBegin; i < levelEnd; ++i) {
      if (items[i].rb.restype == code) return true;
    }
    return false;
  };
  std::vector<DxfItem> moved;
  std::vector<DxfItem> rest;
  std::string_view level;
  for (std::size_t i = levelEnd; i < items.size(); ++i) {
    const DxfItem& item = items[i];
    const int code = item.rb.restype;
    if (is_marker(item)) level = marker_name(item);
    const bool common = is_common_entity_code(code) && !class_owns_code(level, code) && !in_entity_level(code);
    bool seen = false;
    for (const DxfItem& taken : moved) seen |= taken.rb.restype == code;
    (common && !seen ? moved : rest).push_back(item);
  }
  if (moved.empty()) return;
  items.resize(levelEnd);
  items.insert(items.end(), moved.begin(), moved.end());
  items.insert(items.end(), rest.begin(), rest.end());
}

void quirk_rewrite_items(std::string_view type, std::vector<DxfItem>& items) {
  if (type == "INSERT") {
    if (DxfItem* zScale = first_item(items, 43); zScale != nullptr && zScale->rb.resval.rreal == 0.0) {
      zScale->rb.resval.rreal = 1.0;
    }
  } else if (type == "LAYER") {
    if (DxfItem* color = first_item(items, 62); color != nullptr && color->rb.resval.rint == 0) {
      color->rb.resval.rint = 7;
    }
  } else if (type == "ELLIPSE") {
    swap_ellipse_axes(items);
  }
}

}  // namespace standin::internal
