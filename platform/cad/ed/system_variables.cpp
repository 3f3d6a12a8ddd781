// The table of system variables behind acedGetVar and acedSetVar.
//
// Each row names a variable and the two functions that move its value
// between its home (the current drawing, the host session or the host
// profile) and a result buffer. A row without a setter is read-only. Range
// checks of per-drawing variables live in DrawingVariables, so the DXF
// reader and acedSetVar refuse the same values; session variables carry
// their range in the row.
#include "cad/ed/system_variables.h"

#include "cad/ed/internal/current_drawing.h"

#include "cad/db/drawing_variables.h"
#include "cad/rx/host_profile.h"

#include <optional>
#include <string>
#include <string_view>

namespace {

using standin::internal::current_drawing_variables;
using Point2 = DrawingVariables::Point2;
using Point3 = DrawingVariables::Point3;

// ---- Values out of and into result buffers.

std::optional<Adesk::Int16> short_from(const resbuf& rb) {
  if (rb.restype == RTSHORT) return rb.resval.rint;
  if (rb.restype == RTLONG && rb.resval.rlong >= -32768 && rb.resval.rlong <= 32767)
    return static_cast<Adesk::Int16>(rb.resval.rlong);
  return std::nullopt;
}

std::optional<double> real_from(const resbuf& rb) {
  switch (rb.restype) {
    case RTREAL:
    case RTANG:
      return rb.resval.rreal;
    case RTSHORT:
      return rb.resval.rint;
    case RTLONG:
      return rb.resval.rlong;
    default:
      return std::nullopt;
  }
}

std::optional<Point3> point3_from(const resbuf& rb) {
  if (rb.restype == RT3DPOINT) return Point3{rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]};
  if (rb.restype == RTPOINT) return Point3{rb.resval.rpoint[0], rb.resval.rpoint[1], 0.0};
  return std::nullopt;
}

std::optional<Point2> point2_from(const resbuf& rb) {
  if (rb.restype == RTPOINT || rb.restype == RT3DPOINT) return Point2{rb.resval.rpoint[0], rb.resval.rpoint[1]};
  return std::nullopt;
}

void put_short(resbuf& out, Adesk::Int16 value) {
  out.restype = RTSHORT;
  out.resval.rint = value;
}

void put_real(resbuf& out, double value) {
  out.restype = RTREAL;
  out.resval.rreal = value;
}

void put_point(resbuf& out, const Point3& value) {
  out.restype = RT3DPOINT;
  out.resval.rpoint[0] = value.x;
  out.resval.rpoint[1] = value.y;
  out.resval.rpoint[2] = value.z;
}

void put_point(resbuf& out, const Point2& value) {
  out.restype = RTPOINT;
  out.resval.rpoint[0] = value.x;
  out.resval.rpoint[1] = value.y;
  out.resval.rpoint[2] = 0.0;
}

bool put_string(resbuf& out, const char* value) {
  ACHAR* copy = acutNewString(value);
  if (copy == nullptr) return false;
  out.restype = RTSTR;
  out.resval.rstring = copy;
  return true;
}

int status_of(Acad::ErrorStatus es) { return es == Acad::eOk ? RTNORM : RTERROR; }

// ---- Per-drawing variables.

template <typename Value>
using DrawingGetter = Value (DrawingVariables::*)() const;
template <typename Value>
using DrawingSetter = Acad::ErrorStatus (DrawingVariables::*)(Value);

template <DrawingGetter<Adesk::Int16> Get>
bool get_drawing_short(resbuf& out) {
  const DrawingVariables* vars = current_drawing_variables();
  if (vars == nullptr) return false;
  put_short(out, (vars->*Get)());
  return true;
}

template <DrawingSetter<Adesk::Int16> Set>
int set_drawing_short(const resbuf& in) {
  DrawingVariables* vars = current_drawing_variables();
  const std::optional<Adesk::Int16> value = short_from(in);
  if (vars == nullptr || !value) return RTERROR;
  return status_of((vars->*Set)(*value));
}

template <DrawingGetter<double> Get>
bool get_drawing_real(resbuf& out) {
  const DrawingVariables* vars = current_drawing_variables();
  if (vars == nullptr) return false;
  put_real(out, (vars->*Get)());
  return true;
}

template <DrawingSetter<double> Set>
int set_drawing_real(const resbuf& in) {
  DrawingVariables* vars = current_drawing_variables();
  const std::optional<double> value = real_from(in);
  if (vars == nullptr || !value) return RTERROR;
  return status_of((vars->*Set)(*value));
}

template <typename Point, DrawingGetter<Point> Get>
bool get_drawing_point(resbuf& out) {
  const DrawingVariables* vars = current_drawing_variables();
  if (vars == nullptr) return false;
  put_point(out, (vars->*Get)());
  return true;
}

template <DrawingSetter<const Point3&> Set>
int set_drawing_point3(const resbuf& in) {
  DrawingVariables* vars = current_drawing_variables();
  const std::optional<Point3> value = point3_from(in);
  if (vars == nullptr || !value) return RTERROR;
  return status_of((vars->*Set)(*value));
}

template <DrawingSetter<const Point2&> Set>
int set_drawing_point2(const resbuf& in) {
  DrawingVariables* vars = current_drawing_variables();
  const std::optional<Point2> value = point2_from(in);
  if (vars == nullptr || !value) return RTERROR;
  return status_of((vars->*Set)(*value));
}

template <int Slot>
bool get_useri(resbuf& out) {
  const DrawingVariables* vars = current_drawing_variables();
  if (vars == nullptr) return false;
  put_short(out, vars->useri(Slot));
  return true;
}

template <int Slot>
int set_useri(const resbuf& in) {
  DrawingVariables* vars = current_drawing_variables();
  const std::optional<Adesk::Int16> value = short_from(in);
  if (vars == nullptr || !value) return RTERROR;
  return status_of(vars->setUseri(Slot, *value));
}

template <int Slot>
bool get_userr(resbuf& out) {
  const DrawingVariables* vars = current_drawing_variables();
  if (vars == nullptr) return false;
  put_real(out, vars->userr(Slot));
  return true;
}

template <int Slot>
int set_userr(const resbuf& in) {
  DrawingVariables* vars = current_drawing_variables();
  const std::optional<double> value = real_from(in);
  if (vars == nullptr || !value) return RTERROR;
  return status_of(vars->setUserr(Slot, *value));
}

// ---- Host-session variables.

struct SessionVariables {
  Adesk::Int16 pickbox = 3;
  Adesk::Int16 pickstyle = 1;
  Adesk::Int16 pickfirst = 1;
  Adesk::Int16 grips = 1;
  Adesk::Int16 highlight = 1;
  Adesk::Int16 cmdecho = 1;
  std::string users[5];
};

SessionVariables& session() {
  static SessionVariables s_session;
  return s_session;
}

template <Adesk::Int16 SessionVariables::*Field>
bool get_session_short(resbuf& out) {
  put_short(out, session().*Field);
  return true;
}

template <Adesk::Int16 SessionVariables::*Field, int Low, int High>
int set_session_short(const resbuf& in) {
  const std::optional<Adesk::Int16> value = short_from(in);
  if (!value || *value < Low || *value > High) return RTERROR;
  session().*Field = *value;
  return RTNORM;
}

template <int Slot>
bool get_users(resbuf& out) {
  return put_string(out, session().users[Slot - 1].c_str());
}

template <int Slot>
int set_users(const resbuf& in) {
  if (in.restype != RTSTR || in.resval.rstring == nullptr) return RTERROR;
  session().users[Slot - 1] = in.resval.rstring;
  return RTNORM;
}

// ---- Host-profile variables.

template <const char* (*Source)()>
bool get_host_string(resbuf& out) {
  return put_string(out, Source());
}

// ---- The table.

struct Variable {
  std::string_view name;  // upper case
  bool (*get)(resbuf& out);
  int (*set)(const resbuf& in);  // nullptr: read-only
};

using DV = DrawingVariables;
using SV = SessionVariables;

constexpr Variable kVariables[] = {
    {"ACADVER", get_host_string<standin::hostAcadVer>, nullptr},
    {"ANGBASE", get_drawing_real<&DV::angbase>, set_drawing_real<&DV::setAngbase>},
    {"ANGDIR", get_drawing_short<&DV::angdir>, set_drawing_short<&DV::setAngdir>},
    {"AUNITS", get_drawing_short<&DV::aunits>, set_drawing_short<&DV::setAunits>},
    {"AUPREC", get_drawing_short<&DV::auprec>, set_drawing_short<&DV::setAuprec>},
    {"CMDECHO", get_session_short<&SV::cmdecho>, set_session_short<&SV::cmdecho, 0, 1>},
    {"DIMZIN", get_drawing_short<&DV::dimzin>, set_drawing_short<&DV::setDimzin>},
    {"EXTMAX", get_drawing_point<Point3, &DV::extmax>, nullptr},
    {"EXTMIN", get_drawing_point<Point3, &DV::extmin>, nullptr},
    // 0 and 1 in releases 15 and 16; 2 (midpoint grips) came later.
    {"GRIPS", get_session_short<&SV::grips>, set_session_short<&SV::grips, 0, 1>},
    {"HIGHLIGHT", get_session_short<&SV::highlight>, set_session_short<&SV::highlight, 0, 1>},
    {"INSBASE", get_drawing_point<Point3, &DV::insbase>, set_drawing_point3<&DV::setInsbase>},
    {"INSUNITS", get_drawing_short<&DV::insunits>, set_drawing_short<&DV::setInsunits>},
    {"LIMMAX", get_drawing_point<Point2, &DV::limmax>, set_drawing_point2<&DV::setLimmax>},
    {"LIMMIN", get_drawing_point<Point2, &DV::limmin>, set_drawing_point2<&DV::setLimmin>},
    {"LTSCALE", get_drawing_real<&DV::ltscale>, set_drawing_real<&DV::setLtscale>},
    {"LUNITS", get_drawing_short<&DV::lunits>, set_drawing_short<&DV::setLunits>},
    {"LUPREC", get_drawing_short<&DV::luprec>, set_drawing_short<&DV::setLuprec>},
    {"LWDISPLAY", get_drawing_short<&DV::lwdisplay>, set_drawing_short<&DV::setLwdisplay>},
    {"MEASUREMENT", get_drawing_short<&DV::measurement>, set_drawing_short<&DV::setMeasurement>},
    {"PDMODE", get_drawing_short<&DV::pdmode>, set_drawing_short<&DV::setPdmode>},
    {"PDSIZE", get_drawing_real<&DV::pdsize>, set_drawing_real<&DV::setPdsize>},
    {"PICKBOX", get_session_short<&SV::pickbox>, set_session_short<&SV::pickbox, 0, 50>},
    {"PICKFIRST", get_session_short<&SV::pickfirst>, set_session_short<&SV::pickfirst, 0, 1>},
    {"PICKSTYLE", get_session_short<&SV::pickstyle>, set_session_short<&SV::pickstyle, 0, 3>},
    {"PRODUCT", get_host_string<standin::hostProductName>, nullptr},
    // Changed only by converting the drawing's plot styles.
    {"PSTYLEMODE", get_drawing_short<&DV::pstylemode>, nullptr},
    {"SORTENTS", get_drawing_short<&DV::sortents>, set_drawing_short<&DV::setSortents>},
    {"TEXTSIZE", get_drawing_real<&DV::textsize>, set_drawing_real<&DV::setTextsize>},
    {"UCSORG", get_drawing_point<Point3, &DV::ucsorg>, nullptr},
    {"UCSXDIR", get_drawing_point<Point3, &DV::ucsxdir>, nullptr},
    {"UCSYDIR", get_drawing_point<Point3, &DV::ucsydir>, nullptr},
    {"UNITMODE", get_drawing_short<&DV::unitmode>, set_drawing_short<&DV::setUnitmode>},
    {"USERI1", get_useri<1>, set_useri<1>},
    {"USERI2", get_useri<2>, set_useri<2>},
    {"USERI3", get_useri<3>, set_useri<3>},
    {"USERI4", get_useri<4>, set_useri<4>},
    {"USERI5", get_useri<5>, set_useri<5>},
    {"USERR1", get_userr<1>, set_userr<1>},
    {"USERR2", get_userr<2>, set_userr<2>},
    {"USERR3", get_userr<3>, set_userr<3>},
    {"USERR4", get_userr<4>, set_userr<4>},
    {"USERR5", get_userr<5>, set_userr<5>},
    {"USERS1", get_users<1>, set_users<1>},
    {"USERS2", get_users<2>, set_users<2>},
    {"USERS3", get_users<3>, set_users<3>},
    {"USERS4", get_users<4>, set_users<4>},
    {"USERS5", get_users<5>, set_users<5>},
    {"_VERNUM", get_host_string<standin::hostVernum>, nullptr},
};

char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

const Variable* find_variable(const ACHAR* name) {
  if (name == nullptr) return nullptr;
  const std::string_view wanted(name);
  for (const Variable& variable : kVariables) {
    if (variable.name.size() != wanted.size()) continue;
    bool same = true;
    for (std::size_t i = 0; same && i < wanted.size(); ++i) same = ascii_upper(wanted[i]) == variable.name[i];
    if (same) return &variable;
  }
  return nullptr;
}

}  // namespace

int acedGetVar(const ACHAR* name, resbuf* result) noexcept {
  try {
    const Variable* variable = find_variable(name);
    if (variable == nullptr || result == nullptr) return RTERROR;
    resbuf value{};
    if (!variable->get(value)) return RTERROR;
    result->restype = value.restype;
    result->resval = value.resval;
    return RTNORM;
  } catch (...) {
    return RTERROR;
  }
}

int acedSetVar(const ACHAR* name, const resbuf* value) noexcept {
  try {
    const Variable* variable = find_variable(name);
    if (variable == nullptr || variable->set == nullptr || value == nullptr) return RTERROR;
    return variable->set(*value);
  } catch (...) {
    return RTERROR;
  }
}

namespace standin {

void resetSessionVariables() { session() = SessionVariables{}; }

}  // namespace standin
