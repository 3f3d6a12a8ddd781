// The public entry of the drawing reader: files and memory into a database,
// with every failure turned into the error text and status in one place.
#include "cad/dxf/dxf_reader.h"

#include <algorithm>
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
  for (DxfSkippedEntity& skipped : localInfo.skippedEntities) skipped.file = name != nullptr ? name : "";
  db = std::move(fresh);
  if (info != nullptr) *info = std::move(localInfo);
  return Acad::eOk;
}

}  // namespace

std::string DxfSkippedEntity::message() const {
  std::string text = file;
  if (line != 0) text += ":" + std::to_string(line);
  text += ": " + type + " skipped: expected " + expected + ", found " + found;
  return text;
}

std::string countSkippedEntities(const std::vector<DxfSkippedEntity>& skipped) {
  struct Count {
    const DxfSkippedEntity* first;
    std::size_t count;
  };
  std::vector<Count> counts;
  for (const DxfSkippedEntity& entity : skipped) {
    auto same = [&](const Count& c) { return c.first->type == entity.type && c.first->expected == entity.expected; };
    auto found = std::find_if(counts.begin(), counts.end(), same);
    if (found != counts.end()) {
      ++found->count;
    } else {
      counts.push_back({&entity, 1});
    }
  }
  std::string text;
  for (const Count& c : counts) {
    if (!text.empty()) text += ", ";
    text += std::to_string(c.count) + " " + c.first->type + " (" + c.first->expected + ")";
  }
  return text;
}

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
