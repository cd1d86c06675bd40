#include "bench/magick_policy.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/temp_folder.h"

namespace tavu::bench {

namespace {

// A page of 4961 x 7016 at 16 bits a channel takes about 280 MB in ImageMagick, a few copies of it
// several times that; every limit leaves room for ten pages.
constexpr const char* kPolicy = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE policymap [
  <!ELEMENT policymap (policy)*>
  <!ATTLIST policymap xmlns CDATA #FIXED ''>
  <!ELEMENT policy EMPTY>
  <!ATTLIST policy xmlns CDATA #FIXED '' domain NMTOKEN #REQUIRED
    name NMTOKEN #IMPLIED pattern CDATA #IMPLIED rights NMTOKEN #IMPLIED
    stealth NMTOKEN #IMPLIED value CDATA #IMPLIED>
]>
<policymap>
  <policy domain="resource" name="memory" value="4GiB"/>
  <policy domain="resource" name="map" value="8GiB"/>
  <policy domain="resource" name="width" value="64KP"/>
  <policy domain="resource" name="height" value="64KP"/>
  <policy domain="resource" name="area" value="1GP"/>
  <policy domain="resource" name="disk" value="16GiB"/>
</policymap>
)";

}  // namespace

void InstallMagickPolicy() {
    const std::string folder = platform::GetPrivateTempFolder();
    if (folder.empty()) return;
    std::ofstream(folder + "policy.xml") << kPolicy;
    // ImageMagick reads the folders of this variable before its own, and the first policy found
    // for a resource is the one it keeps.
    setenv("MAGICK_CONFIGURE_PATH", folder.c_str(), 1);
}

}  // namespace tavu::bench
