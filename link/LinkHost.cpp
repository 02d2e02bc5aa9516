#include "link/LinkHost.h"

namespace {
ILinkHost* g_linkHost = nullptr;
}  // namespace

ILinkHost* LinkHost() { return g_linkHost; }

ILinkHost* SetLinkHost(ILinkHost* host) {
  ILinkHost* previous = g_linkHost;
  g_linkHost = host;
  return previous;
}
