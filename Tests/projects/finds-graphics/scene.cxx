#include <osg/Group>
#include <osg/Version>
#include <osgDB/Version>
#include <osgUtil/Version>
#include <osgViewer/Version>
#include <cstdio>

// A graph of two nodes, and the libraries that the components name.
int main()
{
  osg::ref_ptr<osg::Group> root = new osg::Group;
  root->addChild(new osg::Group);
  std::printf("osg %s children %u\n", osgGetVersion(), root->getNumChildren());
  std::printf("%s %s %s\n", osgDBGetLibraryName(), osgUtilGetLibraryName(),
              osgViewerGetLibraryName());
  return 0;
}
