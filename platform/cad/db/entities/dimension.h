// AcDbDimension and its subclasses: aligned, rotated, radial, diametric,
// two-line and three-point angular, and ordinate dimensions with their
// defining points (world coordinates) and the measurement they show.
#pragma once

#include <string>
#include <vector>

#include "cad/db/entities/entity.h"

class AcDbDimension : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbDimension);
  ~AcDbDimension() override;

  // The dimension style record; the null id until set or added to a
  // database (it then takes DIMSTYLE).
  AcDbObjectId dimensionStyle() const { return m_style; }
  Acad::ErrorStatus setDimensionStyle(AcDbObjectId style);
  // The text override as a heap copy the caller frees with acutDelString:
  // "" (or "<>") shows the measurement, "<>" inside a text inserts it, a
  // single space hides the text.
  ACHAR* dimensionText() const;
  Acad::ErrorStatus setDimensionText(const ACHAR* text);
  // The middle of the text.
  AcGePoint3d textPosition() const { return m_textPosition; }
  Acad::ErrorStatus setTextPosition(const AcGePoint3d& point);
  bool isUsingDefaultTextPosition() const { return !m_userTextPosition; }
  Acad::ErrorStatus useDefaultTextPosition();
  Acad::ErrorStatus useSetTextPosition();
  double textRotation() const { return m_textRotation; }
  Acad::ErrorStatus setTextRotation(double angle);
  double horizontalRotation() const { return m_horizontalRotation; }
  Acad::ErrorStatus setHorizontalRotation(double angle);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double elevation() const { return m_elevation; }
  Acad::ErrorStatus setElevation(double elevation);
  // The anonymous block ("*D..") holding the dimension's graphics.
  AcDbObjectId dimBlockId() const { return m_block; }
  Acad::ErrorStatus setDimBlockId(AcDbObjectId block);
  // The measured value from the defining points: a length, or an angle in
  // radians for the angular kinds. Failure: eDegenerateGeometry for an
  // angle with a leg or line of no length, or between parallel lines;
  // value untouched.
  virtual Acad::ErrorStatus measurement(double& value) const;

  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Rigid motions, reflections and uniform scales: the defining points,
  // the text position and the normal move. Failure: eInvalidInput for
  // another transformation; nothing changed.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  void standinOutline(standin::EntityOutline& outline) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  void standinAddedToDatabase() override;

 protected:
  AcDbDimension() = default;
  // DXF 70 low bits of the subclass (0 rotated, 1 aligned, 2 angular,
  // 3 diameter, 4 radius, 5 three-point angular, 6 ordinate).
  virtual int dimensionType() const = 0;
  // The defining points as the subclass writes them, for extents.
  virtual void definingPoints(std::vector<AcGePoint3d>& points) const = 0;
  // DXF 10, the definition point the base class writes.
  virtual AcGePoint3d dxfDefinitionPoint() const = 0;
  virtual void setDxfDefinitionPoint(const AcGePoint3d& point) = 0;
  // Moves the subclass's defining points (and angles in the plane of the
  // normal) by a similarity; the base class moves its own.
  virtual void transformPoints(const AcGeMatrix3d& xform, const AcGeVector3d& oldNormal,
                               const AcGeVector3d& newNormal) = 0;
  // The stand-in's measured value when the geometry gives none.
  double m_measurement = 0.0;

 private:
  AcDbObjectId m_style;
  std::string m_text;
  AcGePoint3d m_textPosition;
  bool m_userTextPosition = false;
  double m_textRotation = 0.0;
  double m_horizontalRotation = 0.0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  double m_elevation = 0.0;
  AcDbObjectId m_block;
};

class AcDbAlignedDimension : public AcDbDimension {
 public:
  ACRX_DECLARE_MEMBERS(AcDbAlignedDimension);
  AcDbAlignedDimension();
  AcDbAlignedDimension(const AcGePoint3d& xLine1Point, const AcGePoint3d& xLine2Point,
                       const AcGePoint3d& dimLinePoint, const ACHAR* dimText = nullptr,
                       AcDbObjectId dimStyle = AcDbObjectId::kNull);
  ~AcDbAlignedDimension() override;

  AcGePoint3d xLine1Point() const { return m_xLine1; }
  Acad::ErrorStatus setXLine1Point(const AcGePoint3d& point);
  AcGePoint3d xLine2Point() const { return m_xLine2; }
  Acad::ErrorStatus setXLine2Point(const AcGePoint3d& point);
  AcGePoint3d dimLinePoint() const { return m_dimLine; }
  Acad::ErrorStatus setDimLinePoint(const AcGePoint3d& point);
  double oblique() const { return m_oblique; }
  Acad::ErrorStatus setOblique(double angle);
  // The distance between the two extension-line points.
  Acad::ErrorStatus measurement(double& value) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 protected:
  int dimensionType() const override { return 1; }
  void definingPoints(std::vector<AcGePoint3d>& points) const override;
  AcGePoint3d dxfDefinitionPoint() const override { return m_dimLine; }
  void setDxfDefinitionPoint(const AcGePoint3d& point) override { m_dimLine = point; }
  void transformPoints(const AcGeMatrix3d& xform, const AcGeVector3d& oldNormal,
                       const AcGeVector3d& newNormal) override;

 private:
  AcGePoint3d m_xLine1, m_xLine2, m_dimLine;
  double m_oblique = 0.0;
};

class AcDbRotatedDimension : public AcDbDimension {
 public:
  ACRX_DECLARE_MEMBERS(AcDbRotatedDimension);
  AcDbRotatedDimension();
  AcDbRotatedDimension(double rotation, const AcGePoint3d& xLine1Point, const AcGePoint3d& xLine2Point,
                       const AcGePoint3d& dimLinePoint, const ACHAR* dimText = nullptr,
                       AcDbObjectId dimStyle = AcDbObjectId::kNull);
  ~AcDbRotatedDimension() override;

  AcGePoint3d xLine1Point() const { return m_xLine1; }
  Acad::ErrorStatus setXLine1Point(const AcGePoint3d& point);
  AcGePoint3d xLine2Point() const { return m_xLine2; }
  Acad::ErrorStatus setXLine2Point(const AcGePoint3d& point);
  AcGePoint3d dimLinePoint() const { return m_dimLine; }
  Acad::ErrorStatus setDimLinePoint(const AcGePoint3d& point);
  double oblique() const { return m_oblique; }
  Acad::ErrorStatus setOblique(double angle);
  // The dimension line's angle, radians.
  double rotation() const { return m_rotation; }
  Acad::ErrorStatus setRotation(double angle);
  // The distance between the two points projected on the rotated direction.
  Acad::ErrorStatus measurement(double& value) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 protected:
  int dimensionType() const override { return 0; }
  void definingPoints(std::vector<AcGePoint3d>& points) const override;
  AcGePoint3d dxfDefinitionPoint() const override { return m_dimLine; }
  void setDxfDefinitionPoint(const AcGePoint3d& point) override { m_dimLine = point; }
  void transformPoints(const AcGeMatrix3d& xform, const AcGeVector3d& oldNormal,
                       const AcGeVector3d& newNormal) override;

 private:
  AcGePoint3d m_xLine1, m_xLine2, m_dimLine;
  double m_oblique = 0.0;
  double m_rotation = 0.0;
};

class AcDbRadialDimension : public AcDbDimension {
 public:
  ACRX_DECLARE_MEMBERS(AcDbRadialDimension);
  AcDbRadialDimension();
  AcDbRadialDimension(const AcGePoint3d& center, const AcGePoint3d& chordPoint, double leaderLength,
                      const ACHAR* dimText = nullptr, AcDbObjectId dimStyle = AcDbObjectId::kNull);
  ~AcDbRadialDimension() override;

  AcGePoint3d center() const { return m_center; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& point);
  AcGePoint3d chordPoint() const { return m_chord; }
  Acad::ErrorStatus setChordPoint(const AcGePoint3d& point);
  double leaderLength() const { return m_leaderLength; }
  Acad::ErrorStatus setLeaderLength(double length);
  // The radius: centre to chord point.
  Acad::ErrorStatus measurement(double& value) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 protected:
  int dimensionType() const override { return 4; }
  void definingPoints(std::vector<AcGePoint3d>& points) const override;
  AcGePoint3d dxfDefinitionPoint() const override { return m_center; }
  void setDxfDefinitionPoint(const AcGePoint3d& point) override { m_center = point; }
  void transformPoints(const AcGeMatrix3d& xform, const AcGeVector3d& oldNormal,
                       const AcGeVector3d& newNormal) override;

 private:
  AcGePoint3d m_center, m_chord;
  double m_leaderLength = 0.0;
};

class AcDbDiametricDimension : public AcDbDimension {
 public:
  ACRX_DECLARE_MEMBERS(AcDbDiametricDimension);
  AcDbDiametricDimension();
  AcDbDiametricDimension(const AcGePoint3d& chordPoint, const AcGePoint3d& farChordPoint,
                         double leaderLength, const ACHAR* dimText = nullptr,
                         AcDbObjectId dimStyle = AcDbObjectId::kNull);
  ~AcDbDiametricDimension() override;

  AcGePoint3d chordPoint() const { return m_chord; }
  Acad::ErrorStatus setChordPoint(const AcGePoint3d& point);
  AcGePoint3d farChordPoint() const { return m_farChord; }
  Acad::ErrorStatus setFarChordPoint(const AcGePoint3d& point);
  double leaderLength() const { return m_leaderLength; }
  Acad::ErrorStatus setLeaderLength(double length);
  // The diameter: chord point to far chord point.
  Acad::ErrorStatus measurement(double& value) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 protected:
  int dimensionType() const override { return 3; }
  void definingPoints(std::vector<AcGePoint3d>& points) const override;
  AcGePoint3d dxfDefinitionPoint() const override { return m_farChord; }
  void setDxfDefinitionPoint(const AcGePoint3d& point) override { m_farChord = point; }
  void transformPoints(const AcGeMatrix3d& xform, const AcGeVector3d& oldNormal,
                       const AcGeVector3d& newNormal) override;

 private:
  AcGePoint3d m_chord, m_farChord;
  double m_leaderLength = 0.0;
};

class AcDb2LineAngularDimension : public AcDbDimension {
 public:
  ACRX_DECLARE_MEMBERS(AcDb2LineAngularDimension);
  AcDb2LineAngularDimension();
  AcDb2LineAngularDimension(const AcGePoint3d& xLine1Start, const AcGePoint3d& xLine1End,
                            const AcGePoint3d& xLine2Start, const AcGePoint3d& xLine2End,
                            const AcGePoint3d& arcPoint, const ACHAR* dimText = nullptr,
                            AcDbObjectId dimStyle = AcDbObjectId::kNull);
  ~AcDb2LineAngularDimension() override;

  AcGePoint3d xLine1Start() const { return m_line1Start; }
  Acad::ErrorStatus setXLine1Start(const AcGePoint3d& point);
  AcGePoint3d xLine1End() const { return m_line1End; }
  Acad::ErrorStatus setXLine1End(const AcGePoint3d& point);
  AcGePoint3d xLine2Start() const { return m_line2Start; }
  Acad::ErrorStatus setXLine2Start(const AcGePoint3d& point);
  AcGePoint3d xLine2End() const { return m_line2End; }
  Acad::ErrorStatus setXLine2End(const AcGePoint3d& point);
  AcGePoint3d arcPoint() const { return m_arcPoint; }
  Acad::ErrorStatus setArcPoint(const AcGePoint3d& point);
  // The angle, radians in (0, pi), of the one of the four sectors the two
  // lines make about their crossing that holds the arc point.
  Acad::ErrorStatus measurement(double& value) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 protected:
  int dimensionType() const override { return 2; }
  void definingPoints(std::vector<AcGePoint3d>& points) const override;
  AcGePoint3d dxfDefinitionPoint() const override { return m_line2End; }
  void setDxfDefinitionPoint(const AcGePoint3d& point) override { m_line2End = point; }
  void transformPoints(const AcGeMatrix3d& xform, const AcGeVector3d& oldNormal,
                       const AcGeVector3d& newNormal) override;

 private:
  AcGePoint3d m_line1Start, m_line1End, m_line2Start, m_line2End, m_arcPoint;
};

class AcDb3PointAngularDimension : public AcDbDimension {
 public:
  ACRX_DECLARE_MEMBERS(AcDb3PointAngularDimension);
  AcDb3PointAngularDimension();
  AcDb3PointAngularDimension(const AcGePoint3d& centerPoint, const AcGePoint3d& xLine1Point,
                             const AcGePoint3d& xLine2Point, const AcGePoint3d& arcPoint,
                             const ACHAR* dimText = nullptr, AcDbObjectId dimStyle = AcDbObjectId::kNull);
  ~AcDb3PointAngularDimension() override;

  AcGePoint3d centerPoint() const { return m_center; }
  Acad::ErrorStatus setCenterPoint(const AcGePoint3d& point);
  AcGePoint3d xLine1Point() const { return m_xLine1; }
  Acad::ErrorStatus setXLine1Point(const AcGePoint3d& point);
  AcGePoint3d xLine2Point() const { return m_xLine2; }
  Acad::ErrorStatus setXLine2Point(const AcGePoint3d& point);
  AcGePoint3d arcPoint() const { return m_arcPoint; }
  Acad::ErrorStatus setArcPoint(const AcGePoint3d& point);
  // The angle at the centre from one point to the other through the arc
  // point, radians in (0, 2 pi): beyond pi when the arc point lies outside
  // the legs' smaller sector.
  Acad::ErrorStatus measurement(double& value) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 protected:
  int dimensionType() const override { return 5; }
  void definingPoints(std::vector<AcGePoint3d>& points) const override;
  AcGePoint3d dxfDefinitionPoint() const override { return m_arcPoint; }
  void setDxfDefinitionPoint(const AcGePoint3d& point) override { m_arcPoint = point; }
  void transformPoints(const AcGeMatrix3d& xform, const AcGeVector3d& oldNormal,
                       const AcGeVector3d& newNormal) override;

 private:
  AcGePoint3d m_center, m_xLine1, m_xLine2, m_arcPoint;
};

class AcDbOrdinateDimension : public AcDbDimension {
 public:
  ACRX_DECLARE_MEMBERS(AcDbOrdinateDimension);
  AcDbOrdinateDimension();
  AcDbOrdinateDimension(bool useXAxis, const AcGePoint3d& definingPoint, const AcGePoint3d& leaderEndPoint,
                        const ACHAR* dimText = nullptr, AcDbObjectId dimStyle = AcDbObjectId::kNull);
  ~AcDbOrdinateDimension() override;

  bool isUsingXAxis() const { return m_useXAxis; }
  bool isUsingYAxis() const { return !m_useXAxis; }
  Acad::ErrorStatus useXAxis();
  Acad::ErrorStatus useYAxis();
  AcGePoint3d origin() const { return m_origin; }
  Acad::ErrorStatus setOrigin(const AcGePoint3d& point);
  AcGePoint3d definingPoint() const { return m_defining; }
  Acad::ErrorStatus setDefiningPoint(const AcGePoint3d& point);
  AcGePoint3d leaderEndPoint() const { return m_leaderEnd; }
  Acad::ErrorStatus setLeaderEndPoint(const AcGePoint3d& point);
  // The X (or Y) distance of the defining point from the origin.
  Acad::ErrorStatus measurement(double& value) const override;
  // The ordinate measures along the world axes: only moves and uniform
  // scales keep its meaning; anything else gives eNotImplementedYet.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 protected:
  int dimensionType() const override { return m_useXAxis ? 6 | 64 : 6; }
  void definingPoints(std::vector<AcGePoint3d>& points) const override;
  AcGePoint3d dxfDefinitionPoint() const override { return m_origin; }
  void setDxfDefinitionPoint(const AcGePoint3d& point) override { m_origin = point; }
  void transformPoints(const AcGeMatrix3d& xform, const AcGeVector3d& oldNormal,
                       const AcGeVector3d& newNormal) override;

 private:
  friend class AcDbDimension;
  bool m_useXAxis = true;
  AcGePoint3d m_origin, m_defining, m_leaderEnd;
};

// ARC_DIMENSION (host release 16.2 on): the length of an arc, between the
// extension lines through its ends.
class AcDbArcDimension : public AcDbDimension {
 public:
  ACRX_DECLARE_MEMBERS(AcDbArcDimension);
  AcDbArcDimension();
  ~AcDbArcDimension() override;

  AcGePoint3d centerPoint() const { return m_center; }
  AcGePoint3d xLine1Point() const { return m_xLine1; }
  AcGePoint3d xLine2Point() const { return m_xLine2; }
  // A point on the dimension line's arc (DXF 10).
  AcGePoint3d arcPoint() const { return m_arcPoint; }
  bool isPartial() const { return m_partial; }
  bool hasLeader() const { return m_hasLeader; }

  // The length of the arc counterclockwise (about the normal) from the
  // first extension line's point to the second's, on the circle through
  // the first around the centre.
  Acad::ErrorStatus measurement(double& value) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  // The class's own level may be missing (a writer that gives the common
  // dimension groups only).
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 protected:
  int dimensionType() const override { return 8; }
  void definingPoints(std::vector<AcGePoint3d>& points) const override;
  AcGePoint3d dxfDefinitionPoint() const override { return m_arcPoint; }
  void setDxfDefinitionPoint(const AcGePoint3d& point) override { m_arcPoint = point; }
  void transformPoints(const AcGeMatrix3d& xform, const AcGeVector3d& oldNormal,
                       const AcGeVector3d& newNormal) override;

 private:
  AcGePoint3d m_arcPoint, m_xLine1, m_xLine2, m_center, m_leader1, m_leader2;
  double m_startParam = 0.0, m_endParam = 0.0;
  bool m_partial = false;
  bool m_hasLeader = false;
};

// LARGE_RADIAL_DIMENSION (host release 16.2 on): a jogged radius, its
// dimension line drawn from an override centre.
class AcDbRadialDimensionLarge : public AcDbDimension {
 public:
  ACRX_DECLARE_MEMBERS(AcDbRadialDimensionLarge);
  AcDbRadialDimensionLarge();
  ~AcDbRadialDimensionLarge() override;

  AcGePoint3d center() const { return m_center; }
  AcGePoint3d chordPoint() const { return m_chord; }
  AcGePoint3d overrideCenter() const { return m_overrideCenter; }
  AcGePoint3d jogPoint() const { return m_jogPoint; }
  // Radians.
  double jogAngle() const { return m_jogAngle; }

  // The radius: from the centre to the chord point.
  Acad::ErrorStatus measurement(double& value) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  // The class's own level may be missing, as for AcDbArcDimension.
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 protected:
  int dimensionType() const override { return 9; }
  void definingPoints(std::vector<AcGePoint3d>& points) const override;
  AcGePoint3d dxfDefinitionPoint() const override { return m_center; }
  void setDxfDefinitionPoint(const AcGePoint3d& point) override { m_center = point; }
  void transformPoints(const AcGeMatrix3d& xform, const AcGeVector3d& oldNormal,
                       const AcGeVector3d& newNormal) override;

 private:
  AcGePoint3d m_center, m_chord, m_overrideCenter, m_jogPoint;
  double m_jogAngle = 0.7853981633974483;
};
