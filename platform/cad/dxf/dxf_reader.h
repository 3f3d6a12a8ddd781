// The stand-in host's drawing reader: DXF files (R12 to R2018, ASCII and
// binary) into a drawing database.
//
//   std::unique_ptr<AcDbDatabase> db;
//   standin::DxfReadError error;
//   if (standin::readDxfFile("plan.dxf", db, &error) != Acad::eOk) {
//     acutPrintf("%s\n", error.message().c_str());   // plan.dxf:812: expected ...
//   }
//
// The file is read whole into a database of its own, which is handed over
// only when everything has been read: a file that fails leaves the caller's
// database pointer and everything already open as they were. A well-formed
// entity whose values the host refuses is left out, and DxfFileInfo says
// which and why. Strings are converted to the host's ANSI code page; a
// character it lacks is kept as a \U+XXXX escape (the file's own escapes as
// the file writes them).
//
//   standin::DxfFileInfo info;
//   if (standin::readDxfFile("plan.dxf", db, &error, {}, &info) == Acad::eOk) {
//     for (const standin::DxfSkippedEntity& skipped : info.skippedEntities)
//       acutPrintf("%s\n", skipped.message().c_str());   // plan.dxf:1301: ARC skipped: ...
//   }
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cad/base/error_status.h"
#include "cad/dxf/dxf_error.h"

class AcDbDatabase;

namespace standin {

struct DxfReadOptions {
  // The code page the drawing's strings are converted to; 0 for the host's
  // ANSI code page when the file is read.
  unsigned targetCodePage = 0;
};

// An entity of a well-formed record whose values the host refuses (a zero
// radius, a zero normal, counts that disagree): it is left out of the
// drawing and the rest is read, as the host's recovery does. A refused
// vertex leaves its whole polyline out.
struct DxfSkippedEntity {
  std::string file;
  // The line of the refused group (of the record's 0 group when the class
  // refuses its groups together).
  std::uint32_t line = 0;
  // The DXF name of what is left out ("ARC"; "POLYLINE" for a vertex).
  std::string type;
  // Why, as a read error says it: "a value ARC accepts for group 40" and
  // "\"0.0\"" (quoted from the file).
  std::string expected;
  std::string found;

  // "plan.dxf:1301: ARC skipped: expected a value ARC accepts for group 40,
  // found \"0.0\"".
  std::string message() const;
};

// The skipped entities counted by type and reason, for a summary line, in
// the order each was first met: "2 ARC (a value ARC accepts for group 40),
// 1 SPLINE (values SPLINE accepts together)"; "" when there are none.
std::string countSkippedEntities(const std::vector<DxfSkippedEntity>& skipped);

// What the reader learnt about the file beyond the database.
struct DxfFileInfo {
  // $ACADVER as the file gives it ("AC1015"); "AC1009" for a file without
  // one (R12 and earlier).
  std::string version;
  // The file is binary DXF.
  bool binary = false;
  // The code page of the file's strings (65001 for UTF-8), and the code
  // page they were converted to.
  unsigned sourceCodePage = 0;
  unsigned targetCodePage = 0;
  // $PICKSTYLE when the file has it (-1 otherwise): the host keeps it for
  // the session, so the document applies it when the drawing is opened.
  int pickstyle = -1;
  // Entities and objects kept out of the database: types the host has no
  // class for (proxy data of other applications, SOLID, TRACE), forms of
  // a class the stand-in does not read (its dxfInFields answers
  // eNotImplementedYet; the object is left erased), records of tables the
  // host does not keep.
  std::size_t skippedRecords = 0;
  // Entities left out for values the host refuses, in the order of the file.
  std::vector<DxfSkippedEntity> skippedEntities;
};

// Reads the DXF file at `path`.
// Success: eOk; `db` owns the new drawing (a database it held before is
// deleted), `info` (when given) is filled, `error` untouched.
// Failure: `db` and every open drawing untouched, `error` (when given) says
// where and why: eFileNotFound / eFileAccessErr when the file cannot be
// opened or mapped, eInvalidDwgVersion for a version the reader refuses,
// eBadDxfSequence for anything malformed in the file. A binary file's errors
// name the line its group has in the file's ASCII form.
Acad::ErrorStatus readDxfFile(const char* path, std::unique_ptr<AcDbDatabase>& db,
                              DxfReadError* error, const DxfReadOptions& options = {},
                              DxfFileInfo* info = nullptr);

// As readDxfFile over bytes in memory; `name` stands for the file in error
// texts.
Acad::ErrorStatus readDxfMemory(std::string_view bytes, const char* name,
                                std::unique_ptr<AcDbDatabase>& db, DxfReadError* error,
                                const DxfReadOptions& options = {}, DxfFileInfo* info = nullptr);

}  // namespace standin
