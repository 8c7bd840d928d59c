#ifndef plPasswordMask_h
#define plPasswordMask_h

#include <string>

// Hides passwords in text meant for people: messages, logs and transfer
// traces.  What is sent keeps them.
class plPasswordMask
{
public:
  // What a hidden value reads as.
  static const char* const Mask;

  // Masks the password of every "scheme://user:password@" in the text.
  static void MaskURLPasswords(std::string& text);
  // Masks the rest of every line that begins with an authorization header
  // or the FTP password command.
  static void MaskLineValues(std::string& text);
};

#endif
