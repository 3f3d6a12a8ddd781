// The table of header variables the reader knows, and how each is read.
#include "cad/dxf/internal/header_loader.h"

#include <numbers>

#include "cad/db/drawing_variables.h"
#include "cad/dxf/internal/group_value.h"

namespace standin::internal {

namespace {

enum class HeaderKind { kInt16, kReal, kAngle, kPoint2, kPoint3, kUserInt, kUserReal, kReader };

// Reader-side variables, stored into HeaderValues.
enum class ReaderField { kNone, kAcadver, kDwgcodepage, kPickstyle, kHandseed, kClayer, kCeltype, kTextstyle, kDimstyle };

struct HeaderVariable {
  std::string_view name;
  int code;
  HeaderKind kind;
  Acad::ErrorStatus (DrawingVariables::*setInt16)(Adesk::Int16) = nullptr;
  Acad::ErrorStatus (DrawingVariables::*setReal)(double) = nullptr;
  Acad::ErrorStatus (DrawingVariables::*setPoint2)(const DrawingVariables::Point2&) = nullptr;
  Acad::ErrorStatus (DrawingVariables::*setPoint3)(const DrawingVariables::Point3&) = nullptr;
  int slot = 0;
  ReaderField field = ReaderField::kNone;
  // What the variable accepts, for the error text.
  std::string_view accepts = {};
};

using V = DrawingVariables;
constexpr HeaderVariable kHeaderVariables[] = {
    {.name = "$ACADVER", .code = 1, .kind = HeaderKind::kReader, .field = ReaderField::kAcadver},
    {.name = "$DWGCODEPAGE", .code = 3, .kind = HeaderKind::kReader, .field = ReaderField::kDwgcodepage},
    {.name = "$HANDSEED", .code = 5, .kind = HeaderKind::kReader, .field = ReaderField::kHandseed},
    {.name = "$PICKSTYLE", .code = 70, .kind = HeaderKind::kReader, .field = ReaderField::kPickstyle, .accepts = "0..3"},
    {.name = "$CLAYER", .code = 8, .kind = HeaderKind::kReader, .field = ReaderField::kClayer},
    {.name = "$CELTYPE", .code = 6, .kind = HeaderKind::kReader, .field = ReaderField::kCeltype},
    {.name = "$TEXTSTYLE", .code = 7, .kind = HeaderKind::kReader, .field = ReaderField::kTextstyle},
    {.name = "$DIMSTYLE", .code = 2, .kind = HeaderKind::kReader, .field = ReaderField::kDimstyle},
    {.name = "$LUNITS", .code = 70, .kind = HeaderKind::kInt16, .setInt16 = &V::setLunits, .accepts = "1..5"},
    {.name = "$LUPREC", .code = 70, .kind = HeaderKind::kInt16, .setInt16 = &V::setLuprec, .accepts = "0..8"},
    {.name = "$AUNITS", .code = 70, .kind = HeaderKind::kInt16, .setInt16 = &V::setAunits, .accepts = "0..4"},
    {.name = "$AUPREC", .code = 70, .kind = HeaderKind::kInt16, .setInt16 = &V::setAuprec, .accepts = "0..8"},
    // Degrees, as every group 50 value; the drawing keeps radians.
    {.name = "$ANGBASE", .code = 50, .kind = HeaderKind::kAngle, .setReal = &V::setAngbase},
    {.name = "$ANGDIR", .code = 70, .kind = HeaderKind::kInt16, .setInt16 = &V::setAngdir, .accepts = "0 or 1"},
    {.name = "$DIMZIN", .code = 70, .kind = HeaderKind::kInt16, .setInt16 = &V::setDimzin, .accepts = "0..15"},
    {.name = "$UNITMODE", .code = 70, .kind = HeaderKind::kInt16, .setInt16 = &V::setUnitmode, .accepts = "0 or 1"},
    {.name = "$EXTMIN", .code = 10, .kind = HeaderKind::kPoint3, .setPoint3 = &V::setExtmin},
    {.name = "$EXTMAX", .code = 10, .kind = HeaderKind::kPoint3, .setPoint3 = &V::setExtmax},
    {.name = "$LIMMIN", .code = 10, .kind = HeaderKind::kPoint2, .setPoint2 = &V::setLimmin},
    {.name = "$LIMMAX", .code = 10, .kind = HeaderKind::kPoint2, .setPoint2 = &V::setLimmax},
    {.name = "$INSBASE", .code = 10, .kind = HeaderKind::kPoint3, .setPoint3 = &V::setInsbase},
    {.name = "$PDMODE", .code = 70, .kind = HeaderKind::kInt16, .setInt16 = &V::setPdmode,
     .accepts = "0..4 with 32 and 64"},
    {.name = "$PDSIZE", .code = 40, .kind = HeaderKind::kReal, .setReal = &V::setPdsize},
    {.name = "$UCSORG", .code = 10, .kind = HeaderKind::kPoint3, .setPoint3 = &V::setUcsorg},
    {.name = "$UCSXDIR", .code = 10, .kind = HeaderKind::kPoint3, .setPoint3 = &V::setUcsxdir},
    {.name = "$UCSYDIR", .code = 10, .kind = HeaderKind::kPoint3, .setPoint3 = &V::setUcsydir},
    {.name = "$SORTENTS", .code = 280, .kind = HeaderKind::kInt16, .setInt16 = &V::setSortents, .accepts = "0..127"},
    {.name = "$LWDISPLAY", .code = 290, .kind = HeaderKind::kInt16, .setInt16 = &V::setLwdisplay,
     .accepts = "0 or 1"},
    {.name = "$PSTYLEMODE", .code = 290, .kind = HeaderKind::kInt16, .setInt16 = &V::setPstylemode,
     .accepts = "0 or 1"},
    {.name = "$MEASUREMENT", .code = 70, .kind = HeaderKind::kInt16, .setInt16 = &V::setMeasurement,
     .accepts = "0 or 1"},
    {.name = "$INSUNITS", .code = 70, .kind = HeaderKind::kInt16, .setInt16 = &V::setInsunits,
     .accepts = "0..20"},
    {.name = "$LTSCALE", .code = 40, .kind = HeaderKind::kReal, .setReal = &V::setLtscale,
     .accepts = "a value above 0"},
    {.name = "$TEXTSIZE", .code = 40, .kind = HeaderKind::kReal, .setReal = &V::setTextsize,
     .accepts = "a value above 0"},
    {.name = "$USERI1", .code = 70, .kind = HeaderKind::kUserInt, .slot = 1},
    {.name = "$USERI2", .code = 70, .kind = HeaderKind::kUserInt, .slot = 2},
    {.name = "$USERI3", .code = 70, .kind = HeaderKind::kUserInt, .slot = 3},
    {.name = "$USERI4", .code = 70, .kind = HeaderKind::kUserInt, .slot = 4},
    {.name = "$USERI5", .code = 70, .kind = HeaderKind::kUserInt, .slot = 5},
    {.name = "$USERR1", .code = 40, .kind = HeaderKind::kUserReal, .slot = 1},
    {.name = "$USERR2", .code = 40, .kind = HeaderKind::kUserReal, .slot = 2},
    {.name = "$USERR3", .code = 40, .kind = HeaderKind::kUserReal, .slot = 3},
    {.name = "$USERR4", .code = 40, .kind = HeaderKind::kUserReal, .slot = 4},
    {.name = "$USERR5", .code = 40, .kind = HeaderKind::kUserReal, .slot = 5},
};

const DxfGroup* find_group(const DxfRecord& record, int code) {
  for (const DxfGroup& group : record.groups) {
    if (group.code == code) return &group;
  }
  return nullptr;
}

DxfStatus missing(const DxfRecord& record, const HeaderVariable& variable) {
  const std::string expected =
      "group " + std::to_string(variable.code) + " with the value of " + std::string(variable.name);
  if (record.groups.empty()) return DxfStatus::failurePlain(record.head.line, expected, "nothing");
  const DxfGroup& first = record.groups.front();
  return DxfStatus::failurePlain(first.line, expected,
                                 std::to_string(first.code) + " " + quote_found(first.value));
}

DxfStatus refused(const DxfGroup& group, const HeaderVariable& variable) {
  std::string expected = std::string(variable.name) + " ";
  expected += variable.accepts.empty() ? std::string("as a finite value") : std::string(variable.accepts);
  return DxfStatus::failure(group.line, expected, group.value);
}

DxfStatus read_point(const DxfRecord& record, const HeaderVariable& variable, bool withZ,
                     DrawingVariables::Point3& point, const DxfGroup*& where) {
  const DxfGroup* x = find_group(record, variable.code);
  const DxfGroup* y = find_group(record, variable.code + 10);
  if (x == nullptr || y == nullptr) return missing(record, variable);
  where = x;
  DXF_TRY(read_real(*x, point.x));
  DXF_TRY(read_real(*y, point.y));
  point.z = 0.0;
  if (withZ) {
    if (const DxfGroup* z = find_group(record, variable.code + 20)) DXF_TRY(read_real(*z, point.z));
  }
  return DxfStatus::ok();
}

DxfStatus load_reader_field(const DxfGroup& group, const HeaderVariable& variable, HeaderValues& values) {
  switch (variable.field) {
    case ReaderField::kAcadver: values.acadver = trim_blanks(group.value); break;
    case ReaderField::kDwgcodepage: values.dwgcodepage = trim_blanks(group.value); break;
    case ReaderField::kClayer: values.clayer = group.value; break;
    case ReaderField::kCeltype: values.celtype = group.value; break;
    case ReaderField::kTextstyle: values.textstyle = group.value; break;
    case ReaderField::kDimstyle: values.dimstyle = group.value; break;
    case ReaderField::kHandseed: DXF_TRY(read_handle(group, values.handseed)); break;
    case ReaderField::kPickstyle: {
      std::int16_t value = 0;
      DXF_TRY(read_int16(group, value));
      if (value < 0 || value > 3) return refused(group, variable);
      values.pickstyle = value;
      break;
    }
    case ReaderField::kNone: break;
  }
  return DxfStatus::ok();
}

}  // namespace

DxfStatus load_header_variable(const DxfRecord& record, DrawingVariables& variables,
                               HeaderValues& values) {
  const std::string_view name = record.type();
  const HeaderVariable* variable = nullptr;
  for (const HeaderVariable& candidate : kHeaderVariables) {
    if (candidate.name == name) {
      variable = &candidate;
      break;
    }
  }
  if (variable == nullptr) return DxfStatus::ok();

  if (variable->kind == HeaderKind::kPoint2 || variable->kind == HeaderKind::kPoint3) {
    DrawingVariables::Point3 point;
    const DxfGroup* where = nullptr;
    DXF_TRY(read_point(record, *variable, variable->kind == HeaderKind::kPoint3, point, where));
    const Acad::ErrorStatus es =
        variable->kind == HeaderKind::kPoint3
            ? (variables.*variable->setPoint3)(point)
            : (variables.*variable->setPoint2)(DrawingVariables::Point2{point.x, point.y});
    if (es != Acad::eOk) return refused(*where, *variable);
    return DxfStatus::ok();
  }

  const DxfGroup* group = find_group(record, variable->code);
  if (group == nullptr) return missing(record, *variable);
  switch (variable->kind) {
    case HeaderKind::kReader:
      return load_reader_field(*group, *variable, values);
    case HeaderKind::kInt16:
    case HeaderKind::kUserInt: {
      std::int16_t value = 0;
      DXF_TRY(read_int16(*group, value));
      const Acad::ErrorStatus es = variable->kind == HeaderKind::kUserInt
                                       ? variables.setUseri(variable->slot, value)
                                       : (variables.*variable->setInt16)(value);
      if (es != Acad::eOk) return refused(*group, *variable);
      return DxfStatus::ok();
    }
    case HeaderKind::kReal:
    case HeaderKind::kAngle:
    case HeaderKind::kUserReal: {
      double value = 0.0;
      DXF_TRY(read_real(*group, value));
      if (variable->kind == HeaderKind::kAngle) value = value * std::numbers::pi / 180.0;
      const Acad::ErrorStatus es = variable->kind == HeaderKind::kUserReal
                                       ? variables.setUserr(variable->slot, value)
                                       : (variables.*variable->setReal)(value);
      if (es != Acad::eOk) return refused(*group, *variable);
      return DxfStatus::ok();
    }
    case HeaderKind::kPoint2:
    case HeaderKind::kPoint3:
      break;
  }
  return DxfStatus::ok();
}

}  // namespace standin::internal
