#ifndef plObject_h
#define plObject_h

// Root of the run-time class-name scheme of commands and statuses.
class plObject
{
public:
  virtual ~plObject() {}

  // The name of the most derived class.
  virtual const char* GetNameOfClass() = 0;

  // True when the name is this class's or one of its bases'.
  virtual bool IsA(const char* type);
};

#endif
