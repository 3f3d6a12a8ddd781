// What the reader's tests ask of a drawing, through the calls the module
// makes: open an object for read (closed again at the end of the scope),
// take the host's heap strings, list a block's entities.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cad/base/ads_types.h"
#include "cad/db/database.h"
#include "cad/db/objects/object.h"
#include "cad/db/tables/block_table.h"
#include "cad/dxf/dxf_reader.h"
#include "cad/rx/rx_class.h"

namespace standin::test {

// An object opened for read while the owner lives.
template <class T>
class Opened {
 public:
  explicit Opened(AcDbObjectId id) {
    const Acad::ErrorStatus es = acdbOpenObject(m_object, id, AcDb::kForRead);
    EXPECT_EQ(es, Acad::eOk) << "opening " << (id.objectClass() != nullptr ? id.objectClass()->name() : "?");
  }
  ~Opened() {
    if (m_object != nullptr) m_object->close();
  }
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  T* operator->() const { return m_object; }
  T* get() const { return m_object; }
  explicit operator bool() const { return m_object != nullptr; }

 private:
  T* m_object = nullptr;
};

// A heap string of the host as a std::string; the string is freed.
inline std::string take(ACHAR* text) {
  std::string copy = text != nullptr ? text : "(null)";
  acutDelString(text);
  return copy;
}

inline std::string class_name(AcDbObjectId id) {
  return id.objectClass() != nullptr ? id.objectClass()->name() : "(none)";
}

inline std::string handle_text(AcDbObjectId id) {
  char text[17] = {};
  id.handle().getIntoAsciiBuffer(text, sizeof text);
  return text;
}

// The id of the object with a handle, null when there is none.
inline AcDbObjectId id_of_handle(AcDbDatabase& db, std::uint64_t handle) {
  AcDbObjectId id;
  if (db.getAcDbObjectId(id, false, AcDbHandle(handle)) != Acad::eOk) return AcDbObjectId();
  return id;
}

inline AcDbObjectId block_named(AcDbDatabase& db, const char* name) {
  AcDbBlockTable* table = nullptr;
  AcDbObjectId id;
  if (db.getBlockTable(table, AcDb::kForRead) == Acad::eOk) {
    table->getAt(name, id);
    table->close();
  }
  return id;
}

// The entities of a block in the order the file gives them.
inline std::vector<AcDbObjectId> entities_of(AcDbObjectId blockId) {
  std::vector<AcDbObjectId> ids;
  Opened<AcDbBlockTableRecord> block(blockId);
  if (!block) return ids;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (block->newIterator(it) != Acad::eOk) return ids;
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    if (it->getEntityId(id) == Acad::eOk) ids.push_back(id);
  }
  delete it;
  return ids;
}

inline std::vector<std::string> class_names(const std::vector<AcDbObjectId>& ids) {
  std::vector<std::string> names;
  for (AcDbObjectId id : ids) names.push_back(class_name(id));
  return names;
}

// Reads a fixture of this folder; the test fails when it does not open.
inline std::unique_ptr<AcDbDatabase> read_fixture(const char* name, unsigned codePage = 1252,
                                                  DxfFileInfo* info = nullptr) {
  std::unique_ptr<AcDbDatabase> db;
  DxfReadError error;
  DxfReadOptions options;
  options.targetCodePage = codePage;
  const std::string path = std::string(VISTAMERE_DXF_FIXTURES) + "/" + name;
  const Acad::ErrorStatus es = readDxfFile(path.c_str(), db, &error, options, info);
  EXPECT_EQ(es, Acad::eOk) << error.message();
  return db;
}

}  // namespace standin::test
