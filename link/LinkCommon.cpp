#include "link/LinkCommon.h"

namespace link_detail {

CMcuInfo& Info() {
  if (ILinkHost* host = LinkHost()) return host->McuInfo();
  static CMcuInfo defaults;
  return defaults;
}

}  // namespace link_detail
