#ifndef plPasswordMask_h
#define plPasswordMask_h

#include <string>

// Hides passwords in text meant for people: messages, logs and transfer
// traces.  What is sent keeps them.
//
// The password of a URL runs from the ":" that ends the user name (the
// first ":" after "://", with no "/", "?" or "#" before it) to the last
// "@" of the URL, so that a password holding any of these, a blank, a
// quote, a tab, a line break or an "@" is hidden whole.  Where a URL with
// a port has an "@" in its path, the port and the path up to that "@" are
// hidden too.
class plPasswordMask
{
public:
  // What a hidden value reads as.
  static const char* const Mask;

  // The password of the URL; empty when it has none.
  static std::string PasswordOf(std::string const& url);
  // The URL with its password, if any, replaced by Mask.
  static std::string MaskURL(std::string const& url);
  // Masks the password of every URL in the text; in a text a URL ends
  // with its line.
  static void MaskURLPasswords(std::string& text);
  // Masks the rest of every line that begins with an authorization header
  // or the FTP password command.
  static void MaskLineValues(std::string& text);
};

#endif
