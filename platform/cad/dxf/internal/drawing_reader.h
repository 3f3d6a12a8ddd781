// The reader's driver: runs the stages over one file's bytes and builds a new
// database, handed over only when the whole file has been read.
#pragma once

#include <memory>
#include <string_view>

#include "cad/base/error_status.h"
#include "cad/dxf/dxf_reader.h"
#include "cad/dxf/internal/read_status.h"

class AcDbDatabase;

namespace standin::internal {

struct DrawingReadResult {
  Acad::ErrorStatus status = Acad::eOk;
  DxfFailure failure;
};

// Reads `bytes` into a new database. Success: eOk and `db` set. Failure:
// the status and `failure`; `db` untouched.
DrawingReadResult read_drawing(std::string_view bytes, const DxfReadOptions& options,
                               std::unique_ptr<AcDbDatabase>& db, DxfFileInfo& info);

// The host's ANSI code page now (it follows the UI language).
unsigned host_ansi_code_page();

}  // namespace standin::internal
