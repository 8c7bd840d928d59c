#ifndef plTargetDepend_h
#define plTargetDepend_h

#include <set>

class plTarget;

// A target another one depends on, with the kinds of the dependency.  Sets
// order and unify it by the target alone; the flags may be set on an
// element already in a set.
class plTargetDepend
{
public:
  plTargetDepend(plTarget* t)
    : Target(t)
    , Link(false)
    , Util(false)
  {
  }
  operator plTarget*() const { return this->Target; }
  plTarget* operator->() const { return this->Target; }
  plTarget& operator*() const { return *this->Target; }
  bool operator<(plTargetDepend const& r) const
  {
    return this->Target < r.Target;
  }

  void SetType(bool strong) const
  {
    if (strong) {
      this->Util = true;
    } else {
      this->Link = true;
    }
  }
  bool IsLink() const { return this->Link; }
  bool IsUtil() const { return this->Util; }

private:
  plTarget* Target; // not owned
  // Not part of the ordering, so they may change inside a set.
  mutable bool Link;
  mutable bool Util;
};

// The direct dependencies of one target, ordered by target identity.
class plTargetDependSet : public std::set<plTargetDepend>
{
};

#endif
