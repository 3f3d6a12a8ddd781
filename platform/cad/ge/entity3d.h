// AcGeEntity3d, the root of the space geometry classes.
#pragma once

#include "cad/ge/ge_types.h"

class AcGeMatrix3d;

class AcGeEntity3d {
 public:
  virtual ~AcGeEntity3d() = default;

  virtual AcGe::EntityId type() const = 0;
  // True for type() and for every class this one derives from.
  virtual bool isKindOf(AcGe::EntityId entityType) const { return entityType == AcGe::kEntity3d; }
  // A new copy of the same class; the caller owns it (delete it).
  virtual AcGeEntity3d* copy() const = 0;
  virtual AcGeEntity3d& transformBy(const AcGeMatrix3d& matrix) = 0;

 protected:
  AcGeEntity3d() = default;
  AcGeEntity3d(const AcGeEntity3d&) = default;
  AcGeEntity3d& operator=(const AcGeEntity3d&) = default;
};
