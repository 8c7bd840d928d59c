#ifndef plInstallGenerator_h
#define plInstallGenerator_h

// Base of the writers of install rules; its owner deletes it virtually.
class plInstallGenerator
{
public:
  virtual ~plInstallGenerator() {}
};

#endif
