// AcGeEntity2d, the root of the plane geometry classes.
#pragma once

#include "cad/ge/ge_types.h"

class AcGeMatrix2d;

class AcGeEntity2d {
 public:
  virtual ~AcGeEntity2d() = default;

  virtual AcGe::EntityId type() const = 0;
  // True for type() and for every class this one derives from.
  virtual bool isKindOf(AcGe::EntityId entityType) const { return entityType == AcGe::kEntity2d; }
  // A new copy of the same class; the caller owns it (delete it).
  virtual AcGeEntity2d* copy() const = 0;
  virtual AcGeEntity2d& transformBy(const AcGeMatrix2d& matrix) = 0;

 protected:
  AcGeEntity2d() = default;
  AcGeEntity2d(const AcGeEntity2d&) = default;
  AcGeEntity2d& operator=(const AcGeEntity2d&) = default;
};
