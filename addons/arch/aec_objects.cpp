// The architectural add-on module: its classes, their DXF data and
// automation objects, the LISP function that makes them, and the entry
// point that registers it all on load and removes it on unload (refused
// while objects of its classes exist, since their code would go with it).
#include "arch/aec_objects.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "arch/aec_interfaces.h"
#include "cad/db/dxf_filer.h"
#include "cad/db/extents.h"
#include "cad/db/entities/outline.h"
#include "cad/ed/lisp/external_functions.h"
#include "cad/ge/matrix3d.h"
#include "cad/rx/dynamic_linker.h"
#include "cad/rx/host_profile.h"
#include "cad/rx/rx_class.h"
#include "common/addon_support.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AecDbEntity, AcDbEntity)
ACRX_NO_CONS_DEFINE_MEMBERS(AecDbGeo, AecDbEntity)
ACRX_NO_CONS_DEFINE_MEMBERS(AecDbOpeningBase, AecDbGeo)
ACRX_NO_CONS_DEFINE_MEMBERS(AecDbOpenFiller, AecDbGeo)
ACRX_DXF_DEFINE_MEMBERS(AecDbTextNote, AecDbEntity, "AEC_TEXT_NOTE", "AecArchObjects")
ACRX_DXF_DEFINE_MEMBERS(AecDbWall, AecDbGeo, "AEC_WALL", "AecArchObjects")
ACRX_DXF_DEFINE_MEMBERS(AecDbRoof, AecDbGeo, "AEC_ROOF", "AecArchObjects")
ACRX_DXF_DEFINE_MEMBERS(AecDbStair, AecDbGeo, "AEC_STAIR", "AecArchObjects")
ACRX_DXF_DEFINE_MEMBERS(AecDbRailing, AecDbGeo, "AEC_RAILING", "AecArchObjects")
ACRX_DXF_DEFINE_MEMBERS(AecDbOpening, AecDbOpeningBase, "AEC_OPENING", "AecArchObjects")
ACRX_DXF_DEFINE_MEMBERS(AecDbDoor, AecDbOpenFiller, "AEC_DOOR", "AecArchObjects")
ACRX_DXF_DEFINE_MEMBERS(AecDbWindow, AecDbOpenFiller, "AEC_WINDOW", "AecArchObjects")
ACRX_DXF_DEFINE_MEMBERS(AecDbWindowAssembly, AecDbOpenFiller, "AEC_WINDOW_ASSEMBLY", "AecArchObjects")

namespace {

// Objects of the module's classes alive now.
int s_liveObjects = 0;

}  // namespace

// --- The objects --------------------------------------------------------------

AecDbEntity::AecDbEntity() { ++s_liveObjects; }
AecDbEntity::~AecDbEntity() { --s_liveObjects; }
AecDbGeo::~AecDbGeo() = default;
AecDbOpeningBase::~AecDbOpeningBase() = default;
AecDbOpenFiller::~AecDbOpenFiller() = default;

#define STANDIN_AEC_CONCRETE_MEMBERS(name) \
  name::name() = default;                  \
  name::~name() = default;
STANDIN_AEC_CONCRETE_MEMBERS(AecDbTextNote)
STANDIN_AEC_CONCRETE_MEMBERS(AecDbWall)
STANDIN_AEC_CONCRETE_MEMBERS(AecDbRoof)
STANDIN_AEC_CONCRETE_MEMBERS(AecDbStair)
STANDIN_AEC_CONCRETE_MEMBERS(AecDbRailing)
STANDIN_AEC_CONCRETE_MEMBERS(AecDbOpening)
STANDIN_AEC_CONCRETE_MEMBERS(AecDbDoor)
STANDIN_AEC_CONCRETE_MEMBERS(AecDbWindow)
STANDIN_AEC_CONCRETE_MEMBERS(AecDbWindowAssembly)
#undef STANDIN_AEC_CONCRETE_MEMBERS

Acad::ErrorStatus AecDbEntity::setPoints(const AcGePoint3d& start, const AcGePoint3d& end) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_start = start;
  m_end = end;
  return Acad::eOk;
}

Acad::ErrorStatus AecDbEntity::setDisplayName(const std::string& name) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_name = name;
  return Acad::eOk;
}

Acad::ErrorStatus AecDbEntity::setStyleName(const std::string& style) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_style = style;
  return Acad::eOk;
}

Acad::ErrorStatus AecDbEntity::setSizes(double width, double height, double rise, double thickness) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_width = width;
  m_height = height;
  m_rise = rise;
  m_thickness = thickness;
  return Acad::eOk;
}

Acad::ErrorStatus AecDbEntity::setRisers(int risers, bool open) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_risers = risers;
  m_open = open;
  return Acad::eOk;
}

Acad::ErrorStatus AecDbEntity::setFaults(int faults) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_faults = faults;
  return Acad::eOk;
}

Acad::ErrorStatus AecDbEntity::getGeomExtents(AcDbExtents& extents) const {
  AcDbExtents box;
  box.addPoint(m_start);
  box.addPoint(m_end);
  extents = box;
  return Acad::eOk;
}

void AecDbEntity::standinOutline(standin::EntityOutline& outline) const { outline.addSegment(m_start, m_end); }

Acad::ErrorStatus AecDbEntity::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_start.transformBy(xform);
  m_end.transformBy(xform);
  return Acad::eOk;
}

Acad::ErrorStatus AecDbEntity::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AecDbEntity");
  filer->writePoint3d(10, m_start);
  filer->writePoint3d(11, m_end);
  filer->writeString(1, m_name);
  filer->writeString(2, m_style);
  filer->writeDouble(40, m_width);
  filer->writeDouble(41, m_height);
  filer->writeDouble(42, m_rise);
  filer->writeDouble(43, m_thickness);
  filer->writeInt32(90, m_risers);
  filer->writeBool(290, m_open);
  return filer->writeInt32(91, m_faults);
}

Acad::ErrorStatus AecDbEntity::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AecDbEntity")) return Acad::eBadDxfSequence;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    switch (rb.restype) {
      case 10:
      case 11: {
        const AcGePoint3d p(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        (rb.restype == 10 ? m_start : m_end) = p;
        break;
      }
      case 1:
        m_name = rb.resval.rstring != nullptr ? rb.resval.rstring : "";
        break;
      case 2:
        m_style = rb.resval.rstring != nullptr ? rb.resval.rstring : "";
        break;
      case 40:
        m_width = rb.resval.rreal;
        break;
      case 41:
        m_height = rb.resval.rreal;
        break;
      case 42:
        m_rise = rb.resval.rreal;
        break;
      case 43:
        m_thickness = rb.resval.rreal;
        break;
      case 90:
        m_risers = rb.resval.rlong;
        break;
      case 290:
        m_open = rb.resval.rint != 0;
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

class AecAutomationObject;

// The parts of an interface every architectural facet answers the same:
// the base object through the owner, and the display name.
template <typename Interface>
class AecFacet : public addons::ObjectFacet<Interface> {
 public:
  using addons::ObjectFacet<Interface>::ObjectFacet;
  HRESULT STDMETHODCALLTYPE get_DisplayName(BSTR* name) override {
    if (name != nullptr) *name = nullptr;
    return Read(addons::kFaultName, [&](const AecDbEntity& e) { return GiveText(name, e.displayName()); });
  }

 protected:
  template <typename ReadFn>
  HRESULT Read(int fault, ReadFn read) {
    return addons::ReadOpenObject<AecDbEntity>(this->objectId(), fault, read);
  }
  HRESULT Real(double* out, int fault, double (AecDbEntity::*get)() const) {
    if (out != nullptr) *out = 0.0;
    return Read(fault, [&](const AecDbEntity& e) { return Give(out, (e.*get)()); });
  }
  HRESULT Style(BSTR* out) {
    if (out != nullptr) *out = nullptr;
    return Read(addons::kFaultStyle, [&](const AecDbEntity& e) { return GiveText(out, e.styleName()); });
  }
};

class EntityFacet final : public AecFacet<IAecEntity> {
 public:
  using AecFacet::AecFacet;
};

class WallFacet final : public AecFacet<IAecWall> {
 public:
  using AecFacet::AecFacet;
  HRESULT STDMETHODCALLTYPE get_StyleName(BSTR* style) override { return Style(style); }
  HRESULT STDMETHODCALLTYPE get_Width(double* width) override {
    return Real(width, addons::kFaultWidth, &AecDbEntity::width);
  }
  HRESULT STDMETHODCALLTYPE get_BaseHeight(double* height) override {
    return Real(height, addons::kFaultHeight, &AecDbEntity::height);
  }
};

class OpeningFacet final : public AecFacet<IAecOpeningBase> {
 public:
  using AecFacet::AecFacet;
  HRESULT STDMETHODCALLTYPE get_Width(double* width) override {
    return Real(width, addons::kFaultWidth, &AecDbEntity::width);
  }
  HRESULT STDMETHODCALLTYPE get_Height(double* height) override {
    return Real(height, addons::kFaultHeight, &AecDbEntity::height);
  }
  HRESULT STDMETHODCALLTYPE get_Rise(double* rise) override { return Real(rise, addons::kFaultRise, &AecDbEntity::rise); }
};

class StairFacet final : public AecFacet<IAecStair> {
 public:
  using AecFacet::AecFacet;
  HRESULT STDMETHODCALLTYPE get_StyleName(BSTR* style) override { return Style(style); }
  HRESULT STDMETHODCALLTYPE get_Width(double* width) override {
    return Real(width, addons::kFaultWidth, &AecDbEntity::width);
  }
  HRESULT STDMETHODCALLTYPE get_Height(double* height) override {
    return Real(height, addons::kFaultHeight, &AecDbEntity::height);
  }
  HRESULT STDMETHODCALLTYPE get_RiserCount(LONG* risers) override {
    if (risers != nullptr) *risers = 0;
    return Read(addons::kFaultRisers, [&](const AecDbEntity& e) { return Give(risers, static_cast<LONG>(e.risers())); });
  }
  HRESULT STDMETHODCALLTYPE get_Open(VARIANT_BOOL* open) override {
    if (open != nullptr) *open = VARIANT_FALSE;
    return Read(addons::kFaultOpen,
                [&](const AecDbEntity& e) { return Give(open, e.isOpen() ? VARIANT_TRUE : VARIANT_FALSE); });
  }
};

class RailingFacet final : public AecFacet<IAecRailing> {
 public:
  using AecFacet::AecFacet;
  HRESULT STDMETHODCALLTYPE get_RailingHeight(double* height) override {
    return Real(height, addons::kFaultHeight, &AecDbEntity::height);
  }
};

class RoofFacet final : public AecFacet<IAecRoof> {
 public:
  using AecFacet::AecFacet;
  HRESULT STDMETHODCALLTYPE get_Thickness(double* thickness) override {
    return Real(thickness, addons::kFaultThickness, &AecDbEntity::thickness);
  }
};

class FillerFacet final : public AecFacet<IAecOpenFillerStyle> {
 public:
  using AecFacet::AecFacet;
  HRESULT STDMETHODCALLTYPE get_StyleName(BSTR* style) override { return Style(style); }
};

// Which interface of its own each kind answers besides IAecEntity.
enum class OwnInterface { kNone, kWall, kOpening, kStair, kRailing, kRoof, kDoor, kWindow };

class AecAutomationObject final : public standin::AutomationObject {
 public:
  AecAutomationObject(AcDbObjectId id, IDispatch* application, OwnInterface own, bool refuseOwn)
      : AutomationObject(id, application), m_own(own), m_refuseOwn(refuseOwn) {}

 protected:
  void* queryOther(REFIID iid) override {
    if (iid == IID_IAecEntity) return static_cast<IAecEntity*>(&m_entity);
    if (m_refuseOwn) return nullptr;
    switch (m_own) {
      case OwnInterface::kWall:
        return iid == IID_IAecWall ? static_cast<IAecWall*>(&m_wall) : nullptr;
      case OwnInterface::kOpening:
        return iid == IID_IAecOpeningBase ? static_cast<IAecOpeningBase*>(&m_opening) : nullptr;
      case OwnInterface::kStair:
        return iid == IID_IAecStair ? static_cast<IAecStair*>(&m_stair) : nullptr;
      case OwnInterface::kRailing:
        return iid == IID_IAecRailing ? static_cast<IAecRailing*>(&m_railing) : nullptr;
      case OwnInterface::kRoof:
        return iid == IID_IAecRoof ? static_cast<IAecRoof*>(&m_roof) : nullptr;
      case OwnInterface::kDoor:
        return iid == IID_IAecDoor ? static_cast<IAecOpenFillerStyle*>(&m_filler) : nullptr;
      case OwnInterface::kWindow:
        return iid == IID_IAecWindow ? static_cast<IAecOpenFillerStyle*>(&m_filler) : nullptr;
      case OwnInterface::kNone:
        break;
    }
    return nullptr;
  }

 private:
  OwnInterface m_own;
  bool m_refuseOwn;
  EntityFacet m_entity{*this};
  WallFacet m_wall{*this};
  OpeningFacet m_opening{*this};
  StairFacet m_stair{*this};
  RailingFacet m_railing{*this};
  RoofFacet m_roof{*this};
  FillerFacet m_filler{*this};
};

OwnInterface own_interface_of(const AcDbObject* object) {
  if (object->isKindOf(AecDbWall::desc())) return OwnInterface::kWall;
  if (object->isKindOf(AecDbOpeningBase::desc())) return OwnInterface::kOpening;
  if (object->isKindOf(AecDbStair::desc())) return OwnInterface::kStair;
  if (object->isKindOf(AecDbRailing::desc())) return OwnInterface::kRailing;
  if (object->isKindOf(AecDbRoof::desc())) return OwnInterface::kRoof;
  if (object->isKindOf(AecDbDoor::desc())) return OwnInterface::kDoor;
  if (object->isKindOf(AecDbWindow::desc())) return OwnInterface::kWindow;
  return OwnInterface::kNone;
}

HRESULT make_automation_object(AcDbObject* object, IDispatch* application, IUnknown** result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  const AecDbEntity* entity = AecDbEntity::cast(object);
  if (entity == nullptr) return E_INVALIDARG;
  if ((entity->faults() & addons::kFaultNoAutomationObject) != 0) return E_FAIL;
  auto* made = new (std::nothrow) AecAutomationObject(object->objectId(), application, own_interface_of(object),
                                                      (entity->faults() & addons::kFaultNoOwnInterface) != 0);
  if (made == nullptr) return E_OUTOFMEMORY;
  *result = static_cast<IAcadObject*>(made);
  return S_OK;
}

// --- The LISP function ------------------------------------------------------------

constexpr const char* kMakeFunction = "aec-make";

AecDbEntity* new_entity_of_kind(const std::string& kind) {
  if (kind == "WALL") return new AecDbWall();
  if (kind == "ROOF") return new AecDbRoof();
  if (kind == "STAIR") return new AecDbStair();
  if (kind == "RAILING") return new AecDbRailing();
  if (kind == "OPENING") return new AecDbOpening();
  if (kind == "DOOR") return new AecDbDoor();
  if (kind == "WINDOW") return new AecDbWindow();
  if (kind == "WINDOWASSEMBLY") return new AecDbWindowAssembly();
  if (kind == "NOTE") return new AecDbTextNote();
  return nullptr;
}

void make_function() {
  addons::MakeArguments arguments;
  AecDbEntity* entity = addons::ReadMakeArguments(arguments) ? new_entity_of_kind(arguments.kind) : nullptr;
  if (entity == nullptr) {
    acedRetNil();
    return;
  }
  const AcGePoint3d start = arguments.point("START", AcGePoint3d(0, 0, 0));
  entity->setPoints(start, arguments.point("END", start + AcGeVector3d(1, 0, 0)));
  entity->setDisplayName(arguments.text("NAME"));
  entity->setStyleName(arguments.text("STYLE"));
  entity->setSizes(arguments.number("WIDTH", 0), arguments.number("HEIGHT", 0), arguments.number("RISE", 0),
                   arguments.number("THICKNESS", 0));
  entity->setRisers(static_cast<int>(arguments.number("RISERS", 0)), arguments.number("OPEN", 0) != 0);
  entity->setFaults(static_cast<int>(arguments.number("FAULTS", 0)));
  addons::AppendAndReturn(entity);
}

// --- The entry point ----------------------------------------------------------------

void forget_descriptors() {
  AecDbWindowAssembly::gpDesc = AecDbWindow::gpDesc = AecDbDoor::gpDesc = AecDbOpening::gpDesc = nullptr;
  AecDbRailing::gpDesc = AecDbStair::gpDesc = AecDbRoof::gpDesc = AecDbWall::gpDesc = nullptr;
  AecDbTextNote::gpDesc = AecDbOpenFiller::gpDesc = AecDbOpeningBase::gpDesc = AecDbGeo::gpDesc = nullptr;
  AecDbEntity::gpDesc = nullptr;
}

}  // namespace

extern "C" STANDIN_AEC_EXPORT unsigned long acrxGetApiVersion() { return standin::hostApiVersion(); }

extern "C" STANDIN_AEC_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) noexcept {
  try {
    switch (msg) {
      case AcRx::kInitAppMsg:
        AecDbEntity::rxInit();
        AecDbGeo::rxInit();
        AecDbOpeningBase::rxInit();
        AecDbOpenFiller::rxInit();
        AecDbTextNote::rxInit();
        AecDbWall::rxInit();
        AecDbRoof::rxInit();
        AecDbStair::rxInit();
        AecDbRailing::rxInit();
        AecDbOpening::rxInit();
        AecDbDoor::rxInit();
        AecDbWindow::rxInit();
        AecDbWindowAssembly::rxInit();
        acrxBuildClassHierarchy();
        standin::registerAutomationFactory(AecDbEntity::desc(), &make_automation_object);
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
      case AcRx::kUnloadAppMsg: {
        if (s_liveObjects > 0) return AcRx::kRetError;
        standin::unregisterAutomationFactory(AecDbEntity::desc());
        // Children before parents.
        for (AcRxClass* c : {AecDbWindowAssembly::desc(), AecDbWindow::desc(), AecDbDoor::desc(),
                             AecDbOpening::desc(), AecDbRailing::desc(), AecDbStair::desc(), AecDbRoof::desc(),
                             AecDbWall::desc(), AecDbTextNote::desc(), AecDbOpenFiller::desc(),
                             AecDbOpeningBase::desc(), AecDbGeo::desc(), AecDbEntity::desc()})
          if (c != nullptr) deleteAcRxClass(c);
        forget_descriptors();
        return AcRx::kRetOK;
      }
      default:
        return AcRx::kRetOK;
    }
  } catch (...) {
    return AcRx::kRetError;
  }
}
