/*
 * Starts Coin's scene database and counts the children of a small scene graph.
 */
#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoSeparator.h>
#include <cstdio>

int main()
{
  SoDB::init();
  SoSeparator *root = new SoSeparator;
  // Nodes are reference counted; this reference keeps root alive until unref deletes it along with
  // its child.
  root->ref();
  root->addChild(new SoSeparator);
  std::printf("coin %s children %d\n", SoDB::getVersion(), root->getNumChildren());
  root->unref();
  return 0;
}
