/*
 * Embeds Ruby and prints a string that it evaluates.
 */
#include <stdio.h>
#include <ruby.h>

int main(void)
{
  VALUE v;
  ruby_init();
  /* Ruby does not add an integer to a string, hence to_s. */
  v = rb_eval_string("RUBY_VERSION + ' ' + (6 * 7).to_s");
  printf("ruby %s\n", StringValueCStr(v));
  return ruby_cleanup(0);
}
