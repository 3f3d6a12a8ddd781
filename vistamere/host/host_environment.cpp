// The host-environment helpers.
#include "host/host_environment.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace vistamere {

namespace {

std::unique_ptr<HostInformation>& KeptInformation() {
  static std::unique_ptr<HostInformation> kept;
  return kept;
}

// The string value of a system variable; false when it cannot be read as a
// string. The host's copy is freed here.
template <typename Use>
bool WithStringSysvar(const char* name, Use use) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return false;
  if (rb.restype != RTSTR) return false;
  use(rb.resval.rstring != nullptr ? rb.resval.rstring : "");
  acutDelString(rb.resval.rstring);
  return true;
}

// The command buffer lives as long as the module: the host may only look
// at it during the send, but a static buffer is what the host's plug-ins
// have always passed.
char s_commandBuffer[kCommandBufferSize];

}  // namespace

int ProductCode(const char* product) {
  if (product == nullptr) return kProductOther;
  if (std::strcmp(product, "AutoCAD") == 0) return kProductAutoCAD;
  if (std::strcmp(product, "AutoCAD LT") == 0) return kProductAutoCADLT;
  return kProductOther;
}

double ParseRelease(const char* acadver) { return acadver != nullptr ? std::atof(acadver) : 0.0; }

HostInformation ReadHostInformation() {
  HostInformation info;
  WithStringSysvar("PRODUCT", [&](const char* value) { info.product = ProductCode(value); });
  WithStringSysvar("ACADVER", [&](const char* value) { info.release = ParseRelease(value); });
  WithStringSysvar("_VERNUM", [&](const char* value) {
    std::strncpy(info.build, value, sizeof info.build - 1);
    info.build[sizeof info.build - 1] = '\0';
  });
  return info;
}

const HostInformation& GetHostInformation() {
  std::unique_ptr<HostInformation>& kept = KeptInformation();
  if (kept == nullptr) kept = std::make_unique<HostInformation>(ReadHostInformation());
  return *kept;
}

void ForgetHostInformation() { KeptInformation().reset(); }

bool IsProductAutoCAD() { return GetHostInformation().product == kProductAutoCAD; }

bool IsHostRelease162() { return GetHostInformation().release == 16.2; }

bool SetIntSysvar(const char* name, int value) {
  if (value < -32768 || value > 32767) return false;
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  return acedSetVar(name, &rb) == RTNORM;
}

bool SendCommandString(const char* text) {
  if (text == nullptr) return false;
  // The text and its terminator must fit the buffer: a longer one is
  // refused rather than copied past its end.
  const std::size_t length = strnlen(text, kCommandBufferSize);
  if (length >= kCommandBufferSize) return false;
  std::memcpy(s_commandBuffer, text, length + 1);
  COPYDATASTRUCT data{};
  data.dwData = 1;
  data.cbData = static_cast<DWORD>(length + 1);
  data.lpData = s_commandBuffer;
  return SendMessageA(adsw_acadMainWnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)) == 1;
}

HINSTANCE ModuleInstance() {
  static const HINSTANCE instance = [] {
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQuery(reinterpret_cast<LPCVOID>(&ModuleInstance), &info, sizeof info) == 0) return HINSTANCE{};
    return static_cast<HINSTANCE>(info.AllocationBase);
  }();
  return instance;
}

ModuleResourceScope::ModuleResourceScope() : m_previous(AfxGetResourceHandle()) {
  AfxSetResourceHandle(ModuleInstance());
}

ModuleResourceScope::~ModuleResourceScope() { AfxSetResourceHandle(m_previous); }

}  // namespace vistamere
