/*
 * Stops the build unless Clang compiles it with CLANG_BRANCH defined; greet() then builds the
 * string "greet 7".
 */
#if !defined(__clang__) || !defined(CLANG_BRANCH)
#error "not built by Clang through the project's Clang branch"
#endif

#include <string>

std::string greet()
{
  return std::string("greet ") + std::to_string(7);
}
