/* The DLL exports what its own build declares; its users import it. */
#ifdef SH_BUILD
#define SH_API __declspec(dllexport)
#else
#define SH_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif
SH_API int sh_twice(int x);
#ifdef __cplusplus
}
#endif
