/*
 * Mounts the current directory with PhysicsFS and looks for a file named physfs, so the result
 * depends on where the program is started.
 */
#include <physfs.h>
#include <stdio.h>

/* The build folder, mounted, holds this program. */
int main(int argc, char **argv)
{
  PHYSFS_Version version;
  (void)argc;
  PHYSFS_getLinkedVersion(&version);
  /* Mounting works only after a successful init, an order that the || keeps. */
  if (!PHYSFS_init(argv[0]) || !PHYSFS_mount(".", NULL, 0))
    return 1;
  printf("physfs %d.%d.%d %s\n", version.major, version.minor, version.patch,
         PHYSFS_exists("physfs") ? "mounted" : "missing");
  /* PHYSFS_deinit returns nonzero on success, which the negation turns into exit status 0. */
  return !PHYSFS_deinit();
}
