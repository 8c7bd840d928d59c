#ifndef plTestGenerator_h
#define plTestGenerator_h

// Base of the writers of test-list entries; its owner deletes it virtually.
class plTestGenerator
{
public:
  virtual ~plTestGenerator() {}
};

#endif
