// A drawing as text, object by object in handle order: the class, the DXF
// data its classes write (the list acdbEntGet gives, pointers as the handles
// they name) and its extended data. Two reads of the same drawing give the
// same dump, whatever form the file had.
#pragma once

#include <cstdio>
#include <string>

#include "cad/base/ads_types.h"
#include "cad/db/database.h"
#include "cad/db/dxf_filer.h"
#include "cad/db/objects/object.h"
#include "cad/rx/rx_class.h"

namespace standin::test {

// Appends one line per group written to it.
class DumpFiler final : public AcDbDxfFiler {
 public:
  explicit DumpFiler(AcDbDatabase* db, std::string& out) : m_db(db), m_out(out) {}
  AcDbDatabase* database() const override { return m_db; }
  Acad::ErrorStatus writeResBuf(const resbuf& rb) override {
    append(rb);
    return Acad::eOk;
  }
  Acad::ErrorStatus readResBuf(resbuf*) override { return Acad::eEndOfFile; }
  void pushBackItem() override {}
  bool atSubclassData(const ACHAR*) override { return false; }
  bool atEOF() const override { return true; }

  void append(const resbuf& rb) {
    char text[128];
    m_out += "  " + std::to_string(rb.restype) + " ";
    switch (resvalKindOf(rb.restype)) {
      case ResvalKind::kReal:
        std::snprintf(text, sizeof text, "%.17g", rb.resval.rreal);
        m_out += text;
        break;
      case ResvalKind::kPoint:
        std::snprintf(text, sizeof text, "%.17g,%.17g,%.17g", rb.resval.rpoint[0], rb.resval.rpoint[1],
                      rb.resval.rpoint[2]);
        m_out += text;
        break;
      case ResvalKind::kShort:
        m_out += std::to_string(rb.resval.rint);
        break;
      case ResvalKind::kLong:
        m_out += std::to_string(rb.resval.rlong);
        break;
      case ResvalKind::kString:
      case ResvalKind::kHandle:
        m_out += rb.resval.rstring != nullptr ? "\"" + std::string(rb.resval.rstring) + "\"" : "(null)";
        break;
      case ResvalKind::kName: {
        AcDbObjectId id;
        id.setFromOldId(rb.resval.rlname[0]);
        char handle[17] = {};
        id.handle().getIntoAsciiBuffer(handle, sizeof handle);
        m_out += std::string("<") + handle + ">";
        break;
      }
      case ResvalKind::kBinary:
        for (short i = 0; i < rb.resval.rbinary.clen; ++i) {
          std::snprintf(text, sizeof text, "%02X", static_cast<unsigned char>(rb.resval.rbinary.buf[i]));
          m_out += text;
        }
        break;
      case ResvalKind::kNone:
        break;
    }
    m_out += '\n';
  }

 private:
  AcDbDatabase* m_db;
  std::string& m_out;
};

inline std::string database_dump(AcDbDatabase& db) {
  std::string out;
  for (AcDbObjectId id : db.objectIds()) {
    AcDbObject* object = nullptr;
    char handle[17] = {};
    id.handle().getIntoAsciiBuffer(handle, sizeof handle);
    out += std::string(handle) + " ";
    if (acdbOpenObject(object, id, AcDb::kForRead, true) != Acad::eOk) {
      out += "(cannot be opened)\n";
      continue;
    }
    out += object->isA()->name();
    if (object->isErased()) out += " (erased)";
    out += '\n';
    DumpFiler filer(&db, out);
    (void)object->dxfOutFields(&filer);
    if (resbuf* xdata = object->xData()) {
      for (const resbuf* rb = xdata; rb != nullptr; rb = rb->rbnext) filer.append(*rb);
      acutRelRb(xdata);
    }
    object->close();
  }
  return out;
}

}  // namespace standin::test
