#include <aspell.h>
#include <stdio.h>

/* No word list is installed for the language "xx": the library says so. */
int main(void)
{
  AspellConfig *config = new_aspell_config();
  AspellCanHaveError *result;
  aspell_config_replace(config, "lang", "xx");
  result = new_aspell_speller(config);
  printf("aspell %s: %s\n", aspell_config_retrieve(config, "lang"),
         aspell_error_number(result) != 0 ? "no word list" : "speller");
  delete_aspell_can_have_error(result);
  delete_aspell_config(config);
  return 0;
}
