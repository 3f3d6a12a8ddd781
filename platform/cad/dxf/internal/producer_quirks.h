// The one place where the reader absorbs what known DXF writers get wrong.
// Every stage stays strict; when a strict check fails it asks here whether
// the input is a known quirk, and only then goes on. Each quirk names the
// writers it was seen from.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace standin::internal {

struct DxfItem;

// A UTF-8 byte-order mark before the first group (editors that save DXF as
// "UTF-8 with BOM"): the bytes after it.
std::string_view quirk_skip_byte_order_mark(std::string_view bytes);

// Reals with a decimal comma ("0,5", from writers that print with the
// user's locale) or a leading plus sign.
std::optional<double> quirk_parse_real(std::string_view trimmed);

// Integers written as reals with no fraction ("1.0", "256.000000").
std::optional<std::int64_t> quirk_parse_integer(std::string_view trimmed);

// 16-bit flags written unsigned (32768..65535) and 32-bit values written
// unsigned (true colours 0xFFxxxxxx as 4294967295): the same bits.
std::optional<std::int64_t> quirk_unsigned_int16(std::string_view text);
std::optional<std::int64_t> quirk_unsigned_int32(std::string_view text);

// dxflib 2.0 writes "0 ENDSEC" in the middle of the HEADER and goes on with
// "9 $NAME" groups: an ENDSEC followed by a 9 group does not end the HEADER.
bool quirk_is_stray_header_endsec(int nextCode);

// libdxfrw writes names where pointer groups want handles (DIMSTYLE 340
// "Standard", 341 empty): a pointer group whose value is not a handle is
// dropped, as a pointer to nothing is.
bool quirk_drops_pointer_that_is_not_a_handle(int code, std::string_view value);

// R12 has no subclass markers, yet some writers put them (and wrong ones:
// a CIRCLE marked AcDbLine) into AC1009 files. The host reads R12 data by
// group code alone, so in an R12 file the markers are ignored.
inline bool quirk_ignores_subclass_markers(bool r12File) { return r12File; }

// Values some writers give that the host's classes refuse although the
// geometry they mean is clear; the items of a record of `type` are
// rewritten to the host's form before the object reads them:
// - INSERT 43 0: libdxfrw writes a Z scale of 0 for flat drawings; read as
//   1 (the host takes no zero scale).
// - LAYER 62 0: old LibreCAD pattern files give a layer colour 0 (by
//   block), which no layer can have; read as 7, the colour of a new layer.
// - ELLIPSE 40 above 1: OpenSCAD writes the minor axis as the major one
//   with a ratio above 1; the same ellipse is read with its axes swapped
//   (major axis N x M * ratio, ratio 1/ratio, parameters less pi/2).
void quirk_rewrite_items(std::string_view type, std::vector<DxfItem>& items);

// Older LibreCAD and QCad (dxflib), and QGIS, write an entity's common
// groups after its class's subclass marker (100 AcDbEntity / 100 AcDbLine /
// 8 0 / 62 7 / 370 70), where the host's classes do not read them. The
// common groups are those of every entity: layer 8, linetype 6, colour 62,
// 420 and 430, transparency 440, lineweight 370, plot style 390, shadow
// 284, linetype scale 48, visibility 60 (the reader takes 8 and 6 wherever
// they stand).
namespace detail {
inline constexpr int kCommonEntityCodes[] = {6, 8, 48, 60, 62, 284, 370, 390, 420, 430, 440};
struct CommonEntityCodeBits {
  std::uint64_t words[8] = {};
  constexpr CommonEntityCodeBits() {
    for (int code : kCommonEntityCodes) words[code >> 6] |= std::uint64_t(1) << (code & 63);
  }
};
inline constexpr CommonEntityCodeBits kCommonEntityCodeBits;
}  // namespace detail
// Asked of many groups of an entity: one bit of a table.
inline bool is_common_entity_code(int code) {
  if (static_cast<unsigned>(code) >= 512) return false;
  return ((detail::kCommonEntityCodeBits.words[code >> 6] >> (code & 63)) & 1) != 0;
}
// The items of an entity rewritten so that the common groups after a class's
// marker stand at the end of its AcDbEntity level (before the first marker
// when it has none), in their order. A group stays where it is when the
// class's own data has that code (AcDbTable's 284 border flags) or when the
// AcDbEntity level gives it already.
void quirk_move_common_groups_to_entity_level(std::vector<DxfItem>& items);

// Files of R2007 and later are UTF-8, but some writers store the drawing's
// ANSI code page there anyway: a string that is not UTF-8 is read in the
// $DWGCODEPAGE code page instead.
inline constexpr bool kQuirkAnsiTextInUtf8Drawing = true;

// Releases before R12 (AC1006 R10, or no $ACADVER at all) have the R12 form.
inline constexpr std::string_view kQuirkVersionWhenMissing = "AC1009";

}  // namespace standin::internal
