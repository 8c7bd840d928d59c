// The functions of libcurl that the program calls, each opening the
// library on first use (see plDelayLoad).
#include "System/plDelayLoad.h"

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdarg>

// Defines libcurl's functions under their own names, so that ordinary calls land here. Those with
// fixed parameters go through PL_FORWARD; the two variadic ones cannot pass "..." on, so they read
// their single argument by its type and call the resolved pointer themselves.
#define PL_FORWARD(name, ...)                                                 \
  PL_DELAY_FORWARD("libcurl.so.4", name, __VA_ARGS__)

void curl_easy_cleanup(CURL* curl)
{
  PL_FORWARD(curl_easy_cleanup, curl);
}
CURL* curl_easy_init(void)
{
  PL_FORWARD(curl_easy_init);
}
CURLcode curl_easy_perform(CURL* curl)
{
  PL_FORWARD(curl_easy_perform, curl);
}
const char* curl_easy_strerror(CURLcode code)
{
  PL_FORWARD(curl_easy_strerror, code);
}
time_t curl_getdate(const char* p, const time_t* unused)
{
  PL_FORWARD(curl_getdate, p, unused);
}
void curl_global_cleanup(void)
{
  PL_FORWARD(curl_global_cleanup);
}
CURLcode curl_global_init(long flags)
{
  PL_FORWARD(curl_global_init, flags);
}
struct curl_slist* curl_slist_append(struct curl_slist* list,
                                     const char* text)
{
  PL_FORWARD(curl_slist_append, list, text);
}
void curl_slist_free_all(struct curl_slist* list)
{
  PL_FORWARD(curl_slist_free_all, list);
}

// Every piece of information is returned through a pointer.
CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...)
{
  // Looked up once, on the first call; if Resolve throws, the static stays unset and the next call
  // tries again.
  static auto const real = plDelayLoad::Resolve<decltype(&curl_easy_getinfo)>(
    "libcurl.so.4", "curl_easy_getinfo");
  va_list ap;
  va_start(ap, info);
  CURLcode result = real(curl, info, va_arg(ap, void*));
  va_end(ap);
  return result;
}

CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...)
{
  static auto const real = plDelayLoad::Resolve<decltype(&curl_easy_setopt)>(
    "libcurl.so.4", "curl_easy_setopt");
  // The option's number tells the type of its one argument.
  va_list ap;
  va_start(ap, option);
  CURLcode result;
  // The tests must run in ascending order, as each checks only an upper bound: CURLOPT_URL, 10002,
  // fails this one and is read as a pointer by the next. Callers must pass a real long here, 1L
  // and not 1, because va_arg does not convert.
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    result = real(curl, option, va_arg(ap, long));
  } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
    result = real(curl, option, va_arg(ap, void*));
  } else if (option < CURLOPTTYPE_OFF_T) {
    result = real(curl, option, va_arg(ap, void (*)()));
  } else if (option < CURLOPTTYPE_BLOB) {
    // Kept apart from long, which may be narrower than curl_off_t's 64 bits.
    result = real(curl, option, va_arg(ap, curl_off_t));
  } else {
    result = real(curl, option, va_arg(ap, void*));
  }
  va_end(ap);
  return result;
}
