// The per-class loaders: for each DXF record type the reader knows, the
// part it plays in the file's structure and the run-time class its object
// gets. The groups of each class are read by the class itself (its one
// table of group codes, through dxfInFields); a loader only chooses the
// class, which for some types depends on the record (POLYLINE flags,
// INSERT arrays, DIMENSION types, the polyline a VERTEX belongs to).
//
//   const DxfClassLoader* loader = find_class_loader("LINE");
//   AcDbObject* object = loader->make(record, context);   // a new AcDbLine
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "cad/dxf/internal/sections.h"

class AcDbObject;
class AcRxClass;

namespace standin::internal {

enum class DxfRecordRole : std::uint8_t {
  kEntity,       // a simple entity of a block or a layout
  kPolyline,     // POLYLINE: VERTEX records and a SEQEND follow
  kVertex,       // a vertex of the polyline before it
  kInsert,       // INSERT: ATTRIB records and a SEQEND follow when 66 is 1
  kAttribute,    // an attribute of the INSERT before it
  kSequenceEnd,  // SEQEND, closing a POLYLINE or an INSERT's attributes
  kObject,       // an object of the OBJECTS section
};

// The kind of the polyline whose vertices are being read.
enum class PolylineKind : std::uint8_t { kNone, k2d, k3d, kPolygonMesh, kPolyFaceMesh, kUnsupported };

// The classes one read has looked up, so that the class dictionary is asked
// once per class and not once per object. Valid for one read: a module may
// unregister its classes between reads.
class DxfClassCache {
 public:
  // A new object of the class, as create_object_of_class.
  AcDbObject* create(const char* className);

 private:
  // By the address of the name: the loaders name their classes with
  // constants, so the same few addresses come again and again.
  std::unordered_map<const char*, AcRxClass*> m_classes;
  // The classes asked for last, by the same address: the map is then
  // asked once per class rather than once per object of a mix.
  struct Recent {
    const char* name = nullptr;
    AcRxClass* rxClass = nullptr;
  };
  static constexpr std::size_t kRecentSize = 16;
  Recent m_recent[kRecentSize];
};

struct DxfLoadContext {
  PolylineKind polyline = PolylineKind::kNone;
  DxfClassCache* classes = nullptr;
};

// The group that names a record's style, which the DXF format defaults to
// the drawing's STANDARD record when a record leaves it out.
enum class DxfStyleGroup : std::uint8_t {
  kNone,
  kTextStyle = 7,       // TEXT, MTEXT, ATTDEF, ATTRIB
  kDimensionStyle = 3,  // DIMENSION
};

struct DxfClassLoader {
  std::string_view dxfName;
  DxfRecordRole role;
  // A new object of the record's class, not in a database; nullptr when
  // the stand-in has no class for this form of the record (it is skipped
  // then, as proxy data). May load the optional module the class lives in.
  AcDbObject* (*make)(const DxfRecord& record, const DxfLoadContext& context);
  DxfStyleGroup styleGroup = DxfStyleGroup::kNone;
};

// The loader of a record type ("LINE"); nullptr for a type the reader does
// not know.
const DxfClassLoader* find_class_loader(std::string_view dxfName);

// The kind of polyline a POLYLINE record starts (its 70 flags).
PolylineKind polyline_kind(const DxfRecord& record);

// The 16-bit value of the first group with `code`, or `fallback` when the
// record has none or it does not parse.
std::int16_t record_int16(const DxfRecord& record, int code, std::int16_t fallback);
// The value of the first group with `code` (blanks kept), empty when none.
std::string_view record_string(const DxfRecord& record, int code);

// A new object of a class found by name in the class dictionary (classes
// of add-on modules, and of the optional modules once loaded); nullptr when
// the class is missing, has no constructor or is not a database object.
AcDbObject* create_object_of_class(const char* className);

// Symbol tables: the table a TABLE record's name (2) opens and the record
// type it holds.
struct DxfTableLoader {
  std::string_view tableName;    // "LAYER"
  std::string_view recordType;   // the 0 group of its records, "LAYER"
  const char* tableClass;
  const char* recordClass;
};

const DxfTableLoader* find_table_loader(std::string_view tableName);

}  // namespace standin::internal
