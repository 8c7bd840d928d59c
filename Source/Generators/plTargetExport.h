#ifndef plTargetExport_h
#define plTargetExport_h

class plInstallFilesGenerator;
class plInstallTargetGenerator;
class plTarget;

// One target of an export set with the install rules made for it by the
// same install call.  The record points at everything and owns nothing.
class plTargetExport
{
public:
  plTarget* Target = nullptr;
  plInstallTargetGenerator* ArchiveGenerator = nullptr;
  plInstallTargetGenerator* RuntimeGenerator = nullptr;
  plInstallTargetGenerator* LibraryGenerator = nullptr;
  plInstallTargetGenerator* FrameworkGenerator = nullptr;
  plInstallTargetGenerator* BundleGenerator = nullptr;
  plInstallFilesGenerator* HeaderGenerator = nullptr;
};

#endif
