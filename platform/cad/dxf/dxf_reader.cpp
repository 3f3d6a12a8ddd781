// The public entry of the drawing reader: files and memory into a database,
// with every failure turned into the error text and status in one place.
#include "cad/dxf/dxf_reader.h"

#include <cerrno>
#include <new>

#include "cad/db/database.h"
#include "cad/dxf/internal/drawing_reader.h"
#include "cad/dxf/internal/mapped_file.h"

namespace standin {

namespace {

void report(DxfReadError* error, const char* name, const internal::DxfFailure& failure) {
  if (error == nullptr) return;
  error->file = name != nullptr ? name : "";
  error->line = failure.line;
  error->expected = failure.expected;
  error->found = failure.found;
}

Acad::ErrorStatus read_bytes(std::string_view bytes, const char* name,
                             std::unique_ptr<AcDbDatabase>& db, DxfReadError* error,
                             const DxfReadOptions& options, DxfFileInfo* info) {
  DxfFileInfo localInfo;
  std::unique_ptr<AcDbDatabase> fresh;
  internal::DrawingReadResult result = internal::read_drawing(bytes, options, fresh, localInfo);
  if (result.status != Acad::eOk) {
    report(error, name, result.failure);
    return result.status;
  }
  db = std::move(fresh);
  if (info != nullptr) *info = std::move(localInfo);
  return Acad::eOk;
}

}  // namespace

Acad::ErrorStatus readDxfFile(const char* path, std::unique_ptr<AcDbDatabase>& db,
                              DxfReadError* error, const DxfReadOptions& options,
                              DxfFileInfo* info) {
  try {
    if (path == nullptr) {
      report(error, "", {0, "the path of a DXF file", "no path"});
      return Acad::eInvalidInput;
    }
    internal::MappedFile file;
    std::string why;
    int errorNumber = 0;
    if (!file.open(path, why, errorNumber)) {
      report(error, path, {0, "a readable DXF file", why});
      return errorNumber == ENOENT ? Acad::eFileNotFound : Acad::eFileAccessErr;
    }
    return read_bytes(file.bytes(), path, db, error, options, info);
  } catch (const std::bad_alloc&) {
    report(error, path, {0, "a drawing that fits in memory", "too little memory"});
    return Acad::eOutOfMemory;
  } catch (...) {
    report(error, path, {0, "a drawing the reader can read", "an internal failure"});
    return Acad::eInvalidInput;
  }
}

Acad::ErrorStatus readDxfMemory(std::string_view bytes, const char* name,
                                std::unique_ptr<AcDbDatabase>& db, DxfReadError* error,
                                const DxfReadOptions& options, DxfFileInfo* info) {
  try {
    return read_bytes(bytes, name, db, error, options, info);
  } catch (const std::bad_alloc&) {
    report(error, name, {0, "a drawing that fits in memory", "too little memory"});
    return Acad::eOutOfMemory;
  } catch (...) {
    report(error, name, {0, "a drawing the reader can read", "an internal failure"});
    return Acad::eInvalidInput;
  }
}

}  // namespace standin
