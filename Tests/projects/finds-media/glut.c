#include <GL/glut.h>
#include <stdio.h>

/* Opening a window needs a display; the program only shows that it links. */
int main(int argc, char **argv)
{
  if (argc > 1) {
    glutInit(&argc, argv);
    glutCreateWindow(argv[1]);
  }
  printf("glut api %d\n", GLUT_API_VERSION);
  return 0;
}
