/*
 * Embeds a Perl interpreter and evaluates one statement that prints the version and 42.
 */
#include <EXTERN.h>
#include <perl.h>

int main(int argc, char** argv, char** env)
{
  /* Acts as a command line: the script "0" does nothing, and without -e Perl would read a script
     from standard input. */
  char* args[] = { "", "-e", "0", NULL };
  PERL_SYS_INIT3(&argc, &argv, &env);
  PerlInterpreter* my_perl = perl_alloc();
  perl_construct(my_perl);
  perl_parse(my_perl, NULL, 3, args, NULL);
  perl_run(my_perl);
  eval_pv("printf qq(perl %vd %d\\n), $^V, 6 * 7;", TRUE);
  perl_destruct(my_perl);
  perl_free(my_perl);
  PERL_SYS_TERM();
  return 0;
}
