// Linked with every object of core/ and platform/ and nothing else: the link fails when one of
// them needs a symbol that only a folder above defines.
#include "core/surf_map.h"

int main() {
  SurfMap surface;
  return surface.SetSize(4, 4) == 0 && surface.HasStorage() ? 0 : 1;
}
