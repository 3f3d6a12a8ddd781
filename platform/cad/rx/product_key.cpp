// The host's product key, one per emulated release and product.
#include "cad/rx/product_key.h"

#include "cad/rx/host_profile.h"

namespace {

struct ProductKeys {
  const char* autocad;
  const char* lt;
};

ProductKeys keys_of(standin::HostVersion version) {
  switch (version) {
    case standin::HostVersion::k2000:
      return {"Software\\CadHost\\R15.0\\ACAD-1:409", "Software\\CadHost\\R15.0\\ACAD-4:409"};
    case standin::HostVersion::k2000i:
      return {"Software\\CadHost\\R15.0\\ACAD-101:409", "Software\\CadHost\\R15.0\\ACAD-104:409"};
    case standin::HostVersion::k2002:
      return {"Software\\CadHost\\R15.0\\ACAD-201:409", "Software\\CadHost\\R15.0\\ACAD-204:409"};
    case standin::HostVersion::k2004:
      return {"Software\\CadHost\\R16.0\\ACAD-201:409", "Software\\CadHost\\R16.0\\ACAD-204:409"};
    case standin::HostVersion::k2005:
      return {"Software\\CadHost\\R16.1\\ACAD-301:409", "Software\\CadHost\\R16.1\\ACAD-304:409"};
    case standin::HostVersion::k2006:
      break;
  }
  return {"Software\\CadHost\\R16.2\\ACAD-4001:409", "Software\\CadHost\\R16.2\\ACAD-4004:409"};
}

}  // namespace

const ACHAR* acrxProductKey() {
  const standin::HostProfile& profile = standin::hostProfile();
  const ProductKeys keys = keys_of(profile.version);
  return profile.product == standin::HostProduct::kAutoCADLT ? keys.lt : keys.autocad;
}
