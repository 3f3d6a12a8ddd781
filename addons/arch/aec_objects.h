// The architectural add-on's object classes: walls, roofs, stairs,
// railings, openings, doors, windows, window assemblies and text notes,
// under the class names and the class tree of the host's architectural
// product. Their classes exist while the module ("AecArchObjects.dbx") is
// loaded; a drawing read without it keeps their records as proxies.
//
//   AcDbEntity
//    └ AecDbEntity            AecDbTextNote "AEC_TEXT_NOTE"
//       └ AecDbGeo
//          ├ AecDbWall "AEC_WALL"       ├ AecDbRoof "AEC_ROOF"
//          ├ AecDbStair "AEC_STAIR"     ├ AecDbRailing "AEC_RAILING"
//          ├ AecDbOpeningBase └ AecDbOpening "AEC_OPENING"
//          └ AecDbOpenFiller ├ AecDbDoor "AEC_DOOR"  ├ AecDbWindow "AEC_WINDOW"
//                            └ AecDbWindowAssembly "AEC_WINDOW_ASSEMBLY"
//
// Every object is drawn as the segment from its start to its end point and
// holds the properties its automation interface reads. `faults` makes
// chosen automation calls fail, so that a client's failure paths can be
// seen (the stand-in's own addition, DXF group 91).
//
// The LISP function (aec-make KIND name value ...) adds one to the current
// drawing and returns its name: KIND is WALL, ROOF, STAIR, RAILING,
// OPENING, DOOR, WINDOW, WINDOWASSEMBLY or NOTE; the names are START and
// END (points), NAME and STYLE (texts), WIDTH, HEIGHT, RISE, THICKNESS,
// RISERS, OPEN and FAULTS (numbers).
#pragma once

#include <string>

#include "cad/db/entities/entity.h"
#include "cad/ge/point3d.h"

#define STANDIN_AEC_EXPORT __attribute__((visibility("default")))

namespace addons {

// Which automation calls fail (E_FAIL), bit by bit.
enum AecFault : int {
  kFaultNoAutomationObject = 1,  // the host gets no automation object
  kFaultNoOwnInterface = 2,      // the class's own interface is refused
  kFaultName = 4,
  kFaultStyle = 8,
  kFaultWidth = 16,
  kFaultHeight = 32,
  kFaultRise = 64,
  kFaultThickness = 128,
  kFaultRisers = 256,
  kFaultOpen = 512,
};

}  // namespace addons

class STANDIN_AEC_EXPORT AecDbEntity : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AecDbEntity);
  ~AecDbEntity() override;

  AcGePoint3d start() const { return m_start; }
  AcGePoint3d end() const { return m_end; }
  const std::string& displayName() const { return m_name; }
  const std::string& styleName() const { return m_style; }
  double width() const { return m_width; }
  double height() const { return m_height; }
  double rise() const { return m_rise; }
  double thickness() const { return m_thickness; }
  int risers() const { return m_risers; }
  bool isOpen() const { return m_open; }
  int faults() const { return m_faults; }

  // The setters need the object open for write (eNotOpenForWrite).
  Acad::ErrorStatus setPoints(const AcGePoint3d& start, const AcGePoint3d& end);
  Acad::ErrorStatus setDisplayName(const std::string& name);
  Acad::ErrorStatus setStyleName(const std::string& style);
  Acad::ErrorStatus setSizes(double width, double height, double rise, double thickness);
  Acad::ErrorStatus setRisers(int risers, bool open);
  Acad::ErrorStatus setFaults(int faults);

  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  void standinOutline(standin::EntityOutline& outline) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 protected:
  AecDbEntity();

 private:
  AcGePoint3d m_start;
  AcGePoint3d m_end{1.0, 0.0, 0.0};
  std::string m_name;
  std::string m_style;
  double m_width = 0.0;
  double m_height = 0.0;
  double m_rise = 0.0;
  double m_thickness = 0.0;
  int m_risers = 0;
  bool m_open = false;
  int m_faults = 0;
};

class STANDIN_AEC_EXPORT AecDbGeo : public AecDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AecDbGeo);
  ~AecDbGeo() override;

 protected:
  AecDbGeo() = default;
};

class STANDIN_AEC_EXPORT AecDbOpeningBase : public AecDbGeo {
 public:
  ACRX_DECLARE_MEMBERS(AecDbOpeningBase);
  ~AecDbOpeningBase() override;

 protected:
  AecDbOpeningBase() = default;
};

class STANDIN_AEC_EXPORT AecDbOpenFiller : public AecDbGeo {
 public:
  ACRX_DECLARE_MEMBERS(AecDbOpenFiller);
  ~AecDbOpenFiller() override;

 protected:
  AecDbOpenFiller() = default;
};

// The classes with objects of their own.
#define STANDIN_AEC_CONCRETE(name, parent)        \
  class STANDIN_AEC_EXPORT name : public parent { \
   public:                                        \
    ACRX_DECLARE_MEMBERS(name);                   \
    name();                                       \
    ~name() override;                             \
  };

STANDIN_AEC_CONCRETE(AecDbTextNote, AecDbEntity)
STANDIN_AEC_CONCRETE(AecDbWall, AecDbGeo)
STANDIN_AEC_CONCRETE(AecDbRoof, AecDbGeo)
STANDIN_AEC_CONCRETE(AecDbStair, AecDbGeo)
STANDIN_AEC_CONCRETE(AecDbRailing, AecDbGeo)
STANDIN_AEC_CONCRETE(AecDbOpening, AecDbOpeningBase)
STANDIN_AEC_CONCRETE(AecDbDoor, AecDbOpenFiller)
STANDIN_AEC_CONCRETE(AecDbWindow, AecDbOpenFiller)
STANDIN_AEC_CONCRETE(AecDbWindowAssembly, AecDbOpenFiller)

#undef STANDIN_AEC_CONCRETE
