// The civil add-on's point class, under the class name of the host's civil
// product, and the civil application it offers to the host's
// GetInterfaceObject as "Aecc.Application". The class exists while the
// module ("AeccPointObjects.dbx") is loaded; a drawing read without it
// keeps the points' records as proxies.
//
//   AcDbEntity └ AeccDbEntity └ AeccDbPoint "AECC_POINT"
//
// A point has a number, a name, a location (easting x, northing y,
// elevation z) and its full name in the civil database, which the civil
// application's points give for its number. `faults` makes chosen
// automation calls fail (the stand-in's own addition, DXF group 91).
//
// The LISP function (aecc-make "POINT" name value ...) adds one to the
// current drawing and returns its name; the names are NUMBER, NAME,
// FULLNAME (texts but NUMBER), AT (the location) and FAULTS.
#pragma once

#include <string>

#include "cad/db/entities/entity.h"
#include "cad/ge/point3d.h"

#define STANDIN_AECC_EXPORT __attribute__((visibility("default")))

namespace addons {

// Which automation calls fail (E_FAIL), bit by bit.
enum AeccFault : int {
  kCivilFaultNoAutomationObject = 1,
  kCivilFaultNoPointInterface = 2,
  kCivilFaultName = 4,
  kCivilFaultNorthing = 8,
  kCivilFaultEasting = 16,
  kCivilFaultElevation = 32,
  kCivilFaultNumber = 64,
  kCivilFaultApplication = 128,  // the base object's Application
  kCivilFaultLookup = 256,       // the civil database has no record of it
};

}  // namespace addons

class STANDIN_AECC_EXPORT AeccDbEntity : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AeccDbEntity);
  ~AeccDbEntity() override;

 protected:
  AeccDbEntity();
};

class STANDIN_AECC_EXPORT AeccDbPoint : public AeccDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AeccDbPoint);
  AeccDbPoint();
  ~AeccDbPoint() override;

  int number() const { return m_number; }
  const std::string& name() const { return m_name; }
  const std::string& fullName() const { return m_fullName; }
  AcGePoint3d location() const { return m_location; }
  int faults() const { return m_faults; }

  // The setter needs the object open for write (eNotOpenForWrite).
  Acad::ErrorStatus set(int number, const std::string& name, const std::string& fullName,
                        const AcGePoint3d& location, int faults);

  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  void standinOutline(standin::EntityOutline& outline) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  int m_number = 0;
  std::string m_name;
  std::string m_fullName;
  AcGePoint3d m_location;
  int m_faults = 0;
};
