// AcDbDxfFiler: the stream of DXF groups an object writes its data to
// (acdbEntGet) and reads it back from (acdbEntMake, the drawing reader);
// and the one table per class that lists the class's simple groups for
// both directions.
//
//   // In the class:
//   static const standin::DxfField<AcDbLine> kDxfFields[];
//   // In its source file, once:
//   const standin::DxfField<AcDbLine> AcDbLine::kDxfFields[] = {
//       standin::dxf::point<&AcDbLine::m_start>(10),
//       standin::dxf::point<&AcDbLine::m_end>(11),
//       standin::dxf::real<&AcDbLine::m_thickness, 0.0>(39),   // left out when 0
//       standin::dxf::vector<&AcDbLine::m_normal>(210),
//   };
//   // dxfOutFields: parent's groups, then
//   filer->writeSubclassMarker("AcDbLine");
//   standin::dxfOutTable(*this, *filer, kDxfFields);
//
// Groups a table cannot express (vertex lists, knots, loops) are written
// and read by the class's own code next to its table.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

#include "cad/base/ads_types.h"
#include "cad/base/adesk.h"
#include "cad/base/error_status.h"
#include "cad/db/object_id.h"
#include "cad/ge/point2d.h"
#include "cad/ge/point3d.h"
#include "cad/ge/vector3d.h"

class AcDbDatabase;

class AcDbDxfFiler {
 public:
  virtual ~AcDbDxfFiler();

  // The database whose objects the stream's ids name (nullptr for none).
  virtual AcDbDatabase* database() const = 0;

  // Writing. Each call appends one group; Failure: eOutOfMemory.
  virtual Acad::ErrorStatus writeResBuf(const resbuf& rb) = 0;
  Acad::ErrorStatus writeString(int code, const ACHAR* value);
  Acad::ErrorStatus writeString(int code, const std::string& value) { return writeString(code, value.c_str()); }
  Acad::ErrorStatus writeInt8(int code, Adesk::Int8 value) { return writeInt16(code, value); }
  Acad::ErrorStatus writeInt16(int code, Adesk::Int16 value);
  Acad::ErrorStatus writeInt32(int code, Adesk::Int32 value);
  Acad::ErrorStatus writeBool(int code, bool value) { return writeInt16(code, value ? 1 : 0); }
  Acad::ErrorStatus writeDouble(int code, double value);
  // Writes radians as the degrees a DXF angle group holds.
  Acad::ErrorStatus writeAngle(int code, double radians);
  Acad::ErrorStatus writePoint2d(int code, const AcGePoint2d& value);
  Acad::ErrorStatus writePoint3d(int code, const AcGePoint3d& value);
  Acad::ErrorStatus writeVector3d(int code, const AcGeVector3d& value);
  // Pointer groups (330..369) carry the id as an entity name; a null id
  // writes nothing.
  Acad::ErrorStatus writeObjectId(int code, AcDbObjectId value);
  Acad::ErrorStatus writeSubclassMarker(const ACHAR* className) { return writeString(100, className); }

  // Reading. The next group of the current class level into rb (a shallow
  // view: strings stay owned by the filer and live as long as it does).
  // eEndOfFile at the end of the level (the next subclass marker or the end
  // of the list); rb untouched then.
  virtual Acad::ErrorStatus readResBuf(resbuf* rb) = 0;
  // Makes the last group read the next one again.
  virtual void pushBackItem() = 0;
  // Enters the data of one class level: true when the next group is the
  // marker of that class (it is consumed), and also when the list has no
  // subclass markers at all (a list built by a program, which the host
  // accepts), in which case every level sees the whole list again, and
  // when groups come before any marker (they go to the level that asks).
  // False otherwise: the stream is then left where it was.
  virtual bool atSubclassData(const ACHAR* className) = 0;
  virtual bool atEOF() const = 0;
  // Platform internal: the class name of the subclass marker that is the
  // next group, or nullptr when the next group is not one (a class that
  // keeps data it cannot read, a proxy entity, enters every level with it).
  virtual const ACHAR* standinNextSubclassMarker() const { return nullptr; }
};

namespace standin {

// The id an entity-name group names, checked against the live databases
// (a forged name is refused with eInvalidAdsName, id untouched).
Acad::ErrorStatus readObjectId(const resbuf& rb, AcDbObjectId& id);

// One simple group of class T: its code, how the field is written (a field
// at its host default may write nothing) and how it is read back (Failure:
// eInvalidInput for a value outside the field's range, field unchanged).
template <class T>
struct DxfField {
  short code;
  void (*write)(const T& object, AcDbDxfFiler& filer, short code);
  Acad::ErrorStatus (*read)(T& object, const resbuf& rb);
};

// Writes every field of the table, in order.
template <class T, std::size_t N>
void dxfOutTable(const T& object, AcDbDxfFiler& filer, const DxfField<T> (&table)[N]) {
  for (const DxfField<T>& field : table) field.write(object, filer, field.code);
}

// Reads rb into the field of the table with its code. Returns false when
// the table has no such code; otherwise true, with the field's status in es.
template <class T, std::size_t N>
bool dxfInTable(T& object, const resbuf& rb, const DxfField<T> (&table)[N], Acad::ErrorStatus& es) {
  for (const DxfField<T>& field : table) {
    if (field.code == rb.restype) {
      es = field.read(object, rb);
      return true;
    }
  }
  return false;
}

namespace dxf {

template <class>
struct member_of;
template <class C, class V>
struct member_of<V C::*> {
  using owner = C;
  using value = V;
};
template <auto M>
using owner_of = typename member_of<decltype(M)>::owner;

// A 3D point (10..18 and 110..112 forms).
template <auto M>
constexpr DxfField<owner_of<M>> point(short code) {
  using T = owner_of<M>;
  return {code, [](const T& o, AcDbDxfFiler& f, short c) { f.writePoint3d(c, o.*M); },
          [](T& o, const resbuf& rb) {
            o.*M = AcGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            return Acad::eOk;
          }};
}
// A 2D point stored as AcGePoint2d.
template <auto M>
constexpr DxfField<owner_of<M>> point2d(short code) {
  using T = owner_of<M>;
  return {code, [](const T& o, AcDbDxfFiler& f, short c) { f.writePoint2d(c, o.*M); },
          [](T& o, const resbuf& rb) {
            o.*M = AcGePoint2d(rb.resval.rpoint[0], rb.resval.rpoint[1]);
            return Acad::eOk;
          }};
}
// A direction (210 extrusion and the like): a zero vector is refused.
template <auto M>
constexpr DxfField<owner_of<M>> vector(short code) {
  using T = owner_of<M>;
  return {code, [](const T& o, AcDbDxfFiler& f, short c) { f.writeVector3d(c, o.*M); },
          [](T& o, const resbuf& rb) {
            const AcGeVector3d v(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            if (v.isZeroLength()) return Acad::eInvalidInput;
            o.*M = v.normal();
            return Acad::eOk;
          }};
}
// A real; with Omit given, a value equal to it is left out.
template <auto M, double Omit = -1.0e300>
constexpr DxfField<owner_of<M>> real(short code) {
  using T = owner_of<M>;
  return {code,
          [](const T& o, AcDbDxfFiler& f, short c) {
            if (o.*M != Omit) f.writeDouble(c, o.*M);
          },
          [](T& o, const resbuf& rb) {
            o.*M = rb.resval.rreal;
            return Acad::eOk;
          }};
}
// An angle kept in radians and written in degrees.
template <auto M, double Omit = -1.0e300>
constexpr DxfField<owner_of<M>> angle(short code) {
  using T = owner_of<M>;
  return {code,
          [](const T& o, AcDbDxfFiler& f, short c) {
            if (o.*M != Omit) f.writeAngle(c, o.*M);
          },
          [](T& o, const resbuf& rb) {
            o.*M = rb.resval.rreal * 0.017453292519943295769;
            return Acad::eOk;
          }};
}
// A 16-bit integer (or a bool or enum kept in an integer field).
template <auto M, int Omit = -0x7FFFFFFF>
constexpr DxfField<owner_of<M>> int16(short code) {
  using T = owner_of<M>;
  using V = typename member_of<decltype(M)>::value;
  return {code,
          [](const T& o, AcDbDxfFiler& f, short c) {
            if (static_cast<int>(o.*M) != Omit) f.writeInt16(c, static_cast<Adesk::Int16>(o.*M));
          },
          [](T& o, const resbuf& rb) {
            o.*M = static_cast<V>(rb.resval.rint);
            return Acad::eOk;
          }};
}
template <auto M>
constexpr DxfField<owner_of<M>> int32(short code) {
  using T = owner_of<M>;
  using V = typename member_of<decltype(M)>::value;
  return {code, [](const T& o, AcDbDxfFiler& f, short c) { f.writeInt32(c, static_cast<Adesk::Int32>(o.*M)); },
          [](T& o, const resbuf& rb) {
            o.*M = static_cast<V>(rb.resval.rlong);
            return Acad::eOk;
          }};
}
// A std::string field; with OmitEmpty an empty string is left out.
template <auto M, bool OmitEmpty = false>
constexpr DxfField<owner_of<M>> string(short code) {
  using T = owner_of<M>;
  return {code,
          [](const T& o, AcDbDxfFiler& f, short c) {
            if (!OmitEmpty || !(o.*M).empty()) f.writeString(c, o.*M);
          },
          [](T& o, const resbuf& rb) {
            o.*M = rb.resval.rstring != nullptr ? rb.resval.rstring : "";
            return Acad::eOk;
          }};
}
// An object id written as a pointer group.
template <auto M>
constexpr DxfField<owner_of<M>> objectId(short code) {
  using T = owner_of<M>;
  return {code, [](const T& o, AcDbDxfFiler& f, short c) { f.writeObjectId(c, o.*M); },
          [](T& o, const resbuf& rb) {
            AcDbObjectId id;
            if (Acad::ErrorStatus es = readObjectId(rb, id); es != Acad::eOk) return es;
            o.*M = id;
            return Acad::eOk;
          }};
}

}  // namespace dxf
}  // namespace standin
