// Reaches the current drawing's variables through the database.
#include "cad/ed/internal/current_drawing.h"

#include "cad/db/database.h"
#include "cad/db/drawing_variables.h"

namespace standin::internal {

DrawingVariables* current_drawing_variables() {
  AcDbDatabase* database = acdbCurDwg();
  return database == nullptr ? nullptr : &database->variables();
}

}  // namespace standin::internal
