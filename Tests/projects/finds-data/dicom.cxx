/*
 * Generates a DICOM identifier and checks that it begins with the requested root.
 */
#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcuid.h"
#include <cstdio>
#include <cstring>

// A unique identifier under the toolkit's own root.
int main()
{
  char uid[100];
  dcmGenerateUniqueIdentifier(uid, SITE_INSTANCE_UID_ROOT);
  // The dot after the root is compared as well, so a longer number that merely starts with the
  // same digits does not count. A mismatch prints the identifier itself.
  std::printf("dcmtk %s %s\n", OFFIS_DCMTK_VERSION_STRING,
              std::strncmp(uid, SITE_INSTANCE_UID_ROOT ".",
                           std::strlen(SITE_INSTANCE_UID_ROOT) + 1) == 0
                  ? "rooted" : uid);
  return 0;
}
