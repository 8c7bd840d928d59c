/*
 * Shows that a thread ran by letting it write 42 through a pointer to a local of main.
 */
#include <pthread.h>

static void *start(void *arg)
{
  *(int *)arg = 42;
  return 0;
}

int main(void)
{
  pthread_t thread;
  int value = 0;
  /* The join makes the write visible before value is read. */
  if (pthread_create(&thread, 0, start, &value) != 0 ||
      pthread_join(thread, 0) != 0)
    return 1;
  return value == 42 ? 0 : 2;
}
