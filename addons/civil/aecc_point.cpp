// The civil add-on module: the point class, its DXF data and automation
// object, the civil application with its documents, points and records,
// the LISP function that makes points, and the entry point.
#include "civil/aecc_point.h"

#include <new>

#include "cad/app/document_manager.h"
#include "cad/db/database.h"
#include "cad/db/dxf_filer.h"
#include "cad/db/extents.h"
#include "cad/db/entities/outline.h"
#include "cad/db/object_iterator.h"
#include "cad/db/tables/block_table.h"
#include "cad/ed/lisp/external_functions.h"
#include "cad/ge/matrix3d.h"
#include "cad/rx/dynamic_linker.h"
#include "cad/rx/host_profile.h"
#include "cad/rx/rx_class.h"
#include "civil/aecc_interfaces.h"
#include "common/addon_support.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AeccDbEntity, AcDbEntity)
ACRX_DXF_DEFINE_MEMBERS(AeccDbPoint, AeccDbEntity, "AECC_POINT", "AeccPointObjects")

namespace {

int s_liveObjects = 0;

// A point is drawn as a small cross, so that a pick near it finds it.
constexpr double kMarkSize = 0.25;

}  // namespace

AeccDbEntity::AeccDbEntity() { ++s_liveObjects; }
AeccDbEntity::~AeccDbEntity() { --s_liveObjects; }
AeccDbPoint::AeccDbPoint() = default;
AeccDbPoint::~AeccDbPoint() = default;

Acad::ErrorStatus AeccDbPoint::set(int number, const std::string& name, const std::string& fullName,
                                   const AcGePoint3d& location, int faults) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_number = number;
  m_name = name;
  m_fullName = fullName;
  m_location = location;
  m_faults = faults;
  return Acad::eOk;
}

Acad::ErrorStatus AeccDbPoint::getGeomExtents(AcDbExtents& extents) const {
  AcDbExtents box;
  box.addPoint(m_location - AcGeVector3d(kMarkSize, kMarkSize, 0));
  box.addPoint(m_location + AcGeVector3d(kMarkSize, kMarkSize, 0));
  extents = box;
  return Acad::eOk;
}

void AeccDbPoint::standinOutline(standin::EntityOutline& outline) const {
  outline.addSegment(m_location - AcGeVector3d(kMarkSize, 0, 0), m_location + AcGeVector3d(kMarkSize, 0, 0));
  outline.addSegment(m_location - AcGeVector3d(0, kMarkSize, 0), m_location + AcGeVector3d(0, kMarkSize, 0));
}

Acad::ErrorStatus AeccDbPoint::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_location.transformBy(xform);
  return Acad::eOk;
}

Acad::ErrorStatus AeccDbPoint::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AeccDbPoint");
  filer->writeInt32(90, m_number);
  filer->writeString(1, m_name);
  filer->writeString(300, m_fullName);
  filer->writePoint3d(10, m_location);
  return filer->writeInt32(91, m_faults);
}

Acad::ErrorStatus AeccDbPoint::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AeccDbPoint")) return Acad::eBadDxfSequence;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    switch (rb.restype) {
      case 90:
        m_number = rb.resval.rlong;
        break;
      case 1:
        m_name = rb.resval.rstring != nullptr ? rb.resval.rstring : "";
        break;
      case 300:
        m_fullName = rb.resval.rstring != nullptr ? rb.resval.rstring : "";
        break;
      case 10:
        m_location.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        break;
      case 91:
        m_faults = rb.resval.rlong;
        break;
      default:
        break;
    }
  }
  return Acad::eOk;
}

// --- Automation ---------------------------------------------------------------

namespace {

using addons::Give;
using addons::GiveText;

class PointFacet final : public addons::ObjectFacet<IAeccPoint> {
 public:
  using ObjectFacet::ObjectFacet;
  HRESULT STDMETHODCALLTYPE get_Easting(double* easting) override {
    if (easting != nullptr) *easting = 0.0;
    return Read(addons::kCivilFaultEasting, [&](const AeccDbPoint& p) { return Give(easting, p.location().x); });
  }
  HRESULT STDMETHODCALLTYPE get_Northing(double* northing) override {
    if (northing != nullptr) *northing = 0.0;
    return Read(addons::kCivilFaultNorthing, [&](const AeccDbPoint& p) { return Give(northing, p.location().y); });
  }
  HRESULT STDMETHODCALLTYPE get_Elevation(double* elevation) override {
    if (elevation != nullptr) *elevation = 0.0;
    return Read(addons::kCivilFaultElevation, [&](const AeccDbPoint& p) { return Give(elevation, p.location().z); });
  }
  HRESULT STDMETHODCALLTYPE get_Number(LONG* number) override {
    if (number != nullptr) *number = 0;
    return Read(addons::kCivilFaultNumber, [&](const AeccDbPoint& p) { return Give(number, static_cast<LONG>(p.number())); });
  }
  HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) override {
    if (name != nullptr) *name = nullptr;
    return Read(addons::kCivilFaultName, [&](const AeccDbPoint& p) { return GiveText(name, p.name()); });
  }

 private:
  template <typename ReadFn>
  HRESULT Read(int fault, ReadFn read) {
    return addons::ReadOpenObject<AeccDbPoint>(objectId(), fault, read);
  }
};

class PointObject final : public standin::AutomationObject {
 public:
  PointObject(AcDbObjectId id, IDispatch* application, bool refusePoint)
      : AutomationObject(id, application), m_refusePoint(refusePoint) {}

  HRESULT STDMETHODCALLTYPE get_Application(IDispatch** application) override {
    if (application != nullptr) *application = nullptr;
    const HRESULT hr = addons::ReadOpenObject<AeccDbPoint>(objectId(), addons::kCivilFaultApplication,
                                                           [](const AeccDbPoint&) { return S_OK; });
    if (FAILED(hr)) return hr;
    return AutomationObject::get_Application(application);
  }

 protected:
  void* queryOther(REFIID iid) override {
    if (iid == IID_IAeccPoint && !m_refusePoint) return static_cast<IAeccPoint*>(&m_point);
    return nullptr;
  }

 private:
  bool m_refusePoint;
  PointFacet m_point{*this};
};

HRESULT make_point_object(AcDbObject* object, IDispatch* application, IUnknown** result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  const AeccDbPoint* point = AeccDbPoint::cast(object);
  if (point == nullptr) return E_INVALIDARG;
  if ((point->faults() & addons::kCivilFaultNoAutomationObject) != 0) return E_FAIL;
  auto* made = new (std::nothrow)
      PointObject(object->objectId(), application, (point->faults() & addons::kCivilFaultNoPointInterface) != 0);
  if (made == nullptr) return E_OUTOFMEMORY;
  *result = static_cast<IAcadObject*>(made);
  return S_OK;
}

// The civil database's record of a point: its full name.
class PointRecord final : public addons::SimpleObject<IAeccPointRecord> {
 public:
  explicit PointRecord(std::string fullName) : SimpleObject(IID_IAeccPointRecord), m_fullName(std::move(fullName)) {}
  HRESULT STDMETHODCALLTYPE get_FullName(BSTR* name) override {
    if (name != nullptr) *name = nullptr;
    return GiveText(name, m_fullName);
  }

 private:
  std::string m_fullName;
};

// The current drawing's points.
class Points final : public addons::SimpleObject<IAeccPoints> {
 public:
  Points() : SimpleObject(IID_IAeccPoints) {}
  HRESULT STDMETHODCALLTYPE Find(LONG number, IDispatch** record) override {
    if (record == nullptr) return E_POINTER;
    *record = nullptr;
    AcApDocManager* manager = acDocManagerPtr();
    AcApDocument* document = manager != nullptr ? manager->curDocument() : nullptr;
    AcDbDatabase* db = document != nullptr ? document->database() : nullptr;
    AcDbBlockTableRecord* space = nullptr;
    if (db == nullptr || acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return E_FAIL;
    AcDbBlockTableRecordIterator* it = nullptr;
    std::string fullName;
    bool found = false;
    if (space->newIterator(it) == Acad::eOk) {
      for (; !found && !it->done(); it->step()) {
        AcDbEntity* entity = nullptr;
        if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
        if (const AeccDbPoint* point = AeccDbPoint::cast(entity);
            point != nullptr && point->number() == number && (point->faults() & addons::kCivilFaultLookup) == 0) {
          fullName = point->fullName();
          found = true;
        }
        entity->close();
      }
      delete it;
    }
    space->close();
    if (!found) return E_INVALIDARG;
    auto* made = new (std::nothrow) PointRecord(fullName);
    if (made == nullptr) return E_OUTOFMEMORY;
    *record = made;
    return S_OK;
  }
};

class CivilDocument final : public addons::SimpleObject<IAeccDocument> {
 public:
  CivilDocument() : SimpleObject(IID_IAeccDocument) {}
  HRESULT STDMETHODCALLTYPE get_Points(IDispatch** points) override {
    if (points == nullptr) return E_POINTER;
    *points = new (std::nothrow) Points();
    return *points != nullptr ? S_OK : E_OUTOFMEMORY;
  }
};

class CivilApplication final : public addons::SimpleObject<IAeccApplication> {
 public:
  CivilApplication() : SimpleObject(IID_IAeccApplication) {}
  HRESULT STDMETHODCALLTYPE get_ActiveDocument(IDispatch** document) override {
    if (document == nullptr) return E_POINTER;
    *document = new (std::nothrow) CivilDocument();
    return *document != nullptr ? S_OK : E_OUTOFMEMORY;
  }
};

HRESULT make_civil_application(IDispatch*, IDispatch** result) {
  if (result == nullptr) return E_POINTER;
  *result = new (std::nothrow) CivilApplication();
  return *result != nullptr ? S_OK : E_OUTOFMEMORY;
}

constexpr const char* kProgId = "Aecc.Application";
constexpr const char* kMakeFunction = "aecc-make";

void make_function() {
  addons::MakeArguments arguments;
  if (!addons::ReadMakeArguments(arguments) || arguments.kind != "POINT") {
    acedRetNil();
    return;
  }
  auto* point = new AeccDbPoint();
  point->set(static_cast<int>(arguments.number("NUMBER", 0)), arguments.text("NAME"), arguments.text("FULLNAME"),
             arguments.point("AT", AcGePoint3d(0, 0, 0)), static_cast<int>(arguments.number("FAULTS", 0)));
  addons::AppendAndReturn(point);
}

}  // namespace

extern "C" STANDIN_AECC_EXPORT unsigned long acrxGetApiVersion() { return standin::hostApiVersion(); }

extern "C" STANDIN_AECC_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) noexcept {
  try {
    switch (msg) {
      case AcRx::kInitAppMsg:
        AeccDbEntity::rxInit();
        AeccDbPoint::rxInit();
        acrxBuildClassHierarchy();
        standin::registerAutomationFactory(AeccDbPoint::desc(), &make_point_object);
        standin::registerInterfaceObject(kProgId, &make_civil_application);
        acrxUnlockApplication(appId);
        return AcRx::kRetOK;
      case AcRx::kLoadDwgMsg:
        acedDefun(kMakeFunction, 0);
        return AcRx::kRetOK;
      case AcRx::kUnloadDwgMsg:
        acedUndef(kMakeFunction, 0);
        return AcRx::kRetOK;
      case AcRx::kInvkSubrMsg:
        if (acedGetFunCode() == 0) make_function();
        return AcRx::kRetOK;
      case AcRx::kUnloadAppMsg:
        if (s_liveObjects > 0) return AcRx::kRetError;
        standin::unregisterInterfaceObject(kProgId);
        standin::unregisterAutomationFactory(AeccDbPoint::desc());
        for (AcRxClass* c : {AeccDbPoint::desc(), AeccDbEntity::desc()})
          if (c != nullptr) deleteAcRxClass(c);
        AeccDbPoint::gpDesc = AeccDbEntity::gpDesc = nullptr;
        return AcRx::kRetOK;
      default:
        return AcRx::kRetOK;
    }
  } catch (...) {
    return AcRx::kRetError;
  }
}
