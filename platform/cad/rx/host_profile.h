// The host the stand-in emulates: product and release. It decides the
// module API version the dynamic linker accepts, the PRODUCT, ACADVER and
// _VERNUM system variables and which release-only classes exist.
#pragma once

namespace standin {

enum class HostVersion { k2000, k2000i, k2002, k2004, k2005, k2006 };
enum class HostProduct { kAutoCAD, kAutoCADLT };

struct HostProfile {
  HostVersion version = HostVersion::k2006;
  HostProduct product = HostProduct::kAutoCAD;
};

const HostProfile& hostProfile();
void setHostProfile(const HostProfile& profile);

// 15 for 2000 to 2002, 16 for 2004 to 2006.
int hostRelease();
// What a module's acrxGetApiVersion must return: 0xF0000 or 0x100000.
unsigned long hostApiVersion();
// "15.0", "15.05", "15.06", "16.0", "16.1s (LMS Tech)", "16.2s (LMS Tech)".
const char* hostAcadVer();
// A fixed build string per release.
const char* hostVernum();
// "AutoCAD" or "AutoCAD LT".
const char* hostProductName();

}  // namespace standin
