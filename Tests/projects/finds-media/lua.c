/*
 * Runs one line of Lua in a fresh state and prints the result, 42.
 */
#include <lua.h>
#include <lauxlib.h>
#include <lualib.h>
#include <stdio.h>

int main(void)
{
  lua_State *state = luaL_newstate();
  /* The math table exists only once the libraries are opened. */
  luaL_openlibs(state);
  if (luaL_dostring(state, "return math.sqrt(1764)") != 0)
    return 1;
  /* Index -1 is the top of the stack, where the chunk left its return value. */
  printf("%s %g\n", LUA_RELEASE, lua_tonumber(state, -1));
  lua_close(state);
  return 0;
}
